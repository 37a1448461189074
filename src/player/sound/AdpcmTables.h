#pragma once

#include <cstdint>

// The step sizes and, per code size (2 to 5 bits), the index moves of the movie format's ADPCM.
extern const int32_t kAdpcmStepSize[89];
extern const int8_t* const kAdpcmIndexTables[4];

// Blocks restart the decoder every 4096 frames with a 16-bit sample and a 6-bit index per channel.
constexpr int32_t kAdpcmBlockFrames = 4096;
