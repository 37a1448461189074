#pragma once

#include "imported/coretypes/CString.h"

// URL kinds of CrackURL.
enum { kURLKindHTTP = 0, kURLKindFTP = 1, kURLKindFile = 2 };

// Splits a URL. HTTP, HTTPS and scheme-less text are kind 0, FTP kind 1: the host up to the first
// '/' (with ":80" appended when it names no port) and the path from that '/'. File URLs are kind 2
// with the local path, percent escapes decoded as UTF-8. False for an empty host, a bad escape, or
// an escaped NUL, which would cut the path short of what the URL names.
bool CrackURL(const unsigned short* url, int& kind, CString& host, CString& path);

// True when the URL starts with the scheme prefix (such as "https://"), ignoring case.
bool URLHasScheme(const unsigned short* url, const char* scheme);
