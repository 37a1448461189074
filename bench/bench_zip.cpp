// The package library beside minizip on the same jobs: writing a package of many deflated
// entries, reading every entry back, and opening a large directory.
#include "package/pkg/UCFPackagingUtils.h"
#include "package/pkg/ZipPackageFactory.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <random>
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

// A library of `count` symbols of 1-4 KB each, named as documents name them.
std::vector<std::string> WriteLibrary(const std::string& path, int count) {
    std::vector<std::string> names;
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (int i = 0; i < count; ++i) {
        names.push_back("LIBRARY/Folder " + std::to_string(i % 97) + "/Symbol " + std::to_string(i) + ".xml");
        const size_t size = 1024 + static_cast<size_t>(i * 7919) % 3072;
        zipOpenNewFileInZip64(zip, names.back().c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, Payload().data(), static_cast<unsigned>(size));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    return names;
}

void BM_LookupByName_Ours(benchmark::State& state) {
    const std::string path = Scratch("bench_lookup.zip");
    const auto names = WriteLibrary(path, static_cast<int>(state.range(0)));
    std::vector<char> buffer(4096);
    auto package = pkg::zip::ZipPackageFactory::getInstance()->openPackage(path, ios_base::in);
    for (auto _ : state) {
        for (const auto& name : names) {
            auto stream = package->getFile(name, true)->open(ios_base::in | ios_base::binary, false);
            while (stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
                   stream->gcount()) {
            }
            stream->close();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LookupByName_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LookupByName_Minizip(benchmark::State& state) {
    const std::string path = Scratch("bench_lookup.zip");
    const auto names = WriteLibrary(path, static_cast<int>(state.range(0)));
    std::vector<char> buffer(4096);
    unzFile zip = unzOpen64(path.c_str());
    for (auto _ : state) {
        for (const auto& name : names) {
            unzLocateFile(zip, name.c_str(), 1);
            unzOpenCurrentFile(zip);
            while (unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size())) > 0) {
            }
            unzCloseCurrentFile(zip);
        }
    }
    unzClose(zip);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// unzLocateFile scans the directory from the start: 10,000 lookups take minutes.
BENCHMARK(BM_LookupByName_Minizip)->Arg(1000)->Unit(benchmark::kMillisecond);

CString Wide(const std::string& path) {
    CString out;
    UTF8ToCString(out, path.c_str());
    return out;
}

// A 50 MB folder: one 25 MB text, 250 files of 100 KB, 5 random files of 2 MB.
const std::string& Corpus() {
    static const std::string folder = [] {
        const std::string root = Scratch("bench_corpus");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/mixed");
        std::mt19937 random(3);
        std::string text;
        while (text.size() < 25u << 20) {
            text += Payload();
        }
        std::ofstream(root + "/document.xml", std::ios::binary) << text;
        for (int i = 0; i < 250; ++i) {
            std::string data = text.substr(static_cast<size_t>(i) * 4096, 100 << 10);
            for (size_t j = 0; j < data.size(); j += 97) {
                data[j] = static_cast<char>(random());
            }
            std::ofstream(root + "/mixed/" + std::to_string(i) + ".bin", std::ios::binary) << data;
        }
        for (int i = 0; i < 5; ++i) {
            std::string data(2 << 20, '\0');
            for (auto& c : data) {
                c = static_cast<char>(random());
            }
            std::ofstream(root + "/random" + std::to_string(i) + ".bin", std::ios::binary) << data;
        }
        return root;
    }();
    return folder;
}

constexpr int64_t kCorpusBytes = (25 << 20) + 250 * (100 << 10) + 5 * (2 << 20);

void BM_CreateCorpus_Ours(benchmark::State& state) {
    const std::string zip = Scratch("bench_corpus.zip");
    for (auto _ : state) {
        UCFPackagingUtils::CreatePackageFile(Wide(zip), Wide(Corpus()));
    }
    state.SetBytesProcessed(state.iterations() * kCorpusBytes);
}
BENCHMARK(BM_CreateCorpus_Ours)->Unit(benchmark::kMillisecond);

void BM_ExtractCorpus_Ours(benchmark::State& state) {
    const std::string zip = Scratch("bench_corpus.zip");
    UCFPackagingUtils::CreatePackageFile(Wide(zip), Wide(Corpus()));
    const std::string out = Scratch("bench_corpus_out");
    for (auto _ : state) {
        UCFPackagingUtils::ExtractPackageFile(Wide(zip), Wide(out));
    }
    state.SetBytesProcessed(state.iterations() * kCorpusBytes);
}
BENCHMARK(BM_ExtractCorpus_Ours)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
