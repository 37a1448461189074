#pragma once

#include <cstdint>

class CSampleBuffer;

// The sound format code: the low byte is the movie's sound-format byte, -1 stands for no format.
enum {
    sndStereo = 0x01,
    snd16Bit = 0x02,
    sndRateMask = 0x0C,
    sndCompressMask = 0xF0,
    sndCompressNone = 0x00,
    sndCompressADPCM = 0x10,
    sndCompressMP3 = 0x20,
    sndCompressNoneI = 0x30, // little-endian, read like sndCompressNone
    sndCompressNelly8 = 0x50,
    sndCompressNelly = 0x60,
    snd5K = 0x00,
    snd11K = 0x04,
    snd22K = 0x08,
    snd44K = 0x0C,
};

// Indexed by the rate code: the right shift from 44,100 Hz samples to frames, and the rate the
// output header carries (5,512 for 5,512.5 Hz).
extern const int kRateShiftTable[4];
extern const int kRateTable[4];

inline int RateCode(int format) {
    return (format & sndRateMask) >> 2;
}
inline int RateShift(int format) {
    return kRateShiftTable[RateCode(format)];
}
inline int BytesPerBlock(int format) {
    return ((format & snd16Bit) ? 2 : 1) * ((format & sndStereo) ? 2 : 1);
}

// The higher and lower of two formats: flags combined, the rate field the higher (lower) rate.
int MaxSoundFormat(int a, int b);
int MinSoundFormat(int a, int b);

// The common chunk of an AIFF file with its fields in host order; sampleRate is the 80-bit
// extended float as stored.
struct CommonChunk {
    int16_t numChannels;
    uint32_t numSampleFrames;
    int16_t sampleSize;
    uint8_t sampleRate[10];
};
struct ExtCommonChunk : CommonChunk {
    uint32_t compressionType;
};

// A block of sound data and its format: uncompressed frames, or compressed bytes.
class CSound {
public:
    uint8_t noCopy = 0; // ReadSamples counts frames without copying them
    int32_t format = 0;
    int32_t sampleCount = 0;               // frames; for a stream, the frames of one block
    uint8_t* samples = nullptr;            // malloc'ed when the sound owns it
    int32_t dataLength = 0;                // [bytes] of compressed data
    int32_t delay = 0;                     // frames dropped from the start of decoded MP3 data
    CSampleBuffer* sampleBuffer = nullptr; // owned

    void Init();
    // Copies the description; the data pointers become null.
    void InitFrom(const CSound& other);
    // 1 for 8- or 16-bit, mono or stereo data; 0 (record untouched) otherwise.
    int InitFrom(const CommonChunk* chunk);
    int InitFrom(const ExtCommonChunk* chunk);
    // rate: [Hz] 16.16, exactly 5512.5, 11025, 22050 or 44100. Anything else clears the record and
    // answers 0.
    int InitFrom(uint32_t rate, int channels, int bits);

    uint8_t* GetSamples() const;
    bool IsLoaded() const { return GetSamples() != nullptr; }
    void SetSamples(void* data) { samples = static_cast<uint8_t*>(data); }
    void SetSampleBuffer(CSampleBuffer* buffer) { sampleBuffer = buffer; }
    void FreeSamples();

    int BytesPerBlock() const { return ::BytesPerBlock(format); }
    int RateShift() const { return ::RateShift(format); }
    int Compression() const { return format & sndCompressMask; }
    bool IsCompressed() const;
    int32_t SizeBytes() const;
    // [bytes] of data the decoders may read: dataLength when set, else the frames' bytes.
    int64_t DataBytes() const;

    // Copies up to byteCount bytes of whole frames from startFrame on, never past the data; answers
    // the frames taken.
    int32_t ReadSamples(void* destination, int32_t byteCount, int32_t startFrame) const;
};
