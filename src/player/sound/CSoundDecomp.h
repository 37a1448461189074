#pragma once

#include <cstdint>

class CSound;

// Turns a sound's data into 16-bit frames (uncompressed data: frames of its own sample size),
// interleaved for stereo. Every decoder stops at the end of the sound's data and gives silence
// past it.
class CSoundDecomp {
public:
    virtual ~CSoundDecomp() = default;

    // Starts a pass over the sound's data; reset asks for a fresh decoder state.
    virtual void Setup(CSound* sound, int reset);
    // Writes frames to the destination, or with a null destination advances by them.
    virtual void Decompress(void* destination, int32_t frames);

protected:
    virtual void SetupSelf(CSound* sound, int reset);
    // [bytes] of the current sound's data.
    int64_t DataBytes() const;

    const uint8_t* src = nullptr;
    CSound* snd = nullptr;
};

// A new decompressor for the compression bits of a format code (format & 0xF0), or null.
CSoundDecomp* CreateDecompressor(int compression);
