#pragma once

class LListener;
class LStream;

// Switches a listener off for the guard's lifetime, and back on afterwards only when it was
// listening before. A null listener makes the guard do nothing.
class StListeningSuppressor {
public:
    explicit StListeningSuppressor(LListener* listener);
    ~StListeningSuppressor();
    StListeningSuppressor(const StListeningSuppressor&) = delete;
    StListeningSuppressor& operator=(const StListeningSuppressor&) = delete;

private:
    LListener* m_listener;
    bool m_wasListening;
};

// Reads a length-prefixed caption from the stream into a buffer of 256 bytes, as a
// zero-terminated string; returns the buffer.
char* GetCaptionStr(LStream* stream, char* buffer);
