#include "package/containers/ExplodedOXLContainerFactory.h"

#include "package/egret/CEgret.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Item names come from documents: relative, "/"-separated, with no empty, "." or ".." component,
// so that no item lies outside the package folder.
bool IsItemName(const char* path) {
    if (path == nullptr || *path == 0 || *path == '/')
        return false;
    const std::string name(path);
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

class FolderOXLFile : public egrt::COXLFile {
public:
    explicit FolderOXLFile(std::string folder) : m_folder(std::move(folder)) {}

    bool readItem(const char* path, std::string* contents) override {
        if (!IsItemName(path))
            return false;
        std::ifstream file(m_folder + "/" + path, std::ios::binary);
        if (!file)
            return false;
        contents->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return !file.bad();
    }

    bool writeItem(const char* path, const std::string& contents) override {
        if (!IsItemName(path))
            return false;
        const std::string full = m_folder + "/" + path;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), error);
        std::ofstream file(full, std::ios::binary | std::ios::trunc);
        file.write(contents.data(), std::streamsize(contents.size()));
        file.close();
        return !file.fail();
    }

protected:
    bool ReadDocumentHead(std::string* head, size_t cap) override {
        std::ifstream file(m_folder + "/" + egrt::kOXLDocumentName, std::ios::binary);
        if (!file)
            return false;
        head->assign(cap, '\0');
        file.read(head->data(), std::streamsize(cap));
        head->resize(size_t(file.gcount()));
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

} // namespace

egrt::IOXLContainerFactory* getExplodedOXLContainerFactory() {
    static ExplodedContainerFactory factory;
    return &factory;
}
