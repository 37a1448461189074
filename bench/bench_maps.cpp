// The framework's string map at its fixed 17 buckets and at a table sized by its owner, side by
// side with the standard library's hash map doing the same inserts, lookups and walk.
#include "framework/objects/MapClasses.h"
#include "imported/coretypes/char16.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kKeys = 100000;

const std::vector<std::u16string>& Keys() {
    static const std::vector<std::u16string> keys = [] {
        std::vector<std::u16string> k;
        k.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i) {
            std::u16string s = u"Symbol ";
            for (unsigned v = unsigned(i) * 2654435761u % 100000007u; v != 0; v /= 10)
                s.push_back(char16_t(u'0' + v % 10));
            k.push_back(s);
        }
        return k;
    }();
    return keys;
}


void Fill(CMapStringToPtr& map, UINT buckets) {
    if (buckets != 17)
        map.InitHashTable(buckets, TRUE);
    const auto& keys = Keys();
    for (int i = 0; i < kKeys; ++i)
        map[char16_units(keys[size_t(i)].c_str())] = reinterpret_cast<void*>(uintptr_t(i + 1));
}

void BM_CMapStringToPtr_Insert(benchmark::State& state) {
    for (auto _ : state) {
        CMapStringToPtr map;
        Fill(map, UINT(state.range(0)));
        benchmark::DoNotOptimize(map.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CMapStringToPtr_Insert)->Arg(17)->Arg(131071)->Unit(benchmark::kMillisecond);

void BM_CMapStringToPtr_Lookup(benchmark::State& state) {
    CMapStringToPtr map;
    Fill(map, UINT(state.range(0)));
    const auto& keys = Keys();
    for (auto _ : state) {
        size_t found = 0;
        void* value = nullptr;
        for (int i = 0; i < kKeys; ++i)
            found += map.Lookup(char16_units(keys[size_t(i)].c_str()), value);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CMapStringToPtr_Lookup)->Arg(17)->Arg(131071)->Unit(benchmark::kMillisecond);

void BM_CMapStringToPtr_Iterate(benchmark::State& state) {
    CMapStringToPtr map;
    Fill(map, UINT(state.range(0)));
    for (auto _ : state) {
        size_t visited = 0;
        POSITION pos = map.GetStartPosition();
        CString key;
        void* value = nullptr;
        while (pos != nullptr) {
            map.GetNextAssoc(pos, key, value);
            ++visited;
        }
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CMapStringToPtr_Iterate)->Arg(17)->Arg(131071)->Unit(benchmark::kMillisecond);

using StdMap = std::unordered_map<std::u16string, void*>;

void FillStd(StdMap& map) {
    const auto& keys = Keys();
    for (int i = 0; i < kKeys; ++i)
        map[keys[size_t(i)]] = reinterpret_cast<void*>(uintptr_t(i + 1));
}

void BM_StdUnorderedMap_Insert(benchmark::State& state) {
    for (auto _ : state) {
        StdMap map;
        FillStd(map);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdUnorderedMap_Insert)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMap_Lookup(benchmark::State& state) {
    StdMap map;
    FillStd(map);
    const auto& keys = Keys();
    for (auto _ : state) {
        size_t found = 0;
        for (int i = 0; i < kKeys; ++i)
            found += map.count(keys[size_t(i)]);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdUnorderedMap_Lookup)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMap_Iterate(benchmark::State& state) {
    StdMap map;
    FillStd(map);
    for (auto _ : state) {
        size_t visited = 0;
        std::u16string key;
        void* value = nullptr;
        for (const auto& [k, v] : map) {
            key = k; // the framework's walk hands out a copy of each key too
            value = v;
            ++visited;
        }
        benchmark::DoNotOptimize(visited);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdUnorderedMap_Iterate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
