#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsPackageLevel.h"

#include <memory>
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

    // The names of the loaded classes and packages.
    bool RegisterPackageName(const char16string& name, char16string& out, bool intrinsic);
    bool LookupPackageName(const char16string& name, char16string& out, bool alsoIntrinsic) const;
    void RemovePackageName(const char16string& name);
    // The class name of a movie symbol "__Packages." + name; empty for any other symbol.
    static void SymbolToClassName(const char16string& symbol, char16string& out);

private:
    std::vector<char16string> m_classPaths;
    std::unique_ptr<QsPackageLevel> m_packageNames;
    std::unique_ptr<QsPackageLevel> m_intrinsicNames;
};
