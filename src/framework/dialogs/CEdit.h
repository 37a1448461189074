#pragma once

#include "framework/windows/CWnd.h"

// An edit field: its text is the window text; the selection runs from start to end, an end of
// -1 meaning the end of the text.
class CEdit : public CWnd {
public:
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;

private:
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
};

// The program's own edit field.
class COrvexEdit : public CEdit {};

// An edit field of the property inspector.
class CPropsEdit : public CEdit {};
