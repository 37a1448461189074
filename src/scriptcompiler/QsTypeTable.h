#pragma once

#include "imported/coretypes/char16.h"

#include <map>

class QscArchive;

// The type ids of one symbol table and their names. Ids mean something only within their
// table: stored data carries names, and every load maps them back.
class QsTypeTable {
public:
    // Holds the built-in types; the first class registered gets id 12.
    QsTypeTable();

    // The id registered for the name; 1 (unknown) when there is none.
    int LookupType(const char16string& name) const;
    void InsertType(const char16string& name, int id);
    // The name's id, handing out the next free one to a new name.
    int RegisterType(const char16string& name);
    // Empty for an unregistered id.
    char16string GetTypeName(int id) const;
    // Registers every name of the other table here; ids are not copied.
    void ImportTypes(const QsTypeTable& other);
    int GetNextTypeID() const { return m_nextTypeID; }
    // The highest id a table holds, far above the classes of any compile; a stored id beyond
    // it comes from a corrupt file.
    static constexpr int kMaxTypeID = 0x00FFFFFF;
    // Files a loaded entry under its stored id; later ids are handed out above it. Ids of the
    // built-ins and beyond kMaxTypeID are ignored.
    void InsertLoadedType(const char16string& name, int id);
    // Stores the entry of `id`, or loads one and answers its stored id through `id`.
    void Serialize(QscArchive& archive, int& id);

private:
    int m_nextTypeID;
    std::map<int, char16string> m_namesByID;
    std::map<char16string, int> m_idsByName;
};
