#include "imported/egret/CEgret.h"

#include "imported/egret/Sample_QRNFileSystem.h"

#include <unzip.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string ReadHead(std::FILE* file, size_t cap) {
    std::string head(cap, '\0');
    const size_t n = std::fread(head.data(), 1, cap, file);
    head.resize(n);
    return head;
}

// The zip reader refuses an archive without entries; such a package simply holds no document.
bool IsEmptyZip(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    const std::string head = ReadHead(file, 23);
    std::fclose(file);
    return head.size() == 22 && head.compare(0, 4, "PK\x05\x06") == 0 &&
           head.find_first_not_of('\0', 4) == std::string::npos;
}

// A zip package; a null archive is an empty one.
class ZipOXLFile : public egrt::COXLFile {
public:
    explicit ZipOXLFile(unzFile zip) : m_zip(zip) {}
    ~ZipOXLFile() override {
        if (m_zip != nullptr)
            unzClose(m_zip);
    }
    ZipOXLFile(const ZipOXLFile&) = delete;
    ZipOXLFile& operator=(const ZipOXLFile&) = delete;

protected:
    bool ReadDocumentHead(std::string* head, size_t cap) override {
        if (m_zip == nullptr || unzLocateFile(m_zip, egrt::kOXLDocumentName, 1) != UNZ_OK ||
            unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        head->assign(cap, '\0');
        size_t total = 0;
        while (total < cap) {
            const int n = unzReadCurrentFile(m_zip, head->data() + total, unsigned(cap - total));
            if (n <= 0)
                break;
            total += size_t(n);
        }
        head->resize(total);
        unzCloseCurrentFile(m_zip);
        return true;
    }

private:
    unzFile m_zip;
};

class FolderOXLFile : public egrt::COXLFile {
public:
    explicit FolderOXLFile(std::string folder) : m_folder(std::move(folder)) {}

    bool readItem(const char* path, std::string* contents) override {
        std::FILE* file = std::fopen((m_folder + "/" + path).c_str(), "rb");
        if (file == nullptr)
            return false;
        contents->clear();
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            contents->append(buffer, n);
        const bool ok = std::ferror(file) == 0;
        std::fclose(file);
        return ok;
    }

    bool writeItem(const char* path, const std::string& contents) override {
        const std::string full = m_folder + "/" + path;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), error);
        std::FILE* file = std::fopen(full.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
        return std::fclose(file) == 0 && ok;
    }

protected:
    bool ReadDocumentHead(std::string* head, size_t cap) override {
        std::FILE* file = std::fopen((m_folder + "/" + egrt::kOXLDocumentName).c_str(), "rb");
        if (file == nullptr)
            return false;
        *head = ReadHead(file, cap);
        std::fclose(file);
        return true;
    }

private:
    std::string m_folder;
};

class ExplodedContainerFactory : public egrt::IOXLContainerFactory {
public:
    egrt::COXLFile* Open(const char* utf8Path, egrt::CEgret_Container_OpenMode,
                         xqrn::QRNError* error) override {
        struct stat st;
        const std::string document = std::string(utf8Path) + "/" + egrt::kOXLDocumentName;
        if (stat(utf8Path, &st) != 0 || !S_ISDIR(st.st_mode) || stat(document.c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            *error = {2, 1, 3, "no package folder at the path"};
            return nullptr;
        }
        return new FolderOXLFile(utf8Path);
    }
};

xqrn::QRNError& OpenError() {
    static xqrn::QRNError error;
    return error;
}

} // namespace

namespace egrt {

xqrn::QRNError* CEgret::OpenOXL(const char* utf8Path, CEgret_Container_OpenMode mode, COXLFile*& file,
                                Sample_QRNFileSystem* fileSystem) {
    file = nullptr;
    if (utf8Path == nullptr || fileSystem == nullptr || mode != kOpenRead) {
        OpenError() = {4, 10, 3, "only reading is supported"};
        return &OpenError();
    }
    zlib_filefunc64_def functions = fileSystem->FileFunctions();
    unzFile zip = unzOpen2_64(utf8Path, &functions);
    if (zip == nullptr && !IsEmptyZip(utf8Path)) {
        OpenError() = {2, 1, 3, "not a zip package"};
        return &OpenError();
    }
    file = new ZipOXLFile(zip);
    return nullptr;
}

xqrn::QRNError* CEgret::OpenOXLCustom(const char* utf8Path, CEgret_Container_OpenMode mode, COXLFile*& file,
                                      IOXLContainerFactory* factory) {
    file = nullptr;
    if (utf8Path == nullptr || factory == nullptr) {
        OpenError() = {4, 10, 3, "no path or container factory"};
        return &OpenError();
    }
    file = factory->Open(utf8Path, mode, &OpenError());
    return file == nullptr ? &OpenError() : nullptr;
}

void CEgret::CloseOXL(COXLFile*& file) {
    delete file;
    file = nullptr;
}

} // namespace egrt

egrt::IOXLContainerFactory* getExplodedOXLContainerFactory() {
    static ExplodedContainerFactory factory;
    return &factory;
}
