#include "platform/toolbox/text/CFStringEncodings.h"

#include "platform/toolbox/text/IcuConversion.h"

#include <map>
#include <memory>

namespace {

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One strict converter per encoding, kept for the run.
UConverter* StrictConverter(TextEncoding encoding) {
    static std::map<TextEncoding, std::unique_ptr<UConverter, CloseConverter>> s_converters;
    auto found = s_converters.find(encoding);
    if (found == s_converters.end()) {
        UConverter* converter = IcuConversion::Open(encoding);
        if (converter != nullptr) {
            IcuConversion::SetPolicy(converter, IcuConversion::Policy::Stop);
        }
        found = s_converters.emplace(encoding, converter).first;
    }
    return found->second.get();
}

} // namespace

bool CFStringCreateWithBytes(const uint8_t* bytes, size_t length, TextEncoding encoding,
                             std::u16string& text) {
    UConverter* converter = StrictConverter(encoding);
    if (converter == nullptr) {
        return false;
    }
    text.resize(2 * length + 2);
    IcuConversion::Result result =
        IcuConversion::ToUnicode(converter, reinterpret_cast<const char*>(bytes), length,
                                 reinterpret_cast<UChar*>(text.data()), text.size());
    text.resize(result.produced);
    return result.status == 0;
}

size_t CFStringGetBytes(const UniChar* units, size_t count, TextEncoding encoding, uint8_t* output,
                        size_t room, size_t* usedBytes) {
    *usedBytes = 0;
    UConverter* converter = StrictConverter(encoding);
    if (converter == nullptr) {
        return 0;
    }
    IcuConversion::Result result = IcuConversion::FromUnicode(
        converter, reinterpret_cast<const UChar*>(units), count, reinterpret_cast<char*>(output), room);
    *usedBytes = result.produced;
    return result.consumed;
}
