#pragma once

#include "framework/windows/CWndImpl.h"

class LStream;

// Where a pane description puts its pane: its pane record (throws the class library's exception
// on a short record).
SPaneInfo PaneInfoFromStream(LStream& stream);

// A framework window implementation made by the class registrar from a pane description: the
// pane record and the view record are read; the framework window is attached later by whoever
// adopts the pane. The framework's control implementations start from it.
class CStreamedWndImpl : public CWndImpl {
public:
    explicit CStreamedWndImpl(LStream* stream);
    ~CStreamedWndImpl() override;
};
