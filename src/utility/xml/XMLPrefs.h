#pragma once

#include "framework/objects/MapClasses.h"
#include "imported/coretypes/CString.h"

// The application's preference store: text values addressed by section and key, kept in one XML
// file in the user's preferences folder. Read on first use, written when destroyed if a set
// succeeded.
class XMLPrefs {
public:
    static constexpr char16_t kFileName[] = u"Orvex KT5.5 Preferences";

    XMLPrefs();
    ~XMLPrefs();
    XMLPrefs(const XMLPrefs&) = delete;
    XMLPrefs& operator=(const XMLPrefs&) = delete;

    // Reads the file on the first call only.
    void ParseFile();
    // Raw lookups and stores: no parsing, no name conversion.
    bool GetKey(const CString& section, const CString& key, CString& value) const;
    // "%ld"; the output is 0, and the result false, when the value is absent, does not start with
    // a number or names one outside the range of int.
    bool GetInt(const CString& section, const CString& key, int& value) const;
    // False, storing nothing, for an empty section or key name.
    bool SetKey(const CString& section, const CString& key, const CString& value);
    bool SetKey(const CString& section, const CString& key, int value);
    // Parse first, then look up or store under PreferenceName of both names.
    bool GetString(const CString& section, const CString& key, CString& value);
    bool GetInteger(const CString& section, const CString& key, int& value);
    bool SetString(const CString& section, const CString& key, const CString& value);
    bool SetInteger(const CString& section, const CString& key, int value);
    // Writes the whole store: a new file beside the old one, flushed to disk, then renamed over
    // it, so that a failure leaves the old file as it was. When the read stopped at a damaged
    // file, that file is kept as "... Preferences.bak" first.
    void Output(const CString& path);
    void Clear();
    // Deletes the file and forgets every setting.
    void Reset();

    const CString& GetPath() const { return m_path; }
    bool IsDirty() const { return m_dirty; }

private:
    CMapStringToString* FindSection(const CString& section) const;
    CString BuildDocument() const;

    CMapStringToPtr m_sections; // section name → owned CMapStringToString
    bool m_dirty = false;
    CString m_path;
    bool m_parsed = false;
    // The read stopped at an error, or found no root: what is on disk is more than what is kept.
    bool m_keepDamagedFile = false;
};

// The name with every space and backslash turned into an underscore.
CString RemoveWhiteSpace(const CString& name);
// RemoveWhiteSpace, and every character that would not read back from the file as part of the
// element's name turned into an underscore too. Names are stored, looked up and written in this
// form, and read back from the file into it, so that a name that was set is found after a restart.
CString PreferenceName(const CString& name);
