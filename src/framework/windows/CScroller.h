#pragma once

#include "framework/windows/CScrollerImpl.h"

// The scroller a pane description names 'CScr'.
class CScroller : public CScrollerImpl {
public:
    using CScrollerImpl::CScrollerImpl;
};
