// The file layer against the C library and std::filesystem doing the same job.
#include "framework/archive/CFile.h"
#include "framework/archive/Win32File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunk = 64 * 1024;            // [bytes]
constexpr size_t kFileSize = 256 * 1024 * 1024; // [bytes]
constexpr int kFolderItems = 10000;

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        big = folder + "/big.bin";
        list = folder + "/many";
        std::filesystem::create_directory(list);
        for (int i = 0; i < kFolderItems; ++i)
            std::ofstream(list + "/item" + std::to_string(i) + (i % 2 ? ".txt" : ".dat"));
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder, big, list;
};

Scratch& Files() {
    static Scratch scratch;
    return scratch;
}

void BM_CFile_Write(benchmark::State& state) {
    std::vector<char> chunk(kChunk, 'x');
    const CString path(Files().big.c_str());
    for (auto _ : state) {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        for (size_t done = 0; done < kFileSize; done += kChunk)
            file.Write(chunk.data(), UINT(kChunk));
        file.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileSize));
}
BENCHMARK(BM_CFile_Write)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_fwrite(benchmark::State& state) {
    std::vector<char> chunk(kChunk, 'x');
    for (auto _ : state) {
        FILE* f = std::fopen(Files().big.c_str(), "wb");
        for (size_t done = 0; done < kFileSize; done += kChunk)
            std::fwrite(chunk.data(), 1, kChunk, f);
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileSize));
}
BENCHMARK(BM_fwrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CFile_Read(benchmark::State& state) {
    std::vector<char> chunk(kChunk);
    const CString path(Files().big.c_str());
    for (auto _ : state) {
        CFile file(path, CFile::modeRead);
        size_t total = 0;
        while (UINT n = file.Read(chunk.data(), UINT(kChunk)))
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileSize));
}
BENCHMARK(BM_CFile_Read)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_fread(benchmark::State& state) {
    std::vector<char> chunk(kChunk);
    for (auto _ : state) {
        FILE* f = std::fopen(Files().big.c_str(), "rb");
        size_t total = 0;
        while (size_t n = std::fread(chunk.data(), 1, kChunk, f))
            total += n;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFileSize));
}
BENCHMARK(BM_fread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindFirstFile(benchmark::State& state) {
    const CString pattern((Files().list + "/*.txt").c_str());
    for (auto _ : state) {
        WIN32_FIND_DATA data;
        size_t found = 0;
        HANDLE h = FindFirstFile(pattern, &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                ++found;
            } while (FindNextFile(h, &data));
            FindClose(h);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kFolderItems);
}
BENCHMARK(BM_FindFirstFile)->Unit(benchmark::kMillisecond);

void BM_DirectoryIterator(benchmark::State& state) {
    for (auto _ : state) {
        size_t found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Files().list)) {
            // The same facts the find data carries: one status per entry.
            const auto status = std::filesystem::symlink_status(entry.path());
            const auto name = entry.path().filename().u16string();
            found += name.size() > 4 && name.compare(name.size() - 4, 4, u".txt") == 0 &&
                     status.type() != std::filesystem::file_type::unknown;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kFolderItems);
}
BENCHMARK(BM_DirectoryIterator)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
