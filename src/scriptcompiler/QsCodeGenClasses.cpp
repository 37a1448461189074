// Functions, their registers, event handlers, classes and interfaces.
#include "scriptcompiler/QsCodeGen.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsCodeGenActions.h"
#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <map>

namespace {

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
long PreloadScore(size_t index) {
    return 0x7FFFFFFFL - static_cast<long>(index);
}

} // namespace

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
        ShowWarning(kQsWarnFunction);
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
    return QsFindOutsideFunctions(node, [](const QsNode* current) {
               return current->kind == kQsVariable && current->text == QsWide("super");
           }) != nullptr;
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
        GenerateClipHandlerBody(body, sizePosition, true);
        return;
    }
    if (m_recorder->InClipActionMode())
        ShowWarning(kQsWarnButtonEvent);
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
            ShowWarning(kQsWarnKeyPress);
    }
    if (player <= 2 && (condition & ~0x0008u))
        ShowWarning(kQsWarnButtonEvent);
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
        ShowWarning(kQsWarnClipEvent);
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
    GenerateClipHandlerBody(node->Kid(0), sizePosition, player >= 5);
}

// The actions of a clip handler record, ended by ActionEnd, and their size in the record's
// 32-bit field at `sizePosition`.
void QsCodeGen::GenerateClipHandlerBody(QsNode* body, int sizePosition, bool withPoolAndFunctions) {
    int start = StartBlock();
    if (withPoolAndFunctions) {
        GenerateConstantPool(body);
        GenerateFunctions(body);
    }
    GenerateStatement(body);
    Action(kActionEnd);
    if (m_output) {
        int here = m_sink->GetPos();
        m_sink->SetPos(sizePosition);
        m_sink->PutDWord(static_cast<uint32_t>(here - start));
        m_sink->SetPos(here);
    }
}
