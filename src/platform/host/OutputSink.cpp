#include "platform/host/OutputSink.h"

#include <unicode/ustring.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::u16string& Text() {
    static std::u16string text;
    return text;
}

bool Mirrored() {
    static const bool mirrored = [] {
        const char* value = std::getenv("ORVEX_TRACE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return mirrored;
}

void Mirror(std::u16string_view text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(bytes.data(), int32_t(bytes.size()), &length,
                       reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), 0xFFFD, nullptr,
                       &status);
    if (U_SUCCESS(status))
        std::fwrite(bytes.data(), 1, size_t(length), stderr);
}

} // namespace

namespace plat::ui {

void AppendOutput(std::u16string_view text) {
    Text().append(text);
    if (Mirrored())
        Mirror(text);
}

void ClearOutput() {
    Text().clear();
}

const std::u16string& OutputText() {
    return Text();
}

} // namespace plat::ui
