#include "framework/application/WinSystem.h"

#include "framework/application/AfxGlobals.h"
#include "framework/application/CTimerImpl.h"
#include "framework/drawing/CBitmap.h"
#include "platform/host/Alerts.h"
#include "platform/host/HostClock.h"
#include "platform/toolbox/events/Keyboard.h"
#include "platform/toolbox/events/MacEvents.h"
#include "platform/toolbox/text/KeyboardLayouts.h"
#include "platform/toolbox/theme/ThemeText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

DWORD GetCurrentTime() {
    return GetTickCount();
}

UINT GetCaretBlinkTime() {
    return UINT(GetCaretTime() * 1000 / 60);
}

void Sleep(DWORD milliseconds) {
    HostClock::Wait(uint64_t(milliseconds) * 1000000u);
}

LONG GetDialogBaseUnits() {
    Point size{0, 0};
    int16_t baseline = 0;
    if (GetThemeTextDimensions(u"x", kThemeCurrentPortFont, kThemeStateActive, false, &size, &baseline) !=
        noErr)
        return 0;
    return LONG(uint32_t(uint16_t(size.h)) | uint32_t(uint16_t(size.v)) << 16);
}

void OutputDebugString(const unsigned short*) {}

BOOL GdiFlush() {
    return 1;
}

BOOL MessageBeep(UINT) {
    SysBeep(30);
    return 1;
}

BOOL DestroyIcon(IconSuiteRef icon) {
    DisposeIconSuite(icon, true);
    return 1;
}

bool WrapHandle(Handle handle, HGLOBAL* out, int, UINT flags) {
    if (out == nullptr || handle == nullptr || *handle == nullptr)
        return false;
    const Size size = GetHandleSize(handle);
    if (size <= 0)
        return false;
    HGLOBAL block = GlobalAlloc(flags, static_cast<unsigned long>(size));
    void* bytes = block != nullptr ? GlobalLock(block) : nullptr;
    if (bytes == nullptr) {
        if (block != nullptr)
            GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, *handle, size_t(size));
    GlobalUnlock(block);
    *out = block;
    return true;
}

unsigned short* lstrcpyn(unsigned short* dst, const unsigned short* src, int count) {
    if (dst == nullptr || count <= 0)
        return dst;
    int i = 0;
    for (; src != nullptr && i < count - 1 && src[i] != 0; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst + i + 1;
}

void* AllocateMachOFunctionGlue(void* code) {
    return code;
}

void DisposeMachOFunctionGlue(void*) {}

CBitmap* CreateDIBitmap(CDC*, const tagBITMAPINFOHEADER* header, DWORD init, const void* bits,
                        const tagBITMAPINFO*, UINT) {
    if (header == nullptr)
        return nullptr;
    const int width = header->biWidth;
    const int height = header->biHeight;
    const UINT planes = header->biPlanes;
    const UINT depth = header->biBitCount;
    std::vector<uint8_t> rows;
    if ((init & CBM_INIT) != 0 && bits != nullptr && width > 0 && height > 0 && width <= 32767 &&
        height <= 32767 && planes * depth <= 32) {
        const size_t rowLength = (size_t(width) * depth * planes + 7) / 8;
        const size_t sourceStride = rowLength <= 3 ? 4 : rowLength;
        const size_t storedStride = rowLength == 1 ? 2 : rowLength;
        // One row of spare room, and never less than the bitmap reads: a word per byte of a row.
        rows.assign(std::max((size_t(height) + 1) * storedStride, 2 * rowLength * size_t(height)), 0);
        const auto* source = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y)
            std::memcpy(rows.data() + size_t(y) * storedStride, source + size_t(y) * sourceStride, rowLength);
    }
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateBitmap(width, height, planes, depth, rows.empty() ? nullptr : rows.data()))
        return nullptr;
    return bitmap.release();
}

OSStatus atsuFONDtoFontID(FMFontFamily family, int16_t style, ATSUFontID* fontID, int16_t* intrinsicStyle) {
    if (intrinsicStyle != nullptr)
        *intrinsicStyle = 0;
    OSStatus result = ATSUFONDtoFontID(family, style, fontID);
    if (intrinsicStyle == nullptr || (result != noErr && result != kATSUInvalidFontErr))
        return result;
    FMFont font = 0;
    int16_t provided = 0;
    if (FMGetFontFromFontFamilyInstance(family, style, &font, &provided) == noErr) {
        *intrinsicStyle = int16_t(style & ~provided);
        result = noErr;
    }
    return result;
}

WPARAM MacEventModifiersToFlags(uint16_t modifiers) {
    WPARAM flags = 0;
    const bool control = (modifiers & controlKey) != 0;
    if (modifiers & btnState) // set while the button is up
        flags |= control ? MK_CONTROL : 0;
    else
        flags |= control ? MK_RBUTTON | MK_CONTROL : MK_LBUTTON;
    if (modifiers & shiftKey)
        flags |= MK_SHIFT;
    if (modifiers & optionKey)
        flags |= 0x0010;
    if (modifiers & cmdKey)
        flags |= 0x0020;
    return flags;
}

uint32_t GetCharFromKeyCode(uint16_t keyCode, uint16_t modifiers) {
    const uint8_t character =
        KeyTranslate(GetCurrentKeyboardLayout(), uint16_t((keyCode & 0x7F) | (modifiers & 0xFF00)));
    if (character == 3)
        return 13;
    return uint32_t(std::toupper(character));
}

BOOL AdjustWindowRectEx(tagRECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (rect == nullptr)
        return FALSE;
    const LONG widen = rect->right - rect->left < 1 ? 1 - (rect->right - rect->left) : 0;
    const LONG heighten = rect->bottom - rect->top < 1 ? 1 - (rect->bottom - rect->top) : 0;
    rect->right += widen;
    rect->bottom += heighten;
    struct {
        LONG left, top, right, bottom;
    } frame;
    if (exStyle & 0x80) {
        if (exStyle & 0x08000000)
            frame = {-14, -4, 5, 5};
        else
            frame = {-4, (style & 0x40000) ? -16 : -14, 5, 5};
    } else if (exStyle & 0x10000000) {
        frame = {-3, -3, 4, 4};
    } else {
        frame = {-6, -22, 7, 7};
    }
    rect->left += frame.left;
    rect->top += frame.top;
    rect->right += frame.right - widen;
    rect->bottom += frame.bottom - heighten;
    return TRUE;
}
