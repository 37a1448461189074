#include "scriptcompiler/QsCompiler.h"

#include "scriptcompiler/QsError.h"
#include "scriptcompiler/QsMessages.h"
#include "scriptcompiler/QsParse.h"
#include "scriptcompiler/QsScan.h"
#include "scriptcompiler/QsStrStream.h"
#include "scriptcompiler/QscDebugRecorder.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cassert>

QsCompiler::QsCompiler() {
    Init();
}

QsCompiler::QsCompiler(QsActionsContainerInfo* info) {
    if (info) {
        m_moduleNumber = static_cast<int>(info->moduleNumber);
        if (info->moduleName)
            m_moduleName = info->moduleName;
        m_scriptTag = info->scriptTag;
        for (int i = 0; i < info->breakpointCount && info->breakpoints; ++i)
            m_breakpoints.emplace_back(info->breakpoints[i], false);
    }
    Init();
}

bool QsCompiler::s_needBkptWarning = false;

QsCompiler::~QsCompiler() {
    ResetState();
}

QsNode* QsCompiler::MakeNode(QsNodeKind kind, int line) {
    QsNode* node = m_nodes.Make(kind, line);
    node->module = m_scan->GetTopStream() ? m_scan->GetModuleNumber() : m_moduleNumber;
    return node;
}

void QsCompiler::Init() {
    m_scriptVersion = 2;
    m_actionType = 0;
    m_root = nullptr;
    m_options = 1;
    m_playerVersion = 0;
    m_initClipOrder = -1;
    m_scan = std::make_unique<QsScan>(this);
    m_parse = std::make_unique<QsParse>(this, m_scan.get());
    m_lastError.reset();
}

bool QsCompiler::ParseString(int actionType, const unsigned short* text, unsigned long options, QsNode** out,
                             int playerVersion, int scriptVersion) {
    m_playerVersion = playerVersion ? playerVersion : 8;
    m_actionType = actionType;
    m_scriptVersion = scriptVersion ? scriptVersion : (m_playerVersion < 7 ? 1 : 2);
    ResetState();
    *out = nullptr;
    unsigned long mode = options & kQsOptionParseModeMask;
    if (mode == 0) {
        QsNode* node = MakeNode(kQsString, 1);
        node->text = text;
        *out = node;
        return true;
    }
    m_options = options;
    m_features = m_parse->IsFeatureSupported(kQsFeatureRuntimeNumberMinMax) ? 1 : 0;
    m_scan->ClearStreamStack();
    m_scan->ResetInitClipDepth();
    m_parse->ResetState();
    m_scan->PushStream(std::make_unique<QsStrStream>(text, m_moduleName, m_moduleNumber, m_scriptTag));
    switch (mode) {
    case kQsParseExpression:
    case kQsParseTargetPath:
        m_root = m_parse->CompileExpression();
        break;
    case kQsParseAssignable:
        m_root = m_parse->CompileLValue();
        break;
    case kQsParseParameters:
        m_root = m_parse->CompileParameterList();
        break;
    default:
        m_root = m_parse->CompileScript();
        break;
    }
    if (m_root && !ErrorsExist(false))
        *out = m_root;
    return !ErrorsExist(true);
}

void QsCompiler::Report(bool isWarning, QsStream* stream, int number, int line, const unsigned short* arg1,
                        const unsigned short* arg2, const unsigned short* arg3) {
    // Only the first report of a line is kept, but an error is never hidden by a warning.
    if (m_lastError && m_lastError->GetLine() == line && (isWarning || !m_lastError->IsWarning()))
        return;
    auto error = std::make_unique<QsError>(isWarning);
    error->SetErrorNumber(static_cast<unsigned>(number));
    error->SetLine(line);
    if (!m_fileName.empty())
        error->SetFileName(m_fileName.c_str());
    if (auto* textStream = dynamic_cast<QsStrStream*>(stream); textStream && line > 0) {
        const unsigned short* p = textStream->GetText();
        for (int skipped = 1; skipped < line && *p; ++p) {
            if (*p == 13) {
                if (p[1] == 10)
                    ++p;
                ++skipped;
            } else if (*p == 10) {
                ++skipped;
            }
        }
        if (*p) {
            const unsigned short* end = p;
            while (*end && *end != 13 && *end != 10)
                ++end;
            char16string source(p, end);
            error->SetErrorSource(source.c_str());
        }
    }
    char16string message = QsMessages::FormatMessage(number, arg1, arg2, arg3);
    error->SetErrorMessage(message.c_str());
    if (stream && !stream->GetPath().empty())
        error->SetFileName(stream->GetPath().c_str());
    m_lastError = std::move(error);
    if (isWarning)
        ++m_warningCount;
    else
        ++m_errorCount;
    ReportError(m_lastError.get());
}

bool QsCompiler::ErrorsExist(bool includeWarnings) const {
    return m_errorCount > 0 || (includeWarnings && m_warningCount > 0);
}

void QsCompiler::RequireOrvex(int version) {
    if (m_playerVersion >= version)
        return;
    int number = version == 4   ? kQsMsgStatementNeedsPlayer4
                 : version == 5 ? kQsMsgStatementNeedsPlayer5
                 : version == 6 ? kQsMsgStatementNeedsPlayer6
                 : version == 7 ? kQsMsgStatementNeedsPlayer7
                                : 0;
    ReportError(m_scan->GetTopStream(), number, m_scan->GetLineNumber());
}

void QsCompiler::ExprRequireOrvex(int version) {
    if (m_playerVersion >= version)
        return;
    int number = version == 4   ? kQsMsgOperatorNeedsPlayer4
                 : version == 5 ? kQsMsgOperatorNeedsPlayer5
                 : version == 6 ? kQsMsgOperatorNeedsPlayer6
                 : version == 7 ? kQsMsgOperatorNeedsPlayer7
                                : 0;
    ReportError(m_scan->GetTopStream(), number, m_scan->GetLineNumber());
}

void QsCompiler::RequireQSVersion(int version) {
    assert(version == 1 || version == 2);
    if (m_scriptVersion >= version)
        return;
    ReportError(m_scan->GetTopStream(), version == 1 ? kQsMsgNeedsScriptVersion1 : kQsMsgNeedsScriptVersion2,
                m_scan->GetLineNumber());
}

void QsCompiler::FreeNodes() {
    m_nodes.Clear();
    m_root = nullptr;
}

void QsCompiler::ResetState() {
    FreeNodes();
    m_lastError.reset();
    m_errorCount = 0;
    m_warningCount = 0;
    m_includedFiles.clear();
    ClearDebugInfo();
}

void QsCompiler::CleanCompiler() {
    m_scan->ClearStreamStack();
    m_parse->ResetState();
}

char16string QsCompiler::ResolveInclude(const char16string& path, const char16string&) {
    return path;
}

void QsCompiler::ReportError(QsError*) {}

void QsCompiler::SetDebugRecorder(QscDebugRecorder* recorder, int key) {
    m_debugRecorder = recorder;
    m_moduleKey = key;
}

void QsCompiler::AddScript(int module, const unsigned short* name, const unsigned short* text, unsigned tag) {
    if (m_debugScripts.count(module))
        return;
    QscQsScript& script = m_debugScripts[module];
    script.module = module;
    script.name = name ? name : char16string();
    script.text = text ? text : char16string();
    script.scriptTag = tag;
}

void QsCompiler::AddDebugOffset(int module, int line, int byteOffset) {
    if (module <= 0 && line <= 0)
        return;
    for (auto& breakpoint : m_breakpoints) {
        if (breakpoint.first == line) {
            breakpoint.second = true;
            break;
        }
    }
    auto it = m_debugOffsetsByPosition.find(byteOffset);
    if (it == m_debugOffsetsByPosition.end()) {
        m_debugOffsetsByPosition.emplace(byteOffset, m_debugOffsets.size());
        m_debugOffsets.push_back(QsDebugOffset{module, line, byteOffset});
        return;
    }
    QsDebugOffset& offset = m_debugOffsets[it->second];
    if (line > offset.line)
        offset.line = line;
}

void QsCompiler::AdjustDebugOffsets(int from, int to, int delta) {
    m_debugOffsetsByPosition.clear();
    for (size_t i = 0; i < m_debugOffsets.size(); ++i) {
        QsDebugOffset& offset = m_debugOffsets[i];
        if (offset.offset >= from && offset.offset < to)
            offset.offset += delta;
        m_debugOffsetsByPosition[offset.offset] = i;
    }
}

void QsCompiler::WriteDebugInfo() {
    if (m_debugRecorder) {
        for (const auto& entry : m_debugScripts)
            m_debugRecorder->AddScript(m_moduleKey, entry.second);
        for (const auto& offset : m_debugOffsets)
            m_debugRecorder->AddOffset(m_moduleKey, offset);
        for (const auto& [line, hit] : m_breakpoints) {
            if (hit)
                m_debugRecorder->AddBreakpoint(m_moduleKey,
                                               (static_cast<unsigned long>(line) & 0xFFFF) << 16 |
                                                   (static_cast<unsigned long>(m_moduleNumber) & 0xFFFF));
            else
                s_needBkptWarning = true;
        }
    }
    ClearDebugInfo();
}

// The container's breakpoints stay, so that a second compile of it finds them again.
void QsCompiler::ClearDebugInfo() {
    m_debugScripts.clear();
    m_debugOffsets.clear();
    m_debugOffsetsByPosition.clear();
    for (auto& breakpoint : m_breakpoints)
        breakpoint.second = false;
}
