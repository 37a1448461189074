#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

// Alerts and the warning dialog of the declarative UI, shown through the host's alert stand-in.
namespace wayline::alerts {

int ShowCaution(const unsigned short* text, UINT style);
int ShowCaution(UINT stringID, UINT style);
// The key's localised text.
int ShowCaution(const char* key, UINT style);
int ShowCautionWithTitle(const unsigned short* text, const unsigned short* title, UINT style);

} // namespace wayline::alerts

// A warning with a "Don't show again." check box. A ticked box is kept as "TRUE" under the
// title in the preference section "Warning Dialog Windows".
class WaylineWarningDialog {
public:
    WaylineWarningDialog(const CString& title, const CString& message, const CString& okText,
                         const CString& cancelText, UINT flags, void* parent);

    // 1 for OK, 2 for Cancel.
    int DoModal();
    static bool GetDontShowMeAgainState(const CString& title);

private:
    CString m_title;
    CString m_message;
    UINT m_flags;
};

// A warning the user can suppress for good: once its box is ticked, the preference named by the
// key in "Warning Dialog Windows" holds "TRUE" and the warning is no longer shown.
class WaylineOptionalDialog {
public:
    WaylineOptionalDialog(const CString& key, const CString& message, UINT id, void* parent, int flags,
                          int showCheckBox);

    // 1 for OK, also when the warning is suppressed and nothing is shown.
    int DoModal();

private:
    CString m_key;
    CString m_message;
    UINT m_flags;
    bool m_showCheckBox;
};
