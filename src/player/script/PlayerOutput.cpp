#include "player/script/PlayerOutput.h"

#include "utility/strings/CUTFConversion.h"

#include <cstdio>
#include <string>

namespace {

PlayerOutputHandler* g_handler = nullptr;

std::string ToUTF8(const unsigned short* text) {
    if (text == nullptr)
        return {};
    int size = CUTFConversion::WideCharToUTF8(text, nullptr, 0);
    std::string result(size_t(size > 0 ? size : 1), '\0');
    CUTFConversion::WideCharToUTF8(text, result.data(), int(result.size()));
    result.resize(result.size() - 1);
    return result;
}

} // namespace

void SetPlayerOutputHandler(PlayerOutputHandler* handler) {
    g_handler = handler;
}

void TraceString(const unsigned short* text) {
    if (g_handler != nullptr)
        return g_handler->TraceString(text);
    std::printf("%s\n", ToUTF8(text).c_str());
    std::fflush(stdout);
}

void ExecutionLimitError() {
    if (g_handler != nullptr)
        return g_handler->ExecutionLimitError();
    std::fprintf(stderr,
                 "%i levels of recursion were exceeded in one action list.\n"
                 "This is probably an infinite loop.\n"
                 "Further execution of actions has been disabled in this movie.\n",
                 256);
}

void FailedWithError() {
    if (g_handler != nullptr)
        return g_handler->FailedWithError();
    std::fprintf(stderr, "Error: A 'with' action failed because the specified object did not exist.\n");
}

void ShowTargetError(SPlayer* player, SObject* object, const unsigned short* target) {
    if (g_handler != nullptr)
        g_handler->ShowTargetError(player, object, target);
}

void URLOpenError(const unsigned short* url, bool toOutput) {
    if (g_handler != nullptr)
        return g_handler->URLOpenError(url, toOutput);
    if (toOutput)
        std::fprintf(stderr, "Error opening URL '%s'\n", ToUTF8(url).c_str());
}
