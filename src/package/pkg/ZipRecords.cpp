#include "package/pkg/ZipRecords.h"

#include <cstring>
#include <ctime>

namespace pkg::zip {

void LocalFileHeader::load(const uint8_t* p) {
    signature = Get32(p);
    versionNeeded = p[4];
    hostNeeded = p[5];
    flags = Get16(p + 6);
    method = Get16(p + 8);
    time = Get16(p + 10);
    date = Get16(p + 12);
    crc32 = Get32(p + 14);
    compressedSize = Get32(p + 18);
    uncompressedSize = Get32(p + 22);
    nameLength = Get16(p + 26);
    extraLength = Get16(p + 28);
}

void LocalFileHeader::store(uint8_t* p) const {
    Put32(p, signature);
    p[4] = versionNeeded;
    p[5] = hostNeeded;
    Put16(p + 6, flags);
    Put16(p + 8, method);
    Put16(p + 10, time);
    Put16(p + 12, date);
    Put32(p + 14, crc32);
    Put32(p + 18, compressedSize);
    Put32(p + 22, uncompressedSize);
    Put16(p + 26, nameLength);
    Put16(p + 28, extraLength);
}

void CentralDirHeader::load(const uint8_t* p) {
    signature = Get32(p);
    versionMadeBy = p[4];
    hostSystem = p[5];
    versionNeeded = p[6];
    hostNeeded = p[7];
    flags = Get16(p + 8);
    method = Get16(p + 10);
    time = Get16(p + 12);
    date = Get16(p + 14);
    crc32 = Get32(p + 16);
    compressedSize = Get32(p + 20);
    uncompressedSize = Get32(p + 24);
    nameLength = Get16(p + 28);
    extraLength = Get16(p + 30);
    commentLength = Get16(p + 32);
    diskStart = Get16(p + 34);
    internalAttributes = Get16(p + 36);
    externalAttributes = Get32(p + 38);
    localHeaderOffset = Get32(p + 42);
}

void CentralDirHeader::store(uint8_t* p) const {
    Put32(p, signature);
    p[4] = versionMadeBy;
    p[5] = hostSystem;
    p[6] = versionNeeded;
    p[7] = hostNeeded;
    Put16(p + 8, flags);
    Put16(p + 10, method);
    Put16(p + 12, time);
    Put16(p + 14, date);
    Put32(p + 16, crc32);
    Put32(p + 20, compressedSize);
    Put32(p + 24, uncompressedSize);
    Put16(p + 28, nameLength);
    Put16(p + 30, extraLength);
    Put16(p + 32, commentLength);
    Put16(p + 34, diskStart);
    Put16(p + 36, internalAttributes);
    Put32(p + 38, externalAttributes);
    Put32(p + 42, localHeaderOffset);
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
    signature = Get32(p);
    diskNumber = Get16(p + 4);
    directoryDisk = Get16(p + 6);
    entriesOnDisk = Get16(p + 8);
    totalEntries = Get16(p + 10);
    directorySize = Get32(p + 12);
    directoryOffset = Get32(p + 16);
    commentLength = Get16(p + 20);
}

void EndCentralDirectory::store(uint8_t* p) const {
    Put32(p, signature);
    Put16(p + 4, diskNumber);
    Put16(p + 6, directoryDisk);
    Put16(p + 8, entriesOnDisk);
    Put16(p + 10, totalEntries);
    Put32(p + 12, directorySize);
    Put32(p + 16, directoryOffset);
    Put16(p + 20, commentLength);
}

void Zip64EndCentralDirectory::load(const uint8_t* p) {
    signature = Get32(p);
    restSize = Get64(p + 4);
    versionMadeBy = p[12];
    hostSystem = p[13];
    versionNeeded = p[14];
    hostNeeded = p[15];
    diskNumber = Get32(p + 16);
    directoryDisk = Get32(p + 20);
    entriesOnDisk = Get64(p + 24);
    totalEntries = Get64(p + 32);
    directorySize = Get64(p + 40);
    directoryOffset = Get64(p + 48);
}

void Zip64EndCentralDirectory::store(uint8_t* p) const {
    Put32(p, signature);
    Put64(p + 4, restSize);
    p[12] = versionMadeBy;
    p[13] = hostSystem;
    p[14] = versionNeeded;
    p[15] = hostNeeded;
    Put32(p + 16, diskNumber);
    Put32(p + 20, directoryDisk);
    Put64(p + 24, entriesOnDisk);
    Put64(p + 32, totalEntries);
    Put64(p + 40, directorySize);
    Put64(p + 48, directoryOffset);
}

void Zip64EndCentralDirectory::updateFromECD(const EndCentralDirectory& end) {
    *this = Zip64EndCentralDirectory();
    entriesOnDisk = end.entriesOnDisk;
    totalEntries = end.totalEntries;
    directorySize = end.directorySize;
    directoryOffset = end.directoryOffset;
}

void Zip64EndCentralDirectoryLocator::load(const uint8_t* p) {
    signature = Get32(p);
    disk = Get32(p + 4);
    endRecordOffset = Get64(p + 8);
    diskCount = Get32(p + 16);
}

void Zip64EndCentralDirectoryLocator::store(uint8_t* p) const {
    Put32(p, signature);
    Put32(p + 4, disk);
    Put64(p + 8, endRecordOffset);
    Put32(p + 16, diskCount);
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
