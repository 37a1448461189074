#include "utility/strings/TECConverter.h"

TECConverter::~TECConverter() {
    DisposeConverter();
}

void TECConverter::DisposeConverter() {
    if (m_converter != nullptr) {
        TECDisposeConverter(m_converter);
        m_converter = nullptr;
    }
}

bool TECConverter::SameEncodings(TextEncodingBase inBase, TextEncodingVariant inVariant,
                                 TextEncodingFormat inFormat, TextEncodingBase outBase,
                                 TextEncodingVariant outVariant, TextEncodingFormat outFormat) const {
    return inBase == m_inBase && inVariant == m_inVariant && inFormat == m_inFormat && outBase == m_outBase &&
           outVariant == m_outVariant && outFormat == m_outFormat;
}

OSStatus TECConverter::SetInputOutputEncodings(TextEncodingBase inBase, TextEncodingVariant inVariant,
                                               TextEncodingFormat inFormat, TextEncodingBase outBase,
                                               TextEncodingVariant outVariant, TextEncodingFormat outFormat) {
    if (m_converter != nullptr &&
        SameEncodings(inBase, inVariant, inFormat, outBase, outVariant, outFormat)) {
        return 0;
    }
    m_inBase = inBase;
    m_inVariant = inVariant;
    m_inFormat = inFormat;
    m_outBase = outBase;
    m_outVariant = outVariant;
    m_outFormat = outFormat;
    return CreateConverter();
}

OSStatus TECConverter::CreateConverter() {
    DisposeConverter();
    return TECCreateConverter(&m_converter, CreateTextEncoding(m_inBase, m_inVariant, m_inFormat),
                              CreateTextEncoding(m_outBase, m_outVariant, m_outFormat));
}
