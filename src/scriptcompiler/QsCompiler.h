#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsMessageNumbers.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QscQuillscriptDebug.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QsError;
class QsPackageManager;
class QsParse;
class QsScan;
class QsStream;
class QscDebugRecorder;
struct QsActionsContainerInfo;

// Parse modes, the low bits of the option word.
enum : unsigned long {
    kQsParseScript = 1,
    kQsParseParameters = 2,
    kQsParseExpression = 3,
    kQsParseTargetPath = 4,
    kQsParseAssignable = 5,
};

// Compile option bits.
enum : unsigned long {
    kQsOptionParseModeMask = 0x7,
    kQsOptionResolveIncludes = 0x20,
    kQsOptionWordOperatorsOnly = 0x40,
    kQsOptionStrict = 0x80,
    kQsOptionInitClip = 0x100,
    kQsOptionInitClipTokens = 0x200,
    kQsOptionDebug = 0x400,
    kQsOptionComments = 0x800,
    kQsOptionNoInitClipFilter = 0x1000,
    kQsOptionOmitTrace = 0x2000,
    kQsOptionFunction2AtPlayer6 = 0x40000,
    kQsOptionClassFileStatements = 0x80000, // a class file may hold statements besides its class
    kQsOptionNoTypeCheck = 0x200000,
};

// The driver of one compile: owns the tokenizer, the parser and the nodes of the tree, holds
// the settings, records errors with their source line and applies the version gates.
class QsCompiler {
public:
    QsCompiler();
    explicit QsCompiler(QsActionsContainerInfo* info);
    virtual ~QsCompiler();

    QsCompiler(const QsCompiler&) = delete;
    QsCompiler& operator=(const QsCompiler&) = delete;

    // Parses the text in the mode of the option word's low bits. The tree stays valid until
    // the next parse. False when an error or a warning was reported.
    bool ParseString(int actionType, const unsigned short* text, unsigned long options, QsNode** out,
                     int playerVersion, int scriptVersion);

    void Report(bool isWarning, QsStream* stream, int number, int line, const unsigned short* arg1 = nullptr,
                const unsigned short* arg2 = nullptr, const unsigned short* arg3 = nullptr);
    void ReportError(QsStream* stream, int number, int line, const unsigned short* arg1 = nullptr,
                     const unsigned short* arg2 = nullptr, const unsigned short* arg3 = nullptr) {
        Report(false, stream, number, line, arg1, arg2, arg3);
    }
    void ReportWarning(QsStream* stream, int number, int line, const unsigned short* arg1 = nullptr,
                       const unsigned short* arg2 = nullptr, const unsigned short* arg3 = nullptr) {
        Report(true, stream, number, line, arg1, arg2, arg3);
    }
    // Any accepted error; with includeWarnings also any accepted warning.
    virtual bool ErrorsExist(bool includeWarnings) const;

    void RequireOrvex(int version);
    void ExprRequireOrvex(int version);
    void RequireQSVersion(int version);

    // A node of the current source module, held until the next parse.
    QsNode* MakeNode(QsNodeKind kind, int line);
    void FreeNodes();
    void ResetState();
    void CleanCompiler();

    unsigned long GetOptions() const { return m_options; }
    void SetOptions(unsigned long options) { m_options = options; }
    int GetActionType() const { return m_actionType; }
    int GetPlayerVersion() const { return m_playerVersion; }
    // Bit 0: the player computes Number.MIN_VALUE and Number.MAX_VALUE itself.
    int GetFeatures() const { return m_features; }
    void SetPlayerVersion(int version) { m_playerVersion = version; }
    int GetScriptVersion() const { return m_scriptVersion; }
    void SetScriptVersion(int version) { m_scriptVersion = version; }
    int GetInitClipOrder() const { return m_initClipOrder; }
    void SetInitClipOrder(int order) { m_initClipOrder = order; }
    void SetFileName(const char16string& name) { m_fileName = name; }
    const char16string& GetFileName() const { return m_fileName; }
    void AddIncludedFile(const char16string& path) { m_includedFiles.push_back(path); }
    const std::vector<char16string>& GetIncludedFiles() const { return m_includedFiles; }
    QsError* GetLastError() const { return m_lastError.get(); }
    QsScan* GetScanner() const { return m_scan.get(); }
    // Borrowed, may be null: then no class path is searched.
    void SetPackageManager(QsPackageManager* packageManager) { m_packageManager = packageManager; }
    QsPackageManager* GetPackageManager() const { return m_packageManager; }
    // A package manager is not part of this compiler yet: class files are never found.
    int LoadSymbolTable(const char16string&) { return 1; }

    // Debug information: the records of one compile, filed in the recorder under the key.
    void SetDebugRecorder(QscDebugRecorder* recorder, int key);
    QscDebugRecorder* GetDebugRecorder() const { return m_debugRecorder; }
    // Once per module number.
    void AddScript(int module, const unsigned short* name, const unsigned short* text, unsigned tag);
    // Statements compiled to one place keep the largest line.
    void AddDebugOffset(int module, int line, int byteOffset);
    // Offsets recorded in [from, to) move by `delta`, after code was shifted in the sink.
    void AdjustDebugOffsets(int from, int to, int delta);
    // Hands the records to the recorder and forgets them.
    void WriteDebugInfo();
    void ClearDebugInfo();
    // Set once a breakpoint of some compile fell on a line without code.
    static bool NeedBreakpointWarning() { return s_needBkptWarning; }
    static void SetNeedBreakpointWarning(bool need) { s_needBkptWarning = need; }

    virtual char16string ResolveInclude(const char16string& path, const char16string& includingFile);
    virtual bool AllowEvalOnLeftSide() const { return m_playerVersion < 6; }
    // Receives every accepted report; the record stays owned by the driver.
    virtual void ReportError(QsError* error);
    virtual void ReportString(const unsigned short*) {}
    // 0 unsupported, 1 supported, 2 not listed.
    virtual int GetFeatureSupport(const unsigned short*) { return 2; }

private:
    void Init();

    std::unique_ptr<QsScan> m_scan;
    std::unique_ptr<QsParse> m_parse;
    QsNodeStore m_nodes;
    QsNode* m_root = nullptr;
    QsPackageManager* m_packageManager = nullptr;
    unsigned long m_options = 1;
    int m_actionType = 0;
    int m_playerVersion = 0;
    int m_features = 0;
    int m_scriptVersion = 2;
    int m_initClipOrder = -1;
    int m_moduleNumber = 0;
    char16string m_moduleName;
    unsigned m_scriptTag = static_cast<unsigned>(-1);
    char16string m_fileName;
    std::vector<char16string> m_includedFiles;
    std::unique_ptr<QsError> m_lastError;
    int m_errorCount = 0;
    int m_warningCount = 0;

    QscDebugRecorder* m_debugRecorder = nullptr;
    int m_moduleKey = 0;
    std::map<int, QscQsScript> m_debugScripts;
    std::vector<QsDebugOffset> m_debugOffsets;
    std::map<int, size_t> m_debugOffsetsByPosition;
    std::vector<std::pair<int, bool>> m_breakpoints; // line, hit
    static bool s_needBkptWarning;
};
