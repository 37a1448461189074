#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The interface-binding library: each imported interface is bound as a table of a fixed number
// of procedures, filled by whoever provides the interface.
namespace KOB_T_NMT {

class KOBVTabListGeneric {
public:
    explicit KOBVTabListGeneric(size_t procCount) : m_procs(procCount, nullptr) {}
    virtual ~KOBVTabListGeneric() = default;

    size_t GetProcCount() const { return m_procs.size(); }
    // Null for an unbound entry or an index past the table.
    void* GetProc(size_t index) const { return index < m_procs.size() ? m_procs[index] : nullptr; }
    // False for an index past the table.
    bool SetProc(size_t index, void* proc);

private:
    std::vector<void*> m_procs;
};

// A table whose interface has an initialisation procedure, run once the table is bound.
class DelVTabListGeneric : public KOBVTabListGeneric {
public:
    using InitProc = void (*)(KOBVTabListGeneric& table);
    DelVTabListGeneric(size_t procCount, InitProc init) : KOBVTabListGeneric(procCount), m_init(init) {}
    InitProc GetInitProc() const { return m_init; }

private:
    InitProc m_init;
};

template <class Interface> class TKOBVTabList : public KOBVTabListGeneric {
public:
    explicit TKOBVTabList(size_t procCount) : KOBVTabListGeneric(procCount) {}
};

template <class Interface> class TDelVTabList : public DelVTabListGeneric {
public:
    TDelVTabList(size_t procCount, InitProc init) : DelVTabListGeneric(procCount, init) {}
};

// An interned key text; empty until set.
class CKOBStringAtom {
public:
    CKOBStringAtom() = default;
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

// The colour-conversion keys of the graphics engine.
struct TRV_CCO_keys {
    static constexpr size_t kKeyCount = 21;
    CKOBStringAtom _keyList[kKeyCount];
};

} // namespace KOB_T_NMT
