#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsPackageLevel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QuillscriptCompiler;
struct QsActionsContainerInfo;

// The walk of a folder tree of class files; the class-path browser implements it too.
class IterateDirectoryHandler {
public:
    virtual ~IterateDirectoryHandler() = default;
    virtual void HandleCacheClassIter(const char16string&, const char16string&) {}
    virtual void HandleCacheClassIterAbsolute(const char16string&, const char16string&) {}
};

// What the wildcard imports of one script made visible: short names to full names, and the
// names the last import could not map because an earlier one had them.
struct WildcardMap {
    struct Conflict {
        char16string shortName;
        char16string fullName; // the one that lost
    };
    // Keeps an earlier mapping and lists a different full name as a conflict.
    void AddConflict(const char16string& shortName, const char16string& fullName);
    bool HasConflicts() const { return !m_conflicts.empty(); }
    void ClearConflicts() { m_conflicts.clear(); }

    std::map<char16string, char16string> m_names;
    std::vector<Conflict> m_conflicts;
};

// Knows where the classes of the version 2 language are: the class paths and the names of the
// classes and packages loaded so far. The owner supplies the target, the compilers and the
// reporting.
class QsPackageManager : public IterateDirectoryHandler {
public:
    enum LoadResult : int {
        kLoadErrorNone = 0,
        kLoadErrorNotFound = 1,
        kLoadErrorCircular = 2,
        kLoadErrorHadErrors = 3
    };

    QsPackageManager();
    ~QsPackageManager() override;
    QsPackageManager(const QsPackageManager&) = delete;
    QsPackageManager& operator=(const QsPackageManager&) = delete;

    virtual int GetCurrentPlayerVersion() = 0;
    virtual int GetCurrentQSVersion() = 0;
    // A new compiler the caller owns.
    virtual QuillscriptCompiler* GetNewQuillscriptCompiler(unsigned long options,
                                                           QsActionsContainerInfo* info, int actionType,
                                                           bool ownPackageManager, bool classOptionsOnly) = 0;
    virtual QsPackageManager* GetNewQsPackageManager() = 0;
    // Reports the compiler's errors, each after the prefix; whether there were any.
    virtual bool DumpErrors(QuillscriptCompiler* compiler, const unsigned short* prefix) = 0;
    virtual int GetDebuggerBitmap() = 0;
    virtual void OutputStatus(const unsigned short* text) = 0;

    // Class paths, in search order.
    void AddPackagesPath(const char16string& path);
    // Ends the path with "/" and adds it unless a path equal but for letter case is there.
    void RegisterPackagesPath(const char16string& path);
    // For a class found through a class path that is its own package folder, adds the root
    // above that folder.
    void AddClassRootQsPackagePath(const char16string& className);
    const std::vector<char16string>& GetClassPaths() const { return m_classPaths; }
    // Backslashes and slashes become the separator.
    static void SwapDelimiters(char16string& path);

    // Lists one folder (see the modes below); 1 when a mode stopped the walk early, else 0.
    // Mode 0: the class files of a wildcard import into the WildcardMap `context`, named after
    // the package `prefix`. Mode 1: whether an entry is named exactly `prefix`. Mode 2: every
    // class file below the folder to the handler, with `context` the int budget of other files.
    // Folders named "qso" or starting with "." and symbolic links to folders are not entered.
    static int IterateDirectory(const char16string& folder, const char16string& prefix, int mode,
                                void* context, IterateDirectoryHandler* handler);
    // The extensions of files that belong on a class path besides class files.
    static const std::set<char16string>& GetExtensionMap();
    // Lists the classes of every class path, unless a class path is an ordinary folder full of
    // other files; another manager's complete list is shared.
    void CacheClassFiles();
    void HandleCacheClassIter(const char16string& fullName, const char16string& fileName) override;
    bool ClassFilesValid() const { return m_classFilesValid; }
    bool IsClassFile(const char16string& fullName) const { return m_classFiles.count(fullName) != 0; }

    // With exactCase the last component must match a directory entry letter for letter.
    static bool FileExistsNoCache(const char16string& path, bool exactCase);
    // The same, remembering the files found.
    bool FileExists(const char16string& path, bool exactCase);
    static bool CheckDirectory(const char16string& path);
    // Creates the last folder of the path inside its existing parent.
    static void CreateDirectory(const char16string& path);
    // Seconds since 1970 of the last change of the file's content; 0 when it cannot be read.
    static int64_t GetModTime(const char16string& path);
    static bool ReadPackageFile(const char16string& path, char16string& out);
    // The first class path holding the relative path; false when none does.
    bool FindQSFile(const char16string& relativePath, char16string& out);
    bool PackageFileExists(const char16string& relativePath, char16string& out, int& classPathIndex);
    // The classes directly in the package's folder of every class path, mapped by short name
    // into the map; the conflicts listed are those of this package alone.
    void ImportWildcard(const char16string& package, WildcardMap& map);

    // The folder of the compiled-class files, ending with "/".
    void SetQsoRoot(const char16string& folder) { m_qsoRoot = folder; }
    const char16string& GetQsoRoot() const { return m_qsoRoot; }
    // The option word of the movie being published, added to the class files' compiles.
    void SetGenOptions(unsigned long options) { m_genOptions = options; }
    unsigned long GetGenOptions() const { return m_genOptions; }

    // The names of the loaded classes and packages.
    bool RegisterPackageName(const char16string& name, char16string& out, bool intrinsic);
    bool LookupPackageName(const char16string& name, char16string& out, bool alsoIntrinsic) const;
    void RemovePackageName(const char16string& name);
    // The class name of a movie symbol "__Packages." + name; empty for any other symbol.
    static void SymbolToClassName(const char16string& symbol, char16string& out);

private:
    // The class-file list of the manager that last walked its class paths completely.
    static const std::set<char16string>* s_currentClasspathCache;

    std::set<char16string> m_classFiles;
    std::set<char16string> m_existingFiles;
    bool m_classFilesValid = false;
    std::vector<char16string> m_classPaths;
    char16string m_qsoRoot;
    unsigned long m_genOptions = 0;
    std::unique_ptr<QsPackageLevel> m_packageNames;
    std::unique_ptr<QsPackageLevel> m_intrinsicNames;
};
