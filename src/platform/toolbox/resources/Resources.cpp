#include "platform/toolbox/resources/Resources.h"

#include "platform/toolbox/files/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

namespace {

struct ResourceFile {
    std::string path;
    std::map<std::pair<ResType, std::string>, std::vector<uint8_t>> resources;
    bool dirty = false;
};

std::map<ResFileRefNum, ResourceFile>& OpenFiles() {
    static std::map<ResFileRefNum, ResourceFile> files;
    return files;
}

ResFileRefNum sCurrent = kApplicationResFile;
int16_t sError = 0;
ResFileRefNum sNextRefNum = kApplicationResFile + 1;

constexpr uint32_t kMagic = 0x4F525652; // 'ORVR'
constexpr uint16_t kVersion = 1;

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Read(size_t count, const uint8_t** out) {
        if (count > m_bytes.size() - m_pos)
            return false;
        *out = m_bytes.data() + m_pos;
        m_pos += count;
        return true;
    }
    bool ReadU(size_t width, uint32_t* value) {
        const uint8_t* p = nullptr;
        if (!Read(width, &p))
            return false;
        *value = 0;
        for (size_t i = 0; i < width; ++i)
            *value = (*value << 8) | p[i];
        return true;
    }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

void PutU(std::vector<uint8_t>& out, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(uint8_t(value >> (8 * (width - 1 - i))));
}

bool Parse(const std::vector<uint8_t>& bytes, ResourceFile& file) {
    Reader in(bytes);
    uint32_t magic = 0, version = 0, count = 0;
    if (!in.ReadU(4, &magic) || magic != kMagic || !in.ReadU(2, &version) || version != kVersion ||
        !in.ReadU(4, &count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = 0, nameLength = 0, dataLength = 0;
        const uint8_t* name = nullptr;
        const uint8_t* data = nullptr;
        if (!in.ReadU(4, &type) || !in.ReadU(1, &nameLength) || !in.Read(nameLength, &name) ||
            !in.ReadU(4, &dataLength) || !in.Read(dataLength, &data))
            return false;
        file.resources[{type, std::string(name, name + nameLength)}] =
            std::vector<uint8_t>(data, data + dataLength);
    }
    return in.AtEnd();
}

bool Write(const ResourceFile& file) {
    std::vector<uint8_t> out;
    PutU(out, kMagic, 4);
    PutU(out, kVersion, 2);
    PutU(out, uint32_t(file.resources.size()), 4);
    for (const auto& [key, data] : file.resources) {
        PutU(out, key.first, 4);
        PutU(out, uint32_t(key.second.size()), 1);
        out.insert(out.end(), key.second.begin(), key.second.end());
        PutU(out, uint32_t(data.size()), 4);
        out.insert(out.end(), data.begin(), data.end());
    }
    const std::string temp = file.path + ".new";
    {
        std::ofstream stream(temp, std::ios::binary | std::ios::trunc);
        if (!stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())) ||
            !stream.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file.path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::map<std::pair<ResType, int16_t>, std::vector<uint8_t>>& ApplicationResources() {
    static std::map<std::pair<ResType, int16_t>, std::vector<uint8_t>> resources;
    return resources;
}

ResourceFile* Current() {
    auto it = OpenFiles().find(sCurrent);
    return it == OpenFiles().end() ? nullptr : &it->second;
}

std::string NameOf(const unsigned char* name) {
    return name == nullptr ? std::string() : std::string(name + 1, name + 1 + name[0]);
}

} // namespace

ResFileRefNum CurResFile() {
    return sCurrent;
}

void UseResFile(ResFileRefNum refNum) {
    if (refNum == kApplicationResFile || OpenFiles().count(refNum) != 0) {
        sCurrent = refNum;
        sError = 0;
    } else {
        sError = resFNotFound;
    }
}

int16_t ResError() {
    return sError;
}

ResFileRefNum OpenResourceFile(const std::string& path, bool createIfMissing) {
    ResourceFile file;
    file.path = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (!createIfMissing) {
            sError = fnfErr;
            return -1;
        }
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!Write(file)) {
            sError = ioErr;
            return -1;
        }
    } else {
        std::ifstream stream(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream),
                                         std::istreambuf_iterator<char>()};
        if (!stream.good() && !stream.eof()) {
            sError = ioErr;
            return -1;
        }
        if (!Parse(bytes, file)) {
            sError = mapReadErr;
            return -1;
        }
    }
    const ResFileRefNum refNum = sNextRefNum++;
    OpenFiles().emplace(refNum, std::move(file));
    sCurrent = refNum;
    sError = 0;
    return refNum;
}

void UpdateResFile(ResFileRefNum refNum) {
    auto it = OpenFiles().find(refNum);
    if (it == OpenFiles().end()) {
        sError = resFNotFound;
        return;
    }
    sError = 0;
    if (it->second.dirty) {
        if (Write(it->second))
            it->second.dirty = false;
        else
            sError = ioErr;
    }
}

void CloseResFile(ResFileRefNum refNum) {
    UpdateResFile(refNum);
    OpenFiles().erase(refNum);
    if (sCurrent == refNum)
        sCurrent = kApplicationResFile;
}

bool GetNamedResource(ResType type, const unsigned char* name, std::vector<uint8_t>& outData) {
    ResourceFile* file = Current();
    if (file == nullptr) {
        sError = resNotFound;
        return false;
    }
    auto it = file->resources.find({type, NameOf(name)});
    if (it == file->resources.end()) {
        sError = resNotFound;
        return false;
    }
    outData = it->second;
    sError = 0;
    return true;
}

void SetNamedResource(ResType type, const unsigned char* name, const void* data, size_t size) {
    ResourceFile* file = Current();
    if (file == nullptr) {
        sError = resFNotFound;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    file->resources[{type, NameOf(name)}] = std::vector<uint8_t>(bytes, bytes + size);
    file->dirty = true;
    sError = 0;
}

void ReleaseResource(Handle resource) {
    DisposeHandle(resource);
}

void AddApplicationResource(ResType type, int16_t id, std::vector<uint8_t> data) {
    ApplicationResources()[{type, id}] = std::move(data);
}

void RemoveApplicationResource(ResType type, int16_t id) {
    ApplicationResources().erase({type, id});
}

bool GetResourceData(ResType type, int16_t id, std::vector<uint8_t>& outData) {
    auto it = ApplicationResources().find({type, id});
    if (it == ApplicationResources().end()) {
        sError = resNotFound;
        return false;
    }
    outData = it->second;
    sError = 0;
    return true;
}
