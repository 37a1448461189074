#include "app/timeline/TimelineWrapper.h"

#include <map>
#include <memory>

namespace {

std::map<CZadozuView*, std::unique_ptr<TimelineWrapper>>& Timelines() {
    static std::map<CZadozuView*, std::unique_ptr<TimelineWrapper>> timelines;
    return timelines;
}

} // namespace

TimelineWrapper* TimelineWrapper::Instance(CZadozuView* view) {
    if (view == nullptr)
        return nullptr;
    std::unique_ptr<TimelineWrapper>& timeline = Timelines()[view];
    if (!timeline)
        timeline = std::make_unique<TimelineWrapper>();
    return timeline.get();
}

void TimelineWrapper::ForgetView(CZadozuView* view) { Timelines().erase(view); }
