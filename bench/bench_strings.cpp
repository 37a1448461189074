// Dictionaries, value strings, the chunk allocator, natural sorting and the utility templates,
// each beside the standard library doing the same job.
#include "framework/objects/ArrayClasses.h"
#include "utility/collections/FArray.h"
#include "utility/collections/FChunkAlloc.h"
#include "utility/collections/FMap.h"
#include "utility/strings/STRING.h"
#include "utility/strings/StringUtilities.h"
#include "utility/strings/WSTRING.h"
#include "utility/strings/labkit/Dictionary.h"
#include "utility/strings/labkit_private/EscapeSequences.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEntries = 20000;

// Keys shaped like the application's: a few words and sometimes a number.
std::string Key(int i) {
    static const char* const kWords[] = {
        "PI",     "PROC",   "PIXELS", "LINE",   "NUMBER", "EDIT",  "UNDO",  "REDO", "LAYER",  "FRAME",
        "SYMBOL", "TWEEN",  "COLOR",  "FILL",   "STROKE", "TEXT",  "FONT",  "SIZE", "ALIGN",  "MOTION",
        "SCRIPT", "ACTION", "PANEL",  "TOOL",   "ZOOM",   "GRID",  "GUIDE", "SNAP", "EXPORT", "IMPORT",
        "MOVIE",  "SOUND",  "VIDEO",  "BITMAP", "WARN",   "ERROR", "TITLE"};
    constexpr int n = int(std::size(kWords));
    return std::string("/IDS_") + kWords[i % n] + "_" + kWords[(i / n) % n] + "_" +
           std::to_string(i / (n * n));
}

std::u16string Value(int i) {
    std::string v = "Localised text number " + std::to_string(i);
    return std::u16string(v.begin(), v.end());
}

const std::string& TextFile() {
    static const std::string file = [] {
        std::string f;
        for (int i = 0; i < kEntries; ++i) {
            std::u16string v = Value(i);
            f += "$$$" + Key(i) + "=" + std::string(v.begin(), v.end()) + "\n";
        }
        return f;
    }();
    return file;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += char(v >> (8 * i));
    }
}

void Put16(std::string& out, uint16_t v) {
    out += char(v), out += char(v >> 8);
}

// A little-endian version 2.1 file of kEntries entries.
const std::string& BinaryFile() {
    static const std::string file = [] {
        std::string f = "ZString Binary Format";
        f += char(2), f += char(1), f += char(0), f += char(0);
        Put32(f, 0);
        Put32(f, 0);
        f += 'Y';
        Put32(f, kEntries), Put32(f, kEntries);
        std::map<uint32_t, std::vector<uint32_t>> buckets;
        std::string keys;
        std::string values;
        std::vector<uint32_t> keyOffsets, valueOffsets;
        std::vector<uint16_t> keyLengths, valueLengths;
        for (int i = 0; i < kEntries; ++i) {
            std::string k = Key(i);
            buckets[labkit_private::HashFunc(reinterpret_cast<const uint8_t*>(k.data()), uint32_t(k.size()))]
                .push_back(uint32_t(i));
            keyOffsets.push_back(uint32_t(keys.size())), keyLengths.push_back(uint16_t(k.size()));
            keys += k;
            std::u16string v = Value(i);
            valueOffsets.push_back(uint32_t(values.size())), valueLengths.push_back(uint16_t(2 * v.size()));
            for (char16_t u : v) {
                Put16(values, u);
            }
        }
        Put32(f, uint32_t(buckets.size())), Put32(f, uint32_t(keys.size())),
            Put32(f, uint32_t(values.size()));
        for (uint32_t o : keyOffsets) {
            Put32(f, o);
        }
        for (uint16_t l : keyLengths) {
            Put16(f, l);
        }
        for (uint32_t o : valueOffsets) {
            Put32(f, o);
        }
        for (uint16_t l : valueLengths) {
            Put16(f, l);
        }
        f += keys + values;
        for (const auto& [b, ids] : buckets) {
            Put16(f, uint16_t(b));
        }
        for (const auto& [b, ids] : buckets) {
            Put32(f, uint32_t(ids.size()));
        }
        for (const auto& [b, ids] : buckets) {
            for (uint32_t id : ids) {
                Put32(f, id);
            }
        }
        Put32(f, 0);
        return f;
    }();
    return file;
}

const std::vector<std::string>& Literals() {
    static const std::vector<std::string> literals = [] {
        std::vector<std::string> l;
        for (int i = 0; i < kEntries; ++i) {
            l.push_back("$$$" + Key(i) + "=default");
        }
        return l;
    }();
    return literals;
}

void BM_DictionaryReadText(benchmark::State& state) {
    for (auto _ : state) {
        std::istringstream in(TextFile());
        labkit::Dictionary d;
        d.Read(&in);
        benchmark::DoNotOptimize(d.IsValid());
    }
}
BENCHMARK(BM_DictionaryReadText)->Unit(benchmark::kMillisecond);

void BM_DictionaryReadBinaryV2(benchmark::State& state) {
    for (auto _ : state) {
        std::istringstream in(BinaryFile());
        labkit::Dictionary d;
        d.Read(&in);
        benchmark::DoNotOptimize(d.IsValid());
    }
}
BENCHMARK(BM_DictionaryReadBinaryV2)->Unit(benchmark::kMillisecond);

void LookupAll(benchmark::State& state, const std::string& file) {
    std::istringstream in(file);
    labkit::Dictionary d;
    d.Read(&in);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.Lookup(Literals()[i++ % kEntries].c_str()).GetLength());
    }
}

void BM_LookupHashTable(benchmark::State& state) {
    LookupAll(state, TextFile());
}
BENCHMARK(BM_LookupHashTable);

void BM_LookupSegmentStore(benchmark::State& state) {
    LookupAll(state, BinaryFile());
}
BENCHMARK(BM_LookupSegmentStore);

// The same work a lookup does: split the literal at "=", find the key, copy the text out.
void BM_LookupStdUnorderedMap(benchmark::State& state) {
    std::unordered_map<std::string, std::u16string> map;
    for (int i = 0; i < kEntries; ++i) {
        map[Key(i)] = Value(i);
    }
    size_t i = 0;
    for (auto _ : state) {
        const std::string& literal = Literals()[i++ % kEntries];
        std::string key = literal.substr(3, literal.find('=') - 3);
        std::u16string text = map.find(key)->second;
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_LookupStdUnorderedMap);

void BM_WSTRINGCreateCopyAppend(benchmark::State& state) {
    for (auto _ : state) {
        WSTRING s(u"layer name");
        WSTRING copy(s);
        copy += WSTRING(u" 12");
        benchmark::DoNotOptimize(copy.GetData());
    }
}
BENCHMARK(BM_WSTRINGCreateCopyAppend);

void BM_STRINGCreateCopyAppend(benchmark::State& state) {
    for (auto _ : state) {
        STRING s("layer name");
        STRING copy(s);
        copy += " 12";
        benchmark::DoNotOptimize(copy.GetData());
    }
}
BENCHMARK(BM_STRINGCreateCopyAppend);

void BM_StdU16StringCreateCopyAppend(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string s(u"layer name but long enough to allocate");
        std::u16string copy(s);
        copy += u" 12";
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdU16StringCreateCopyAppend);

void BM_WSTRINGLongCreateCopyAppend(benchmark::State& state) {
    for (auto _ : state) {
        WSTRING s(u"layer name but long enough to allocate");
        WSTRING copy(s);
        copy += WSTRING(u" 12");
        benchmark::DoNotOptimize(copy.GetData());
    }
}
BENCHMARK(BM_WSTRINGLongCreateCopyAppend);

void BM_FChunkAlloc(benchmark::State& state) {
    FChunkAlloc pool(48, 256, false, 0x08080808);
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (void*& b : blocks) {
            b = pool.Alloc();
        }
        for (void* b : blocks) {
            pool.Free(b);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FChunkAlloc);

void BM_Malloc(benchmark::State& state) {
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (void*& b : blocks) {
            b = std::malloc(48);
            benchmark::DoNotOptimize(b);
        }
        for (void* b : blocks) {
            std::free(b);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Malloc);

void BM_SortStringArray(benchmark::State& state) {
    std::vector<CString> names;
    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) {
        std::string n = (random() % 2 ? "Layer " : "layer ") + std::to_string(random() % 5000);
        names.emplace_back(n.c_str());
    }
    for (auto _ : state) {
        state.PauseTiming();
        CStringArray array;
        for (const CString& n : names) {
            array.Add(n);
        }
        state.ResumeTiming();
        SortStringArray(array);
    }
}
BENCHMARK(BM_SortStringArray)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<int> RandomInts(int n) {
    std::mt19937 random(9);
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v) {
        x = int(random());
    }
    return v;
}

void BM_FArraySort(benchmark::State& state) {
    std::vector<int> values = RandomInts(100000);
    for (auto _ : state) {
        state.PauseTiming();
        FArray<int> a;
        for (int v : values) {
            a.Push(v);
        }
        state.ResumeTiming();
        a.Sort();
    }
}
BENCHMARK(BM_FArraySort)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State& state) {
    std::vector<int> values = RandomInts(100000);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> a = values;
        state.ResumeTiming();
        std::sort(a.begin(), a.end());
    }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

void BM_FMapInsertLookup(benchmark::State& state) {
    std::vector<int> keys = RandomInts(10000);
    for (auto _ : state) {
        FMap<int, int, int, int> map;
        map.InitHashTable(10007);
        for (int k : keys) {
            map[k] = k;
        }
        int v = 0;
        for (int k : keys) {
            map.Lookup(k, v);
        }
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FMapInsertLookup)->Unit(benchmark::kMicrosecond);

void BM_StdUnorderedMapInsertLookup(benchmark::State& state) {
    std::vector<int> keys = RandomInts(10000);
    for (auto _ : state) {
        std::unordered_map<int, int> map;
        map.reserve(10007);
        for (int k : keys) {
            map[k] = k;
        }
        int v = 0;
        for (int k : keys) {
            v = map.find(k)->second;
        }
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_StdUnorderedMapInsertLookup)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
