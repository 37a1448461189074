#include "utility/strings/EncodingDetector.h"

#include "utility/strings/CPelmUnicodeConverter.h"

#include <iterator>

bool UTF8Detector::ScanByte(unsigned short byte) {
    switch (m_state) {
    case 0:
        if (byte < 0x80) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
                m_verdict = kTextEncodingUTF8;
            }
        } else if (byte >= 0xC0 && byte <= 0xDF) {
            m_verdict = kTextEncodingUTF8;
            m_state = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_verdict = kTextEncodingUTF8;
            m_state = 2;
        } else {
            m_verdict = kUnknown;
            m_state = 4;
        }
        break;
    case 1:
    case 2:
    case 3:
        if (byte >= 0x80 && byte <= 0xBF) {
            m_state = m_state == 2 ? 3 : 0;
        } else {
            m_verdict = kUnknown;
            m_state = 4;
        }
        break;
    default:
        break;
    }
    return true;
}

bool JapaneseDetector::ScanByte(unsigned short byte) {
    auto decide = [this](TextEncoding encoding) {
        m_verdict = encoding;
        m_state = 5;
    };
    bool sjisLead = (byte >= 0x81 && byte <= 0x8D) || (byte >= 0x8F && byte <= 0x9F);
    switch (m_state) {
    case 0:
        if (byte == 0x1B) {
            decide(kTextEncodingISO_2022_JP);
        } else if (sjisLead) {
            decide(kTextEncodingShiftJIS);
        } else if (byte == 0x8E) {
            m_state = 1;
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            m_state = 4;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_state = 2;
        } else if (byte >= 0xF0 && byte <= 0xFE) {
            decide(kTextEncodingEUC_JP);
        }
        break;
    case 1:
        if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xA0) ||
            (byte >= 0xE0 && byte <= 0xFC)) {
            decide(kTextEncodingShiftJIS);
        }
        break;
    case 2:
        if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xA0)) {
            decide(kTextEncodingShiftJIS);
        } else if (byte == 0xFD || byte == 0xFE) {
            decide(kTextEncodingEUC_JP);
        }
        break;
    case 4:
        if (byte >= 0xF0 && byte <= 0xFE) {
            decide(kTextEncodingEUC_JP);
            break;
        }
        if (byte < 0xE0 || byte > 0xEF) {
            break;
        }
        m_state = 3;
        [[fallthrough]];
    case 3:
        if (sjisLead) {
            decide(kTextEncodingShiftJIS);
        } else if (byte == 0xFD || byte == 0xFE) {
            decide(kTextEncodingEUC_JP);
        }
        break;
    default:
        break;
    }
    return true;
}

bool MetaTagDetector::LookUpValue() {
    TextEncoding encoding = kUnknown;
    if (m_valueLength > 0 &&
        CPelmUnicodeConverter::GetEncodingFromCharsetName(m_value, m_valueLength, encoding)) {
        m_verdict = encoding;
        return true;
    }
    m_state = 0;
    return false;
}

bool MetaTagDetector::ScanByte(unsigned short byte) {
    unsigned short lower = byte >= 'A' && byte <= 'Z' ? (unsigned short)(byte + 32) : byte;
    switch (m_state) {
    case 0:
        if (byte == '<') {
            m_state = 1;
        }
        break;
    case 1:
        if (byte == '/') {
            m_state = 2;
        } else if (lower == 'm') {
            m_state = 3;
            m_keyword = "eta";
        } else if (byte == '!') {
            m_state = 8;
            m_keyword = "--";
        } else {
            m_state = 0;
        }
        break;
    case 2:
        if (lower == 'h') {
            m_state = 4;
            m_keyword = "ead>";
        } else {
            m_state = 0;
        }
        break;
    case 3:
    case 4:
    case 8:
        if (*m_keyword == 0) {
            m_state = m_state == 3 ? 5 : m_state == 4 ? 9 : 0;
        } else if (lower == (unsigned char)*m_keyword) {
            ++m_keyword;
        } else {
            m_state = 0;
        }
        break;
    case 5:
        if (lower == 'c') {
            m_state = 6;
            m_keyword = "harset";
        } else if (byte == '>') {
            m_state = 0;
        }
        break;
    case 6:
        if (*m_keyword == 0) {
            if (byte == '=') {
                m_state = 7;
                m_valueLength = 0;
            } else {
                m_state = 5;
            }
        } else if (lower == (unsigned char)*m_keyword) {
            ++m_keyword;
        } else {
            m_state = 5;
        }
        break;
    case 7:
        if ((byte == '"' || byte == '\'') && m_valueLength == 0) {
            break;
        }
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '"' || byte == '\'' ||
            byte == '>') {
            return !LookUpValue();
        }
        if (m_valueLength == int(std::size(m_value))) {
            return !LookUpValue();
        }
        m_value[m_valueLength++] = byte;
        break;
    default:
        break;
    }
    return true;
}
