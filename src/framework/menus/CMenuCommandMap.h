#pragma once

#include <map>

class CMenuImplBase;

// Where each command sits in a menu tree; the first entry made for a command is kept.
class CMenuCommandMap {
public:
    struct Node {
        CMenuImplBase* menu;
        int position; // 0-based
    };

    void Insert(int command, CMenuImplBase* menu, int position);
    int Lookup(int command, CMenuImplBase*& menu, int& position) const;

private:
    std::map<int, Node> m_nodes;
};
