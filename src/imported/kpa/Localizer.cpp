#include "imported/kpa/Localizer.h"

#include <cstring>

namespace kpacore::config {

namespace {

// The text after the first "=" of the literal, every byte one unit.
class DefaultTextLocalizer : public Localizer {
public:
    std::u16string GetLocalizedString(const char* literal) override {
        std::u16string text;
        if (literal == nullptr) {
            return text;
        }
        const char* equals = std::strchr(literal, '=');
        for (const char* p = equals != nullptr ? equals + 1 : literal; *p != 0; ++p) {
            text += char16_t(static_cast<unsigned char>(*p));
        }
        return text;
    }
};

DefaultTextLocalizer sDefaultLocalizer;
Localizer* sInstalled = nullptr;

} // namespace

Localizer& Localizer::Get() {
    return sInstalled != nullptr ? *sInstalled : sDefaultLocalizer;
}

void Localizer::Set(Localizer* localizer) {
    sInstalled = localizer;
}

} // namespace kpacore::config
