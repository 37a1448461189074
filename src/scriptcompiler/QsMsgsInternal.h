#pragma once

#include "imported/coretypes/char16.h"

// The process-wide tables of the compiler's message file: error texts, field texts and the
// known object names. The file is read once, on first use.
class QsMsgsInternal {
public:
    // A null path empties it; longer paths than 255 units are cut.
    static void SetErrorFilePath(const unsigned short* path);
    static bool IsLoaded();
    // Reads the given text, or without one the file at the error file path. Once per process.
    static void LoadMessages(const unsigned short* text);
    // Drops the tables; the next lookup loads them again.
    static void Unload();
    // False with the "Unknown error ID #%04d" text for a number without one.
    static bool GetErrorMessage(int number, char16string& out);
    static char16string GetErrorMessage(int number);
    // False with the "Unknown field ID #%03d" text for a number without one.
    static bool GetFieldText(int number, char16string& out);
    static char16string GetFieldText(int number);
    // Backslash followed by n becomes a line feed.
    static void ConvertNewlinesInText(char16string& text);
    // True when the name differs from a known object name only in letter case; `proper` then
    // holds the known spelling.
    static bool CheckIdentifierForConflict(const unsigned short* name, char16string& proper);
};
