#include "utility/xml/XMLConditional.h"

#include "utility/strings/LangPicker.h"
#include "utility/strings/UTFMap.h"
#include "utility/xml/XMLError.h"
#include "utility/xml/XMLTag.h"

CMapStringToPtr XMLConditional::s_ifdefMap;

void XMLConditional::InitMap() {
    static const char16_t* const kFeatures[] = {
        u"FEATURE_SWITCH_AND_STRICT_EQUALITY",
        u"FEATURE_INTERVAL_FUNCS",
        u"FEATURE_OBJECT_MODEL",
        u"FEATURE_EVENT_MODEL",
        u"FEATURE_TEXTFIELD_OBJECT",
        u"FEATURE_XML_ENHANCEMENTS",
        u"FEATURE_XML_ACTIONS_TOOLBOX",
        u"FEATURE_STICKY_ACTIONS_MODE",
        u"FEATURE_SCRIPTABLE_CLIPPING",
        u"FEATURE_CAPABILITIES",
        u"FEATURE_PEWTER_API",
        u"FEATURE_DRAWING_API",
        u"FEATURE_SOUND_COMPLETION_EVENT",
        u"FEATURE_RESIZABLE_MOVIE_LAYOUT",
        u"FEATURE_CUSTOM_ACTIONS",
        u"FEATURE_ZIV",
        u"FEATURE_LOAD_IMAGES",
        u"FEATURE_VIDEO_STREAM",
        u"FEATURE_LIVE_PREVIEW",
        u"FEATURE_ACCESSIBILITY",
        u"FEATURE_EXCEPTIONS",
        u"FEATURE_QS2",
    };
    if (!s_ifdefMap.IsEmpty())
        return;
    for (const char16_t* name : kFeatures)
        s_ifdefMap.SetAt(reinterpret_cast<const unsigned short*>(name), nullptr);
}

bool XMLConditional::Check(const XMLTag& tag) {
    const bool skipping = m_skipDepth != -1;
    if (tag.m_kind != XMLTag::kElement)
        return !skipping;
    if (tag.m_name == u"ifdef") {
        ++m_depth;
        CString value;
        void* unused = nullptr;
        if (tag.GetAttr(reinterpret_cast<const unsigned short*>(u"language"), value)) {
            if (!skipping && !CheckLanguageCodes(value))
                m_skipDepth = m_depth;
        } else if (tag.GetAttr(reinterpret_cast<const unsigned short*>(u"mode"), value)) {
            if (!skipping && !s_ifdefMap.Lookup(value, unused))
                m_skipDepth = m_depth;
        } else if (m_pError != nullptr) {
            m_pError->AddError(&tag, XMLError::kExpectedAttribute,
                               reinterpret_cast<const unsigned short*>(u"ifdef"),
                               reinterpret_cast<const unsigned short*>(u"mode"));
        }
        return false;
    }
    if (tag.m_name == u"/ifdef") {
        if (m_depth > 0) {
            --m_depth;
            if (m_depth < m_skipDepth)
                m_skipDepth = -1;
        }
        return false;
    }
    return !skipping;
}

bool XMLConditional::CheckLanguageCodes(const CString& list) {
    CString codes = list;
    const bool negate = !codes.IsEmpty() && codes[0] == '!';
    if (negate)
        codes = codes.Mid(1);
    bool found = false;
    for (int start = 0; !found;) {
        const int comma = codes.Find(',', start);
        found = SystemIsLanguage(comma < 0 ? codes.Mid(start) : codes.Mid(start, comma - start));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return found != negate;
}

bool XMLConditional::SystemIsLanguage(const CString& code) {
    if (code.IsEmpty())
        return true;
    CString system = LangPicker::GetInstance().GetUILangCode();
    if (code.GetLength() != 5) {
        CString iso;
        if (UTFMap::GetLangFrISOTable(4, system, iso) == -1)
            iso = u"en";
        system = iso;
    }
    CString wanted = code;
    wanted.MakeLower();
    system.MakeLower();
    return wanted == system;
}
