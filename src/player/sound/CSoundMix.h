#pragma once

#include "platform/toolbox/sound/Sound.h"
#include "player/sound/CSound.h"
#include "player/sound/SoundSamples.h"

#include <atomic>
#include <cstdint>

class CSoundChannel;
class ScriptThread;
struct SCharacter;

// What the mixer needs to know of the player's timelines and characters. The player fills these
// in when it starts; until then channels play untransformed and names never match.
struct SoundPlayerLinks {
    // The root timeline of the player that runs the thread.
    ScriptThread* (*rootThread)(ScriptThread* thread) = nullptr;
    // The thread's clip chain concatenated up to the root, then the player's global transform.
    void (*threadXform)(ScriptThread* thread, SoundXform* out) = nullptr;
    // The linkage name of a character, or null.
    const char* (*linkageName)(const SCharacter* character) = nullptr;
};

// Mixes every listed channel into the output buffers, either for the device (two buffers that
// alternate: one plays while the other is rebuilt on the device's thread) or offline, one buffer
// pulled at a time with MixBuffer.
class CSoundMix {
public:
    // Re-entrant for its owner; where the completion routine has a thread of its own, a spin lock
    // keeps the two threads apart.
    class MPCriticalSection {
    public:
        void SetMPMode();
        void Enter();
        void Leave();

    private:
        std::atomic<int32_t> lock{0};
        std::atomic<int64_t> owner{-1};
        int32_t nesting = 0;
        bool engaged = false;
    };
    class Lock {
    public:
        explicit Lock(MPCriticalSection& section) : m_section(section) { m_section.Enter(); }
        ~Lock() { m_section.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        MPCriticalSection& m_section;
    };

    CSoundMix();
    // Marks and purges every channel, closes the device, then frees the buffers.
    ~CSoundMix();
    CSoundMix(const CSoundMix&) = delete;
    CSoundMix& operator=(const CSoundMix&) = delete;

    void AddSound(CSoundChannel* channel);
    void RemoveSound(CSoundChannel* channel);
    void RemoveAll();
    // Stops every channel of the sound; its owner calls this before freeing it.
    void FreeSound(CSound* sound);
    // Stops the channels a starter tagged; with a name, only those of that linkage name.
    void RemoveTagged(intptr_t tag, const char* linkageName);
    int SoundPlaying(CSound* sound);
    // The thread goes away: its channels take their transform from the root thread.
    void ClearXform(ScriptThread* thread);
    void SetFormat(int format);

    void OpenDevice();
    // An offline mixer of buffers of length44 samples at 44,100 Hz; answers buffer 0.
    uint8_t* OpenMixer(int32_t length44);
    void AllocBuffers();
    void FreeBuffers();
    void BuildBuffer(int index);
    // Builds buffer 0 of an offline mixer with the next buffer's worth of the mix.
    void MixBuffer();
    int SendBuffer(int index);
    void PurgeList();

    // [about ms] ticks times 16, 31 bits.
    static int32_t Time();
    static void SoundCallBack(SndChannel* channel, SndCommand* command);

    static SoundPlayerLinks links;

    CSound sound; // the output: format, frames per buffer, offline: buffer 0
    int32_t deviceOpen = 0;
    CSoundChannel* channels = nullptr; // in order of addition
    int32_t bufferMillis = 0;          // [ms] 16.16
    int32_t silentBuffers = 0;
    int32_t bufferLength44 = 2048;
    int32_t bufferCount = 2;
    int32_t bufferFrames = 0;
    int32_t bufferBytes = 0;
    uint8_t* buffers[2] = {};
    int32_t scratchBytes = 0;
    int32_t scratchNext = 0;
    uint8_t* scratch[8] = {};
    SndChannel* sndChannel = nullptr;
    ExtSoundHeader headers[2] = {};
    SndCallBackProcPtr callback = &CSoundMix::SoundCallBack;
    MPCriticalSection section;
    int32_t offline = 0;

private:
    void CloseDevice();
    // Fills dest (when there is one) with the channel's next frames in its decoded format.
    void FillEvent(CSoundChannel* channel, uint8_t* dest, int32_t frames, int decodedFormat);
    void FillStream(CSoundChannel* channel, uint8_t* dest, int32_t frames, int decodedFormat, int index);
    void HoldLastFrame(uint8_t* dest, int32_t sourceFrames, int sourceShift) const;
    void MixSources(int index, uint8_t* const* sources, int count);
};

// The one mixer every live sound of the program plays through; built on first use.
CSoundMix& theSoundMix();
