// Classes, interfaces, functions and imports.
#include "scriptcompiler/QsParse.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QuillscriptCompiler.h"

namespace {

// Marks a class or interface definition as open for as long as its parse runs.
struct DefinitionScope {
    explicit DefinitionScope(bool& flag) : flag(flag) { flag = true; }
    ~DefinitionScope() { flag = false; }
    bool& flag;
};

// The first `return` with a value in the statements, not searching nested functions.
const QsNode* FindValueReturn(const QsNode* node) {
    return QsFindOutsideFunctions(
        node, [](const QsNode* current) { return current->kind == kQsReturn && current->Kid(0) != nullptr; });
}

// A statement that calls `super`: the constructor's call of its base.
bool IsSuperCall(const QsNode* node) {
    return node && node->kind == kQsCallFunction && node->Kid(0) && node->Kid(0)->kind == kQsVariable &&
           node->Kid(0)->text == QsWide("super");
}

bool EqualsIgnoringCase(const char16string& a, const char16string& b) {
    return a.size() == b.size() && char16_wcsicmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

// The node of a class or interface definition with its scope, registered under its name with
// its base unless the name is taken; without a base it extends Object when `objectBase` is set.
// `id` is the name's type id.
QsNode* QsParse::MakeDefinition(QsNodeKind kind, QsScope* scope, const char16string& name,
                                const char16string& base, bool objectBase, int line, int& id) {
    QsNode* node = Make(kind);
    node->line = line;
    node->SetScope(scope);
    QsTypeTable* types = m_symbols->GetTypeTable();
    QsClassScopeMap* classes = m_symbols->GetClassScopeMap();
    id = types->LookupType(name);
    if (id > kQsTypeFunctionArguments && classes->LookupClassScope(id)) {
        Error(kQsMsgClassDefined, name.c_str());
        return node;
    }
    id = types->RegisterType(name);
    scope->m_className = name;
    scope->m_typeID = id;
    if (!base.empty()) {
        scope->m_superClassName = base;
        scope->m_superTypeID = types->LookupType(base);
    } else if (objectBase) {
        scope->m_superClassName = QsWide("Object");
        scope->m_superTypeID = kQsTypeObject;
    }
    classes->InsertClassScope(id, scope);
    return node;
}

char16string QsParse::ParseClassIDExpr(bool allowWildcard, int badSegmentError) {
    Token token;
    GetToken(token);
    if (token.kind != QsScan::kIdentifier) {
        PushBackToken(token);
        return char16string();
    }
    char16string name = token.text;
    while (PeekKind() == '.') {
        SkipToken();
        GetToken(token);
        // A "*" inside the name is kept, so that the import can tell that it is misplaced.
        if (allowWildcard && token.kind == '*') {
            name += QsWide(".*");
            continue;
        }
        if (token.kind != QsScan::kIdentifier) {
            Error(badSegmentError);
            PushBackToken(token);
            return char16string();
        }
        name += '.';
        name += token.text;
    }
    return name;
}

QsNode* QsParse::ParseImport() {
    m_compiler->RequireQSVersion(2);
    RequireOrvex(5);
    QsNode* node = Make(kQsImport);
    if (m_inDefinition) {
        Error(kQsMsgImportInDefinition);
        ParseSemicolon();
        Adopt(node, MakeString(char16string()));
        return node;
    }
    char16string name = ParseClassIDExpr(true, kQsMsgExpectedMember);
    size_t dot = name.rfind('.');
    if (dot == char16string::npos)
        Error(kQsMsgExpectedClassName);
    else if (!(m_compiler->GetOptions() & kQsOptionNoTypeCheck))
        RegisterImport(name, name.substr(dot + 1));
    node->text = name;
    Adopt(node, MakeString(name));
    ParseSemicolon();
    return node;
}

void QsParse::RegisterImport(const char16string& name, const char16string& leaf) {
    // A wildcard has no short name of its own; its classes' names are checked one by one.
    bool wildcard = leaf == QsWide("*");
    char16string known;
    auto mapped = m_wildcardMap.m_names.find(leaf);
    if (!wildcard && (m_importTable.LookupSimpleName(leaf, known) || mapped != m_wildcardMap.m_names.end())) {
        if (known.empty())
            known = mapped->second;
        Error(kQsMsgImportConflict, name.c_str(), known.c_str());
        return;
    }
    if (name.find('*') < name.size() - 1) {
        Error(kQsMsgBadWildcard, name.c_str());
        return;
    }
    QsPackageManager* packages = m_compiler->GetPackageManager();
    if (wildcard && packages) {
        packages->ImportWildcard(name.substr(0, name.size() - 2), m_wildcardMap);
        for (const WildcardMap::Conflict& conflict : m_wildcardMap.m_conflicts)
            Error(kQsMsgImportConflict, conflict.shortName.c_str(), conflict.fullName.c_str());
        m_wildcardMap.ClearConflicts();
    }
    m_importTable.RegisterFullName(name);
}

bool QsParse::ParseParameter(QsNode* params, QsUniqueCheck& names, bool keepRepeated) {
    Token token;
    GetToken(token);
    if (token.kind != QsScan::kIdentifier) {
        Error(kQsMsgExpectedParameter);
        PushBackToken(token);
        return false;
    }
    char16string typeName = ParseTypeID();
    if (typeName == QsWide("Void"))
        Error(kQsMsgVoidParameter);
    if (!names.Insert(token.text)) {
        Error(kQsMsgRepeatedParameter, token.text.c_str());
        if (!keepRepeated)
            return true;
    }
    QsNode* param = MakeString(token.text);
    DeclareType(param, typeName);
    Adopt(params, param);
    return true;
}

QsNode* QsParse::CompileParameterList() {
    StartCompile();
    QsNode* params = Make(kQsList);
    if (PeekKind() == QsScan::kEnd)
        return params;
    QsUniqueCheck names(0);
    while (ParseParameter(params, names, true)) {
        Token token;
        GetToken(token);
        if (token.kind == QsScan::kEnd)
            break;
        if (token.kind != ',') {
            Error(kQsMsgExpected, QsWide(",").c_str());
            break;
        }
    }
    return params;
}

QsNode* QsParse::ParseFunction(bool named, int line) {
    NestGuard guard(*this);
    if (!guard.Ok())
        return nullptr;
    QsNode* attributes = m_memberAttributes;
    QsNode* metadata = m_customMemberAttributes;
    m_memberAttributes = nullptr;
    m_customMemberAttributes = nullptr;
    QsNode* node = m_compiler->MakeNode(kQsFunction, line);
    Token token;
    GetToken(token);
    int accessor = 0;
    if (named && m_compiler->GetScriptVersion() >= 2 && token.kind == QsScan::kIdentifier &&
        (token.text == QsWide("get") || token.text == QsWide("set")) && PeekKind() != '(') {
        accessor = token.text == QsWide("get") ? kQsAttrGetter : kQsAttrSetter;
        if (m_inClassBody || m_interfaceDepth > 0) {
            if (!attributes)
                attributes = Make(kQsAttributes);
            if (!AddMemberAttribute(attributes, accessor))
                Error(kQsMsgBadAttribute);
        } else {
            Error(kQsMsgAttributeOutsideClass);
        }
        GetToken(token);
    }
    if (token.kind == QsScan::kIdentifier) {
        // A function used as a value is still built, so that the rest of the script is checked.
        if (!named)
            Error(kQsMsgNamedFunctionValue);
        node->text = token.text;
        GetToken(token);
    } else if (token.kind != '(') {
        Error(kQsMsgExpectedFunctionName);
        PushBackToken(token);
        return nullptr;
    }
    QsNode* params = Make(kQsList);
    if (token.kind != '(') {
        Error(kQsMsgExpected, QsWide("(").c_str());
        PushBackToken(token);
        return nullptr;
    }
    bool badName = false;
    QsUniqueCheck names(0);
    ListEnd end = ParseDelimitedList(')', -1, false, [&] {
        badName = !ParseParameter(params, names, false);
        return !badName;
    });
    if (badName)
        RecoverFromSyntaxError();
    if (end != ListEnd::kClosed)
        return nullptr;
    if (accessor == kQsAttrSetter && params->GetNumChild() != 1)
        Error(kQsMsgSetterParameters);
    if (accessor == kQsAttrGetter && params->GetNumChild() != 0)
        Error(kQsMsgGetterParameters);
    char16string returnType = ParseTypeID();
    bool inClass = m_inClassBody;
    bool intrinsic = m_inIntrinsicClass || (attributes && (attributes->code & kQsAttrIntrinsic));
    QsNode* body = nullptr;
    if (m_interfaceDepth > 0 && inClass) {
        // Interface methods are declarations only.
        if (PeekKind() == '{')
            Error(kQsMsgInterfaceMethodBody);
        else
            ParseSemicolon();
        body = Make(kQsList);
        node->flags |= kQsDeclarationOnly;
    } else if (intrinsic && PeekKind() != '{') {
        ParseSemicolon();
        body = Make(kQsList);
        node->flags |= kQsDeclarationOnly;
    } else {
        GetToken(token);
        if (token.kind != '{') {
            Error(kQsMsgExpected, QsWide("{").c_str());
            PushBackToken(token);
            return nullptr;
        }
    }
    Adopt(node, params);
    node->SetType(kQsTypeFunction, QsWide("Function"));
    if (!returnType.empty())
        node->SetReturnType(m_symbols->GetTypeTable()->LookupType(returnType), returnType);
    if (named) {
        QsScope* scope = m_scopes.Empty() ? nullptr : m_scopes.Back();
        QsNode* existing = scope ? scope->LookupProperty(node->text) : nullptr;
        int existingAccessor = MemberAttributes(existing) & (kQsAttrGetter | kQsAttrSetter);
        if (!existing || (accessor && existingAccessor && existingAccessor != accessor))
            Declare(node->text, node);
    }
    if (!body) {
        m_inClassBody = false;
        if (m_compiler->GetScriptVersion() >= 2) {
            // The body's own names: this, super, arguments, the parameters and its locals.
            auto* scope = new QsScope;
            node->SetScope(scope);
            for (const char* name : {"this", "super"})
                scope->AddProperty(QsWide(name), MakeVariable(QsWide(name)));
            QsNode* arguments = MakeVariable(QsWide("arguments"));
            arguments->SetType(kQsTypeFunctionArguments, QsWide("FunctionArguments"));
            scope->AddProperty(QsWide("arguments"), arguments);
            for (QsNode* param : params->Kids())
                scope->AddProperty(param->text, param);
            m_scopes.Push(scope);
            body = ParseBlock();
            m_scopes.Pop();
        } else {
            body = ParseBlock();
        }
        m_inClassBody = inClass;
    }
    Adopt(node, body);
    if (attributes || metadata)
        Adopt(node, attributes);
    if (metadata)
        Adopt(node, metadata);
    if (accessor == kQsAttrSetter && m_compiler->GetScriptVersion() >= 2) {
        if (const QsNode* valueReturn = FindValueReturn(body))
            ErrorAt(valueReturn->line, kQsMsgSetterReturnsValue, node->text.c_str());
        if (inClass && !(node->flags & kQsDeclarationOnly))
            AddSetterReturn(node, (attributes->code & kQsAttrStatic) != 0);
    }
    return node;
}

void QsParse::AddSetterReturn(QsNode* function, bool isStatic) {
    char16string accessorName = QsWide("__get__") + function->text;
    QsNode* object = isStatic ? MakeNameReference(m_className) : MakeVariable(QsWide("this"));
    QsNode* callee = Make(kQsArrayReference);
    callee->code = '.';
    Adopt(callee, object);
    Adopt(callee, MakeString(accessorName));
    QsNode* call = MakeCallFunction(callee, Make(kQsList), 0);
    QsNode* result = Make(kQsReturn);
    Adopt(result, call);
    result->statement = true;
    result->origin = kQsOriginStatement;
    result->line = 0;
    Adopt(function->Kid(1), result);
    if (m_classScope) {
        QsNode* getter = Make(kQsLocalVar);
        getter->text = accessorName;
        getter->SetType(kQsTypeFunction, QsWide("Function"));
        if (isStatic) {
            Adopt(getter, nullptr);
            QsNode* attributes = Make(kQsAttributes);
            attributes->code = kQsAttrStatic;
            Adopt(getter, attributes);
        }
        m_classScope->AddProperty(accessorName, getter);
    }
}

QsNode* QsParse::ParseAttributePrefix(int bits) {
    if (m_inClassBody && m_interfaceDepth == 0) {
        if (!m_memberAttributes)
            m_memberAttributes = Make(kQsAttributes);
        if (!AddMemberAttribute(m_memberAttributes, bits))
            Error(kQsMsgBadAttribute);
    } else if (m_interfaceDepth > 0) {
        if (bits != kQsAttrPublic)
            Error(kQsMsgInterfaceMemberNotPublic);
    } else {
        Error(kQsMsgAttributeOutsideClass);
    }
    return ParseStatement();
}

// [Name(args)] before a member: its text, read raw up to the closing bracket.
QsNode* QsParse::ParseMetadata(int line) {
    RequireOrvex(6);
    char16string text;
    for (;;) {
        unsigned short c = m_scan->GetChar();
        if (c == ']')
            break;
        if (c == QsScan::kEndOfInput || c == 10 || c == 13) {
            m_scan->PushBack(c);
            ErrorAt(line, kQsMsgUnclosedMetadata);
            return ParseStatement();
        }
        text += c;
    }
    if (!m_customMemberAttributes)
        m_customMemberAttributes = Make(kQsList);
    Adopt(m_customMemberAttributes, MakeString(text));
    return ParseStatement();
}

QsNode* QsParse::MakeNameReference(const char16string& dotted) {
    size_t dot = dotted.find('.');
    QsNode* node = MakeVariable(dotted.substr(0, dot));
    while (dot != char16string::npos) {
        size_t next = dotted.find('.', dot + 1);
        char16string part = dotted.substr(dot + 1, next == char16string::npos ? next : next - dot - 1);
        dot = next;
        if (part.empty())
            break;
        node = MakeMemberReference(node, '.', MakeString(part));
    }
    return node;
}

QsNode* QsParse::ParseIntrinsic() {
    if (m_inClassBody || m_memberAttributes) {
        Error(kQsMsgModifierWithoutClass);
        return nullptr;
    }
    int next = PeekKind();
    if (next == kQsKeywordVar || next == kQsKeywordFunction) {
        m_memberAttributes = Make(kQsAttributes);
        m_memberAttributes->code = kQsAttrIntrinsic;
        return ParseStatement();
    }
    if (next == kQsKeywordDynamic || next == kQsKeywordIntrinsic || next == kQsKeywordClass)
        return ParseClass(2);
    Error(kQsMsgModifierWithoutClass);
    return nullptr;
}

// The name of a class or interface, which only a class file may define, once, under a name
// not defined before; empty (error reported) when no name follows.
char16string QsParse::ParseDefinitionName(int outsideClassFileError, const char* keyword, int& line) {
    if (m_compiler->GetActionType() == QuillscriptCompiler::kClassFile) {
        if (m_definitionSeen)
            Error(kQsMsgSecondClassInFile);
        m_definitionSeen = true;
    } else {
        Error(outsideClassFileError);
    }
    line = m_scan->GetLineNumber();
    char16string name =
        PeekKind() == QsScan::kIdentifier ? ParseClassIDExpr(false, kQsMsgExpectedClassName) : char16string();
    if (name.empty()) {
        Error(kQsMsgExpectedClassName);
        return name;
    }
    ClassnameMatchesFilename(name);
    for (const char16string& defined : m_definedClasses) {
        if (defined == name)
            Error(kQsMsgClassRegistered);
    }
    m_definedClasses.push_back(name);
    m_compiler->ReportString((QsWide(keyword) + name).c_str());
    return name;
}

QsNode* QsParse::ParseClass(int modifiers) {
    m_compiler->RequireQSVersion(2);
    RequireOrvex(5);
    if (m_inDefinition)
        Error(kQsMsgNestedClass);
    // Every way out of the definition ends it, the early ones included.
    DefinitionScope definition(m_inDefinition);
    if (modifiers) {
        // After `dynamic` or `intrinsic`: more modifiers up to `class`.
        for (;;) {
            Token token;
            GetToken(token);
            if (token.kind == kQsKeywordClass)
                break;
            int bit = token.kind == kQsKeywordDynamic ? 1 : token.kind == kQsKeywordIntrinsic ? 2 : 0;
            if (!bit) {
                Error(kQsMsgModifierWithoutClass);
                PushBackToken(token);
                return nullptr;
            }
            if (modifiers & bit)
                Error(kQsMsgRepeatedModifier, QsWide(bit == 1 ? "dynamic" : "intrinsic").c_str());
            modifiers |= bit;
        }
    }
    int line = 0;
    const char16string name = ParseDefinitionName(kQsMsgClassOutsideClassFile, "class ", line);
    if (name.empty())
        return nullptr;
    char16string base;
    QsNode* baseNode = nullptr;
    if (PeekKind() == kQsKeywordExtends) {
        SkipToken();
        if (PeekKind() == QsScan::kIdentifier)
            base = ParseClassIDExpr(false, kQsMsgExpectedBaseName);
        if (base.empty()) {
            Error(kQsMsgExpectedBaseName);
            base = QsWide("Object");
        }
        if (base == name) {
            Error(kQsMsgClassExtendsItself);
            return nullptr;
        }
        baseNode = MakeNameReference(base);
        if (PeekKind() == ',') {
            Error(kQsMsgSecondBaseClass);
            while (PeekKind() == ',') {
                SkipToken();
                ParseClassIDExpr(false, kQsMsgExpectedBaseName);
            }
        }
    }
    QsNode* interfaces = nullptr;
    std::vector<char16string> interfaceNames;
    QsUniqueCheck implemented(0);
    if (PeekKind() == kQsKeywordImplements) {
        SkipToken();
        interfaces = Make(kQsList);
        do {
            char16string interfaceName = PeekKind() == QsScan::kIdentifier
                                             ? ParseClassIDExpr(false, kQsMsgExpectedInterfaceName)
                                             : char16string();
            if (interfaceName.empty()) {
                Error(kQsMsgExpectedInterfaceName);
                break;
            }
            if (!implemented.Insert(interfaceName)) {
                Error(kQsMsgRepeatedInterface);
            } else if (interfaceName == name) {
                Error(kQsMsgBadImplements);
            } else {
                interfaceNames.push_back(interfaceName);
                Adopt(interfaces, MakeNameReference(interfaceName));
            }
        } while (PeekKind() == ',' && (SkipToken(), true));
        if (PeekKind() == kQsKeywordExtends) {
            SkipToken();
            Error(kQsMsgExtendsAfterImplements);
            ParseClassIDExpr(false, kQsMsgExpectedBaseName);
        }
    }
    if (!ParseChar('{'))
        return nullptr;
    auto* scope = new QsScope;
    scope->m_isDynamic = (modifiers & 1) != 0;
    scope->m_isIntrinsic = (modifiers & 2) != 0;
    if (!base.empty())
        scope->SetDependencyFlag(base, -1);
    for (const char16string& interfaceName : interfaceNames) {
        scope->SetDependencyFlag(interfaceName, -1);
        scope->RegisterImplementedName(interfaceName);
    }
    // Object is the root of the classes and has no base of its own.
    int id = kQsTypeUnknown;
    QsNode* node = MakeDefinition(kQsClass, scope, name, base, name != QsWide("Object"), line, id);
    QsScope* savedScope = m_classScope;
    char16string savedName = m_className;
    m_classScope = scope;
    m_className = name;
    m_inClassBody = true;
    m_inIntrinsicClass = scope->m_isIntrinsic;
    m_scopes.Push(scope);
    QsNode* body = ParseBlock();
    m_scopes.Pop();
    m_inClassBody = false;
    m_inIntrinsicClass = false;
    m_classScope = savedScope;
    m_className = savedName;
    CheckClassMembers(body, name);
    node->text = name;
    node->code = (scope->m_isDynamic ? 1 : 0) | (scope->m_isIntrinsic ? 2 : 0);
    Adopt(node, MakeNameReference(QsWide("_global.") + name));
    Adopt(node, baseNode);
    Adopt(node, interfaces);
    Adopt(node, body);
    node->SetType(id, name);
    Declare(name, node);
    if (m_compiler->GetOptions() & kQsOptionClassFileStatements) {
        int next = PeekKind();
        if (next != QsScan::kEnd && next != ';' && next != QsScan::kLineComment &&
            next != QsScan::kBlockComment)
            Error(kQsMsgTextAfterClass);
    }
    return node;
}

void QsParse::CheckClassMembers(QsNode* body, const char16string& className) {
    char16string leaf = className.substr(className.rfind('.') + 1);
    size_t dot = className.find('.');
    char16string package = dot == char16string::npos ? char16string() : className.substr(0, dot);
    struct Entry {
        bool variable = false;
        bool getter = false;
        bool setter = false;
    };
    QsStringMap<Entry> names;
    bool constructorSeen = false;
    auto enter = [&](QsNode* member, const char16string& memberName, bool variable, bool constructor) {
        int accessor = MemberAttributes(member) & (kQsAttrGetter | kQsAttrSetter);
        auto [it, inserted] = names.emplace(memberName, Entry{});
        Entry& entry = it->second;
        bool completesPair = !inserted && !variable && !entry.variable &&
                             ((accessor == kQsAttrGetter && entry.setter && !entry.getter) ||
                              (accessor == kQsAttrSetter && entry.getter && !entry.setter));
        if (!inserted && !completesPair)
            ErrorAt(member->line, constructor ? kQsMsgSecondConstructor : kQsMsgMemberDefined,
                    memberName.c_str());
        entry.variable = entry.variable || variable;
        entry.getter = entry.getter || accessor == kQsAttrGetter;
        entry.setter = entry.setter || accessor == kQsAttrSetter;
        if (!package.empty() && memberName == package)
            ErrorAt(member->line, variable ? kQsMsgVariableNamedLikePackage : kQsMsgMemberNamedLikePackage,
                    memberName.c_str());
    };
    for (QsNode* member : body->Kids()) {
        if (!member || member->kind == kQsEmpty || member->kind == kQsComment || member->kind == kQsInclude)
            continue;
        if (member->kind == kQsFunction) {
            if (member->text.empty()) {
                ErrorAt(member->line, kQsMsgUnnamedMember);
                continue;
            }
            bool constructor = false;
            if (member->text == leaf) {
                if (MemberAttributes(member) & (kQsAttrStatic | kQsAttrGetter | kQsAttrSetter)) {
                    ErrorAt(member->line, kQsMsgBadConstructor);
                } else {
                    constructor = constructorSeen;
                    constructorSeen = true;
                    if (!member->GetReturnTypeName().empty())
                        ErrorAt(member->line, kQsMsgConstructorResultType);
                    if (FindValueReturn(member->Kid(1)))
                        ErrorAt(member->line, kQsMsgConstructorReturnsValue);
                    const QsNode* constructorBody = member->Kid(1);
                    for (size_t i = 1; constructorBody && i < constructorBody->GetNumChild(); ++i) {
                        if (IsSuperCall(constructorBody->Kid(i)))
                            Warning(constructorBody->Kid(i)->line, kQsMsgSuperNotFirst);
                    }
                }
            } else if (EqualsIgnoringCase(member->text, leaf)) {
                Warning(member->line, kQsMsgConstructorCase, member->text.c_str(), className.c_str());
            }
            m_compiler->ReportString((QsWide("   function ") + member->text).c_str());
            enter(member, member->text, false, constructor);
        } else if (member->kind == kQsDeclareVars) {
            for (QsNode* local : member->Kids()) {
                m_compiler->ReportString((QsWide("   var ") + local->text).c_str());
                enter(local, local->text, true, false);
            }
        } else {
            ErrorAt(member->line, kQsMsgBadClassMember);
        }
    }
}

QsNode* QsParse::ParseInterface() {
    m_compiler->RequireQSVersion(2);
    RequireOrvex(5);
    if (m_inDefinition)
        Error(kQsMsgNestedClass);
    DefinitionScope definition(m_inDefinition);
    int line = 0;
    const char16string name = ParseDefinitionName(kQsMsgInterfaceOutsideClassFile, "interface ", line);
    if (name.empty())
        return nullptr;
    QsNode* baseNode = nullptr;
    char16string base;
    if (PeekKind() == kQsKeywordImplements || PeekKind() == kQsKeywordExtends) {
        if (PeekKind() == kQsKeywordImplements)
            Error(kQsMsgInterfaceImplements);
        SkipToken();
        base = PeekKind() == QsScan::kIdentifier ? ParseClassIDExpr(false, kQsMsgExpectedBaseName)
                                                 : char16string();
        if (base.empty())
            Error(kQsMsgExpectedBaseName);
        else if (base == name)
            Error(kQsMsgInterfaceExtendsItself);
        if (base.empty() || base == name)
            base.clear();
        else
            baseNode = MakeNameReference(base);
        if (PeekKind() == ',') {
            Error(kQsMsgSecondBaseInterface);
            while (PeekKind() == ',') {
                SkipToken();
                ParseClassIDExpr(false, kQsMsgExpectedBaseName);
            }
        }
    }
    if (!ParseChar('{'))
        return nullptr;
    auto* scope = new QsScope;
    scope->m_isInterface = true;
    int id = kQsTypeUnknown;
    QsNode* node = MakeDefinition(kQsInterface, scope, name, base, true, line, id);
    bool savedInClass = m_inClassBody;
    m_inClassBody = true;
    ++m_interfaceDepth;
    m_scopes.Push(scope);
    QsNode* body = ParseBlock();
    m_scopes.Pop();
    --m_interfaceDepth;
    m_inClassBody = savedInClass;
    CheckInterfaceMembers(body);
    node->text = name;
    Adopt(node, MakeNameReference(QsWide("_global.") + name));
    Adopt(node, baseNode);
    Adopt(node, body);
    node->SetType(id, name);
    Declare(name, node);
    return node;
}

void QsParse::CheckInterfaceMembers(QsNode* body) {
    QsStringMap<bool> names;
    for (QsNode* member : body->Kids()) {
        if (!member || member->kind == kQsEmpty || member->kind == kQsComment)
            continue;
        int error = 0;
        if (member->kind == kQsFunction) {
            int attributes = MemberAttributes(member);
            if (member->text.empty())
                error = kQsMsgUnnamedMember;
            else if (!names.emplace(member->text, true).second)
                error = kQsMsgMemberDefined;
            else if (attributes & (kQsAttrGetter | kQsAttrSetter))
                error = kQsMsgInterfaceAccessor;
            else if (attributes & kQsAttrPrivate)
                error = kQsMsgPrivateInterfaceMethod;
            else if (attributes & kQsAttrStatic)
                error = kQsMsgStaticInterfaceMethod;
        } else {
            error = member->kind == kQsDeclareVars ? kQsMsgInterfaceVariable : kQsMsgBadInterfaceMember;
        }
        if (error)
            Error(error, member->text.empty() ? nullptr : member->text.c_str());
    }
}
