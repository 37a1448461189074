// The document model's binary records and connection registry, side by side with their floors:
// one symbol timeline of 50 layers x 100 keyframes x 20 stand-in objects written to and read from
// memory against a bare archive moving as many 32-bit values, and connection resolution against
// building and querying a plain multimap of the same ids.
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/symbols/ConnectionAcceptor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLayers = 50;
constexpr int kKeyframes = 100;
constexpr int kObjectsPerKeyframe = 20;
constexpr int kObjects = kLayers * kKeyframes * (kObjectsPerKeyframe + 1) + kLayers + 1;
constexpr int kConnections = 10000;

std::unique_ptr<CPicPage> MakeTimeline() {
    auto page = std::make_unique<CPicPage>();
    for (int l = 0; l < kLayers; ++l) {
        auto* layer = new CPicLayer;
        for (int k = 0; k < kKeyframes; ++k) {
            auto* frame = new CPicFrame;
            for (int o = 0; o < kObjectsPerKeyframe; ++o)
                frame->AddChild(new CPicObj, CPicObj::kAddTop);
            layer->AddChild(frame, CPicObj::kAddTop);
        }
        page->AddChild(layer, CPicObj::kAddBottom);
    }
    return page;
}

CPicPage& Timeline() {
    static std::unique_ptr<CPicPage> page = MakeTimeline();
    return *page;
}

std::vector<BYTE> Record() {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&Timeline());
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

const std::vector<BYTE>& StoredRecord() {
    static const std::vector<BYTE> bytes = Record();
    return bytes;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(StoredRecord().size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_ContentRecordWrite(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Record());
    Report(state);
}

void BM_ContentRecordRead(benchmark::State& state) {
    std::vector<BYTE> bytes = StoredRecord();
    for (auto _ : state) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CPicObj* page = static_cast<CPicObj*>(ar.ReadObject(RUNTIME_CLASS(CPicPage)));
        CPicObj::FreeLostList(0);
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
    Report(state);
}

void BM_BareArchiveWrite(benchmark::State& state) {
    const size_t values = StoredRecord().size() / 4;
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        for (size_t i = 0; i < values; ++i)
            ar << uint32_t(i);
        ar.Close();
        benchmark::DoNotOptimize(file.GetLength());
    }
    Report(state);
}

void BM_BareArchiveRead(benchmark::State& state) {
    std::vector<BYTE> bytes = StoredRecord();
    const size_t values = bytes.size() / 4;
    for (auto _ : state) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        uint32_t sum = 0;
        for (size_t i = 0; i < values; ++i) {
            uint32_t v = 0;
            ar >> v;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    Report(state);
}

struct Connections {
    Connections() : acceptors(kConnections), initiators(kConnections) {
        for (int i = 0; i < kConnections; ++i) {
            ids.push_back("id-" + std::to_string(i));
            acceptors[size_t(i)].SetUniqueID(ids.back().c_str());
        }
    }
    std::vector<std::string> ids;
    std::vector<ConnectionAcceptor> acceptors;
    std::vector<ConnectionInitiator> initiators;
};

void BM_ResolvePicObjXns(benchmark::State& state) {
    Connections c;
    CPicPage page;
    for (auto _ : state) {
        for (int i = 0; i < kConnections; ++i) {
            page.AddUIDForConnectionAcceptor(&c.acceptors[size_t(i)], 0);
            page.AddPicObjXn(&c.initiators[size_t(i)], "", 0, c.ids[size_t((i + 1) % kConnections)].c_str(),
                             0);
        }
        page.ResolvePicObjXns(0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kConnections);
}

void BM_PlainMultimap(benchmark::State& state) {
    Connections c;
    for (auto _ : state) {
        std::unordered_multimap<std::string, ConnectionAcceptor*> registry;
        std::vector<std::pair<std::string, ConnectionInitiator*>> pending;
        for (int i = 0; i < kConnections; ++i) {
            registry.emplace(c.ids[size_t(i)], &c.acceptors[size_t(i)]);
            pending.emplace_back(c.ids[size_t((i + 1) % kConnections)], &c.initiators[size_t(i)]);
        }
        for (auto& [id, initiator] : pending)
            if (auto found = registry.find(id); found != registry.end())
                initiator->AddConnection(found->second, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kConnections);
}

BENCHMARK(BM_ContentRecordWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareArchiveWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentRecordRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareArchiveRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolvePicObjXns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMultimap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
