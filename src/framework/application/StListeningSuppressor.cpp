#include "framework/application/StListeningSuppressor.h"

#include "platform/powerplant/LListener.h"
#include "platform/powerplant/LStream.h"

#include <cstring>

StListeningSuppressor::StListeningSuppressor(LListener* listener)
    : m_listener(listener), m_wasListening(listener != nullptr && listener->IsListening()) {
    if (m_listener != nullptr) {
        m_listener->StopListening();
    }
}

StListeningSuppressor::~StListeningSuppressor() {
    if (m_listener != nullptr && m_wasListening) {
        m_listener->StartListening();
    }
}

char* GetCaptionStr(LStream* stream, char* buffer) {
    auto* bytes = reinterpret_cast<unsigned char*>(buffer);
    stream->ReadPString(bytes);
    size_t length = bytes[0];
    std::memmove(bytes, bytes + 1, length);
    bytes[length] = 0;
    return buffer;
}
