#pragma once

// The desktop's window layers.
class UDesktop {
public:
    // The front window is a modal dialog or an application-modal window.
    static bool FrontWindowIsModal();
    // The application went to the background (and came back): floating windows hide meanwhile.
    static void Suspend() { sSuspended = true; }
    static void Resume() { sSuspended = false; }
    static bool IsSuspended() { return sSuspended; }

private:
    static inline bool sSuspended = false;
};
