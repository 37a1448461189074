#pragma once

#include "player/sound/SoundSamples.h"

#include <atomic>
#include <climits>
#include <cstdint>

class CSound;
class CSoundDecomp;
class CSoundMix;
class ScriptThread;
struct SCharacter;

// One playing instance of a sound. Reference-counted: the creator holds one reference from the
// constructor on, and a mixer's list holds another while the channel is listed.
class CSoundChannel {
public:
    using StreamProc = int (*)(CSoundChannel* channel);

    CSoundChannel() = default;
    virtual ~CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    void AddRef() { ++refCount; }
    // Answers the count left; at 0 the channel is gone.
    int32_t Release();
    // Leaves the mixer at once.
    void Stop();
    // Movie frames a streaming channel has played, rounded to the nearest.
    int32_t ElapsedFrames();

    CSoundMix* mixer = nullptr;
    CSoundChannel* next = nullptr;
    std::atomic<int32_t> refCount{1};
    std::atomic<int32_t> remove{0}; // never mixed again; dropped by the next purge
    intptr_t tag = 0;               // who started it
    ScriptThread* transformThread = nullptr;
    SCharacter* character = nullptr;
    CSound* sound = nullptr; // not owned
    SoundEnvelope envelope;
    int32_t syncFlags = 0; // syncNoMultiple, syncStop
    int32_t loops = 0;     // 0 and 1 both play once
    int32_t inPoint = 0;   // [44,100 Hz samples]
    int32_t outPoint = INT32_MAX;
    StreamProc streamProc = nullptr;
    void* streamRef = nullptr;
    int32_t bufferFrames[2] = {}; // frames a stream gave to each output buffer
    int32_t playedFrames = 0;
    int32_t lastCallbackTime = 0;
    int32_t blockRemaining = 0; // frames left in the current stream block
    int32_t seekSamples = 0;    // a negative value plays that many frames of silence first
    uint8_t seekPending = 0;
    uint8_t fadeInPending = 1;
    uint8_t silent = 0;
    uint8_t stalled = 0;
    int32_t envelopePosition = 0; // [44,100 Hz samples] mixed so far
    int32_t position = 0;         // [frames] next to decode
    int32_t end = 0;              // [frames]
    int32_t hasLastFrame = 0;
    uint8_t lastFrame[4] = {};
    CSoundDecomp* decomp = nullptr; // owned

    enum { syncNoMultiple = 0x01, syncStop = 0x02 };
};
