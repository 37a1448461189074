#pragma once

#include "framework/windows/CWnd.h"

#include <cstdint>

// The framework controls of the program's custom panes. Each is the window side of one custom
// implementation (CCustomBaseImpl); their drawing and behaviour belong to the controls' own code.
// FIXME: each grows into its full control in the colour-controls and panel code.
class CIconButton : public CWnd {};
class CColorPopupButton : public CWnd {};
class CSplitterControl : public CWnd {};
class CColorProxy : public CWnd {};
class CGradientControl : public CWnd {};
class CGridControl : public CWnd {};
class CPopupSliderButton : public CWnd {};
class CGradientProxy : public CWnd {};

class CStaticImageControl : public CWnd {
public:
    void SetIconID(int16_t iconID) { m_nIconID = iconID; }
    int16_t GetIconID() const { return m_nIconID; }

private:
    int16_t m_nIconID = 0;
};
