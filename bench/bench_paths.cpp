// Path arithmetic, URIs and the configuration-folder file chores, with the shell's cp -a and
// rm -r beside the tree copy and deletion.
#include "utility/files/CURI.h"
#include "utility/files/ConfigurationFileList.h"
#include "utility/files/PathUtilities.h"
#include "utility/files/ZadozuUtilities.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kTreeFolders = 40;
constexpr int kFilesPerFolder = 50; // 2,000 files in all
constexpr int kConfigFiles = 2000;

std::string MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvex-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void MakeTree(const std::string& root) {
    for (int f = 0; f < kTreeFolders; ++f) {
        const std::string folder = root + "/folder" + std::to_string(f);
        fs::create_directories(folder);
        for (int i = 0; i < kFilesPerFolder; ++i)
            std::ofstream(folder + "/file" + std::to_string(i) + ".xml") << "<config id=\"" << i << "\"/>\n";
    }
}

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

void BM_CreateRelativePath(benchmark::State& state) {
    const CString base("/Users/someone/Documents/Projects/Movie/scenes/main.oxa");
    const CString target("/Users/someone/Documents/Projects/Movie/assets/images/background.png");
    CString out;
    for (auto _ : state) {
        CreateRelativePath(out, base, target);
        benchmark::DoNotOptimize(out.GetAsUniCharStr());
    }
}
BENCHMARK(BM_CreateRelativePath);

void BM_CreateFullPath(benchmark::State& state) {
    const CString base("/Users/someone/Documents/Projects/Movie/scenes/main.oxa");
    const CString relative("../assets/images/background.png");
    CString out;
    for (auto _ : state) {
        CreateFullPath(out, base, relative);
        benchmark::DoNotOptimize(out.GetAsUniCharStr());
    }
}
BENCHMARK(BM_CreateFullPath);

void BM_CURIParseAndChDir(benchmark::State& state) {
    const CString text("http://www.example.com:8080/docs/guide/chapter%201/index.html");
    const CString reference("../../images/figure 2.png");
    for (auto _ : state) {
        CURI uri(text);
        uri.ChDir(reference);
        benchmark::DoNotOptimize(uri.IsValidURI());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CURIParseAndChDir);

void BM_ConfigurationFileListReadFiles(benchmark::State& state) {
    const std::string root = MakeTempFolder();
    fs::create_directories(root + "/App/Orvex.app");
    setenv("ORVEX_APP_ROOT", (root + "/App/Orvex.app").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/user").c_str(), 1);
    ConfigurationFileList list(CString("Commands"), true, false, CString());
    for (int f = 0; f < list.GetSize(); ++f) {
        std::string folder;
        for (int i = 0; i < list[f].GetLength(); ++i)
            folder += char(list[f][i]);
        fs::create_directories(folder);
        for (int i = 0; i < kConfigFiles; ++i)
            std::ofstream(folder + "command" + std::to_string(f * kConfigFiles / 2 + i) + ".jsox")
                << "run();\n";
    }
    for (auto _ : state) {
        list.RemoveAll();
        CStringArray names;
        list.ReadFiles(CString("jsox"), names, 1 << 20);
        benchmark::DoNotOptimize(names.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * list.GetSize() * kConfigFiles);
    fs::remove_all(root);
}
BENCHMARK(BM_ConfigurationFileListReadFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyDeep(benchmark::State& state) {
    const std::string root = MakeTempFolder();
    MakeTree(root + "/src");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root + "/dst");
        fs::create_directory(root + "/dst");
        state.ResumeTiming();
        ZadozuUtilities::CopyDeep(CString((root + "/src/").c_str()), CString((root + "/dst/").c_str()), false,
                                  true, false, false, false, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kTreeFolders * kFilesPerFolder);
    fs::remove_all(root);
}
BENCHMARK(BM_CopyDeep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyWithCpA(benchmark::State& state) {
    const std::string root = MakeTempFolder();
    MakeTree(root + "/src");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root + "/dst");
        state.ResumeTiming();
        Shell("cp -a '" + root + "/src' '" + root + "/dst'");
    }
    state.SetItemsProcessed(state.iterations() * kTreeFolders * kFilesPerFolder);
    fs::remove_all(root);
}
BENCHMARK(BM_CopyWithCpA)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteDeep(benchmark::State& state) {
    const std::string root = MakeTempFolder();
    for (auto _ : state) {
        state.PauseTiming();
        MakeTree(root + "/tree");
        state.ResumeTiming();
        ZadozuUtilities::DeleteDeep(CString((root + "/tree").c_str()), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kTreeFolders * kFilesPerFolder);
    fs::remove_all(root);
}
BENCHMARK(BM_DeleteDeep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteWithRmR(benchmark::State& state) {
    const std::string root = MakeTempFolder();
    for (auto _ : state) {
        state.PauseTiming();
        MakeTree(root + "/tree");
        state.ResumeTiming();
        Shell("rm -r '" + root + "/tree'");
    }
    state.SetItemsProcessed(state.iterations() * kTreeFolders * kFilesPerFolder);
    fs::remove_all(root);
}
BENCHMARK(BM_DeleteWithRmR)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
