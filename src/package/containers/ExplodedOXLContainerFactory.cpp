#include "package/containers/ExplodedOXLContainerFactory.h"

#include "package/egret/CEgret.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace {

class FolderOXLFile : public egrt::COXLFile {
public:
    explicit FolderOXLFile(std::string folder) : m_folder(std::move(folder)) {}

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
