#pragma once

#include "player/script/HashTable.h"

#include <cstdint>

class ConstantPool;
class SPlayer;
class ScriptObject;

enum ScriptKind : int32_t {
    kScriptNumber = 0,
    kScriptBoolean = 1,
    kScriptString = 2,
    kScriptObject = 3,
    kScriptMovieClip = 4,
    kScriptNull = 5,
    kScriptUndefined = 6,
};

// One script value. Strings and paths are owned; an object is shared and counted. A movie clip is
// held by its dot path and resolved on each use, so a removed clip leaves a dangling path and
// never a dangling pointer.
class ScriptAtom {
public:
    ScriptAtom() = default;
    ~ScriptAtom() { Reset(); }
    ScriptAtom(const ScriptAtom&) = delete;
    ScriptAtom& operator=(const ScriptAtom&) = delete;

    void Reset();
    void SetNull();
    void SetNumber(double value);
    void SetBoolean(int value);
    // Takes the string unless copy is set; a missing string leaves the cell undefined.
    void SetString(char* text, int copy);
    void SetString(const char* text) { SetString(const_cast<char*>(text), 1); }
    void SetMovieClip(char* path, int copy);
    void SetScriptObject(ScriptObject* object);
    void SetOrigin(char* origin, int copy);
    void Copy(const ScriptAtom& source, bool withOrigin);
    const char* TypeOf() const;
    // A new plain object held only by this cell; an array of `length` unless it is -1.
    void NewObject(SPlayer* player, int length);

    int32_t kind = kScriptUndefined;
    char* origin = nullptr;
    union {
        double number;
        int32_t boolean;
        char* string; // a string, or a movie clip's path
        ScriptObject* object;
    };
};

enum : uint8_t {
    kSlotHidden = 1,
    kSlotCannotDelete = 2,
    kSlotReadOnly = 4,
    kSlotScriptWritten = 8,
};

struct ScriptVariable {
    ScriptAtom value;
    ScriptVariable* previous = nullptr;
    ScriptVariable* next = nullptr;
    char* name = nullptr;
    // The object made from a primitive value when a path steps through it.
    ScriptAtom cachedObject;
    uint8_t attributes = 0;
};

using ScriptNativeFunction = void (*)(SPlayer* player, ScriptObject* self, void* nativeData);
using ScriptDestroyHook = void (*)(ScriptObject* object, void* nativeData);

// A script object: named slots in insertion order, indexed by name. Free-standing objects are
// counted, registered with their player and collected when unreachable.
class ScriptObject {
public:
    ScriptObject() = default;
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    ScriptVariable* FindVariable(const char* name);
    // 0 for an empty name or a read-only slot.
    int SetSlot(const char* name, const ScriptAtom& value, bool scriptWrite, uint8_t attributes);
    int SetNumber(const char* name, double value, bool scriptWrite);
    int SetVariable(const char* name, const char* value, bool scriptWrite);
    int DeleteSlot(const char* name);
    void SetLength(int length, bool store);
    void ClearVariables();
    void SetFunctionData(const uint8_t* bytes, int length, ConstantPool* pool, char* definingTarget);
    void SetOrigin(char* text, int copy);
    void AddRef();
    void Release();
    void HardAddRef();
    void HardRelease();
    bool IsFunction() const { return functionBody != nullptr || native != nullptr; }
    ScriptVariable* FirstSlot() const { return m_firstSlot; }
    int SlotCount() const { return m_slots.ItemCount(); }

    int32_t gcMark = 0;
    SPlayer* player = nullptr;
    int32_t refCount = 0;
    int32_t hardRefCount = 0;
    int32_t arrayLength = -1;
    uint8_t* functionBody = nullptr;
    int functionLength = 0;
    ConstantPool* pool = nullptr;
    ScriptNativeFunction native = nullptr;
    ScriptDestroyHook destroyHook = nullptr;
    void* nativeData = nullptr;
    char* origin = nullptr;
    char* definingTarget = nullptr;

private:
    friend class ScriptObjectTable;
    ~ScriptObject() = default;
    void Destroy();
    void DestroyNow();
    void DestroySlot(ScriptVariable* slot);

    ScriptVariable* m_firstSlot = nullptr;
    ScriptVariable* m_lastSlot = nullptr;
    VarHashTable m_slots;
};

// Every free-standing object of a player, for the collector.
class ScriptObjectTable : public HashTable {
public:
    ScriptObjectTable() : HashTable(127) {}
    // Collects once more: every object that no hard-referenced object reaches goes.
    ~ScriptObjectTable() override;

    // Marks every object, then traces the hard-referenced ones.
    void Mark();
    // Clears the slots of everything still marked, then destroys it.
    void Sweep();
};

// Clears the mark of the object and of everything its slots reach.
void GCMark(ScriptObject* object);
