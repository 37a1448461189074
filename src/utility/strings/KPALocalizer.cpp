#include "utility/strings/KPALocalizer.h"

#include "utility/strings/labkit/Dictionary.h"
#include "utility/strings/labkit_private/EscapeSequences.h"

namespace QZUI {

void KPALocalizer::SetDictionary(const labkit::Dictionary* dictionary) {
    m_dictionary = dictionary;
    m_cache.clear();
}

std::u16string KPALocalizer::GetLocalizedString(const char* literal) {
    if (literal == nullptr) {
        return std::u16string();
    }
    std::string text(literal);
    if (auto cached = m_cache.find(text); cached != m_cache.end()) {
        return cached->second;
    }
    std::string unwrapped = text;
    if (unwrapped.size() >= 2 && unwrapped.front() == '(' && unwrapped.back() == ')' &&
        unwrapped.compare(1, 4, "$$$/") == 0) {
        unwrapped = unwrapped.substr(1, unwrapped.size() - 2);
    }
    std::u16string result;
    if (m_dictionary != nullptr) {
        labkit::ZString found = m_dictionary->Lookup(unwrapped.c_str());
        result.assign(reinterpret_cast<const char16_t*>(found.GetData()), found.GetLength());
    } else {
        size_t equals = unwrapped.find('=');
        for (char c : equals == std::string::npos ? unwrapped : unwrapped.substr(equals + 1)) {
            result += char16_t(static_cast<unsigned char>(c));
        }
        // A default text reads the same with or without a dictionary.
        labkit_private::ConvertEscapeSequences(result);
    }
    if (m_cache.size() >= kCacheLimit) {
        m_cache.clear();
    }
    m_cache.emplace(std::move(text), result);
    return result;
}

} // namespace QZUI
