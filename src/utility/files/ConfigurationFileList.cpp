#include "utility/files/ConfigurationFileList.h"

#include "framework/archive/Win32File.h"
#include "imported/coretypes/char16.h"
#include "utility/files/QZPath.h"
#include "utility/files/ZadozuUtilities.h"

namespace {

bool IsDotEntry(const unsigned short* name) {
    return char16_wcscmp(name, CString(".")) == 0 || char16_wcscmp(name, CString("..")) == 0;
}

} // namespace

ConfigurationFileList::ConfigurationFileList(const CString& subFolder, bool create, bool allUsers,
                                             const CString& overrideFolder) {
    const CString tail = subFolder + WCHAR('/');
    if (allUsers)
        Add((overrideFolder.IsEmpty()
                 ? ZadozuUtilities::GetConfigurationPath(create, ZadozuUtilities::kAllUsersConfig)
                 : overrideFolder) +
            tail);
    else {
        Add(ZadozuUtilities::GetConfigurationPath(create, ZadozuUtilities::kAppLocalizedConfig) + tail);
        Add(ZadozuUtilities::GetConfigurationPath(create, ZadozuUtilities::kAppCommonConfig) + tail);
    }
    Add(ZadozuUtilities::GetConfigurationPath(create, ZadozuUtilities::kUserLocalData) + tail);
}

void ConfigurationFileList::ReadFiles(const CString& pattern, CStringArray& names, int maxCount) {
    const bool all = pattern == u"*";
    for (int f = 0; f < GetSize(); ++f) {
        const CString& folder = GetAt(f);
        WIN32_FIND_DATA data;
        const HANDLE find =
            FindFirstFile(all ? folder + WCHAR('*') : folder + CString("*.") + pattern, &data);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            const CString name(data.cFileName);
            const bool bundle = QZ::BasicPath::GetExtension(name, true) == u".bundle";
            if (!bundle && (data.dwFileAttributes & 0x107) != 0)
                continue;
            if (all) {
                m_names.SetAt(name, folder + name);
            } else {
                const int dot = name.ReverseFind('.');
                const CString key = dot > 0 ? name.Left(dot) : CString();
                m_names.SetAt(key, folder + key);
            }
        } while (FindNextFile(find, &data));
        FindClose(find);
    }
    POSITION position = m_names.GetStartPosition();
    int added = 0;
    while (position != nullptr && added < maxCount) {
        CString key;
        CString value;
        m_names.GetNextAssoc(position, key, value);
        names.Add(key);
        ++added;
    }
}

bool ConfigurationFileList::DoesFileExist(const CString& name, CString& path) {
    for (int f = 0; f < GetSize(); ++f) {
        path = GetAt(f) + name;
        if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
            return true;
    }
    return false;
}

bool ConfigurationFileList::ReadFolders(CStringArray& all, CStringArray& byName) {
    all.RemoveAll();
    byName.RemoveAll();
    for (int f = 0; f < GetSize(); ++f) {
        const CString& folder = GetAt(f);
        WIN32_FIND_DATA data;
        const HANDLE find = FindFirstFile(folder + WCHAR('*'), &data);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (IsDotEntry(data.cFileName))
                continue;
            const CString name(data.cFileName);
            const CString path = folder + name;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                all.Add(path);
                m_names.SetAt(name, path);
                continue;
            }
            // A link to a folder is listed under its own name; one whose target is gone is not.
            const CString target = ZadozuUtilities::ResolveShortcut(path);
            if (!(target == path) && ZadozuUtilities::IsFolder(target)) {
                all.Add(target);
                m_names.SetAt(name, target);
            }
        } while (FindNextFile(find, &data));
        FindClose(find);
    }
    POSITION position = m_names.GetStartPosition();
    while (position != nullptr) {
        CString key;
        CString value;
        m_names.GetNextAssoc(position, key, value);
        byName.Add(value);
    }
    return true;
}

int ConfigurationFileList::ReadOxlFilesFromPath(const CString& folderPath, CStringArray& paths) {
    const CString folder = folderPath.GetLength() > 0 && folderPath[folderPath.GetLength() - 1] == '/'
                               ? folderPath
                               : folderPath + WCHAR('/');
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(folder + WCHAR('*'), &data);
    if (find == INVALID_HANDLE_VALUE)
        return paths.GetSize();
    do {
        if (IsDotEntry(data.cFileName))
            continue;
        const CString name(data.cFileName);
        const CString path = folder + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            const CString marker = path + WCHAR('/') + name + CString(".oxl");
            if (ZadozuUtilities::FileExists(path + CString("/DOMDocument.xml")) &&
                ZadozuUtilities::FileExists(marker))
                paths.Add(marker);
        } else if ((data.dwFileAttributes & 0x107) == 0) {
            const CString target = ZadozuUtilities::ResolveShortcut(path);
            if (ZadozuUtilities::FileExists(target) && ZadozuUtilities::IsOxaFile(target))
                paths.Add(target);
        }
    } while (FindNextFile(find, &data));
    FindClose(find);
    return paths.GetSize();
}
