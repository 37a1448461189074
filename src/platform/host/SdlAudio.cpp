#include "platform/host/SdlAudio.h"

#include <cstring>

SdlAudioOutput::SdlAudioOutput(const Format& format, Callback callback)
    : m_format(format), m_callback(std::move(callback)) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Create(const Format& format, Callback callback) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(format, std::move(callback)));
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = format.bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
    want.channels = Uint8(format.channels);
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    output->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->m_device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running SDL callback, after which none runs again.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::QueueBuffer(const uint8_t* data, uint32_t frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.push_back({data, size_t(frames) * size_t(m_format.channels) * size_t(m_format.bits / 8), 0, 0});
}

void SdlAudioOutput::QueueCallback(int16_t param1, intptr_t param2) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.push_back({nullptr, 0, param1, param2});
}

void SDLCALL SdlAudioOutput::Fill(void* userdata, Uint8* stream, int len) {
    static_cast<SdlAudioOutput*>(userdata)->Fill(stream, len);
}

void SdlAudioOutput::Fill(Uint8* stream, int len) {
    size_t wanted = size_t(len);
    std::unique_lock<std::mutex> guard(m_lock);
    while (wanted > 0 && !m_queue.empty()) {
        Command command = m_queue.front();
        if (!command.data) {
            m_queue.pop_front();
            guard.unlock();
            m_callback(command.param1, command.param2);
            guard.lock();
            continue;
        }
        const size_t n = std::min(wanted, command.bytes - m_taken);
        std::memcpy(stream, command.data + m_taken, n);
        stream += n;
        wanted -= n;
        m_taken += n;
        if (m_taken == command.bytes) {
            m_queue.pop_front();
            m_taken = 0;
        }
    }
    // An underrun plays silence.
    std::memset(stream, m_format.bits == 16 ? 0 : 128, wanted);
}
