#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

// Opens the program's help pages through the help client, by help-context id or help string.
class COrvexHelp {
public:
    COrvexHelp();
    virtual ~COrvexHelp() = default;

    BOOL LaunchHelp(const CString& helpString);
    // The page "x<id + 0x20000 in lower-case hex>".
    BOOL LaunchHelp(unsigned long contextID);
    BOOL SearchHelp(const CString& text);

    // Replaces a file path by its file URL (a path ending in "/" is a folder); spaces and commas
    // are escaped in either case. FALSE, with the path kept, when no URL can be made.
    static BOOL PathToURL(CString& path);

    static const char* const kProductID;
};
