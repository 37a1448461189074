#include "utility/strings/LangPicker.h"

#include "framework/archive/CFile.h"
#include "framework/archive/Win32File.h"
#include "platform/toolbox/files/Files.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/CXmlReader.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr int kMaxModulePath = 1024;
constexpr size_t kMaxListedFolders = 200;
constexpr char kAppleLanguagesFile[] = "/Orvex AppleLanguages";

std::string ToUTF8(const CString& text) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    std::string result = bytes != nullptr ? bytes : "";
    delete[] bytes;
    return result;
}

CString FromUTF8(const std::string& text) {
    CString out;
    UTF8ToCString(out, text.c_str());
    return out;
}

// The sub-folders of a folder, by name; symbolic links are not followed.
std::vector<std::string> ListFolders(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxListedFolders)
        names.resize(kMaxListedFolders);
    return names;
}

} // namespace

LangPicker& LangPicker::GetInstance() {
    static LangPicker instance;
    return instance;
}

void LangPicker::GetListOfInstalledLangs(std::vector<std::string>& list) {
    unsigned short modulePath[kMaxModulePath + 1] = {};
    GetModuleFileName(nullptr, modulePath, kMaxModulePath);
    CString appFolder(modulePath);
    const int slash = appFolder.ReverseFind('/');
    if (slash >= 0)
        appFolder = appFolder.Left(slash);
    const std::string folder = ToUTF8(appFolder);
    for (const std::string& name : ListFolders(folder)) {
        const std::string description = folder + "/" + name + "/Configuration/OXLangs.xml";
        struct stat info {};
        if (stat(description.c_str(), &info) == 0) {
            CXmlReader reader;
            if (!reader.Initialize(0, nullptr) ||
                !reader.LoadXmlFile(FromUTF8(description), nullptr, nullptr))
                continue;
            const int count = reader.GetTotalElements(reinterpret_cast<const unsigned short*>(u"OXLang"));
            for (int i = 0; i < count; ++i) {
                const CString licensed =
                    reader.GetElementAttrValue(reinterpret_cast<const unsigned short*>(u"OXLang"), i,
                                               reinterpret_cast<const unsigned short*>(u"licensed"));
                const CString ui =
                    reader.GetElementAttrValue(reinterpret_cast<const unsigned short*>(u"OXLang"), i,
                                               reinterpret_cast<const unsigned short*>(u"ui"));
                m_langTable.emplace(licensed, ui);
            }
        } else if (name.size() == 5 && name[2] == '_') {
            m_langTable.emplace(FromUTF8(name), FromUTF8(name));
        }
    }
    for (const auto& [locale, ui] : m_langTable)
        list.push_back(ToUTF8(locale));
}

void LangPicker::SetLocale(const CString& code) {
    auto it = m_langTable.find(code);
    if (it != m_langTable.end()) {
        m_localeCode = code;
        m_uiLangCode = it->second;
    } else {
        m_localeCode = u"en_US";
        m_uiLangCode = u"en_US";
    }
    const std::string path = GetAppleLanguagesPath();
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << ToUTF8(m_uiLangCode) << '\n';
        if (!out)
            return;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}

std::string LangPicker::GetAppleLanguagesPath() {
    FSRef folder{};
    if (FSFindFolder(kUserDomain, kPreferencesFolderType, true, &folder) != 0)
        return kAppleLanguagesFile;
    return std::string(folder.path) + kAppleLanguagesFile;
}

std::vector<std::string> LangPicker::ReadAppleLanguages() {
    std::vector<std::string> codes;
    std::ifstream in(GetAppleLanguagesPath());
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            codes.push_back(line);
    return codes;
}
