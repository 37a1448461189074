#pragma once

#include "imported/coretypes/CString.h"

#include <map>
#include <string>
#include <vector>

// The installed interface languages and the one in use.
class LangPicker {
public:
    static LangPicker& GetInstance();

    // Fills the language table from the folders beside the application and appends every
    // locale code of the table, in order, as UTF-8.
    void GetListOfInstalledLangs(std::vector<std::string>& list);
    // Chooses the locale (en_US when the table does not hold it) and records its interface
    // language for the next launch.
    void SetLocale(const CString& code);

    const CString& GetLocaleCode() const { return m_localeCode; }
    const CString& GetUILangCode() const { return m_uiLangCode; }

    // The file that keeps the interface language between launches, in place of the system's
    // per-application language preference: one code per line, in the preferences folder.
    static std::string GetAppleLanguagesPath();
    // The recorded interface languages; none when nothing was recorded.
    static std::vector<std::string> ReadAppleLanguages();

private:
    LangPicker() = default;

    CString m_localeCode;
    CString m_uiLangCode;
    std::map<CString, CString> m_langTable;
};
