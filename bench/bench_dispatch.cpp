#include "framework/application/CCmdTarget.h"
#include "framework/application/CPostedMessage.h"
#include "platform/host/HostEventLoop.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <unordered_map>

namespace {

// Five classes, each with a map of 60 command rows; level 0 is the base-most.
#define ROWS10(first)                                                                                        \
    ON_COMMAND((first) + 0, OnCommand)                                                                       \
    ON_COMMAND((first) + 1, OnCommand)                                                                       \
    ON_COMMAND((first) + 2, OnCommand)                                                                       \
    ON_COMMAND((first) + 3, OnCommand)                                                                       \
    ON_COMMAND((first) + 4, OnCommand)                                                                       \
    ON_COMMAND((first) + 5, OnCommand) ON_COMMAND((first) + 6, OnCommand) ON_COMMAND((first) + 7, OnCommand) \
        ON_COMMAND((first) + 8, OnCommand) ON_COMMAND((first) + 9, OnCommand)
#define ROWS60(first)                                                                                        \
    ROWS10(first)                                                                                            \
    ROWS10((first) + 10) ROWS10((first) + 20) ROWS10((first) + 30) ROWS10((first) + 40) ROWS10((first) + 50)

class CLevel0 : public CCmdTarget {
public:
    void OnCommand() { benchmark::DoNotOptimize(++m_count); }
    long m_count = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel0, CCmdTarget)
ROWS60(1000)
END_MESSAGE_MAP()

class CLevel1 : public CLevel0 {
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel1, CLevel0)
ROWS60(2000)
END_MESSAGE_MAP()

class CLevel2 : public CLevel1 {
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel2, CLevel1)
ROWS60(3000)
END_MESSAGE_MAP()

class CLevel3 : public CLevel2 {
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel3, CLevel2)
ROWS60(4000)
END_MESSAGE_MAP()

class CLevel4 : public CLevel3 {
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel4, CLevel3)
ROWS60(5000)
END_MESSAGE_MAP()

// The command handled by the first row of the most derived map, by the last row of the base-most
// map (299 rows scanned first), and a command nobody handles (all 300 rows scanned).
void BM_OnCmdMsg(benchmark::State& state) {
    CLevel4 target;
    const UINT id = UINT(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
}
BENCHMARK(BM_OnCmdMsg)->Arg(5000)->Arg(1059)->Arg(9999);

// An update query as the menu update pass asks it, for a command without an update handler.
void BM_OnCmdMsgUpdateMiss(benchmark::State& state) {
    CLevel4 target;
    for (auto _ : state)
        benchmark::DoNotOptimize(target.OnCmdMsg(1059, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
}
BENCHMARK(BM_OnCmdMsgUpdateMiss);

// Peer: one hash lookup of a handler in a flat table of all 300 commands.
void BM_UnorderedMapPeer(benchmark::State& state) {
    long count = 0;
    std::unordered_map<UINT, std::function<void()>> table;
    for (UINT level = 1; level <= 5; ++level)
        for (UINT i = 0; i < 60; ++i)
            table.emplace(level * 1000 + i, [&count] { benchmark::DoNotOptimize(++count); });
    const UINT id = UINT(state.range(0));
    for (auto _ : state) {
        auto it = table.find(id);
        if (it != table.end())
            it->second();
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_UnorderedMapPeer)->Arg(5000)->Arg(1059)->Arg(9999);

// Posted messages: post a batch to the application, then deliver them all.
void BM_PostedMessages(benchmark::State& state) {
    const int batch = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            CPostedMessage::Post(nullptr, 0x400 + 1, WPARAM(i), 0);
        HostEventLoop::Get().RunUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostedMessages)->Arg(1000);

// Peer: the bare event-loop queue with a closure per message.
void BM_HostQueuePeer(benchmark::State& state) {
    const int batch = int(state.range(0));
    long delivered = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            HostEventLoop::Get().Post([&delivered] { ++delivered; });
        HostEventLoop::Get().RunUntilIdle();
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_HostQueuePeer)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
