#include "framework/CSftTreeImpl.h"

#include "framework/CCustomBaseImpl.h"

CSftTreeImpl::CSftTreeImpl(LStream* stream) : CWndImpl(nullptr, ReadCustomPaneRecord(*stream, false).pane) {}
