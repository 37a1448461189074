// The player's script values: number formatting and reading beside the C library and
// std::to_chars/from_chars, and building and collecting many small objects.
#include "player/core/SPlayer.h"
#include "player/script/ScriptObject.h"
#include "utility/strings/OrvexNumber.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kNumbers = 1000000;

const std::vector<double>& Doubles() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-30, 30);
        std::vector<double> result(kNumbers);
        for (double& value : result)
            value = std::ldexp(mantissa(random), exponent(random));
        return result;
    }();
    return values;
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        result.reserve(kNumbers);
        char buffer[32];
        for (double value : Doubles()) {
            std::snprintf(buffer, sizeof buffer, "%.15g", value);
            result.emplace_back(buffer);
        }
        return result;
    }();
    return texts;
}

void BM_FormatPlayer(benchmark::State& state) {
    const std::vector<double>& values = Doubles();
    for (auto _ : state) {
        for (double value : values) {
            char* text = ConvertDoubleToStringA(value);
            benchmark::DoNotOptimize(text);
            FreeStrA(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FormatPlayer)->Unit(benchmark::kMillisecond);

void BM_FormatSnprintf(benchmark::State& state) {
    char buffer[32];
    const std::vector<double>& values = Doubles();
    for (auto _ : state) {
        for (double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.15g", value);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FormatSnprintf)->Unit(benchmark::kMillisecond);

void BM_FormatToChars(benchmark::State& state) {
    char buffer[32];
    const std::vector<double>& values = Doubles();
    for (auto _ : state) {
        for (double value : values) {
            auto result =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_FormatToChars)->Unit(benchmark::kMillisecond);

void BM_ReadPlayer(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = 0;
            ConvertStringToDoubleA(text.c_str(), &value, 1);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_ReadPlayer)->Unit(benchmark::kMillisecond);

void BM_ReadStrtod(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = std::strtod(text.c_str(), nullptr);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_ReadStrtod)->Unit(benchmark::kMillisecond);

void BM_ReadFromChars(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_ReadFromChars)->Unit(benchmark::kMillisecond);

// 100,000 objects of 4 slots in an array, dropped; the collection frees them.
void BM_CollectObjects(benchmark::State& state) {
    constexpr int kObjects = 100000;
    SPlayer player;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScriptAtom array;
            array.NewObject(&player, 0);
            // A cycle through each element keeps reference counting from freeing them.
            array.object->SetSlot("self", array, false, 0);
            char name[16];
            for (int i = 0; i < kObjects; ++i) {
                ScriptAtom element;
                element.NewObject(&player, -1);
                for (const char* slot : {"a", "b", "c"})
                    element.object->SetNumber(slot, i, false);
                element.object->SetSlot("owner", array, false, 0);
                std::snprintf(name, sizeof name, "%d", i);
                array.object->SetSlot(name, element, false, 0);
            }
        }
        player.gcThreshold = -1;
        state.ResumeTiming();
        player.GC();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CollectObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
