#include "framework/application/AfxGlobals.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/SysColor.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {} // namespace

TEST(AfxGlobals, MemoryHandles) {
    EXPECT_EQ(GlobalAlloc(0, 16), nullptr);
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    auto* bytes = static_cast<BYTE*>(GlobalLock(h));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(AfxGlobals, WindowClasses) {
    EXPECT_TRUE(RegisterDefaultClassesForDod2az());
    tagWNDCLASSW info{};
    ASSERT_TRUE(GetClassInfo(nullptr, char16_units(u"AfxMDIFrame42"), &info));
    EXPECT_EQ(info.style, 8u);
    EXPECT_EQ(CString(info.lpszClassName), CString(u"AfxMDIFrame42"));
    EXPECT_FALSE(GetClassInfo(nullptr, char16_units(u"NoSuchClass"), &info));

    EXPECT_EQ(CString(AfxRegisterWndClass(3, nullptr, nullptr, nullptr)), CString(u"Afx:3:0"));
    // The first registration of a name stays.
    const CString name(AfxRegisterWndClass(0x2B, reinterpret_cast<HCURSOR>(1), nullptr, nullptr));
    EXPECT_EQ(name, CString(u"Afx:2b:0"));
    AfxRegisterWndClass(0x2B, reinterpret_cast<HCURSOR>(2), nullptr, nullptr);
    ASSERT_TRUE(GetClassInfo(nullptr, name, &info));
    EXPECT_EQ(info.hCursor, reinterpret_cast<HCURSOR>(1));

    // A background of a system colour plus one becomes a brush of that colour, in the caller's record too.
    // Classes cannot be unregistered, so every run of this test registers a name of its own.
    static int run = 0;
    const CString colourClass(CString(u"ColourClass") + CString(std::to_string(++run).c_str()));
    tagWNDCLASSW wndcls{};
    wndcls.lpszClassName = colourClass;
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));
    ASSERT_TRUE(AfxRegisterClass(&wndcls));
    auto* brush = reinterpret_cast<CBrush*>(wndcls.hbrBackground);
    EXPECT_EQ(brush->m_color, GetSysColor(5));
    ASSERT_TRUE(GetClassInfo(nullptr, colourClass, &info));
    EXPECT_EQ(info.hbrBackground, wndcls.hbrBackground);

    // A second registration of the name changes nothing, the caller's record included.
    tagWNDCLASSW again{};
    again.lpszClassName = colourClass;
    again.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(7 + 1));
    EXPECT_TRUE(AfxRegisterClass(&again));
    EXPECT_EQ(again.hbrBackground, reinterpret_cast<HBRUSH>(uintptr_t(7 + 1)));
    ASSERT_TRUE(GetClassInfo(nullptr, colourClass, &info));
    EXPECT_EQ(info.hbrBackground, wndcls.hbrBackground);
}

TEST(AfxGlobals, RegisteredMessagesIgnoreCase) {
    const UINT first = RegisterWindowMessage(char16_units(u"OrvexTestMessage"));
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(char16_units(u"ORVEXTESTMESSAGE")), first);
    EXPECT_EQ(RegisterWindowMessage(char16_units(u"OrvexOtherMessage")), first + 1);
    const std::u16string longName(300, u'm');
    const std::u16string cut(255, u'M');
    EXPECT_EQ(RegisterWindowMessage(char16_units(longName.c_str())),
              RegisterWindowMessage(char16_units(cut.c_str())));
}

TEST(AfxGlobals, FormatStrings) {
    CString::DefineString("orvex-test", 64001, char16_units(u"%2 before %1, 100% %3"));
    CString::AddStringTableForSearch("orvex-test");
    CString result;
    AfxFormatString2(result, 64001, char16_units(u"x"), char16_units(u"y"));
    EXPECT_EQ(result, CString(u"y before x, 100% "));
    AfxFormatString1(result, 64001, char16_units(u"x"));
    EXPECT_EQ(result, CString(u" before x, 100% "));
}

TEST(AfxGlobals, ExtractSubString) {
    CString part(u"untouched");
    EXPECT_FALSE(AfxExtractSubString(part, nullptr, 0, '|'));
    EXPECT_EQ(part, CString(u"untouched"));
    struct Case {
        int index;
        bool found;
        const char16_t* part;
    } cases[] = {{0, true, u"a"}, {1, true, u"b"}, {2, true, u""}, {3, true, u"c"}, {4, false, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(bool(AfxExtractSubString(part, char16_units(u"a|b||c"), c.index, '|')), c.found);
        EXPECT_EQ(part, CString(c.part));
    }
    // A separator of 0 finds the end of the text, past which nothing is read.
    EXPECT_TRUE(AfxExtractSubString(part, char16_units(u"whole"), 0, 0));
    EXPECT_EQ(part, CString(u"whole"));
    EXPECT_FALSE(AfxExtractSubString(part, char16_units(u"whole"), 1, 0));
}

TEST(AfxGlobals, FileTitleAndSmallServices) {
    unsigned short title[8];
    EXPECT_EQ(AfxGetFileTitle(char16_units(u"/a/b/report.txt"), title, 8), 10u);
    EXPECT_EQ(CString(title), CString(u"report."));
    EXPECT_EQ(AfxGetFileTitle(char16_units(u"/a/folder/"), title, 8), 6u);
    EXPECT_EQ(AfxGetFileTitle(char16_units(u""), title, 8), 0u);

    EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(intptr_t(-1)));
    EXPECT_TRUE(AfxIsValidAddress(title, 1));
    EXPECT_FALSE(AfxIsValidAddress(nullptr, 1));
    AfxSetResourceForkRefNum(7);
    EXPECT_EQ(AfxGetResourceForkRefNum(), 7);
}
