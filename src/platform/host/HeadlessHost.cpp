#include "platform/host/HeadlessHost.h"

#include "platform/host/HostEventLoop.h"
#include "platform/host/HostInput.h"

#include <cairo.h>

#include <deque>

namespace {

HeadlessHost::EventDispatcher& Dispatcher() {
    static HeadlessHost::EventDispatcher dispatcher;
    return dispatcher;
}

std::deque<int>& ScriptedAnswers() {
    static std::deque<int> answers;
    return answers;
}

std::vector<std::u16string>& Log() {
    static std::vector<std::u16string> log;
    return log;
}

} // namespace

void HeadlessHost::InjectEvent(const EventRecord& event) {
    HostEventLoop::Get().Post([event] {
        HostInput::NoteEvent(event);
        if (Dispatcher())
            Dispatcher()(event);
    });
}

void HeadlessHost::InjectCarbonEvent(const CarbonEvent& event) {
    // Queued just ahead of the event, so the state changes when the event is handled.
    HostEventLoop::Get().Post([event] { HostInput::NoteEvent(event); });
    PostEventToApplication(event);
}

void HeadlessHost::InjectAppleEvent(const AppleEvent& event) {
    AEPostAppleEvent(event);
}

size_t HeadlessHost::RunUntilIdle() {
    return HostEventLoop::Get().RunUntilIdle();
}

void HeadlessHost::AdvanceClock(uint32_t milliseconds) {
    HostEventLoop::Get().Advance(uint64_t(milliseconds) * 1000000u);
}

void HeadlessHost::AnswerNextModal(int button) {
    ScriptedAnswers().push_back(button);
}

const std::vector<std::u16string>& HeadlessHost::ModalLog() {
    return Log();
}

bool HeadlessHost::SaveWindowAsPNG(WindowRef window, const std::string& path) {
    CGrafPtr port = window != nullptr ? GetWindowPort(window) : nullptr;
    return port != nullptr && SaveSurfaceAsPNG(port->surface, path);
}

bool HeadlessHost::SaveSurfaceAsPNG(cairo_surface_t* surface, const std::string& path) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void HeadlessHost::Reset() {
    HostEventLoop::Get().Reset();
    FlushCarbonEvents();
    HostInput::Reset();
    ScriptedAnswers().clear();
    Log().clear();
}

void HeadlessHost::SetEventDispatcher(EventDispatcher dispatcher) {
    Dispatcher() = std::move(dispatcher);
}

int HeadlessHost::RunModal(std::u16string_view text, int defaultButton) {
    Log().emplace_back(text);
    if (ScriptedAnswers().empty())
        return defaultButton;
    const int answer = ScriptedAnswers().front();
    ScriptedAnswers().pop_front();
    return answer;
}
