#include "platform/powerplant/LPane.h"

#include "platform/powerplant/LView.h"

#include <cstdint>

void* const LPane::kNotLookedUp = reinterpret_cast<void*>(~uintptr_t(0));

LPane* LPane::sLastPaneClicked = nullptr;
LPane* LPane::sLastPaneMoused = nullptr;

LPane::LPane() = default;

LPane::~LPane() {
    if (sLastPaneClicked == this)
        sLastPaneClicked = nullptr;
    if (sLastPaneMoused == this)
        sLastPaneMoused = nullptr;
    if (mSuperView != nullptr) {
        mSuperView->RemoveSubPane(this);
    }
}

void LPane::PutInside(LView* view) {
    if (mSuperView != nullptr) {
        mSuperView->RemoveSubPane(this);
    }
    mSuperView = view;
    if (view != nullptr) {
        view->AddSubPane(this);
    }
    SuperChanged();
}

void LPane::SuperChanged() {
    bool superShown = mSuperView == nullptr || mSuperView->mVisible == triState_On;
    bool superEnabled = mSuperView == nullptr || mSuperView->mEnabled == triState_On;
    mVisible = !mWantVisible ? triState_Off : superShown ? triState_On : triState_Latent;
    mEnabled = !mWantEnabled ? triState_Off : superEnabled ? triState_On : triState_Latent;
}

void LPane::Show() {
    mWantVisible = true;
    SuperChanged();
}

void LPane::Hide() {
    mWantVisible = false;
    SuperChanged();
}

void LPane::Enable() {
    mWantEnabled = true;
    SuperChanged();
}

void LPane::Disable() {
    mWantEnabled = false;
    SuperChanged();
}

void LPane::ResizeFrameBy(int16_t dh, int16_t dv, bool) {
    mFrameSize.width = int16_t(mFrameSize.width + dh);
    mFrameSize.height = int16_t(mFrameSize.height + dv);
}

void LPane::ResizeFrameTo(int16_t width, int16_t height, bool refresh) {
    int16_t dh = int16_t(width - mFrameSize.width);
    int16_t dv = int16_t(height - mFrameSize.height);
    if (dh != 0 || dv != 0) {
        ResizeFrameBy(dh, dv, refresh);
    }
}

void LPane::MoveBy(int32_t dh, int32_t dv, bool) {
    mFrameLocation.h += dh;
    mFrameLocation.v += dv;
}

CGrafPtr LPane::GetMacPort() const {
    for (const LPane* pane = this; pane != nullptr; pane = pane->mSuperView) {
        if (pane->mPort != nullptr) {
            return pane->mPort;
        }
    }
    return nullptr;
}

void LPane::AddAttachment(std::unique_ptr<LAttachment> attachment) {
    if (attachment != nullptr)
        mAttachments.push_back(std::move(attachment));
}

bool LPane::ExecuteAttachments(MessageT message, void* ioParam) {
    bool executeHost = true;
    for (const auto& attachment : mAttachments)
        executeHost = attachment->Execute(message, ioParam) && executeHost;
    return executeHost;
}
