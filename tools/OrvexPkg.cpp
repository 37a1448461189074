// orvex-pkg: the package library's whole-package operations from the command line.
#include "package/pkg/PackageException.h"
#include "package/pkg/UCFPackagingUtils.h"
#include "package/pkg/ZipPackageFactory.h"
#include "utility/strings/CUTFConversion.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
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
    std::cerr << "usage: orvex-pkg create ZIP FOLDER | extract ZIP DEST | list ZIP | get ZIP ENTRY FILE |\n"
                 "                 tostring ZIP ENTRY | add ZIP ENTRY FILE | saveas ZIP NEWZIP\n";
    return 2;
}

int Status(bool ok) {
    return ok ? 0 : 1;
}

bool Add(const char* zip, const char* entry, const char* source) {
    using std::ios_base;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return false;
    }
    auto package = pkg::zip::ZipPackageFactory::getInstance()->openPackage(zip, ios_base::in | ios_base::out |
                                                                                    ios_base::binary);
    package->beginUpdate();
    auto stream =
        package->getFile(entry, false)->open(ios_base::out | ios_base::trunc | ios_base::binary, false);
    std::vector<char> buffer(16384);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        stream->write(buffer.data(), in.gcount());
    }
    stream->close();
    package->endUpdate();
    package->close();
    return true;
}

bool SaveAs(const char* zip, const char* target) {
    using std::ios_base;
    auto package =
        pkg::zip::ZipPackageFactory::getInstance()->openPackage(zip, ios_base::in | ios_base::binary);
    package->saveAs(target, ios_base::out | ios_base::trunc | ios_base::binary);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const std::string command = argv[1];
    try {
        if (command == "create" && argc == 4) {
            return Status(UCFPackagingUtils::CreatePackageFile(Text(argv[2]), Text(argv[3])));
        }
        if (command == "extract" && argc == 4) {
            return Status(UCFPackagingUtils::ExtractPackageFile(Text(argv[2]), Text(argv[3])));
        }
        if (command == "list" && argc == 3) {
            CStringArray list;
            const bool ok = UCFPackagingUtils::GetPackageListing(Text(argv[2]), list);
            for (int i = 0; i < list.GetSize(); ++i) {
                std::cout << UTF8(list.GetAt(i)) << '\n';
            }
            return Status(ok);
        }
        if (command == "get" && argc == 5) {
            return Status(
                UCFPackagingUtils::ExtractSingleFileFromPackage(Text(argv[2]), Text(argv[3]), Text(argv[4])));
        }
        if (command == "tostring" && argc == 4) {
            CString text;
            const bool ok =
                UCFPackagingUtils::ExtractFileFromPackageToString(Text(argv[2]), Text(argv[3]), text);
            std::cout << UTF8(text);
            return Status(ok);
        }
        if (command == "add" && argc == 5) {
            return Status(Add(argv[2], argv[3], argv[4]));
        }
        if (command == "saveas" && argc == 4) {
            return Status(SaveAs(argv[2], argv[3]));
        }
    } catch (const pkg::PkgException& error) {
        std::cerr << "error " << error.getErrorCode() << ": " << error.what() << '\n';
        return 1;
    }
    return Usage();
}
