#pragma once

#include <string>
#include <vector>

// The makers' help client. Here it shows nothing: it records each request so that the program
// and its tests can see which page would have opened. Every call answers 0 (success) once the
// client is initialised, and -1 before.
int InitializeVeyraHelpClient(const char* productID, const char* languageCode, int reserved);
int DisplayVeyraHelpClientPage(const char* helpString);
int SearchHelp(const char* productID, const char* languageCode, const char* text);

// The requests so far, as "init <product> <language>", "page <help string>" or
// "search <product> <language> <text>".
std::vector<std::string>& VeyraHelpClientLog();
