#include "framework/dialogs/CProgressCtrl.h"

#include <algorithm>
#include <cstdint>

void CProgressCtrl::SetRange32(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
}

int CProgressCtrl::SetPos(int pos) {
    const int previous = m_nPos;
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    return previous;
}

int CProgressCtrl::SetStep(int step) {
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    const int previous = m_nPos;
    const int64_t next = int64_t(m_nPos) + m_nStep;
    m_nPos = next > m_nUpper ? m_nLower : int(std::max<int64_t>(next, m_nLower));
    return previous;
}
