#pragma once

#include <cstdint>

// The dictionary library's failure: one error code, a four-character code for its own errors.
class ASErrException {
public:
    static constexpr int32_t kBufferTooSmall = 0x42554646;   // 'BUFF': the output does not fit
    static constexpr int32_t kConversionFailed = 0x6875683F; // 'huh?'
    static constexpr int32_t kParameter = 0x5041524D;        // 'PARM': a UTF-8 result does not fit

    explicit ASErrException(int32_t error) : m_error(error) {}
    int32_t GetError() const { return m_error; }

private:
    int32_t m_error;
};
