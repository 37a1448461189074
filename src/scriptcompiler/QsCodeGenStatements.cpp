// Statements and the built-in actions of the timeline.
#include "scriptcompiler/QsCodeGen.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsCodeGenActions.h"
#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QuillscriptCompiler.h"
#include "utility/strings/OrvexNumber.h"

#include <cstring>

namespace {

int MethodFlags(int method) {
    return method == kQsMethodGet || method == kQsMethodPost ? method : 0;
}

} // namespace

void QsCodeGen::GenerateIf(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(kQsWarnIf);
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
        ShowWarning(kQsWarnWhile);
        return;
    }
    m_loops.push_back(LoopItem{kLoopWhile, m_output ? m_sink->GetPos() : 0, {}, {}});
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
        ShowWarning(kQsWarnDoWhile);
        return;
    }
    m_loops.push_back(LoopItem{kLoopDoWhile, m_output ? m_sink->GetPos() : 0, {}, {}});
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
        ShowWarning(kQsWarnFor);
        return;
    }
    m_loops.push_back(LoopItem{kLoopFor, 0, {}, {}});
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
        ShowWarning(kQsWarnForIn);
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
    m_loops.push_back(LoopItem{kLoopForIn, m_output ? m_sink->GetPos() : 0, {}, {}});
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
        m_loops.push_back(LoopItem{kLoopSwitch, m_output ? m_sink->GetPos() : 0, {}, {}});
        for (size_t k = 1; k < kase->GetNumChild(); ++k)
            GenerateStatement(kase->Kid(k));
        for (int fixUp : m_loops.back().breaks)
            endList.push_back(fixUp);
        m_loops.pop_back();
    }
    for (int fixUp : endList)
        FixUpToHere(fixUp);
}

void QsCodeGen::GenerateBreak() {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(kQsWarnBreak);
    } else if (!m_loops.empty()) {
        Action(kActionJump);
        m_loops.back().breaks.push_back(InsertFixUp());
    }
}

// A continue skips the switches around it; a while or for-in loop is re-entered at its top, a
// for or do-while loop goes on at its continue point.
void QsCodeGen::GenerateContinue() {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(kQsWarnContinue);
        return;
    }
    for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
        if (it->kind == kLoopSwitch)
            continue;
        Action(kActionJump);
        int fixUp = InsertFixUp();
        if (it->kind == kLoopDoWhile || it->kind == kLoopFor)
            it->continues.push_back(fixUp);
        else
            FixUpToThere(fixUp, it->start);
        break;
    }
}

void QsCodeGen::GenerateThrow(QsNode* node) {
    if (GetPlayerVersion() >= 7) {
        GenerateNode(node->Kid(0));
        Action(kActionThrow);
    }
}

void QsCodeGen::GenerateDelete(QsNode* node) {
    QsNode* operand = node->Kid(0);
    if (GetPlayerVersion() <= 4) {
        ShowWarning(kQsWarnDelete);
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
}

void QsCodeGen::GenerateFSCommand2(QsNode* node) {
    if (QsNode* args = node->Kid(0)) {
        for (auto it = args->Kids().rbegin(); it != args->Kids().rend(); ++it)
            GenerateNode(*it);
        PushNumber(static_cast<double>(args->GetNumChild()));
    } else {
        PushNumber(0);
    }
    Action(kActionFSCommand2);
}

// The string concatenation of a fixed prefix and a value, as the URL and target operands of
// the timeline actions need it.
void QsCodeGen::GeneratePrefixed(const char* prefix, QsNode* value, int line) {
    QsNode* text = MakeNode(kQsString, line);
    text->text = QsWide(prefix);
    GenerateOptimized(MakeOperNode(kQsOpStringAdd, text, value, line));
}

void QsCodeGen::GenerateWith(QsNode* node) {
    if (GetPlayerVersion() <= 4) {
        ShowWarning(kQsWarnWith);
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
        ShowWarning(kQsWarnExpression);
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
        ShowWarning(kQsWarnExpression);
        skip = false;
    } else {
        int bias = ResolveFrameNum(nullptr, scene);
        QsNode* biasNode = MakeNode(kQsNumber, node->line);
        biasNode->value = bias;
        GenerateOptimized(MakeOperNode(kQsOpAdd, frame, biasNode, node->line));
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
    case kQsGotoPrevFrame:
        Action(kActionPrevFrame);
        break;
    case kQsGotoNextFrame:
        Action(kActionNextFrame);
        break;
    case kQsGotoPrevScene:
    case kQsGotoNextScene:
        Action(kActionGotoFrame);
        Word(static_cast<uint16_t>(node->code == kQsGotoPrevScene ? m_facade->ResolvePrevScene()
                                                                  : m_facade->ResolveNextScene()));
        break;
    default: {
        bool play = node->code == kQsGotoAndPlay;
        bool labelled = IsStringNode(frame) && frame->text.find(':') == char16string::npos;
        if (labelled && (m_tellTarget || player >= 3)) {
            Action(kActionGoToLabel);
            PutString(frame->text);
            if (play)
                Action(kActionPlay);
        } else if ((IsStringNode(frame) && !labelled) || !IsConst(frame)) {
            if (player <= 3) {
                ShowWarning(kQsWarnExpression);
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
        if (below4(kQsWarnSetVariable))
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
        if (below4(kQsWarnSetProperty))
            return;
        GenerateNode(node->Kid(0));
        float number = static_cast<float>(node->code);
        uint32_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        GeneratePush(kPushFloat, 4);
        DWord(bits);
        GenerateNode(node->Kid(1));
        Action(kActionSetProperty);
        break;
    }
    case kQsStartDrag:
        if (below4(kQsWarnDrag))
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
        if (below4(kQsWarnDrag))
            return;
        Action(kActionEndDrag);
        break;
    case kQsCloneSprite: {
        if (below4(kQsWarnCloneSprite))
            return;
        GenerateNode(node->Kid(0));
        GenerateNode(node->Kid(1));
        QsNode* base = MakeNode(kQsNumber, node->line);
        base->value = 16384;
        GenerateOptimized(MakeOperNode(kQsOpAdd, base, node->Kid(2), node->line));
        Action(kActionCloneSprite);
        break;
    }
    case kQsRemoveSprite:
        if (below4(kQsWarnCloneSprite))
            return;
        GenerateNode(node->Kid(0));
        Action(kActionRemoveSprite);
        if (node->origin == 0 && player >= 5)
            PushUndefined();
        return;
    case kQsTrace:
        if (GetOptions() & kQsOptionOmitTrace)
            return;
        if (below4(kQsWarnTrace))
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
        if (below4(kQsWarnExpression))
            return;
        GeneratePrefixed("FSCommand:", command, node->line);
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
    if (IsStringNode(url) && (!window || IsStringNode(window)) && node->code == kQsMethodNone) {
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
        Byte(static_cast<unsigned char>(MethodFlags(node->code)));
    } else {
        ShowWarning(kQsWarnExpression);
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
    if (IsStringNode(url) && IsNumberNode(target) && !variables && node->code == kQsMethodNone) {
        Action(kActionGetURL);
        PutString(url->text);
        PutString(QsWide("_level") + ConstString(target));
    } else if (GetPlayerVersion() <= 3) {
        ShowWarning(kQsWarnLoadMovie);
        return;
    } else {
        int flags = MethodFlags(node->code) | (variables ? 0x80 : 0);
        GenerateNode(url);
        if (level) {
            GeneratePrefixed("_level", target, node->line);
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
            GeneratePrefixed("_level", target, node->line);
        } else {
            flags = 0x40;
            GenerateNode(target);
        }
        Action(kActionGetURL2);
        Byte(static_cast<unsigned char>(flags));
    } else {
        ShowWarning(kQsWarnLoadMovie);
        return;
    }
    GenerateDummyReturn(node);
}

void QsCodeGen::GeneratePrint(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(kQsWarnExpression);
        return;
    }
    char16string url = QsWide((node->flags & 1) ? "printasbitmap:" : "print:");
    if (node->code == kQsBoundsFrame)
        url += QsWide("#bframe");
    else if (node->code == kQsBoundsMax)
        url += QsWide("#bmax");
    PushString(url);
    if (node->flags & 2) {
        GeneratePrefixed("_level", node->Kid(0), node->line);
    } else {
        GenerateNode(node->Kid(0));
    }
    Action(kActionGetURL2);
    Byte(0);
    GenerateDummyReturn(node);
}

void QsCodeGen::GenerateDeclareVars(QsNode* node) {
    if (GetPlayerVersion() <= 4) {
        ShowWarning(kQsWarnVar);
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
        ShowWarning(kQsWarnReturn);
        return;
    }
    for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
        if (it->kind != kLoopForIn)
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
