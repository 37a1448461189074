#pragma once

#include "platform/toolbox/text/TextCommon.h"

// Detectors are fed a buffer byte by byte and keep a verdict: an encoding, or 0xFFFF while
// none is known.
class EncodingDetector {
public:
    static constexpr TextEncoding kUnknown = 0xFFFF;

    explicit EncodingDetector(TextEncoding verdict) : m_verdict(verdict) {}
    virtual ~EncodingDetector() = default;
    // False when scanning can stop.
    virtual bool ScanByte(unsigned short byte) = 0;
    TextEncoding GetVerdict() const { return m_verdict; }

protected:
    TextEncoding m_verdict;
    int m_state = 0;
};

// UTF-8 as soon as a sequence of two or three bytes (or a control byte) is seen; unknown at
// the first byte that cannot be UTF-8 of at most three bytes; otherwise the default.
class UTF8Detector : public EncodingDetector {
public:
    explicit UTF8Detector(TextEncoding defaultEncoding) : EncodingDetector(defaultEncoding) {}
    bool ScanByte(unsigned short byte) override;
};

// ISO-2022-JP, Shift-JIS or EUC-JP from the byte ranges each uses.
class JapaneseDetector : public EncodingDetector {
public:
    JapaneseDetector() : EncodingDetector(kUnknown) {}
    bool ScanByte(unsigned short byte) override;
};

// The charset of a meta tag in an HTML head; stops at the head's end tag.
class MetaTagDetector : public EncodingDetector {
public:
    MetaTagDetector() : EncodingDetector(kUnknown) {}
    bool ScanByte(unsigned short byte) override;

private:
    bool LookUpValue();

    const char* m_keyword = nullptr; // the rest of the keyword being matched
    unsigned short m_value[256];
    int m_valueLength = 0;
};
