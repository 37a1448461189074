#include "utility/files/COxlIoFile.h"

COxlIoFile::COxlIoFile(eOxlIoType type) : fType(type), fFile(nullptr), fSize(0) {}

COxlIoFile::~COxlIoFile() {
    Close();
}

bool COxlIoFile::Open(const char* path, eOxlIoOpenFlags flag) {
    Close();
    if (fType != kDiskFile || path == nullptr) {
        return false;
    }
    if (flag == kWrite) {
        fFile = std::fopen(path, "w+b");
    } else if (flag == kRead) {
        fFile = std::fopen(path, "rb");
        if (fFile != nullptr) {
            long here = std::ftell(fFile);
            if (std::fseek(fFile, 0, SEEK_END) == 0) {
                long end = std::ftell(fFile);
                fSize = end > 0 ? uint32_t(end) : 0;
            }
            std::fseek(fFile, here, SEEK_SET);
        }
    }
    return fFile != nullptr;
}

void COxlIoFile::Close() {
    if (fFile != nullptr) {
        std::fclose(fFile);
    }
    fFile = nullptr;
    fSize = 0;
}

uint32_t COxlIoFile::Read(void* buffer, uint32_t length) {
    if (fFile == nullptr) {
        return 0;
    }
    return uint32_t(std::fread(buffer, 1, length, fFile));
}

bool COxlIoFile::Write(void* data, uint32_t length) {
    if (fFile == nullptr) {
        return false;
    }
    return std::fwrite(data, 1, length, fFile) == length;
}

bool COxlIoFile::SetPos(uint32_t position) {
    return fFile != nullptr && std::fseek(fFile, long(position), SEEK_SET) == 0;
}
