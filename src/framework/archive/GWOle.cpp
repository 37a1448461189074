#include "framework/archive/GWOle.h"

#include "framework/archive/OleStorageMachO.h"

namespace {

OXAFunctionTable s_functions;
bool s_Ole_module = false;

// The handle is read after the call that fills it.
HRESULT WrapStorage(HRESULT result, const OXAStorageHandle& handle, IStorage** storage) {
    if (result == S_OK && storage)
        *storage = new OleStorageMachO(handle);
    return result;
}

} // namespace

const OXAFunctionTable& OXAFunctions() {
    return s_functions;
}

bool GWOleInitialize() {
    if (!s_Ole_module) {
#define OXA_BIND(name) s_functions.name = &OXA_##name;
        OXA_FUNCTION_LIST(OXA_BIND)
#undef OXA_BIND
        s_Ole_module = true;
        OXACall(s_functions.CoInitialize, nullptr);
    }
    return s_Ole_module;
}

void GWOleUninitialize() {
    if (!s_Ole_module)
        return;
    OXACall(s_functions.CoUninitialize);
    s_functions = OXAFunctionTable();
    s_Ole_module = false;
}

HRESULT GWStgOpenStorageFSRef(const FSRef* file, IStorage* priority, DWORD mode, char** exclude,
                              DWORD reserved, IStorage** storage) {
    OXAStorageHandle handle = nullptr;
    OXAStorageHandle priorityHandle =
        priority ? static_cast<OleStorageMachO*>(priority)->GetHandle() : nullptr;
    return WrapStorage(
        OXACall(s_functions.StgOpenStorageFSRef, file, priorityHandle, mode, exclude, reserved, &handle),
        handle, storage);
}

HRESULT GWStgCreateDocfileFSRef(const FSRef* file, OSType creator, OSType fileType, short flags, DWORD mode,
                                DWORD reserved, IStorage** storage) {
    OXAStorageHandle handle = nullptr;
    return WrapStorage(OXACall(s_functions.StgCreateDocfileFSRef, file, creator, fileType, long(flags), mode,
                               reserved, &handle),
                       handle, storage);
}

HRESULT GWStgCreateDocfile(DWORD mode, DWORD reserved, IStorage** storage) {
    OXAStorageHandle handle = nullptr;
    return WrapStorage(OXACall(s_functions.StgCreateDocfile, mode, reserved, &handle), handle, storage);
}
