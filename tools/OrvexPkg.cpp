// orvex-pkg: the package library's whole-package operations from the command line.
#include "package/pkg/LocalFileSys.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/UCFPackagingUtils.h"
#include "package/pkg/ZipPackageFactory.h"
#include "utility/strings/CUTFConversion.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using UCFPackagingUtils::PackageFailure;

// Extraction writes at most this much unless told otherwise; reading an entry as text holds it
// in memory several times over, so its ceiling is lower.
constexpr uint64_t kDefaultExtractLimit = uint64_t(256) << 20;
constexpr uint64_t kDefaultTextLimit = uint64_t(16) << 20;

CString Text(const char* utf8) {
    CString out;
    UTF8ToCString(out, utf8);
    return out;
}

std::string UTF8(const CString& text) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    std::unique_ptr<char[]> owned(bytes);
    return bytes ? bytes : "";
}

int Usage() {
    std::cerr << "usage: orvex-pkg [--max-size BYTES] COMMAND\n"
                 "  create ZIP FOLDER | extract ZIP DEST | list ZIP | get ZIP ENTRY FILE |\n"
                 "  tostring ZIP ENTRY | add ZIP ENTRY FILE | saveas ZIP NEWZIP\n"
                 "--max-size caps what extract and get write and what tostring reads (a number of\n"
                 "bytes, or with K, M or G); the defaults are 256M for extract and get, 16M for tostring.\n";
    return 2;
}

// The package library's messages carry a fixed lead-in that says nothing to a user.
std::string Words(const std::string& reason) {
    static const char kLeadIn[] = "PKGLIB SAMPLE ERROR MESSAGE: ";
    return reason.rfind(kLeadIn, 0) == 0 ? reason.substr(sizeof kLeadIn - 1) : reason;
}

int Fail(const char* command, const std::string& file, const std::string& reason, int code = 0) {
    std::cerr << "orvex-pkg " << command << ": " << (file.empty() ? "" : file + ": ") << Words(reason);
    // Errors made from a system error's text carry only the catch-all code.
    if (code != 0 && code != pkg::PkgErrUnknown) {
        std::cerr << " (package error " << code << ")";
    }
    std::cerr << '\n';
    return 1;
}

int Status(const char* command, bool ok, const PackageFailure& failure) {
    return ok ? 0 : Fail(command, failure.file, failure.reason, failure.code);
}

// "300", "64K", "256M", "2G"; false for anything else.
bool ParseSize(const std::string& text, uint64_t& size) {
    size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    if (text[0] == '-') {
        return false;
    }
    unsigned shift = 0;
    if (used + 1 == text.size()) {
        const char unit = text[used];
        shift = unit == 'K' || unit == 'k'   ? 10
                : unit == 'M' || unit == 'm' ? 20
                : unit == 'G' || unit == 'g' ? 30
                                             : 64;
        if (shift == 64) {
            return false;
        }
    } else if (used != text.size()) {
        return false;
    }
    if (value > (UINT64_MAX >> shift)) {
        return false;
    }
    size = static_cast<uint64_t>(value) << shift;
    return true;
}

int Add(const char* zip, const char* entry, const char* source) {
    using std::ios_base;
    std::string reason;
    const int fd = localfs::LocalFileSys::OpenRegularFile(source, O_RDONLY, reason);
    if (fd < 0) {
        return Fail("add", source, reason);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> in(fdopen(fd, "rb"), std::fclose);
    if (!in) {
        close(fd);
        return Fail("add", source, std::strerror(errno));
    }
    try {
        auto package = pkg::zip::ZipPackageFactory::getInstance()->openPackage(
            zip, ios_base::in | ios_base::out | ios_base::binary);
        package->beginUpdate();
        auto stream =
            package->getFile(entry, false)->open(ios_base::out | ios_base::trunc | ios_base::binary, false);
        std::vector<char> buffer(16384);
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) {
            stream->write(buffer.data(), static_cast<std::streamsize>(got));
        }
        if (std::ferror(in.get())) {
            return Fail("add", source, std::strerror(errno));
        }
        stream->close();
        package->endUpdate();
        package->close();
    } catch (const pkg::PkgException& error) {
        return Fail("add", zip, error.what(), error.getErrorCode());
    }
    return 0;
}

int SaveAs(const char* zip, const char* target) {
    using std::ios_base;
    std::shared_ptr<pkg::IPackage> package;
    try {
        package =
            pkg::zip::ZipPackageFactory::getInstance()->openPackage(zip, ios_base::in | ios_base::binary);
    } catch (const pkg::PkgException& error) {
        return Fail("saveas", zip, error.what(), error.getErrorCode());
    }
    try {
        package->saveAs(target, ios_base::out | ios_base::trunc | ios_base::binary);
    } catch (const pkg::PkgException& error) {
        return Fail("saveas", target, error.what(), error.getErrorCode());
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    uint64_t limit = 0;
    bool limited = false;
    if (!args.empty() && args[0] == "--max-size") {
        if (args.size() < 2 || !ParseSize(args[1], limit)) {
            return Usage();
        }
        limited = true;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        return Usage();
    }
    const std::string& command = args[0];
    const auto arg = [&args](size_t i) { return Text(args[i].c_str()); };
    PackageFailure failure;
    if (command == "create" && args.size() == 3) {
        return Status("create", UCFPackagingUtils::CreatePackageFile(arg(1), arg(2), &failure), failure);
    }
    if (command == "extract" && args.size() == 3) {
        return Status("extract",
                      UCFPackagingUtils::ExtractPackageFile(arg(1), arg(2), &failure,
                                                            limited ? limit : kDefaultExtractLimit),
                      failure);
    }
    if (command == "list" && args.size() == 2) {
        CStringArray list;
        const bool ok = UCFPackagingUtils::GetPackageListing(arg(1), list, &failure);
        for (int i = 0; i < list.GetSize(); ++i) {
            std::cout << UTF8(list.GetAt(i)) << '\n';
        }
        return Status("list", ok, failure);
    }
    if (command == "get" && args.size() == 4) {
        return Status("get",
                      UCFPackagingUtils::ExtractSingleFileFromPackage(arg(1), arg(2), arg(3), &failure,
                                                                      limited ? limit : kDefaultExtractLimit),
                      failure);
    }
    if (command == "tostring" && args.size() == 3) {
        CString text;
        const bool ok = UCFPackagingUtils::ExtractFileFromPackageToString(
            arg(1), arg(2), text, &failure, limited ? limit : kDefaultTextLimit);
        std::cout << UTF8(text);
        return Status("tostring", ok, failure);
    }
    if (command == "add" && args.size() == 4) {
        return Add(args[1].c_str(), args[2].c_str(), args[3].c_str());
    }
    if (command == "saveas" && args.size() == 3) {
        return SaveAs(args[1].c_str(), args[2].c_str());
    }
    return Usage();
}
