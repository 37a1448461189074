#pragma once

#include "imported/coretypes/CString.h"

#include <vector>

// The code editor's text model of one script.
// FIXME: the editor view and its folding arrive with the code editor; folded ranges are kept as
// numbers only.
class NTETextExternal {
public:
    static NTETextExternal* Make() { return new NTETextExternal; }

    void GetAllText(CString& out) const { out = m_text; }
    int GetLength() const { return m_text.GetLength(); }
    void SetTextFromUserString(const CString& text) { m_text = text; }
    void ClearSelectionBeforeEdit() { m_selectionStart = m_selectionEnd = 0; }

    // The folded ranges as a collapse record, and back.
    void SaveLastOffsetString(CString& record) const;
    void LoadLastOffsetString(const CString& record);
    static CString GetOffsetStringFromArray(const std::vector<int>& numbers);
    // The numbers of a record; an empty or malformed record gives none.
    static std::vector<int> GetOffsetArrayFromString(const CString& record);

    std::vector<int> m_foldedRanges;

private:
    CString m_text;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};
