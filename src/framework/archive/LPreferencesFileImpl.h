#pragma once

#include <cstdint>
#include <string>

// The preference file that holds the recent-file list: a resource file named by the
// application's profile name in the user's Preferences folder, $XDG_CONFIG_HOME/orvex (or
// ~/.config/orvex).
class LPreferencesFileImpl {
public:
    explicit LPreferencesFileImpl(std::string path) : m_path(std::move(path)) {}

    // Opens the file, creating it (type 'PREF', the application's creator) when missing, and
    // makes it the current resource file; false when it can be neither read nor created.
    bool OpenOrCreateResourceFork(uint32_t creator, uint32_t fileType);
    void CloseResourceFork();

    // The folder the file lives in; empty when neither variable is set.
    static std::string PreferencesFolder();

private:
    std::string m_path;
    short m_refNum = -1;
};

// Opens the preference file of the running application (null without one, or when it cannot be
// opened); the caller brackets its work with ClosePreferences and restores the resource file.
LPreferencesFileImpl* OpenPreferences();
void ClosePreferences(LPreferencesFileImpl* file);
