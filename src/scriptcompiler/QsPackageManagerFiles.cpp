#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsPackageManager.h"
#include "scriptcompiler/QsPackageName.h"
#include "scriptcompiler/QscFile.h"
#include "scriptcompiler/QscText.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr unsigned short kSeparator = '/';
constexpr int kClassPathBudget = 250;

// The extension from the last ".", lower-cased; empty without one.
char16string Extension(const char16string& name) {
    size_t dot = name.rfind('.');
    return dot == char16string::npos ? char16string() : QsFoldCase(name.substr(dot));
}

bool EndsWithSeparator(const char16string& path) {
    return !path.empty() && path.back() == kSeparator;
}

// The last component names a hidden folder: one starting with "." other than "." and "..".
bool IsHiddenFolder(const char16string& folder) {
    size_t end = folder.size();
    if (end > 0 && folder[end - 1] == kSeparator)
        --end;
    if (end == 0)
        return false;
    size_t cut = folder.rfind(':', end - 1);
    if (cut == char16string::npos)
        cut = folder.rfind(kSeparator, end - 1);
    size_t start = cut == char16string::npos ? 0 : cut + 1;
    char16string component = folder.substr(start, end - start);
    return !component.empty() && component[0] == '.' && component != QsWide(".") && component != QsWide("..");
}

char16string EntryName(const char* native) {
    char16string name = QscText::DecodeUTF8(native, std::strlen(native));
    for (unsigned short c : name) {
        if (c >= 128)
            return QscFile::ConvertFilePathToUseComposedChars(name.c_str());
    }
    return name;
}

} // namespace

const std::set<char16string>* QsPackageManager::s_currentClasspathCache = nullptr;

void WildcardMap::AddConflict(const char16string& shortName, const char16string& fullName) {
    auto it = m_names.find(shortName);
    if (it == m_names.end())
        m_names.emplace(shortName, fullName);
    else if (it->second != fullName)
        m_conflicts.push_back({shortName, fullName});
}

const std::set<char16string>& QsPackageManager::GetExtensionMap() {
    static const std::set<char16string> extensions = [] {
        std::set<char16string> set;
        for (const char* extension :
             {".swf", ".oxa", ".swd", ".qs", ".jpg", ".png", ".html", ".htm", ".xml", ".abc"})
            set.insert(QsWide(extension));
        return set;
    }();
    return extensions;
}

int QsPackageManager::IterateDirectory(const char16string& folder, const char16string& prefix, int mode,
                                       void* context, IterateDirectoryHandler* handler) {
    std::string native = QscNativePath(folder.c_str());
    struct stat info;
    if (native.empty() || stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        IsHiddenFolder(folder))
        return 0;
    DIR* dir = opendir(native.c_str());
    if (!dir)
        return 0;
    if (native.back() != '/')
        native.push_back('/');
    const char16string classExtension = QsWide(".qs");
    int answer = 0;
    while (answer == 0) {
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        char16string name = EntryName(entry->d_name);
        // Links to folders are not entered, so that a loop of links cannot hold the walk.
        struct stat entryInfo;
        bool exists = lstat((native + entry->d_name).c_str(), &entryInfo) == 0;
        bool isLink = exists && S_ISLNK(entryInfo.st_mode);
        if (isLink && stat((native + entry->d_name).c_str(), &entryInfo) != 0)
            exists = false;
        bool isFolder = exists && S_ISDIR(entryInfo.st_mode);
        char16string extension = Extension(name);
        if (mode == 0) {
            if (!isFolder && extension == classExtension && name.size() > 3) {
                char16string shortName = name.substr(0, name.size() - 3);
                static_cast<WildcardMap*>(context)->AddConflict(shortName, prefix + QsWide(".") + shortName);
            }
        } else if (mode == 1) {
            if (name == prefix)
                answer = 1;
        } else if (mode == 2) {
            if (name == QsWide(".") || name == QsWide("..") || name == QsWide("qso"))
                continue;
            if (isFolder) {
                if (isLink)
                    continue;
                char16string subPrefix = prefix.empty() ? name : prefix + QsWide(".") + name;
                answer = IterateDirectory(
                    folder + (EndsWithSeparator(folder) ? char16string() : QsWide("/")) + name + QsWide("/"),
                    subPrefix, 2, context, handler);
            } else if (extension == classExtension) {
                char16string shortName = name.substr(0, name.size() - 3);
                char16string fullName = prefix.empty() ? shortName : prefix + QsWide(".") + shortName;
                if (handler) {
                    handler->HandleCacheClassIter(fullName, name);
                    handler->HandleCacheClassIterAbsolute(
                        fullName, folder + (EndsWithSeparator(folder) ? char16string() : QsWide("/")) + name);
                }
            } else if (!GetExtensionMap().count(extension)) {
                int& budget = *static_cast<int*>(context);
                if (--budget <= 0)
                    answer = 1;
            }
        }
    }
    closedir(dir);
    return answer;
}

void QsPackageManager::HandleCacheClassIter(const char16string& fullName, const char16string&) {
    m_classFiles.insert(fullName);
}

void QsPackageManager::CacheClassFiles() {
    if (s_currentClasspathCache) {
        m_classFiles.insert(s_currentClasspathCache->begin(), s_currentClasspathCache->end());
        m_classFilesValid = true;
        return;
    }
    for (const char16string& path : m_classPaths) {
        int budget = kClassPathBudget;
        if (IterateDirectory(path, char16string(), 2, &budget, this) == 1 && budget <= 0) {
            // An ordinary folder full of other files: classes are found by testing files.
            m_classFiles.clear();
            m_classFilesValid = false;
            return;
        }
    }
    s_currentClasspathCache = &m_classFiles;
    m_classFilesValid = true;
}

bool QsPackageManager::FileExistsNoCache(const char16string& path, bool exactCase) {
    std::string native = QscNativePath(path.c_str());
    struct stat info;
    if (native.empty() || stat(native.c_str(), &info) != 0)
        return false;
    size_t slash = path.rfind(kSeparator);
    if (!exactCase || slash == char16string::npos)
        return true;
    return IterateDirectory(path.substr(0, slash + 1), path.substr(slash + 1), 1, nullptr, nullptr) == 1;
}

bool QsPackageManager::FileExists(const char16string& path, bool exactCase) {
    if (m_existingFiles.count(path))
        return true;
    if (!FileExistsNoCache(path, exactCase))
        return false;
    m_existingFiles.insert(path);
    return true;
}

bool QsPackageManager::CheckDirectory(const char16string& path) {
    return FileExistsNoCache(EndsWithSeparator(path) ? path.substr(0, path.size() - 1) : path, true);
}

void QsPackageManager::CreateDirectory(const char16string& path) {
    char16string folder = EndsWithSeparator(path) ? path.substr(0, path.size() - 1) : path;
    std::string native = QscNativePath(folder.c_str());
    struct stat info;
    if (native.empty() || stat(native.c_str(), &info) == 0)
        return;
    mkdir(native.c_str(), 0777);
}

int64_t QsPackageManager::GetModTime(const char16string& path) {
    std::string native = QscNativePath(path.c_str());
    struct stat info;
    if (native.empty() || stat(native.c_str(), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_mtime);
}

bool QsPackageManager::ReadPackageFile(const char16string& path, char16string& out) {
    std::string bytes;
    if (!QscReadFileBytes(path.c_str(), bytes)) {
        out.clear();
        return false;
    }
    out = QscDecodeText(bytes, 0);
    return true;
}

bool QsPackageManager::FindQSFile(const char16string& relativePath, char16string& out) {
    for (const char16string& path : m_classPaths) {
        char16string candidate = path + relativePath;
        if (FileExists(candidate, true)) {
            out = candidate;
            return true;
        }
    }
    return false;
}

void QsPackageManager::ImportWildcard(const char16string& package, WildcardMap& map) {
    map.ClearConflicts();
    char16string folder = QsPackageName(package).GetQSPathAtLevel(1, kSeparator);
    folder.push_back(kSeparator);
    for (const char16string& path : m_classPaths)
        IterateDirectory(path + folder, package, 0, &map, nullptr);
}

bool QsPackageManager::PackageFileExists(const char16string& relativePath, char16string& out,
                                         int& classPathIndex) {
    if (relativePath.empty())
        return false;
    char16string relative = relativePath;
    SwapDelimiters(relative);
    for (size_t i = 0; i < m_classPaths.size(); ++i) {
        out = m_classPaths[i] + relative;
        if (FileExists(out, true)) {
            classPathIndex = static_cast<int>(i);
            return true;
        }
    }
    // FIXME: component classes (".qsi" pseudo paths) are found here once components register.
    return false;
}
