#include "utility/network/CrackURL.h"

#include "utility/strings/CUTFConversion.h"
#include "utility/strings/HexDigit.h"

#include <string>

namespace {

bool DecodePercentEscapes(const CString& text, CString& decoded) {
    std::string bytes;
    CString result;
    auto flush = [&] {
        if (bytes.empty())
            return;
        const int units =
            CUTFConversion::UTF8ToWideChar(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        CString part;
        if (units > 0) {
            unsigned short* buffer = part.GetBuffer(units);
            CUTFConversion::UTF8ToWideChar(bytes.data(), static_cast<int>(bytes.size()), buffer, units);
            part.ReleaseBuffer(units - 1);
        }
        result += part;
        bytes.clear();
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != u'%') {
            flush();
            result += text[i];
            continue;
        }
        const int high = i + 2 < text.GetLength() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low < 0 || high * 16 + low == 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    flush();
    decoded = result;
    return true;
}

// The length of the scheme prefix when the URL starts with it, ignoring case; otherwise 0.
int SchemeLength(const CString& url, const char* scheme) {
    const CString prefix(scheme);
    return url.Left(prefix.GetLength()).CompareNoCase(prefix) == 0 ? prefix.GetLength() : 0;
}

} // namespace

bool URLHasScheme(const unsigned short* url, const char* scheme) {
    return url && SchemeLength(CString(url), scheme) > 0;
}

bool CrackURL(const unsigned short* url, int& kind, CString& host, CString& path) {
    if (!url)
        return false;
    const CString text(url);
    if (const int n = SchemeLength(text, "file://")) {
        kind = kURLKindFile;
        host.Empty();
        return DecodePercentEscapes(text.Mid(n), path) && !path.IsEmpty();
    }
    int start = 0;
    kind = kURLKindHTTP;
    if (const int n = SchemeLength(text, "http://")) {
        start = n;
    } else if (const int n2 = SchemeLength(text, "https://")) {
        start = n2;
    } else if (const int n3 = SchemeLength(text, "ftp://")) {
        start = n3;
        kind = kURLKindFTP;
    }
    const CString rest = text.Mid(start);
    const int slash = rest.Find(u'/');
    host = slash < 0 ? rest : rest.Left(slash);
    path = slash < 0 ? CString() : rest.Mid(slash);
    if (host.IsEmpty())
        return false;
    if (host.Find(u':') < 0)
        host += reinterpret_cast<const unsigned short*>(u":80");
    return true;
}
