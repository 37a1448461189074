#include "framework/application/AfxMessageBox.h"

#include "framework/application/CWinApp.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/char16.h"
#include "platform/host/Alerts.h"

#include <string_view>

namespace {

std::u16string_view View(const unsigned short* text) {
    return text == nullptr
               ? std::u16string_view()
               : std::u16string_view(reinterpret_cast<const char16_t*>(text), char16_wcslen(text));
}

} // namespace

int AfxMessageBox(const unsigned short* lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    return MessageBox(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}

int MessageBox(void*, const unsigned short* lpszText, const unsigned short* lpszCaption, UINT nType) {
    return plat::ui::ShowAlert(View(lpszText), View(lpszCaption), nType);
}
