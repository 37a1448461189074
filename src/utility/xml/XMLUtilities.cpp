#include "utility/xml/XMLUtilities.h"

#include "platform/toolbox/files/Files.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/PlayerStrings.h"
#include "utility/xml/XMLParserA.h"
#include "utility/xml/XMLTag.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <dirent.h>
#include <vector>

const XMLUtilities::Entity XMLUtilities::gXMLEntities[5] = {
    {u"amp", '&'}, {u"quot", '"'}, {u"apos", '\''}, {u"lt", '<'}, {u"gt", '>'},
};

namespace {

constexpr unsigned char kUTF8Mark[3] = {0xEF, 0xBB, 0xBF};

std::string ToUTF8(const CString& text) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    std::string result = bytes != nullptr ? bytes : "";
    delete[] bytes;
    return result;
}

bool ReadFileBytes(const std::string& path, long start, long end, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    if (start != -1) {
        if (start < 0 || end < start)
            return false;
        in.seekg(start);
        out.resize(size_t(end - start));
        in.read(out.data(), std::streamsize(out.size()));
        out.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
        return true;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Built-in resources of type "XML " are files named after their id in the application's
// resource folder.
bool ReadResourceBytes(int resourceID, std::vector<char>& out) {
    FSRef bundle{};
    if (GetMainBundleRef(&bundle) != 0)
        return false;
    const std::string path =
        std::string(bundle.path) + "/Contents/Resources/XML/" + std::to_string(resourceID) + ".xml";
    return ReadFileBytes(path, -1, -1, out);
}

bool WriteFileBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// The encoding of a byte-order mark and its length; 0 without one.
size_t DetectMark(const char* bytes, size_t length, int& encoding) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (length >= 3 && std::memcmp(b, kUTF8Mark, 3) == 0) {
        encoding = XMLUtilities::kUTF8;
        return 3;
    }
    if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding = XMLUtilities::kUTF16LittleEndian;
        return 2;
    }
    if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding = XMLUtilities::kUTF16BigEndian;
        return 2;
    }
    return 0;
}

bool IsHexDigits(const unsigned short* text, int count) {
    if (count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const unsigned short c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The code point of a character reference body ("#x20AC", "#8364"), or -1. Decimal digits are
// read as ConvertStringToIntegerW reads them (leading blanks and a sign, anything after the digits
// ignored), but a number beyond Unicode is refused rather than wrapped into a character. Only the
// digits are looked at, so that the cost stays with the reference and not with the text after it.
long ParseCharacterReference(const unsigned short* body, int count) {
    if (count < 2 || body[0] != '#')
        return -1;
    const unsigned short* p = body + 1;
    const unsigned short* const end = body + count;
    int base = 10;
    bool negative = false;
    if (*p == 'x') {
        ++p;
        if (!IsHexDigits(p, static_cast<int>(end - p)))
            return -1;
        base = 16;
    } else {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
    }
    long value = 0;
    for (; p < end; ++p) {
        const unsigned short c = *p;
        const int digit = c >= '0' && c <= '9'                 ? c - '0'
                          : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                               : -1;
        if (digit < 0)
            break;
        value = value * base + digit;
        if (value > 0x10FFFF)
            return -1;
    }
    return value > 0 && !negative ? value : -1;
}

bool IsDroppedControl(unsigned short c) {
    return (c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 31) || (c >= 127 && c <= 132) ||
           (c >= 134 && c <= 159);
}

} // namespace

bool XMLUtilities::LoadFileOrResource(const unsigned short* path, int resourceID, unsigned short*& text,
                                      int flags, long start, long end) {
    text = nullptr;
    std::vector<char> bytes;
    const bool hasPath = path != nullptr && path[0] != 0;
    bool loaded = hasPath && ReadFileBytes(ToUTF8(path), start, end, bytes) && !bytes.empty();
    if (!loaded && resourceID != 0) {
        loaded = ReadResourceBytes(resourceID, bytes) && !bytes.empty();
        if (loaded && hasPath && (flags & kWriteResourceToPath) != 0) {
            if ((flags & kCreateParentFolders) != 0)
                MakeDirectories(path);
            WriteFileBytes(ToUTF8(path), bytes);
        }
    }
    if (!loaded)
        return false;
    int encoding = kUTF8;
    const size_t mark = DetectMark(bytes.data(), bytes.size(), encoding);
    CheckXMLDeclaration(bytes.data() + mark, bytes.size() - mark, encoding);
    text = ConvertFileToWide(encoding, bytes.data() + mark, bytes.size() - mark);
    return text != nullptr;
}

unsigned short* XMLUtilities::ConvertFileToWide(int encoding, const char* bytes, size_t length) {
    if (encoding == kSystemMultibyte || encoding == kUTF8) {
        if (length == 0 || length > size_t(INT32_MAX))
            return nullptr;
        const int count = int(length);
        const int units = encoding == kUTF8 ? CUTFConversion::UTF8ToWideChar(bytes, count, nullptr, 0) - 1
                                            : CUTFConversion::MBCharToWideChar(bytes, count, nullptr, 0, -1);
        if (units <= 0)
            return nullptr;
        auto* text = new unsigned short[size_t(units) + 1];
        const int written = encoding == kUTF8
                                ? CUTFConversion::UTF8ToWideChar(bytes, count, text, units + 1) - 1
                                : CUTFConversion::MBCharToWideChar(bytes, count, text, units + 1, -1);
        if (written <= 0) {
            delete[] text;
            return nullptr;
        }
        text[written] = 0;
        return text;
    }
    const size_t units = length / 2;
    auto* text = new unsigned short[units + 1];
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < units; ++i) {
        const unsigned short first = b[2 * i];
        const unsigned short second = b[2 * i + 1];
        text[i] = encoding == kUTF16BigEndian ? static_cast<unsigned short>(first << 8 | second)
                                              : static_cast<unsigned short>(second << 8 | first);
    }
    text[units] = 0;
    return text;
}

bool XMLUtilities::ConvertFileBufferToWide(const char* bytes, size_t length, CString& out, int encoding) {
    const size_t mark = DetectMark(bytes, length, encoding);
    unsigned short* text = ConvertFileToWide(encoding, bytes + mark, length - mark);
    if (text == nullptr)
        return false;
    out = text;
    delete[] text;
    return true;
}

bool XMLUtilities::CheckXMLDeclaration(const char* bytes, size_t length, int& encoding) {
    size_t p = 0;
    while (p < length && (bytes[p] == ' ' || bytes[p] == '\t' || bytes[p] == '\r' || bytes[p] == '\n'))
        ++p;
    if (length - p < 2 || bytes[p] != '<' || bytes[p + 1] != '?')
        return false;
    size_t end = p + 2;
    while (end + 1 < length && !(bytes[end] == '?' && bytes[end + 1] == '>'))
        ++end;
    if (end + 1 >= length)
        return false;
    // The declaration is read as an empty element "<_xml ... />".
    const size_t declLength = end + 2 - p;
    auto* decl = new char[declLength + 1];
    std::memcpy(decl, bytes + p, declLength);
    decl[declLength] = 0;
    decl[1] = '_';
    decl[declLength - 2] = '/';
    XMLParserA parser;
    parser.StartParse(decl, false);
    XMLTagA tag;
    if (parser.GetNext(tag) != 0 || tag.m_name != "_xml")
        return false;
    const char* value = tag.GetAttr("encoding");
    if (value == nullptr)
        return false;
    if (StrEqualA(value, "UTF-8"))
        encoding = kUTF8;
    else if (StrEqualA(value, "ISO-8859-1") || StrEqualA(value, "Shift_JIS"))
        encoding = kSystemMultibyte;
    return true;
}

void XMLUtilities::EscapeXML(const unsigned short* text, CString& out) {
    if (text == nullptr)
        return;
    const unsigned short* run = text;
    const auto flush = [&](const unsigned short* p) {
        if (p > run)
            out.Append(run, int(p - run));
    };
    const unsigned short* p = text;
    for (; *p != 0; ++p) {
        const unsigned short c = *p;
        const Entity* entity = nullptr;
        for (const Entity& e : gXMLEntities)
            if (e.ch == c)
                entity = &e;
        if (entity != nullptr) {
            flush(p);
            out += u"&";
            out += entity->name;
            out += u";";
            run = p + 1;
        } else if ((c == '\r' && p[1] == '\n') || IsDroppedControl(c)) {
            flush(p);
            run = p + 1;
        }
    }
    flush(p);
}

void XMLUtilities::UnescapeXML(CString& text) {
    const int amp = text.Find('&');
    if (amp < 0)
        return;
    const int length = text.GetLength();
    const unsigned short* units = text.GetAsUniCharStr();
    // No reference is shorter than what it stands for, so the result fits the text's length.
    CString result;
    unsigned short* out = result.GetBuffer(length);
    std::copy(units, units + amp, out);
    int written = amp;
    // The ";" that ends the reference at pos, found once for every "&" before it: searching
    // afresh from each "&" is quadratic in text full of "&" and short of ";".
    int semicolon = -1;
    bool noSemicolon = false;
    for (int pos = amp; pos < length;) {
        if (units[pos] != '&') {
            out[written++] = units[pos++];
            continue;
        }
        if (!noSemicolon && semicolon <= pos) {
            semicolon = text.Find(';', pos + 1);
            noSemicolon = semicolon < 0;
        }
        long cp = -1;
        if (!noSemicolon && semicolon > pos + 1) {
            const unsigned short* body = units + pos + 1;
            const int bodyLength = semicolon - pos - 1;
            cp = ParseCharacterReference(body, bodyLength);
            for (const Entity& e : gXMLEntities) {
                if (cp > 0)
                    break;
                int i = 0;
                while (i < bodyLength && e.name[i] != 0 && body[i] == e.name[i])
                    ++i;
                if (i == bodyLength && e.name[i] == 0)
                    cp = e.ch;
            }
        }
        if (cp <= 0) {
            out[written++] = '&';
            ++pos;
        } else {
            if (cp > 0xFFFF) {
                out[written++] = static_cast<unsigned short>(0xD800 + ((cp - 0x10000) >> 10));
                out[written++] = static_cast<unsigned short>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                out[written++] = static_cast<unsigned short>(cp);
            }
            pos = semicolon + 1;
        }
    }
    result.ReleaseBuffer(written);
    text = result;
}

CString XMLUtilities::XMLTagToString(const XMLTag& tag) {
    CString out;
    switch (tag.m_kind) {
    case XMLTag::kCleared:
        return CString(u"???");
    case XMLTag::kText:
        EscapeXML(tag.m_name, out);
        return out;
    case XMLTag::kCData:
        return CString(u"<![CDATA[") + tag.m_name + CString(u"]]>");
    case XMLTag::kXulOverlay:
        return out;
    default:
        break;
    }
    out = CString(u"<") + tag.m_name;
    CString name;
    CString value;
    for (POSITION pos = tag.m_attrs.GetStartPosition(); pos != nullptr;) {
        tag.m_attrs.GetNextAssoc(pos, name, value);
        out += u" ";
        out += name;
        out += u"=\"";
        EscapeXML(value, out);
        out += u"\"";
    }
    out += tag.m_bEmptyElement ? u" />" : u">";
    return out;
}

bool XMLUtilities::GetDirectoryList(const CString& folder, CStringArray& list) {
    const std::string path = ToUTF8(folder);
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        MakeDirectories(folder + CString(u"/"));
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const char* dot = std::strrchr(entry->d_name, '.');
        if (dot != nullptr && StrEqualA(dot, ".xml"))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        CString item;
        UTF8ToCString(item, name.c_str());
        list.Add(folder + CString(u"/") + item);
    }
    return true;
}

void XMLUtilities::MakeDirectories(const CString& path) {
    const std::string text = ToUTF8(path);
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1)) {
        const std::string folder = text.substr(0, slash);
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0)
            mkdir(folder.c_str(), 0777);
    }
}
