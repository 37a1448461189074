#pragma once

#include "imported/coretypes/CString.h"

#include <memory>
#include <vector>

class CArchive;

// One script-assist statement.
// FIXME: statements keep only their text until the script-assist statement model arrives.
class UIAction {
public:
    explicit UIAction(const CString& text = CString()) : m_text(text) {}
    virtual ~UIAction() = default;
    UIAction(const UIAction&) = delete;
    UIAction& operator=(const UIAction&) = delete;

    const CString& GetActionText(int) const { return m_text; }
    bool HasBreakpoint() const { return m_breakpoint; }
    void SetBreakpoint(bool on) { m_breakpoint = on; }

private:
    CString m_text;
    bool m_breakpoint = false;
};

// The owned list of script-assist statements.
class UIActionList {
public:
    int GetCount() const { return static_cast<int>(m_actions.size()); }
    UIAction* GetAt(int index) const { return m_actions[size_t(index)].get(); }
    void DestroyActions() { m_actions.clear(); }
    void InsertAction(int index, UIAction* action);
    void DeleteAction(int index);
    // The script text: one statement per line.
    CString ToSource(int, int) const;
    // Legacy statement records: a count, then each statement's text. Reading checks the count
    // against the bytes left.
    void Serialize(CArchive& ar);

private:
    std::vector<std::unique_ptr<UIAction>> m_actions;
};
