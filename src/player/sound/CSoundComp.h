#pragma once

#include <cstdint>

class CArchive;
class CSound;
class RecorderByteSink;

// Compresses 8- or 16-bit frames to the movie format's ADPCM. One compressor makes one stream:
// the code-size field opens it, a block header every 4096 frames, Flush ends it.
class CSoundComp {
public:
    // codeBits: 2 to 5.
    CSoundComp(const CSound* sound, int codeBits);
    virtual ~CSoundComp() = default;

    void Compress(const void* samples, int32_t frames);
    void Compress16(const int16_t* samples, int32_t frames);
    void WriteBits(uint32_t value, int n);
    void Flush();

    int32_t stereo = 0;
    int32_t input8Bit = 0;
    int32_t codeBits = 4;
    int32_t frameCount = 0;
    int32_t predicted[2] = {};
    int32_t stepIndex[2] = {};
    int32_t byteCount = 0; // bytes produced

    // The sinks, tried in this order; with none the compressor only counts.
    CArchive* archive = nullptr;
    RecorderByteSink* recorder = nullptr;
    uint8_t* buffer = nullptr; // the caller makes room for every byte
    int32_t bufferLength = 0;

private:
    void PutByte(uint8_t byte);
    void MoveWholeBytes();

    uint32_t bitBuffer = 0; // appended at the low end
    int32_t bitCount = 0;
};
