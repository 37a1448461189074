#pragma once

#include "imported/coretypes/char16.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

// Node kinds of the syntax tree; the codes are stored in compiled-class archives.
enum QsNodeKind : int {
    kQsOper = 0,
    kQsNumber = 1,
    kQsGroup = 2,
    kQsString = 3,
    kQsProperty = 4,
    kQsVariable = 5,
    kQsArrayReference = 6,
    kQsSubstring = 7,
    kQsStringLength = 8,
    kQsCharToAscii = 9,
    kQsAsciiToChar = 10,
    kQsList = 11,
    kQsSetVariable = 12,
    kQsGoto = 13,
    kQsSetProperty = 14,
    kQsWhile = 15,
    kQsDoWhile = 16,
    kQsFor = 17,
    kQsForIn = 18,
    kQsToggleQuality = 19,
    kQsStopSounds = 20,
    kQsPlay = 21,
    kQsStop = 22,
    kQsIf = 23,
    kQsStartDrag = 24,
    kQsStopDrag = 25,
    kQsCloneSprite = 26,
    kQsRemoveSprite = 27,
    kQsTrace = 28,
    kQsIfFrameLoaded = 29,
    kQsTellTarget = 30,
    kQsFSCommand = 31,
    kQsOnMouseEvent = 32,
    kQsGetURL = 33,
    kQsLoadMovie = 34,
    kQsUnloadMovie = 35,
    kQsConstant = 36,
    kQsPrint = 37,
    kQsOnClipEvent = 38,
    kQsComment = 39,
    kQsDelete = 40,
    kQsFunction = 41,
    kQsReturn = 42,
    kQsCall = 43,
    kQsInclude = 44,
    kQsDeclareVars = 45,
    kQsLocalVar = 46,
    kQsCallFunction = 47,
    kQsBreak = 48,
    kQsEmpty = 49,
    kQsWith = 50,
    kQsContinue = 51,
    kQsSwitch = 52,
    kQsCase = 53,
    kQsInitClip = 54,
    kQsEndClip = 55,
    kQsClass = 56,
    kQsAttributes = 57,
    kQsInterface = 58,
    kQsTryCatch = 59,
    kQsThrow = 60,
    kQsStrict = 61,
    kQsImport = 62,
    kQsCatch = 63,
    kQsFSCommand2 = 64,
};

// Operator codes of kQsOper nodes; stored in compiled-class archives like the node kinds.
// The built-ins Number, String, getTimer, random, int, getVersion and targetPath are operators
// too. 1 and 32 are unused; 7 and 71 are never made by the parser but generate like 8 and 45.
enum QsOperatorCode : int {
    kQsOpAdd = 0,
    kQsOpSubtract = 2,
    kQsOpMultiply = 3,
    kQsOpDivide = 4,
    kQsOpModulo = 5,
    kQsOpNegate = 6,
    kQsOpEqualsAlias = 7,
    kQsOpEquals = 8,
    kQsOpLessGreater = 9,
    kQsOpNotEquals = 10,
    kQsOpLess = 11,
    kQsOpGreater = 12,
    kQsOpLessEqual = 13,
    kQsOpGreaterEqual = 14,
    kQsOpWordAnd = 15,
    kQsOpLogicalAnd = 16,
    kQsOpWordOr = 17,
    kQsOpLogicalOr = 18,
    kQsOpWordNot = 19,
    kQsOpNot = 20,
    kQsOpToNumber = 21,
    kQsOpToString = 22,
    kQsOpStringEquals = 23,
    kQsOpStringAdd = 24,
    kQsOpStringNotEquals = 25,
    kQsOpStringLess = 26,
    kQsOpStringGreater = 27,
    kQsOpStringLessEqual = 28,
    kQsOpStringGreaterEqual = 29,
    kQsOpConditional = 30,
    kQsOpGetTimer = 31,
    kQsOpRandom = 33,
    kQsOpInt = 34,
    kQsOpGetVersion = 35,
    kQsOpAssign = 36,
    kQsOpAddAssign = 37,
    kQsOpSubtractAssign = 38,
    kQsOpMultiplyAssign = 39,
    kQsOpDivideAssign = 40,
    kQsOpModuloAssign = 41,
    kQsOpBitAndAssign = 42,
    kQsOpBitOrAssign = 43,
    kQsOpBitXorAssign = 44,
    kQsOpUnaryPlus = 45,
    kQsOpPreIncrement = 46,
    kQsOpPreDecrement = 47,
    kQsOpPostIncrement = 48,
    kQsOpPostDecrement = 49,
    kQsOpTargetPath = 50,
    kQsOpArrayLiteral = 51,
    kQsOpObjectLiteral = 52,
    kQsOpTypeOf = 53,
    kQsOpPlusOne = 54, // made only by the generator for ++ and --
    kQsOpMinusOne = 55,
    kQsOpComma = 56,
    kQsOpBitAnd = 57,
    kQsOpBitOr = 58,
    kQsOpBitXor = 59,
    kQsOpBitNot = 60,
    kQsOpVoid = 61,
    kQsOpShiftLeft = 62,
    kQsOpShiftRight = 63,
    kQsOpShiftRightUnsigned = 64,
    kQsOpShiftLeftAssign = 65,
    kQsOpShiftRightAssign = 66,
    kQsOpShiftRightUnsignedAssign = 67,
    kQsOpStrictEquals = 68,
    kQsOpStrictNotEquals = 69,
    kQsOpInstanceOf = 70,
    kQsOpUnaryPlusAlias = 71,
    kQsOpLast = kQsOpUnaryPlusAlias,
};

// True when the operator stores into its first operand: the assignments, compound ones
// included, and the increments and decrements.
inline bool QsIsStoreOperator(int code) {
    return (code >= kQsOpAssign && code <= kQsOpBitXorAssign) ||
           (code >= kQsOpShiftLeftAssign && code <= kQsOpShiftRightUnsignedAssign) ||
           (code >= kQsOpPreIncrement && code <= kQsOpPostDecrement);
}

// Codes of kQsConstant nodes.
enum QsConstantCode : int {
    kQsConstTrue = 0,
    kQsConstFalse = 1,
    kQsConstNewline = 2,
    kQsConstNull = 3,
    kQsConstUndefined = 4,
};

// Codes of kQsGoto nodes.
enum QsGotoKind : int {
    kQsGotoAndPlay = 0,
    kQsGotoAndStop = 1,
    kQsGotoPrevFrame = 2,
    kQsGotoNextFrame = 3,
    kQsGotoPrevScene = 4,
    kQsGotoNextScene = 5,
};

// Send methods of kQsGetURL and kQsLoadMovie nodes, which are also the method bits of the
// player's GetURL2 flags.
enum QsUrlMethod : int {
    kQsMethodNone = 0,
    kQsMethodGet = 1,
    kQsMethodPost = 2,
};

// Bounds of kQsPrint nodes.
enum QsPrintBounds : int {
    kQsBoundsMovie = 0,
    kQsBoundsFrame = 1,
    kQsBoundsMax = 2,
};

// The flags of an `on` handler for an event the clip dispatches by name (clip actions, script
// version 2); folding turns it into a load handler that registers a listener.
constexpr int kQsCustomEvent = 0x100;

// A function without a body: an interface method or an intrinsic declaration (flags).
constexpr int kQsDeclarationOnly = 0x100;

// Origin word of an expression whose value is discarded (an expression statement).
constexpr int kQsOriginStatement = 3;

// Type ids of the symbol tables that never change when ids are reloaded by name.
enum : int {
    kQsTypeUnresolved = 0,
    kQsTypeUnknown = 1,
    kQsTypePackage = 2,
    kQsTypeVoid = 3,
    kQsTypeNumber = 5,
    kQsTypeString = 6,
    kQsTypeBoolean = 7,
    kQsTypeFunction = 8,
    kQsTypeObject = 9,
    kQsTypeArray = 10,
    kQsTypeFunctionArguments = 11,
    kQsFirstClassType = 12,
};

// Member attribute bits of a kQsAttributes node's code.
enum : int {
    kQsAttrPublic = 0x01,
    kQsAttrPrivate = 0x02,
    kQsAttrStatic = 0x04,
    kQsAttrGetter = 0x08,
    kQsAttrSetter = 0x10,
    kQsAttrIntrinsic = 0x40,
};

class QsClassScopeMap;
class QsImportTable;
class QscArchive;
class QsScope;
class QsTypeTable;

// One syntax tree node, reference counted. Every holder takes a reference: a parent for each
// child slot, the driver for each node it made, a definition or original link, a scope.
// The meaning of the small fields depends on the kind:
// - code: operator code (oper), property number (property, set property), goto kind, constant
//   code, event flags (handlers), access kind (array reference: '.' or '['), print bounds,
//   get-URL and load-movie method;
// - extra: key code (button handler), quote character (string), the built-in that made a
//   variable (-1 for a plain name);
// - flags: the small boolean options of actions (see the parser's builders), and the visit
//   marks of LoadTypeIDs;
// - children keep a fixed slot order per kind; a missing operand is a null slot.
class QsNode {
public:
    QsNode(QsNodeKind kind, int line) : kind(kind), line(line) {}
    ~QsNode();
    QsNode(const QsNode&) = delete;
    QsNode& operator=(const QsNode&) = delete;

    // Visit mark of the compile-time constant check.
    static constexpr int kCheckingConstant = 0x10000000;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    QsNode* AddRef() {
        ++m_refCount;
        return this;
    }
    // Deletes the node when the last reference goes; answers the new count.
    int Release();
    int GetRefCount() const { return m_refCount; }

    int GetType() const { return kind; }
    size_t GetNumChild() const { return m_kids.size(); }
    QsNode* Kid(size_t index) const { return index < m_kids.size() ? m_kids[index] : nullptr; }
    QsNode* GetChild(size_t index) const;
    const std::vector<QsNode*>& Kids() const { return m_kids; }
    void AddChild(QsNode* child);
    void SetChild(size_t index, QsNode* child);
    void SetKids(std::initializer_list<QsNode*> kids);

    QsNode* GetDefinition() const { return m_links ? m_links->definition : nullptr; }
    void SetDefinition(QsNode* node);
    // Drops every use-to-definition link of the subtree, which may point back up the tree.
    void FreeDefinitions();
    QsNode* GetOriginal() const { return m_links ? m_links->original : nullptr; }
    void SetOriginal(QsNode* node);
    // Puts the nodes that rewriting passes replaced back in their places.
    void ReplaceOriginals();
    // The scope of a function's body.
    QsScope* GetScope() const { return m_links ? m_links->scope : nullptr; }
    void SetScope(QsScope* scope);

    // The declared result of a function.
    int GetReturnTypeID() const { return m_links ? m_links->returnTypeId : kQsTypeUnknown; }
    const char16string& GetReturnTypeName() const;
    void SetReturnType(int id, const char16string& name);

    int GetTypeID() const { return typeId; }
    const char16string& GetTypeName() const;
    void SetType(int id, const char16string& name);
    // Declared type names become ids of the table, through the import table's full names.
    void LoadTypeIDs(QsTypeTable* types, QsClassScopeMap* classes, QsImportTable* imports);
    // The reverse: ids become the table's type names.
    void StoreTypeNamesQS(QsTypeTable* types);

    // Nesting of stored trees (through nodes and function scopes) beyond which an archive is
    // refused rather than recursed into.
    static constexpr int kMaxArchiveDepth = 2048;
    // An empty node of a stored kind code, or null for a code no archive may hold.
    static QsNode* GetNewNode(int kind);
    // Writes `slot`, or reads a node into it holding one reference. A kind code that cannot be
    // read, data that ends early or nesting beyond the limit mark the archive failed and
    // leave the slot as it was; so does a stored "no node".
    static void SerializeNode(QscArchive& archive, QsNode*& slot, int depth = 0);
    // The common header and the kind's body.
    void Serialize(QscArchive& archive, int depth = 0);

    QsNodeKind kind;
    int line;
    int code = 0;
    int extra = -1;
    int flags = 0;
    int origin = 0;
    int depth = 1; // height of the subtree, for the depth limit of operator chains
    int module = 0;
    int typeId = kQsTypeUnknown;
    bool statement = false;
    double value = 0.0;
    char16string text;

private:
    // The rarely used links, kept apart so that a node fits its pool block.
    struct Links {
        QsNode* definition = nullptr;
        QsNode* original = nullptr;
        QsScope* scope = nullptr;
        char16string typeName;
        int returnTypeId = kQsTypeUnknown;
        char16string returnTypeName;
    };
    Links& GetLinks();
    void LoadNodeTypeIDs(QsTypeTable* types, QsClassScopeMap* classes, QsImportTable* imports);

    // Visit marks of LoadTypeIDs, which must survive cycles through definitions and scopes.
    static constexpr int kLoadingTypes = 0x40000000;
    static constexpr int kLoadingFunctionTypes = 0x20000000;

    int m_refCount = 0;
    std::vector<QsNode*> m_kids;
    std::unique_ptr<Links> m_links;
};

static_assert(sizeof(QsNode) <= 128, "syntax tree nodes stay within one pool block");

// A string constant holding the empty text.
bool IsEmptyString(const QsNode* node);
// Adds member attribute bits unless they repeat one or contradict the bits already set.
bool AddMemberAttribute(QsNode* attributes, int bits);
// The attribute bits of a function or member variable (its kQsAttributes slot), 0 without one.
int MemberAttributes(const QsNode* member);
inline bool IsStringNode(const QsNode* node) {
    return node && node->kind == kQsString;
}
inline bool IsNumberNode(const QsNode* node) {
    return node && node->kind == kQsNumber;
}

// The driver's list of the nodes one parse made, one reference each, so that subtrees
// abandoned after an error are freed with the rest.
class QsNodeStore {
public:
    QsNodeStore() = default;
    QsNodeStore(const QsNodeStore&) = delete;
    QsNodeStore& operator=(const QsNodeStore&) = delete;
    ~QsNodeStore() { Clear(); }

    QsNode* Make(QsNodeKind kind, int line);
    // Cuts every definition link, then releases newest first: a parent goes before the children the list
    // still holds, so no release recurses, whatever the depth of the tree.
    void Clear();
    size_t Count() const { return m_nodes.size(); }

private:
    std::vector<QsNode*> m_nodes;
};

// The first node of the tree, in source order, that `match` accepts, without looking into the
// functions nested in it (the tree's own root included); null when there is none.
const QsNode* QsFindOutsideFunctions(const QsNode* node, bool (*match)(const QsNode*));
