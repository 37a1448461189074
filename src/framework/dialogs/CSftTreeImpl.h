#pragma once

#include "framework/windows/CWndImpl.h"

class LStream;

// The multi-column tree's implementation as its pane description makes it.
// FIXME: the tree itself (rows, columns, selection) joins with the tree controls.
class CSftTreeImpl : public CWndImpl {
public:
    explicit CSftTreeImpl(LStream* stream);
};
