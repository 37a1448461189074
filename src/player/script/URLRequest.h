#pragma once

#include <cstdint>

class ScriptObject;

enum : uint16_t {
    kURLTargetIsClip = 0x40,
    kURLLoadVariables = 0x80,
    kURLLoadAssetLibrary = 0x100,
};

// One queued load or navigation. Owns its strings (any may be null) and a hard reference on the
// object, if any; the low flag bits choose the transfer method.
struct URLRequest {
    URLRequest() = default;
    ~URLRequest();
    URLRequest(const URLRequest&) = delete;
    URLRequest& operator=(const URLRequest&) = delete;
    // Takes over everything the other request owns.
    void TakeFrom(URLRequest& other);

    URLRequest* next = nullptr;
    char* url = nullptr;
    char* target = nullptr;
    char* postData = nullptr;
    char* headers = nullptr;
    uint16_t flags = 0;
    ScriptObject* object = nullptr;
};
