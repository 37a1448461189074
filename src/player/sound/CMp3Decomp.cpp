#include "player/sound/CMp3Decomp.h"

#include "player/sound/CSound.h"

#include <algorithm>
#include <cstring>

CMp3Decomp::CMp3Decomp() {
    if (mp3decOpen(&decoder) != MP3DEC_OK)
        decoder = nullptr;
}

CMp3Decomp::~CMp3Decomp() {
    if (decoder)
        mp3decClose(decoder);
}

void CMp3Decomp::SetupSelf(CSound* sound, int reset) {
    outputLength = 0;
    outputPos = 0;
    inputUsed = 0;
    if (reset && decoder)
        mp3decReset(decoder);
    if (sound && sound->delay > 0)
        Decompress(nullptr, sound->delay);
}

void CMp3Decomp::SkipFrames(int64_t& wantedBytes, int frameBytes) {
    const int64_t dataBytes = DataBytes();
    const int32_t delay = std::max(snd->delay, 0);
    // The decoder holds the start of the next frame, just before inputUsed: the skip starts there.
    int32_t room = 0;
    mp3decGetInputFree(decoder, &room);
    int32_t next = std::max(inputUsed - (MP3DEC_INPUT_CAPACITY - room), 0);
    MP3DEC_FRAME_INFO info{};
    bool skipped = false;
    while (next + 4 <= dataBytes && mp3decParseHeader(src + next, &info)) {
        if (info.samplesPerFrame + delay >= wantedBytes / frameBytes || next + info.frameBytes > dataBytes)
            break;
        next += info.frameBytes;
        wantedBytes -= int64_t(info.samplesPerFrame) * frameBytes;
        skipped = true;
    }
    if (skipped) {
        mp3decReset(decoder);
        inputUsed = next;
    }
}

int32_t CMp3Decomp::MatchChannels(int32_t written, bool stereo) {
    // The sound's format decides the layout; a stream that disagrees is mixed down or duplicated.
    MP3DEC_FRAME_INFO info{};
    mp3decGetFrameInfo(decoder, &info);
    auto* samples = reinterpret_cast<int16_t*>(output);
    const int32_t count = written / 2;
    if (info.channels == 1 && stereo && written * 2 <= int32_t(sizeof output)) {
        for (int32_t i = count - 1; i >= 0; --i)
            samples[2 * i] = samples[2 * i + 1] = samples[i];
        return written * 2;
    }
    if (info.channels == 2 && !stereo) {
        for (int32_t i = 0; i < count / 2; ++i)
            samples[i] = int16_t((samples[2 * i] + samples[2 * i + 1]) / 2);
        return written / 2;
    }
    return written;
}

bool CMp3Decomp::FeedInput() {
    int32_t room = 0;
    mp3decGetInputFree(decoder, &room);
    const int64_t left = DataBytes() - inputUsed;
    if (room <= 0)
        return false;
    if (left <= 0) {
        // Everything is handed over: let the decoder finish what it holds.
        mp3decSetInputEof(decoder);
        return true;
    }
    int32_t taken = 0;
    mp3decFill(decoder, src + inputUsed, int32_t(std::min<int64_t>(room, left)), &taken);
    inputUsed += taken;
    return taken > 0;
}

void CMp3Decomp::Decompress(void* destination, int32_t frames) {
    if (frames <= 0)
        return;
    const int frameBytes = snd && (snd->format & sndStereo) ? 4 : 2;
    auto* out = static_cast<uint8_t*>(destination);
    int64_t wanted = int64_t(frames) * frameBytes;
    auto take = [&](int32_t available) {
        const int32_t n = int32_t(std::min<int64_t>(wanted, available));
        if (out) {
            std::memcpy(out, output + outputPos, size_t(n));
            out += n;
        }
        outputPos += n;
        wanted -= n;
    };
    take(outputLength - outputPos);
    while (wanted > 0 && decoder && src) {
        int32_t written = 0;
        const uint32_t result = mp3decDecode(decoder, output, sizeof output, &written);
        if (result == MP3DEC_OK || (result >= 0x41010000 && result <= 0x41010002)) {
            if (written <= 0) {
                mp3decSetInputEof(decoder);
                break;
            }
            outputLength = MatchChannels(written, frameBytes == 4);
            outputPos = 0;
            take(outputLength);
        } else if (result == MP3DEC_NEED_INPUT || result == MP3DEC_NEED_INPUT_SYNC) {
            if (!destination)
                SkipFrames(wanted, frameBytes);
            if (wanted > 0 && !FeedInput()) {
                mp3decSetInputEof(decoder);
                break;
            }
        } else if (result == MP3DEC_END || result == MP3DEC_END_NO_FRAME) {
            break;
        } else {
            mp3decClose(decoder);
            decoder = nullptr;
        }
    }
    if (out && wanted > 0)
        std::memset(out, 0, size_t(wanted));
    if (outputPos >= outputLength)
        outputPos = outputLength = 0;
}
