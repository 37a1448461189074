#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstdint>

// The sampled-sound part of the Sound Manager: a channel that plays buffers described by extended
// sound headers and reports each one through a completion routine on the audio thread.

constexpr int16_t sampledSynth = 5;
constexpr int32_t initMono = 0x0080;
constexpr int32_t initStereo = 0x00C0;
constexpr int32_t initNoInterp = 0x0004;

constexpr uint16_t nullCmd = 0;
constexpr uint16_t callBackCmd = 13;
constexpr uint16_t bufferCmd = 81;

constexpr uint8_t extSH = 0xFF; // the extended header's encoding

struct SndCommand {
    uint16_t cmd;
    int16_t param1;
    intptr_t param2; // a pointer for bufferCmd; anything for callBackCmd
};

struct SndChannel;
using SndChannelPtr = SndChannel*;
using SndCallBackProcPtr = void (*)(SndChannelPtr chan, SndCommand* cmd);

struct ExtSoundHeader {
    uint8_t* samplePtr;
    uint32_t numChannels;
    uint32_t sampleRate; // [Hz] unsigned 16.16
    uint32_t loopStart;
    uint32_t loopEnd;
    uint8_t encode;
    uint8_t baseFrequency;
    uint32_t numFrames;
    uint32_t markerChunk;
    uint32_t instrumentChunks;
    uint32_t AESRecording;
    uint16_t sampleSize; // [bits]
};

// The format of the output is taken from the first buffer's header.
OSErr SndNewChannel(SndChannelPtr* chan, int16_t synth, int32_t init, SndCallBackProcPtr userRoutine);
// Only bufferCmd and callBackCmd are understood; both are queued, never waited for.
OSErr SndDoCommand(SndChannelPtr chan, const SndCommand* cmd, bool noWait);
// With quietNow, queued commands are dropped and playing stops at once.
OSErr SndDisposeChannel(SndChannelPtr chan, bool quietNow);
