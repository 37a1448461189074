#include "TempFolder.h"
#include "framework/archive/MSharedLibrary.h"
#include "framework/archive/Win32File.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

FSRef RefOf(const std::string& path) {
    FSRef ref{};
    std::strncpy(ref.path, path.c_str(), sizeof ref.path - 1);
    return ref;
}

// The file the running process loaded the maths library from.
std::string MathLibraryPath() {
    Dl_info info{};
    double (*cosine)(double) = &std::cos;
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

// The first 64 bytes of the maths library: a valid header of this build, to be altered.
std::string NativeHeader() {
    std::ifstream in(MathLibraryPath(), std::ios::binary);
    std::string header(64, '\0');
    in.read(header.data(), 64);
    return header;
}

long LastError() {
    return long(int32_t(GetLastError()));
}

} // namespace

TEST(MSharedLibrary, LoadsAFileOrABundleThroughItsExecutable) {
    const std::string math = MathLibraryPath();
    ASSERT_FALSE(math.empty());
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("Maths.bundle"));
    std::filesystem::copy_file(math, dir.Path("Maths.bundle/Maths.so"));

    for (const std::string& path : {math, dir.Path("Maths.bundle")}) {
        SCOPED_TRACE(path);
        MSharedLibrary library(RefOf(path));
        EXPECT_EQ(library.GetLoadError(), noErr);
        EXPECT_NE(library.GetFunctionAddress("cos"), nullptr);
        EXPECT_EQ(library.GetFunctionAddress("no_such_function"), nullptr);
        EXPECT_EQ(library.GetFunctionAddress(nullptr), nullptr);
        EXPECT_FALSE(library.IsCFM());
        EXPECT_EQ(library.GetMainAddress(), nullptr);
    }
}

TEST(MSharedLibrary, RefusesWhatIsNotALibraryOfThisBuild) {
    std::string header = NativeHeader();
    ASSERT_EQ(header.compare(0, SELFMAG, ELFMAG), 0);
    auto altered = [&](size_t offset, char value) {
        std::string copy = header + std::string(4096, '\0');
        copy[offset] = value;
        return copy;
    };
    const uint16_t foreign = EM_S390;
    std::string otherMachine = header + std::string(4096, '\0');
    std::memcpy(otherMachine.data() + offsetof(Elf64_Ehdr, e_machine), &foreign, sizeof foreign);
    std::string executable = header + std::string(4096, '\0');
    const uint16_t exec = ET_EXEC;
    std::memcpy(executable.data() + offsetof(Elf64_Ehdr, e_type), &exec, sizeof exec);

    struct Case {
        const char* name;
        std::string contents;
        OSErr error;
    } cases[] = {
        {"short", "tiny", eofErr},
        {"header only", header.substr(0, 47), eofErr},
        {"text", std::string(100, 't'), -2806},
        {"other machine", otherMachine, -2806},
        {"other word size", altered(EI_CLASS, sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64), -2806},
        {"other byte order", altered(EI_DATA, header[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB),
         -2806},
        {"executable", executable, -2806},
        // A good header over a body the loader cannot map.
        {"truncated library", header + std::string(64, '\0'), paramErr},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, c.contents);
        MSharedLibrary library(RefOf(dir.Path(c.name)));
        EXPECT_EQ(library.GetLoadError(), c.error);
        EXPECT_EQ(library.GetFunctionAddress("cos"), nullptr);
        EXPECT_FALSE(library.IsCFM());
    }

    std::filesystem::create_directories(dir.Path("Empty.bundle"));
    EXPECT_EQ(MSharedLibrary(RefOf(dir.Path("Empty.bundle"))).GetLoadError(), fnfErr);
    EXPECT_EQ(MSharedLibrary(RefOf(dir.Path("missing"))).GetLoadError(), fnfErr);
}

TEST(MSharedLibrary, LoadLibraryReportsThroughTheLastError) {
    TempFolder dir;
    dir.Write("short.so", "tiny");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(dir.Text("short.so")), nullptr);
    EXPECT_EQ(LastError(), eofErr);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(LastError(), fnfErr);

    HMODULE math = LoadLibraryW(CString(MathLibraryPath().c_str()));
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(LastError(), 0);
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(math, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
    SetLastError(1);
    EXPECT_TRUE(FreeLibrary(math));
    EXPECT_EQ(LastError(), 0);
    SetLastError(1);
    EXPECT_TRUE(FreeLibrary(nullptr));
    EXPECT_EQ(LastError(), 0);
}
