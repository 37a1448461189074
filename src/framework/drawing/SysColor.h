#pragma once

#include "framework/objects/WinDef.h"
#include "platform/toolbox/qd/QDTypes.h"

// The Windows-style system colours over the appearance's colours; computed once per process,
// except the highlight colours, which follow the current choice.
COLORREF GetSysColor(int index);
// The high byte of each 16-bit channel.
COLORREF RGBColorToCOLORREF(const RGBColor& color);
