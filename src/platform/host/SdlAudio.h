#pragma once

#include "platform/host/HostAudio.h"

#include <SDL2/SDL.h>

#include <deque>
#include <mutex>

// A real output on SDL's audio thread: the SDL callback copies queued buffers out in order and runs
// the callbacks behind each finished one there.
class SdlAudioOutput : public HostAudioOutput {
public:
    // Null when SDL has no audio device.
    static std::unique_ptr<SdlAudioOutput> Create(const Format& format, Callback callback);
    ~SdlAudioOutput() override;

    void QueueBuffer(const uint8_t* data, uint32_t frames) override;
    void QueueCallback(int16_t param1, intptr_t param2) override;

private:
    SdlAudioOutput(const Format& format, Callback callback);
    static void SDLCALL Fill(void* userdata, Uint8* stream, int len);
    void Fill(Uint8* stream, int len);

    struct Command {
        const uint8_t* data; // null: a callback
        size_t bytes;
        int16_t param1;
        intptr_t param2;
    };

    Format m_format;
    Callback m_callback;
    SDL_AudioDeviceID m_device = 0;
    std::mutex m_lock;
    std::deque<Command> m_queue;
    size_t m_taken = 0; // bytes of the front buffer already played
};
