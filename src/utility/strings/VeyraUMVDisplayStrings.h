#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veyra::umv {

// The texts of the usage-data programme's opt-in dialog.
class VeyraUMVDisplayStrings {
public:
    // The hook that shows the dialog: the display kind and the strings, or null and 0 when there
    // are none.
    using ShowHook = void (*)(int32_t kind, const char* const* strings, size_t count);

    int32_t m_kind = 5;
    std::vector<std::string> m_strings;

    void PassTo(ShowHook hook) const;
};

} // namespace veyra::umv
