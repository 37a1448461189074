#include "scriptcompiler/QsCodeGen.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QscText.h"
#include "scriptcompiler/QuillscriptCompiler.h"
#include "utility/OrvexNumber.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Far more actions than any script compiles to; beyond it the compile fails as too large.
constexpr int kMaxActionBytes = 16 << 20;

enum ActionCode : int {
    kActionNextFrame = 0x04,
    kActionPrevFrame = 0x05,
    kActionPlay = 0x06,
    kActionStop = 0x07,
    kActionToggleQuality = 0x08,
    kActionStopSounds = 0x09,
    kActionAdd = 0x0A,
    kActionSubtract = 0x0B,
    kActionMultiply = 0x0C,
    kActionDivide = 0x0D,
    kActionEquals = 0x0E,
    kActionLess = 0x0F,
    kActionAnd = 0x10,
    kActionOr = 0x11,
    kActionNot = 0x12,
    kActionStringEquals = 0x13,
    kActionStringLength = 0x14,
    kActionStringExtract = 0x15,
    kActionPop = 0x17,
    kActionToInteger = 0x18,
    kActionGetVariable = 0x1C,
    kActionSetVariable = 0x1D,
    kActionSetTarget2 = 0x20,
    kActionStringAdd = 0x21,
    kActionGetProperty = 0x22,
    kActionSetProperty = 0x23,
    kActionCloneSprite = 0x24,
    kActionRemoveSprite = 0x25,
    kActionTrace = 0x26,
    kActionStartDrag = 0x27,
    kActionEndDrag = 0x28,
    kActionStringLess = 0x29,
    kActionThrow = 0x2A,
    kActionCastOp = 0x2B,
    kActionImplementsOp = 0x2C,
    kActionFSCommand2 = 0x2D,
    kActionRandomNumber = 0x30,
    kActionMBStringLength = 0x31,
    kActionCharToAscii = 0x32,
    kActionAsciiToChar = 0x33,
    kActionGetTime = 0x34,
    kActionMBStringExtract = 0x35,
    kActionMBCharToAscii = 0x36,
    kActionMBAsciiToChar = 0x37,
    kActionDelete = 0x3A,
    kActionDelete2 = 0x3B,
    kActionDefineLocal = 0x3C,
    kActionCallFunction = 0x3D,
    kActionReturn = 0x3E,
    kActionModulo = 0x3F,
    kActionNewObject = 0x40,
    kActionDefineLocal2 = 0x41,
    kActionInitArray = 0x42,
    kActionInitObject = 0x43,
    kActionTypeOf = 0x44,
    kActionTargetPath = 0x45,
    kActionEnumerate = 0x46,
    kActionAdd2 = 0x47,
    kActionLess2 = 0x48,
    kActionEquals2 = 0x49,
    kActionToNumber = 0x4A,
    kActionToString = 0x4B,
    kActionPushDuplicate = 0x4C,
    kActionStackSwap = 0x4D,
    kActionGetMember = 0x4E,
    kActionSetMember = 0x4F,
    kActionIncrement = 0x50,
    kActionDecrement = 0x51,
    kActionCallMethod = 0x52,
    kActionNewMethod = 0x53,
    kActionInstanceOf = 0x54,
    kActionEnumerate2 = 0x55,
    kActionBitAnd = 0x60,
    kActionBitOr = 0x61,
    kActionBitXor = 0x62,
    kActionBitLShift = 0x63,
    kActionBitRShift = 0x64,
    kActionBitURShift = 0x65,
    kActionStrictEquals = 0x66,
    kActionGreater = 0x67,
    kActionStringGreater = 0x68,
    kActionExtends = 0x69,
    kActionGotoFrame = 0x81,
    kActionGetURL = 0x83,
    kActionStoreRegister = 0x87,
    kActionConstantPool = 0x88,
    kActionStrictMode = 0x89,
    kActionWaitForFrame = 0x8A,
    kActionSetTarget = 0x8B,
    kActionGoToLabel = 0x8C,
    kActionWaitForFrame2 = 0x8D,
    kActionDefineFunction2 = 0x8E,
    kActionTry = 0x8F,
    kActionWith = 0x94,
    kActionPush = 0x96,
    kActionJump = 0x99,
    kActionGetURL2 = 0x9A,
    kActionDefineFunction = 0x9B,
    kActionIf = 0x9D,
    kActionCall = 0x9E,
    kActionGotoFrame2 = 0x9F,
};

constexpr int kBranchWarning = 1203;

// Names the player can preload into registers, in its preload order, with their flag bits.
struct Preload {
    const char* name;
    unsigned short preload;
    unsigned short suppress;
};
const Preload kPreloads[] = {{"this", 0x0001, 0x0002},  {"arguments", 0x0004, 0x0008},
                             {"super", 0x0010, 0x0020}, {"_root", 0x0040, 0},
                             {"_parent", 0x0080, 0},    {"_global", 0x0100, 0}};

// The score that puts a preloadable name above every counted one, in the player's order.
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

long PreloadScore(size_t index) {
    return 0x7FFFFFFFL - static_cast<long>(index);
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
            GeneratePush(9, 2);
            Word(index);
        } else {
            GeneratePush(8, 1);
            Byte(static_cast<unsigned char>(index));
        }
        return;
    }
    std::string bytes = Encode(text);
    // A value longer than a Push can hold still goes out whole: the length check reports it.
    GeneratePush(0, static_cast<int>(std::min<size_t>(bytes.size() + 1, 0x7FFFFFF)));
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
        GeneratePush(7, 4);
        DWord(static_cast<uint32_t>(static_cast<int32_t>(value)));
        return;
    }
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    GeneratePush(6, 8);
    DWord(static_cast<uint32_t>(bits >> 32));
    DWord(static_cast<uint32_t>(bits));
}

void QsCodeGen::PushRegister(int number) {
    GeneratePush(4, 1);
    Byte(static_cast<unsigned char>(number));
}

void QsCodeGen::PushUndefined() {
    GeneratePush(3, 0);
}

void QsCodeGen::PushNull() {
    GeneratePush(2, 0);
}

void QsCodeGen::PushBool(bool value) {
    GeneratePush(5, 1);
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
        GenerateError(kBranchWarning);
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
            int number = namedFunction ? 1206 : member && member->kind == kQsFunction ? 1207 : 1208;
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
    unsigned long options = GetOptions() | 0x21;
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
    node->AddChild(a);
    node->AddChild(b);
    node->AddChild(nullptr);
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
    guard->AddChild(MakeOperNode(20, reference, nullptr, line));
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
            QsNode* store = MakeOperNode(36, MakeGlobalReference(package, line), construct, line);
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
    case kQsOper: {
        int code = node->code;
        return !((code >= 36 && code <= 44) || (code >= 65 && code <= 67) || (code >= 46 && code <= 49));
    }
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
    QsNode* negated = MakeNode(kQsOper, condition ? condition->line : m_statementLine);
    negated->code = 19;
    negated->AddChild(condition);
    GenerateOptimized(negated);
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
        GenerateNode(node->Kid(0));
        GenerateNode(node->Kid(1));
        if (node->Kid(2))
            GenerateNode(node->Kid(2));
        else
            PushNumber(-1);
        Action(node->flags ? kActionMBStringExtract : kActionStringExtract);
        break;
    case kQsStringLength:
        GenerateNode(node->Kid(0));
        Action(node->flags ? kActionMBStringLength : kActionStringLength);
        break;
    case kQsCharToAscii:
        GenerateNode(node->Kid(0));
        Action(node->flags ? kActionMBCharToAscii : kActionCharToAscii);
        break;
    case kQsAsciiToChar:
        GenerateNode(node->Kid(0));
        Action(node->flags ? kActionMBAsciiToChar : kActionAsciiToChar);
        break;
    case kQsList:
        for (QsNode* kid : node->Kids())
            GenerateStatement(kid);
        break;
    case kQsConstant:
        switch (node->code) {
        case 0:
        case 1:
            if (player >= 5)
                PushBool(node->code == 0);
            else
                PushString(QsWide(node->code == 0 ? "1" : "0"));
            break;
        case 2:
            PushString(QsWide("\n"));
            break;
        default:
            if (player < 5)
                ShowWarning(7);
            else if (node->code == 3)
                PushNull();
            else
                PushUndefined();
            break;
        }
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
        if (player >= 7) {
            GenerateNode(node->Kid(0));
            Action(kActionThrow);
        }
        break;
    case kQsFunction:
        // Named functions were defined ahead of the statements around them.
        if (node->text.empty())
            GenerateFunction(node);
        break;
    case kQsBreak:
        if (player <= 3) {
            ShowWarning(16);
        } else if (!m_loops.empty()) {
            Action(kActionJump);
            m_loops.back().breaks.push_back(InsertFixUp());
        }
        break;
    case kQsContinue:
        if (player <= 3) {
            ShowWarning(17);
            break;
        }
        for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
            if (it->kind == 4)
                continue;
            Action(kActionJump);
            int fixUp = InsertFixUp();
            if (it->kind == 0 || it->kind == 2)
                it->continues.push_back(fixUp);
            else
                FixUpToThere(fixUp, it->start);
            break;
        }
        break;
    case kQsDelete: {
        QsNode* operand = node->Kid(0);
        if (player <= 4) {
            ShowWarning(25);
        } else if (LookupRegisterVariable(operand) >= 0) {
            PushBool(false);
        } else if (operand && operand->kind == kQsArrayReference) {
            GenerateFetch(operand->Kid(0));
            GenerateNode(operand->Kid(1));
            Action(kActionDelete);
        } else {
            GenerateVariableName(operand, false, nullptr);
            Action(kActionDelete2);
        }
        break;
    }
    case kQsCall:
        if (player <= 3) {
            ShowWarning(15);
            break;
        }
        GenerateNode(node->Kid(0));
        Action(kActionCall);
        Word(0);
        GenerateDummyReturn(node);
        break;
    case kQsFSCommand2:
        if (QsNode* args = node->Kid(0)) {
            for (auto it = args->Kids().rbegin(); it != args->Kids().rend(); ++it)
                GenerateNode(*it);
            PushNumber(static_cast<double>(args->GetNumChild()));
        } else {
            PushNumber(0);
        }
        Action(kActionFSCommand2);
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

// --- values and access --------------------------------------------------------------------

bool QsCodeGen::IsConst(const QsNode* node) {
    return IsStringNode(node) || IsNumberNode(node);
}

char16string QsCodeGen::ConstString(const QsNode* node) const {
    if (IsStringNode(node))
        return node->text;
    if (IsNumberNode(node))
        return QsOptimizer::FormatNumber(node->value);
    if (node && node->kind == kQsConstant) {
        switch (node->code) {
        case 0:
            return QsWide("1");
        case 1:
            return QsWide("0");
        case 2:
            return QsWide("\r");
        default:
            return char16string();
        }
    }
    return char16string();
}

double QsCodeGen::ConstNumber(const QsNode* node) const {
    if (IsStringNode(node)) {
        double value = 0.0;
        ConvertStringToDoubleW(node->text.c_str(), &value);
        return value;
    }
    if (IsNumberNode(node))
        return node->value;
    if (node && node->kind == kQsConstant)
        return node->code == 0 ? 1.0 : 0.0;
    return 0.0;
}

int QsCodeGen::LookupRegisterVariable(const QsNode* node) const {
    if (m_frames.empty() || !node || node->kind != kQsVariable || node->extra >= 0)
        return -1;
    return m_frames.back().Lookup(node->text);
}

void QsCodeGen::GenerateFetch(QsNode* node) {
    if (!node)
        return;
    if (node->kind != kQsVariable && node->kind != kQsProperty && node->kind != kQsArrayReference) {
        GenerateNode(node);
        return;
    }
    int reg = LookupRegisterVariable(node);
    if (reg >= 0 && m_frames.back().live[static_cast<size_t>(reg)]) {
        PushRegister(reg);
        return;
    }
    if (GetPlayerVersion() >= 5 && node->kind == kQsArrayReference) {
        GenerateFetch(node->Kid(0));
        GenerateNode(node->Kid(1));
        Action(kActionGetMember);
        return;
    }
    int property = -1;
    GenerateVariableName(node, false, &property);
    if (property < 0) {
        Action(kActionGetVariable);
    } else {
        PushNumber(property);
        Action(kActionGetProperty);
    }
}

void QsCodeGen::GenerateStore(QsNode* target, QsNode* value, bool discard) {
    while (target && target->kind == kQsGroup)
        target = target->Kid(0);
    if (!target)
        return;
    int player = GetPlayerVersion();
    int reg = LookupRegisterVariable(target);
    if (reg >= 0 && m_frames.back().live[static_cast<size_t>(reg)]) {
        GenerateNode(value);
        Action(kActionStoreRegister);
        Byte(static_cast<unsigned char>(reg));
        if (discard)
            Action(kActionPop);
        return;
    }
    if (player >= 5 && target->kind == kQsArrayReference) {
        GenerateFetch(target->Kid(0));
        GenerateNode(target->Kid(1));
        GenerateNode(value);
        if (!discard) {
            Action(kActionStoreRegister);
            Byte(0);
        }
        Action(kActionSetMember);
    } else {
        int property = -1;
        GenerateVariableName(target, false, &property);
        if (property >= 0)
            PushNumber(property);
        GenerateNode(value);
        if (!discard && player >= 5) {
            Action(kActionStoreRegister);
            Byte(0);
        }
        Action(property >= 0 ? kActionSetProperty : kActionSetVariable);
    }
    if (!discard) {
        if (player >= 5)
            PushRegister(0);
        else
            GenerateFetch(target);
    }
}

void QsCodeGen::GenerateVariableName(QsNode* node, bool path, int* property) {
    if (property)
        *property = -1;
    if (!node)
        return;
    switch (node->kind) {
    case kQsVariable:
        if (node->extra >= 0)
            GenerateNode(node->Kid(0));
        else
            PushString(node->text);
        return;
    case kQsArrayReference: {
        const char* separator = GetPlayerVersion() >= 5 ? "." : path ? "/" : ":";
        QsNode* tree = ConvertArrayReference(node, separator, GetPlayerVersion() >= 5 ? nullptr : property);
        if (tree)
            GenerateOptimized(tree);
        return;
    }
    case kQsProperty:
        if (property) {
            if (node->Kid(0))
                GenerateNode(node->Kid(0));
            else
                PushString(char16string());
            *property = node->code;
            return;
        }
        break;
    default:
        break;
    }
    GenerateNode(node);
}

QsNode* QsCodeGen::ConvertArrayReference(QsNode* reference, const char* separator, int* property) {
    QsNode* object = reference->Kid(0);
    QsNode* member = reference->Kid(1);
    char16string sep = QsWide(separator);
    QsNode* base = nullptr;
    if (object && object->kind == kQsVariable && object->extra < 0) {
        base = MakeNode(kQsString, reference->line);
        base->text = object->text;
        if (GetPlayerVersion() < 5) {
            char16string folded = QsFoldCase(object->text);
            if (folded == QsWide("_root")) {
                base->text = QsWide("/");
                if (sep != QsWide(":"))
                    sep.clear();
            } else if (folded == QsWide("_parent")) {
                base->text = QsWide("..");
            } else if (folded == QsWide("_level")) {
                sep.clear();
            }
        }
    } else if (object && object->kind == kQsArrayReference) {
        base = ConvertArrayReference(object, GetPlayerVersion() >= 5 ? "." : "/", property);
    }
    if (IsStringNode(member)) {
        if (property && !member->text.empty() && member->text[0] == '_') {
            int number = QsProperties::GetInstance().LookupProperty(member->text);
            if (number >= 0) {
                *property = number;
                return base;
            }
        }
        if (property)
            *property = -1;
        if (GetPlayerVersion() == 4) {
            char16string folded = QsFoldCase(member->text);
            if (folded == QsWide("scroll") || folded == QsWide("maxscroll"))
                sep = QsWide(".");
        }
    }
    QsNode* separatorNode = MakeNode(kQsString, reference->line);
    separatorNode->text = sep;
    QsNode* left = MakeNode(kQsOper, reference->line);
    left->code = 24;
    left->SetKids({base, separatorNode});
    QsNode* result = MakeNode(kQsOper, reference->line);
    result->code = 24;
    result->SetKids({left, member});
    return result;
}

int QsCodeGen::ResolveFrameNum(QsNode* frame, QsNode* scene) {
    char16string sceneName = ConstString(scene);
    int base = m_facade->ResolveScene(scene ? sceneName.data() : nullptr);
    int64_t n = 0;
    if (IsStringNode(frame)) {
        char16string label = frame->text;
        n = m_facade->ResolveFrame(label.data());
    } else if (IsNumberNode(frame)) {
        n = OrvexToInt32(frame->value);
    } else if (frame) {
        n = 1;
    }
    int64_t result = static_cast<int64_t>(base) + (n > 0 ? n - 1 : 0);
    return static_cast<int>(result & 0xFFFF);
}

// --- operators and calls ------------------------------------------------------------------

void QsCodeGen::GenerateOper(QsNode* node) {
    int player = GetPlayerVersion();
    QsNode* l = node->Kid(0);
    QsNode* r = node->Kid(1);
    QsNode* t = node->Kid(2);
    int add = player <= 4 ? kActionAdd : kActionAdd2;
    int equals = player <= 4 ? kActionEquals : kActionEquals2;
    int less = player <= 4 ? kActionLess : kActionLess2;
    auto binary = [&](int action) {
        GenerateNode(l);
        GenerateNode(r);
        Action(action);
    };
    auto temporary = [&](int code, QsNode* a, QsNode* b) {
        QsNode* tmp = MakeNode(kQsOper, node->line);
        tmp->code = code;
        tmp->SetKids({a, b});
        return tmp;
    };
    bool discard = node->origin != 0;
    switch (node->code) {
    case 0:
        binary(add);
        break;
    case 2:
        binary(kActionSubtract);
        break;
    case 3:
        binary(kActionMultiply);
        break;
    case 4:
        binary(kActionDivide);
        break;
    case 5:
        if (player <= 4) {
            GenerateNode(l);
            GenerateNode(l);
            GenerateNode(r);
            Action(kActionDivide);
            Action(kActionToInteger);
            GenerateNode(r);
            Action(kActionMultiply);
            Action(kActionSubtract);
        } else {
            binary(kActionModulo);
        }
        break;
    case 6:
        PushNumber(0);
        GenerateNode(l);
        Action(kActionSubtract);
        break;
    case 7:
    case 8:
        binary(equals);
        break;
    case 9:
    case 10:
        binary(equals);
        Action(kActionNot);
        break;
    case 11:
        binary(less);
        break;
    case 12:
    case 13:
        if (player <= 5) {
            GenerateNode(r);
            GenerateNode(l);
            Action(less);
        } else {
            binary(kActionGreater);
        }
        if (node->code == 13)
            Action(kActionNot);
        break;
    case 14:
        binary(less);
        Action(kActionNot);
        break;
    case 15:
        binary(kActionAnd);
        break;
    case 17:
        binary(kActionOr);
        break;
    case 16:
    case 18: {
        GenerateNode(l);
        if (player <= 4)
            GenerateNode(l);
        else
            Action(kActionPushDuplicate);
        if (node->code == 16)
            Action(kActionNot);
        Action(kActionIf);
        int fixUp = InsertFixUp();
        Action(kActionPop);
        GenerateNode(r);
        FixUpToHere(fixUp);
        break;
    }
    case 19:
    case 20:
        GenerateNode(l);
        Action(kActionNot);
        break;
    case 21:
        GenerateNode(l);
        if (player >= 5)
            Action(kActionToNumber);
        break;
    case 22:
        GenerateNode(l);
        if (player >= 5)
            Action(kActionToString);
        break;
    case 23:
        binary(kActionStringEquals);
        break;
    case 24:
        binary(kActionStringAdd);
        break;
    case 25:
        binary(kActionStringEquals);
        Action(kActionNot);
        break;
    case 26:
        binary(kActionStringLess);
        break;
    case 27:
    case 28:
        if (player <= 5) {
            GenerateNode(r);
            GenerateNode(l);
            Action(kActionStringLess);
        } else {
            binary(kActionStringGreater);
        }
        if (node->code == 28)
            Action(kActionNot);
        break;
    case 29:
        binary(kActionStringLess);
        Action(kActionNot);
        break;
    case 30: {
        GenerateNode(l);
        Action(kActionIf);
        int f1 = InsertFixUp();
        GenerateNode(t);
        Action(kActionJump);
        int f2 = InsertFixUp();
        FixUpToHere(f1);
        GenerateNode(r);
        FixUpToHere(f2);
        break;
    }
    case 31:
        Action(kActionGetTime);
        break;
    case 33:
        GenerateNode(l);
        Action(kActionRandomNumber);
        break;
    case 34:
        GenerateNode(l);
        Action(kActionToInteger);
        break;
    case 35:
        PushString(QsWide("/:$version"));
        Action(kActionGetVariable);
        break;
    case 36:
        GenerateStore(l, r, discard);
        break;
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 65:
    case 66:
    case 67: {
        static const std::map<int, int> kBase = {{37, 0},  {38, 2},  {39, 3},  {40, 4},  {41, 5}, {42, 57},
                                                 {43, 58}, {44, 59}, {65, 62}, {66, 63}, {67, 64}};
        GenerateStore(l, temporary(kBase.at(node->code), l, r), discard);
        break;
    }
    case 45:
    case 71:
        GenerateNode(l);
        break;
    case 46:
    case 47:
        GenerateStore(l, temporary(node->code == 46 ? 54 : 55, l, nullptr), discard);
        break;
    case 48:
    case 49:
        if (!discard)
            GenerateFetch(l);
        GenerateStore(l, temporary(node->code == 48 ? 54 : 55, l, nullptr), true);
        break;
    case 50:
        GenerateNode(l);
        Action(kActionTargetPath);
        break;
    case 51: {
        size_t count = l ? l->GetNumChild() : 0;
        if (l) {
            for (auto it = l->Kids().rbegin(); it != l->Kids().rend(); ++it)
                GenerateNode(*it);
        }
        PushNumber(static_cast<double>(count));
        Action(kActionInitArray);
        break;
    }
    case 52: {
        size_t count = l ? l->GetNumChild() : 0;
        if (l) {
            for (QsNode* entry : l->Kids()) {
                if (entry && entry->kind == kQsLocalVar) {
                    PushString(entry->text);
                    GenerateNode(entry->Kid(0));
                }
            }
        }
        PushNumber(static_cast<double>(count));
        Action(kActionInitObject);
        break;
    }
    case 53:
        GenerateNode(l);
        Action(kActionTypeOf);
        break;
    case 54:
    case 55:
        GenerateNode(l);
        if (player <= 4) {
            PushNumber(1);
            Action(node->code == 54 ? kActionAdd : kActionSubtract);
        } else {
            Action(node->code == 54 ? kActionIncrement : kActionDecrement);
        }
        break;
    case 56:
        GenerateNode(l);
        Action(kActionPop);
        GenerateNode(r);
        break;
    case 57:
        binary(kActionBitAnd);
        break;
    case 58:
        binary(kActionBitOr);
        break;
    case 59:
        binary(kActionBitXor);
        break;
    case 60:
        GenerateNode(l);
        PushNumber(4294967295.0);
        Action(kActionBitXor);
        break;
    case 61:
        GenerateNode(l);
        Action(kActionPop);
        PushUndefined();
        break;
    case 62:
        binary(kActionBitLShift);
        break;
    case 63:
        binary(kActionBitRShift);
        break;
    case 64:
        binary(kActionBitURShift);
        break;
    case 68:
    case 69:
        if (player <= 3)
            break;
        if (player == 4) {
            binary(IsStringNode(l) || IsStringNode(r) ? kActionStringEquals : kActionEquals);
        } else if (player == 5) {
            // Both operands run before either register is written, so neither can clobber the
            // other's value.
            GenerateNode(l);
            GenerateNode(r);
            Action(kActionStoreRegister);
            Byte(2);
            Action(kActionPop);
            Action(kActionStoreRegister);
            Byte(1);
            Action(kActionTypeOf);
            PushRegister(2);
            Action(kActionTypeOf);
            Action(kActionEquals2);
            Action(kActionIf);
            int f1 = InsertFixUp();
            PushBool(false);
            Action(kActionJump);
            int f2 = InsertFixUp();
            FixUpToHere(f1);
            PushRegister(1);
            PushRegister(2);
            Action(kActionEquals2);
            FixUpToHere(f2);
        } else {
            binary(kActionStrictEquals);
        }
        if (node->code == 69)
            Action(kActionNot);
        break;
    case 70:
        binary(kActionInstanceOf);
        break;
    default:
        break;
    }
}

void QsCodeGen::GenerateCallFunction(QsNode* node) {
    QsNode* callee = node->Kid(0);
    QsNode* args = node->Kid(1);
    int player = GetPlayerVersion();
    bool isNew = node->flags != 0;
    if (!isNew && callee && callee->kind == kQsVariable && callee->text == QsWide("__bytecode__") && args &&
        args->GetNumChild() == 1 && IsStringNode(args->Kid(0)) && !args->Kid(0)->text.empty()) {
        EndAction();
        const char16string& hex = args->Kid(0)->text;
        auto digit = [](unsigned short c) {
            return (c >= '0' && c <= '9')   ? c - '0'
                   : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                   : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                            : -1;
        };
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            int high = digit(hex[i]);
            int low = digit(hex[i + 1]);
            if (high < 0 || low < 0)
                break;
            Byte(static_cast<unsigned char>(high * 16 + low));
        }
        if (m_output)
            m_recorder->ClearLastActionCode();
        return;
    }
    if (player <= 4) {
        bool isRound = callee && callee->kind == kQsArrayReference && callee->Kid(0) &&
                       callee->Kid(0)->kind == kQsVariable &&
                       QsFoldCase(callee->Kid(0)->text) == QsWide("math") && IsStringNode(callee->Kid(1)) &&
                       callee->Kid(1)->text == QsWide("round") && args && !args->Kids().empty();
        if (isRound) {
            GenerateNode(args->Kid(0));
            PushNumber(0.5);
            Action(kActionAdd);
            Action(kActionToInteger);
            return;
        }
        // FIXME: the other Math functions need the math definitions file to expand.
        ShowWarning(28);
        PushString(char16string());
        return;
    }
    size_t count = args ? args->GetNumChild() : 0;
    if (args) {
        for (auto it = args->Kids().rbegin(); it != args->Kids().rend(); ++it)
            GenerateNode(*it);
    }
    PushNumber(static_cast<double>(count));
    int reg = LookupRegisterVariable(callee);
    if (callee && callee->kind == kQsCallFunction) {
        GenerateNode(callee);
        PushUndefined();
        Action(isNew ? kActionNewMethod : kActionCallMethod);
    } else if (callee && callee->kind == kQsArrayReference) {
        GenerateFetch(callee->Kid(0));
        GenerateNode(callee->Kid(1));
        Action(isNew ? kActionNewMethod : kActionCallMethod);
    } else if (reg >= 0) {
        PushRegister(reg);
        PushUndefined();
        Action(isNew ? kActionNewMethod : kActionCallMethod);
    } else {
        GenerateVariableName(callee, false, nullptr);
        Action(isNew ? kActionNewObject : kActionCallFunction);
    }
}

// --- statements ---------------------------------------------------------------------------

void QsCodeGen::GenerateIf(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(10);
        return;
    }
    GenerateNegatedCondition(node->Kid(0));
    Action(kActionIf);
    int m1 = InsertFixUpMarker();
    GenerateStatement(node->Kid(1));
    if (node->Kid(2)) {
        Action(kActionJump);
        int m2 = InsertFixUpMarker();
        FixUpMarkerToHere(m1);
        GenerateStatement(node->Kid(2));
        FixUpMarkerToHere(m2);
    } else {
        FixUpMarkerToHere(m1);
    }
}

void QsCodeGen::GenerateWhile(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(11);
        return;
    }
    m_loops.push_back(LoopItem{1, m_output ? m_sink->GetPos() : 0, {}, {}});
    int top = m_loops.back().start;
    if (m_output)
        m_recorder->ClearLastActionCode();
    GenerateNegatedCondition(node->Kid(0));
    Action(kActionIf);
    int exit = InsertFixUp();
    GenerateStatement(node->Kid(1));
    Action(kActionJump);
    FixUpToThere(InsertFixUp(), top);
    FixUpToHere(exit);
    LoopItem item = std::move(m_loops.back());
    m_loops.pop_back();
    PopLoop(item);
}

void QsCodeGen::GenerateDoWhile(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(12);
        return;
    }
    m_loops.push_back(LoopItem{0, m_output ? m_sink->GetPos() : 0, {}, {}});
    int top = m_loops.back().start;
    if (m_output)
        m_recorder->ClearLastActionCode();
    GenerateStatement(node->Kid(1));
    for (int fixUp : m_loops.back().continues)
        FixUpToHere(fixUp);
    GenerateNode(node->Kid(0));
    Action(kActionIf);
    FixUpToThere(InsertFixUp(), top);
    LoopItem item = std::move(m_loops.back());
    m_loops.pop_back();
    PopLoop(item);
}

void QsCodeGen::GenerateFor(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(14);
        return;
    }
    m_loops.push_back(LoopItem{2, 0, {}, {}});
    GenerateStatement(node->Kid(0));
    int top = m_output ? m_sink->GetPos() : 0;
    m_loops.back().start = top;
    if (m_output)
        m_recorder->ClearLastActionCode();
    int exit = -1;
    if (node->Kid(1)) {
        GenerateNegatedCondition(node->Kid(1));
        Action(kActionIf);
        exit = InsertFixUp();
    }
    GenerateStatement(node->Kid(3));
    for (int fixUp : m_loops.back().continues)
        FixUpToHere(fixUp);
    GenerateStatement(node->Kid(2));
    Action(kActionJump);
    FixUpToThere(InsertFixUp(), top);
    if (exit >= 0)
        FixUpToHere(exit);
    LoopItem item = std::move(m_loops.back());
    m_loops.pop_back();
    PopLoop(item);
}

void QsCodeGen::GenerateForIn(QsNode* node) {
    int player = GetPlayerVersion();
    if (player <= 3) {
        ShowWarning(13);
        return;
    }
    QsNode* variable = node->Kid(0);
    if (player <= 5) {
        GenerateVariableName(node->Kid(1), false, nullptr);
        Action(kActionEnumerate);
    } else {
        GenerateFetch(node->Kid(1));
        Action(kActionEnumerate2);
    }
    m_loops.push_back(LoopItem{3, m_output ? m_sink->GetPos() : 0, {}, {}});
    int top = m_loops.back().start;
    if (m_output)
        m_recorder->ClearLastActionCode();
    Action(kActionStoreRegister);
    Byte(0);
    PushNull();
    Action(kActionEquals2);
    Action(kActionIf);
    int exit = InsertFixUp();
    int reg = LookupRegisterVariable(variable);
    if (reg < 0) {
        GenerateVariableName(variable, false, nullptr);
        PushRegister(0);
        Action(node->flags ? kActionDefineLocal : kActionSetVariable);
    } else {
        PushRegister(0);
        Action(kActionStoreRegister);
        Byte(static_cast<unsigned char>(reg));
        Action(kActionPop);
        m_frames.back().live[static_cast<size_t>(reg)] = true;
    }
    GenerateStatement(node->Kid(2));
    Action(kActionJump);
    FixUpToThere(InsertFixUp(), top);
    LoopItem item = std::move(m_loops.back());
    m_loops.pop_back();
    if (!item.breaks.empty()) {
        PopLoop(item);
        int drain = m_output ? m_sink->GetPos() : 0;
        PushNull();
        Action(kActionEquals2);
        Action(kActionNot);
        Action(kActionIf);
        FixUpToThere(InsertFixUp(), drain);
    }
    FixUpToHere(exit);
}

void QsCodeGen::GenerateSwitch(QsNode* node) {
    int player = GetPlayerVersion();
    size_t caseCount = node->GetNumChild() - 1;
    if (caseCount == 0 || player <= 3)
        return;
    QsNode* discriminant = node->Kid(0);
    std::vector<int> entries(caseCount, -1);
    std::vector<int> endList;
    size_t valued = 0;
    for (size_t i = 1; i <= caseCount; ++i)
        valued += node->Kid(i)->flags != 0;
    bool firstValued = true;
    int defaultEntry = -1;
    for (size_t i = 1; i <= caseCount; ++i) {
        QsNode* kase = node->Kid(i);
        if (!kase->flags)
            continue;
        QsNode* value = kase->Kid(0);
        if (player == 4) {
            if (firstValued && valued < 2) {
                GenerateNode(discriminant);
            } else {
                if (firstValued) {
                    PushString(QsWide("/:$X3"));
                    GenerateNode(discriminant);
                    Action(kActionSetVariable);
                }
                PushString(QsWide("/:$X3"));
                Action(kActionGetVariable);
            }
            GenerateNode(value);
            Action(IsStringNode(discriminant) || IsStringNode(value) ? kActionStringEquals : kActionEquals);
        } else {
            if (firstValued) {
                GenerateNode(discriminant);
                Action(kActionStoreRegister);
                Byte(0);
            } else {
                PushRegister(0);
            }
            if (player >= 6) {
                GenerateNode(value);
                Action(kActionStrictEquals);
            } else {
                Action(kActionTypeOf);
                GenerateNode(value);
                Action(kActionStoreRegister);
                Byte(2);
                Action(kActionTypeOf);
                Action(kActionEquals2);
                Action(kActionIf);
                int f1 = InsertFixUp();
                PushBool(false);
                Action(kActionJump);
                int f2 = InsertFixUp();
                FixUpToHere(f1);
                PushRegister(0);
                PushRegister(2);
                Action(kActionEquals2);
                FixUpToHere(f2);
            }
        }
        firstValued = false;
        Action(kActionIf);
        entries[i - 1] = InsertFixUp();
    }
    Action(kActionJump);
    bool hasDefault = false;
    for (size_t i = 1; i <= caseCount; ++i)
        hasDefault = hasDefault || !node->Kid(i)->flags;
    if (hasDefault)
        defaultEntry = InsertFixUp();
    else
        endList.push_back(InsertFixUp());
    for (size_t i = 1; i <= caseCount; ++i) {
        QsNode* kase = node->Kid(i);
        FixUpToHere(kase->flags ? entries[i - 1] : defaultEntry);
        m_loops.push_back(LoopItem{4, m_output ? m_sink->GetPos() : 0, {}, {}});
        for (size_t k = 1; k < kase->GetNumChild(); ++k)
            GenerateStatement(kase->Kid(k));
        for (int fixUp : m_loops.back().breaks)
            endList.push_back(fixUp);
        m_loops.pop_back();
    }
    for (int fixUp : endList)
        FixUpToHere(fixUp);
}

void QsCodeGen::GenerateWith(QsNode* node) {
    if (GetPlayerVersion() <= 4) {
        ShowWarning(9);
        return;
    }
    GenerateNode(node->Kid(0));
    Action(kActionWith);
    int placeholder = InsertFixUp();
    GenerateStatement(node->Kid(1));
    PatchSize(placeholder + 2, placeholder);
    if (m_output)
        m_recorder->ClearLastActionCode();
}

void QsCodeGen::GenerateTellTarget(QsNode* node) {
    QsNode* target = node->Kid(0);
    bool saved = m_tellTarget;
    if (GetPlayerVersion() >= 4) {
        if (saved) {
            PushString(char16string());
            PushNumber(11);
            Action(kActionGetProperty);
        }
        if (IsStringNode(target)) {
            Action(kActionSetTarget);
            PutString(target->text);
        } else {
            GenerateNode(target);
            Action(kActionSetTarget2);
        }
        m_tellTarget = true;
        GenerateStatement(node->Kid(1));
        m_tellTarget = saved;
        Action(kActionSetTarget);
        PutString(char16string());
        if (m_tellTarget)
            Action(kActionSetTarget2);
        return;
    }
    if (IsStringNode(target)) {
        Action(kActionSetTarget);
        PutString(target->text);
    } else {
        ShowWarning(8);
    }
    m_tellTarget = true;
    GenerateStatement(node->Kid(1));
    m_tellTarget = saved;
    Action(kActionSetTarget);
    PutString(char16string());
}

void QsCodeGen::GenerateIfFrameLoaded(QsNode* node) {
    QsNode* frame = node->Kid(0);
    QsNode* scene = node->Kid(1);
    bool skip = true;
    if (IsConst(frame)) {
        Action(kActionWaitForFrame);
        Word(static_cast<uint16_t>(ResolveFrameNum(frame, scene)));
        if (m_output)
            m_recorder->BeginSkip();
    } else if (GetPlayerVersion() <= 3) {
        ShowWarning(8);
        skip = false;
    } else {
        int bias = ResolveFrameNum(nullptr, scene);
        QsNode* sum = MakeNode(kQsOper, node->line);
        sum->code = 0;
        QsNode* biasNode = MakeNode(kQsNumber, node->line);
        biasNode->value = bias;
        sum->SetKids({frame, biasNode});
        GenerateOptimized(sum);
        Action(kActionWaitForFrame2);
        if (m_output)
            m_recorder->BeginSkip();
    }
    GenerateStatement(node->Kid(2));
    if (skip && m_output)
        m_recorder->EndSkip();
    CheckOverflow();
}

void QsCodeGen::GenerateGoto(QsNode* node) {
    int player = GetPlayerVersion();
    QsNode* frame = node->Kid(0);
    switch (node->code) {
    case 2:
        Action(kActionPrevFrame);
        break;
    case 3:
        Action(kActionNextFrame);
        break;
    case 4:
    case 5:
        Action(kActionGotoFrame);
        Word(static_cast<uint16_t>(node->code == 4 ? m_facade->ResolvePrevScene()
                                                   : m_facade->ResolveNextScene()));
        break;
    default: {
        bool play = node->code == 0;
        bool labelled = IsStringNode(frame) && frame->text.find(':') == char16string::npos;
        if (labelled && (m_tellTarget || player >= 3)) {
            Action(kActionGoToLabel);
            PutString(frame->text);
            if (play)
                Action(kActionPlay);
        } else if ((IsStringNode(frame) && !labelled) || !IsConst(frame)) {
            if (player <= 3) {
                ShowWarning(8);
                return;
            }
            int bias = m_tellTarget ? 0 : ResolveFrameNum(nullptr, node->Kid(1));
            GenerateNode(frame);
            Action(kActionGotoFrame2);
            bool biased = bias != 0 && player >= 5;
            Byte(static_cast<unsigned char>((play ? 1 : 0) | (biased ? 2 : 0)));
            if (biased)
                Word(static_cast<uint16_t>(bias));
        } else {
            int number;
            if (m_tellTarget) {
                int64_t n = static_cast<int64_t>(OrvexToInt32(ConstNumber(frame))) - 1;
                number = static_cast<int>(n & 0xFFFF);
            } else {
                number = ResolveFrameNum(frame, node->Kid(1));
            }
            Action(kActionGotoFrame);
            Word(static_cast<uint16_t>(number));
            if (play)
                Action(kActionPlay);
        }
        break;
    }
    }
    GenerateDummyReturn(node);
}

void QsCodeGen::GenerateBuiltIn(QsNode* node) {
    int player = GetPlayerVersion();
    auto below4 = [&](int warning) {
        if (player >= 4)
            return false;
        ShowWarning(warning);
        return true;
    };
    switch (node->kind) {
    case kQsPlay:
        Action(kActionPlay);
        break;
    case kQsStop:
        Action(kActionStop);
        break;
    case kQsToggleQuality:
        Action(kActionToggleQuality);
        break;
    case kQsStopSounds:
        Action(kActionStopSounds);
        break;
    case kQsSetVariable:
        if (below4(18))
            return;
        if (node->flags) {
            GenerateNode(node->Kid(0));
            GenerateNode(node->Kid(1));
            Action(kActionSetVariable);
        } else {
            GenerateStore(node->Kid(0), node->Kid(1), node->origin != 0);
        }
        if (node->origin == 0 && player >= 5)
            PushUndefined();
        return;
    case kQsSetProperty: {
        if (below4(19))
            return;
        GenerateNode(node->Kid(0));
        float number = static_cast<float>(node->code);
        uint32_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        GeneratePush(1, 4);
        DWord(bits);
        GenerateNode(node->Kid(1));
        Action(kActionSetProperty);
        break;
    }
    case kQsStartDrag:
        if (below4(20))
            return;
        if (node->flags & 2) {
            for (size_t i = 1; i <= 4; ++i)
                GenerateNode(node->Kid(i));
            PushNumber(1);
        } else {
            PushNumber(0);
        }
        PushNumber(node->flags & 1);
        GenerateNode(node->Kid(0));
        Action(kActionStartDrag);
        break;
    case kQsStopDrag:
        if (below4(20))
            return;
        Action(kActionEndDrag);
        break;
    case kQsCloneSprite: {
        if (below4(21))
            return;
        GenerateNode(node->Kid(0));
        GenerateNode(node->Kid(1));
        QsNode* sum = MakeNode(kQsOper, node->line);
        sum->code = 0;
        QsNode* base = MakeNode(kQsNumber, node->line);
        base->value = 16384;
        sum->SetKids({base, node->Kid(2)});
        GenerateOptimized(sum);
        Action(kActionCloneSprite);
        break;
    }
    case kQsRemoveSprite:
        if (below4(21))
            return;
        GenerateNode(node->Kid(0));
        Action(kActionRemoveSprite);
        if (node->origin == 0 && player >= 5)
            PushUndefined();
        return;
    case kQsTrace:
        if (GetOptions() & kQsOptionOmitTrace)
            return;
        if (below4(26))
            return;
        GenerateNode(node->Kid(0));
        Action(kActionTrace);
        break;
    case kQsFSCommand: {
        QsNode* command = node->Kid(0);
        QsNode* arguments = node->Kid(1);
        if (IsStringNode(command) && IsStringNode(arguments)) {
            Action(kActionGetURL);
            PutString(QsWide("FSCommand:") + command->text);
            PutString(arguments->text);
            break;
        }
        if (below4(8))
            return;
        QsNode* prefix = MakeNode(kQsString, node->line);
        prefix->text = QsWide("FSCommand:");
        QsNode* sum = MakeNode(kQsOper, node->line);
        sum->code = 24;
        sum->SetKids({prefix, command});
        GenerateOptimized(sum);
        GenerateNode(arguments);
        Action(kActionGetURL2);
        Byte(0);
        break;
    }
    default:
        return;
    }
    GenerateDummyReturn(node);
}

void QsCodeGen::GenerateGetURL(QsNode* node) {
    QsNode* url = node->Kid(0);
    QsNode* window = node->Kid(1);
    if (IsStringNode(url) && (!window || IsStringNode(window)) && node->code == 0) {
        Action(kActionGetURL);
        PutString(url->text);
        PutString(window ? window->text : char16string());
    } else if (GetPlayerVersion() >= 4) {
        GenerateNode(url);
        if (window)
            GenerateNode(window);
        else
            PushString(char16string());
        Action(kActionGetURL2);
        Byte(static_cast<unsigned char>(node->code == 1 ? 1 : node->code == 2 ? 2 : 0));
    } else {
        ShowWarning(8);
        Action(kActionGetURL);
        PutString(ConstString(url));
        PutString(ConstString(window));
    }
    GenerateDummyReturn(node);
}

void QsCodeGen::GenerateLoadMovie(QsNode* node) {
    QsNode* url = node->Kid(0);
    QsNode* target = node->Kid(1);
    bool variables = node->flags & 1;
    bool level = node->flags & 2;
    if (IsStringNode(url) && IsNumberNode(target) && !variables && node->code == 0) {
        Action(kActionGetURL);
        PutString(url->text);
        PutString(QsWide("_level") + ConstString(target));
    } else if (GetPlayerVersion() <= 3) {
        ShowWarning(23);
        return;
    } else {
        int flags = (node->code == 1 ? 1 : node->code == 2 ? 2 : 0) | (variables ? 0x80 : 0);
        GenerateNode(url);
        if (level) {
            QsNode* prefix = MakeNode(kQsString, node->line);
            prefix->text = QsWide("_level");
            QsNode* sum = MakeNode(kQsOper, node->line);
            sum->code = 24;
            sum->SetKids({prefix, target});
            GenerateOptimized(sum);
        } else {
            flags |= 0x40;
            GenerateNode(target);
        }
        Action(kActionGetURL2);
        Byte(static_cast<unsigned char>(flags));
    }
    GenerateDummyReturn(node);
}

void QsCodeGen::GenerateUnloadMovie(QsNode* node) {
    QsNode* target = node->Kid(0);
    if (IsNumberNode(target)) {
        Action(kActionGetURL);
        PutString(char16string());
        PutString(QsWide("_level") + ConstString(target));
    } else if (GetPlayerVersion() >= 4) {
        PushString(char16string());
        int flags = 0;
        if (node->flags & 2) {
            QsNode* prefix = MakeNode(kQsString, node->line);
            prefix->text = QsWide("_level");
            QsNode* sum = MakeNode(kQsOper, node->line);
            sum->code = 24;
            sum->SetKids({prefix, target});
            GenerateOptimized(sum);
        } else {
            flags = 0x40;
            GenerateNode(target);
        }
        Action(kActionGetURL2);
        Byte(static_cast<unsigned char>(flags));
    } else {
        ShowWarning(23);
        return;
    }
    GenerateDummyReturn(node);
}

void QsCodeGen::GeneratePrint(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(8);
        return;
    }
    char16string url = QsWide((node->flags & 1) ? "printasbitmap:" : "print:");
    if (node->code == 1)
        url += QsWide("#bframe");
    else if (node->code == 2)
        url += QsWide("#bmax");
    PushString(url);
    if (node->flags & 2) {
        QsNode* prefix = MakeNode(kQsString, node->line);
        prefix->text = QsWide("_level");
        QsNode* sum = MakeNode(kQsOper, node->line);
        sum->code = 24;
        sum->SetKids({prefix, node->Kid(0)});
        GenerateOptimized(sum);
    } else {
        GenerateNode(node->Kid(0));
    }
    Action(kActionGetURL2);
    Byte(0);
    GenerateDummyReturn(node);
}

void QsCodeGen::GenerateDeclareVars(QsNode* node) {
    if (GetPlayerVersion() <= 4) {
        ShowWarning(27);
        return;
    }
    for (QsNode* local : node->Kids()) {
        if (!local)
            continue;
        int reg = m_frames.empty() ? -1 : m_frames.back().Lookup(local->text);
        if (reg < 0) {
            PushString(local->text);
            if (local->Kid(0)) {
                GenerateNode(local->Kid(0));
                Action(kActionDefineLocal);
            } else {
                Action(kActionDefineLocal2);
            }
            continue;
        }
        bool live = m_frames.back().live[static_cast<size_t>(reg)];
        if (local->Kid(0))
            GenerateNode(local->Kid(0));
        else if (live)
            continue;
        else
            PushUndefined();
        Action(kActionStoreRegister);
        Byte(static_cast<unsigned char>(reg));
        Action(kActionPop);
        m_frames.back().live[static_cast<size_t>(reg)] = true;
    }
}

void QsCodeGen::GenerateReturn(QsNode* node) {
    if (GetPlayerVersion() <= 4) {
        ShowWarning(29);
        return;
    }
    for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
        if (it->kind != 3)
            continue;
        int drain = m_output ? m_sink->GetPos() : 0;
        if (m_output)
            m_recorder->ClearLastActionCode();
        PushNull();
        Action(kActionEquals2);
        Action(kActionNot);
        Action(kActionIf);
        FixUpToThere(InsertFixUp(), drain);
    }
    if (!m_frames.empty() && m_frames.back().SavesRegisters()) {
        QsStackFrame& frame = m_frames.back();
        if (node->Kid(0))
            GenerateNode(node->Kid(0));
        Action(kActionJump);
        (node->Kid(0) ? frame.valueReturns : frame.plainReturns).push_back(InsertFixUp());
        return;
    }
    if (node->Kid(0))
        GenerateNode(node->Kid(0));
    else
        PushUndefined();
    Action(kActionReturn);
}

void QsCodeGen::PatchSize(int start, int placeholder) {
    if (!m_output)
        return;
    long size = m_sink->GetPos() - start;
    if (size > 0xFFFF)
        GenerateError(kQsErrorActionTooLarge);
    PatchWordAt(placeholder, size);
}

int QsCodeGen::StartBlock() {
    if (!m_output)
        return 0;
    m_recorder->ClearLastActionCode();
    return m_sink->GetPos();
}

void QsCodeGen::GenerateTryCatch(QsNode* node) {
    if (GetPlayerVersion() <= 6)
        return;
    QsNode* catches = node->Kid(1);
    QsNode* clause = catches ? catches->Kid(0) : nullptr;
    QsNode* variable = clause ? clause->Kid(0) : nullptr;
    bool typed = variable && !variable->GetTypeName().empty();
    bool general = (catches && catches->GetNumChild() > 1) || typed;
    QsNode* finallyPart = node->Kid(2);
    Action(kActionTry);
    int flagsPosition = m_output ? m_sink->GetPos() : 0;
    Byte(0);
    int trySize = InsertFixUp();
    int catchSize = InsertFixUp();
    int finallySize = InsertFixUp();
    unsigned char flags = 0;
    int catchRegister = general ? 0 : -1;
    if (!general && variable && variable->kind == kQsVariable)
        catchRegister = LookupRegisterVariable(variable);
    if (catchRegister >= 0) {
        Byte(static_cast<unsigned char>(catchRegister));
        flags |= 4;
        if (!general)
            m_frames.back().live[static_cast<size_t>(catchRegister)] = true;
    } else if (variable && variable->kind == kQsVariable) {
        PutString(variable->text);
    } else {
        Byte(0);
    }
    int start = StartBlock();
    GenerateStatement(node->Kid(0));
    int jump = -1;
    if (clause) {
        Action(kActionJump);
        jump = InsertFixUp();
    }
    PatchSize(start, trySize);
    if (clause) {
        start = StartBlock();
        if (general)
            GenerateCatchClauses(catches);
        else
            GenerateStatement(clause->Kid(1));
        PatchSize(start, catchSize);
        flags |= 1;
        FixUpToHere(jump);
    }
    if (finallyPart) {
        start = StartBlock();
        GenerateStatement(finallyPart);
        PatchSize(start, finallySize);
        flags |= 2;
    }
    if (m_output) {
        int here = m_sink->GetPos();
        m_sink->SetPos(flagsPosition);
        m_sink->PutByte(flags);
        m_sink->SetPos(here);
        m_recorder->ClearLastActionCode();
    }
}

// The thrown value arrives in register 0; typed clauses test it with a cast and pass it on to
// the next clause, and a value no clause takes is thrown again.
void QsCodeGen::GenerateCatchClauses(QsNode* catches) {
    int next = -1;
    bool untypedSeen = false;
    std::vector<int> ends;
    for (QsNode* clause : catches->Kids()) {
        if (next >= 0) {
            FixUpToHere(next);
            Action(kActionPop);
            next = -1;
        }
        QsNode* variable = clause ? clause->Kid(0) : nullptr;
        if (!variable)
            break;
        if (variable->GetTypeName().empty()) {
            PushRegister(0);
            untypedSeen = true;
        } else {
            QsNode* type = MakeNode(kQsVariable, variable->line);
            type->text = variable->GetTypeName();
            GenerateNode(type);
            PushRegister(0);
            Action(kActionCastOp);
            Action(kActionPushDuplicate);
            PushNull();
            Action(kActionEquals2);
            Action(kActionIf);
            next = InsertFixUp();
        }
        int reg = LookupRegisterVariable(variable);
        if (reg >= 0) {
            Action(kActionStoreRegister);
            Byte(static_cast<unsigned char>(reg));
            Action(kActionPop);
            m_frames.back().live[static_cast<size_t>(reg)] = true;
        } else {
            GenerateVariableName(variable, false, nullptr);
            Action(kActionStackSwap);
            Action(kActionDefineLocal);
        }
        GenerateStatement(clause->Kid(1));
        Action(kActionJump);
        ends.push_back(InsertFixUp());
    }
    if (!untypedSeen && next >= 0) {
        FixUpToHere(next);
        Action(kActionPop);
        PushRegister(0);
        Action(kActionThrow);
    }
    for (int end : ends)
        FixUpToHere(end);
}

// --- functions and handlers ---------------------------------------------------------------

bool QsCodeGen::CanAllocateRegisters(const QsNode* node) const {
    if (GetPlayerVersion() < 6 || GetDebugRecorder())
        return false;
    if (!node)
        return true;
    // A name that is chosen at run time may be any variable of the function.
    if (node->kind == kQsWith || (node->kind == kQsVariable && node->extra >= 0))
        return false;
    for (const QsNode* kid : node->Kids()) {
        if (!CanAllocateRegisters(kid))
            return false;
    }
    return true;
}

void QsCodeGen::ScoreLocalVariables(const QsNode* node, const QsStackFrame& frame,
                                    std::vector<std::pair<char16string, long>>& scores,
                                    QsStringMap<size_t>& index, int depth) const {
    if (!node)
        return;
    if (node->kind == kQsWhile || node->kind == kQsDoWhile || node->kind == kQsFor || node->kind == kQsForIn)
        ++depth;
    for (const QsNode* kid : node->Kids())
        ScoreLocalVariables(kid, frame, scores, index, depth);
    auto set = [&](const char16string& name, long score) {
        auto [it, inserted] = index.emplace(frame.Key(name), scores.size());
        if (inserted)
            scores.emplace_back(name, score);
        else
            scores[it->second].second = score;
    };
    const QsNode* loopVariable = node->Kid(0);
    if (node->kind == kQsForIn && node->flags && loopVariable && loopVariable->kind == kQsVariable) {
        set(loopVariable->text, 6L * depth);
    } else if (node->kind == kQsLocalVar && !node->text.empty()) {
        long weight = node->Kid(0) ? 2 : 1;
        set(node->text, depth == 0 ? weight : weight * depth * 6);
    } else if (node->kind == kQsVariable) {
        auto it = index.find(frame.Key(node->text));
        if (it != index.end())
            scores[it->second].second += depth == 0 ? 1 : 6L * depth;
    }
}

void QsCodeGen::GetNonLocals(const QsNode* node, const QsStackFrame& frame, QsStringMap<bool>* locals,
                             QsStringMap<bool>& nonLocals) const {
    if (!node)
        return;
    if (node->kind == kQsFunction) {
        QsStringMap<bool> own;
        for (const Preload& preload : kPreloads)
            own[frame.Key(QsWide(preload.name))] = true;
        if (const QsNode* params = node->Kid(0)) {
            for (const QsNode* param : params->Kids())
                own[frame.Key(param->text)] = true;
        }
        GetNonLocals(node->Kid(1), frame, &own, nonLocals);
        return;
    }
    for (const QsNode* kid : node->Kids()) {
        if (kid && locals) {
            if (kid->kind == kQsLocalVar && !kid->text.empty())
                (*locals)[frame.Key(kid->text)] = true;
            if (kid->kind == kQsForIn && kid->flags && kid->Kid(0))
                (*locals)[frame.Key(kid->Kid(0)->text)] = true;
        }
        GetNonLocals(kid, frame, locals, nonLocals);
    }
    auto isLocal = [&](const char16string& name) { return locals && locals->count(frame.Key(name)); };
    if (node->kind == kQsVariable && !node->text.empty() && !isLocal(node->text))
        nonLocals[frame.Key(node->text)] = true;
    const QsNode* object = node->Kid(0);
    const QsNode* member = node->Kid(1);
    if (node->kind == kQsArrayReference && node->code == '.' && object && object->kind == kQsVariable &&
        object->text == QsWide("this") && IsStringNode(member) && !isLocal(member->text))
        nonLocals[frame.Key(member->text)] = true;
}

void QsCodeGen::AllocateRegisters(QsNode* function, QsStackFrame& frame, unsigned short& preloadFlags) {
    QsNode* params = function->Kid(0);
    if (!CanAllocateRegisters(function->Kid(1)))
        return;
    bool function2Rules = GetPlayerVersion() >= 7 || (GetOptions() & kQsOptionFunction2AtPlayer6);
    std::vector<std::pair<char16string, long>> scores;
    QsStringMap<size_t> index;
    QsStringMap<bool> presets;
    auto candidate = [&](const char16string& name) {
        if (index.emplace(frame.Key(name), scores.size()).second)
            scores.emplace_back(name, 0);
        presets[frame.Key(name)] = true;
    };
    if (params) {
        for (const QsNode* param : params->Kids())
            candidate(param->text);
    }
    for (const Preload& preload : kPreloads)
        candidate(QsWide(preload.name));
    ScoreLocalVariables(function->Kid(1), frame, scores, index, 0);
    QsStringMap<bool> nonLocals;
    GetNonLocals(function, frame, nullptr, nonLocals);

    long threshold = function2Rules ? 1 : 3;
    // Equal scores keep their insertion order; the walk below takes the last of them first.
    std::multimap<long, char16string> ranked;
    for (const auto& [name, counted] : scores) {
        if (counted < threshold)
            continue;
        long score = counted;
        if (function2Rules && !GetDebugRecorder()) {
            for (size_t p = 0; p < std::size(kPreloads); ++p) {
                if (frame.Key(name) == frame.Key(QsWide(kPreloads[p].name)))
                    score = PreloadScore(p);
            }
        }
        if (!nonLocals.count(frame.Key(name)))
            ranked.emplace(score, name);
    }
    int next = frame.firstRegister;
    for (auto it = ranked.rbegin(); it != ranked.rend() && next <= frame.lastRegister; ++it)
        frame.SetRegister(next++, it->second, presets.count(frame.Key(it->second)) != 0);
    if (!function2Rules || GetDebugRecorder())
        return;
    for (const Preload& preload : kPreloads) {
        if (frame.Lookup(QsWide(preload.name)) >= 0)
            preloadFlags |= preload.preload;
        else
            preloadFlags |= preload.suppress;
    }
}

void QsCodeGen::RestoreRegisters(const QsStackFrame& frame) {
    for (int r = frame.lastRegister; r >= frame.firstRegister; --r) {
        if (frame.names[static_cast<size_t>(r)].empty())
            continue;
        Action(kActionStoreRegister);
        Byte(static_cast<unsigned char>(r));
        Action(kActionPop);
    }
}

void QsCodeGen::GenerateFunction(QsNode* function, bool anonymous) {
    int player = GetPlayerVersion();
    if (player <= 4) {
        ShowWarning(28);
        return;
    }
    QsNode* params = function->Kid(0);
    bool useFunction2 = (player >= 7 || (GetOptions() & kQsOptionFunction2AtPlayer6)) && !GetDebugRecorder();
    QsStackFrame frame(player, useFunction2);
    unsigned short preloadFlags = 0;
    AllocateRegisters(function, frame, preloadFlags);
    useFunction2 = useFunction2 && frame.registerCount > 0;
    frame.useFunction2 = useFunction2;
    Action(useFunction2 ? kActionDefineFunction2 : kActionDefineFunction);
    PutString(anonymous ? char16string() : function->text);
    Word(static_cast<uint16_t>(params ? params->GetNumChild() : 0));
    if (useFunction2) {
        Byte(static_cast<unsigned char>(frame.registerCount));
        Word(preloadFlags);
    }
    if (params) {
        for (QsNode* param : params->Kids()) {
            if (useFunction2) {
                int reg = frame.Lookup(param->text);
                Byte(static_cast<unsigned char>(reg < 0 ? 0 : reg));
            }
            PutString(param->text);
        }
    }
    int sizePosition = InsertFixUp();
    int bodyStart = m_output ? m_sink->GetPos() : 0;
    if (m_output)
        m_recorder->ClearLastActionCode();
    m_frames.push_back(std::move(frame));
    if (m_frames.back().SavesRegisters()) {
        // The caller's values of the borrowed registers go on the stack; preset names load.
        const QsStackFrame& saving = m_frames.back();
        for (int r = 0; r < saving.registerCount; ++r) {
            if (!saving.names[static_cast<size_t>(r)].empty())
                PushRegister(r);
        }
        if (m_output)
            m_recorder->ClearLastActionCode();
        for (int r = 0; r < saving.registerCount; ++r) {
            const char16string& name = saving.names[static_cast<size_t>(r)];
            if (name.empty() || !saving.live[static_cast<size_t>(r)])
                continue;
            PushString(name);
            Action(kActionGetVariable);
            Action(kActionStoreRegister);
            Byte(static_cast<unsigned char>(r));
            Action(kActionPop);
        }
    }
    std::vector<LoopItem> savedLoops;
    savedLoops.swap(m_loops);
    GenerateFunctions(function->Kid(1));
    GenerateStatement(function->Kid(1));
    m_loops.swap(savedLoops);
    if (m_frames.back().SavesRegisters()) {
        const QsStackFrame& saving = m_frames.back();
        for (int position : saving.plainReturns)
            FixUpToHere(position);
        if (!saving.valueReturns.empty()) {
            PushUndefined();
            for (int position : saving.valueReturns)
                FixUpToHere(position);
            Action(kActionStoreRegister);
            Byte(0);
            Action(kActionPop);
            RestoreRegisters(saving);
            PushRegister(0);
            Action(kActionReturn);
        } else {
            RestoreRegisters(saving);
        }
    }
    m_frames.pop_back();
    // The body's last action is closed so that its length is written before the size is.
    EndAction();
    if (m_output)
        m_recorder->ClearLastActionCode();
    PatchSize(bodyStart, sizePosition);
}

// --- classes and interfaces ---------------------------------------------------------------

namespace {

// A `super` anywhere in the code, not counting nested functions.
bool ContainsSuperReference(const QsNode* node) {
    std::vector<const QsNode*> pending{node};
    while (!pending.empty()) {
        const QsNode* current = pending.back();
        pending.pop_back();
        if (!current || current->kind == kQsFunction)
            continue;
        if (current->kind == kQsVariable && current->text == QsWide("super"))
            return true;
        pending.insert(pending.end(), current->Kids().begin(), current->Kids().end());
    }
    return false;
}

// "a.b.C" of a variable followed by dot member accesses; empty for any other expression.
char16string DottedName(const QsNode* node) {
    if (node && node->kind == kQsVariable)
        return node->text;
    if (node && node->kind == kQsArrayReference && node->code == '.' && IsStringNode(node->Kid(1))) {
        char16string object = DottedName(node->Kid(0));
        return object.empty() ? object : object + QsWide(".") + node->Kid(1)->text;
    }
    return char16string();
}

bool IsConstructor(const QsNode* member, const char16string& shortName) {
    return member && member->kind == kQsFunction && member->text == shortName &&
           !(MemberAttributes(member) & (kQsAttrStatic | kQsAttrGetter | kQsAttrSetter));
}

} // namespace

QsNode* QsCodeGen::MakeAnonymousFunction(QsNode* params, QsNode* body, int line) {
    QsNode* function = MakeNode(kQsFunction, line);
    function->AddChild(params ? params : MakeNode(kQsList, line));
    function->AddChild(body ? body : MakeNode(kQsList, line));
    return function;
}

QsNode* QsCodeGen::MakeSuperCall(int line) {
    QsNode* callee = MakeNode(kQsVariable, line);
    callee->text = QsWide("super");
    QsNode* call = MakeNode(kQsCallFunction, line);
    call->AddChild(callee);
    call->AddChild(MakeNode(kQsList, line));
    call->statement = true;
    call->origin = kQsOriginStatement;
    return call;
}

void QsCodeGen::GenerateClass(QsNode* node) {
    QsNode* body = node->Kid(3);
    QsNode* nameNode = node->Kid(0);
    if (!body)
        return;
    assert(nameNode && nameNode->kind == kQsArrayReference && "nameNode");
    m_className = node->text;
    GenerateClassConstructor(node, body);
    QsNode* prototype = MakeNode(kQsArrayReference, node->line);
    prototype->code = '.';
    prototype->AddChild(nameNode);
    QsNode* prototypeName = MakeNode(kQsString, node->line);
    prototypeName->text = QsWide("prototype");
    prototype->AddChild(prototypeName);
    GenerateClassInheritance(node, prototype);
    GenerateClassMembers(node, body);
    // Hides the prototype's members from for-in: QSSetPropFlags(prototype, null, 1).
    PushNumber(1);
    PushNull();
    GenerateFetch(prototype);
    PushNumber(3);
    PushString(QsWide("QSSetPropFlags"));
    Action(kActionCallFunction);
    m_className.clear();
}

void QsCodeGen::GenerateClassConstructor(QsNode* node, QsNode* body) {
    char16string shortName = node->text.substr(node->text.rfind('.') + 1);
    QsNode* constructor = nullptr;
    for (QsNode* member : body->Kids()) {
        if (IsConstructor(member, shortName)) {
            constructor = member;
            break;
        }
    }
    bool hasBase = node->Kid(1) != nullptr;
    QsNode* function;
    if (constructor) {
        QsNode* statements = constructor->Kid(1);
        if (hasBase && !ContainsSuperReference(statements)) {
            QsNode* withSuper = MakeNode(kQsList, constructor->line);
            withSuper->AddChild(MakeSuperCall(constructor->line));
            if (statements && statements->kind == kQsList) {
                for (QsNode* statement : statements->Kids())
                    withSuper->AddChild(statement);
            }
            statements = withSuper;
        }
        function = MakeAnonymousFunction(constructor->Kid(0), statements, constructor->line);
        GenerateDebugOffset(constructor, true);
    } else {
        QsNode* statements = MakeNode(kQsList, node->line);
        if (hasBase)
            statements->AddChild(MakeSuperCall(node->line));
        function = MakeAnonymousFunction(nullptr, statements, node->line);
    }
    QsNode* nameNode = node->Kid(0);
    GenerateFetch(nameNode->Kid(0));
    GenerateNode(nameNode->Kid(1));
    GenerateFunction(function, true);
    Action(kActionStoreRegister);
    Byte(1);
    Action(kActionSetMember);
}

void QsCodeGen::GenerateClassInheritance(QsNode* node, QsNode* prototype) {
    QsNode* base = node->Kid(1);
    int player = GetPlayerVersion();
    if (base && player <= 6) {
        // The prototype becomes an instance of the base class.
        GenerateFetch(prototype->Kid(0));
        PushString(QsWide("prototype"));
        QsNode* construct = MakeNode(kQsCallFunction, node->line);
        construct->flags = 1;
        construct->AddChild(base);
        construct->AddChild(MakeNode(kQsList, node->line));
        GenerateNode(construct);
        Action(kActionStoreRegister);
        Byte(2);
        Action(kActionSetMember);
        return;
    }
    if (base) {
        GenerateFetch(node->Kid(0));
        GenerateFetch(base);
        Action(kActionExtends);
    }
    PushRegister(1);
    PushString(QsWide("prototype"));
    Action(kActionGetMember);
    Action(kActionStoreRegister);
    Byte(2);
    Action(kActionPop);
    QsNode* interfaces = node->Kid(2);
    if (player >= 7 && interfaces && interfaces->GetNumChild() > 0) {
        for (QsNode* interface : interfaces->Kids())
            GenerateClassName(interface);
        PushNumber(static_cast<double>(interfaces->GetNumChild()));
        GenerateClassName(node->Kid(0));
        Action(kActionImplementsOp);
    }
}

void QsCodeGen::GenerateClassMembers(QsNode* node, QsNode* body) {
    for (QsNode* member : body->Kids()) {
        int start = m_output ? m_sink->GetPos() : 0;
        if (member && member->kind == kQsFunction)
            GenerateClassMemberFunction(node, member);
        EnsureBranchLimit(start, member);
    }
    for (QsNode* member : body->Kids()) {
        if (!member || member->kind != kQsDeclareVars)
            continue;
        for (QsNode* local : member->Kids()) {
            assert(local && local->kind == kQsLocalVar);
            if (!local->Kid(0))
                continue;
            GenerateDebugOffset(member);
            QsNode* name = MakeNode(kQsString, local->line);
            name->text = local->text;
            GenerateClassMember((MemberAttributes(local) & kQsAttrStatic) ? 1 : 2, name, local->Kid(0));
        }
    }
    // Properties in the order of their names, each with its getter and setter.
    struct Accessors {
        bool getter = false;
        bool setter = false;
        bool isStatic = false;
    };
    std::map<char16string, Accessors> properties;
    for (QsNode* member : body->Kids()) {
        int attributes = MemberAttributes(member);
        if (!member || member->kind != kQsFunction || !(attributes & (kQsAttrGetter | kQsAttrSetter)))
            continue;
        Accessors& accessors = properties[member->text];
        accessors.getter = accessors.getter || (attributes & kQsAttrGetter);
        accessors.setter = accessors.setter || (attributes & kQsAttrSetter);
        accessors.isStatic = accessors.isStatic || (attributes & kQsAttrStatic);
    }
    for (const auto& [name, accessors] : properties)
        GenerateAddProperty(name, accessors.getter, accessors.setter, accessors.isStatic);
}

void QsCodeGen::GenerateClassMemberFunction(QsNode* node, QsNode* member) {
    char16string shortName = node->text.substr(node->text.rfind('.') + 1);
    if (IsConstructor(member, shortName) || member->text.empty())
        return;
    int attributes = MemberAttributes(member);
    QsNode* function = MakeAnonymousFunction(member->Kid(0), member->Kid(1), member->line);
    GenerateDebugOffset(member, true);
    QsNode* name = MakeNode(kQsString, member->line);
    name->text = member->text;
    if (attributes & (kQsAttrGetter | kQsAttrSetter))
        name->text = QsWide((attributes & kQsAttrGetter) ? "__get__" : "__set__") + member->text;
    GenerateClassMember((attributes & kQsAttrStatic) ? 1 : 2, name, function);
}

void QsCodeGen::GenerateClassMember(int classRegister, QsNode* name, QsNode* value) {
    PushRegister(classRegister);
    GenerateNode(name);
    if (value->kind == kQsFunction)
        GenerateFunction(value, true);
    else
        GenerateNode(value);
    Action(kActionSetMember);
}

void QsCodeGen::GenerateAddProperty(const char16string& name, bool hasGetter, bool hasSetter, bool isStatic) {
    int classRegister = isStatic ? 1 : 2;
    // The arguments are pushed last first: setter, getter, name.
    for (const char* prefix : {"__set__", "__get__"}) {
        bool present = prefix[2] == 's' ? hasSetter : hasGetter;
        if (present) {
            PushRegister(classRegister);
            PushString(QsWide(prefix) + name);
            Action(kActionGetMember);
        } else {
            GenerateFunction(MakeAnonymousFunction(nullptr, nullptr, m_statementLine), true);
        }
    }
    PushString(name);
    PushNumber(3);
    PushRegister(classRegister);
    PushString(QsWide("addProperty"));
    Action(kActionCallMethod);
}

void QsCodeGen::GenerateClassName(QsNode* node) {
    char16string name = DottedName(node);
    if (name.compare(0, 8, QsWide("_global.")) != 0)
        name = QsWide("_global.") + name;
    size_t dot = name.find('.');
    QsNode* reference = MakeNode(kQsVariable, node->line);
    reference->text = name.substr(0, dot);
    while (dot != char16string::npos) {
        size_t next = name.find('.', dot + 1);
        QsNode* member = MakeNode(kQsString, node->line);
        member->text = name.substr(dot + 1, next == char16string::npos ? next : next - dot - 1);
        dot = next;
        if (member->text.empty())
            break;
        QsNode* access = MakeNode(kQsArrayReference, node->line);
        access->code = '.';
        access->AddChild(reference);
        access->AddChild(member);
        reference = access;
    }
    GenerateFetch(reference);
}

void QsCodeGen::GenerateInterface(QsNode* node) {
    if (GetPlayerVersion() <= 6)
        return;
    QsNode* nameNode = node->Kid(0);
    GenerateFetch(nameNode->Kid(0));
    GenerateNode(nameNode->Kid(1));
    GenerateFunction(MakeAnonymousFunction(nullptr, nullptr, node->line), true);
    Action(kActionSetMember);
    if (QsNode* base = node->Kid(1)) {
        GenerateClassName(base);
        PushNumber(1);
        GenerateClassName(nameNode);
        Action(kActionImplementsOp);
    }
}

void QsCodeGen::GenerateOnMouseEvent(QsNode* node) {
    int player = GetPlayerVersion();
    int flags = node->code;
    QsNode* body = node->Kid(0);
    if (m_recorder->InClipActionMode() && player >= 6) {
        uint32_t events = static_cast<uint32_t>(flags) << 10;
        m_clipEventFlags |= events;
        DWord(events);
        int sizePosition = m_output ? m_sink->GetPos() : 0;
        DWord(0);
        if (flags & 0x80)
            Byte(static_cast<unsigned char>(node->extra));
        int start = m_output ? m_sink->GetPos() : 0;
        if (m_output)
            m_recorder->ClearLastActionCode();
        GenerateConstantPool(body);
        GenerateFunctions(body);
        GenerateStatement(body);
        Action(0);
        if (m_output) {
            int here = m_sink->GetPos();
            m_sink->SetPos(sizePosition);
            m_sink->PutDWord(static_cast<uint32_t>(here - start));
            m_sink->SetPos(here);
        }
        return;
    }
    if (m_recorder->InClipActionMode())
        ShowWarning(4);
    static const int kConditions[][2] = {{0x01, 0x0004}, {0x02, 0x0008}, {0x04, 0x0040}, {0x08, 0x0001},
                                         {0x10, 0x0002}, {0x20, 0x00A0}, {0x40, 0x0110}};
    unsigned condition = 0;
    for (const auto& c : kConditions) {
        if (flags & c[0])
            condition |= static_cast<unsigned>(c[1]);
    }
    if (flags & 0x80) {
        condition |= static_cast<unsigned>(node->extra & 0x7F) << 9;
        if (player <= 3)
            ShowWarning(24);
    }
    if (player <= 2 && (condition & ~0x0008u))
        ShowWarning(4);
    if (m_output)
        m_recorder->SetCondition(static_cast<unsigned short>(condition));
    if (player >= 5) {
        GenerateConstantPool(body);
        GenerateFunctions(body);
    }
    GenerateStatement(body);
    if (m_output)
        m_recorder->SetCondition(0x0008);
}

void QsCodeGen::GenerateOnClipEvent(QsNode* node) {
    int player = GetPlayerVersion();
    if (player <= 3) {
        ShowWarning(5);
        return;
    }
    static const int kOrder[] = {0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100, 0x200, 0x400};
    uint32_t value = 0;
    for (int flag : kOrder) {
        if (node->code & flag) {
            value = flag == 0x400 ? 0x40000u : static_cast<uint32_t>(flag);
            break;
        }
    }
    if (value == 0)
        return;
    m_clipEventFlags |= value;
    if (player >= 6)
        DWord(value);
    else
        Word(static_cast<uint16_t>(value));
    int sizePosition = m_output ? m_sink->GetPos() : 0;
    DWord(0);
    int start = m_output ? m_sink->GetPos() : 0;
    if (m_output)
        m_recorder->ClearLastActionCode();
    QsNode* body = node->Kid(0);
    if (player >= 5) {
        GenerateConstantPool(body);
        GenerateFunctions(body);
    }
    GenerateStatement(body);
    Action(0);
    if (m_output) {
        int here = m_sink->GetPos();
        m_sink->SetPos(sizePosition);
        m_sink->PutDWord(static_cast<uint32_t>(here - start));
        m_sink->SetPos(here);
    }
}
