#pragma once

#include "platform/powerplant/LStream.h"
#include "platform/powerplant/LView.h"
#include "platform/powerplant/URegistrar.h"

#include <cstdint>
#include <type_traits>

// The pane record every pane description starts with (30 bytes).
struct SPaneRecord {
    int32_t paneID = 0;
    int16_t width = 0;
    int16_t height = 0;
    bool visible = false;
    bool enabled = false;
    bool bindings[4] = {}; // left, top, right, bottom
    int32_t left = 0;
    int32_t top = 0;
    int32_t userCon = 0;
    int32_t superView = -1; // -1: the view the description is read into
};

// What a view's description adds after its pane record (26 bytes).
struct SViewRecord {
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t scrollH = 0;
    int32_t scrollV = 0;
    int32_t scrollUnitH = 0;
    int32_t scrollUnitV = 0;
    int16_t reconcileOverhang = 0;
};

// Both throw LException(LStream::eofErr) on a short record.
SPaneRecord ReadPaneRecord(LStream& stream);
SViewRecord ReadViewRecord(LStream& stream);

// The class library's pane classes, kept as the panes (or views) their descriptions make: the
// pane record (and for views the view record) is read; the class-specific data that follows is
// left to the readers that need it.
template <class Base> class TStreamPane : public Base {
public:
    explicit TStreamPane(LStream* stream) {
        const SPaneRecord pane = ReadPaneRecord(*stream);
        this->mPaneID = pane.paneID;
        this->mFrameSize = {pane.width, pane.height};
        this->mFrameLocation = {pane.left, pane.top};
        this->mUserCon = pane.userCon;
        pane.visible ? this->Show() : this->Hide();
        pane.enabled ? this->Enable() : this->Disable();
        if constexpr (std::is_base_of_v<LView, Base>) {
            const SViewRecord view = ReadViewRecord(*stream);
            this->SetImageLocation({-view.scrollH, -view.scrollV});
        }
    }
};

#define ORVEX_STREAM_PANE(name, base)                                                                        \
    class name : public TStreamPane<base> {                                                                  \
    public:                                                                                                  \
        using TStreamPane::TStreamPane;                                                                      \
    };

ORVEX_STREAM_PANE(LButton, LPane)
ORVEX_STREAM_PANE(LCaption, LPane)
ORVEX_STREAM_PANE(LDialogBox, LView)
ORVEX_STREAM_PANE(LEditField, LPane)
ORVEX_STREAM_PANE(LListBox, LPane)
ORVEX_STREAM_PANE(LStreamedPane, LPane)
ORVEX_STREAM_PANE(LPicture, LView)
ORVEX_STREAM_PANE(LPlaceHolder, LView)
ORVEX_STREAM_PANE(LScroller, LView)
ORVEX_STREAM_PANE(LStdControl, LPane)
ORVEX_STREAM_PANE(LStdButton, LPane)
ORVEX_STREAM_PANE(LStdCheckBox, LPane)
ORVEX_STREAM_PANE(LStdRadioButton, LPane)
ORVEX_STREAM_PANE(LStdPopupMenu, LPane)
ORVEX_STREAM_PANE(LTextEditView, LView)
ORVEX_STREAM_PANE(LStreamedView, LView)
ORVEX_STREAM_PANE(LWindow, LView)
ORVEX_STREAM_PANE(LRadioGroup, LPane)
ORVEX_STREAM_PANE(LTabGroup, LPane)
ORVEX_STREAM_PANE(LCicnButton, LPane)
ORVEX_STREAM_PANE(LOffscreenView, LView)
ORVEX_STREAM_PANE(LActiveScroller, LView)
ORVEX_STREAM_PANE(LIconPane, LPane)
ORVEX_STREAM_PANE(LBorderAttachment, LPane)
ORVEX_STREAM_PANE(CVersCaption, LPane)
ORVEX_STREAM_PANE(LOutlineTable, LView)
ORVEX_STREAM_PANE(LTextColumn, LView)
ORVEX_STREAM_PANE(LTableView, LView)
ORVEX_STREAM_PANE(LTextTableView, LView)
ORVEX_STREAM_PANE(LAMTabsCtrlImp, LPane)

#undef ORVEX_STREAM_PANE

// The registrations of the class library's own panes, in the order the application object makes
// them: the 26 general panes, then the three table panes, then the tab control.
void RegisterClassLibraryPanes();
void RegisterClassLibraryTablePanes();
void RegisterClassLibraryTabsPane();
