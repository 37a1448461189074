#include "model/objects/TVectorOfPicObj.h"

#include <algorithm>

void TVectorOfPicObj::Add(CPicObj* obj) {
    if (obj && !Contains(obj))
        push_back(obj);
}

void TVectorOfPicObj::AddFast(CPicObj* obj) {
    if (obj)
        push_back(obj);
}

bool TVectorOfPicObj::Remove(CPicObj* obj) {
    const auto it = std::find(begin(), end(), obj);
    if (it == end())
        return false;
    erase(it);
    return true;
}

bool TVectorOfPicObj::Contains(const CPicObj* obj) const {
    return std::find(begin(), end(), obj) != end();
}
