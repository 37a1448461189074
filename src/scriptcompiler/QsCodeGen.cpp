#include "scriptcompiler/QsCodeGen.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsCodeGenActions.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QscText.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Far more actions than any script compiles to; beyond it the compile fails as too large.
constexpr int kMaxActionBytes = 16 << 20;

// The kinds of the timeline and clip actions, which leave no value in the player.
bool IsBuiltInAction(int kind) {
    switch (kind) {
    case kQsSetVariable:
    case kQsGoto:
    case kQsSetProperty:
    case kQsToggleQuality:
    case kQsStopSounds:
    case kQsPlay:
    case kQsStop:
    case kQsStartDrag:
    case kQsStopDrag:
    case kQsCloneSprite:
    case kQsRemoveSprite:
    case kQsTrace:
    case kQsFSCommand:
    case kQsGetURL:
    case kQsLoadMovie:
    case kQsUnloadMovie:
    case kQsPrint:
    case kQsCall:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- constant pool ------------------------------------------------------------------------

void QsConstantPool::Reset() {
    m_strings.clear();
    m_indices.clear();
    m_bodySize = 2;
    m_repeated = false;
}

void QsConstantPool::Add(const char16string& text, size_t outputBytes) {
    if (m_indices.count(text)) {
        m_repeated = true;
        return;
    }
    if (m_strings.size() > 65535 || m_bodySize + outputBytes + 1 > 65535)
        return;
    m_indices.emplace(text, static_cast<unsigned short>(m_strings.size()));
    m_strings.push_back(text);
    m_bodySize += outputBytes + 1;
}

bool QsConstantPool::Lookup(const char16string& text, unsigned short& index) const {
    auto it = m_indices.find(text);
    if (it == m_indices.end())
        return false;
    index = it->second;
    return true;
}

// --- stack frames -------------------------------------------------------------------------

QsStackFrame::QsStackFrame(int player, bool function2)
    : useFunction2(function2), caseSensitive(player >= 7), lastRegister(function2 ? 254 : 3) {}

char16string QsStackFrame::Key(const char16string& name) const {
    return caseSensitive ? name : QsFoldCase(name);
}

int QsStackFrame::Lookup(const char16string& name) const {
    auto it = registerOf.find(Key(name));
    return it == registerOf.end() ? -1 : it->second;
}

void QsStackFrame::SetRegister(int number, const char16string& name, bool preset) {
    registerOf[Key(name)] = number;
    names[static_cast<size_t>(number)] = name;
    if (number + 1 > registerCount)
        registerCount = number + 1;
    if (preset)
        live[static_cast<size_t>(number)] = true;
}

// --- set-up and hooks ---------------------------------------------------------------------

QsCodeGen::QsCodeGen(QuillscriptCompiler* facade, int actionType, int playerVersion, ActionRecorder* recorder,
                     QscDebugRecorder* debugRecorder, QsActionsContainerInfo* info, unsigned long options,
                     int scriptVersion)
    : QsCompiler(info), m_facade(facade), m_recorder(recorder), m_sink(recorder->GetSink()),
      m_optimizer(this), m_nextScriptVersion(scriptVersion) {
    m_math.SetGenerator(this);
    SetDebugRecorder(debugRecorder, static_cast<int>(m_sink->GetRandomIdentifier()));
    SetOptions(options);
    m_compileType = actionType;
    m_compilePlayer = playerVersion;
}

char16string QsCodeGen::ResolveInclude(const char16string& path, const char16string& includingFile) {
    return m_facade->ResolveInclude(path.c_str(), includingFile.c_str());
}

void QsCodeGen::ReportError(QsError* error) {
    m_facade->ReportError(error);
}

void QsCodeGen::ReportString(const unsigned short* text) {
    m_facade->ReportString(text);
}

int QsCodeGen::GetFeatureSupport(const unsigned short* feature) {
    return m_facade->GetFeatureSupport(feature);
}

bool QsCodeGen::GetMathXML(char16string& xml) {
    return m_facade->GetMathXML(xml);
}

bool QsCodeGen::AllowEvalOnLeftSide() const {
    return m_facade->AllowEvalOnLeftSide();
}

// --- output -------------------------------------------------------------------------------

void QsCodeGen::Action(int code) {
    if (m_output)
        m_recorder->BeginAction(code);
}

void QsCodeGen::Byte(unsigned char value) {
    if (m_output)
        m_sink->PutByte(value);
}

void QsCodeGen::Word(uint16_t value) {
    if (m_output)
        m_sink->PutWord(value);
}

void QsCodeGen::DWord(uint32_t value) {
    if (m_output)
        m_sink->PutDWord(value);
}

std::string QsCodeGen::Encode(const char16string& text) const {
    return GetPlayerVersion() >= 6 ? QscText::EncodeUTF8(text.data(), text.size())
                                   : QscText::EncodeCP1252(text.data(), text.size());
}

void QsCodeGen::PutString(const char16string& text) {
    if (m_output)
        m_sink->PutString(Encode(text).c_str());
}

void QsCodeGen::GeneratePush(unsigned char type, int size) {
    if (!m_output)
        return;
    long payload = static_cast<long>(m_sink->GetPos()) - m_recorder->GetPendingLengthPosition() - 1 + size;
    // With debug information every value gets its own Push, so each statement starts an action.
    bool merge = GetPlayerVersion() >= 5 && !GetDebugRecorder() &&
                 m_recorder->GetLastActionCode() == kActionPush && payload <= 32767;
    if (!merge)
        m_recorder->BeginAction(kActionPush);
    m_sink->PutByte(type);
}

void QsCodeGen::PushString(const char16string& text) {
    if (!m_output) {
        m_pool.Add(text, Encode(text).size());
        return;
    }
    unsigned short index = 0;
    if (GetPlayerVersion() >= 5 && m_pool.Lookup(text, index)) {
        if (index > 255) {
            GeneratePush(kPushConstant16, 2);
            Word(index);
        } else {
            GeneratePush(kPushConstant8, 1);
            Byte(static_cast<unsigned char>(index));
        }
        return;
    }
    std::string bytes = Encode(text);
    // A value longer than a Push can hold still goes out whole: the length check reports it.
    GeneratePush(kPushString, static_cast<int>(std::min<size_t>(bytes.size() + 1, 0x7FFFFFF)));
    m_sink->PutString(bytes.c_str());
}

void QsCodeGen::PushNumber(double value) {
    if (GetPlayerVersion() < 5) {
        PushString(QsOptimizer::FormatNumber(value));
        return;
    }
    bool integral = !std::isnan(value) && value != 0.0 && value >= -2147483648.0 && value <= 2147483647.0 &&
                    value == static_cast<double>(static_cast<int32_t>(value));
    if (integral) {
        GeneratePush(kPushInteger, 4);
        DWord(static_cast<uint32_t>(static_cast<int32_t>(value)));
        return;
    }
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    GeneratePush(kPushDouble, 8);
    DWord(static_cast<uint32_t>(bits >> 32));
    DWord(static_cast<uint32_t>(bits));
}

void QsCodeGen::PushRegister(int number) {
    GeneratePush(kPushRegister, 1);
    Byte(static_cast<unsigned char>(number));
}

void QsCodeGen::PushUndefined() {
    GeneratePush(kPushUndefined, 0);
}

void QsCodeGen::PushNull() {
    GeneratePush(kPushNull, 0);
}

void QsCodeGen::PushBool(bool value) {
    GeneratePush(kPushBoolean, 1);
    Byte(value ? 1 : 0);
}

int QsCodeGen::InsertFixUp() {
    int position = m_output ? m_sink->GetPos() : 0;
    Word(0);
    return position;
}

void QsCodeGen::PatchWordAt(int position, long value) {
    if (!m_output)
        return;
    int here = m_sink->GetPos();
    m_sink->SetPos(position);
    m_sink->PutWord(static_cast<unsigned short>(value & 0xFFFF));
    m_sink->SetPos(here);
}

void QsCodeGen::FixUpToThere(int position, int target) {
    if (!m_output)
        return;
    long offset = static_cast<long>(target) - (position + 2);
    if (offset < -32768 || offset > 32767)
        GenerateError(kQsMsgBranchOutOfRange);
    PatchWordAt(position, offset);
}

int QsCodeGen::InsertFixUpMarker() {
    int position = InsertFixUp();
    if (!m_output)
        return -1;
    m_markers.push_back(position);
    return static_cast<int>(m_markers.size()) - 1;
}

void QsCodeGen::FixUpMarkerToHere(int marker) {
    if (marker < 0 || !m_output)
        return;
    FixUpToHere(m_markers[static_cast<size_t>(marker)]);
    m_markers[static_cast<size_t>(marker)] = -1;
}

int QsCodeGen::EnsureBranchLimit(int start, QsNode* member) {
    if (!m_output)
        return 0;
    int repairs = 0;
    for (size_t i = 0; i < m_markers.size(); ++i) {
        if (m_markers[i] < 0)
            continue;
        int distance = m_sink->GetPos() - m_markers[i];
        if (static_cast<uint32_t>(distance) + 32765u <= 65534u)
            continue;
        EndAction();
        int end = m_sink->GetPos();
        std::vector<unsigned char> moved(m_sink->GetBuffer() + start, m_sink->GetBuffer() + end);
        if (moved.size() > 32767) {
            char16string prefix = m_className.empty() ? char16string() : m_className + QsWide(": ");
            bool namedFunction = member && member->kind == kQsFunction && !member->text.empty();
            char16string what =
                namedFunction ? member->text : QsWide(std::to_string(member ? member->line : 0).c_str());
            int number = namedFunction                           ? kQsMsgMemberFunctionTooLong
                         : member && member->kind == kQsFunction ? kQsMsgUnnamedFunctionTooLong
                                                                 : kQsMsgMemberTooLong;
            ReportWarning(nullptr, number, member ? member->line : m_statementLine, prefix.c_str(),
                          what.c_str());
        }
        m_sink->SetPos(start);
        m_sink->Truncate(start);
        m_recorder->ClearLastActionCode();
        // The far branch now lands on a jump to its target; the code jumps over it.
        Action(kActionJump);
        int over = InsertFixUp();
        FixUpToHere(m_markers[i]);
        Action(kActionJump);
        m_markers[i] = InsertFixUp();
        FixUpToHere(over);
        EndAction();
        int shift = m_sink->GetPos() - start;
        AdjustDebugOffsets(start, end, shift);
        start = m_sink->GetPos();
        m_sink->PutData(moved.data(), static_cast<int>(moved.size()));
        m_recorder->ClearLastActionCode();
        ++repairs;
    }
    return repairs;
}

void QsCodeGen::FixUpToHere(int position) {
    if (!m_output)
        return;
    FixUpToThere(position, m_sink->GetPos());
    m_recorder->ClearLastActionCode();
}

void QsCodeGen::ShowWarning(int number) {
    ++m_warningsShown;
    if (m_output)
        m_facade->ShowWarning(number);
}

void QsCodeGen::GenerateError(int number) {
    if (!m_output || m_overflowReported)
        return;
    m_overflowReported = true;
    QsCompiler::ReportError(nullptr, number, m_statementLine);
}

void QsCodeGen::EndAction() {
    if (!m_output)
        return;
    m_recorder->BeginAction(0);
    m_sink->SetPos(m_sink->GetPos() - 1);
    m_sink->Truncate(m_sink->GetPos());
}

void QsCodeGen::CheckOverflow() {
    if (m_output && m_recorder->Overflowed()) {
        m_recorder->ClearOverflow();
        GenerateError(kQsErrorActionTooLarge);
    }
}

// --- the compile --------------------------------------------------------------------------

int QsCodeGen::ParseStep(const unsigned short* text, bool& warnings, bool generate) {
    QsNode* tree = nullptr;
    unsigned long options = GetOptions() | kQsOptionResolveIncludes | kQsParseScript;
    if (GetDebugRecorder())
        options |= kQsOptionDebug;
    ParseString(m_compileType, text, options, &tree, m_compilePlayer, m_nextScriptVersion);
    if (ErrorsExist(false))
        return -1;
    if (ErrorsExist(true))
        warnings = true;
    if (!generate || !tree)
        return 0;
    if (m_compileType == QuillscriptCompiler::kClassFile)
        tree = WrapClassDefinitions(tree);
    return GenerateAll(tree);
}

QsNode* QsCodeGen::MakeOperNode(int code, QsNode* a, QsNode* b, int line) {
    QsNode* node = MakeNode(kQsOper, line);
    node->code = code;
    node->SetKids({a, b, nullptr});
    return node;
}

QsNode* QsCodeGen::MakeGlobalReference(const char16string& dotted, int line) {
    QsNode* reference = MakeNode(kQsVariable, line);
    reference->text = QsWide("_global");
    size_t begin = 0;
    while (begin <= dotted.size()) {
        size_t end = std::min(dotted.find('.', begin), dotted.size());
        QsNode* member = MakeNode(kQsString, line);
        member->text = dotted.substr(begin, end - begin);
        QsNode* access = MakeNode(kQsArrayReference, line);
        access->code = '.';
        access->AddChild(reference);
        access->AddChild(member);
        reference = access;
        begin = end + 1;
    }
    return reference;
}

// if (!reference) { body }, as an expression statement's block.
QsNode* QsCodeGen::MakeGuard(QsNode* reference, QsNode* body, int line) {
    QsNode* block = MakeNode(kQsList, line);
    block->AddChild(body);
    QsNode* guard = MakeNode(kQsIf, line);
    guard->AddChild(MakeOperNode(kQsOpNot, reference, nullptr, line));
    guard->AddChild(block);
    guard->AddChild(nullptr);
    guard->statement = true;
    return guard;
}

QsNode* QsCodeGen::WrapClassDefinitions(QsNode* tree) {
    if (tree->kind != kQsList)
        return tree;
    QsNode* wrapped = MakeNode(kQsList, tree->line);
    for (QsNode* statement : tree->Kids()) {
        if (!statement || (statement->kind != kQsClass && statement->kind != kQsInterface)) {
            wrapped->AddChild(statement);
            continue;
        }
        // The package objects first: if (!_global.a) { _global.a = new Object(); } for a, a.b, ...
        const char16string& name = statement->text;
        int line = statement->line;
        for (size_t dot = name.find('.'); dot != char16string::npos; dot = name.find('.', dot + 1)) {
            char16string package = name.substr(0, dot);
            QsNode* object = MakeNode(kQsVariable, line);
            object->text = QsWide("Object");
            QsNode* construct = MakeNode(kQsCallFunction, line);
            construct->flags = 1;
            construct->AddChild(object);
            construct->AddChild(MakeNode(kQsList, line));
            QsNode* store = MakeOperNode(kQsOpAssign, MakeGlobalReference(package, line), construct, line);
            store->statement = true;
            store->origin = kQsOriginStatement;
            wrapped->AddChild(MakeGuard(MakeGlobalReference(package, line), store, line));
        }
        wrapped->AddChild(MakeGuard(MakeGlobalReference(name, line), statement, line));
    }
    return wrapped;
}

int QsCodeGen::GeneratePackage(QsNode* tree) {
    SetPlayerVersion(m_compilePlayer);
    return GenerateAll(tree);
}

int QsCodeGen::GenerateAll(QsNode* tree) {
    int start = m_sink->GetPos();
    m_clipEventFlags = 0;
    m_loops.clear();
    m_frames.clear();
    m_markers.clear();
    m_output = true;
    m_tellTarget = false;
    m_overflowReported = false;
    m_recorder->ClearOverflow();
    tree = m_optimizer.Optimize(tree);
    if (GetOptions() & kQsOptionStrict) {
        Action(kActionStrictMode);
        Byte(1);
    }
    if (!m_recorder->InButtonMode() && !m_recorder->InClipActionMode()) {
        GenerateConstantPool(tree);
        GenerateFunctions(tree);
    }
    GenerateStatement(tree);
    if (!m_recorder->InButtonMode() && !m_recorder->InClipActionMode())
        EndAction();
    CheckOverflow();
    if (GetDebugRecorder())
        WriteDebugInfo();
    if (ErrorsExist(false)) {
        m_sink->Truncate(start);
        m_recorder->ResetRecords();
        m_clipEventFlags = 0;
        return -1;
    }
    return m_sink->GetPos() - start;
}

void QsCodeGen::GenerateConstantPool(QsNode* tree) {
    if (GetPlayerVersion() < 5)
        return;
    m_pool.Reset();
    m_output = false;
    GenerateFunctions(tree);
    GenerateStatement(tree);
    m_output = true;
    if (!m_pool.IsRepeated()) {
        m_pool.Reset();
        return;
    }
    Action(kActionConstantPool);
    Word(static_cast<uint16_t>(m_pool.Count()));
    for (size_t i = 0; i < m_pool.Count(); ++i)
        PutString(m_pool.At(i));
}

void QsCodeGen::GenerateFunctions(QsNode* node) {
    if (!node)
        return;
    if (node->kind == kQsFunction) {
        if (!node->text.empty())
            GenerateFunction(node);
        return;
    }
    // Named functions are defined first wherever they stand among the statements.
    switch (node->kind) {
    case kQsList:
    case kQsIf:
    case kQsWhile:
    case kQsDoWhile:
    case kQsFor:
    case kQsForIn:
    case kQsSwitch:
    case kQsCase:
    case kQsWith:
    case kQsTellTarget:
    case kQsIfFrameLoaded:
    case kQsTryCatch:
    case kQsCatch:
        for (QsNode* kid : node->Kids()) {
            if (kid && kid->kind != kQsOper && kid->kind != kQsCallFunction)
                GenerateFunctions(kid);
        }
        break;
    default:
        break;
    }
}

bool QsCodeGen::LeavesValue(const QsNode* node) const {
    switch (node->kind) {
    case kQsOper:
        return !QsIsStoreOperator(node->code);
    case kQsNumber:
    case kQsGroup:
    case kQsString:
    case kQsProperty:
    case kQsVariable:
    case kQsArrayReference:
    case kQsSubstring:
    case kQsStringLength:
    case kQsCharToAscii:
    case kQsAsciiToChar:
    case kQsConstant:
    case kQsDelete:
    case kQsCallFunction:
    case kQsFSCommand2:
        return true;
    case kQsFunction:
        return node->text.empty();
    default:
        return false;
    }
}

void QsCodeGen::GenerateStatement(QsNode* node) {
    if (!node)
        return;
    int savedLine = m_statementLine;
    m_statementLine = node->line;
    if (node->kind == kQsList) {
        for (QsNode* kid : node->Kids()) {
            GenerateStatement(kid);
            CheckOverflow();
        }
    } else {
        GenerateDebugOffset(node);
        node->origin = kQsOriginStatement;
        GenerateNode(node);
        if (LeavesValue(node))
            Action(kActionPop);
    }
    m_statementLine = savedLine;
}

void QsCodeGen::GenerateDebugOffset(const QsNode* node, bool classMember) {
    if (!node || !GetDebugRecorder() || !m_output || !node->statement || node->kind == kQsComment ||
        (node->kind == kQsFunction && !classMember))
        return;
    int offset = m_sink->GetPos();
    // The next action first writes the 4-byte header of a condition record.
    if (m_recorder->InButtonMode() && !m_recorder->IsRecordOpen())
        offset += 4;
    AddDebugOffset(node->module, node->line, offset);
}

void QsCodeGen::GenerateOptimized(QsNode* node) {
    GenerateNode(m_optimizer.Optimize(node));
}

void QsCodeGen::GenerateDummyReturn(QsNode* node) {
    if (node && node->origin == 0 && GetPlayerVersion() >= 5)
        PushUndefined();
}

void QsCodeGen::GenerateNegatedCondition(QsNode* condition) {
    GenerateOptimized(
        MakeOperNode(kQsOpWordNot, condition, nullptr, condition ? condition->line : m_statementLine));
}

void QsCodeGen::GenerateNode(QsNode* node) {
    if (!node)
        return;
    // Output positions are ints, and an operator that generates an operand twice (a modulo before
    // player 5) doubles the output with every level of nesting: a short text could ask for more.
    if (m_output && m_sink->GetPos() > kMaxActionBytes) {
        GenerateError(kQsErrorActionTooLarge);
        return;
    }
    int player = GetPlayerVersion();
    int warnings = m_warningsShown;
    switch (node->kind) {
    case kQsOper:
        GenerateOper(node);
        break;
    case kQsNumber:
        PushNumber(node->value);
        break;
    case kQsGroup:
        GenerateNode(node->Kid(0));
        break;
    case kQsString:
        PushString(node->text);
        break;
    case kQsProperty:
    case kQsVariable:
    case kQsArrayReference:
        GenerateFetch(node);
        break;
    case kQsSubstring:
    case kQsStringLength:
    case kQsCharToAscii:
    case kQsAsciiToChar:
        GenerateStringBuiltIn(node);
        break;
    case kQsList:
        for (QsNode* kid : node->Kids())
            GenerateStatement(kid);
        break;
    case kQsConstant:
        GenerateConstant(node);
        break;
    case kQsCallFunction:
        GenerateCallFunction(node);
        break;
    case kQsIf:
        GenerateIf(node);
        break;
    case kQsWhile:
        GenerateWhile(node);
        break;
    case kQsDoWhile:
        GenerateDoWhile(node);
        break;
    case kQsFor:
        GenerateFor(node);
        break;
    case kQsForIn:
        GenerateForIn(node);
        break;
    case kQsSwitch:
        GenerateSwitch(node);
        break;
    case kQsWith:
        GenerateWith(node);
        break;
    case kQsTellTarget:
        GenerateTellTarget(node);
        break;
    case kQsIfFrameLoaded:
        GenerateIfFrameLoaded(node);
        break;
    case kQsGoto:
        GenerateGoto(node);
        break;
    case kQsGetURL:
        GenerateGetURL(node);
        break;
    case kQsLoadMovie:
        GenerateLoadMovie(node);
        break;
    case kQsUnloadMovie:
        GenerateUnloadMovie(node);
        break;
    case kQsPrint:
        GeneratePrint(node);
        break;
    case kQsDeclareVars:
        GenerateDeclareVars(node);
        break;
    case kQsReturn:
        GenerateReturn(node);
        break;
    case kQsTryCatch:
        GenerateTryCatch(node);
        break;
    case kQsOnMouseEvent:
        GenerateOnMouseEvent(node);
        break;
    case kQsOnClipEvent:
        GenerateOnClipEvent(node);
        break;
    case kQsClass:
        GenerateClass(node);
        break;
    case kQsInterface:
        GenerateInterface(node);
        break;
    case kQsThrow:
        GenerateThrow(node);
        break;
    case kQsFunction:
        // Named functions were defined ahead of the statements around them.
        if (node->text.empty())
            GenerateFunction(node);
        break;
    case kQsBreak:
        GenerateBreak();
        break;
    case kQsContinue:
        GenerateContinue();
        break;
    case kQsDelete:
        GenerateDelete(node);
        break;
    case kQsCall:
        GenerateCall(node);
        break;
    case kQsFSCommand2:
        GenerateFSCommand2(node);
        break;
    case kQsStrict:
    case kQsEmpty:
    case kQsComment:
    case kQsInclude:
    case kQsInitClip:
    case kQsEndClip:
    case kQsCase:
    case kQsLocalVar:
    case kQsCatch:
    case kQsImport:
    case kQsAttributes:
        break;
    default:
        GenerateBuiltIn(node);
        break;
    }
    // The actions leave no value; one used as a value gets the player 4 placeholder, unless the
    // action was refused with a warning. Later players get undefined from the generators.
    if (player == 4 && node->origin == 0 && warnings == m_warningsShown && IsBuiltInAction(node->kind))
        PushString(char16string());
}

void QsCodeGen::PopLoop(LoopItem& item) {
    for (int fixUp : item.breaks)
        FixUpToHere(fixUp);
}
