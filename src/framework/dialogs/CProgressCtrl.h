#pragma once

#include "framework/windows/CWnd.h"

// A progress bar: a position within a range, advanced in steps.
class CProgressCtrl : public CWnd {
public:
    void SetRange32(int lower, int upper);
    // The position is kept within the range; answers the previous position.
    int SetPos(int pos);
    int GetPos() const { return m_nPos; }
    int SetStep(int step);
    // Advances by one step, starting over from the lower end once the upper end is passed;
    // answers the previous position.
    int StepIt();

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nStep = 10;
};
