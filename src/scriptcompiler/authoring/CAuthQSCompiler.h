#pragma once

#include "imported/coretypes/CString.h"
#include "scriptcompiler/QuillscriptCompiler.h"
#include "scriptcompiler/authoring/AuthCompilerHost.h"

#include <memory>
#include <vector>

class AuthPackageManager;
class QsError;
class QsNode;

// Errors sent to the compiler-errors panel in the current batch; -1 while no batch is counted.
extern int gTotalErrors;

// The compiler bound to the authoring document: it answers the facade's hooks from the page and
// object whose script is compiled, the configuration folders, the player library and the movie
// builder, and collects every report for the compiler-errors panel.
class CAuthQSCompiler : public QuillscriptCompiler {
public:
    // A script version of 0 takes the document's. With ownPackageManager the compiler finds
    // classes through a package manager of its own.
    CAuthQSCompiler(CDocumentPage* page, CPicObj* object, CMovieBuilder* builder, int playerVersion,
                    QsActionsContainerInfo* info, ACTIONTYPE type, unsigned long options, int scriptVersion,
                    bool ownPackageManager = false);
    ~CAuthQSCompiler() override;

    unsigned short* ResolveErrorFilePath() override;
    int GetFeatureSupport(const unsigned short* feature) override;
    void ShowWarning(int number) override;
    void ReportError(QsError* error) override;
    void ReportString(const unsigned short*) override {}
    void CleanCompiler() override;
    bool GetMathXML(char16string& xml) override;
    int ResolveFrame(unsigned short* label) override;
    int ResolveScene(unsigned short* name) override;
    int ResolveNextScene() override;
    int ResolvePrevScene() override;
    char16string ResolveInclude(const unsigned short* path, const unsigned short* includingFile) override;
    bool AllowEvalOnLeftSide() const override;

    // Versions of 0 take the document's. The tree stays valid until the next parse.
    bool ParseString(ACTIONTYPE type, CString& text, unsigned long options, QsNode** out, int playerVersion,
                     int scriptVersion);
    bool ErrorsExist() const override;
    void ClearErrors();
    const std::vector<std::unique_ptr<QsError>>& GetErrors() const { return m_errors; }
    // Sends the collected errors to the compiler-errors panel, within the batch's limit of 100.
    void DumpErrors(const unsigned short* location, CCompilerErrorLoc* errorLoc);
    static void DumpTotalErrors();
    static void SetNeedBkptWarning(bool need);
    static bool GetNeedBkptWarning();

    // The document's target player version and script version, with the preferences' defaults.
    static int GetDocumentPlayerVersion();
    static int GetDocumentScriptVersion(int playerVersion);

private:
    // The frame offset of the page: the frames of the scenes before it. 0 for a symbol.
    int GetSceneOffset(CDocumentPage* page) const;
    // The scene before (-1) or after (+1) the current one, or the current one at either end.
    int GetNeighbourSceneOffset(int step) const;

    CDocumentPage* m_page;
    CPicObj* m_object;
    CMovieBuilder* m_builder;
    std::vector<std::unique_ptr<QsError>> m_errors;
    std::unique_ptr<AuthPackageManager> m_packageManager;
};

CString WideStrToCString(const unsigned short* text);
char16string CStringToWideStr(const CString& text);
// Every line end becomes CR LF; a CR at the very end stays alone.
CString FixCRLF(const unsigned short* text);
// Every line end becomes LF; a CR at the very end is dropped.
CString FixLF(const unsigned short* text);
// The no-break space of the old Mac character set, read as the unit 0xCA, becomes a space.
CString ReplaceNoBreakSpace(const unsigned short* text);
