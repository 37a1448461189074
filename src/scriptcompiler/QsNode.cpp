#include "scriptcompiler/QsNode.h"

QsNode* QsNodeStore::Make(QsNodeKind kind, int line) {
    return &m_nodes.emplace_back(kind, line);
}
