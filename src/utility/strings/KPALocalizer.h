#pragma once

#include "imported/kpa/Localizer.h"

#include <string>
#include <unordered_map>

namespace labkit {
class Dictionary;
}

namespace QZUI {

// The localizer the application installs: texts come from its string dictionary, or from the
// literal's default text (escapes converted) while it has none. Answers are cached; the cache
// is emptied when it grows past 200 entries.
class KPALocalizer : public kpacore::config::Localizer {
public:
    static constexpr size_t kCacheLimit = 200;

    // The dictionary is the caller's and may be null.
    explicit KPALocalizer(const labkit::Dictionary* dictionary = nullptr) : m_dictionary(dictionary) {}

    void SetDictionary(const labkit::Dictionary* dictionary);
    // Also accepts the literal between parentheses: "($$$/KEY=Text)".
    std::u16string GetLocalizedString(const char* literal) override;
    size_t GetCacheSize() const { return m_cache.size(); }

private:
    const labkit::Dictionary* m_dictionary;
    std::unordered_map<std::string, std::u16string> m_cache;
};

} // namespace QZUI
