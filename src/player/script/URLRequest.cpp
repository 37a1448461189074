#include "player/script/URLRequest.h"

#include "player/script/ScriptObject.h"
#include "utility/strings/OrvexNumber.h"

#include <utility>

URLRequest::~URLRequest() {
    FreeStrA(url);
    FreeStrA(target);
    FreeStrA(postData);
    FreeStrA(headers);
    if (object != nullptr)
        object->HardRelease();
}

void URLRequest::TakeFrom(URLRequest& other) {
    std::swap(url, other.url);
    std::swap(target, other.target);
    std::swap(postData, other.postData);
    std::swap(headers, other.headers);
    std::swap(object, other.object);
    flags = other.flags;
}
