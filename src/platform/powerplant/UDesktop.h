#pragma once

// The desktop's window layers.
class UDesktop {
public:
    // The front window is a modal dialog or an application-modal window.
    static bool FrontWindowIsModal();
};
