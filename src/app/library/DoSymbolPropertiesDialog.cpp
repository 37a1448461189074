#include "app/library/DoSymbolPropertiesDialog.h"

#include "framework/objects/CStringZ.h"
#include "platform/host/Alerts.h"

#include <string_view>

int DoSymbolPropertiesDialog(CZadozuDoc*, CDocumentPage* page) {
    if (page == nullptr)
        return 2;
    CStringZ title;
    title.LoadString("$$$/IDS_SYMBOL_PROPERTIES=Symbol Properties");
    const std::u16string_view text(reinterpret_cast<const char16_t*>(title.GetAsUniCharStr()), title.GetLength());
    return plat::ui::ShowAlert(std::u16string_view(), text, 0) == 2 ? 2 : 1;
}
