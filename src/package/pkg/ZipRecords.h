#pragma once

#include <cstddef>
#include <cstdint>

// The zip records the package library reads and writes, each converted field by field between
// its little-endian file form and the structure.
namespace pkg::zip {

inline uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Get64(const uint8_t* p) {
    return static_cast<uint64_t>(Get32(p)) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}
inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}
inline void Put64(uint8_t* p, uint64_t v) {
    Put32(p, static_cast<uint32_t>(v));
    Put32(p + 4, static_cast<uint32_t>(v >> 32));
}

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kZip64EndRecordSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kDataDescriptorSignature = 0x08074B50;
constexpr uint32_t kSplitSignature = 0x08074B50;

constexpr uint16_t kZip64BlockId = 0x0001;
constexpr uint16_t kTypeCreatorBlockId = 0x2705;

constexpr uint16_t kFlagDeflated = 0x0002;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUTF8 = 0x0800;
constexpr uint32_t kDirectoryAttribute = 0x10;

constexpr uint64_t kZip64Limit32 = 0xFFFFFFFFu;
constexpr uint64_t kZip64Limit16 = 0xFFFFu;

inline bool NeedsZip64(uint64_t value) {
    return value >= kZip64Limit32;
}

enum CompressionMethod { CompressionDefault = -1, CompressionStored = 0, CompressionDeflated = 8 };

struct LocalFileHeader {
    static constexpr size_t kSize = 30;
    uint32_t signature = kLocalHeaderSignature;
    uint8_t versionNeeded = 0;
    uint8_t hostNeeded = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;

    void load(const uint8_t* p);
    void store(uint8_t* p) const;
};

struct CentralDirHeader {
    static constexpr size_t kSize = 46;
    uint32_t signature = kCentralHeaderSignature;
    uint8_t versionMadeBy = 0;
    uint8_t hostSystem = 0;
    uint8_t versionNeeded = 0;
    uint8_t hostNeeded = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    uint16_t diskStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;

    void load(const uint8_t* p);
    void store(uint8_t* p) const;
    // Bytes 6 to 29 of the central header are bytes 4 to 27 of the local one.
    LocalFileHeader toLocalHeader() const;
};

struct EndCentralDirectory {
    static constexpr size_t kSize = 22;
    uint32_t signature = kEndRecordSignature;
    uint16_t diskNumber = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t totalEntries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    uint16_t commentLength = 0;

    void load(const uint8_t* p);
    void store(uint8_t* p) const;
};

struct Zip64EndCentralDirectory {
    static constexpr size_t kSize = 56;
    uint32_t signature = kZip64EndRecordSignature;
    uint64_t restSize = 44;
    uint8_t versionMadeBy = 45;
    uint8_t hostSystem = 0;
    uint8_t versionNeeded = 0;
    uint8_t hostNeeded = 0;
    uint32_t diskNumber = 0;
    uint32_t directoryDisk = 0;
    uint64_t entriesOnDisk = 0;
    uint64_t totalEntries = 0;
    uint64_t directorySize = 0;
    uint64_t directoryOffset = 0;

    void load(const uint8_t* p);
    void store(uint8_t* p) const;
    void updateFromECD(const EndCentralDirectory& end);
};

struct Zip64EndCentralDirectoryLocator {
    static constexpr size_t kSize = 20;
    uint32_t signature = kZip64LocatorSignature;
    uint32_t disk = 0;
    uint64_t endRecordOffset = 0;
    uint32_t diskCount = 1;

    void load(const uint8_t* p);
    void store(uint8_t* p) const;
};

struct DataDescriptor {
    uint32_t signature = kDataDescriptorSignature;
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;

    // 16 bytes, or 24 with 64-bit sizes; answers the size stored.
    size_t store(uint8_t* p, bool zip64) const;
};

// The type and creator codes of an entry: signature "ZPIT" and 8 code bytes.
struct ExtraData_2705 {
    static constexpr size_t kSize = 16;
    static constexpr uint8_t kSignature[4] = {'Z', 'P', 'I', 'T'};
    uint8_t codes[8] = {};

    void store(uint8_t* p) const;
    // True when the block's data (after its 4-byte header) carries the signature.
    static bool recognise(const uint8_t* data, size_t dataSize);
};

// Date word in the high 16 bits, time word in the low 16 bits.
uint32_t getDOSTime();
uint32_t getDOSTime(int64_t seconds);

} // namespace pkg::zip
