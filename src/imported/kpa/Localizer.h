#pragma once

#include <string>

namespace kpacore::config {

// The process's source of localised texts; the application installs one at start-up.
class Localizer {
public:
    virtual ~Localizer() = default;
    // The UTF-16 text of a localisation literal such as "$$$/IDS_KEY=Default".
    virtual std::u16string GetLocalizedString(const char* literal) = 0;

    // The installed localizer; until one is installed, a plain one that gives each literal's
    // default text.
    static Localizer& Get();
    // Installs a localizer (null: back to the plain one); the caller keeps ownership.
    static void Set(Localizer* localizer);
};

} // namespace kpacore::config
