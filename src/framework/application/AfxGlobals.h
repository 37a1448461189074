#pragma once

#include "framework/archive/WinFileTypes.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

#include <cstdint>

// The framework's global services in the shape programs written against the Windows framework
// expect: memory handles, window classes, registered messages, numbered-argument formatting,
// sub-string extraction and the resource-file number.

class CImplBase;
struct HBRUSH__;
struct HICON__;
struct HCURSOR__;
struct HINSTANCE__;
using HBRUSH = HBRUSH__*;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;

using WNDPROC = intptr_t (*)(void*, UINT, uintptr_t, intptr_t);

struct tagWNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const unsigned short* lpszMenuName;
    const unsigned short* lpszClassName;
};
using WNDCLASS = tagWNDCLASSW;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Only movable blocks: without GMEM_MOVEABLE the result is null.
HGLOBAL GlobalAlloc(UINT uFlags, unsigned long dwBytes);
// Null on success, the handle itself when the block could not be released.
HGLOBAL GlobalFree(HGLOBAL hMem);
void* GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
unsigned long GlobalSize(HGLOBAL hMem);
// Resizes a movable block, keeping its contents; null when it cannot.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, unsigned long dwBytes, UINT uFlags);

void AfxSetResourceForkRefNum(short refNum);
// The stored number when set, otherwise the current resource file.
short AfxGetResourceForkRefNum();
// There is no instance handle; callers pass this through.
HINSTANCE AfxGetResourceHandle();
BOOL AfxEnableMemoryTracking(BOOL bTrack);
BOOL AfxIsValidAddress(const void* lp, UINT nBytes, BOOL bReadWrite = TRUE);

// Registers a copy of the record unless its name is registered already; a background brush
// value of 1..31 names a system colour plus one and is replaced by a brush of that colour.
BOOL AfxRegisterClass(tagWNDCLASSW* lpWndClass);
// The class name "Afx:<style>:<brush>" in one static buffer that the next call overwrites.
const unsigned short* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                          HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
BOOL GetClassInfo(HINSTANCE hInstance, const unsigned short* lpClassName, tagWNDCLASSW* lpWndClass);
// "AfxWnd42", "AfxMDIFrame42" and "AfxFrameOrView42".
BOOL RegisterDefaultClassesForDod2az();

// 0xC000 and up, one number per name whatever the case of its letters.
UINT RegisterWindowMessage(const unsigned short* lpString);
// Releases the framework's mouse capture; always true.
BOOL ReleaseCapture();

// The text, control identifier and class name of an implementation's framework window.
void AfxSetWindowText(CImplBase* hWnd, const unsigned short* lpszNew);
int _AfxGetDlgCtrlID(CImplBase* hWnd);
// Copies at most nMaxCount - 1 units of the class name, terminated, and answers how many it
// copied; 0 when the implementation has no framework window.
int GetClassName(CImplBase* hWnd, unsigned short* lpClassName, int nMaxCount);

// The string nIDS with each "%1" (and "%2") replaced by the arguments.
void AfxFormatString1(CString& rString, UINT nIDS, const unsigned short* lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, const unsigned short* lpsz1, const unsigned short* lpsz2);
void AfxFormatStrings(CString& rString, const unsigned short* lpszFormat, const unsigned short* const* rglpsz,
                      int nString);
// Part iSubString of the text between separators; false (and an empty result) when there are
// not that many parts; false and the result untouched for a null text.
BOOL AfxExtractSubString(CString& rString, const unsigned short* lpszFullString, int iSubString,
                         unsigned short chSep);
// Copies the last component of the path into the buffer (cut to it) and answers its full length; 0
// when the path is unusable.
UINT AfxGetFileTitle(const unsigned short* lpszPathName, unsigned short* lpszTitle, UINT nMax);
