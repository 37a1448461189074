#include "framework/exceptions/CFileException.h"

#include <algorithm>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

struct CauseCodes {
    int cause;
    std::initializer_list<long> codes;
};

int CauseOf(long code, std::initializer_list<CauseCodes> table) {
    for (const CauseCodes& row : table) {
        if (std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end()) {
            return row.cause;
        }
    }
    return CFileException::generic;
}

} // namespace

CFileException::CFileException(int cause, long lOsError, const unsigned short* lpszFileName)
    : m_cause(cause), m_lOsError(LONG(lOsError)), m_strFileName(lpszFileName) {}

BOOL CFileException::GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT*) {
    AfxFormatFileMessage(lpszError, nMaxError, AFX_IDP_FILE_NONE + UINT(m_cause), m_strFileName);
    return TRUE;
}

int CFileException::OsErrorToException(long lOsError) {
    return CauseOf(lOsError, {
                                 {none, {0}},
                                 {directoryFull, {-33}},
                                 {diskFull, {-34}},
                                 {badPath, {-35, -37}},
                                 {hardIO, {-36}},
                                 {invalidFile, {-38, -51}},
                                 {endOfFile, {-39}},
                                 {badSeek, {-40}},
                                 {tooManyOpenFiles, {-42}},
                                 {fileNotFound, {-43}},
                                 {accessDenied, {-44, -45, -46, -54, -61, -5000}},
                                 {sharingViolation, {-47, -49}},
                                 {fileExists, {-48}},
                             });
}

int CFileException::WinOsErrorToException(long lOsError) {
    return CauseOf(lOsError,
                   {
                       {none, {0}},
                       {fileNotFound, {2, 6, 18, 107}},
                       {badPath, {3,   15,  17,  34,  52,  53,  55,  67,  70,  85,
                                  111, 123, 124, 125, 144, 154, 161, 206, 208, 267}},
                       {tooManyOpenFiles, {4, 36, 68, 113}},
                       {accessDenied, {5, 12, 19, 29, 54, 58, 64, 65, 71, 80, 82, 86, 170, 183, 999}},
                       {invalidFile, {11, 26, 60, 66, 114, 182, 191, 193}},
                       {removeCurrentDir, {16, 145}},
                       {directoryFull, {62}},
                       {badSeek, {24, 25, 27, 30, 131, 132}},
                       {hardIO, {20, 21, 22, 23, 57, 59, 88, 117, 995, 996, 997}},
                       {sharingViolation, {32}},
                       {lockViolation, {33, 108, 167}},
                       {diskFull, {39, 112}},
                       {endOfFile, {38}},
                   });
}

void CFileException::ThrowOsError(long lOsError, const unsigned short* lpszFileName) {
    if (lOsError != 0) {
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
    }
}

void AfxThrowFileException(int cause, long lOsError, const unsigned short* lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
