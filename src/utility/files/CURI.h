#pragma once

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/CString.h"

// A URI after the generic syntax, simplified: the query and fragment are not split off by
// parsing, and file URIs map POSIX paths directly (file:///dir/name). Parts are stored escaped.
class CURI {
public:
    CURI();
    explicit CURI(const CString& text);
    CURI(const CURI& other) = default;
    CURI& operator=(const CURI& other) = default;
    virtual ~CURI() = default;

    virtual bool IsValidURI() const { return m_valid; }
    virtual bool IsAbsolute() const { return !m_relative; }
    virtual bool IsRelative() const { return m_relative; }
    virtual bool IsDirectory() const;
    virtual bool IsHierarchical() const { return m_hierarchical; }
    virtual bool IsOfType(const CString& scheme) const;
    virtual bool IsOfFileType(const CString& name) const;
    virtual CString ToString(bool unescaped) const;
    virtual bool MakeAbsoluteURI(const CURI& base);
    virtual bool MakeRelativeURI(const CURI& base, bool caseSensitive);
    virtual bool ChDir(const CString& reference);
    virtual CString ToLocalPath() const;

    void Initialize();
    bool ConstructURI(const CString& text);
    bool ParseURI(const CString& text);

    CString GetScheme() const;
    void GetParts(CString* scheme, CString* authority, CString* port, CString* path, CString* query,
                  CString* fragment) const;
    CString GetDefaultPort() const;
    CString GetFilename(bool withoutExtension) const;
    CString GetExtension(bool withoutDot) const;

    void SetScheme(const CString& scheme);
    void SetAuthority(const CString& authority);
    void WinSetPort(const CString& port);
    void SetPath(const CString& path);
    void SetQuery(const CString& query);
    void SetFragment(const CString& fragment);
    void SetNonHierarchical(const CString& opaque);
    void SetHierState(bool hierarchical);
    void SetParts(const CString& scheme, const CString& authority, const CString& port, const CString& path,
                  const CString& query, const CString& fragment);
    void ForceEscape();

    bool NormalizeAuthority(bool keepAddresses);
    // 0 unrelated, 1 this lies inside other, 2 the same, 3 other lies inside this.
    int GetRelation(const CURI& other, bool caseSensitive) const;
    static int GetRelationByString(const CString& a, const CString& b, bool normalise);

    void LocalPathToURI(const CString& localPath);
    bool UnknownToURI(const CString& text, const CString& defaultScheme);

    static CString EscapeChars(const CString& text, const CString& set, bool useCodePage);
    static CString Escape(const CString& text, bool useCodePage);
    static CString Unescape(const CString& text, bool useCodePage);
    // The characters consumed (3 for "%xx", else 1) and the byte they stand for.
    static int ParseHex(const char* text, int length, unsigned char* value);
    static void SplitPath(const CString& path, CStringArray& segments, bool* leadingSlash,
                          bool* trailingSlash);
    static CString JoinPath(const CStringArray& segments, bool leadingSlash, bool trailingSlash);
    static bool IsIPAddress(const CString& text);

    static const CString URIlowalpha;
    static const CString URIupalpha;
    static const CString URIalpha;
    static const CString URIdigit;
    static const CString URIalphanum;
    static const CString URIreserved;
    static const CString URImark;
    static const CString URIunreserved;
    static const CString URIuric;
    static const CString URIhex;
    static const CString URIescaped;
    static const CString URIspace;
    static const CString URIdelims;
    static const CString URIunwise;
    static const CString URIcontrol;
    static const CString URIexcluded;

private:
    void Validate();

    CString m_scheme;
    CString m_authority;
    CString m_port;
    CString m_path;
    CString m_query;
    CString m_fragment;
    CString m_opaque;
    bool m_valid = false;
    bool m_relative = false;
    bool m_hierarchical = false;
    bool m_useCodePage = false;
};
