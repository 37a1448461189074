#pragma once

#include "framework/exceptions/CException.h"
#include "imported/coretypes/CString.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        generic = 1,
        readOnly = 2,  // storing into an archive opened for loading
        endOfFile = 3, // the data ended before the value asked for
        writeOnly = 4, // loading from an archive opened for storing
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, const unsigned short* lpszArchiveName = nullptr);

    BOOL GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

    int m_cause;
    CString m_strFileName;
};

// Throws a newly allocated archive exception; a null name gives an empty one.
[[noreturn]] void AfxThrowArchiveException(int cause, const unsigned short* lpszArchiveName = nullptr);
