#include "framework/application/AfxGlobals.h"

#include "framework/drawing/CBrush.h"
#include "framework/drawing/SysColor.h"
#include "framework/objects/MapClasses.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/files/PathText.h"
#include "platform/toolbox/resources/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

short gResourceForkRefNum = -1;

struct RegisteredClass {
    tagWNDCLASSW record;
    CString name; // the record's class-name word points here
};

CMapStringToPtr& ClassRegistry() {
    // Records are never removed; the registry and they live as long as the process.
    static CMapStringToPtr& registry = *new CMapStringToPtr;
    return registry;
}

Handle AsHandle(HGLOBAL hMem) {
    return static_cast<Handle>(hMem);
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, unsigned long dwBytes) {
    if ((uFlags & GMEM_MOVEABLE) == 0)
        return nullptr;
    return (uFlags & GMEM_ZEROINIT) != 0 ? NewHandleClear(Size(dwBytes)) : NewHandle(Size(dwBytes));
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (hMem == nullptr)
        return nullptr;
    DisposeHandle(AsHandle(hMem));
    return MemError() == noErr ? nullptr : hMem;
}

void* GlobalLock(HGLOBAL hMem) {
    if (hMem == nullptr)
        return nullptr;
    HLock(AsHandle(hMem));
    return *AsHandle(hMem);
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    if (hMem != nullptr)
        HUnlock(AsHandle(hMem));
    return FALSE;
}

unsigned long GlobalSize(HGLOBAL hMem) {
    return hMem == nullptr ? 0 : (unsigned long)GetHandleSize(AsHandle(hMem));
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, unsigned long dwBytes, UINT) {
    if (hMem == nullptr)
        return nullptr;
    SetHandleSize(AsHandle(hMem), Size(dwBytes));
    return MemError() == noErr ? hMem : nullptr;
}

void AfxSetResourceForkRefNum(short refNum) {
    gResourceForkRefNum = refNum;
}

short AfxGetResourceForkRefNum() {
    return gResourceForkRefNum >= 0 ? gResourceForkRefNum : CurResFile();
}

HINSTANCE AfxGetResourceHandle() {
    return reinterpret_cast<HINSTANCE>(intptr_t(-1));
}

BOOL AfxEnableMemoryTracking(BOOL bTrack) {
    return bTrack;
}

BOOL AfxIsValidAddress(const void* lp, UINT, BOOL) {
    return lp != nullptr;
}

BOOL AfxRegisterClass(tagWNDCLASSW* lpWndClass) {
    CMapStringToPtr& registry = ClassRegistry();
    void* existing = nullptr;
    if (registry.Lookup(lpWndClass->lpszClassName, existing))
        return TRUE;
    const uintptr_t brush = reinterpret_cast<uintptr_t>(lpWndClass->hbrBackground);
    if (uint32_t(brush - 1) <= 30)
        lpWndClass->hbrBackground = reinterpret_cast<HBRUSH>(new CBrush(GetSysColor(int(brush - 1)), FALSE));
    auto* copy = new RegisteredClass{*lpWndClass, CString(lpWndClass->lpszClassName)};
    copy->record.lpszClassName = copy->name;
    registry[copy->name] = copy;
    return TRUE;
}

const unsigned short* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                                          HICON hIcon) {
    static unsigned short name[64];
    char narrow[64];
    std::snprintf(narrow, sizeof narrow, "Afx:%x:%x", nClassStyle,
                  unsigned(reinterpret_cast<uintptr_t>(hbrBackground)));
    char16_mbstowcs(name, narrow, 64);
    tagWNDCLASSW wndcls{};
    wndcls.style = nClassStyle;
    wndcls.hCursor = hCursor;
    wndcls.hbrBackground = hbrBackground;
    wndcls.hIcon = hIcon;
    wndcls.lpszClassName = name;
    AfxRegisterClass(&wndcls);
    return name;
}

BOOL GetClassInfo(HINSTANCE, const unsigned short* lpClassName, tagWNDCLASSW* lpWndClass) {
    void* found = nullptr;
    if (lpClassName == nullptr || !ClassRegistry().Lookup(lpClassName, found))
        return FALSE;
    *lpWndClass = static_cast<RegisteredClass*>(found)->record;
    return TRUE;
}

BOOL RegisterDefaultClassesForDod2az() {
    const struct {
        const char16_t* name;
        UINT style;
    } defaults[] = {{u"AfxWnd42", 11}, {u"AfxMDIFrame42", 8}, {u"AfxFrameOrView42", 11}};
    for (const auto& d : defaults) {
        tagWNDCLASSW wndcls{};
        wndcls.style = d.style;
        wndcls.lpszClassName = reinterpret_cast<const unsigned short*>(d.name);
        AfxRegisterClass(&wndcls);
    }
    return TRUE;
}

UINT RegisterWindowMessage(const unsigned short* lpString) {
    static std::unique_ptr<CMapStringToPtr> table;
    if (!table)
        table = std::make_unique<CMapStringToPtr>(10);
    unsigned short name[256] = {};
    if (lpString != nullptr)
        char16_wcsncpy(name, lpString, 255);
    name[255] = 0;
    CharUpper(name);
    void* number = nullptr;
    if (table->Lookup(name, number))
        return UINT(reinterpret_cast<uintptr_t>(number));
    const UINT newNumber = 0xC000 + UINT(table->GetCount());
    (*table)[name] = reinterpret_cast<void*>(uintptr_t(newNumber));
    return newNumber;
}

void AfxFormatStrings(CString& rString, const unsigned short* lpszFormat, const unsigned short* const* rglpsz,
                      int nString) {
    CString result;
    for (const unsigned short* p = lpszFormat; p != nullptr && *p != 0; ++p) {
        if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
            const int i = p[1] - '1';
            if (i < nString && rglpsz[i] != nullptr)
                result += rglpsz[i];
            ++p;
        } else if (*p == '%' && p[1] != 0) {
            result += p[0];
            result += p[1];
            ++p;
        } else {
            result += *p;
        }
    }
    rString = result;
}

void AfxFormatString1(CString& rString, UINT nIDS, const unsigned short* lpsz1) {
    CString format;
    format.LoadString(nIDS);
    AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, const unsigned short* lpsz1, const unsigned short* lpsz2) {
    CString format;
    format.LoadString(nIDS);
    const unsigned short* args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, args, 2);
}

BOOL AfxExtractSubString(CString& rString, const unsigned short* lpszFullString, int iSubString,
                         unsigned short chSep) {
    if (lpszFullString == nullptr)
        return FALSE;
    while (iSubString-- > 0) {
        lpszFullString = char16_wcschr(lpszFullString, chSep);
        // A separator of 0 finds the terminator, which cannot be stepped over.
        if (lpszFullString == nullptr || *lpszFullString == 0) {
            rString.Empty();
            return FALSE;
        }
        ++lpszFullString;
    }
    const unsigned short* end = char16_wcschr(lpszFullString, chSep);
    const int length = end == nullptr ? int(char16_wcslen(lpszFullString)) : int(end - lpszFullString);
    rString = CString(lpszFullString, length);
    return TRUE;
}

UINT AfxGetFileTitle(const unsigned short* lpszPathName, unsigned short* lpszTitle, UINT nMax) {
    if (lpszPathName == nullptr || *lpszPathName == 0)
        return 0;
    const size_t length = char16_wcslen(lpszPathName);
    std::string checked;
    if (!UTF16ToUTF8(reinterpret_cast<const char16_t*>(lpszPathName), length, &checked))
        return 0;
    size_t end = length;
    while (end > 1 && lpszPathName[end - 1] == '/')
        --end;
    size_t start = end;
    while (start > 0 && lpszPathName[start - 1] != '/')
        --start;
    const UINT titleLength = UINT(end - start);
    if (lpszTitle != nullptr && nMax > 0) {
        const UINT n = titleLength < nMax - 1 ? titleLength : nMax - 1;
        for (UINT i = 0; i < n; ++i)
            lpszTitle[i] = lpszPathName[start + i];
        lpszTitle[n] = 0;
    }
    return titleLength;
}

BOOL ReleaseCapture() {
    CWnd::InternalReleaseCapture();
    return TRUE;
}

void AfxSetWindowText(CImplBase* hWnd, const unsigned short* lpszNew) {
    if (CWnd* wnd = CWnd::FromHandle(hWnd))
        wnd->SetWindowText(lpszNew);
}

int _AfxGetDlgCtrlID(CImplBase* hWnd) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd == nullptr ? 0 : wnd->GetDlgCtrlID();
}

int GetClassName(CImplBase* hWnd, unsigned short* lpClassName, int nMaxCount) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr || lpClassName == nullptr || nMaxCount < 1)
        return 0;
    const int length = std::min(wnd->m_strClassName.GetLength(), nMaxCount - 1);
    const unsigned short* name = wnd->m_strClassName;
    std::copy(name, name + length, lpClassName);
    lpClassName[length] = 0;
    return length;
}
