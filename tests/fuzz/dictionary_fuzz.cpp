// Feeds arbitrary bytes to the localised string dictionary, in its text and its binary forms:
// reading must mark the dictionary valid or not and lookups must answer, never anything else.
#include "utility/strings/labkit/Dictionary.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    labkit::Dictionary dictionary;
    dictionary.Read(&in);
    dictionary.IsValid();
    dictionary.Lookup("$$$/A=default");
    dictionary.Lookup("$$$/Orvex/Menu/File=File");
    dictionary.Lookup("no key");
    return 0;
}
