#pragma once

#include <cstdint>

// A sound as the player holds it: samples at a rate, in one or two channels.
struct SSound {
    int32_t rate = 44100; // [samples per second]
    int32_t sampleCount = 0;
    bool stereo = false;
};

// A volume envelope: up to eight points, each a position in samples at 44 kHz and the levels of
// the left and right channels.
struct SoundEnvelope {
    static constexpr int kMaxPoints = 8;
    struct Point {
        uint32_t mark = 0; // [samples at 44 kHz]
        uint16_t level0 = 0;
        uint16_t level1 = 0;
        bool operator==(const Point&) const = default;
    };
    int32_t nPoints = 0;
    Point points[kMaxPoints] = {};
    bool operator==(const SoundEnvelope&) const = default;
};

// One playing sound of the player, shared by reference count: the creator holds the first
// reference, and the last Release deletes it.
class CSoundChannel {
public:
    enum { kStart = 1, kStop = 2 };

    CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    void AddRef() { ++m_refCount; }
    void Release();
    int RefCount() const { return m_refCount; }

    SSound* sound = nullptr; // not owned
    SoundEnvelope envelope;
    int32_t inPoint44 = 0;           // [samples at 44 kHz]
    int32_t outPoint44 = 0x3FFFFFFF; // [samples at 44 kHz]; this value plays to the end
    int32_t loops = 1;
    int32_t syncFlags = 0; // kStart, kStop or 0

private:
    ~CSoundChannel() = default;

    int m_refCount = 1;
};
