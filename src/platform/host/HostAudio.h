#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One audio output stream of the host: plays queued buffers in order and runs queued callbacks on
// its own thread once everything queued before them has played. Destroying it stops at once and
// discards whatever is still queued; no callback runs after the destructor returns.
class HostAudioOutput {
public:
    struct Format {
        int rate = 44100; // [Hz]
        int channels = 2;
        int bits = 16; // 16: signed native order; 8: unsigned
    };
    using Callback = std::function<void(int16_t param1, intptr_t param2)>;

    virtual ~HostAudioOutput() = default;

    // The headless device unless ORVEX_HOST selects sdl2; null when the host has no output.
    static std::unique_ptr<HostAudioOutput> Open(const Format& format, Callback callback);

    // The bytes are read when the buffer starts playing, so the caller keeps them until the next
    // callback behind them has run.
    virtual void QueueBuffer(const uint8_t* data, uint32_t frames) = 0;
    virtual void QueueCallback(int16_t param1, intptr_t param2) = 0;
};

// The virtual device of the headless host. It plays against HostClock: a buffer is finished once
// the clock has passed its end (frames / rate after the previous one ended), and only then are the
// callbacks behind it run, on the device's thread.
namespace HeadlessAudio {
// Waits until the device has played everything due at the current clock and run the callbacks
// behind it.
void Settle();
// Everything the open device has played so far, and clears it.
std::vector<uint8_t> TakePlayed();
// Opened devices since start-up (a reopening shows as a new one).
int OpenCount();
} // namespace HeadlessAudio
