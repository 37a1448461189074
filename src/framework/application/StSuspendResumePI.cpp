#include "framework/application/StSuspendResumePI.h"

namespace wayline {

int StSuspendResumePI::sDepth = 0;
StSuspendResumePI::Hook StSuspendResumePI::sSuspend = nullptr;
StSuspendResumePI::Hook StSuspendResumePI::sResume = nullptr;

StSuspendResumePI::StSuspendResumePI() {
    if (sDepth++ == 0 && sSuspend != nullptr)
        sSuspend();
}

StSuspendResumePI::~StSuspendResumePI() {
    if (--sDepth == 0 && sResume != nullptr)
        sResume();
}

void StSuspendResumePI::SetHooks(Hook suspend, Hook resume) {
    sSuspend = suspend;
    sResume = resume;
}

} // namespace wayline
