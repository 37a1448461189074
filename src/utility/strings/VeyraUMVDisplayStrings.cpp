#include "utility/strings/VeyraUMVDisplayStrings.h"

namespace veyra::umv {

void VeyraUMVDisplayStrings::PassTo(ShowHook hook) const {
    if (m_strings.empty()) {
        hook(m_kind, nullptr, 0);
        return;
    }
    std::vector<const char*> strings;
    strings.reserve(m_strings.size());
    for (const std::string& text : m_strings) {
        strings.push_back(text.c_str());
    }
    hook(m_kind, strings.data(), strings.size());
}

} // namespace veyra::umv
