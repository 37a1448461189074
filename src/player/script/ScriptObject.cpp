#include "player/script/ScriptObject.h"

#include "player/core/SPlayer.h"
#include "player/script/ConstantPool.h"
#include "utility/strings/OrvexNumber.h"
#include "utility/strings/PlayerStrings.h"

#include <cstring>
#include <vector>

namespace {

char* Duplicate(char* text, int copy) {
    return copy ? CreateStrA(text) : text;
}

// The integer a "length" write stores. Only primitives reach it until objects convert through
// their valueOf; a string reads strictly, as outside the oldest movies.
int32_t LengthOf(const ScriptAtom& value) {
    switch (value.kind) {
    case kScriptNumber:
        return OrvexToInt32(value.number);
    case kScriptBoolean:
        return value.boolean != 0 ? 1 : 0;
    case kScriptString: {
        double number = OrvexNaN();
        ConvertStringToDoubleA(value.string, &number, 1);
        return OrvexToInt32(number);
    }
    case kScriptNull:
    case kScriptUndefined:
        return 0;
    default:
        return INT32_MIN;
    }
}

// True when the name is the decimal form of an integer, as an array index is written.
bool IsIndexName(const char* name, int* index) {
    if (!ConvertStringToIntegerA(name, index, 10, true))
        return false;
    char* canonical = ConvertIntegerToStringA(*index, 10);
    bool same = std::strcmp(canonical, name) == 0;
    FreeStrA(canonical);
    return same;
}

} // namespace

void ScriptAtom::Reset() {
    if (kind == kScriptString || kind == kScriptMovieClip)
        FreeStrA(string);
    else if (kind == kScriptObject)
        object->Release();
    FreeStrA(origin);
    origin = nullptr;
    kind = kScriptUndefined;
}

void ScriptAtom::SetNull() {
    Reset();
    kind = kScriptNull;
}

void ScriptAtom::SetNumber(double value) {
    Reset();
    kind = kScriptNumber;
    number = value;
}

void ScriptAtom::SetBoolean(int value) {
    Reset();
    kind = kScriptBoolean;
    boolean = value;
}

void ScriptAtom::SetString(char* text, int copy) {
    Reset();
    if (text == nullptr)
        return;
    string = Duplicate(text, copy);
    kind = kScriptString;
}

void ScriptAtom::SetMovieClip(char* path, int copy) {
    Reset();
    if (path == nullptr)
        return;
    string = Duplicate(path, copy);
    kind = kScriptMovieClip;
}

void ScriptAtom::SetScriptObject(ScriptObject* target) {
    if (kind == kScriptObject && object == target)
        return;
    Reset();
    if (target == nullptr)
        return;
    target->AddRef();
    object = target;
    kind = kScriptObject;
}

void ScriptAtom::SetOrigin(char* text, int copy) {
    FreeStrA(origin);
    origin = Duplicate(text, copy);
}

void ScriptAtom::Copy(const ScriptAtom& source, bool withOrigin) {
    if (&source == this)
        return;
    // The object this cell holds may be what keeps the source alive (a slot of that object).
    ScriptObject* held = kind == kScriptObject ? object : nullptr;
    if (held != nullptr)
        held->AddRef();
    char* ownOrigin = nullptr;
    if (!withOrigin) {
        ownOrigin = origin;
        origin = nullptr;
    }
    Reset();
    kind = source.kind;
    switch (source.kind) {
    case kScriptNumber:
        number = source.number;
        break;
    case kScriptBoolean:
        boolean = source.boolean;
        break;
    case kScriptString:
    case kScriptMovieClip:
        string = CreateStrA(source.string);
        break;
    case kScriptObject:
        object = source.object;
        object->AddRef();
        break;
    default:
        break;
    }
    origin = withOrigin ? CreateStrA(source.origin) : ownOrigin;
    if (held != nullptr)
        held->Release();
}

const char* ScriptAtom::TypeOf() const {
    switch (kind) {
    case kScriptNumber:
        return "number";
    case kScriptBoolean:
        return "boolean";
    case kScriptString:
        return "string";
    case kScriptObject:
        return object->IsFunction() ? "function" : "object";
    case kScriptMovieClip:
        return "movieclip";
    case kScriptNull:
        return "null";
    default:
        return "undefined";
    }
}

void ScriptAtom::NewObject(SPlayer* owner, int length) {
    Reset();
    auto* created = new ScriptObject;
    created->refCount = 1;
    created->player = owner;
    if (length != -1)
        created->SetLength(length, true);
    if (owner != nullptr)
        owner->scriptObjects.InsertItem(created, created);
    object = created;
    kind = kScriptObject;
}

ScriptVariable* ScriptObject::FindVariable(const char* name) {
    m_slots.caseSensitive = player != nullptr && player->strictMode != 0;
    void* found = nullptr;
    return m_slots.LookupItem(name, &found) ? static_cast<ScriptVariable*>(found) : nullptr;
}

int ScriptObject::SetSlot(const char* name, const ScriptAtom& value, bool scriptWrite, uint8_t attributes) {
    if (name == nullptr || *name == 0)
        return 0;
    int index = 0;
    if (arrayLength >= 0 && ConvertStringToIntegerA(name, &index, 10, false) && arrayLength <= index &&
        index < INT32_MAX)
        SetLength(index + 1, true);
    if (arrayLength >= 0 && StrEqualA(name, "length"))
        SetLength(LengthOf(value), false);
    ScriptVariable* slot = FindVariable(name);
    if (slot == nullptr) {
        slot = new ScriptVariable;
        slot->name = CreateStrA(name);
        slot->attributes = attributes;
        slot->previous = m_lastSlot;
        (m_lastSlot != nullptr ? m_lastSlot->next : m_firstSlot) = slot;
        m_lastSlot = slot;
        m_slots.InsertItem(slot->name, slot);
    } else if (slot->attributes & kSlotReadOnly) {
        return 0;
    }
    slot->value.Copy(value, false);
    slot->cachedObject.Reset();
    if (scriptWrite)
        slot->attributes |= kSlotScriptWritten;
    return 1;
}

int ScriptObject::SetNumber(const char* name, double value, bool scriptWrite) {
    ScriptAtom atom;
    atom.SetNumber(value);
    return SetSlot(name, atom, scriptWrite, 0);
}

int ScriptObject::SetVariable(const char* name, const char* value, bool scriptWrite) {
    ScriptAtom atom;
    atom.SetString(value);
    return SetSlot(name, atom, scriptWrite, 0);
}

void ScriptObject::DestroySlot(ScriptVariable* slot) {
    (slot->previous != nullptr ? slot->previous->next : m_firstSlot) = slot->next;
    (slot->next != nullptr ? slot->next->previous : m_lastSlot) = slot->previous;
    m_slots.RemoveItem(slot->name);
    FreeStrA(slot->name);
    delete slot;
}

int ScriptObject::DeleteSlot(const char* name) {
    ScriptVariable* slot = FindVariable(name);
    if (slot == nullptr || (slot->attributes & kSlotCannotDelete))
        return 0;
    DestroySlot(slot);
    return 1;
}

void ScriptObject::SetLength(int length, bool store) {
    if (length == arrayLength)
        return;
    int from = length > 0 ? length : 0;
    if (arrayLength > from) {
        // A huge range is walked through the slots instead, with the same result: deleting two
        // billion names one by one would hold the player for minutes.
        if (int64_t(arrayLength) - from > SlotCount()) {
            for (ScriptVariable* slot = m_firstSlot; slot != nullptr;) {
                ScriptVariable* next = slot->next;
                int index = 0;
                if (IsIndexName(slot->name, &index) && index >= from && index < arrayLength &&
                    !(slot->attributes & kSlotCannotDelete))
                    DestroySlot(slot);
                slot = next;
            }
        } else {
            for (int index = from; index < arrayLength; ++index) {
                char* name = ConvertIntegerToStringA(index, 10);
                DeleteSlot(name);
                FreeStrA(name);
            }
        }
    }
    arrayLength = length;
    if (store) {
        ScriptAtom atom;
        atom.SetNumber(length);
        SetSlot("length", atom, false, kSlotHidden | kSlotCannotDelete);
    }
}

void ScriptObject::ClearVariables() {
    while (m_firstSlot != nullptr)
        DestroySlot(m_firstSlot);
    arrayLength = -1;
    delete[] functionBody;
    functionBody = nullptr;
    functionLength = 0;
    if (pool != nullptr)
        pool->Release();
    pool = nullptr;
    FreeStrA(definingTarget);
    definingTarget = nullptr;
}

void ScriptObject::SetFunctionData(const uint8_t* bytes, int length, ConstantPool* newPool, char* target) {
    delete[] functionBody;
    int count = bytes != nullptr && length > 0 ? length : 0;
    functionBody = new uint8_t[size_t(count) + 1];
    if (count > 0)
        std::memcpy(functionBody, bytes, size_t(count));
    functionBody[count] = 0;
    functionLength = count;
    if (newPool != nullptr)
        newPool->AddRef();
    if (pool != nullptr)
        pool->Release();
    pool = newPool;
    FreeStrA(definingTarget);
    definingTarget = target;
}

void ScriptObject::SetOrigin(char* text, int copy) {
    FreeStrA(origin);
    origin = Duplicate(text, copy);
}

void ScriptObject::AddRef() {
    ++refCount;
}

void ScriptObject::Release() {
    if (gcMark != 0)
        return;
    if (--refCount <= 0 && hardRefCount == 0)
        Destroy();
}

void ScriptObject::HardAddRef() {
    ++hardRefCount;
}

void ScriptObject::HardRelease() {
    if (--hardRefCount <= 0 && refCount <= 0 && gcMark == 0)
        Destroy();
}

void ScriptObject::Destroy() {
    // Objects freed while another is being freed wait in the outermost call's queue, so that
    // dropping a long chain of objects cannot exhaust the stack.
    static thread_local std::vector<ScriptObject*>* pending = nullptr;
    if (pending != nullptr) {
        pending->push_back(this);
        return;
    }
    std::vector<ScriptObject*> queue{this};
    pending = &queue;
    while (!queue.empty()) {
        ScriptObject* object = queue.back();
        queue.pop_back();
        object->DestroyNow();
    }
    pending = nullptr;
}

void ScriptObject::DestroyNow() {
    if (destroyHook != nullptr)
        destroyHook(this, nativeData);
    ClearVariables();
    if (gcMark == 0 && player != nullptr)
        player->scriptObjects.RemoveItem(this);
    FreeStrA(origin);
    delete this;
}

ScriptObjectTable::~ScriptObjectTable() {
    Mark();
    Sweep();
}

void ScriptObjectTable::Mark() {
    ForEach([](void* value, void*) { static_cast<ScriptObject*>(value)->gcMark = 1; }, nullptr);
    std::vector<ScriptObject*> held;
    ForEach(
        [](void* value, void* user) {
            auto* object = static_cast<ScriptObject*>(value);
            if (object->hardRefCount != 0)
                static_cast<std::vector<ScriptObject*>*>(user)->push_back(object);
        },
        &held);
    for (ScriptObject* object : held)
        GCMark(object);
}

void ScriptObjectTable::Sweep() {
    std::vector<ScriptObject*> garbage;
    ForEach(
        [](void* value, void* user) {
            auto* object = static_cast<ScriptObject*>(value);
            if (object->gcMark != 0)
                static_cast<std::vector<ScriptObject*>*>(user)->push_back(object);
        },
        &garbage);
    // Clearing every slot first breaks the cycles; Release leaves marked objects alone.
    for (ScriptObject* object : garbage)
        object->ClearVariables();
    for (ScriptObject* object : garbage) {
        RemoveItem(object);
        object->Destroy();
    }
}

void GCMark(ScriptObject* object) {
    // A work list, not recursion: a script can chain a hundred thousand objects.
    std::vector<ScriptObject*> pending{object};
    while (!pending.empty()) {
        ScriptObject* current = pending.back();
        pending.pop_back();
        if (current == nullptr || current->gcMark == 0)
            continue;
        current->gcMark = 0;
        for (ScriptVariable* slot = current->FirstSlot(); slot != nullptr; slot = slot->next) {
            if (slot->value.kind == kScriptObject)
                pending.push_back(slot->value.object);
            if (slot->cachedObject.kind == kScriptObject)
                pending.push_back(slot->cachedObject.object);
        }
    }
}
