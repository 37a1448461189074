#pragma once

#include <cstdint>

// The MPEG audio Layer III kit (MPEG 1, 2 and 2.5): input is handed over in pieces, output comes
// one MPEG frame at a time as interleaved 16-bit samples. Result codes whose top two bits are 00
// or 01 are successes.
struct MP3DEC;
using MP3DEC_HANDLE = MP3DEC*;

constexpr uint32_t MP3DEC_OK = 0;
constexpr uint32_t MP3DEC_NEED_INPUT = 0x81010001;      // no whole frame buffered yet
constexpr uint32_t MP3DEC_END = 0x81010002;             // input ended and everything is decoded
constexpr uint32_t MP3DEC_NEED_INPUT_SYNC = 0x81010003; // still looking for a frame header
constexpr uint32_t MP3DEC_END_NO_FRAME = 0x81010004;    // input ended without a single frame
constexpr uint32_t MP3DEC_OUTPUT_TOO_SMALL = 0xC1010001;
constexpr uint32_t MP3DEC_FRAME_ERROR = 0xC1010002; // the codec refused a frame
constexpr uint32_t MP3DEC_OPEN_ERROR = 0xC1010003;

// [bytes] of input the decoder buffers; GetInputFree answers what of it is free.
constexpr int32_t MP3DEC_INPUT_CAPACITY = 16384;

// A Layer III frame header.
struct MP3DEC_FRAME_INFO {
    int32_t sampleRate; // [Hz]
    int32_t channels;
    int32_t samplesPerFrame; // per channel
    int32_t frameBytes;      // the whole frame, header included
};

uint32_t mp3decOpen(MP3DEC_HANDLE* handle);
// Forgets buffered input and decoder state.
uint32_t mp3decReset(MP3DEC_HANDLE handle);
uint32_t mp3decFill(MP3DEC_HANDLE handle, const uint8_t* input, int32_t bytes, int32_t* taken);
uint32_t mp3decGetInputFree(MP3DEC_HANDLE handle, int32_t* free);
uint32_t mp3decDecode(MP3DEC_HANDLE handle, uint8_t* output, int32_t outputSize, int32_t* written);
uint32_t mp3decSetInputEof(MP3DEC_HANDLE handle);
// The header of the frame the last successful mp3decDecode gave.
uint32_t mp3decGetFrameInfo(MP3DEC_HANDLE handle, MP3DEC_FRAME_INFO* info);
uint32_t mp3decClose(MP3DEC_HANDLE handle);

// False unless the 4 bytes start a valid Layer III header (free-format bit rates included).
bool mp3decParseHeader(const uint8_t* bytes, MP3DEC_FRAME_INFO* info);
