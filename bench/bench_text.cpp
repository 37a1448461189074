// UTF and code-page conversions and encoding detection against ICU doing the same job.
#include "utility/strings/CPelmUnicodeConverter.h"
#include "utility/strings/CUTFConversion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <vector>

namespace {

constexpr size_t kCorpusUnits = 8 << 20; // 16 MB of UTF-16

enum Corpus { kAscii, kCjk, kSurrogates };

const std::vector<unsigned short>& Utf16Corpus(int kind) {
    static std::vector<unsigned short> corpora[3];
    std::vector<unsigned short>& text = corpora[kind];
    if (text.empty()) {
        std::mt19937 random(kind + 1);
        while (text.size() < kCorpusUnits) {
            uint32_t r = random();
            if (kind == kAscii) {
                text.push_back(r % 50 == 0 ? 0xE9 : (unsigned short)(' ' + r % 95));
            } else if (kind == kCjk) {
                text.push_back(r % 8 == 0 ? (unsigned short)('a' + r % 26)
                                          : (unsigned short)(0x4E00 + r % 0x5000));
            } else if (r % 4 == 0) {
                text.push_back((unsigned short)('a' + r % 26));
            } else {
                uint32_t cp = 0x1F300 + r % 0x300;
                text.push_back((unsigned short)(0xD800 + ((cp - 0x10000) >> 10)));
                text.push_back((unsigned short)(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            }
        }
        text.push_back(0);
    }
    return text;
}

const std::string& Utf8Corpus(int kind) {
    static std::string corpora[3];
    if (corpora[kind].empty()) {
        const auto& text = Utf16Corpus(kind);
        int size = CUTFConversion::WideCharToUTF8(text.data(), nullptr, 0);
        corpora[kind].resize(size_t(size));
        CUTFConversion::WideCharToUTF8(text.data(), corpora[kind].data(), size);
        corpora[kind].pop_back();
    }
    return corpora[kind];
}

void ToUtf8Ours(benchmark::State& state) {
    const auto& text = Utf16Corpus(int(state.range(0)));
    std::vector<char> out(Utf8Corpus(int(state.range(0))).size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CUTFConversion::WideCharToUTF8(text.data(), out.data(), int(out.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}

void ToUtf8Icu(benchmark::State& state) {
    const auto& text = Utf16Corpus(int(state.range(0)));
    std::vector<char> out(Utf8Corpus(int(state.range(0))).size() + 1);
    for (auto _ : state) {
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strToUTF8(out.data(), int32_t(out.size()), &length, reinterpret_cast<const UChar*>(text.data()), -1,
                    &error);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}

void FromUtf8Ours(benchmark::State& state) {
    const auto& bytes = Utf8Corpus(int(state.range(0)));
    std::vector<unsigned short> out(Utf16Corpus(int(state.range(0))).size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CUTFConversion::UTF8ToWideChar(bytes.data(), int(bytes.size()), out.data(), int(out.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void FromUtf8Icu(benchmark::State& state) {
    const auto& bytes = Utf8Corpus(int(state.range(0)));
    std::vector<unsigned short> out(Utf16Corpus(int(state.range(0))).size());
    for (auto _ : state) {
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &length, bytes.data(),
                      int32_t(bytes.size()), &error);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(ToUtf8Ours)->Arg(kAscii)->Arg(kCjk)->Arg(kSurrogates)->Unit(benchmark::kMillisecond);
BENCHMARK(ToUtf8Icu)->Arg(kAscii)->Arg(kCjk)->Arg(kSurrogates)->Unit(benchmark::kMillisecond);
BENCHMARK(FromUtf8Ours)->Arg(kAscii)->Arg(kCjk)->Arg(kSurrogates)->Unit(benchmark::kMillisecond);
BENCHMARK(FromUtf8Icu)->Arg(kAscii)->Arg(kCjk)->Arg(kSurrogates)->Unit(benchmark::kMillisecond);

// Code pages: 0 Windows-1252, 1 Shift-JIS, 2 GB2312, 3 Big5.
struct CodePage {
    int value;
    const char* icuName;
    unsigned short first, span; // the characters of the sample
};
constexpr CodePage kCodePages[] = {
    {0x500, "ibm-5348_P100-1997", 0x20, 0x5F},
    {0xA01, "ibm-943_P15A-2003", 0x4E00, 0},
    {0x630, "ibm-1383_P110-1999", 0x4E00, 0},
    {0xA03, "windows-950-2000", 0x4E00, 0},
};

// 1 MB of UTF-16 text that the code page can hold, and its bytes.
struct Sample {
    std::vector<unsigned short> text;
    std::string bytes;
};

const Sample& CodePageSample(int index) {
    static Sample samples[4];
    Sample& sample = samples[index];
    if (sample.text.empty()) {
        const CodePage& page = kCodePages[index];
        UErrorCode error = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(page.icuName, &error);
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
        std::mt19937 random(index + 5);
        while (sample.text.size() < (512u << 10)) {
            uint32_t r = random();
            auto unit = (unsigned short)(page.span != 0 ? page.first + r % page.span
                                         : r % 4 == 0   ? 'a' + r % 26
                                                        : 0x4E00 + r % 0x2000);
            char bytes[8];
            UErrorCode e = U_ZERO_ERROR;
            ucnv_reset(converter);
            if (ucnv_fromUChars(converter, bytes, 8, reinterpret_cast<const UChar*>(&unit), 1, &e) > 0 &&
                U_SUCCESS(e)) {
                sample.text.push_back(unit);
            }
        }
        sample.bytes.resize(sample.text.size() * 4);
        error = U_ZERO_ERROR;
        ucnv_reset(converter);
        sample.bytes.resize(size_t(ucnv_fromUChars(
            converter, sample.bytes.data(), int32_t(sample.bytes.size()),
            reinterpret_cast<const UChar*>(sample.text.data()), int32_t(sample.text.size()), &error)));
        ucnv_close(converter);
    }
    return sample;
}

void CodePageToUnicodeOurs(benchmark::State& state) {
    const Sample& sample = CodePageSample(int(state.range(0)));
    std::vector<unsigned short> out(sample.bytes.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CUTFConversion::MBCharToWideChar(sample.bytes.data(), int(sample.bytes.size()), out.data(),
                                             int(out.size()), kCodePages[state.range(0)].value));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.bytes.size()));
}

void CodePageToUnicodeIcu(benchmark::State& state) {
    const Sample& sample = CodePageSample(int(state.range(0)));
    std::vector<unsigned short> out(sample.bytes.size() + 1);
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(kCodePages[state.range(0)].icuName, &error);
    // The same job as ours: fallback mappings allowed.
    ucnv_setFallback(converter, true);
    for (auto _ : state) {
        error = U_ZERO_ERROR;
        benchmark::DoNotOptimize(ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()),
                                               int32_t(out.size()), sample.bytes.data(),
                                               int32_t(sample.bytes.size()), &error));
    }
    ucnv_close(converter);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.bytes.size()));
}

void UnicodeToCodePageOurs(benchmark::State& state) {
    const Sample& sample = CodePageSample(int(state.range(0)));
    std::vector<char> out(sample.bytes.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CUTFConversion::WideCharToMBChar(sample.text.data(), int(sample.text.size()),
                                                                  out.data(), int(out.size()),
                                                                  kCodePages[state.range(0)].value));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.bytes.size()));
}

void UnicodeToCodePageIcu(benchmark::State& state) {
    const Sample& sample = CodePageSample(int(state.range(0)));
    std::vector<char> out(sample.bytes.size() + 1);
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(kCodePages[state.range(0)].icuName, &error);
    // The same job as ours: fallback mappings allowed.
    ucnv_setFallback(converter, true);
    for (auto _ : state) {
        error = U_ZERO_ERROR;
        benchmark::DoNotOptimize(ucnv_fromUChars(converter, out.data(), int32_t(out.size()),
                                                 reinterpret_cast<const UChar*>(sample.text.data()),
                                                 int32_t(sample.text.size()), &error));
    }
    ucnv_close(converter);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.bytes.size()));
}

BENCHMARK(CodePageToUnicodeOurs)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(CodePageToUnicodeIcu)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnicodeToCodePageOurs)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnicodeToCodePageIcu)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A 1 MB page without a meta tag: the meta and UTF-8 detectors read all of it.
void DetectHtmlWithoutMeta(benchmark::State& state) {
    std::string page = "<html><head><title>Page</title></head><body>\n";
    while (page.size() < (1u << 20)) {
        page += "<p class=\"text\">Some caf\xC3\xA9 text in a paragraph, with <b>markup</b>.</p>\n";
    }
    page += "</body></html>\n";
    for (auto _ : state) {
        TextEncoding encoding = 0;
        benchmark::DoNotOptimize(CPelmUnicodeConverter::GetBuffersEncoding(
            reinterpret_cast<const uint8_t*>(page.data()), page.size(), encoding, 0x201, false));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(DetectHtmlWithoutMeta)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
