#include "imported/services/VeyraHelpClient.h"

namespace {
bool gInitialised = false;

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}
} // namespace

std::vector<std::string>& VeyraHelpClientLog() {
    static std::vector<std::string> log;
    return log;
}

int InitializeVeyraHelpClient(const char* productID, const char* languageCode, int) {
    gInitialised = true;
    VeyraHelpClientLog().push_back("init " + Text(productID) + " " + Text(languageCode));
    return 0;
}

int DisplayVeyraHelpClientPage(const char* helpString) {
    if (!gInitialised)
        return -1;
    VeyraHelpClientLog().push_back("page " + Text(helpString));
    return 0;
}

int SearchHelp(const char* productID, const char* languageCode, const char* text) {
    if (!gInitialised)
        return -1;
    VeyraHelpClientLog().push_back("search " + Text(productID) + " " + Text(languageCode) + " " + Text(text));
    return 0;
}
