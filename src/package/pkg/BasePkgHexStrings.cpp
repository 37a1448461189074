#include "package/pkg/BasePkgHexStrings.h"

#include <atomic>
#include <mutex>

namespace pkg {

namespace {
const char kDigits[] = "0123456789ABCDEF";

// Callers pass only text this converter made; anything else decodes as 0.
unsigned char Nibble(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned char>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned char>(c - 'A' + 10);
    }
    return 0;
}
} // namespace

BasePkgHexStrings& BasePkgHexStrings::getInstance() {
    static std::atomic<BasePkgHexStrings*> instance{nullptr};
    static std::mutex lock;
    BasePkgHexStrings* current = instance.load(std::memory_order_acquire);
    if (!current) {
        std::lock_guard<std::mutex> guard(lock);
        current = instance.load(std::memory_order_relaxed);
        if (!current) {
            static BasePkgHexStrings converter;
            current = &converter;
            instance.store(current, std::memory_order_release);
        }
    }
    return *current;
}

std::string BasePkgHexStrings::encodeHexString(const void* data, size_t length) const {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

size_t BasePkgHexStrings::decodeHexString(const std::string& text, void* buffer, size_t& length) const {
    const size_t n = text.size() / 2;
    if (!buffer) {
        return n;
    }
    const size_t count = n < length ? n : length;
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>((Nibble(text[2 * i]) << 4) | Nibble(text[2 * i + 1]));
    }
    length = count;
    return n;
}

} // namespace pkg
