#pragma once

#include "imported/coretypes/char16.h"

#include <memory>

class ActionRecorder;
class QsCodeGen;
class QsError;
class QsNode;
class QsPackageManager;
class QsRecorder;
class QscDebugRecorder;

// What the caller fills in about the action container being compiled.
struct QsActionsContainerInfo {
    unsigned moduleNumber = 0;
    unsigned short* moduleName = nullptr; // new[], freed by the caller
    int breakpointCount = 0;
    int* breakpoints = nullptr;
    unsigned scriptTag = static_cast<unsigned>(-1);
    int debugFlag = 0;

    void SetModuleName(const char16string& name);
    void AdjustBreakpoints(int amount);
};

// Nesting count of the editors' auto-format commands, which the expression parser consults.
class QscAutoFormat {
public:
    QscAutoFormat() { ++s_lockCount; }
    ~QscAutoFormat() { --s_lockCount; }
    QscAutoFormat(const QscAutoFormat&) = delete;
    QscAutoFormat& operator=(const QscAutoFormat&) = delete;
    static bool InAutoFormat() { return s_lockCount != 0; }

private:
    static int s_lockCount;
};

// The one object through which a legacy script is compiled into action bytes: a frame's
// action list, button condition records or a clip's event handlers.
class QuillscriptCompiler {
public:
    enum ACTIONTYPE { kSyntaxCheck = 0, kFrame = 1, kButton = 2, kClip = 3, kInitClip = 4, kClassFile = 5 };
    enum QSENCODING { kSystemCodePage = 0, kUTF8 = 1, kUTF16 = 2, kUTF16LittleEndian = 3 };

    QuillscriptCompiler(int playerVersion, QsActionsContainerInfo* info, ACTIONTYPE type,
                        unsigned long options, int scriptVersion);
    virtual ~QuillscriptCompiler();

    QuillscriptCompiler(const QuillscriptCompiler&) = delete;
    QuillscriptCompiler& operator=(const QuillscriptCompiler&) = delete;

    // False only when warnings and no errors were reported; errors are told by ErrorsExist.
    // With isFile the text is a NUL-terminated UTF-16 path; an empty or unreadable file answers
    // false with no bytes.
    bool Compile(void* text, bool isFile, QSENCODING encoding, bool generate);
    bool CompileScript(void* text, QSENCODING encoding, bool generate) {
        return Compile(text, false, encoding, generate);
    }

    // A new[] copy of the compiled bytes for the caller to free, or null.
    unsigned char* GetQsBytesCopy() const;
    // The byte count of the last generating compile.
    int GetQsBytesLength() const { return m_length; }
    // The union of the event flags of all clip handlers, as written in the clip-action header.
    unsigned GetClipEventFlags() const;
    int GetInitClipOrder() const;
    virtual bool ErrorsExist() const { return m_errorsExist; }
    QsError* GetLastError() const;
    void SetQuillscriptVersion(int version) { m_scriptVersion = version; }
    void SetFileName(const unsigned short* name);
    // Borrowed; the compiler finds the class paths' declarations through it.
    void SetPackageManager(QsPackageManager* packageManager);
    void SetClassnameForRegister(const unsigned short* className, const unsigned short* linkage);
    virtual void CleanCompiler();
    static void Shutdown();

    // Generates an already parsed tree; the length is -1 when that failed.
    bool GeneratePackage(QsNode* tree);

    // Debug information, kept only when the container info asked for it.
    void AddScript(int module, const unsigned short* name, const unsigned short* text, unsigned tag);
    void GenerateDebugInfo();
    // The records written as bytes, offsets of this compile moved by `offsetDelta` first. A new[]
    // array: with `keep` the compiler frees it (on the next call or its end), else the caller.
    unsigned char* GetDebugData(int offsetDelta, bool keep);
    // Files this compile's records in the target, offsets moved by `offsetDelta`.
    int CopyDebugData(QscDebugRecorder* target, int offsetDelta);
    int GetDebugSize() const { return static_cast<int>(m_debugSize); }
    void ClearDebugRecorder();

    // Hooks for the host; the answers here serve a compile without a document.
    virtual void ReportString(const unsigned short*) {}
    virtual bool GetMathXML(char16string& xml) {
        xml.clear();
        return false;
    }
    virtual unsigned short* ResolveErrorFilePath() { return nullptr; }
    virtual int GetFeatureSupport(const unsigned short*) { return 2; }
    virtual char16string ResolveInclude(const unsigned short* path, const unsigned short*) {
        return char16string(path);
    }
    virtual int ResolvePrevScene() { return 0; }
    virtual int ResolveNextScene() { return 0; }
    virtual int ResolveFrame(unsigned short*) { return 0; }
    virtual int ResolveScene(unsigned short*) { return 0; }
    virtual void ShowWarning(int) {}
    virtual void ReportError(QsError*) {}
    // Whether a variable made by eval or get may be assigned to.
    virtual bool AllowEvalOnLeftSide() const { return m_playerVersion < 6; }

protected:
    int GetPlayerVersion() const { return m_playerVersion; }
    // Parses with the driver alone; the tree stays valid until the next parse.
    bool ParseTree(ACTIONTYPE type, const unsigned short* text, unsigned long options, QsNode** out,
                   int playerVersion, int scriptVersion);

private:
    // Empties the sink and the debug recorder and sets the framing modes of the action type.
    void StartOutput(ACTIONTYPE type);
    void KeepBytes();
    int CompileKey() const;

    std::unique_ptr<unsigned char[]> m_bytes;
    int m_length = 0;
    ACTIONTYPE m_type;
    std::unique_ptr<QsRecorder> m_sink;
    std::unique_ptr<ActionRecorder> m_recorder;
    std::unique_ptr<QscDebugRecorder> m_debugRecorder;
    std::unique_ptr<QsCodeGen> m_codeGen;
    QsActionsContainerInfo* m_info;
    int m_playerVersion;
    unsigned long m_options;
    int m_scriptVersion;
    bool m_errorsExist = false;
    std::unique_ptr<unsigned char[]> m_debugBytes;
    unsigned m_debugSize = 0;
    char16string m_registerClass;
    char16string m_registerLinkage;
};
