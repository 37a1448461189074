#include "framework/dialogs/CSftTreeImpl.h"

#include "framework/dialogs/CCustomBaseImpl.h"

CSftTreeImpl::CSftTreeImpl(LStream* stream) : CWndImpl(nullptr, ReadCustomPaneRecord(*stream, false).pane) {}
