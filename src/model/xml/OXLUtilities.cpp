#include "model/xml/OXLUtilities.h"

#include "package/client/COXLFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string OXLUtilities::IntArrayToString(const int* values, int count) {
    std::string text;
    for (int i = 0; values && i < count; ++i) {
        if (i)
            text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

std::vector<int> OXLUtilities::StringToIntArray(const char* text) {
    std::vector<int> values;
    if (!text)
        return values;
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (end != p && errno == 0 && v >= INT32_MIN && v <= INT32_MAX)
            values.push_back(static_cast<int>(v));
        const char* comma = std::strchr(end != p ? end : p, ',');
        if (!comma)
            break;
        p = comma + 1;
    }
    return values;
}

bool OXLUtilities::IsSafePackagePath(const char* name) {
    if (!name || !*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':'))
        return false;
    // No component may be "..".
    const char* p = name;
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

bool OXLUtilities::WriteQuillscriptFileToOXL(egrt::COXLFile* file, const char* name,
                                             const std::string& utf8) {
    if (!file || !IsSafePackagePath(name))
        return false;
    return file->writeItem(name, utf8);
}

bool OXLUtilities::ReadQuillscriptFileFromOXL(egrt::COXLFile* file, const char* name, std::string& utf8) {
    if (!file || !IsSafePackagePath(name))
        return false;
    return file->readItem(name, &utf8);
}
