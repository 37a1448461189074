#include "utility/xml/XMLPrefs.h"

#include "platform/toolbox/files/Files.h"
#include "utility/collections/FArray.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/XMLError.h"
#include "utility/xml/XMLParser.h"
#include "utility/xml/XMLUtilities.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr OSType kPrefsCreator = 0x514F5870; // 'QOXp'
constexpr OSType kPrefsType = 0x54455854;    // 'TEXT'

std::string ToUTF8(const CString& text) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    std::string result = bytes != nullptr ? bytes : "";
    delete[] bytes;
    return result;
}

bool IsSpace(unsigned short c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

FArray<CString> SortedKeys(const CMapStringToPtr& map) {
    FArray<CString> names;
    names.SetCapacity(map.GetCount());
    CString name;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, name, value);
        names.Push(name);
    }
    names.Sort();
    return names;
}

FArray<CString> SortedKeys(const CMapStringToString& map) {
    FArray<CString> names;
    names.SetCapacity(map.GetCount());
    CString name;
    CString value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, name, value);
        names.Push(name);
    }
    names.Sort();
    return names;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool CopyFileBytes(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string temporary = to + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || std::rename(temporary.c_str(), to.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

CString RemoveWhiteSpace(const CString& name) {
    CString result = name;
    result.Replace(' ', '_');
    result.Replace('\\', '_');
    return result;
}

CString PreferenceName(const CString& name) {
    CString result = RemoveWhiteSpace(name);
    const int length = result.GetLength();
    for (int i = 0; i < length; ++i) {
        const unsigned short c = result[i];
        const bool breaksTag = IsSpace(c) || c == '<' || c == '>' || c == '&';
        // "/" last would close the element at once; "/", "!" or "?" first would read as an end
        // tag, a comment, a declaration or a processing instruction.
        const bool misreads = (i == length - 1 && c == '/') || (i == 0 && (c == '/' || c == '!' || c == '?'));
        if (breaksTag || misreads)
            result.SetAt(i, '_');
    }
    return result;
}

XMLPrefs::XMLPrefs() {
    FSRef folder{};
    CString folderPath;
    if (FSFindFolder(kUserDomain, kPreferencesFolderType, true, &folder) == 0)
        UTF8ToCString(folderPath, folder.path);
    m_path = folderPath + CString(u"/") + CString(kFileName);
}

XMLPrefs::~XMLPrefs() {
    if (m_dirty)
        Output(m_path);
    Clear();
}

void XMLPrefs::ParseFile() {
    if (m_parsed)
        return;
    m_parsed = true;
    unsigned short* text = nullptr;
    if (!XMLUtilities::LoadFileOrResource(m_path, 0, text, 0, -1, -1))
        return;
    XMLParser parser;
    parser.StartParse(text, false, false, 0);
    enum { kFindRoot, kInRoot, kInSection, kInKey, kDone } state = kFindRoot;
    CString section;
    CString key;
    CString value;
    XMLTag tag;
    int result;
    while ((result = parser.GetNext(tag)) == 0) {
        const bool element = tag.m_kind == XMLTag::kElement;
        const bool text = tag.m_kind == XMLTag::kText || tag.m_kind == XMLTag::kCData;
        const bool open = element && !tag.m_bEmptyElement;
        switch (state) {
        case kFindRoot:
            if (open && tag.m_name == u"PREFERENCES")
                state = kInRoot;
            break;
        case kInRoot:
            if (element && tag.m_name == u"/PREFERENCES") {
                state = kDone;
            } else if (open) {
                section = tag.m_name;
                state = kInSection;
            }
            break;
        case kInSection:
            if (element && tag.m_name == CString(u"/") + section) {
                section.Empty();
                state = kInRoot;
            } else if (open) {
                key = tag.m_name;
                value.Empty();
                state = kInKey;
            }
            break;
        case kInKey:
            if (open && tag.m_name == CString(u"/") + key) {
                SetKey(PreferenceName(section), PreferenceName(key), value);
                key.Empty();
                value.Empty();
                state = kInSection;
            } else if (text) {
                value += tag.m_name;
            }
            break;
        case kDone:
            break;
        }
    }
    m_keepDamagedFile = result != XMLError::kEndOfText || state == kFindRoot;
}

CMapStringToString* XMLPrefs::FindSection(const CString& section) const {
    void* inner = nullptr;
    return m_sections.Lookup(section, inner) ? static_cast<CMapStringToString*>(inner) : nullptr;
}

bool XMLPrefs::GetKey(const CString& section, const CString& key, CString& value) const {
    const CMapStringToString* inner = FindSection(section);
    return inner != nullptr && inner->Lookup(key, value);
}

bool XMLPrefs::GetInt(const CString& section, const CString& key, int& value) const {
    value = 0;
    CString text;
    if (!GetKey(section, key, text))
        return false;
    const std::string narrow = ToUTF8(text);
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(narrow.c_str(), &end, 10);
    // A number an int cannot hold is no setting, not the number it would wrap around to.
    if (end == narrow.c_str() || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool XMLPrefs::SetKey(const CString& section, const CString& key, const CString& value) {
    if (section.IsEmpty() || key.IsEmpty())
        return false;
    CMapStringToString* inner = FindSection(section);
    if (inner == nullptr) {
        inner = new CMapStringToString(10);
        m_sections.SetAt(section, inner);
    }
    inner->SetAt(key, value);
    return true;
}

bool XMLPrefs::SetKey(const CString& section, const CString& key, int value) {
    CString text;
    text.Format(u"%ld", long(value));
    return SetKey(section, key, text);
}

bool XMLPrefs::GetString(const CString& section, const CString& key, CString& value) {
    ParseFile();
    return GetKey(PreferenceName(section), PreferenceName(key), value);
}

bool XMLPrefs::GetInteger(const CString& section, const CString& key, int& value) {
    ParseFile();
    return GetInt(PreferenceName(section), PreferenceName(key), value);
}

bool XMLPrefs::SetString(const CString& section, const CString& key, const CString& value) {
    ParseFile();
    const bool stored = SetKey(PreferenceName(section), PreferenceName(key), value);
    m_dirty = m_dirty || stored;
    return stored;
}

bool XMLPrefs::SetInteger(const CString& section, const CString& key, int value) {
    ParseFile();
    const bool stored = SetKey(PreferenceName(section), PreferenceName(key), value);
    m_dirty = m_dirty || stored;
    return stored;
}

CString XMLPrefs::BuildDocument() const {
    CString doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<PREFERENCES>Pelmora Orvex\r");
    const FArray<CString> sections = SortedKeys(m_sections);
    for (int32_t s = 0; s < sections.GetLength(); ++s) {
        const CString sectionName = PreferenceName(sections[s]);
        doc += u"    <";
        doc += sectionName;
        doc += u">\r";
        const CMapStringToString* inner = FindSection(sections[s]);
        const FArray<CString> keys = SortedKeys(*inner);
        for (int32_t k = 0; k < keys.GetLength(); ++k) {
            const CString keyName = PreferenceName(keys[k]);
            CString value;
            inner->Lookup(keys[k], value);
            doc += u"        <";
            doc += keyName;
            doc += u">";
            XMLUtilities::EscapeXML(value, doc);
            doc += u"</";
            doc += keyName;
            doc += u">\r";
        }
        doc += u"    </";
        doc += sectionName;
        doc += u">\r";
    }
    doc += u"</PREFERENCES>\r";
    return doc;
}

void XMLPrefs::Output(const CString& path) {
    const std::string target = ToUTF8(path);
    if (m_keepDamagedFile && access(target.c_str(), F_OK) == 0) {
        if (!CopyFileBytes(target, target + ".bak")) {
            std::fprintf(stderr, "preferences: cannot keep a copy of the damaged file %s; not written\n",
                         target.c_str());
            return;
        }
        m_keepDamagedFile = false;
    }
    std::string bytes = "\xEF\xBB\xBF" + ToUTF8(BuildDocument());
    bytes += '\0';
    const std::string temporary = target + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "preferences: cannot create %s: %s\n", temporary.c_str(), std::strerror(errno));
        return;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const int writeError = errno;
    if (close(fd) != 0 || !written) {
        std::fprintf(stderr, "preferences: cannot write %s: %s\n", temporary.c_str(),
                     std::strerror(writeError));
        unlink(temporary.c_str());
        return;
    }
    FSRef ref{};
    if (FSPathMakeRef(temporary.c_str(), &ref, nullptr) == 0)
        FSChangeCreatorType(&ref, kPrefsCreator, kPrefsType);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "preferences: cannot replace %s: %s\n", target.c_str(), std::strerror(errno));
        unlink(temporary.c_str());
    }
}

void XMLPrefs::Clear() {
    CString name;
    void* inner = nullptr;
    for (POSITION pos = m_sections.GetStartPosition(); pos != nullptr;) {
        m_sections.GetNextAssoc(pos, name, inner);
        delete static_cast<CMapStringToString*>(inner);
    }
    m_sections.RemoveAll();
}

void XMLPrefs::Reset() {
    if (ZadozuUtilities::FileExists(m_path))
        ZadozuUtilities::FileDelete(m_path, false);
    Clear();
}
