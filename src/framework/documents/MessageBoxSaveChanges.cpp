#include "framework/documents/MessageBoxSaveChanges.h"

#include "imported/coretypes/char16.h"
#include "platform/host/Alerts.h"

#include <string>

namespace {

constexpr int kIDCancel = 2;
constexpr unsigned kSaveChangesStyle = 6;

} // namespace

int MessageBoxSaveChanges(CFrameWnd* frame, const unsigned short* documentName, bool quitting) {
    if (frame == nullptr)
        return kIDCancel;
    std::u16string text = u"Do you want to save the changes you made in the document \u201C";
    if (documentName != nullptr)
        text.append(reinterpret_cast<const char16_t*>(documentName), char16_wcslen(documentName));
    text += quitting ? u"\u201D before quitting?" : u"\u201D before closing?";
    plat::ui::ShowSheet(text, std::u16string_view(), kSaveChangesStyle);
    return kIDCancel;
}
