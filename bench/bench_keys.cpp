// TranslateAccelerator over a 200-entry table for 10^6 key messages, beside the floor: a plain
// linear scan of the same entries (goal: within 3x). No message matches, so both walk the whole
// table every time.
#include "framework/application/CEventDispatcher.h"
#include "framework/application/WinAccelerators.h"
#include "framework/windows/CWnd.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kEntries = 200;
constexpr int kMessages = 1000000;

std::vector<ACCEL> Entries() {
    std::vector<ACCEL> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back(
            {uint16_t(FALT | (i % 2 ? FSHIFT : 0)), uint16_t('A' + i % 26), uint32_t(1000 + i)});
    return entries;
}

void BM_TranslateAccelerator(benchmark::State& state) {
    CWnd wnd;
    wnd.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, 0);
    const std::vector<ACCEL> entries = Entries();
    HACCEL table = CreateAcceleratorTable(entries.data(), kEntries);
    const EventRecord event{keyDown, 0, 0, {0, 0}, 0}; // no Command: nothing matches
    CCurrentEvent::sEvent = &event;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < kMessages; ++i) {
            MSG msg{wnd.GetSafeHwnd(), WM_KEYDOWN, WPARAM('A' + i % 26), 0, 0, {0, 0}};
            answered += TranslateAccelerator(wnd.GetSafeHwnd(), table, &msg);
        }
        benchmark::DoNotOptimize(answered);
    }
    CCurrentEvent::sEvent = nullptr;
    DestroyAcceleratorTable(table);
    wnd.DestroyWindow();
}
BENCHMARK(BM_TranslateAccelerator)->Unit(benchmark::kMillisecond);

void BM_LinearScanFloor(benchmark::State& state) {
    const std::vector<ACCEL> entries = Entries();
    const uint16_t modifiers = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < kMessages; ++i) {
            const uint16_t key = uint16_t('A' + i % 26);
            benchmark::DoNotOptimize(key);
            for (const ACCEL& entry : entries)
                if (entry.key == key && ((entry.fVirt & FALT) != 0) == ((modifiers & 0x0100) != 0) &&
                    ((entry.fVirt & FSHIFT) != 0) == ((modifiers & 0x0200) != 0)) {
                    ++answered;
                    break;
                }
        }
        benchmark::DoNotOptimize(answered);
    }
}
BENCHMARK(BM_LinearScanFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
