#include "framework/menus/CMenuCommandMap.h"

void CMenuCommandMap::Insert(int command, CMenuImplBase* menu, int position) {
    m_nodes.try_emplace(command, Node{menu, position});
}

int CMenuCommandMap::Lookup(int command, CMenuImplBase*& menu, int& position) const {
    auto it = m_nodes.find(command);
    if (it == m_nodes.end())
        return 0;
    menu = it->second.menu;
    position = it->second.position;
    return 1;
}
