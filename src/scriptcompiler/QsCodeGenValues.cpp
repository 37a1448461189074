#include "scriptcompiler/QsCodeGen.h"

#include "scriptcompiler/QsCodeGenActions.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QuillscriptCompiler.h"
#include "utility/strings/OrvexNumber.h"

// Values, fetches and stores of variables, properties and members.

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
        case kQsConstTrue:
            return QsWide("1");
        case kQsConstFalse:
            return QsWide("0");
        case kQsConstNewline:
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
        return node->code == kQsConstTrue ? 1.0 : 0.0;
    return 0.0;
}

void QsCodeGen::GenerateConstant(QsNode* node) {
    int player = GetPlayerVersion();
    switch (node->code) {
    case kQsConstTrue:
    case kQsConstFalse:
        if (player >= 5)
            PushBool(node->code == kQsConstTrue);
        else
            PushString(QsWide(node->code == kQsConstTrue ? "1" : "0"));
        break;
    case kQsConstNewline:
        PushString(QsWide("\n"));
        break;
    default:
        if (player < 5)
            ShowWarning(kQsWarnNullOrUndefined);
        else if (node->code == kQsConstNull)
            PushNull();
        else
            PushUndefined();
        break;
    }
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
    QsNode* left = MakeOperNode(kQsOpStringAdd, base, separatorNode, reference->line);
    return MakeOperNode(kQsOpStringAdd, left, member, reference->line);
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
