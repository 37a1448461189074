#include "framework/application/AfxGlobals.h"
#include "framework/application/CWinApp.h"
#include "framework/application/SystemMetrics.h"
#include "framework/application/WinCursor.h"
#include "framework/application/WinSystem.h"
#include "framework/drawing/CBitmap.h"
#include "framework/drawing/CDC.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"
#include "platform/powerplant/LException.h"
#include "platform/toolbox/qd/Cursors.h"
#include "platform/toolbox/qd/GWorld.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/text/ScriptManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

TEST(WinSystemTest, TimePassesOnTheHostClock) {
    const DWORD start = GetCurrentTime();
    Sleep(250);
    EXPECT_EQ(GetCurrentTime() - start, 250u);
    EXPECT_EQ(GetCaretBlinkTime(), 32u * 1000 / 60);
}

TEST(WinSystemTest, SystemValuesAndStubs) {
    EXPECT_EQ(GetSystemMetrics(4), 22);
    EXPECT_EQ(GetSystemMetrics(13), 0);
    EXPECT_GT(GetSystemMetrics(0), 0);

    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved != nullptr ? saved : "";
    for (const auto& [locale, doubleByte] : {std::pair{"ja_JP.UTF-8", 1}, std::pair{"ko_KR.UTF-8", 1},
                                             std::pair{"en_US.UTF-8", 0}, std::pair{"ru_RU.UTF-8", 0}}) {
        setenv("LC_ALL", locale, 1);
        ResetScriptManagerForTesting();
        EXPECT_EQ(GetSystemMetrics(42), doubleByte) << locale;
    }
    if (saved != nullptr)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ResetScriptManagerForTesting();

    const LONG units = GetDialogBaseUnits();
    EXPECT_GT(units & 0xFFFF, 0);
    EXPECT_GT(units >> 16, units & 0xFFFF); // "x" is taller than it is wide
    EXPECT_EQ(GdiFlush(), 1);
    const int beeps = plat::ui::BeepCount();
    EXPECT_EQ(MessageBeep(0), 1);
    EXPECT_EQ(plat::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(CheckoutPort(nullptr, 0), nullptr);

    int code = 0;
    EXPECT_EQ(AllocateMachOFunctionGlue(&code), &code);
    EXPECT_EQ(AllocateMachOFunctionGlue(nullptr), nullptr);
    DisposeMachOFunctionGlue(&code);
}

TEST(WinSystemTest, LstrcpynCopiesAtMostCountMinusOneAndTerminates) {
    const unsigned short source[] = {'a', 'b', 'c', 0};
    struct Case {
        int count;
        std::u16string expected;
        int advance; // past the terminator
    } cases[] = {{10, u"abc", 4}, {4, u"abc", 4}, {3, u"ab", 3}, {1, u"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        unsigned short buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), 0xFFFF);
        EXPECT_EQ(lstrcpyn(buffer, source, c.count), buffer + c.advance);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), c.expected);
        EXPECT_EQ(buffer[c.advance], 0xFFFF);
    }
    unsigned short untouched[2] = {'q', 0};
    EXPECT_EQ(lstrcpyn(untouched, source, 0), untouched);
    EXPECT_EQ(untouched[0], 'q');
}

TEST(WinSystemTest, WrapHandleCopiesTheContentsIntoAGlobalBlock) {
    Handle h = NewHandle(5);
    std::memcpy(*h, "hello", 5);
    HGLOBAL block = nullptr;
    ASSERT_TRUE(WrapHandle(h, &block, 0, GMEM_MOVEABLE));
    EXPECT_EQ(GlobalSize(block), 5u);
    EXPECT_EQ(std::memcmp(GlobalLock(block), "hello", 5), 0);
    GlobalUnlock(block);
    GlobalFree(block);
    SetHandleSize(h, 0);
    EXPECT_FALSE(WrapHandle(h, &block, 0, GMEM_MOVEABLE));
    EXPECT_FALSE(WrapHandle(nullptr, &block, 0, GMEM_MOVEABLE));
    DisposeHandle(h);
}

TEST(WinSystemTest, ModifiersBecomeMouseKeyFlagsWithControlClickAsRightClick) {
    struct Case {
        uint16_t modifiers;
        WPARAM flags;
    } cases[] = {
        {0, MK_LBUTTON},
        {controlKey, MK_RBUTTON | MK_CONTROL},
        {btnState | controlKey, MK_CONTROL},
        {btnState, 0},
        {shiftKey | optionKey | cmdKey, MK_LBUTTON | MK_SHIFT | 0x10 | 0x20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacEventModifiersToFlags(c.modifiers), c.flags) << c.modifiers;
}

TEST(WinSystemTest, AdjustWindowRectExAddsEachKindsFrameAndKeepsAnEmptyClientEmpty) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        tagRECT frame; // added to (100, 100, 300, 200)
    } cases[] = {
        {"document", 0xC00000, 0, {-6, -22, 7, 7}},
        {"tool", 0, 0x80, {-4, -14, 5, 5}},
        {"tool with sizing frame", 0x40000, 0x80, {-4, -16, 5, 5}},
        {"side tool", 0, 0x80 | 0x08000000, {-14, -4, 5, 5}},
        {"plain", 0, 0x10000000, {-3, -3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagRECT rect{100, 100, 300, 200};
        EXPECT_TRUE(AdjustWindowRectEx(&rect, c.style, FALSE, c.exStyle));
        EXPECT_EQ(rect.left, 100 + c.frame.left);
        EXPECT_EQ(rect.top, 100 + c.frame.top);
        EXPECT_EQ(rect.right, 300 + c.frame.right);
        EXPECT_EQ(rect.bottom, 200 + c.frame.bottom);

        // Taking the frame off again leaves an empty client part for an empty rectangle.
        tagRECT empty{50, 60, 50, 60};
        AdjustWindowRectEx(&empty, c.style, TRUE, c.exStyle);
        EXPECT_EQ((empty.right - c.frame.right) - (empty.left - c.frame.left), 0);
        EXPECT_EQ((empty.bottom - c.frame.bottom) - (empty.top - c.frame.top), 0);
    }
    EXPECT_FALSE(AdjustWindowRectEx(nullptr, 0, FALSE, 0));
}

TEST(WinSystemTest, CursorsAreNumbersAndTheHostIsToldWhatToShow) {
    struct Case {
        UINT cursor;
        UINT current;
        ThemeCursor shown;
    } cases[] = {{1001, 1, kThemeIBeamCursor},
                 {1002, 4, kThemeWatchCursor},
                 {1003, 2, kThemeCrossCursor},
                 {1004, 2, kThemeCrossCursor},
                 {1000, 0, kThemeArrowCursor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        const UINT before = WinGetCursor();
        EXPECT_EQ(WinSetCursor(c.cursor), before);
        EXPECT_EQ(WinGetCursor(), c.current);
        EXPECT_TRUE(GetCursorStateForTesting().isTheme);
        EXPECT_EQ(GetCursorStateForTesting().themeCursor, c.shown);
    }
    // A busy-cursor frame from the application's resources.
    WinSetCursor(5003);
    EXPECT_EQ(WinGetCursor(), 5003u);
    EXPECT_FALSE(GetCursorStateForTesting().isTheme);
    WinSetCursor(1000);
    EXPECT_EQ(LoadCursor(nullptr, 1002), 1002u);

    uint8_t andPlane[32];
    uint8_t xorPlane[32];
    for (int i = 0; i < 32; ++i) {
        andPlane[i] = uint8_t(i);
        xorPlane[i] = uint8_t(0xFF - i);
    }
    EXPECT_EQ(CreateCursor(nullptr, 3, 9, 16, 16, andPlane, xorPlane), 0u);
    const SCursorState& state = GetCursorStateForTesting();
    EXPECT_FALSE(state.isTheme);
    EXPECT_EQ(state.image.data[1], 0x0203);
    EXPECT_EQ(state.image.mask[0], 0xFFFE);
    EXPECT_EQ(state.image.hotSpot.h, 3);
    EXPECT_EQ(state.image.hotSpot.v, 9);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 16, 16, nullptr, xorPlane), 0u);
    EXPECT_EQ(DestroyCursor(0), 0);

    EXPECT_EQ(WinShowCursor(FALSE), 0);
    EXPECT_EQ(state.hideLevel, 1);
    WinShowCursor(TRUE);
    EXPECT_EQ(state.hideLevel, 0);

    HeadlessHost::InjectEvent(EventRecord{mouseDown, 0, 0, {40, 70}, 0});
    HeadlessHost::RunUntilIdle();
    tagPOINT where{0, 0};
    EXPECT_EQ(GetCursorPos(&where), 1);
    EXPECT_EQ(where.x, 70);
    EXPECT_EQ(where.y, 40);
    HeadlessHost::Reset();
}

TEST(WinSystemTest, CreateDIBitmapCopiesRowsAtTheirStrides) {
    EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, CBM_INIT, nullptr, nullptr, 0), nullptr);

    // One-byte rows are read four bytes apart.
    tagBITMAPINFOHEADER header{40, 8, 3, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    const uint8_t bits[12] = {0xAA, 1, 2, 3, 0x55, 4, 5, 6, 0xF0, 7, 8, 9};
    std::unique_ptr<CBitmap> bitmap(CreateDIBitmap(nullptr, &header, CBM_INIT, bits, nullptr, 0));
    ASSERT_NE(bitmap, nullptr);
    PixMapHandle pm = GetGWorldPixMap(bitmap->m_gWorld);
    ASSERT_TRUE(LockPixels(pm));
    const uint8_t* pixels = GetPixBaseAddr(pm);
    const size_t rowBytes = size_t((*pm)->rowBytes & 0x3FFF);
    EXPECT_EQ(pixels[0], 0xAA);
    EXPECT_EQ(pixels[rowBytes], 0x55);
    EXPECT_EQ(pixels[2 * rowBytes], 0xF0);
    UnlockPixels(pm);

    // Wider rows: the bitmap takes a word per byte, which must stay inside what was copied.
    tagBITMAPINFOHEADER wide{40, 40, 20, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> wideBits(40 * 20, 0x11);
    std::unique_ptr<CBitmap> wideBitmap(
        CreateDIBitmap(nullptr, &wide, CBM_INIT, wideBits.data(), nullptr, 0));
    EXPECT_NE(wideBitmap, nullptr);
    std::unique_ptr<CBitmap> blank(CreateDIBitmap(nullptr, &wide, 0, nullptr, nullptr, 0));
    EXPECT_NE(blank, nullptr);
    tagBITMAPINFOHEADER deep{40, 4, 4, 1, 64, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(CreateDIBitmap(nullptr, &deep, CBM_INIT, wideBits.data(), nullptr, 0), nullptr);
}

TEST(WinSystemTest, IconsLoadFromRegisteredResourcesAndMissingOnesThrow) {
    AddApplicationResource(0x49434E23 /* 'ICN#' */, 700, std::vector<uint8_t>(256, 0x0F));
    AddApplicationResource(0x69637323 /* 'ics#' */, 700, std::vector<uint8_t>(64, 0xF0));
    CWinApp app;
    IconSuiteRef icon = app.LoadIcon(700);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->members.size(), 2u);
    EXPECT_EQ(icon->members[1].data.size(), 64u);
    EXPECT_EQ(DestroyIcon(icon), 1);
    RemoveApplicationResource(0x49434E23, 700);
    RemoveApplicationResource(0x69637323, 700);
    try {
        app.LoadIcon(700);
        ADD_FAILURE() << "no exception";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), resNotFound);
    }
    const unsigned short name[] = {'h', 0};
    EXPECT_EQ(app.LoadCursor(name), UINT_PTR(name));
}

TEST(WinSystemTest, FontIDsOfFamiliesLeaveTheMissingStylesToSynthesise) {
    // The system family has a regular face; an italic bold one may or may not be installed.
    ATSUFontID regular = 0;
    int16_t intrinsic = 99;
    EXPECT_EQ(atsuFONDtoFontID(kSystemFontFamily, 0, &regular, &intrinsic), noErr);
    EXPECT_EQ(intrinsic, 0);
    EXPECT_EQ(regular >> 16, 0u);
    ATSUFontID styled = 0;
    EXPECT_EQ(atsuFONDtoFontID(kSystemFontFamily, 3, &styled, &intrinsic), noErr);
    // What the face lacks is left over, and the two together make up the request.
    EXPECT_EQ(intrinsic | int16_t(styled & 0xFFFF), 3);
    EXPECT_EQ(intrinsic & int16_t(styled & 0xFFFF), 0);

    ATSUFontID unknown = 7;
    EXPECT_EQ(atsuFONDtoFontID(0x7FFE, 0, &unknown, nullptr), kATSUInvalidFontErr);
    intrinsic = 5;
    EXPECT_EQ(atsuFONDtoFontID(0x7FFE, 0, &unknown, &intrinsic), kATSUInvalidFontErr);
    EXPECT_EQ(intrinsic, 0);
    EXPECT_EQ(unknown, 7u);
}
