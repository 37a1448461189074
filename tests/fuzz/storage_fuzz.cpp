// Feeds arbitrary bytes to compound storage as a document file opened read-only: every storage and
// stream it lists is opened and read to its end. Each step must succeed or answer a failure code.
#include "framework/archive/GWOle.h"
#include "framework/archive/OleInterfaces.h"
#include "platform/toolbox/files/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr DWORD kDocumentOpenReadOnly = 0x10010;
constexpr DWORD kElementRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
// Deeper nesting than any document has; a hostile file may nest without end.
constexpr int kMaxDepth = 16;

void ReadStream(IStream* stream) {
    char buffer[4096];
    uint32_t read = 0;
    while (stream->Read(buffer, sizeof buffer, &read) >= 0 && read > 0) {
    }
}

void Walk(IStorage* storage, int depth) {
    void* handle = nullptr;
    if (storage->EnumElements(0, nullptr, 0, &handle) < 0 || handle == nullptr)
        return;
    auto* elements = static_cast<IEnumSTATSTG*>(handle);
    tagSTATSTG stat = {};
    uint32_t fetched = 0;
    while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        if (stat.type == DWORD(STGTY_STREAM)) {
            IStream* stream = nullptr;
            if (storage->OpenStream(stat.pwcsName, nullptr, kElementRead, 0, &stream) == S_OK) {
                ReadStream(stream);
                stream->Release();
            }
        } else if (stat.type == DWORD(STGTY_STORAGE) && depth < kMaxDepth) {
            IStorage* child = nullptr;
            if (storage->OpenStorage(stat.pwcsName, nullptr, kElementRead, nullptr, 0, &child) == S_OK) {
                Walk(child, depth + 1);
                child->Release();
            }
        }
        std::free(stat.pwcsName);
        stat = {};
    }
    elements->Release();
}

std::string DocumentPath() {
    static const std::string path = [] {
        char name[] = "/tmp/orvex-storage-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0 || !GWOleInitialize())
            std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = DocumentPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    FSRef ref;
    if (FSPathMakeRef(path.c_str(), &ref, nullptr) != noErr)
        std::abort();
    IStorage* root = nullptr;
    if (GWStgOpenStorageFSRef(&ref, nullptr, kDocumentOpenReadOnly, nullptr, 0, &root) != S_OK)
        return 0;
    Walk(root, 0);
    root->Release();
    return 0;
}
