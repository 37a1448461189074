// Configuration XML, the preference store and the DOM wrapper, side by side with libxml2's
// pull reader and raw Xerces-C on the same input.
#include "utility/xml/XMLParser.h"
#include "utility/xml/XMLPrefs.h"
#include "utility/xml/XMLUtilities.h"
#include "utility/xml/XercesInit.h"
#include "utility/xml/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Shortcut sets and toolbars, as the configuration folders hold them, to about size bytes.
std::string ConfigurationText(size_t size) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shortcuts name=\"Default\">\n";
    for (int i = 0; text.size() < size; ++i) {
        text += "  <!-- group " + std::to_string(i) + " -->\n";
        text += "  <ifdef mode=\"FEATURE_QS2\"><toolbar id=\"tb" + std::to_string(i) + "\" visible='true'>\n";
        for (int k = 0; k < 8; ++k)
            text += "    <shortcut command=\"cmd_" + std::to_string(i * 8 + k) + "\" key=\"Ctrl+Shift+" +
                    char('A' + k) + "\" label=\"Item &amp; more\"/>\n";
        text += "    <tip>Drag &lt;here&gt; to dock</tip>\n  </toolbar></ifdef>\n";
    }
    return text + "</shortcuts>\n";
}

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

const std::string& TenMegabytes() {
    static const std::string text = ConfigurationText(10u << 20);
    return text;
}

void BM_XMLParser_GetNext(benchmark::State& state) {
    const std::u16string text = Widen(TenMegabytes());
    for (auto _ : state) {
        XMLParser parser;
        parser.StartParse(const_cast<unsigned short*>(reinterpret_cast<const unsigned short*>(text.c_str())),
                          true, true, 0);
        XMLTag tag;
        int count = 0;
        while (parser.GetNext(tag) == 0)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TenMegabytes().size()));
}
BENCHMARK(BM_XMLParser_GetNext)->Unit(benchmark::kMillisecond);

void BM_LibXml2_TextReaderRead(benchmark::State& state) {
    const std::string& text = TenMegabytes();
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), int(text.size()), "bench.xml", nullptr, 0);
        int count = 0;
        while (xmlTextReaderRead(reader) == 1) {
            ++count;
            // Attributes are read too, as the pull parser reads them for every tag.
            while (xmlTextReaderMoveToNextAttribute(reader) == 1)
                benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LibXml2_TextReaderRead)->Unit(benchmark::kMillisecond);

// A preference folder of its own with a store of 5,000 keys in 50 sections.
struct PrefsFolder {
    PrefsFolder() {
        path = (std::filesystem::temp_directory_path() / "orvex-bench-prefs").string();
        std::filesystem::create_directories(path);
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        XMLPrefs prefs;
        Fill(prefs);
    }
    ~PrefsFolder() { std::filesystem::remove_all(path); }
    static void Fill(XMLPrefs& prefs) {
        for (int i = 0; i < 5000; ++i) {
            const std::string section = "Section" + std::to_string(i % 50);
            const std::string key = "Key " + std::to_string(i);
            const std::string value = "value <" + std::to_string(i * 7) + "> & text";
            prefs.SetString(CString(section.c_str()), CString(key.c_str()), CString(value.c_str()));
        }
    }
    std::string path;
};

void BM_XMLPrefs_FirstAccessParse5000(benchmark::State& state) {
    PrefsFolder folder;
    for (auto _ : state) {
        XMLPrefs prefs;
        CString value;
        benchmark::DoNotOptimize(prefs.GetString(CString("Section0"), CString("Key 0"), value));
    }
}
BENCHMARK(BM_XMLPrefs_FirstAccessParse5000)->Unit(benchmark::kMillisecond);

void BM_XMLPrefs_ExitWrite5000(benchmark::State& state) {
    PrefsFolder folder;
    XMLPrefs prefs;
    PrefsFolder::Fill(prefs);
    for (auto _ : state)
        prefs.Output(prefs.GetPath());
}
BENCHMARK(BM_XMLPrefs_ExitWrite5000)->Unit(benchmark::kMillisecond);

const std::u16string& FiveMegabytes() {
    static const std::u16string text =
        Widen(ConfigurationText(5u << 20).substr(38)); // no declaration: UTF-16
    return text;
}

void BM_XmlDocument_LoadFromString(benchmark::State& state) {
    const std::u16string& text = FiveMegabytes();
    for (auto _ : state) {
        QZ::XmlDocument doc;
        benchmark::DoNotOptimize(doc.LoadFromString(reinterpret_cast<const unsigned short*>(text.c_str()),
                                                    int(text.size()), nullptr));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlDocument_LoadFromString)->Unit(benchmark::kMillisecond);

void BM_RawXerces_DOMParse(benchmark::State& state) {
    XercesInit::Initialize();
    const std::u16string& text = FiveMegabytes();
    for (auto _ : state) {
        xercesc::XercesDOMParser parser;
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
        parser.setCreateEntityReferenceNodes(true);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.c_str()), text.size() * 2,
                                          u"string", false);
        source.setEncoding(u"utf-16");
        parser.parse(source);
        benchmark::DoNotOptimize(parser.getDocument());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RawXerces_DOMParse)->Unit(benchmark::kMillisecond);

// Text full of "&" and short of ";", as a damaged preference value can hold.
void BM_UnescapeXML_MillionAmpersands(benchmark::State& state) {
    const std::u16string ampersands(1000000, u'&');
    for (auto _ : state) {
        CString text(reinterpret_cast<const unsigned short*>(ampersands.c_str()));
        XMLUtilities::UnescapeXML(text);
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ampersands.size() * 2));
}
BENCHMARK(BM_UnescapeXML_MillionAmpersands)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
