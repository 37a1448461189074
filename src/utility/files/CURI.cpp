#include "utility/files/CURI.h"

#include "framework/archive/CFile.h"
#include "utility/strings/HexDigit.h"

#include <unicode/ustring.h>

#include <string>

namespace {

const char16_t* const kUnknownScheme = u"unknown";

CString ControlChars() {
    CString set;
    for (unsigned short ch = 0x01; ch <= 0x1F; ++ch)
        set += ch;
    set += WCHAR(0x7F);
    return set;
}

// Units that are not valid UTF-16 become U+FFFD.
std::string ToUTF8(const CString& text) {
    std::string out;
    if (text.IsEmpty())
        return out;
    const unsigned short* units16 = text;
    const int length = text.GetLength();
    int ascii = 0;
    while (ascii < length && units16[ascii] < 0x80)
        ++ascii;
    if (ascii == length)
        return std::string(units16, units16 + length);
    const UChar* units = reinterpret_cast<const UChar*>(text.GetAsUniCharStr());
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(nullptr, 0, &needed, units, text.GetLength(), 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return out;
    out.resize(size_t(needed));
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), needed, nullptr, units, text.GetLength(), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        out.clear();
    return out;
}

CString FromUTF8(const std::string& bytes) {
    if (bytes.empty())
        return CString();
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &needed, bytes.data(), int32_t(bytes.size()), 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return CString();
    CString out;
    unsigned short* buffer = out.GetBuffer(needed);
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(buffer), needed + 1, nullptr, bytes.data(),
                         int32_t(bytes.size()), 0xFFFD, nullptr, &status);
    out.ReleaseBuffer(U_FAILURE(status) ? 0 : needed);
    return out;
}

bool StartsWith(const CString& text, const char16_t* prefix) {
    const unsigned short* units = text;
    for (int i = 0; prefix[i] != 0; ++i)
        if (units[i] != prefix[i]) // the terminator ends a shorter text
            return false;
    return true;
}

// Equality with a literal, without making a string of it.
bool Is(const CString& text, const char16_t* literal) {
    const unsigned short* units = text;
    int i = 0;
    for (; literal[i] != 0; ++i)
        if (units[i] != literal[i])
            return false;
    return units[i] == 0;
}

bool IsAsciiLetter(unsigned short ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool SegmentsEqual(const CString& a, const CString& b, bool caseSensitive) {
    return caseSensitive ? a.Compare(b) == 0 : a.CompareNoCase(b) == 0;
}

} // namespace

const CString CURI::URIlowalpha("abcdefghijklmnopqrstuvwxyz");
const CString CURI::URIupalpha("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const CString CURI::URIalpha = CURI::URIlowalpha + CURI::URIupalpha;
const CString CURI::URIdigit("0123456789");
const CString CURI::URIalphanum = CURI::URIalpha + CURI::URIdigit;
const CString CURI::URIreserved(";/?:@&=+$,[]");
const CString CURI::URImark("-_.!~*'()");
const CString CURI::URIunreserved = CURI::URIalphanum + CURI::URImark;
const CString CURI::URIuric = CURI::URIreserved + CURI::URIunreserved;
const CString CURI::URIhex = CURI::URIdigit + CString("ABCDEFabcdef");
const CString CURI::URIescaped("%xx");
const CString CURI::URIspace(" ");
const CString CURI::URIdelims("<>#%\"");
const CString CURI::URIunwise("{}|\\^[]`");
const CString CURI::URIcontrol = ControlChars();
const CString CURI::URIexcluded = CURI::URIcontrol + CURI::URIspace + CURI::URIdelims + CURI::URIunwise;

CURI::CURI() {
    Initialize();
}

CURI::CURI(const CString& text) {
    ConstructURI(text);
}

void CURI::Initialize() {
    m_scheme = kUnknownScheme;
    m_authority.Empty();
    m_port.Empty();
    m_path.Empty();
    m_query.Empty();
    m_fragment.Empty();
    m_opaque.Empty();
    m_valid = m_relative = m_hierarchical = false;
}

bool CURI::ConstructURI(const CString& text) {
    Initialize();
    return ParseURI(text);
}

bool CURI::ParseURI(const CString& text) {
    Initialize();
    const int colon = text.Find(':');
    if (colon < 0) {
        m_relative = true;
        m_hierarchical = true;
        m_path = text;
    } else {
        m_scheme = text.Left(colon);
        m_scheme.MakeLower();
        CString rest = text.Mid(colon + 1);
        if (!StartsWith(rest, u"//")) {
            m_opaque = rest;
        } else {
            m_hierarchical = true;
            rest = rest.Mid(2);
            if (StartsWith(rest, u"//")) {
                int slashes = 0;
                while (slashes < rest.GetLength() && rest[slashes] == '/')
                    ++slashes;
                rest = rest.Mid(slashes);
            }
            const int slash = rest.Find('/');
            m_authority = slash < 0 ? rest : rest.Left(slash);
            m_path = slash < 0 ? CString() : rest.Mid(slash);
            const int portColon = m_authority.Find(':');
            if (portColon >= 0) {
                m_port = m_authority.Mid(portColon + 1);
                m_authority = m_authority.Left(portColon);
            }
            if (Is(m_scheme, u"file")) {
                if (m_path.GetLength() >= 3 && m_path[0] == '/' && IsAsciiLetter(m_path[1]) &&
                    m_path[2] == ':')
                    m_path.SetAt(2, '|');
            } else {
                m_authority.MakeLower();
            }
        }
    }
    Validate();
    if (!m_valid)
        Initialize();
    return m_valid;
}

void CURI::Validate() {
    const unsigned short* scheme = m_scheme;
    const int length = m_scheme.GetLength();
    m_valid = length >= 2;
    for (int i = 0; m_valid && i < length; ++i)
        m_valid = IsAsciiLetter(scheme[i]);
    if (!m_valid)
        return;
    if (m_hierarchical)
        m_valid = m_path.Find('\\') < 0 && (m_relative || !Is(m_scheme, kUnknownScheme));
    else
        m_valid = m_opaque.Find('\\') < 0;
}

bool CURI::IsDirectory() const {
    return m_path.GetLength() > 0 && m_path[m_path.GetLength() - 1] == '/';
}

bool CURI::IsOfType(const CString& scheme) const {
    return m_scheme.CompareNoCase(scheme) == 0;
}

bool CURI::IsOfFileType(const CString& name) const {
    const int dot = name.ReverseFind('.');
    const CString extension = GetExtension(false);
    return dot >= 0 && !extension.IsEmpty() && name.Mid(dot).CompareNoCase(extension) == 0;
}

CString CURI::GetScheme() const {
    return Unescape(m_scheme, m_useCodePage);
}

void CURI::GetParts(CString* scheme, CString* authority, CString* port, CString* path, CString* query,
                    CString* fragment) const {
    if (scheme != nullptr)
        *scheme = Unescape(m_scheme, m_useCodePage);
    if (authority != nullptr)
        *authority = Unescape(m_authority, m_useCodePage);
    if (port != nullptr)
        *port = Unescape(m_port, m_useCodePage);
    if (path != nullptr)
        *path = Unescape(m_path, m_useCodePage);
    if (query != nullptr)
        *query = Unescape(m_query, m_useCodePage);
    if (fragment != nullptr)
        *fragment = Unescape(m_fragment, m_useCodePage);
}

CString CURI::GetDefaultPort() const {
    if (Is(m_scheme, u"http"))
        return CString("80");
    if (Is(m_scheme, u"ftp"))
        return CString("21");
    return CString();
}

CString CURI::GetFilename(bool withoutExtension) const {
    if (IsDirectory())
        return CString();
    const CString path = Unescape(m_path, m_useCodePage);
    CString name = path.Mid(path.ReverseFind('/') + 1);
    if (withoutExtension) {
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
    }
    return name;
}

CString CURI::GetExtension(bool withoutDot) const {
    const CString name = GetFilename(false);
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return CString();
    return name.Mid(withoutDot ? dot + 1 : dot);
}

void CURI::SetScheme(const CString& scheme) {
    m_scheme = Escape(scheme, m_useCodePage);
    m_scheme.MakeLower();
}

void CURI::SetAuthority(const CString& authority) {
    m_authority = Escape(authority, m_useCodePage);
    if (!Is(m_scheme, u"file"))
        m_authority.MakeLower();
    m_hierarchical = true;
}

void CURI::WinSetPort(const CString& port) {
    m_port = Escape(port, m_useCodePage);
    m_hierarchical = true;
}

void CURI::SetPath(const CString& path) {
    if (Is(m_scheme, u"file") && path.GetLength() > 3 && path[2] == '|')
        m_path = path.Left(3) + Escape(path.Mid(3), m_useCodePage);
    else
        m_path = Escape(path, m_useCodePage);
    m_hierarchical = true;
}

void CURI::SetQuery(const CString& query) {
    m_query = Escape(query, m_useCodePage);
    m_hierarchical = true;
}

void CURI::SetFragment(const CString& fragment) {
    m_fragment = Escape(fragment, m_useCodePage);
    m_hierarchical = true;
}

void CURI::SetNonHierarchical(const CString& opaque) {
    m_opaque = Escape(opaque, m_useCodePage);
    SetHierState(false);
}

void CURI::SetHierState(bool hierarchical) {
    m_hierarchical = hierarchical;
    if (hierarchical) {
        m_opaque.Empty();
    } else {
        m_authority.Empty();
        m_port.Empty();
        m_path.Empty();
        m_query.Empty();
        m_fragment.Empty();
    }
}

void CURI::SetParts(const CString& scheme, const CString& authority, const CString& port, const CString& path,
                    const CString& query, const CString& fragment) {
    SetScheme(scheme);
    SetAuthority(authority);
    WinSetPort(port);
    SetPath(path);
    SetQuery(query);
    SetFragment(fragment);
    SetHierState(true);
    m_relative = m_authority.IsEmpty() && !(m_path.GetLength() > 0 && m_path[0] == '/');
    m_valid = !m_authority.IsEmpty() || !m_path.IsEmpty();
}

void CURI::ForceEscape() {
    const auto reescape = [this](CString& part) {
        part = Escape(Unescape(part, m_useCodePage), m_useCodePage);
    };
    reescape(m_scheme);
    reescape(m_authority);
    reescape(m_port);
    reescape(m_query);
    reescape(m_fragment);
    reescape(m_opaque);
    const bool hierarchical = m_hierarchical;
    SetPath(Unescape(m_path, m_useCodePage));
    m_hierarchical = hierarchical;
}

CString CURI::ToString(bool unescaped) const {
    const auto part = [&](const CString& stored) {
        return unescaped ? Unescape(stored, m_useCodePage) : stored;
    };
    CString out;
    if (!m_hierarchical) {
        out = part(m_scheme) + WCHAR(':') + part(m_opaque);
        return out;
    }
    if (!m_relative) {
        if (!m_scheme.IsEmpty())
            out = part(m_scheme) + WCHAR(':');
        if (!m_authority.IsEmpty() || Is(m_scheme, u"file")) {
            out += CString("//") + part(m_authority);
            if (!m_port.IsEmpty())
                out += WCHAR(':') + m_port;
        }
    }
    out += part(m_path);
    if (!m_query.IsEmpty())
        out += WCHAR('?') + part(m_query);
    if (!m_fragment.IsEmpty())
        out += WCHAR('#') + part(m_fragment);
    return out;
}

CString CURI::EscapeChars(const CString& text, const CString& set, bool) {
    static const char kHex[] = "0123456789abcdef";
    bool inSet[128] = {};
    const unsigned short* members = set;
    for (int i = 0, n = set.GetLength(); i < n; ++i)
        if (members[i] < 128)
            inSet[members[i]] = true;
    const std::string bytes = ToUTF8(text);
    CString out;
    unsigned short* units = out.GetBuffer(int(bytes.size() * 3));
    int n = 0;
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E || inSet[b]) {
            units[n++] = '%';
            units[n++] = WCHAR(kHex[b >> 4]);
            units[n++] = WCHAR(kHex[b & 15]);
        } else {
            units[n++] = b;
        }
    }
    out.ReleaseBuffer(n);
    return out;
}

CString CURI::Escape(const CString& text, bool useCodePage) {
    return EscapeChars(text, URIexcluded, useCodePage);
}

int CURI::ParseHex(const char* text, int length, unsigned char* value) {
    char kept[3];
    int count = 0;
    for (int i = 0; i < length && i < 3; ++i)
        if (text[i] != ' ')
            kept[count++] = text[i];
    if (count == 3 && kept[0] == '%') {
        const int high = HexDigitValue(static_cast<unsigned char>(kept[1]));
        const int low = HexDigitValue(static_cast<unsigned char>(kept[2]));
        if (high >= 0 && low >= 0) {
            *value = static_cast<unsigned char>(high * 16 + low);
            return 3;
        }
    }
    *value = static_cast<unsigned char>(text[0]);
    return 1;
}

CString CURI::Unescape(const CString& text, bool) {
    if (text.Find('%') < 0)
        return text;
    const std::string bytes = ToUTF8(text);
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            unsigned char value = 0;
            i += size_t(ParseHex(bytes.data() + i, 3, &value));
            out += static_cast<char>(value);
        } else {
            out += bytes[i++];
        }
    }
    return FromUTF8(out);
}

void CURI::SplitPath(const CString& path, CStringArray& segments, bool* leadingSlash, bool* trailingSlash) {
    segments.RemoveAll();
    int start = 0;
    int end = path.GetLength();
    const bool leading = end > 0 && path[0] == '/';
    if (leading)
        start = 1;
    const bool trailing = end > start && path[end - 1] == '/';
    if (trailing)
        --end;
    if (leadingSlash != nullptr)
        *leadingSlash = leading;
    if (trailingSlash != nullptr)
        *trailingSlash = trailing;
    const unsigned short* text = path;
    int i = start;
    while (i < end) {
        int stop = i;
        while (stop < end && text[stop] != '/')
            ++stop;
        if (stop > i)
            segments.Add(CString(text + i, stop - i));
        i = stop + 1;
    }
}

CString CURI::JoinPath(const CStringArray& segments, bool leadingSlash, bool trailingSlash) {
    CString out;
    for (int i = 0; i < segments.GetSize(); ++i) {
        if (i > 0)
            out += WCHAR('/');
        out += segments[i];
    }
    if (trailingSlash && !out.IsEmpty())
        out += WCHAR('/');
    if (leadingSlash)
        out = WCHAR('/') + out;
    return out;
}

bool CURI::IsIPAddress(const CString& text) {
    CStringArray parts;
    int start = 0;
    for (;;) {
        const int dot = text.Find('.', start);
        parts.Add(dot < 0 ? text.Mid(start) : text.Mid(start, dot - start));
        if (dot < 0)
            break;
        start = dot + 1;
    }
    if (parts.GetSize() != 4 || parts[3].IsEmpty())
        return false;
    for (int i = 0; i < 4; ++i) {
        long value = 0;
        for (int k = 0; k < parts[i].GetLength() && parts[i][k] >= '0' && parts[i][k] <= '9'; ++k) {
            value = value * 10 + (parts[i][k] - '0');
            if (value > 255)
                return false;
        }
        if (value == 0 && !Is(parts[i], u"0"))
            return false;
    }
    return true;
}

bool CURI::NormalizeAuthority(bool keepAddresses) {
    const CString authority = Unescape(m_authority, m_useCodePage);
    if (!keepAddresses && IsIPAddress(authority))
        return true;
    if (authority.IsEmpty())
        return false;
    SetAuthority(authority);
    return true;
}

int CURI::GetRelation(const CURI& other, bool caseSensitive) const {
    if (m_relative || other.m_relative)
        return 0;
    if (!m_hierarchical || !other.m_hierarchical) {
        if (!m_hierarchical && !other.m_hierarchical)
            return m_scheme == other.m_scheme && m_opaque == other.m_opaque ? 2 : 0;
        return 0;
    }
    const CString portA = m_port.IsEmpty() ? GetDefaultPort() : m_port;
    const CString portB = other.m_port.IsEmpty() ? other.GetDefaultPort() : other.m_port;
    if (!(m_scheme == other.m_scheme) || !(m_authority == other.m_authority) || !(portA == portB))
        return 0;
    const CString pathA = Unescape(m_path, m_useCodePage);
    const CString pathB = Unescape(other.m_path, other.m_useCodePage);
    if (SegmentsEqual(pathA, pathB, caseSensitive) || pathA.IsEmpty() || pathB.IsEmpty())
        return 2;
    CStringArray mine;
    CStringArray theirs;
    SplitPath(pathA, mine, nullptr, nullptr);
    SplitPath(pathB, theirs, nullptr, nullptr);
    if (theirs.GetSize() < mine.GetSize()) {
        for (int i = 0; i < theirs.GetSize(); ++i)
            if (!SegmentsEqual(theirs[i], mine[i], caseSensitive))
                return 0;
        return 1;
    }
    for (int i = 0; i < mine.GetSize(); ++i)
        if (!SegmentsEqual(mine[i], theirs[i], caseSensitive))
            return 0;
    return 3;
}

int CURI::GetRelationByString(const CString& a, const CString& b, bool normalise) {
    CURI first(a);
    CURI second(b);
    if (normalise) {
        first.NormalizeAuthority(false);
        second.NormalizeAuthority(false);
    }
    return first.GetRelation(second, true);
}

bool CURI::ChDir(const CString& referenceText) {
    if (referenceText.IsEmpty())
        return true;
    if (StartsWith(referenceText, u"//")) {
        ParseURI(GetScheme() + WCHAR(':') + referenceText);
        return true;
    }
    CString text = referenceText;
    if (text[0] == '?')
        text = CString("./") + text;
    CURI reference;
    if (!reference.ParseURI(text) || reference.IsAbsolute()) {
        *this = reference;
        return true;
    }
    CStringArray segments;
    CStringArray referenceSegments;
    bool leading = false;
    bool trailing = false;
    bool referenceLeading = false;
    bool referenceTrailing = false;
    SplitPath(Unescape(m_path, m_useCodePage), segments, &leading, &trailing);
    SplitPath(Unescape(reference.m_path, m_useCodePage), referenceSegments, &referenceLeading,
              &referenceTrailing);
    if (referenceLeading) {
        m_path = reference.m_path;
        m_query = reference.m_query;
        m_fragment = reference.m_fragment;
        return true;
    }
    if (referenceSegments.IsEmpty() && reference.m_query.IsEmpty()) {
        m_fragment = reference.m_fragment;
        return true;
    }
    if (!trailing && !segments.IsEmpty())
        segments.RemoveAt(segments.GetSize() - 1);
    m_query = reference.m_query;
    m_fragment = reference.m_fragment;
    segments.Append(referenceSegments);
    bool endsWithStep = false;
    int i = 0;
    while (i < segments.GetSize()) {
        const CString segment = segments[i];
        endsWithStep = Is(segment, u".") || Is(segment, u"..");
        if (Is(segment, u".")) {
            segments.RemoveAt(i);
        } else if (Is(segment, u"..")) {
            if (i > 0 && !(Is(segments[i - 1], u".."))) {
                segments.RemoveAt(i - 1, 2);
                --i;
            } else if (i == 0 && !m_relative) {
                segments.RemoveAt(i);
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    SetPath(JoinPath(segments, leading, referenceTrailing || endsWithStep));
    return true;
}

bool CURI::MakeAbsoluteURI(const CURI& base) {
    if (IsAbsolute() || base.IsRelative())
        return false;
    CURI resolved(base);
    resolved.ChDir(ToString(false));
    *this = resolved;
    return true;
}

bool CURI::MakeRelativeURI(const CURI& base, bool caseSensitive) {
    if (IsRelative())
        return true;
    if (base.IsRelative())
        return false;
    if (m_scheme.CompareNoCase(base.GetScheme()) != 0 ||
        !(Unescape(m_authority, m_useCodePage) == Unescape(base.m_authority, base.m_useCodePage)))
        return false;
    CURI folder(base);
    folder.ChDir(CString("."));
    CStringArray mine;
    CStringArray theirs;
    bool trailing = false;
    SplitPath(Unescape(m_path, m_useCodePage), mine, nullptr, &trailing);
    SplitPath(Unescape(folder.m_path, m_useCodePage), theirs, nullptr, nullptr);
    int same = 0;
    while (same < mine.GetSize() && same < theirs.GetSize() &&
           SegmentsEqual(mine[same], theirs[same], caseSensitive))
        ++same;
    CStringArray segments;
    for (int i = same; i < theirs.GetSize(); ++i)
        segments.Add(CString(".."));
    for (int i = same; i < mine.GetSize(); ++i)
        segments.Add(mine[i]);
    CString path = JoinPath(segments, false, trailing);
    if (path.IsEmpty())
        path = CString("./");
    CString query;
    CString fragment;
    GetParts(nullptr, nullptr, nullptr, nullptr, &query, &fragment);
    SetParts(base.GetScheme(), CString(), CString(), path, query, fragment);
    return true;
}

void CURI::LocalPathToURI(const CString& localPath) {
    CString path = localPath;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] >= 0x80) {
            const CString composed = CFile::ConvertFilePathToUseComposedChars(path);
            if (!composed.IsEmpty())
                path = composed;
            break;
        }
    }
    CString authority;
    if (StartsWith(path, u"//")) {
        const int slash = path.Find('/', 2);
        authority = slash < 0 ? path.Mid(2) : path.Mid(2, slash - 2);
        path = slash < 0 ? CString() : path.Mid(slash);
    }
    if (path.IsEmpty() || path[0] != '/')
        path = WCHAR('/') + path;
    Initialize();
    SetParts(CString("file"), authority, CString(), path, CString(), CString());
}

CString CURI::ToLocalPath() const {
    if (!(Is(m_scheme, u"file")))
        return CString();
    CString path;
    CString authority;
    GetParts(nullptr, &authority, nullptr, &path, nullptr, nullptr);
    if (!authority.IsEmpty())
        path = CString("//") + authority + path;
    else if (m_relative && path.GetLength() > 0 && path[0] == '/')
        path = path.Mid(1);
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] > 0x7F) {
            const CString composed = CFile::ConvertFilePathToUseComposedChars(path);
            return composed.IsEmpty() ? path : composed;
        }
    }
    return path;
}

bool CURI::UnknownToURI(const CString& text, const CString& defaultScheme) {
    if (text.IsEmpty())
        return false;
    const int colon = text.Find(':');
    bool local = (text.GetLength() > 2 && text[1] == ':' && (text[2] == '\\' || text[2] == '/')) ||
                 StartsWith(text, u"\\\\") || text[0] == '/' || text[0] == '\\' || colon == 0;
    if (!local && colon > 0) {
        FSRef volume;
        local = CFile::MakeFSRef(text.Left(colon + 1), &volume, kCFURLHFSPathStyle);
    }
    if (local) {
        LocalPathToURI(text);
        return true;
    }
    CURI parsed;
    parsed.ParseURI(text);
    if (!parsed.m_hierarchical) {
        if (Is(parsed.m_scheme, kUnknownScheme))
            return false;
        *this = parsed;
        ForceEscape();
        return true;
    }
    if (!parsed.m_relative) {
        if (!parsed.m_authority.IsEmpty() || Is(parsed.m_scheme, u"file")) {
            *this = parsed;
            ForceEscape();
            return true;
        }
        if (parsed.m_path.IsEmpty()) {
            Initialize();
            SetParts(parsed.GetScheme(), CString(), CString(), CString(), CString(), CString());
            return false;
        }
    } else {
        const CString path = Unescape(parsed.m_path, m_useCodePage);
        if (Is(path, u"..") || Is(path, u".") || StartsWith(path, u"../") || StartsWith(path, u"./")) {
            *this = parsed;
            ForceEscape();
            return true;
        }
    }
    CURI guess;
    guess.ParseURI(defaultScheme + CString("://") + text);
    if (!guess.m_scheme.IsEmpty() && !guess.m_authority.IsEmpty()) {
        *this = guess;
        ForceEscape();
        return true;
    }
    Initialize();
    return false;
}
