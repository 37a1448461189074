#pragma once

#include <cstdint>

// Where a compressor sends its bytes one at a time; the movie writer's tag recorder is one.
class RecorderByteSink {
public:
    virtual ~RecorderByteSink() = default;
    virtual void PutByte(uint8_t byte) = 0;
};
