#pragma once

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/files/Files.h"

// A code library loaded from a file or a bundle folder, handing out the addresses of its exported
// functions by name. A bundle folder holds its executable as "<stem>.so", the stem being the
// folder's name up to its first '.' ("Player.bundle/Player.so"). Only libraries in this build's
// own executable format are loaded: anything else is refused before it reaches the loader.
// A failed load never throws; GetLoadError reports it and every lookup answers null.
class MSharedLibrary {
public:
    explicit MSharedLibrary(const FSRef& fileRef);
    ~MSharedLibrary();
    MSharedLibrary(const MSharedLibrary&) = delete;
    MSharedLibrary& operator=(const MSharedLibrary&) = delete;

    OSErr GetLoadError() const { return m_loadError; }
    void* GetFunctionAddress(const char* name) const;
    // Only code fragments have a main entry point, and no code fragment is ever loaded here.
    void* GetMainAddress() const { return nullptr; }
    bool IsCFM() const { return false; }

private:
    OSErr Load();

    FSRef m_fileRef;
    void* m_bundle = nullptr; // the loader's handle
    OSErr m_loadError = noErr;
};
