#include "utility/files/ApplicationPaths.h"

#include "framework/archive/Win32File.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/LangPicker.h"

#include <cstdlib>
#include <vector>

bool GetApplicationDirectory(unsigned short* buffer, int size, bool resources) {
    if (buffer == nullptr || size <= 0)
        return false;
    std::vector<unsigned short> module(1025, 0);
    GetModuleFileName(nullptr, module.data(), 1024);
    CString path(module.data());
    if (path.IsEmpty())
        return false;
    if (resources)
        path += CString("/Contents/Resources/") + GetInterfaceLocaleCode() + CString(".lproj");
    if (path.GetLength() >= size)
        return false;
    for (int i = 0; i < path.GetLength(); ++i)
        buffer[i] = path[i];
    buffer[path.GetLength()] = 0;
    return true;
}

CString getDefaultVentrixSDKPath() {
    CString path;
    UTF8ToCString(path, std::getenv("ORVEX_VENTRIX_SDK"));
    return path;
}

CString GetInterfaceLocaleCode() {
    const CString& code = LangPicker::GetInstance().GetLocaleCode();
    return code.IsEmpty() ? CString("en_US") : code;
}
