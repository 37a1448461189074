#include "platform/host/HostProcess.h"

#include <filesystem>
#include <system_error>

std::string HostProcess::Name() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.filename().empty())
        return "orvex";
    return exe.filename().string();
}
