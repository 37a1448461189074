#include "framework/dialogs/WaylineAlerts.h"

#include "framework/application/CWinApp.h"
#include "framework/objects/CStringZ.h"
#include "platform/host/Alerts.h"

#include <string_view>

namespace {

const char16_t kWarningSection[] = u"Warning Dialog Windows";

std::u16string_view View(const unsigned short* text) {
    return text == nullptr
               ? std::u16string_view()
               : std::u16string_view(reinterpret_cast<const char16_t*>(text), CString(text).GetLength());
}

} // namespace

namespace wayline::alerts {

int ShowCaution(const unsigned short* text, UINT style) {
    return plat::ui::ShowAlert(View(text), std::u16string_view(), style);
}

int ShowCaution(UINT stringID, UINT style) {
    CString text;
    text.LoadString(stringID);
    return ShowCaution(text, style);
}

int ShowCaution(const char* key, UINT style) {
    CStringZ text;
    text.LoadString(key);
    return ShowCaution(text, style);
}

int ShowCautionWithTitle(const unsigned short* text, const unsigned short* title, UINT style) {
    return plat::ui::ShowAlert(View(text), View(title), style);
}

} // namespace wayline::alerts

WaylineWarningDialog::WaylineWarningDialog(const CString& title, const CString& message, const CString&,
                                           const CString&, UINT flags, void*)
    : m_title(title), m_message(message), m_flags(flags) {}

int WaylineWarningDialog::DoModal() {
    const int answer = plat::ui::ShowAlert(View(m_message), View(m_title), m_flags);
    const bool ticked = plat::ui::TakeCheckBoxAnswer();
    if (answer == 1 && ticked)
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(CString(kWarningSection), m_title, CString(u"TRUE"));
    return answer == 2 ? 2 : 1;
}

bool WaylineWarningDialog::GetDontShowMeAgainState(const CString& title) {
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->GetProfileString(CString(kWarningSection), title, CString(u"FALSE"))
                                     .CompareNoCase(CString(u"TRUE")) == 0;
}

WaylineOptionalDialog::WaylineOptionalDialog(const CString& key, const CString& message, UINT, void*, int flags,
                                             int showCheckBox)
    : m_key(key), m_message(message), m_flags(static_cast<UINT>(flags)), m_showCheckBox(showCheckBox != 0) {}

int WaylineOptionalDialog::DoModal() {
    if (WaylineWarningDialog::GetDontShowMeAgainState(m_key))
        return 1;
    plat::ui::ShowAlert(View(m_message), std::u16string_view(), m_flags);
    const bool ticked = m_showCheckBox && plat::ui::TakeCheckBoxAnswer();
    if (ticked)
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(CString(kWarningSection), m_key, CString(u"TRUE"));
    return 1;
}
