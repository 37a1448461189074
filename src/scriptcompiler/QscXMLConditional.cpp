#include "scriptcompiler/QscXMLConditional.h"

#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QscXMLTag.h"

bool QscXMLConditional::Check(const QscXMLTag& tag) {
    bool skipping = m_skipDepth != -1;
    if (tag.kind != QscXMLTag::kElement)
        return !skipping;
    if (tag.name == QsWide("/ifdef")) {
        if (m_depth > 0) {
            --m_depth;
            if (m_depth < m_skipDepth)
                m_skipDepth = -1;
        }
        return false;
    }
    if (tag.name == QsWide("ifdef")) {
        ++m_depth;
        if (skipping)
            return false;
        const char16string language = QsWide("language");
        const char16string mode = QsWide("mode");
        if (const unsigned short* list = tag.GetAttr(language.c_str())) {
            if (!CheckLanguageCodes(list))
                m_skipDepth = m_depth;
        } else if (tag.GetAttr(mode.c_str())) {
            m_skipDepth = m_depth;
        }
        return false;
    }
    return !skipping;
}

bool QscXMLConditional::CheckLanguageCodes(const unsigned short* list) {
    if (!list)
        return false;
    bool negated = *list == '!';
    if (negated)
        ++list;
    bool matched = false;
    char16string codes(list);
    for (size_t start = 0; start <= codes.size() && !matched;) {
        size_t comma = codes.find(',', start);
        size_t end = comma == char16string::npos ? codes.size() : comma;
        matched = SystemIsLanguage(codes.substr(start, end - start).c_str());
        start = end + 1;
    }
    return matched != negated;
}
