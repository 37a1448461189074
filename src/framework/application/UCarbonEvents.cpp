#include "framework/application/UCarbonEvents.h"

#include "framework/application/AfxGlobals.h"
#include "framework/application/CRealApp.h"
#include "framework/application/CWinApp.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CMDIContainerWnd.h"
#include "framework/windows/CMDIFrameWnd.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/LMenuBar.h"
#include "platform/powerplant/UDesktop.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/windows/MacWindows.h"
#include "platform/toolbox/windows/WindowGroups.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct SModifierKey {
    uint16_t modifier;
    uint8_t virtualKey;
};

// In the order they are compared: when several change at once, the last one wins.
constexpr SModifierKey kModifierKeys[] = {
    {shiftKey, 16}, {optionKey, 245}, {controlKey, 17}, {cmdKey, 18}, {alphaLock, 20}};

struct SKeyState {
    bool down[std::size(kModifierKeys)] = {};
    WindowRef windowToReactivate = nullptr;
    bool userIsTyping = false;
};

SKeyState& State() {
    static SKeyState state;
    return state;
}

CRealApp* RealApp() {
    return CWinApp::gApp != nullptr ? CWinApp::gApp->GetRealApp() : nullptr;
}

void ReArmIdle() {
    if (CRealApp* app = RealApp())
        app->ResetIdleNeeded(true);
}

// Every handler that does framework work runs with the framework's resource file and restores the
// resource file and drawing port it found.
class StFrameworkState {
public:
    StFrameworkState() : m_resFile(AfxGetResourceForkRefNum()) { GetPort(&m_port); }
    ~StFrameworkState() {
        if (m_restorePort && IsValidPort(m_port))
            SetPort(m_port);
    }
    StFrameworkState(const StFrameworkState&) = delete;
    StFrameworkState& operator=(const StFrameworkState&) = delete;
    void KeepPort() { m_restorePort = false; }

private:
    StCurResFile m_resFile;
    GrafPtr m_port = nullptr;
    bool m_restorePort = true;
};

// The target as a pane with a framework implementation that takes input, or null.
CImplBase* InputImplOf(LCommander* target) {
    auto* impl = dynamic_cast<CImplBase*>(target);
    LPane* pane = impl != nullptr ? impl->GetLPane() : nullptr;
    if (pane == nullptr || !CImplBase::IsValidWindow(impl) || !pane->IsEnabled() || !pane->IsVisible())
        return nullptr;
    return impl;
}

// The window that takes commands and keys no pane took: the active frame window, else the main window.
CWnd* CommandWindow() {
    if (CImplMacWindow* front = CImplMacWindow::FrontFrameworkWindow())
        if (CWnd* wnd = front->GetWnd(); wnd != nullptr && wnd->IsFrameWnd())
            return wnd;
    return CWinApp::gApp != nullptr ? CWinApp::gApp->GetMainWnd() : nullptr;
}

bool IsOptionShortcutKey(uint32_t keyCode) {
    constexpr uint32_t kKeys[] = {30, 33, 39, 41, 42, 43, 44, 47, 50};
    return std::find(std::begin(kKeys), std::end(kKeys), keyCode) != std::end(kKeys);
}

// Tabbed document windows: the child after (or before) the active one in its container.
CWnd* NeighbourInContainer(CWnd* child, bool forward) {
    CWnd* container = child != nullptr ? child->GetParent() : nullptr;
    if (dynamic_cast<CMDIContainerWnd*>(container) == nullptr)
        return nullptr;
    return child->GetWindow(forward ? GW_HWNDNEXT : GW_HWNDPREV);
}

// The container of a top-level window, unless the user collapsed it.
CMDIContainerWnd* OpenContainerOf(WindowRef window) {
    CImplMacWindow* impl = CImplMacWindow::FromMacWindow(window);
    auto* container = dynamic_cast<CMDIContainerWnd*>(impl != nullptr ? impl->GetWnd() : nullptr);
    return container != nullptr && !impl->IsWindowCollapsed() ? container : nullptr;
}

// The container's child frames, front to back.
std::vector<CFrameWnd*> ChildFrames(CMDIContainerWnd* container) {
    std::vector<CFrameWnd*> frames;
    for (CWnd* child = container->GetWindow(GW_CHILD); child != nullptr;
         child = child->GetWindow(GW_HWNDNEXT))
        if (auto* frame = dynamic_cast<CFrameWnd*>(child))
            frames.push_back(frame);
    return frames;
}

// Without a further tab the cycle moves on to the next document window: forward sends the
// active one to the back and activates the first tab of the container then in front; backward
// brings the rearmost container forward with its last tab.
void CycleDocumentWindows(bool forward) {
    CWinApp* app = CWinApp::gApp;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app != nullptr ? app->GetMainWnd() : nullptr);
    CFrameWnd* active = frame != nullptr ? frame->MDIGetActive() : nullptr;
    if (active == nullptr)
        return;
    if (auto* next = dynamic_cast<CFrameWnd*>(NeighbourInContainer(active, forward))) {
        frame->MDIActivate(next);
        return;
    }
    if (forward) {
        if (CImplMacWindow* window = CImplMacWindow::TopLevelOf(active->GetSafeHwnd()))
            SendBehind(window->GetMacWindow(), nullptr);
        for (WindowRef window = GetNextWindow(nullptr); window != nullptr; window = GetNextWindow(window)) {
            CImplMacWindow* impl = CImplMacWindow::FromMacWindow(window);
            auto* container = dynamic_cast<CMDIContainerWnd*>(impl != nullptr ? impl->GetWnd() : nullptr);
            if (container == nullptr)
                continue;
            if (impl->IsWindowCollapsed())
                return;
            SelectWindow(window);
            if (const std::vector<CFrameWnd*> frames = ChildFrames(container); !frames.empty())
                frame->MDIActivate(frames.front());
            return;
        }
        return;
    }
    WindowRef rearmost = nullptr;
    CFrameWnd* last = nullptr;
    for (WindowRef window = GetNextWindow(nullptr); window != nullptr; window = GetNextWindow(window))
        if (CMDIContainerWnd* container = OpenContainerOf(window))
            if (const std::vector<CFrameWnd*> frames = ChildFrames(container); !frames.empty()) {
                rearmost = window;
                last = frames.back();
            }
    if (last == nullptr)
        return;
    SelectWindow(rearmost);
    if (frame->MDIGetActive() != last)
        frame->MDIActivate(last);
}

} // namespace

bool GetUserIsTyping() {
    return State().userIsTyping;
}

void SetUserIsTyping(bool typing) {
    State().userIsTyping = typing;
}

void UCarbonEvents::ResetState() {
    State() = SKeyState{};
}

uint32_t UCarbonEvents::MakeOldEventRecord(const EventRef& event, EventRecord& record) {
    record = EventRecord{};
    const double ticks = event->time * 60.0 + 0.5;
    record.when = ticks <= 0 ? 0u : ticks >= 4294967295.0 ? 4294967295u : uint32_t(ticks);
    record.where =
        Point{int16_t(std::lround(event->mouseLocation.y)), int16_t(std::lround(event->mouseLocation.x))};
    const uint32_t modifiers = event->modifiers.value_or(0);
    record.modifiers = uint16_t(modifiers);
    return modifiers;
}

OSStatus UCarbonEvents::DoKeyDown(EventHandlerCallRef callRef, EventRef event) {
    LCommander* target = LCommander::GetTarget();
    CImplBase* targetImpl = InputImplOf(target);
    StFrameworkState frameworkState;

    EventRecord record;
    const uint32_t modifiers = MakeOldEventRecord(event, record);
    uint8_t modifierKey = 0;
    switch (event->kind) {
    case kEventRawKeyRepeat:
        record.what = autoKey;
        break;
    case kEventRawKeyUp:
        record.what = keyUp;
        break;
    case kEventRawKeyModifiersChanged:
        for (size_t i = 0; i < std::size(kModifierKeys); ++i) {
            const bool down = (modifiers & kModifierKeys[i].modifier) != 0;
            if (down != State().down[i]) {
                State().down[i] = down;
                record.what = down ? keyDown : keyUp;
                modifierKey = kModifierKeys[i].virtualKey;
            }
        }
        if (record.what == nullEvent) {
            const OSStatus result = CallNextEventHandler(callRef, event);
            ReArmIdle();
            return result;
        }
        break;
    default: // raw key down and the simulated key
        record.what = keyDown;
        if (event->eventClass == kSimulatedKeyClass)
            record.modifiers |= activeFlag;
        break;
    }

    const bool command = (modifiers & cmdKey) != 0;
    const bool option = (modifiers & optionKey) != 0;
    const bool control = (modifiers & controlKey) != 0;
    if (event->kind == kEventRawKeyModifiersChanged && event->eventClass == kEventClassKeyboard) {
        record.message = uint32_t(modifierKey) << 8;
    } else {
        const uint8_t charCode = event->macCharCode.value_or(0);
        const char16_t unicode =
            event->unicodeText && !event->unicodeText->empty() ? (*event->unicodeText)[0] : char16_t(0);
        const uint32_t keyCode = event->keyCode.value_or(0);
        const bool optionShortcut = !GetUserIsTyping() && option && IsOptionShortcutKey(keyCode);

        // A Tab only with Option; any other key unless Command and Option are both down.
        const bool offerToTextInput = charCode == '\t' ? option : !(command && option);
        if (offerToTextInput) {
            bool done = false;
            if (event->kind == kEventRawKeyDown && event->eventClass == kEventClassKeyboard &&
                unicode == 0x20AC) {
                done = true;
                if (targetImpl != nullptr) {
                    CarbonEvent textInput;
                    textInput.eventClass = kEventClassTextInput;
                    textInput.kind = kEventTextInputUnicodeForKeyEvent;
                    textInput.rawKeyEvent = event;
                    textInput.unicodeText = std::u16string(1, unicode);
                    done = SendEventToUserFocus(std::make_shared<const CarbonEvent>(textInput)) == noErr;
                }
            } else if (!(command && (charCode == '`' || charCode == '~')) && !optionShortcut) {
                done = CallNextEventHandler(callRef, event) == noErr;
            }
            if (done) {
                ReArmIdle();
                return noErr;
            }
        }

        // The Unicode character takes the classic one's place; the key code stays, so the key
        // is still known by its position.
        const bool unicodeCharacter = (unicode >= 128 && unicode <= 255 && !command && !optionShortcut) ||
                                      (unicode == '\\' && charCode == 199 && !command && !control);
        record.message = uint32_t(unicodeCharacter ? unicode : charCode) | keyCode << 8;
    }

    // A toolbox alert without a framework window handles its own keys.
    WindowRef front = FrontWindow();
    if (front != nullptr && CImplMacWindow::FromMacWindow(front) == nullptr && UDesktop::FrontWindowIsModal())
        return eventNotHandledErr;
    if (CWinApp::gApp != nullptr && CWinApp::gApp->FocusInNonMFCWindow() &&
        CallNextEventHandler(callRef, event) == noErr)
        return noErr;

    if (targetImpl != nullptr) {
        targetImpl->SendKeyMessage(record);
        ReArmIdle();
        // The key may have closed the target's window, and with it the port found on entry.
        if (!CImplBase::IsValidWindow(targetImpl))
            frameworkState.KeepPort();
        return noErr;
    }
    CWnd* wnd = CommandWindow();
    ReArmIdle();
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
        return eventNotHandledErr;
    wnd->GetSafeHwnd()->SendKeyMessage(record);
    return noErr;
}

OSStatus UCarbonEvents::DoProcessCommand(EventHandlerCallRef, EventRef event) {
    StFrameworkState frameworkState;
    struct ReArm {
        ~ReArm() { ReArmIdle(); }
    } reArm;

    const HICommand command = event->command.value_or(HICommand{});
    uint32_t context = 0;
    if (event->menuContext) {
        context = *event->menuContext;
    } else if (command.menu != nullptr) {
        GetMenuItemProperty(command.menu, 0, kMenuContextCreator, kMenuContextTag, sizeof context, nullptr,
                            &context);
    }
    if (((context & kMenuContextKeyMatching) != 0 && command.commandID != kCommandQuit) ||
        (context & kMenuContextPopUp) != 0 || (context & kMenuContextPopUpTracking) != 0 ||
        (command.attributes & kHICommandFromControl) != 0)
        return eventNotHandledErr;

    if (command.commandID == kCommandRotateWindows || command.commandID == kCommandRotateWindowsBackward) {
        CycleDocumentWindows(command.commandID == kCommandRotateWindows);
        return noErr;
    }
    CommandT commandNumber = CommandT(command.commandID);
    if (command.commandID == kCommandQuit)
        commandNumber = cmd_Quit;
    else if (command.commandID == kCommandPreferences)
        commandNumber = cmd_Preferences;

    int32_t menuChoice = 0;
    if (command.menu != nullptr && (commandNumber == 0 || commandNumber == 10000)) {
        const int16_t menuID = command.menu->menuID;
        const auto item = int16_t(command.menuItem);
        if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar())
            commandNumber = bar->FindCommand(menuID, item);
        menuChoice = item;
    }

    CRealApp* app = RealApp();
    if (commandNumber == 0) {
        if (app != nullptr)
            app->RestoreMenuTrackingFocus();
        return eventNotHandledErr;
    }
    if (CWnd* wnd = CommandWindow();
        wnd != nullptr && wnd->WinSendMessage(WM_COMMAND, WPARAM(uint32_t(commandNumber)), 0) != 0)
        return noErr;
    if (LCommander* target = LCommander::GetTarget()) {
        LCommander::SetUpdateCommandStatus(true);
        return target->ProcessCommand(commandNumber, &menuChoice) ? noErr : eventNotHandledErr;
    }
    return eventNotHandledErr;
}

OSStatus UCarbonEvents::DoMenuEnableItems(EventHandlerCallRef callRef, EventRef event) {
    if (event->menuContext && event->menu != nullptr) {
        const uint32_t context = *event->menuContext;
        SetMenuItemProperty(event->menu, 0, kMenuContextCreator, kMenuContextTag, sizeof context, &context);
    }
    if (CRealApp* app = RealApp();
        app != nullptr && app->IsOnDuty() && LCommander::GetUpdateCommandStatus()) {
        StFrameworkState frameworkState;
        app->UpdateMenus();
    }
    return CallNextEventHandler(callRef, event);
}

OSStatus UCarbonEvents::DoSuspend(EventHandlerCallRef, EventRef) {
    StFrameworkState frameworkState;
    // A window grouped under the document windows (a tabbed document's part) is not the one to
    // bring back.
    if (CImplMacWindow* active = CImplMacWindow::FrontFrameworkWindow()) {
        const WindowGroupRef group = GetWindowGroup(active->GetMacWindow());
        if (group == nullptr || GetWindowGroupParent(group) != GetWindowGroupOfClass(kDocumentWindowClass))
            State().windowToReactivate = active->GetMacWindow();
    }
    // FIXME: tool tips and help tags hide here once the tool-tip control exists.
    UDesktop::Suspend();
    HiliteMenu(0);
    LCommander::SwitchTarget(nullptr);
    ReArmIdle();
    return noErr;
}

OSStatus UCarbonEvents::DoResume(EventHandlerCallRef, EventRef event) {
    StFrameworkState frameworkState;
    WindowRef remembered = State().windowToReactivate;
    State().windowToReactivate = nullptr;
    if (remembered != nullptr && !UDesktop::FrontWindowIsModal() && CImplMacWindow::FromMacWindow(remembered))
        SelectWindow(remembered);
    LCommander::SetUpdateCommandStatus(true);
    UDesktop::Resume();
    CImplMacWindow* toActivate = CImplMacWindow::FromMacWindow(event->window);
    if (toActivate == nullptr && remembered != nullptr)
        toActivate = CImplMacWindow::FromMacWindow(remembered);
    if (toActivate != nullptr)
        SelectWindow(toActivate->GetMacWindow());
    if (LCommander::GetTarget() == nullptr && toActivate != nullptr)
        LCommander::SwitchTarget(toActivate);
    ReArmIdle();
    return noErr;
}

OSStatus UCarbonEvents::DoProcessQuit(EventHandlerCallRef, EventRef) {
    if (CRealApp* app = RealApp(); app != nullptr && !app->m_bQuitting)
        app->DoQuit(int32_t(0x61736B20)); // 'ask '
    return eventNotHandledErr;
}

OSStatus UCarbonEvents::DoMouseMoved(EventHandlerCallRef callRef, EventRef event) {
    CRealApp* app = RealApp();
    return app != nullptr ? app->EventMouseMoved(callRef, event) : eventNotHandledErr;
}
