#pragma once

#include "framework/windows/CStreamedWndImpl.h"

class LStream;

// The implementation of a dialog's content view, as its pane description makes it.
class CDialogViewImpl : public CStreamedWndImpl {
public:
    static constexpr uint32_t kClassID = 0x43445649; // 'CDVI'

    // Reads the pane and view records; throws the class library's exception on a short record.
    using CStreamedWndImpl::CStreamedWndImpl;
};
