#include "scriptcompiler/QsNode.h"

#include "scriptcompiler/QsImportTable.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsTypeTable.h"

#include <boost/pool/singleton_pool.hpp>

#include <cassert>
#include <new>

namespace {

constexpr size_t kBlockSize = 128;

// Fixed 128-byte blocks for every node, from one pool for the process, without locking: nodes
// are made on the main thread only. Under the address sanitizer nodes come from operator new
// instead, so that the sanitizer sees every node's lifetime.
struct QsNodePoolTag {};
using QsNodePool = boost::singleton_pool<QsNodePoolTag, kBlockSize, boost::default_user_allocator_new_delete,
                                         boost::details::pool::null_mutex>;

void* AllocateNode() {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(kBlockSize);
#else
    void* block = QsNodePool::malloc();
    if (!block)
        throw std::bad_alloc();
    return block;
#endif
}

void FreeNode(void* block) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(block);
#else
    QsNodePool::free(block);
#endif
}

bool IsFixedType(int id) {
    return id == kQsTypeVoid || (id >= kQsTypeNumber && id <= kQsTypeArray);
}

// A declared type name as a full name, through the imports of the file that declared it.
char16string FullTypeName(const char16string& name, QsImportTable* imports) {
    char16string full;
    if (imports && imports->LookupSimpleName(name, full))
        return full;
    return name;
}

} // namespace

void* QsNode::operator new(size_t size) {
    assert(size <= kBlockSize);
    (void)size;
    return AllocateNode();
}

void QsNode::operator delete(void* block) {
    if (block)
        FreeNode(block);
}

QsNode::~QsNode() {
    for (QsNode* kid : m_kids) {
        if (kid)
            kid->Release();
    }
    if (m_links) {
        if (m_links->definition)
            m_links->definition->Release();
        if (m_links->original)
            m_links->original->Release();
        if (m_links->scope)
            m_links->scope->Release();
    }
}

int QsNode::Release() {
    assert(m_refCount > 0 && "m_refCount");
    int count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

QsNode::Links& QsNode::GetLinks() {
    if (!m_links)
        m_links = std::make_unique<Links>();
    return *m_links;
}

QsNode* QsNode::GetChild(size_t index) const {
    assert(index < m_kids.size());
    return m_kids[index];
}

void QsNode::AddChild(QsNode* child) {
    if (child)
        child->AddRef();
    m_kids.push_back(child);
}

void QsNode::SetChild(size_t index, QsNode* child) {
    assert(index < m_kids.size() && "index >= 0 && index < m_children.GetLength()");
    QsNode*& slot = m_kids[index];
    if (slot == child)
        return;
    if (child)
        child->AddRef();
    if (slot)
        slot->Release();
    slot = child;
}

void QsNode::SetKids(std::initializer_list<QsNode*> kids) {
    std::vector<QsNode*> old;
    old.swap(m_kids);
    m_kids.reserve(kids.size());
    for (QsNode* kid : kids)
        AddChild(kid);
    for (QsNode* kid : old) {
        if (kid)
            kid->Release();
    }
}

void QsNode::SetDefinition(QsNode* node) {
    if (GetDefinition() == node)
        return;
    Links& links = GetLinks();
    if (links.definition)
        links.definition->Release();
    links.definition = node;
    if (node)
        node->AddRef();
}

void QsNode::FreeDefinitions() {
    SetDefinition(nullptr);
    for (QsNode* kid : m_kids) {
        if (kid)
            kid->FreeDefinitions();
    }
}

void QsNode::SetOriginal(QsNode* node) {
    if (GetOriginal() == node)
        return;
    Links& links = GetLinks();
    if (node)
        node->AddRef();
    if (links.original)
        links.original->Release();
    links.original = node;
}

void QsNode::ReplaceOriginals() {
    for (size_t i = 0; i < m_kids.size(); ++i) {
        QsNode* kid = m_kids[i];
        if (!kid)
            continue;
        if (QsNode* original = kid->GetOriginal())
            SetChild(i, original);
        m_kids[i]->ReplaceOriginals();
    }
}

void QsNode::SetScope(QsScope* scope) {
    if (GetScope() == scope)
        return;
    Links& links = GetLinks();
    if (scope)
        scope->AddRef();
    if (links.scope)
        links.scope->Release();
    links.scope = scope;
}

const char16string& QsNode::GetTypeName() const {
    static const char16string kEmpty;
    return m_links ? m_links->typeName : kEmpty;
}

const char16string& QsNode::GetReturnTypeName() const {
    static const char16string kEmpty;
    return m_links ? m_links->returnTypeName : kEmpty;
}

void QsNode::SetReturnType(int id, const char16string& name) {
    Links& links = GetLinks();
    links.returnTypeId = id;
    links.returnTypeName = name;
}

void QsNode::SetType(int id, const char16string& name) {
    typeId = id;
    if (m_links || !name.empty())
        GetLinks().typeName = name;
}

void QsNode::LoadTypeIDs(QsTypeTable* types, QsClassScopeMap* classes, QsImportTable* imports) {
    if (kind != kQsFunction) {
        LoadNodeTypeIDs(types, classes, imports);
        return;
    }
    if (flags & kLoadingFunctionTypes)
        return;
    flags |= kLoadingFunctionTypes;
    LoadNodeTypeIDs(types, classes, imports);
    if (!GetReturnTypeName().empty())
        m_links->returnTypeId = types->LookupType(FullTypeName(GetReturnTypeName(), imports));
    if (QsScope* scope = GetScope())
        scope->LoadTypeIDs(types, classes, imports);
    flags &= ~kLoadingFunctionTypes;
}

void QsNode::LoadNodeTypeIDs(QsTypeTable* types, QsClassScopeMap* classes, QsImportTable* imports) {
    if (flags & kLoadingTypes)
        return;
    flags |= kLoadingTypes;
    if (!IsFixedType(typeId) && !GetTypeName().empty())
        typeId = types->LookupType(FullTypeName(GetTypeName(), imports));
    for (QsNode* kid : m_kids) {
        if (kid)
            kid->LoadTypeIDs(types, classes, imports);
    }
    flags &= ~kLoadingTypes;
}

void QsNode::StoreTypeNamesQS(QsTypeTable* types) {
    if (typeId > kQsTypeUnknown)
        SetType(typeId, types->GetTypeName(typeId));
    for (QsNode* kid : m_kids) {
        if (kid)
            kid->StoreTypeNamesQS(types);
    }
    if (kind == kQsFunction) {
        if (m_links && m_links->returnTypeName.empty())
            m_links->returnTypeName = types->GetTypeName(m_links->returnTypeId);
        if (QsScope* scope = GetScope())
            scope->StoreTypeNamesQS(types);
    }
}

bool IsEmptyString(const QsNode* node) {
    return node && node->kind == kQsString && node->text.empty();
}

bool AddMemberAttribute(QsNode* attributes, int bits) {
    int flags = attributes->code;
    bool refused = (flags & bits) != 0 || ((bits & kQsAttrPublic) && (flags & kQsAttrPrivate)) ||
                   ((bits & kQsAttrPrivate) && (flags & (kQsAttrPublic | kQsAttrGetter | kQsAttrSetter))) ||
                   ((bits & kQsAttrGetter) && (flags & (kQsAttrSetter | kQsAttrPrivate))) ||
                   ((bits & kQsAttrSetter) && (flags & (kQsAttrGetter | kQsAttrPrivate)));
    if (refused)
        return false;
    attributes->code = flags | bits;
    return true;
}

int MemberAttributes(const QsNode* member) {
    if (!member)
        return 0;
    const QsNode* attributes = nullptr;
    if (member->kind == kQsFunction)
        attributes = member->Kid(2);
    else if (member->kind == kQsLocalVar)
        attributes = member->Kid(1);
    return attributes && attributes->kind == kQsAttributes ? attributes->code : 0;
}

QsNode* QsNodeStore::Make(QsNodeKind kind, int line) {
    auto* node = new QsNode(kind, line);
    node->AddRef();
    m_nodes.push_back(node);
    return node;
}

void QsNodeStore::Clear() {
    // Use-to-definition links may point back up the tree; cut them first so no cycle survives.
    for (QsNode* node : m_nodes)
        node->SetDefinition(nullptr);
    while (!m_nodes.empty()) {
        QsNode* node = m_nodes.back();
        m_nodes.pop_back();
        node->Release();
    }
}

const QsNode* QsFindOutsideFunctions(const QsNode* node, bool (*match)(const QsNode*)) {
    std::vector<const QsNode*> pending{node};
    while (!pending.empty()) {
        const QsNode* current = pending.back();
        pending.pop_back();
        if (!current || current->kind == kQsFunction)
            continue;
        if (match(current))
            return current;
        for (auto it = current->Kids().rbegin(); it != current->Kids().rend(); ++it)
            pending.push_back(*it);
    }
    return nullptr;
}
