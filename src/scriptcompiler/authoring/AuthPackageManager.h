#pragma once

#include "imported/coretypes/CString.h"
#include "scriptcompiler/QsPackageManager.h"

class CZadozuDoc;

// The package manager of the authoring program: class paths from the document, the user's
// preference and the built-in class folder, the cache folder, the document's versions and the
// authoring compiler.
class AuthPackageManager : public QsPackageManager {
public:
    // The document is the one the application shows.
    AuthPackageManager();
    AuthPackageManager(CZadozuDoc* document, bool initialise);
    // Class paths, cache folder and versions of the other manager; nothing shared.
    AuthPackageManager(const AuthPackageManager& other);

    void SetCurrentDoc(CZadozuDoc* document);
    void GetQSOPath(char16string& out) const { out = GetQsoRoot(); }
    // Adds each class path of a ";" separated list.
    void AddPackagesPaths(const unsigned short* list);
    void AddSinglePackagesPath(const CString& path);
    // Macros expanded and the path made absolute against the document's folder; false for a
    // relative path while the document is unknown.
    bool ResolvePath(CString& path) const;

    int GetCurrentPlayerVersion() override { return m_playerVersion; }
    int GetCurrentQSVersion() override { return m_scriptVersion; }
    QuillscriptCompiler* GetNewQuillscriptCompiler(unsigned long options, QsActionsContainerInfo* info,
                                                   int actionType, bool ownPackageManager,
                                                   bool classOptionsOnly) override;
    QsPackageManager* GetNewQsPackageManager() override { return new AuthPackageManager(*this); }
    bool DumpErrors(QuillscriptCompiler* compiler, const unsigned short* location) override;
    int GetDebuggerBitmap() override { return 1; }
    void OutputStatus(const unsigned short*) override {}

private:
    void InitCommon();
    void Init();
    CString BuiltInClassFolder() const;

    CZadozuDoc* m_document = nullptr;
    int m_playerVersion = 115;
    int m_scriptVersion = 2;
    CString m_configurationFolder;
    CString m_documentRoot;
};
