#pragma once

#include "framework/exceptions/CException.h"
#include "imported/coretypes/CString.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
        fileExists = 15,
    };

    explicit CFileException(int cause = none, long lOsError = -1,
                            const unsigned short* lpszFileName = nullptr);

    BOOL GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

    // The cause of a toolbox file-system result code.
    static int OsErrorToException(long lOsError);
    // The cause of a Windows-style error number.
    static int WinOsErrorToException(long lOsError);
    // Returns at once for 0; otherwise throws a file exception with the code's cause.
    static void ThrowOsError(long lOsError, const unsigned short* lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError; // the toolbox result code, -1 when none
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, long lOsError = -1,
                                        const unsigned short* lpszFileName = nullptr);
