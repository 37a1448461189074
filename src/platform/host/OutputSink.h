#pragma once

#include <string>
#include <string_view>

// The text of the output panel: kept in memory and mirrored to the standard error when the
// environment sets ORVEX_TRACE=1.
namespace plat::ui {

void AppendOutput(std::u16string_view text);
void ClearOutput();
const std::u16string& OutputText();

} // namespace plat::ui
