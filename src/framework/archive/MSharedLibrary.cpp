#include "framework/archive/MSharedLibrary.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <string>

namespace {

// The code-fragment manager's answer for a file that holds no loadable code.
constexpr OSErr cfragFragmentFormatErr = -2806;

constexpr size_t kHeaderSize = 48; // [bytes] enough for every header word examined

#if defined(__x86_64__)
constexpr uint16_t kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kThisMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kThisMachine = EM_386;
#elif defined(__arm__)
constexpr uint16_t kThisMachine = EM_ARM;
#else
#error "no ELF machine number for this processor"
#endif

constexpr unsigned char kThisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kThisData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// A shared object of this processor, word size and byte order; the two fields read lie at the
// same offsets in 32- and 64-bit headers.
bool IsNativeLibrary(const unsigned char* header) {
    if (std::memcmp(header, ELFMAG, SELFMAG) != 0 || header[EI_CLASS] != kThisClass ||
        header[EI_DATA] != kThisData)
        return false;
    uint16_t type;
    uint16_t machine;
    std::memcpy(&type, header + offsetof(Elf64_Ehdr, e_type), sizeof type);
    std::memcpy(&machine, header + offsetof(Elf64_Ehdr, e_machine), sizeof machine);
    return type == ET_DYN && machine == kThisMachine;
}

OSErr ReadHeader(const FSRef& ref, unsigned char* header) {
    int16_t fork = 0;
    OSErr err = FSOpenFork(&ref, fsRdPerm, &fork);
    if (err != noErr)
        return err;
    size_t got = 0;
    err = FSReadFork(fork, kHeaderSize, header, &got);
    FSCloseFork(fork);
    return err;
}

} // namespace

MSharedLibrary::MSharedLibrary(const FSRef& fileRef) : m_fileRef(fileRef) {
    m_loadError = Load();
}

MSharedLibrary::~MSharedLibrary() {
    // Like a released bundle, the code stays loaded: callers may still hold its function
    // addresses, and calling into unmapped code would crash rather than fail.
}

OSErr MSharedLibrary::Load() {
    FSRef resolved;
    bool isFolder = false;
    if (FSPathMakeRef(m_fileRef.path, &resolved, &isFolder) == noErr && isFolder) {
        std::string path(m_fileRef.path);
        std::string stem = path.substr(path.rfind('/') + 1);
        stem = stem.substr(0, stem.find('.'));
        path += "/" + stem + ".so";
        if (path.size() >= sizeof m_fileRef.path)
            return paramErr;
        std::memcpy(m_fileRef.path, path.c_str(), path.size() + 1);
    }

    unsigned char header[kHeaderSize];
    if (const OSErr err = ReadHeader(m_fileRef, header); err != noErr)
        return err;
    // Without a code-fragment loader a foreign file cannot be loaded at all.
    if (!IsNativeLibrary(header))
        return cfragFragmentFormatErr;
    // The reference is an absolute path, so the loader never searches its own folders for it.
    if (m_fileRef.path[0] != '/')
        return paramErr;
    m_bundle = dlopen(m_fileRef.path, RTLD_NOW | RTLD_LOCAL);
    return m_bundle != nullptr ? noErr : paramErr;
}

void* MSharedLibrary::GetFunctionAddress(const char* name) const {
    if (m_bundle == nullptr || name == nullptr)
        return nullptr;
    return dlsym(m_bundle, name);
}
