#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QscArchive.h"

#include <algorithm>
#include <string>

namespace {

// One stored item at a time, written or read by the same call so that the two directions
// cannot drift apart. A read that fails leaves its target unchanged; later reads then
// return at once because the archive has failed.
class NodeIo {
public:
    NodeIo(QscArchive& archive, QsNode* node, int depth)
        : m_archive(archive), m_node(node), m_depth(depth), m_store(archive.IsStoring()) {}

    bool Storing() const { return m_store; }
    bool Failed() const { return m_archive.HasFailed(); }

    int Byte(int value) {
        if (m_store) {
            m_archive.GetOutput().PutByte(static_cast<unsigned char>(value));
            return value;
        }
        unsigned char byte = 0;
        if (!Failed() && !m_archive.GetInput().GetByte(byte))
            m_archive.SetFailed();
        return Failed() ? value : byte;
    }
    void DWord(int& value) {
        if (m_store) {
            m_archive.GetOutput().PutDWord(static_cast<uint32_t>(value));
            return;
        }
        uint32_t word = 0;
        if (!Failed() && !m_archive.GetInput().GetDWord(word))
            m_archive.SetFailed();
        if (!Failed())
            value = static_cast<int>(word);
    }
    void Flag(int bit) {
        int set = (m_node->flags & bit) ? 1 : 0;
        DWord(set);
        if (!m_store)
            m_node->flags = set ? m_node->flags | bit : m_node->flags & ~bit;
    }
    void Zero() {
        int unused = 0;
        DWord(unused);
    }
    void Wide(char16string& text) {
        if (m_store)
            m_archive << text;
        else if (!Failed())
            m_archive >> text;
    }
    // The 8-bit copy of a text: the tree keeps none, so an empty one is written and a stored
    // one is read past.
    void Narrow() {
        std::string copy;
        if (m_store)
            m_archive << copy;
        else if (!Failed())
            m_archive >> copy;
    }
    void Double(double& value) {
        if (m_store)
            m_archive << value;
        else if (!Failed())
            m_archive >> value;
    }
    // The next child slot, in the kind's fixed slot order.
    void Kid() {
        if (m_store) {
            QsNode* kid = m_node->Kid(m_nextKid++);
            QsNode::SerializeNode(m_archive, kid, m_depth + 1);
            return;
        }
        QsNode* kid = nullptr;
        QsNode::SerializeNode(m_archive, kid, m_depth + 1);
        m_node->AddChild(kid);
        if (kid)
            kid->Release();
    }
    // A node reference the tree does not keep: none is written, a stored one is read past.
    void DetachedKid() {
        QsNode* kid = nullptr;
        QsNode::SerializeNode(m_archive, kid, m_depth + 1);
        if (kid)
            kid->Release();
    }
    void Kids(int count) {
        for (int i = 0; i < count; ++i)
            Kid();
    }
    // A counted run of the remaining children; null elements are written and dropped.
    void KidList() {
        int count = static_cast<int>(m_node->GetNumChild() - std::min(m_nextKid, m_node->GetNumChild()));
        DWord(count);
        if (!m_store && (count < 0 || static_cast<size_t>(count) > m_archive.GetRemaining())) {
            m_archive.SetFailed();
            return;
        }
        for (int i = 0; i < count && !Failed(); ++i) {
            if (m_store) {
                Kid();
                continue;
            }
            QsNode* kid = nullptr;
            QsNode::SerializeNode(m_archive, kid, m_depth + 1);
            if (kid) {
                m_node->AddChild(kid);
                kid->Release();
            }
        }
    }
    // The single catch of the first try layout, a variable and a body, becomes a list of one
    // catch clause.
    void OldCatch() {
        QsNode* variable = nullptr;
        QsNode* body = nullptr;
        QsNode::SerializeNode(m_archive, variable, m_depth + 1);
        QsNode::SerializeNode(m_archive, body, m_depth + 1);
        QsNode* clause = QsNode::GetNewNode(kQsCatch)->AddRef();
        clause->line = m_node->line;
        clause->module = m_node->module;
        clause->SetKids({variable, body});
        QsNode* catches = QsNode::GetNewNode(kQsList);
        catches->line = m_node->line;
        catches->module = m_node->module;
        catches->AddChild(clause);
        m_node->AddChild(catches);
        for (QsNode* held : {variable, body, clause})
            if (held)
                held->Release();
    }
    // A name the tree keeps as text, stored as an identifier node.
    void NameNode() {
        QsNode* name = nullptr;
        if (m_store) {
            if (!m_node->text.empty()) {
                name = QsNode::GetNewNode(kQsVariable)->AddRef();
                name->line = m_node->line;
                name->module = m_node->module;
                name->text = m_node->text;
            }
            QsNode::SerializeNode(m_archive, name, m_depth + 1);
        } else {
            QsNode::SerializeNode(m_archive, name, m_depth + 1);
            if (name && name->kind == kQsVariable)
                m_node->text = name->text;
        }
        if (name)
            name->Release();
    }
    void Scope() {
        QsScope* scope = m_node->GetScope();
        int present = Byte(scope ? 1 : 0);
        if (!present || Failed())
            return;
        if (m_store) {
            scope->Serialize(m_archive, m_depth + 1);
            return;
        }
        scope = new QsScope;
        scope->AddRef();
        scope->Serialize(m_archive, m_depth + 1);
        m_node->SetScope(scope);
        scope->Release();
    }

private:
    QscArchive& m_archive;
    QsNode* m_node;
    int m_depth;
    bool m_store;
    size_t m_nextKid = 0;
};

constexpr int kCommonVersion = 1;

// Kinds that store only the common header.
bool HasNoBody(int kind) {
    switch (kind) {
    case kQsToggleQuality:
    case kQsStopSounds:
    case kQsPlay:
    case kQsStop:
    case kQsStopDrag:
    case kQsBreak:
    case kQsEmpty:
    case kQsContinue:
    case kQsEndClip:
        return true;
    default:
        return false;
    }
}

// The version byte each kind writes.
int WrittenVersion(int kind) {
    switch (kind) {
    case kQsLoadMovie:
    case kQsLocalVar:
    case kQsCallFunction:
    case kQsTryCatch:
        return 1;
    case kQsFunction:
        return 2;
    case kQsClass:
        return 3;
    default:
        return 0;
    }
}

void SerializeBody(NodeIo& io, QsNode* node, int version) {
    switch (node->kind) {
    case kQsOper:
        io.DWord(node->code);
        io.Kids(3);
        break;
    case kQsNumber:
        io.Double(node->value);
        io.Wide(node->text);
        io.Narrow();
        break;
    case kQsString: {
        io.Wide(node->text);
        io.Narrow();
        int quoted = io.Byte(node->extra > 0 ? 1 : 0);
        if (io.Storing() && quoted) {
            char16string quote(1, static_cast<char16_t>(node->extra));
            io.Wide(quote);
        } else if (!io.Storing() && quoted) {
            char16string quote;
            io.Wide(quote);
            node->extra = quote.empty() ? 0 : quote[0];
        }
        break;
    }
    case kQsProperty:
        io.DWord(node->code);
        io.DWord(node->flags);
        io.Kid();
        break;
    case kQsVariable:
        io.DWord(node->extra);
        io.DWord(node->code);
        io.Wide(node->text);
        io.Kid();
        break;
    case kQsArrayReference:
    case kQsGoto:
    case kQsSetProperty:
    case kQsGetURL:
        io.DWord(node->code);
        io.Kids(2);
        break;
    case kQsSubstring:
        io.DWord(node->flags);
        io.Kids(3);
        break;
    case kQsStringLength:
    case kQsCharToAscii:
    case kQsAsciiToChar:
        io.DWord(node->flags);
        io.Kid();
        break;
    case kQsList:
        io.KidList();
        break;
    case kQsSetVariable:
        io.DWord(node->flags);
        io.Kids(2);
        break;
    case kQsWhile:
    case kQsDoWhile:
    case kQsTellTarget:
    case kQsFSCommand:
    case kQsWith:
    case kQsCatch:
        io.Kids(2);
        break;
    case kQsFor:
        io.Kids(4);
        break;
    case kQsForIn:
        io.DWord(node->flags);
        io.Kids(3);
        break;
    case kQsIf:
    case kQsCloneSprite:
    case kQsIfFrameLoaded:
        io.Kids(3);
        break;
    case kQsStartDrag:
        io.Flag(1);
        io.Flag(2);
        io.Kids(5);
        break;
    case kQsGroup:
    case kQsRemoveSprite:
    case kQsTrace:
    case kQsDelete:
    case kQsReturn:
    case kQsCall:
    case kQsInclude:
    case kQsDeclareVars:
    case kQsThrow:
    case kQsFSCommand2:
        io.Kid();
        break;
    case kQsOnMouseEvent:
        io.DWord(node->code);
        io.DWord(node->extra);
        io.Kid();
        break;
    case kQsLoadMovie:
        io.DWord(node->code);
        io.Flag(1);
        io.Flag(2);
        io.Kids(version >= 1 ? 3 : 2);
        break;
    case kQsUnloadMovie:
        io.Flag(2);
        io.Kid();
        break;
    case kQsConstant:
        io.DWord(node->code);
        break;
    case kQsPrint:
        io.Flag(1);
        io.DWord(node->code);
        io.Flag(2);
        io.Kid();
        break;
    case kQsOnClipEvent:
        io.DWord(node->code);
        io.Kid();
        break;
    case kQsComment:
        io.Wide(node->text);
        io.Narrow();
        io.DWord(node->code);
        break;
    case kQsFunction: {
        if (version >= 2 || io.Storing()) {
            char16string returnType = node->GetReturnTypeName();
            io.Wide(returnType);
            if (!io.Storing())
                node->SetReturnType(kQsTypeUnknown, returnType);
        } else {
            int returnId = kQsTypeUnknown;
            io.DWord(returnId);
            node->SetReturnType(returnId, char16string());
        }
        if (version == 0 && !io.Storing()) {
            if (io.Byte(0)) {
                char16string unused;
                io.Wide(unused);
            }
        } else {
            io.Scope();
        }
        io.NameNode();
        io.Kids(version >= 2 || io.Storing() ? 4 : 3);
        break;
    }
    case kQsLocalVar:
        io.NameNode();
        io.Kids(version >= 1 || io.Storing() ? 3 : 2);
        break;
    case kQsCallFunction:
        io.DWord(node->flags);
        if (version >= 1 || io.Storing())
            io.Zero();
        io.Kids(2);
        break;
    case kQsSwitch: {
        io.DWord(node->code);
        io.DWord(node->extra);
        io.Zero();
        io.Zero();
        io.Kid();
        // The default case is found among the cases; no second copy is kept.
        io.DetachedKid();
        io.KidList();
        io.Zero();
        break;
    }
    case kQsCase:
        io.DWord(node->flags);
        io.Kid();
        io.KidList();
        break;
    case kQsInitClip:
    case kQsAttributes:
        io.DWord(node->code);
        break;
    case kQsClass: {
        io.Wide(node->text);
        io.Kids(4);
        int dynamic = node->code & 1;
        int intrinsic = (node->code & 2) ? 1 : 0;
        if (version >= 1 || io.Storing())
            io.DWord(dynamic);
        if (version >= 3 || io.Storing())
            io.DWord(intrinsic);
        if (!io.Storing())
            node->code = (dynamic ? 1 : 0) | (intrinsic ? 2 : 0);
        if (version >= 2 || io.Storing())
            io.Kid();
        break;
    }
    case kQsInterface:
        io.Wide(node->text);
        io.Kids(3);
        break;
    case kQsTryCatch:
        if (version >= 1 || io.Storing()) {
            io.Kids(3);
            break;
        }
        io.Kid();
        io.OldCatch();
        io.Kid();
        break;
    case kQsImport:
        io.Wide(node->text);
        io.Kid();
        break;
    default:
        break;
    }
}

} // namespace

QsNode* QsNode::GetNewNode(int kind) {
    if (kind < kQsOper || kind > kQsFSCommand2 || kind == kQsImport)
        return nullptr;
    return new QsNode(static_cast<QsNodeKind>(kind), 0);
}

void QsNode::SerializeNode(QscArchive& archive, QsNode*& slot, int depth) {
    if (archive.IsStoring()) {
        // Past the limit the subtree is cut off and the archive marked unusable.
        QsNode* node = depth > kMaxArchiveDepth ? nullptr : slot;
        if (node != slot)
            archive.SetFailed();
        archive.GetOutput().PutByte(node ? 1 : 0);
        if (!node)
            return;
        archive.GetOutput().PutDWord(static_cast<uint32_t>(node->kind));
        node->Serialize(archive, depth);
        return;
    }
    unsigned char present = 0;
    if (archive.HasFailed())
        return;
    if (!archive.GetInput().GetByte(present)) {
        archive.SetFailed();
        return;
    }
    if (present == 0)
        return;
    uint32_t kind = 0;
    QsNode* node = nullptr;
    if (depth > kMaxArchiveDepth || !archive.GetInput().GetDWord(kind) ||
        !(node = GetNewNode(static_cast<int>(kind)))) {
        archive.SetFailed();
        return;
    }
    node->AddRef();
    node->Serialize(archive, depth);
    if (archive.HasFailed()) {
        node->Release();
        return;
    }
    slot = node;
}

void QsNode::Serialize(QscArchive& archive, int depth) {
    NodeIo io(archive, this, depth);
    int version = io.Byte(kCommonVersion);
    int statementFlag = statement ? 1 : 0;
    io.DWord(origin);
    io.DWord(statementFlag);
    io.DWord(module);
    io.DWord(line);
    char16string name = GetTypeName();
    io.Wide(name);
    if (!io.Storing()) {
        statement = statementFlag != 0;
        SetType(kQsTypeUnknown, name);
        if (version == 0) {
            QsNode* definition = nullptr;
            SerializeNode(archive, definition, depth + 1);
            if (definition)
                definition->Release();
        }
    }
    if (HasNoBody(kind) || io.Failed())
        return;
    int kindVersion = io.Byte(WrittenVersion(kind));
    SerializeBody(io, this, kindVersion);
}
