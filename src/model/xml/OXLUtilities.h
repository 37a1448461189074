#pragma once

#include <string>
#include <vector>

namespace egrt {
class COXLFile;
}

class OXLUtilities {
public:
    // Decimal values separated by ",".
    static std::string IntArrayToString(const int* values, int count);
    // The values of such a text; entries that are not numbers are skipped.
    static std::vector<int> StringToIntArray(const char* text);
    // A UTF-8 script file inside the package. Names are package-relative; a name that would
    // leave the package is refused.
    static bool WriteQuillscriptFileToOXL(egrt::COXLFile* file, const char* name, const std::string& utf8);
    static bool ReadQuillscriptFileFromOXL(egrt::COXLFile* file, const char* name, std::string& utf8);
    // Whether a package-relative name stays inside the package.
    static bool IsSafePackagePath(const char* name);
};
