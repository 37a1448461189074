#pragma once

class CWnd;

// The text caret. There is one for the whole program (CWnd::m_Caret), and it belongs to the
// window it shows in: that window deletes it when it goes.
class CCaret {
public:
    explicit CCaret(CWnd* owner) : m_pWnd(owner) {}
    CCaret(const CCaret&) = delete;
    CCaret& operator=(const CCaret&) = delete;

    CWnd* GetWnd() const { return m_pWnd; }

private:
    CWnd* m_pWnd;
};
