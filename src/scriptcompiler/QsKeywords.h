#pragma once

#include "imported/coretypes/char16.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

// FNV-1a over the units of a UTF-16 string.
struct QsStringHash {
    size_t operator()(const char16string& text) const noexcept {
        size_t hash = 1469598103934665603ull;
        for (unsigned short c : text)
            hash = (hash ^ c) * 1099511628211ull;
        return hash;
    }
};

template <class Value> using QsStringMap = std::unordered_map<char16string, Value, QsStringHash>;

// Token kinds of the keywords, after the operator kinds of the tokenizer.
enum QsKeywordCode : int {
    kQsKeywordAnd = 523,
    kQsKeywordOr = 524,
    kQsKeywordIf = 525,
    kQsKeywordWhile = 526,
    kQsKeywordIn = 527,
    kQsKeywordFor = 528,
    kQsKeywordDo = 529,
    kQsKeywordBreak = 530,
    kQsKeywordElse = 531,
    kQsKeywordThis = 532,
    kQsKeywordTypeof = 533,
    kQsKeywordAdd = 534,
    kQsKeywordEq = 535,
    kQsKeywordNe = 536,
    kQsKeywordLe = 537,
    kQsKeywordGe = 538,
    kQsKeywordLt = 539,
    kQsKeywordGt = 540,
    kQsKeywordNot = 541,
    kQsKeywordVoid = 542,
    kQsKeywordNew = 543,
    kQsKeywordDelete = 544,
    kQsKeywordVar = 545,
    kQsKeywordReturn = 546,
    kQsKeywordFunction = 547,
    kQsKeywordOnClipEvent = 548,
    kQsKeywordTellTarget = 549,
    kQsKeywordOn = 550,
    kQsKeywordIfFrameLoaded = 551,
    kQsKeywordContinue = 553,
    kQsKeywordSwitch = 554,
    kQsKeywordWith = 555,
    kQsKeywordTry = 556,
    kQsKeywordCatch = 557,
    kQsKeywordThrow = 558,
    kQsKeywordDefault = 565,
    kQsKeywordCase = 566,
    kQsKeywordInstanceof = 571,
    kQsKeywordClass = 572,
    kQsKeywordExtends = 573,
    kQsKeywordPublic = 574,
    kQsKeywordPrivate = 575,
    kQsKeywordStatic = 576,
    kQsKeywordInterface = 577,
    kQsKeywordImplements = 578,
    kQsKeywordImport = 579,
    kQsKeywordDynamic = 580,
    kQsKeywordIntrinsic = 581,
    kQsKeywordFinally = 582,
    kQsKeywordPackage = 585,
    kQsKeywordConst = 586,
    kQsKeywordNamespace = 587,
    kQsKeywordProtected = 588,
    kQsKeywordForEach = 589,
    kQsKeywordOverride = 590,
};

// Codes of the built-in functions and actions, in the order of the name table; the event names
// of handlers share the table.
enum QsBuiltInCode : int {
    kQsBuiltInGotoAndStop = 0,
    kQsBuiltInGotoAndPlay = 1,
    kQsBuiltInPrevFrame = 2,
    kQsBuiltInNextFrame = 3,
    kQsBuiltInPrevScene = 4,
    kQsBuiltInNextScene = 5,
    kQsBuiltInToggleHighQuality = 6,
    kQsBuiltInStopAllSounds = 7,
    kQsBuiltInPlay = 8,
    kQsBuiltInStop = 9,
    kQsBuiltInFSCommand = 10,
    kQsBuiltInTrace = 11,
    kQsBuiltInStartDrag = 12,
    kQsBuiltInStopDrag = 13,
    kQsBuiltInDuplicateMovieClip = 14,
    kQsBuiltInRemoveMovieClip = 15,
    kQsBuiltInSet = 16,
    kQsBuiltInSetProperty = 17,
    kQsBuiltInPress = 18,
    kQsBuiltInRelease = 19,
    kQsBuiltInReleaseOutside = 20,
    kQsBuiltInRollOut = 21,
    kQsBuiltInRollOver = 22,
    kQsBuiltInDragOver = 23,
    kQsBuiltInDragOut = 24,
    kQsBuiltInGetURL = 25,
    kQsBuiltInLoadMovie = 26,
    kQsBuiltInLoadMovieNum = 27,
    kQsBuiltInLoadVariables = 28,
    kQsBuiltInLoadVariablesNum = 29,
    kQsBuiltInUnloadMovie = 30,
    kQsBuiltInUnloadMovieNum = 31,
    kQsBuiltInPrint = 32,
    kQsBuiltInPrintAsBitmap = 33,
    kQsBuiltInPrintNum = 34,
    kQsBuiltInPrintAsBitmapNum = 35,
    kQsBuiltInLoad = 36,
    kQsBuiltInEnterFrame = 37,
    kQsBuiltInUnload = 38,
    kQsBuiltInMouseMove = 39,
    kQsBuiltInMouseDown = 40,
    kQsBuiltInMouseUp = 41,
    kQsBuiltInKeyDown = 42,
    kQsBuiltInKeyUp = 43,
    kQsBuiltInData = 44,
    kQsBuiltInCall = 45,
    kQsBuiltInGet = 47,
    kQsBuiltInEval = 48,
    kQsBuiltInSubstring = 49,
    kQsBuiltInMBSubstring = 50,
    kQsBuiltInInt = 51,
    kQsBuiltInLength = 52,
    kQsBuiltInMBLength = 53,
    kQsBuiltInRandom = 54,
    kQsBuiltInGetProperty = 55,
    kQsBuiltInOrd = 56,
    kQsBuiltInChr = 57,
    kQsBuiltInMBOrd = 58,
    kQsBuiltInMBChr = 59,
    kQsBuiltInGetVersion = 61,
    kQsBuiltInTargetPath = 62,
    kQsBuiltInNumber = 63,
    kQsBuiltInString = 64,
    kQsBuiltInGetTimer = 66,
    kQsBuiltInInitialize = 67,
    kQsBuiltInConstruct = 68,
    kQsBuiltInFSCommand2 = 69,
};

// Keyword token codes (case-sensitive) and built-in function codes (letter case ignored).
class QsKeywords {
public:
    static QsKeywords& GetInstance();
    static void Shutdown();

    bool LookupKeyword(const char16string& word, int& code) const;
    bool LookupFunction(const char16string& name, int& code) const;
    bool GetKeyword(int code, char16string& word) const;
    bool GetFunction(int code, char16string& name) const;

    void AddKeyword(int code, const char16string& word);
    void AddFunction(int code, const char16string& name);

private:
    QsKeywords();

    QsStringMap<int> m_keywords;
    std::unordered_map<int, char16string> m_keywordNames;
    QsStringMap<int> m_functions; // lower-case keys
    std::unordered_map<int, char16string> m_functionNames;
    static std::unique_ptr<QsKeywords> s_instance;
};

// ASCII letters folded to lower case.
char16string QsFoldCase(const char16string& text);
// A UTF-16 copy of ASCII text.
char16string QsWide(const char* ascii);
