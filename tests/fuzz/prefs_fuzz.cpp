// Feeds arbitrary bytes to the preference store as its file: reading must keep what it can and
// answer lookups, never anything else. Nothing is set, so nothing is written back.
#include "utility/xml/XMLPrefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A private preferences folder for the whole run.
std::string PreferenceFile() {
    static const std::string path = [] {
        char folder[] = "/tmp/orvex-prefs-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        setenv("XDG_CONFIG_HOME", folder, 1);
        const std::u16string name(XMLPrefs::kFileName);
        return std::string(folder) + "/" + std::string(name.begin(), name.end());
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = PreferenceFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    XMLPrefs prefs;
    CString value;
    int number = 0;
    prefs.GetString(CString(u"Settings"), CString(u"Key"), value);
    prefs.GetInteger(CString(u"Settings"), CString(u"Number"), number);
    return 0;
}
