#pragma once

#include "platform/powerplant/LPaneClasses.h"

// The framework's scroller: the class library's active scroller around a framework view.
// FIXME: line scrolling of framework views joins with the scroll views.
class CScrollerImpl : public LActiveScroller {
public:
    using LActiveScroller::LActiveScroller;
};
