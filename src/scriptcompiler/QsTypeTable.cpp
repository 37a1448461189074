#include "scriptcompiler/QsTypeTable.h"

#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QscArchive.h"

QsTypeTable::QsTypeTable() : m_nextTypeID(kQsFirstClassType) {
    static const struct {
        const char* name;
        int id;
    } kBuiltIns[] = {
        {"Void", kQsTypeVoid},         {"Number", kQsTypeNumber},
        {"String", kQsTypeString},     {"Boolean", kQsTypeBoolean},
        {"Function", kQsTypeFunction}, {"Object", kQsTypeObject},
        {"Array", kQsTypeArray},       {"FunctionArguments", kQsTypeFunctionArguments},
    };
    for (const auto& type : kBuiltIns)
        InsertType(QsWide(type.name), type.id);
}

int QsTypeTable::LookupType(const char16string& name) const {
    auto it = m_idsByName.find(name);
    return it == m_idsByName.end() ? kQsTypeUnknown : it->second;
}

void QsTypeTable::InsertType(const char16string& name, int id) {
    m_idsByName[name] = id;
    m_namesByID[id] = name;
}

int QsTypeTable::RegisterType(const char16string& name) {
    int id = LookupType(name);
    if (id != kQsTypeUnknown)
        return id;
    id = m_nextTypeID++;
    InsertType(name, id);
    return id;
}

char16string QsTypeTable::GetTypeName(int id) const {
    auto it = m_namesByID.find(id);
    return it == m_namesByID.end() ? char16string() : it->second;
}

void QsTypeTable::ImportTypes(const QsTypeTable& other) {
    for (const auto& [name, id] : other.m_idsByName)
        RegisterType(name);
}

void QsTypeTable::InsertLoadedType(const char16string& name, int id) {
    if (id < kQsFirstClassType || id > kMaxTypeID)
        return;
    InsertType(name, id);
    if (m_nextTypeID <= id)
        m_nextTypeID = id + 1;
}

void QsTypeTable::Serialize(QscArchive& archive, int& id) {
    if (archive.IsStoring()) {
        char16string name = GetTypeName(id);
        QscMemOutputStream& out = archive.GetOutput();
        out.PutByte(0);
        out.PutByte(name.empty() ? 0 : 1);
        if (!name.empty()) {
            out.PutDWord(static_cast<uint32_t>(id));
            archive << name;
        }
        return;
    }
    QscMemInputStream& in = archive.GetInput();
    unsigned char version = 0;
    unsigned char present = 0;
    uint32_t stored = 0;
    if (archive.HasFailed())
        return;
    if (!in.GetByte(version) || !in.GetByte(present)) {
        archive.SetFailed();
        return;
    }
    if (!present)
        return;
    char16string name;
    if (!in.GetDWord(stored)) {
        archive.SetFailed();
        return;
    }
    archive >> name;
    if (archive.HasFailed())
        return;
    if (stored > static_cast<uint32_t>(kMaxTypeID)) {
        archive.SetFailed();
        return;
    }
    // Ids below the first class id are the fixed built-ins; a stored one cannot replace them.
    auto loaded = static_cast<int>(stored);
    if (loaded < kQsFirstClassType)
        return;
    id = loaded;
    InsertLoadedType(name, id);
}
