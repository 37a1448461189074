#include "package/pkg/ZipRecords.h"

#include <cstring>
#include <ctime>

namespace pkg::zip {

namespace {

// Each record's layout is written once, as (offset, field) pairs; reading and writing walk it.
template <class Value> void getField(const uint8_t* p, Value& value) {
    if constexpr (sizeof(Value) == 1) {
        value = p[0];
    } else if constexpr (sizeof(Value) == 2) {
        value = Get16(p);
    } else if constexpr (sizeof(Value) == 4) {
        value = Get32(p);
    } else {
        value = Get64(p);
    }
}

template <class Value> void putField(uint8_t* p, Value value) {
    if constexpr (sizeof(Value) == 1) {
        p[0] = value;
    } else if constexpr (sizeof(Value) == 2) {
        Put16(p, value);
    } else if constexpr (sizeof(Value) == 4) {
        Put32(p, value);
    } else {
        Put64(p, value);
    }
}

struct FieldReader {
    const uint8_t* bytes;
    template <class Value> void operator()(size_t offset, Value& value) const {
        getField(bytes + offset, value);
    }
};

struct FieldWriter {
    uint8_t* bytes;
    template <class Value> void operator()(size_t offset, const Value& value) const {
        putField(bytes + offset, value);
    }
};

template <class Record, class Visit> void localHeaderLayout(Record& r, Visit&& visit) {
    visit(0, r.signature);
    visit(4, r.versionNeeded);
    visit(5, r.hostNeeded);
    visit(6, r.flags);
    visit(8, r.method);
    visit(10, r.time);
    visit(12, r.date);
    visit(14, r.crc32);
    visit(18, r.compressedSize);
    visit(22, r.uncompressedSize);
    visit(26, r.nameLength);
    visit(28, r.extraLength);
}

template <class Record, class Visit> void centralHeaderLayout(Record& r, Visit&& visit) {
    visit(0, r.signature);
    visit(4, r.versionMadeBy);
    visit(5, r.hostSystem);
    visit(6, r.versionNeeded);
    visit(7, r.hostNeeded);
    visit(8, r.flags);
    visit(10, r.method);
    visit(12, r.time);
    visit(14, r.date);
    visit(16, r.crc32);
    visit(20, r.compressedSize);
    visit(24, r.uncompressedSize);
    visit(28, r.nameLength);
    visit(30, r.extraLength);
    visit(32, r.commentLength);
    visit(34, r.diskStart);
    visit(36, r.internalAttributes);
    visit(38, r.externalAttributes);
    visit(42, r.localHeaderOffset);
}

template <class Record, class Visit> void endRecordLayout(Record& r, Visit&& visit) {
    visit(0, r.signature);
    visit(4, r.diskNumber);
    visit(6, r.directoryDisk);
    visit(8, r.entriesOnDisk);
    visit(10, r.totalEntries);
    visit(12, r.directorySize);
    visit(16, r.directoryOffset);
    visit(20, r.commentLength);
}

template <class Record, class Visit> void zip64EndRecordLayout(Record& r, Visit&& visit) {
    visit(0, r.signature);
    visit(4, r.restSize);
    visit(12, r.versionMadeBy);
    visit(13, r.hostSystem);
    visit(14, r.versionNeeded);
    visit(15, r.hostNeeded);
    visit(16, r.diskNumber);
    visit(20, r.directoryDisk);
    visit(24, r.entriesOnDisk);
    visit(32, r.totalEntries);
    visit(40, r.directorySize);
    visit(48, r.directoryOffset);
}

template <class Record, class Visit> void zip64LocatorLayout(Record& r, Visit&& visit) {
    visit(0, r.signature);
    visit(4, r.disk);
    visit(8, r.endRecordOffset);
    visit(16, r.diskCount);
}

} // namespace

void LocalFileHeader::load(const uint8_t* p) {
    localHeaderLayout(*this, FieldReader{p});
}

void LocalFileHeader::store(uint8_t* p) const {
    localHeaderLayout(*this, FieldWriter{p});
}

void CentralDirHeader::load(const uint8_t* p) {
    centralHeaderLayout(*this, FieldReader{p});
}

void CentralDirHeader::store(uint8_t* p) const {
    centralHeaderLayout(*this, FieldWriter{p});
}

LocalFileHeader CentralDirHeader::toLocalHeader() const {
    LocalFileHeader local;
    local.versionNeeded = versionNeeded;
    local.hostNeeded = hostNeeded;
    local.flags = flags;
    local.method = method;
    local.time = time;
    local.date = date;
    local.crc32 = crc32;
    local.compressedSize = compressedSize;
    local.uncompressedSize = uncompressedSize;
    local.nameLength = nameLength;
    local.extraLength = 0;
    return local;
}

void EndCentralDirectory::load(const uint8_t* p) {
    endRecordLayout(*this, FieldReader{p});
}

void EndCentralDirectory::store(uint8_t* p) const {
    endRecordLayout(*this, FieldWriter{p});
}

void Zip64EndCentralDirectory::load(const uint8_t* p) {
    zip64EndRecordLayout(*this, FieldReader{p});
}

void Zip64EndCentralDirectory::store(uint8_t* p) const {
    zip64EndRecordLayout(*this, FieldWriter{p});
}

void Zip64EndCentralDirectory::updateFromECD(const EndCentralDirectory& end) {
    *this = Zip64EndCentralDirectory();
    entriesOnDisk = end.entriesOnDisk;
    totalEntries = end.totalEntries;
    directorySize = end.directorySize;
    directoryOffset = end.directoryOffset;
}

void Zip64EndCentralDirectoryLocator::load(const uint8_t* p) {
    zip64LocatorLayout(*this, FieldReader{p});
}

void Zip64EndCentralDirectoryLocator::store(uint8_t* p) const {
    zip64LocatorLayout(*this, FieldWriter{p});
}

size_t DataDescriptor::store(uint8_t* p, bool zip64) const {
    Put32(p, signature);
    Put32(p + 4, crc32);
    if (zip64) {
        Put64(p + 8, compressedSize);
        Put64(p + 16, uncompressedSize);
        return 24;
    }
    Put32(p + 8, static_cast<uint32_t>(compressedSize));
    Put32(p + 12, static_cast<uint32_t>(uncompressedSize));
    return 16;
}

void ExtraData_2705::store(uint8_t* p) const {
    Put16(p, kTypeCreatorBlockId);
    Put16(p + 2, 12);
    std::memcpy(p + 4, kSignature, 4);
    std::memcpy(p + 8, codes, 8);
}

bool ExtraData_2705::recognise(const uint8_t* data, size_t dataSize) {
    return dataSize > 11 && std::memcmp(data, kSignature, 4) == 0;
}

uint32_t getDOSTime(int64_t seconds) {
    const std::time_t rounded = static_cast<std::time_t>((seconds + 1) & ~int64_t(1));
    std::tm local{};
    if (!localtime_r(&rounded, &local) || local.tm_year + 1900 < 1980) {
        return 0x0021u << 16;
    }
    const auto date = static_cast<uint32_t>(((local.tm_year + 1900 - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                            local.tm_mday);
    const auto time = static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return (date << 16) | (time & 0xFFFF);
}

uint32_t getDOSTime() {
    return getDOSTime(static_cast<int64_t>(std::time(nullptr)));
}

} // namespace pkg::zip
