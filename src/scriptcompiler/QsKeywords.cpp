#include "scriptcompiler/QsKeywords.h"

std::unique_ptr<QsKeywords> QsKeywords::s_instance;

char16string QsFoldCase(const char16string& text) {
    char16string folded = text;
    for (auto& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned short>(c + 32);
    }
    return folded;
}

char16string QsWide(const char* ascii) {
    char16string out;
    for (; *ascii; ++ascii)
        out.push_back(static_cast<unsigned char>(*ascii));
    return out;
}

QsKeywords& QsKeywords::GetInstance() {
    if (!s_instance)
        s_instance.reset(new QsKeywords());
    return *s_instance;
}

void QsKeywords::Shutdown() {
    s_instance.reset();
}

QsKeywords::QsKeywords() {
    static const struct {
        int code;
        const char* word;
    } kKeywords[] = {
        {523, "and"},
        {524, "or"},
        {525, "if"},
        {526, "while"},
        {527, "in"},
        {528, "for"},
        {529, "do"},
        {530, "break"},
        {531, "else"},
        {532, "this"},
        {533, "typeof"},
        {534, "add"},
        {535, "eq"},
        {536, "ne"},
        {537, "le"},
        {538, "ge"},
        {539, "lt"},
        {540, "gt"},
        {541, "not"},
        {542, "void"},
        {543, "new"},
        {544, "delete"},
        {545, "var"},
        {546, "return"},
        {547, "function"},
        {548, "onClipEvent"},
        {549, "tellTarget"},
        {550, "on"},
        {551, "ifFrameLoaded"},
        {553, "continue"},
        {554, "switch"},
        {555, "with"},
        {556, "try"},
        {557, "catch"},
        {558, "throw"},
        {565, "default"},
        {566, "case"},
        {571, "instanceof"},
        {572, "class"},
        {573, "extends"},
        {574, "public"},
        {575, "private"},
        {576, "static"},
        {577, "interface"},
        {578, "implements"},
        {579, "import"},
        {580, "dynamic"},
        {581, "intrinsic"},
        {582, "finally"},
        {585, "package"},
        {586, "const"},
        {587, "namespace"},
        {588, "protected"},
        {589, "for each"},
        {590, "override"},
    };
    for (const auto& k : kKeywords)
        AddKeyword(k.code, QsWide(k.word));
    static const char* const kFunctions[] = {"gotoAndStop",
                                             "gotoAndPlay",
                                             "prevFrame",
                                             "nextFrame",
                                             "prevScene",
                                             "nextScene",
                                             "toggleHighQuality",
                                             "stopAllSounds",
                                             "play",
                                             "stop",
                                             "fscommand",
                                             "trace",
                                             "startDrag",
                                             "stopDrag",
                                             "duplicateMovieClip",
                                             "removeMovieClip",
                                             "set",
                                             "setProperty",
                                             "press",
                                             "release",
                                             "releaseOutside",
                                             "rollOut",
                                             "rollOver",
                                             "dragOver",
                                             "dragOut",
                                             "getURL",
                                             "loadMovie",
                                             "loadMovieNum",
                                             "loadVariables",
                                             "loadVariablesNum",
                                             "unloadMovie",
                                             "unloadMovieNum",
                                             "print",
                                             "printAsBitmap",
                                             "printNum",
                                             "printAsBitmapNum",
                                             "load",
                                             "enterFrame",
                                             "unload",
                                             "mouseMove",
                                             "mouseDown",
                                             "mouseUp",
                                             "keyDown",
                                             "keyUp",
                                             "data",
                                             "call",
                                             nullptr,
                                             "get",
                                             "eval",
                                             "substring",
                                             "mbsubstring",
                                             "int",
                                             "length",
                                             "mblength",
                                             "random",
                                             "getProperty",
                                             "ord",
                                             "chr",
                                             "mbord",
                                             "mbchr",
                                             nullptr,
                                             "getVersion",
                                             "targetPath",
                                             "Number",
                                             "String",
                                             nullptr,
                                             "getTimer",
                                             "initialize",
                                             "construct",
                                             "fscommand2"};
    int code = 0;
    for (const char* name : kFunctions) {
        if (name)
            AddFunction(code, QsWide(name));
        ++code;
    }
}

void QsKeywords::AddKeyword(int code, const char16string& word) {
    m_keywords[word] = code;
    m_keywordNames[code] = word;
}

void QsKeywords::AddFunction(int code, const char16string& name) {
    m_functions[QsFoldCase(name)] = code;
    m_functionNames[code] = name;
}

bool QsKeywords::LookupKeyword(const char16string& word, int& code) const {
    auto it = m_keywords.find(word);
    if (it == m_keywords.end())
        return false;
    code = it->second;
    return true;
}

bool QsKeywords::LookupFunction(const char16string& name, int& code) const {
    auto it = m_functions.find(QsFoldCase(name));
    if (it == m_functions.end())
        return false;
    code = it->second;
    return true;
}

bool QsKeywords::GetKeyword(int code, char16string& word) const {
    auto it = m_keywordNames.find(code);
    if (it == m_keywordNames.end())
        return false;
    word = it->second;
    return true;
}

bool QsKeywords::GetFunction(int code, char16string& name) const {
    auto it = m_functionNames.find(code);
    if (it == m_functionNames.end())
        return false;
    name = it->second;
    return true;
}
