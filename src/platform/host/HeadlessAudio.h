#pragma once

#include "platform/host/HostAudio.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class HeadlessAudioOutput : public HostAudioOutput {
public:
    HeadlessAudioOutput(const Format& format, Callback callback);
    ~HeadlessAudioOutput() override;

    void QueueBuffer(const uint8_t* data, uint32_t frames) override;
    void QueueCallback(int16_t param1, intptr_t param2) override;

    // Whether the device has found nothing more to do at that clock value or later.
    bool IdleAt(uint64_t now) const;

private:
    struct Command {
        enum Kind { buffer, callback } kind;
        const uint8_t* data;
        uint32_t frames;
        int16_t param1;
        intptr_t param2;
    };

    void Run();
    bool HasDueWork(uint64_t now);
    uint64_t Duration(uint32_t frames) const; // [ns]

    Format m_format;
    Callback m_callback;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    uint64_t m_cursor = 0; // [ns] when the last played buffer ended
    bool m_stop = false;
    std::atomic<uint64_t> m_idleAt{0}; // [ns] + 1: the clock at the last check that found nothing due
    std::thread m_thread;
};
