#include "platform/host/HeadlessAudio.h"

#include "platform/host/HostClock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace {

struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<uint8_t> played;
    int openCount = 0;
    std::set<HeadlessAudioOutput*> devices;
};

// Never destroyed: the shared mixer closes its device during exit, after other statics are gone.
Shared& State() {
    static Shared* shared = new Shared;
    return *shared;
}

} // namespace

HeadlessAudioOutput::HeadlessAudioOutput(const Format& format, Callback callback)
    : m_format(format), m_callback(std::move(callback)) {
    {
        std::lock_guard<std::mutex> guard(State().lock);
        ++State().openCount;
        State().devices.insert(this);
    }
    m_cursor = HostClock::Nanoseconds();
    m_thread = std::thread([this] { Run(); });
}

HeadlessAudioOutput::~HeadlessAudioOutput() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
    std::lock_guard<std::mutex> guard(State().lock);
    State().devices.erase(this);
    State().changed.notify_all();
}

void HeadlessAudioOutput::QueueBuffer(const uint8_t* data, uint32_t frames) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back({Command::buffer, data, frames, 0, 0});
    }
    m_wake.notify_all();
}

void HeadlessAudioOutput::QueueCallback(int16_t param1, intptr_t param2) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back({Command::callback, nullptr, 0, param1, param2});
    }
    m_wake.notify_all();
}

bool HeadlessAudioOutput::HasDueWork(uint64_t now) {
    if (m_queue.empty())
        return false;
    const Command& front = m_queue.front();
    return front.kind == Command::callback || now >= m_cursor + Duration(front.frames);
}

bool HeadlessAudioOutput::IdleAt(uint64_t now) const {
    return m_idleAt.load() > now;
}

uint64_t HeadlessAudioOutput::Duration(uint32_t frames) const {
    return uint64_t(frames) * 1000000000u / uint64_t(m_format.rate > 0 ? m_format.rate : 1);
}

void HeadlessAudioOutput::Run() {
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_stop) {
        const uint64_t now = HostClock::Nanoseconds();
        if (!HasDueWork(now)) {
            {
                std::lock_guard<std::mutex> sharedGuard(State().lock);
                m_idleAt.store(now + 1);
                State().changed.notify_all();
            }
            // Virtual time moves without telling anyone, so look again shortly.
            m_wake.wait_for(guard, std::chrono::milliseconds(1));
            continue;
        }
        m_idleAt.store(0);
        Command command = m_queue.front();
        m_queue.pop_front();
        if (command.kind == Command::buffer) {
            m_cursor += Duration(command.frames);
            const size_t bytes =
                size_t(command.frames) * size_t(m_format.channels) * size_t(m_format.bits / 8);
            std::lock_guard<std::mutex> sharedGuard(State().lock);
            State().played.insert(State().played.end(), command.data, command.data + bytes);
        } else {
            guard.unlock();
            m_callback(command.param1, command.param2);
            guard.lock();
        }
    }
}

namespace HeadlessAudio {

void Settle() {
    const uint64_t now = HostClock::Nanoseconds();
    std::unique_lock<std::mutex> guard(State().lock);
    State().changed.wait(guard, [now] {
        return std::all_of(State().devices.begin(), State().devices.end(),
                           [now](const HeadlessAudioOutput* device) { return device->IdleAt(now); });
    });
}

std::vector<uint8_t> TakePlayed() {
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<uint8_t> played;
    played.swap(State().played);
    return played;
}

int OpenCount() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().openCount;
}

} // namespace HeadlessAudio
