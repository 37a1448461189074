// Progress reporting from inside long work: SetRelativePos is called for every small step, so
// the pump throttle and the forward-only bar must make each call cost nanoseconds.
#include "framework/dialogs/CProgressDlg.h"
#include "platform/host/HostClock.h"

#include <benchmark/benchmark.h>

namespace {

void RelativeSteps(benchmark::State& state, bool realClock) {
    HostClock::SetVirtual(!realClock);
    CProgressDlg progress;
    progress.Create();
    progress.UseRelativeMode();
    constexpr int kSteps = 10000000;
    int i = 0;
    for (auto _ : state) {
        progress.SetRelativePos(double(i) / kSteps);
        i = i == kSteps ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
    HostClock::SetVirtual(true);
}

void BM_SetRelativePosVirtualClock(benchmark::State& state) {
    RelativeSteps(state, false);
}
BENCHMARK(BM_SetRelativePosVirtualClock)->Iterations(10000000);

// With the real clock the throttle reads the time on every call and pumps every 100 ms.
void BM_SetRelativePosRealClock(benchmark::State& state) {
    RelativeSteps(state, true);
}
BENCHMARK(BM_SetRelativePosRealClock)->Iterations(10000000);

} // namespace

BENCHMARK_MAIN();
