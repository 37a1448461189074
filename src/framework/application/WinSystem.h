#pragma once

#include "framework/archive/WinFileTypes.h"
#include "framework/drawing/WinBitmapInfo.h"
#include "framework/objects/WinDef.h"
#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/qd/Icons.h"
#include "platform/toolbox/text/FontFamilies.h"

#include <cstdint>

class CBitmap;
class CDC;

// The Windows-style system calls the framework is written against, over the toolbox: time, input
// helpers, system values and the stubs whose Windows state has no meaning here.

// [ms] since start-up.
DWORD GetCurrentTime();
// [ms] the toolbox caret time.
UINT GetCaretBlinkTime();
// Lets the time pass; the headless host's virtual clock moves on at once.
void Sleep(DWORD milliseconds);

// Low 16 bits: the width of "x" in the current port's theme font; high 16 bits: its height.
LONG GetDialogBaseUnits();
void OutputDebugString(const unsigned short* text);
BOOL GdiFlush();
// The system beep; always 1.
BOOL MessageBeep(UINT type);
// Disposes an icon family from CWinApp::LoadIcon; always 1.
BOOL DestroyIcon(IconSuiteRef icon);
// Copies the handle's contents into a new global block made with flags; false for an empty handle.
bool WrapHandle(Handle handle, HGLOBAL* out, int unused, UINT flags);

// Copies at most count - 1 units and always terminates (nothing for a count below 1); answers
// the position just past the terminator.
unsigned short* lstrcpyn(unsigned short* dst, const unsigned short* src, int count);

// Every library here is native, so the adapter a caller needs is the function address itself:
// nothing is generated and no memory is made executable.
void* AllocateMachOFunctionGlue(void* code);
void DisposeMachOFunctionGlue(void* glue);

constexpr DWORD CBM_INIT = 4;
// A bitmap of the header's size and depth, with the bits copied in when init has CBM_INIT;
// null without a header or when it cannot be made.
CBitmap* CreateDIBitmap(CDC* dc, const tagBITMAPINFOHEADER* header, DWORD init, const void* bits,
                        const tagBITMAPINFO* info, UINT usage);

// The type-services font of a toolbox family and style. Asked for the intrinsic style, it answers
// 0 once the family is known, the intrinsic style being the requested styles the font does not
// provide itself (those still to be synthesised); without it, the lookup's own result.
OSStatus atsuFONDtoFontID(FMFontFamily family, int16_t style, ATSUFontID* fontID, int16_t* intrinsicStyle);

// Toolbox modifiers as mouse-message key flags (MK_*); a Control-click is a right click.
WPARAM MacEventModifiersToFlags(uint16_t modifiers);

// The character a key code types in the current keyboard layout with the modifiers' high byte,
// upper-cased; Enter gives 13 like Return. 0 when no layout is available.
uint32_t GetCharFromKeyCode(uint16_t keyCode, uint16_t modifiers);

// Grows a client rectangle into its window's frame rectangle by the fixed frames of the window
// kinds (tool, side tool, plain, document); the menu argument is ignored. Always true.
BOOL AdjustWindowRectEx(tagRECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle);
