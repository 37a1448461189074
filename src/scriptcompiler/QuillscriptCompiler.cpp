#include "scriptcompiler/QuillscriptCompiler.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsCodeGen.h"
#include "scriptcompiler/QsKeyboard.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QsParse.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QscDebugRecorder.h"
#include "scriptcompiler/QscFile.h"

#include <cstring>

int QscAutoFormat::s_lockCount = 0;

void QsActionsContainerInfo::SetModuleName(const char16string& name) {
    delete[] moduleName;
    moduleName = new unsigned short[name.size() + 1];
    std::memcpy(moduleName, name.c_str(), (name.size() + 1) * sizeof(unsigned short));
}

void QsActionsContainerInfo::AdjustBreakpoints(int amount) {
    for (int i = 0; i < breakpointCount && breakpoints; ++i)
        breakpoints[i] += amount;
}

QuillscriptCompiler::QuillscriptCompiler(int playerVersion, QsActionsContainerInfo* info, ACTIONTYPE type,
                                         unsigned long options, int scriptVersion)
    : m_type(type), m_info(info), m_playerVersion(playerVersion), m_options(options),
      m_scriptVersion(scriptVersion) {
    m_sink = std::make_unique<QsRecorder>();
    m_recorder = std::make_unique<ActionRecorder>(m_sink.get());
    if (info && info->debugFlag)
        m_debugRecorder = std::make_unique<QscDebugRecorder>();
    m_codeGen = std::make_unique<QsCodeGen>(this, type, playerVersion, m_recorder.get(),
                                            m_debugRecorder.get(), info, options, scriptVersion);
}

QuillscriptCompiler::~QuillscriptCompiler() {
    m_codeGen.reset();
    m_debugRecorder.reset();
}

bool QuillscriptCompiler::Compile(void* text, bool isFile, QSENCODING encoding, bool generate) {
    if (const unsigned short* messageFile = ResolveErrorFilePath())
        QsMsgsInternal::SetErrorFilePath(messageFile);
    if (!text)
        return false;
    char16string source;
    if (isFile) {
        const auto* path = static_cast<const unsigned short*>(text);
        m_codeGen->SetFileName(path);
        source = QscReadFile(path, encoding);
        if (source.empty())
            return false;
    } else {
        m_codeGen->SetFileName(char16string());
        if (encoding == kUTF8 || encoding == kSystemCodePage) {
            const char* bytes = static_cast<const char*>(text);
            size_t count = std::strlen(bytes);
            source = QscConvertFileToWide(encoding, bytes, count);
        } else {
            source = static_cast<const unsigned short*>(text);
        }
    }
    // The text ends at its first NUL, whatever the encoding made of the bytes.
    source = char16string(source.c_str());

    StartOutput(m_type);
    // The clip-action flags follow the reserved word.
    const int flagsPosition = 2;
    bool warnings = false;
    m_codeGen->SetScriptVersionForNextCompile(m_scriptVersion);
    m_codeGen->SetOptions(m_options);
    int result = m_codeGen->ParseStep(source.c_str(), warnings, generate);
    m_length = result;
    m_errorsExist = result == -1;
    if (generate) {
        if (m_type == kClip) {
            if (m_playerVersion < 6)
                m_sink->PutWord(0);
            else
                m_sink->PutDWord(0);
            int end = m_sink->GetPos();
            m_sink->SetPos(flagsPosition);
            unsigned flags = m_errorsExist ? 0 : m_codeGen->GetClipEventFlags();
            if (m_playerVersion < 6)
                m_sink->PutWord(static_cast<unsigned short>(flags));
            else
                m_sink->PutDWord(flags);
            m_sink->SetPos(end);
        } else {
            m_recorder->BeginAction(0);
        }
        KeepBytes();
    }
    return !warnings;
}

void QuillscriptCompiler::StartOutput(ACTIONTYPE type) {
    m_sink->Clear();
    if (m_debugRecorder)
        m_debugRecorder->Clear();
    m_recorder->ResetRecords();
    m_recorder->SetClipActionMode(type == kClip);
    if (type == kClip) {
        m_sink->PutWord(0);
        if (m_playerVersion < 6)
            m_sink->PutWord(0);
        else
            m_sink->PutDWord(0);
    }
    m_recorder->SetRecordPosition(type == kButton ? 0 : -1);
    m_recorder->SetCondition(8);
    m_bytes.reset();
}

void QuillscriptCompiler::KeepBytes() {
    m_length = m_sink->GetLength();
    m_bytes.reset(new unsigned char[static_cast<size_t>(m_length) + 1]);
    if (m_length > 0)
        std::memcpy(m_bytes.get(), m_sink->GetBuffer(), static_cast<size_t>(m_length));
}

bool QuillscriptCompiler::GeneratePackage(QsNode* tree) {
    StartOutput(kFrame);
    if (m_codeGen->GeneratePackage(tree) < 0) {
        m_length = -1;
        return true;
    }
    m_recorder->BeginAction(0);
    KeepBytes();
    return true;
}

bool QuillscriptCompiler::ParseTree(ACTIONTYPE type, const unsigned short* text, unsigned long options,
                                    QsNode** out, int playerVersion, int scriptVersion) {
    return m_codeGen->ParseString(type, text, options, out, playerVersion, scriptVersion);
}

int QuillscriptCompiler::CompileKey() const {
    return static_cast<int>(m_sink->GetRandomIdentifier());
}

void QuillscriptCompiler::AddScript(int module, const unsigned short* name, const unsigned short* text,
                                    unsigned tag) {
    m_codeGen->AddScript(module, name, text, tag);
}

void QuillscriptCompiler::GenerateDebugInfo() {
    if (!m_debugRecorder)
        return;
    m_debugRecorder->Clear();
    m_codeGen->WriteDebugInfo();
}

unsigned char* QuillscriptCompiler::GetDebugData(int offsetDelta, bool keep) {
    if (!m_debugRecorder)
        return nullptr;
    if (offsetDelta != 0)
        m_debugRecorder->AdjustOffsets(CompileKey(), offsetDelta, -1);
    m_debugRecorder->WriteAllDebugInfo();
    QsRecorder& sink = m_debugRecorder->GetSink();
    m_debugSize = static_cast<unsigned>(sink.GetLength());
    auto* data = new unsigned char[m_debugSize + 1];
    if (m_debugSize)
        std::memcpy(data, sink.GetBuffer(), m_debugSize);
    m_debugBytes.reset(keep ? data : nullptr);
    return data;
}

int QuillscriptCompiler::CopyDebugData(QscDebugRecorder* target, int offsetDelta) {
    if (!m_debugRecorder)
        return offsetDelta;
    if (offsetDelta != 0)
        m_debugRecorder->AdjustOffsets(CompileKey(), offsetDelta, -1);
    if (target)
        m_debugRecorder->Copy(target);
    return offsetDelta;
}

void QuillscriptCompiler::ClearDebugRecorder() {
    if (m_debugRecorder)
        m_debugRecorder->Clear();
}

unsigned char* QuillscriptCompiler::GetQsBytesCopy() const {
    if (m_length <= 0 || !m_bytes)
        return nullptr;
    auto* copy = new unsigned char[static_cast<size_t>(m_length)];
    std::memcpy(copy, m_bytes.get(), static_cast<size_t>(m_length));
    return copy;
}

unsigned QuillscriptCompiler::GetClipEventFlags() const {
    return m_codeGen->GetClipEventFlags();
}

int QuillscriptCompiler::GetInitClipOrder() const {
    return m_codeGen->GetInitClipOrder();
}

QsError* QuillscriptCompiler::GetLastError() const {
    return m_codeGen->GetLastError();
}

void QuillscriptCompiler::SetPackageManager(QsPackageManager* packageManager) {
    m_codeGen->SetPackageManager(packageManager);
}

void QuillscriptCompiler::SetFileName(const unsigned short* name) {
    m_codeGen->SetFileName(name ? char16string(name) : char16string());
}

void QuillscriptCompiler::SetClassnameForRegister(const unsigned short* className,
                                                  const unsigned short* linkage) {
    m_registerClass = className ? className : char16string();
    m_registerLinkage = linkage ? linkage : char16string();
}

void QuillscriptCompiler::CleanCompiler() {
    m_codeGen->CleanCompiler();
}

void QuillscriptCompiler::Shutdown() {
    QsKeywords::Shutdown();
    QsProperties::Shutdown();
    QsKeyboard::Shutdown();
    QsParse::Shutdown();
    QsMsgsInternal::Unload();
}
