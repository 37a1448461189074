#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

#include <deque>

// The open and save file dialogs. On the headless host the button comes from the host's scripted
// modal answers (unscripted: cancel), the chosen path from the queue filled by ScriptNextPath, and
// the host's modal log records the title and the filter.
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const unsigned short* lpszDefExt, const unsigned short* lpszFileName,
                DWORD dwFlags, const unsigned short* lpszFilter);
    virtual ~CFileDialog() = default;

    virtual int DoModal();
    CString GetPathName() const { return m_strPathName; }

    static void ScriptNextPath(const CString& path);

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    DWORD m_dwFlags;
    CString m_strFilter;
    CString m_strTitle;

private:
    CString m_strPathName;
    static std::deque<CString> s_scriptedPaths;
};
