#pragma once

#include <cstdint>

// The Nellymoser core: every 64-byte block becomes 256 mono samples.
struct NellyDecoder;

constexpr int kNellyBlockBytes = 64;
constexpr int kNellyBlockSamples = 256;

// Null when the codec is missing.
NellyDecoder* NellyCreateDecoder();
// A block the codec refuses decodes to silence.
void NellyDecodeBlock(NellyDecoder* decoder, const uint8_t input[kNellyBlockBytes],
                      int16_t output[kNellyBlockSamples]);
void NellyDestroyDecoder(NellyDecoder* decoder);
