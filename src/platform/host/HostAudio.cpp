#include "platform/host/HostAudio.h"

#include "platform/host/HeadlessAudio.h"
#include "platform/host/SdlAudio.h"

#include <cstdlib>
#include <cstring>

std::unique_ptr<HostAudioOutput> HostAudioOutput::Open(const Format& format, Callback callback) {
    const char* host = std::getenv("ORVEX_HOST");
    if (host && std::strcmp(host, "sdl2") == 0)
        return SdlAudioOutput::Create(format, std::move(callback));
    return std::make_unique<HeadlessAudioOutput>(format, std::move(callback));
}
