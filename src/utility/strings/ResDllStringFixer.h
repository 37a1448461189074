#pragma once

#include "imported/coretypes/CString.h"

class CComboBox;

// Repairs resource texts that were decoded with the system's code page instead of the code page
// of the interface language.
class ResDllStringFixer {
public:
    // Fixes both code pages once per run.
    static void Init();
    // The code page of the interface language's resources.
    static int GetResDllCodePage();
    static void FixResDllString(CString& text);
    static void mFixResDllString(CString& text);
    static void MBCSToCString(CString& out, const char* bytes);
    // A new array of 2 × (length + 1) bytes (the caller deletes it); the bytes written.
    static int CStringToMBCS(char*& out, const CString& text);
    static void FixResDllComboStrings(CComboBox*) {}

    static int msLocalOSCodePage;
    static int msResDllCodePage;

private:
    static bool s_initialized;
};

void FixResDllString(CString& text);
