// Folder-tree copies side by side with `cp -a` on the same tree of 10,000 small files.
#include "framework/archive/CFile.h"
#include "platform/toolbox/files/Files.h"
#include "utility/files/ZadozuUtilities.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr size_t kFileSize = 1024; // [bytes]

struct Tree {
    Tree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-treecopy-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        source = folder + "/source";
        const std::string content(kFileSize, 'x');
        for (int f = 0; f < kFolders; ++f) {
            const std::string sub = source + "/folder" + std::to_string(f);
            std::filesystem::create_directories(sub);
            for (int i = 0; i < kFilesPerFolder; ++i)
                std::ofstream(sub + "/file" + std::to_string(i) + ".txt") << content;
        }
    }
    ~Tree() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder, source;
};

Tree& Files() {
    static Tree tree;
    return tree;
}

// Runs copy(destination) once an iteration into a fresh folder, removed outside the timing.
template <class Copy> void Measure(benchmark::State& state, Copy copy) {
    const std::string destination = Files().folder + "/copy";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(destination);
        state.ResumeTiming();
        copy(destination);
    }
    std::filesystem::remove_all(destination);
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}

void BM_CopyDeep(benchmark::State& state) {
    Measure(state, [](const std::string& destination) {
        std::filesystem::create_directory(destination);
        ZadozuUtilities::CopyDeep(CString((Files().source + "/").c_str()),
                                  CString((destination + "/").c_str()), false, true, false, false, false,
                                  nullptr, nullptr);
    });
}
BENCHMARK(BM_CopyDeep)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FSCopyObject(benchmark::State& state) {
    Measure(state, [](const std::string& destination) {
        FSRef source;
        FSRef folder;
        FSPathMakeRef(Files().source.c_str(), &source, nullptr);
        FSPathMakeRef(Files().folder.c_str(), &folder, nullptr);
        FSCopyObject(&source, &folder, 4, u"copy", nullptr);
        benchmark::DoNotOptimize(destination);
    });
}
BENCHMARK(BM_FSCopyObject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_cp_a(benchmark::State& state) {
    Measure(state, [](const std::string& destination) {
        const std::string command = "cp -a '" + Files().source + "' '" + destination + "'";
        benchmark::DoNotOptimize(std::system(command.c_str()));
    });
}
BENCHMARK(BM_cp_a)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
