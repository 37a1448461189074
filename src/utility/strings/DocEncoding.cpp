#include "utility/strings/DocEncoding.h"

#include "platform/toolbox/text/ScriptManager.h"

DocEncoding encodingInfo;

DocEncoding::DocEncoding() : m_encodings(10), m_names(10) {}

DocEncoding::~DocEncoding() {
    POSITION position = m_encodings.GetStartPosition();
    while (position != nullptr) {
        unsigned long encoding = 0;
        CCharSetDoc* description = nullptr;
        m_encodings.GetNextAssoc(position, encoding, description);
        delete description;
    }
    m_encodings.RemoveAll();
    m_names.RemoveAll();
}

unsigned long DocEncoding::GetDefaultEncoding() {
    switch (GetScriptManagerVariable(smSysScript)) {
    case kTextEncodingMacJapanese:
        return kTextEncodingShiftJIS;
    case kTextEncodingMacChineseTrad:
        return kTextEncodingBig5;
    case kTextEncodingMacKorean:
        return kTextEncodingEUC_KR;
    case kTextEncodingMacChineseSimp:
        return kTextEncodingEUC_CN;
    default:
        return kTextEncodingISOLatin1;
    }
}

uint16_t DocEncoding::GetCharSet(unsigned long encoding) const {
    CCharSetDoc* description = nullptr;
    return m_encodings.Lookup(encoding, description) ? description->GetCharSet() : 0;
}

CCharSetDoc* DocEncoding::LookupCharset(unsigned long charSet) const {
    POSITION position = m_encodings.GetStartPosition();
    while (position != nullptr) {
        CCharSetDoc* description = GetNextEncodingInfo(position);
        if (description->GetEncoding() == charSet) {
            return description;
        }
    }
    return nullptr;
}

CCharSetDoc* DocEncoding::GetNextEncodingInfo(POSITION& position) const {
    if (position == nullptr) {
        return nullptr;
    }
    if (m_encodings.IsEmpty()) {
        position = nullptr;
        return nullptr;
    }
    unsigned long encoding = 0;
    CCharSetDoc* description = nullptr;
    m_encodings.GetNextAssoc(position, encoding, description);
    return description;
}

void DocEncoding::AddEncodingInfo(unsigned long encoding, CCharSetDoc* description) {
    CCharSetDoc* previous = nullptr;
    if (m_encodings.Lookup(encoding, previous)) {
        delete previous;
    }
    m_encodings.SetAt(encoding, description);
}
