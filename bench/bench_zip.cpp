// The package library beside minizip on the same jobs: writing a package of many deflated
// entries, reading every entry back, and opening a large directory.
#include "package/pkg/ZipPackageFactory.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unzip.h>
#include <vector>
#include <zip.h>

namespace {
using std::ios_base;

constexpr int kEntries = 200;
constexpr size_t kEntrySize = 16384;

const std::string& Payload() {
    static const std::string text = [] {
        std::string data;
        unsigned seed = 1;
        while (data.size() < kEntrySize) {
            seed = seed * 1103515245u + 12345u;
            data += "<shape id=\"" + std::to_string(seed % 1000) + "\" x=\"" + std::to_string(seed % 7919) +
                    "\"/>\n";
        }
        data.resize(kEntrySize);
        return data;
    }();
    return text;
}

std::string Scratch(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void WriteOurs(const std::string& path, int entries, size_t size) {
    auto package =
        pkg::zip::ZipPackageFactory::getInstance()->openPackage(path, ios_base::out | ios_base::trunc);
    pkg::BasePackageUpdate update(package);
    for (int i = 0; i < entries; ++i) {
        auto stream = package->getFile("e/" + std::to_string(i) + ".xml", false)
                          ->open(ios_base::out | ios_base::binary, false);
        stream->write(Payload().data(), static_cast<std::streamsize>(size));
        stream->close();
    }
}

void WriteMinizip(const std::string& path, int entries, size_t size) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (int i = 0; i < entries; ++i) {
        const std::string name = "e/" + std::to_string(i) + ".xml";
        zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, Payload().data(), static_cast<unsigned>(size));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

void BM_WritePackage_Ours(benchmark::State& state) {
    const std::string path = Scratch("bench_ours.zip");
    for (auto _ : state) {
        WriteOurs(path, kEntries, kEntrySize);
    }
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_WritePackage_Ours)->Unit(benchmark::kMillisecond);

void BM_WritePackage_Minizip(benchmark::State& state) {
    const std::string path = Scratch("bench_minizip.zip");
    for (auto _ : state) {
        WriteMinizip(path, kEntries, kEntrySize);
    }
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_WritePackage_Minizip)->Unit(benchmark::kMillisecond);

void BM_ReadPackage_Ours(benchmark::State& state) {
    const std::string path = Scratch("bench_read.zip");
    WriteMinizip(path, kEntries, kEntrySize);
    std::vector<char> buffer(16384);
    for (auto _ : state) {
        auto package = pkg::zip::ZipPackageFactory::getInstance()->openPackage(path, ios_base::in);
        for (pkg::BasePkgEntryIterator it(*package, ""); it.isValid(); ++it) {
            auto stream = (*it)->toFile()->open(ios_base::in | ios_base::binary, false);
            while (stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
                   stream->gcount() > 0) {
                benchmark::DoNotOptimize(buffer.data());
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_ReadPackage_Ours)->Unit(benchmark::kMillisecond);

void BM_ReadPackage_Minizip(benchmark::State& state) {
    const std::string path = Scratch("bench_read.zip");
    WriteMinizip(path, kEntries, kEntrySize);
    std::vector<char> buffer(16384);
    for (auto _ : state) {
        unzFile zip = unzOpen64(path.c_str());
        for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
            unzOpenCurrentFile(zip);
            while (unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size())) > 0) {
                benchmark::DoNotOptimize(buffer.data());
            }
            unzCloseCurrentFile(zip);
        }
        unzClose(zip);
    }
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<int64_t>(kEntrySize));
}
BENCHMARK(BM_ReadPackage_Minizip)->Unit(benchmark::kMillisecond);

constexpr int kListEntries = 20000;

void BM_OpenAndList_Ours(benchmark::State& state) {
    const std::string path = Scratch("bench_list.zip");
    WriteMinizip(path, kListEntries, 16);
    for (auto _ : state) {
        auto package = pkg::zip::ZipPackageFactory::getInstance()->openPackage(path, ios_base::in);
        int count = 0;
        for (pkg::BasePkgEntryIterator it(*package, ""); it.isValid(); ++it) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_OpenAndList_Ours)->Unit(benchmark::kMillisecond);

void BM_OpenAndList_Minizip(benchmark::State& state) {
    const std::string path = Scratch("bench_list.zip");
    WriteMinizip(path, kListEntries, 16);
    char name[256];
    for (auto _ : state) {
        unzFile zip = unzOpen64(path.c_str());
        int count = 0;
        for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
            unzGetCurrentFileInfo64(zip, nullptr, name, sizeof(name), nullptr, 0, nullptr, 0);
            ++count;
        }
        unzClose(zip);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_OpenAndList_Minizip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
