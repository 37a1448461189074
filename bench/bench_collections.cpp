// Framework collections against the standard library doing the same job.
#include "framework/objects/ArrayClasses.h"
#include "framework/objects/ListClasses.h"
#include "framework/objects/MapClasses.h"
#include "imported/coretypes/char16.h"

#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kKeys = 1 << 20;

const std::vector<std::u16string>& Keys() {
    static const std::vector<std::u16string> keys = [] {
        std::vector<std::u16string> k;
        k.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i) {
            std::u16string s = u"key-";
            for (int v = i * 2654435761u % 100000007; v != 0; v /= 10)
                s.push_back(char16_t(u'0' + v % 10));
            s += char16_t(u'a' + i % 26);
            k.push_back(s);
        }
        return k;
    }();
    return keys;
}


// The table size is the owner's choice; a million keys want a table to match.
void BM_CMapStringToPtr_InsertLookup(benchmark::State& state) {
    const auto& keys = Keys();
    for (auto _ : state) {
        CMapStringToPtr map;
        map.InitHashTable(UINT(veyra::hash_prime(kKeys)), FALSE);
        for (int i = 0; i < kKeys; ++i)
            map[char16_units(keys[size_t(i)].c_str())] = reinterpret_cast<void*>(uintptr_t(i));
        void* value = nullptr;
        size_t found = 0;
        for (int i = 0; i < kKeys; ++i)
            found += map.Lookup(char16_units(keys[size_t(i)].c_str()), value);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kKeys * 2);
}
BENCHMARK(BM_CMapStringToPtr_InsertLookup)->Unit(benchmark::kMillisecond);

void BM_CMapCString_InsertLookup(benchmark::State& state) {
    const auto& keys = Keys();
    for (auto _ : state) {
        CMap<CString, const unsigned short*, int, int> map;
        map.InitHashTable(UINT(veyra::hash_prime(kKeys)), FALSE);
        for (int i = 0; i < kKeys; ++i)
            map[char16_units(keys[size_t(i)].c_str())] = i;
        int value = 0;
        size_t found = 0;
        for (int i = 0; i < kKeys; ++i)
            found += map.Lookup(char16_units(keys[size_t(i)].c_str()), value);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kKeys * 2);
}
BENCHMARK(BM_CMapCString_InsertLookup)->Unit(benchmark::kMillisecond);

void BM_StdUnorderedMap_InsertLookup(benchmark::State& state) {
    const auto& keys = Keys();
    for (auto _ : state) {
        std::unordered_map<std::u16string, void*> map;
        map.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i)
            map[keys[size_t(i)]] = reinterpret_cast<void*>(uintptr_t(i));
        size_t found = 0;
        for (int i = 0; i < kKeys; ++i)
            found += map.count(keys[size_t(i)]);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kKeys * 2);
}
BENCHMARK(BM_StdUnorderedMap_InsertLookup)->Unit(benchmark::kMillisecond);

// With the default 17 buckets, as maps whose owner never sizes them run.
void BM_CMapStringToPtr_Default17Buckets(benchmark::State& state) {
    const auto& keys = Keys();
    const int n = int(state.range(0));
    for (auto _ : state) {
        CMapStringToPtr map;
        for (int i = 0; i < n; ++i)
            map[char16_units(keys[size_t(i)].c_str())] = nullptr;
        benchmark::DoNotOptimize(map.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CMapStringToPtr_Default17Buckets)->Arg(1000)->Arg(10000);

void BM_CArray_SetAtGrow(benchmark::State& state) {
    for (auto _ : state) {
        CDWordArray a;
        for (int i = 0; i < kKeys; ++i)
            a.SetAtGrow(i, DWORD(i));
        benchmark::DoNotOptimize(a.GetData());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CArray_SetAtGrow)->Unit(benchmark::kMillisecond);

void BM_StdVector_PushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<DWORD> v;
        for (int i = 0; i < kKeys; ++i)
            v.push_back(DWORD(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdVector_PushBack)->Unit(benchmark::kMillisecond);

// Adds and removes through the free list: the steady state of a queue.
void BM_CPtrList_AddRemove(benchmark::State& state) {
    CPtrList list;
    for (int i = 0; i < 64; ++i)
        list.AddTail(static_cast<void*>(nullptr));
    for (auto _ : state) {
        list.AddTail(static_cast<void*>(&list));
        benchmark::DoNotOptimize(list.RemoveHead());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CPtrList_AddRemove);

void BM_StdList_AddRemove(benchmark::State& state) {
    std::list<void*> list(64, nullptr);
    for (auto _ : state) {
        list.push_back(&list);
        benchmark::DoNotOptimize(list.front());
        list.pop_front();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_StdList_AddRemove);

} // namespace

BENCHMARK_MAIN();
