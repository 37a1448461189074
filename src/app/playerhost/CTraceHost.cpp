#include "app/playerhost/CTraceHost.h"

#include "platform/host/OutputSink.h"

#include <string>

void CTraceHost::AppendString(const unsigned short* text) {
    if (text == nullptr)
        return;
    plat::ui::AppendOutput(reinterpret_cast<const char16_t*>(text));
}

void CTraceHost::AppendLine(const unsigned short* text, int flag) {
    if (flag == 0)
        Clear();
    AppendString(text);
    plat::ui::AppendOutput(u"\n");
}

void CTraceHost::Clear() {
    plat::ui::ClearOutput();
}
