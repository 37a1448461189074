#pragma once

#include "package/pkg/IPackage.h"
#include "package/pkg/PackageException.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A scratch folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pkgtestXXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a Python snippet; answers its exit status.
inline int RunPython(const std::string& script) {
    const std::string command = "python3 -c '" + script + "' >/dev/null 2>&1";
    return std::system(command.c_str());
}

inline std::string ReadEntry(pkg::IPackage& package, const std::string& name) {
    auto stream = package.getFile(name, true)->open(std::ios_base::in | std::ios_base::binary, false);
    std::string data(std::istreambuf_iterator<char>(*stream), {});
    stream->close();
    return data;
}

inline void WriteEntry(pkg::IPackage& package, const std::string& name, const std::string& data,
                       int method = 8) {
    auto file = package.getFile(name, false);
    file->setCompressionMethod(method);
    auto stream = file->open(std::ios_base::out | std::ios_base::trunc | std::ios_base::binary, false);
    stream->write(data.data(), static_cast<std::streamsize>(data.size()));
    stream->close();
}

// Expects the call to throw a package error with the code.
template <class F> int PackageErrorOf(F&& call) {
    try {
        call();
    } catch (const pkg::PkgException& error) {
        return error.getErrorCode();
    }
    return -1;
}
