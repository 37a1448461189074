#include "framework/dialogs/CEdit.h"

#include <algorithm>

void CEdit::SetSel(int start, int end) {
    CString text;
    GetWindowText(text);
    const int length = text.GetLength();
    m_nSelEnd = end < 0 ? length : std::min(end, length);
    m_nSelStart = start < 0 ? m_nSelEnd : std::min(start, m_nSelEnd);
}

void CEdit::GetSel(int& start, int& end) const {
    start = m_nSelStart;
    end = m_nSelEnd;
}
