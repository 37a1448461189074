// The binary archive against hand-written byte streams doing the same job: a little-endian append
// into a std::vector (memory) or through stdio (disk), and a pointer-to-index map for object graphs.
#include "framework/archive/CArchive.h"
#include "framework/archive/CFile.h"
#include "framework/archive/CMemFile.h"
#include "framework/objects/CObject.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

// A graph node, at global scope as archived classes are: its value and nothing else, so that the
// figures measure the archive.
class CBenchNode : public CObject {
    DECLARE_SERIAL(CBenchNode)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    int m_value = 0;
};
IMPLEMENT_SERIAL(CBenchNode, CObject, 1)

namespace {

constexpr int kValues = 1000000;
constexpr int kStrings = 100000;
constexpr int kObjects = 100000; // references written; half of them to objects written before

std::string DiskPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("orvex-bench-archive-" + std::to_string(::getpid())))
            .string();
    return path;
}

// The mixed values: a byte, a word, a long, a float and a double in turn.
void StoreValues(CArchive& ar) {
    for (int i = 0; i < kValues; ++i) {
        switch (i % 5) {
        case 0:
            ar << BYTE(i);
            break;
        case 1:
            ar << WORD(i);
            break;
        case 2:
            ar << long(i);
            break;
        case 3:
            ar << float(i);
            break;
        default:
            ar << double(i);
            break;
        }
    }
}

int64_t LoadValues(CArchive& ar) {
    int64_t sum = 0;
    for (int i = 0; i < kValues; ++i) {
        switch (i % 5) {
        case 0: {
            BYTE b;
            ar >> b;
            sum += b;
            break;
        }
        case 1: {
            WORD w;
            ar >> w;
            sum += w;
            break;
        }
        case 2: {
            long l;
            ar >> l;
            sum += l;
            break;
        }
        case 3: {
            float f;
            ar >> f;
            sum += int64_t(f);
            break;
        }
        default: {
            double d;
            ar >> d;
            sum += int64_t(d);
            break;
        }
        }
    }
    return sum;
}

// Half ASCII, half with units beyond Latin-1; 8 to 40 units long.
std::vector<CString> MakeStrings() {
    std::vector<CString> strings;
    strings.reserve(kStrings);
    for (int i = 0; i < kStrings; ++i) {
        std::u16string s;
        for (int k = 0; k < 8 + i % 33; ++k)
            s += i % 2 == 0 ? char16_t('a' + (i + k) % 26) : char16_t(0x3042 + (i + k) % 80);
        strings.emplace_back(reinterpret_cast<const unsigned short*>(s.c_str()), int(s.size()));
    }
    return strings;
}

const std::vector<CString>& Strings() {
    static const std::vector<CString> strings = MakeStrings();
    return strings;
}

std::vector<CBenchNode>& Nodes() {
    static std::vector<CBenchNode> nodes(kObjects / 2);
    return nodes;
}

// Even references are new objects, odd ones go back to an earlier object.
const CBenchNode* Reference(int i) {
    auto& nodes = Nodes();
    return i % 2 == 0 ? &nodes[size_t(i / 2)]
                      : &nodes[size_t(uint32_t(i) * 2654435761u % uint32_t(i / 2 + 1))];
}

template <typename Body> void StoreToMemory(benchmark::State& state, Body body) {
    size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        body(ar);
        ar.Close();
        bytes = file.GetLength();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

std::vector<BYTE> Stored(void (*body)(CArchive&)) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        body(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

template <typename Body> void LoadFromMemory(benchmark::State& state, std::vector<BYTE> bytes, Body body) {
    for (auto _ : state) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        body(ar);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

template <typename Body> void StoreToDisk(benchmark::State& state, Body body) {
    const CString path(DiskPath().c_str());
    for (auto _ : state) {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        body(ar);
        ar.Close();
        file.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(DiskPath())));
}

// Each case writes its own input, so that cases run in any order or alone.
template <typename Body> void LoadFromDisk(benchmark::State& state, void (*store)(CArchive&), Body body) {
    const std::vector<BYTE> bytes = Stored(store);
    {
        std::ofstream out(DiskPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const CString path(DiskPath().c_str());
    for (auto _ : state) {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        body(ar);
        ar.Close();
        file.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(DiskPath())));
}

void StoreStrings(CArchive& ar) {
    for (const CString& s : Strings())
        ar << s;
}

void LoadStrings(CArchive& ar) {
    CString s;
    for (int i = 0; i < kStrings; ++i)
        ar >> s;
    benchmark::DoNotOptimize(s);
}

void StoreGraph(CArchive& ar) {
    for (int i = 0; i < kObjects; ++i)
        ar.WriteObject(Reference(i));
}

void LoadGraph(CArchive& ar) {
    std::vector<CObject*> read;
    read.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        CObject* ob = ar.ReadObject(RUNTIME_CLASS(CBenchNode));
        if (i % 2 == 0)
            read.push_back(ob);
    }
    for (CObject* ob : read)
        delete ob;
}

void BM_Archive_Values_StoreMemory(benchmark::State& state) {
    StoreToMemory(state, StoreValues);
    state.counters["values/s"] =
        benchmark::Counter(double(kValues), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Values_StoreMemory)->Unit(benchmark::kMillisecond);

void BM_Archive_Values_LoadMemory(benchmark::State& state) {
    LoadFromMemory(state, Stored(StoreValues),
                   [](CArchive& ar) { benchmark::DoNotOptimize(LoadValues(ar)); });
    state.counters["values/s"] =
        benchmark::Counter(double(kValues), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Values_LoadMemory)->Unit(benchmark::kMillisecond);

void BM_Archive_Values_StoreDisk(benchmark::State& state) {
    StoreToDisk(state, StoreValues);
}
BENCHMARK(BM_Archive_Values_StoreDisk)->Unit(benchmark::kMillisecond);

void BM_Archive_Values_LoadDisk(benchmark::State& state) {
    LoadFromDisk(state, StoreValues, [](CArchive& ar) { benchmark::DoNotOptimize(LoadValues(ar)); });
}
BENCHMARK(BM_Archive_Values_LoadDisk)->Unit(benchmark::kMillisecond);

// The peer: the same values appended little-endian to a vector, and read back from it.
template <typename T> void Append(std::vector<uint8_t>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

template <typename T> T Take(const uint8_t*& in) {
    T value;
    std::memcpy(&value, in, sizeof(T));
    in += sizeof(T);
    return value;
}

std::vector<uint8_t> PeerValues() {
    std::vector<uint8_t> out;
    for (int i = 0; i < kValues; ++i) {
        switch (i % 5) {
        case 0:
            Append(out, uint8_t(i));
            break;
        case 1:
            Append(out, uint16_t(i));
            break;
        case 2:
            Append(out, int32_t(i));
            break;
        case 3:
            Append(out, float(i));
            break;
        default:
            Append(out, double(i));
            break;
        }
    }
    return out;
}

int64_t PeerLoadValues(const uint8_t* in) {
    int64_t sum = 0;
    for (int i = 0; i < kValues; ++i) {
        switch (i % 5) {
        case 0:
            sum += Take<uint8_t>(in);
            break;
        case 1:
            sum += Take<uint16_t>(in);
            break;
        case 2:
            sum += Take<int32_t>(in);
            break;
        case 3:
            sum += int64_t(Take<float>(in));
            break;
        default:
            sum += int64_t(Take<double>(in));
            break;
        }
    }
    return sum;
}

void BM_Peer_Values_StoreVector(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out = PeerValues();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_Peer_Values_StoreVector)->Unit(benchmark::kMillisecond);

void BM_Peer_Values_LoadVector(benchmark::State& state) {
    const std::vector<uint8_t> bytes = PeerValues();
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerLoadValues(bytes.data()));
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Peer_Values_LoadVector)->Unit(benchmark::kMillisecond);

void BM_Peer_Values_StoreStdio(benchmark::State& state) {
    const std::vector<uint8_t> bytes = PeerValues();
    for (auto _ : state) {
        FILE* f = std::fopen(DiskPath().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Peer_Values_StoreStdio)->Unit(benchmark::kMillisecond);

void BM_Peer_Values_LoadStdio(benchmark::State& state) {
    std::vector<uint8_t> bytes = PeerValues();
    {
        FILE* f = std::fopen(DiskPath().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        FILE* f = std::fopen(DiskPath().c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        benchmark::DoNotOptimize(PeerLoadValues(bytes.data()));
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Peer_Values_LoadStdio)->Unit(benchmark::kMillisecond);

void BM_Archive_Strings_StoreMemory(benchmark::State& state) {
    StoreToMemory(state, StoreStrings);
    state.counters["strings/s"] =
        benchmark::Counter(double(kStrings), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Strings_StoreMemory)->Unit(benchmark::kMillisecond);

void BM_Archive_Strings_LoadMemory(benchmark::State& state) {
    LoadFromMemory(state, Stored(StoreStrings), LoadStrings);
    state.counters["strings/s"] =
        benchmark::Counter(double(kStrings), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Strings_LoadMemory)->Unit(benchmark::kMillisecond);

void BM_Archive_Strings_StoreDisk(benchmark::State& state) {
    StoreToDisk(state, StoreStrings);
}
BENCHMARK(BM_Archive_Strings_StoreDisk)->Unit(benchmark::kMillisecond);

void BM_Archive_Strings_LoadDisk(benchmark::State& state) {
    LoadFromDisk(state, StoreStrings, LoadStrings);
}
BENCHMARK(BM_Archive_Strings_LoadDisk)->Unit(benchmark::kMillisecond);

// The peer: each string as a 32-bit unit count and its units.
void BM_Peer_Strings_StoreVector(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out;
        for (const CString& s : Strings()) {
            Append(out, uint32_t(s.GetLength()));
            const size_t at = out.size();
            out.resize(at + 2 * size_t(s.GetLength()));
            std::memcpy(out.data() + at, s.GetAsUniCharStr(), 2 * size_t(s.GetLength()));
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_Peer_Strings_StoreVector)->Unit(benchmark::kMillisecond);

void BM_Archive_Graph_StoreMemory(benchmark::State& state) {
    StoreToMemory(state, StoreGraph);
    state.counters["objects/s"] =
        benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Graph_StoreMemory)->Unit(benchmark::kMillisecond);

void BM_Archive_Graph_LoadMemory(benchmark::State& state) {
    LoadFromMemory(state, Stored(StoreGraph), LoadGraph);
    state.counters["objects/s"] =
        benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Graph_LoadMemory)->Unit(benchmark::kMillisecond);

void BM_Archive_Graph_StoreDisk(benchmark::State& state) {
    StoreToDisk(state, StoreGraph);
    state.counters["objects/s"] =
        benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Graph_StoreDisk)->Unit(benchmark::kMillisecond);

void BM_Archive_Graph_LoadDisk(benchmark::State& state) {
    LoadFromDisk(state, StoreGraph, LoadGraph);
    state.counters["objects/s"] =
        benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Archive_Graph_LoadDisk)->Unit(benchmark::kMillisecond);

// The peer: a pointer-to-index map and the same tags, written into a vector.
void BM_Peer_Graph_StoreVector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> out;
        std::unordered_map<const void*, uint32_t> index;
        uint32_t next = 2; // the class took index 1
        for (int i = 0; i < kObjects; ++i) {
            const CBenchNode* node = Reference(i);
            auto [it, added] = index.emplace(node, next);
            if (!added) {
                Append(out, uint16_t(it->second));
                continue;
            }
            ++next;
            Append(out, uint16_t(0x8001));
            Append(out, int32_t(node->m_value));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["objects/s"] =
        benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Peer_Graph_StoreVector)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
