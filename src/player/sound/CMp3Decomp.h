#pragma once

#include "imported/codecs/Mp3Decoder.h"
#include "player/sound/CSoundDecomp.h"

class CMp3Decomp : public CSoundDecomp {
public:
    CMp3Decomp();
    ~CMp3Decomp() override;

    void Decompress(void* destination, int32_t frames) override;

protected:
    void SetupSelf(CSound* sound, int reset) override;

private:
    // Skips whole MPEG frames by their headers while they end before the frames still wanted.
    void SkipFrames(int64_t& wantedBytes, int frameBytes);
    // Hands the decoder more data; false when nothing could be taken.
    bool FeedInput();
    // Brings freshly decoded output to the sound's channel count; answers its new length.
    int32_t MatchChannels(int32_t written, bool stereo);

    int32_t inputUsed = 0; // bytes of src handed to the decoder
    uint8_t output[8192];
    MP3DEC_HANDLE decoder = nullptr; // null: the sound plays as silence
    int32_t outputLength = 0;
    int32_t outputPos = 0;
};
