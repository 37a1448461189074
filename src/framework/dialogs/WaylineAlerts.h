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
