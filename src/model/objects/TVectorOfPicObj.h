#pragma once

#include <vector>

class CPicObj;

// The program's vector of object pointers.
class TVectorOfPicObj : public std::vector<CPicObj*> {
public:
    // Appends unless null or already present.
    void Add(CPicObj* obj);
    // Appends unless null, without the duplicate check.
    void AddFast(CPicObj* obj);
    // Erases the first occurrence; answers whether there was one.
    bool Remove(CPicObj* obj);
    bool Contains(const CPicObj* obj) const;
};
