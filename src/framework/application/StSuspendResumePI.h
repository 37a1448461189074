#pragma once

namespace wayline {

// Holds the property inspector's updates while it lives (guards nest: the outermost one decides).
// The inspector lives above the framework, so it registers what suspending and resuming do;
// without it the guard only counts.
class StSuspendResumePI {
public:
    using Hook = void (*)();

    StSuspendResumePI();
    ~StSuspendResumePI();
    StSuspendResumePI(const StSuspendResumePI&) = delete;
    StSuspendResumePI& operator=(const StSuspendResumePI&) = delete;

    static void SetHooks(Hook suspend, Hook resume);
    static int GetDepth() { return sDepth; }

private:
    static int sDepth;
    static Hook sSuspend;
    static Hook sResume;
};

} // namespace wayline
