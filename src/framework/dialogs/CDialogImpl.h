#pragma once

#include "framework/windows/CImplMacWindow.h"

class LStream;

// A dialog window as its pane description makes it: the dialog box's pane and view records give
// its size; the window implementation is made for it at once.
class CDialogImpl : public CImplMacWindow {
public:
    explicit CDialogImpl(LStream* stream);

    int32_t m_nModalResult = 0;
    void* m_pDialog = nullptr;
};
