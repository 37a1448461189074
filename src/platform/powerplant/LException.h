#pragma once

#include <cstdint>

// The class library's exception: thrown by value, carrying a toolbox error or four-character code.
class LException {
public:
    explicit LException(int32_t errorCode) : m_errorCode(errorCode) {}
    int32_t GetErrorCode() const { return m_errorCode; }

private:
    int32_t m_errorCode;
};
