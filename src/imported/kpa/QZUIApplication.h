#pragma once

namespace QZUI {

// The application object of the panel layer; only its start-up flags live here so far.
class Application {
public:
    static Application* s_instance;

    // Set once the panel layer is initialised: its own dialogs can be shown from then on.
    bool m_dialogsAvailable = false;
    // 1 once the main frame has initialised the theme layer.
    unsigned char m_themeReady = 0;
};

} // namespace QZUI
