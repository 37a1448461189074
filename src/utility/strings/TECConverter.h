#pragma once

#include "platform/toolbox/text/TextEncodingConverter.h"

// A general converter between two text encodings, remade only when the encodings change.
class TECConverter {
public:
    TECConverter() = default;
    virtual ~TECConverter();
    TECConverter(const TECConverter&) = delete;
    TECConverter& operator=(const TECConverter&) = delete;

    // 0 and the converter kept when nothing changed; otherwise the status of making a new one
    // (none is left when that fails).
    virtual OSStatus SetInputOutputEncodings(TextEncodingBase inBase, TextEncodingVariant inVariant,
                                             TextEncodingFormat inFormat, TextEncodingBase outBase,
                                             TextEncodingVariant outVariant, TextEncodingFormat outFormat);
    OSStatus CreateConverter();
    TECObjectRef GetConverter() const { return m_converter; }

protected:
    bool SameEncodings(TextEncodingBase inBase, TextEncodingVariant inVariant, TextEncodingFormat inFormat,
                       TextEncodingBase outBase, TextEncodingVariant outVariant,
                       TextEncodingFormat outFormat) const;

private:
    void DisposeConverter();

    TECObjectRef m_converter = nullptr;
    TextEncodingBase m_inBase = 0;
    TextEncodingVariant m_inVariant = 0;
    TextEncodingFormat m_inFormat = 0;
    TextEncodingBase m_outBase = 0;
    TextEncodingVariant m_outVariant = 0;
    TextEncodingFormat m_outFormat = 0;
};
