#include "framework/archive/Win32File.h"
#include "imported/coretypes/char16.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/ConvertStringToIntegerW.h"
#include "utility/xml/CDesignNotesAdapter.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr size_t kKeyUnits = 64;      // the work buffer keys are copied into
constexpr uint32_t kTextUnits = 1024; // texts coming back; the library writes at most one less

// The key in its work buffer; false when it does not fit.
bool CopyKey(const CString& key, std::array<unsigned short, kKeyUnits>& buffer) {
    const auto length = static_cast<size_t>(key.GetLength());
    if (length >= kKeyUnits)
        return false;
    const unsigned short* units = key;
    std::copy(units, units + length, buffer.begin());
    buffer[length] = 0;
    return true;
}

CString IndexedKey(const unsigned short* prefix, int index) {
    CString key(prefix);
    key += CString(std::to_string(index).c_str());
    return key;
}

template <class F> void Bind(HMODULE library, const char* name, F& function) {
    function = reinterpret_cast<F>(GetProcAddress(library, name));
}

// Calls a library function that fills a text buffer; false unless it answers 1.
template <class F, class... Args> bool CallForText(F function, CString& out, Args... args) {
    if (function == nullptr)
        return false;
    std::array<unsigned short, kTextUnits> buffer{};
    const bool ok = function(args..., buffer.data(), kTextUnits - 1) == 1;
    buffer[kTextUnits - 1] = 0;
    if (ok)
        out = CString(buffer.data());
    return ok;
}

} // namespace

const unsigned short* const CDesignNotesAdapter::ORVEX_SOURCE = char16_units(u"ox_source");
const unsigned short* const CDesignNotesAdapter::REPLACE_LINK_COUNT = char16_units(u"ox_replacelink_count");
const unsigned short* const CDesignNotesAdapter::REPLACE_LINK_OLD = char16_units(u"ox_replacelink_old_");
const unsigned short* const CDesignNotesAdapter::REPLACE_LINK_NEW = char16_units(u"ox_replacelink_new_");

CDesignNotesAdapter::CDesignNotesAdapter() {
    CString path = ZadozuUtilities::GetConfigurationPath(false, ZadozuUtilities::kAppCommonConfig);
    path += CString("VOZizor.bundle");
    HMODULE library = LoadLibraryW(path);
    if (library == nullptr)
        return;
    m_library = library;
    m_bound = true;
    Bind(library, "OpenNotesFileW", m_functions.OpenNotesFileW);
    Bind(library, "OpenNotesFileWithOpenFlagsW", m_functions.OpenNotesFileWithOpenFlagsW);
    Bind(library, "CloseNotesFileW", m_functions.CloseNotesFileW);
    Bind(library, "SetNoteW", m_functions.SetNoteW);
    Bind(library, "RemoveNoteW", m_functions.RemoveNoteW);
    Bind(library, "GetNoteLengthW", m_functions.GetNoteLengthW);
    Bind(library, "GetNoteW", m_functions.GetNoteW);
    Bind(library, "GetNotesKeyCountW", m_functions.GetNotesKeyCountW);
    Bind(library, "GetNotesKeysW", m_functions.GetNotesKeysW);
    Bind(library, "GetSiteRootForFileW", m_functions.GetSiteRootForFileW);
    Bind(library, "GetVersionNumW", m_functions.GetVersionNumW);
    Bind(library, "GetVersionNameW", m_functions.GetVersionNameW);
    Bind(library, "FilePathToLocalURLW", m_functions.FilePathToLocalURLW);
    Bind(library, "LocalURLToFilePathW", m_functions.LocalURLToFilePathW);
}

CDesignNotesAdapter::CDesignNotesAdapter(const DesignNotesFunctions& functions)
    : m_bound(true), m_functions(functions) {}

CDesignNotesAdapter::~CDesignNotesAdapter() {
    if (m_library != nullptr)
        FreeLibrary(static_cast<HMODULE>(m_library));
}

uint32_t CDesignNotesAdapter::OpenNotesFile(const CString& localURL, bool create) {
    return m_functions.OpenNotesFileW ? m_functions.OpenNotesFileW(localURL, create ? 1 : 0) : 0;
}

int32_t CDesignNotesAdapter::CloseNotesFile(uint32_t notes) {
    return m_functions.CloseNotesFileW ? m_functions.CloseNotesFileW(notes) : 0;
}

bool CDesignNotesAdapter::SetNote(uint32_t notes, const CString& key, const CString& value) {
    std::array<unsigned short, kKeyUnits> keyBuffer{};
    return m_functions.SetNoteW && CopyKey(key, keyBuffer) &&
           m_functions.SetNoteW(notes, keyBuffer.data(), value) == 1;
}

bool CDesignNotesAdapter::RemoveNote(uint32_t notes, const CString& key) {
    std::array<unsigned short, kKeyUnits> keyBuffer{};
    return m_functions.RemoveNoteW && CopyKey(key, keyBuffer) &&
           m_functions.RemoveNoteW(notes, keyBuffer.data()) == 1;
}

bool CDesignNotesAdapter::GetNote(uint32_t notes, const CString& key, CString& value) {
    std::array<unsigned short, kKeyUnits> keyBuffer{};
    if (!CopyKey(key, keyBuffer))
        return false;
    return CallForText(m_functions.GetNoteW, value, notes,
                       static_cast<const unsigned short*>(keyBuffer.data()));
}

bool CDesignNotesAdapter::GetSiteRootForFile(const CString& location, CString& siteRoot) {
    if (m_functions.GetSiteRootForFileW == nullptr)
        return false;
    std::array<unsigned short, kTextUnits> buffer{};
    uint32_t unused = 0;
    const bool ok = m_functions.GetSiteRootForFileW(location, buffer.data(), kTextUnits - 1, &unused) == 1;
    buffer[kTextUnits - 1] = 0;
    if (ok)
        siteRoot = CString(buffer.data());
    return ok;
}

bool CDesignNotesAdapter::FilePathToLocalUrl(const CString& path, CString& url) {
    return CallForText(m_functions.FilePathToLocalURLW, url, static_cast<const unsigned short*>(path));
}

bool CDesignNotesAdapter::LocalUrlToFilePath(const CString& url, CString& path) {
    return CallForText(m_functions.LocalURLToFilePathW, path, static_cast<const unsigned short*>(url));
}

bool CDesignNotesAdapter::SetOrvexSource(uint32_t notes, const CString& location) {
    return SetNote(notes, CString(ORVEX_SOURCE), location);
}

bool CDesignNotesAdapter::GetOrvexSource(uint32_t notes, CString& location) {
    return GetNote(notes, CString(ORVEX_SOURCE), location);
}

bool CDesignNotesAdapter::GetReplaceLinkCount(uint32_t notes, int& count) {
    count = -1;
    CString text;
    if (!GetNote(notes, CString(REPLACE_LINK_COUNT), text))
        return false;
    int value = 0;
    if (ConvertStringToIntegerW(text, &value, 10, true))
        count = value;
    return true;
}

bool CDesignNotesAdapter::RemoveReplaceLinkCount(uint32_t notes) {
    return RemoveNote(notes, CString(REPLACE_LINK_COUNT));
}

bool CDesignNotesAdapter::GetReplaceLinkOld(uint32_t notes, int index, CString& link) {
    return GetNote(notes, IndexedKey(REPLACE_LINK_OLD, index), link);
}

bool CDesignNotesAdapter::GetReplaceLinkNew(uint32_t notes, int index, CString& link) {
    return GetNote(notes, IndexedKey(REPLACE_LINK_NEW, index), link);
}

bool CDesignNotesAdapter::RemoveReplaceLinkOld(uint32_t notes, int index) {
    return RemoveNote(notes, IndexedKey(REPLACE_LINK_OLD, index));
}

bool CDesignNotesAdapter::RemoveReplaceLinkNew(uint32_t notes, int index) {
    return RemoveNote(notes, IndexedKey(REPLACE_LINK_NEW, index));
}
