#pragma once

#include "framework/objects/ArrayClasses.h"
#include "framework/objects/MapClasses.h"

// One sub-folder as found in several configuration folders, in priority order (lowest first):
// listings merge them so that a later folder's item replaces an earlier one of the same name.
class ConfigurationFileList : public CStringArray {
public:
    // Without all-users: the localised application folder, the common application folder, then
    // the user's; with it: the override folder (or the all-users folder), then the user's.
    ConfigurationFileList(const CString& subFolder, bool create, bool allUsers,
                          const CString& overrideFolder);

    // Clears what earlier reads put in the name map.
    void RemoveAll() { m_names.RemoveAll(); }
    // "*": every file by name; otherwise files with that extension, by name without it. The names
    // are appended to the output, at most maxCount of them.
    void ReadFiles(const CString& pattern, CStringArray& names, int maxCount);
    // The first folder that holds the name wins; otherwise false with the last path tried.
    bool DoesFileExist(const CString& name, CString& path);
    bool ReadFolders(CStringArray& all, CStringArray& byName);
    // The documents of a folder: package folders by their marker file and binary documents.
    static int ReadOxlFilesFromPath(const CString& folder, CStringArray& paths);

    const CMapStringToString& GetNameMap() const { return m_names; }

private:
    CMapStringToString m_names;
};
