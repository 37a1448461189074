#pragma once

#include "platform/powerplant/LAttachment.h"
#include "platform/toolbox/events/MacEvents.h"
#include "platform/toolbox/qd/Port.h"

#include <cstdint>
#include <memory>
#include <vector>

class LView;

using PaneIDT = int32_t;

enum ETriState : uint8_t {
    triState_Off = 0,
    triState_Latent = 1, // switched on, but a superview is hidden or disabled
    triState_On = 2,
};

struct SDimension16 {
    int16_t width;
    int16_t height;
};

struct SPoint32 {
    int32_t h;
    int32_t v;
};

// A rectangular element of a window's pane tree. Frame locations are in port coordinates.
class LPane {
public:
    LPane();
    LPane(const LPane&) = delete;
    LPane& operator=(const LPane&) = delete;
    virtual ~LPane();

    LView* GetSuperView() const { return mSuperView; }
    // Moves the pane to the front of the view's subpanes (or out of any view for null).
    virtual void PutInside(LView* view);

    PaneIDT GetPaneID() const { return mPaneID; }
    void SetPaneID(PaneIDT id) { mPaneID = id; }
    // The program's own value on the pane.
    int32_t GetUserCon() const { return mUserCon; }
    void SetUserCon(int32_t userCon) { mUserCon = userCon; }

    ETriState GetVisibleState() const { return mVisible; }
    ETriState GetEnabledState() const { return mEnabled; }
    bool IsVisible() const { return mVisible == triState_On; }
    bool IsEnabled() const { return mEnabled == triState_On; }
    virtual void Show();
    virtual void Hide();
    virtual void Enable();
    virtual void Disable();

    void GetFrameSize(SDimension16& size) const { size = mFrameSize; }
    void GetFrameLocation(SPoint32& location) const { location = mFrameLocation; }
    virtual void ResizeFrameBy(int16_t dh, int16_t dv, bool refresh);
    void ResizeFrameTo(int16_t width, int16_t height, bool refresh);
    virtual void MoveBy(int32_t dh, int32_t dv, bool refresh);

    // The port the pane draws into: its own, else its superview's.
    CGrafPtr GetMacPort() const;
    void SetMacPort(CGrafPtr port) { mPort = port; }

    // A click that began in this pane ended, wherever the mouse is now.
    virtual void EventMouseUp(const EventRecord&) {}

    // The pane owns its attachments. Executing runs each in turn; the answer is false when one
    // of them asked to stop the pane's own handling.
    void AddAttachment(std::unique_ptr<LAttachment> attachment);
    bool ExecuteAttachments(MessageT message, void* ioParam);

    // The pane the last click began in and the last pane the mouse was over; a pane that dies
    // clears them.
    static LPane* sLastPaneClicked;
    static LPane* sLastPaneMoused;

    // Caches of the framework's casts of this pane; kNotLookedUp until first asked.
    static void* const kNotLookedUp;
    void* mImplBaseCache = kNotLookedUp;
    void* mScrollViewImplCache = kNotLookedUp;

protected:
    // Recomputes the visible and enabled states from the superview's.
    void SuperChanged();

    LView* mSuperView = nullptr;
    PaneIDT mPaneID = 0;
    int32_t mUserCon = 0;
    SDimension16 mFrameSize{0, 0};
    SPoint32 mFrameLocation{0, 0};
    ETriState mVisible = triState_Off;
    ETriState mEnabled = triState_On;
    bool mWantVisible = false;
    bool mWantEnabled = true;
    CGrafPtr mPort = nullptr;
    std::vector<std::unique_ptr<LAttachment>> mAttachments;

    friend class LView;
};
