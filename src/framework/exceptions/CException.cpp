#include "framework/exceptions/CException.h"

#include "framework/application/AfxMessageBox.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/char16.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CException, CObject)

AFX_EXCEPTION_LINK* _afxExceptionContext = nullptr;

namespace {

struct Message {
    UINT id;
    const char16_t* text;
};

// "%1" stands for the file or archive name.
constexpr Message kMessages[] = {
    {AFX_IDP_NO_ERROR_AVAILABLE, u"The operation failed, and no further explanation is available."},
    {AFX_IDS_NOT_SUPPORTED_EXCEPTION, u"This operation is not supported."},
    {AFX_IDS_RESOURCE_EXCEPTION, u"A resource the application needs could not be loaded."},
    {AFX_IDS_MEMORY_EXCEPTION, u"There is not enough memory to complete the operation."},
    {AFX_IDS_USER_EXCEPTION, u"The operation was cancelled."},
    {AFX_IDP_FILE_NONE + 0, u"\u201C%1\u201D was accessed without error."},
    {AFX_IDP_FILE_NONE + 1, u"An unexpected error occurred while using \u201C%1\u201D."},
    {AFX_IDP_FILE_NONE + 2, u"\u201C%1\u201D could not be found."},
    {AFX_IDP_FILE_NONE + 3, u"The path or name of \u201C%1\u201D is not valid."},
    {AFX_IDP_FILE_NONE + 4, u"\u201C%1\u201D could not be opened because too many files are open."},
    {AFX_IDP_FILE_NONE + 5, u"You do not have permission to use \u201C%1\u201D, or it is locked."},
    {AFX_IDP_FILE_NONE + 6, u"\u201C%1\u201D is not open or is not a valid file."},
    {AFX_IDP_FILE_NONE + 7, u"\u201C%1\u201D cannot be removed because it is the current folder."},
    {AFX_IDP_FILE_NONE + 8, u"\u201C%1\u201D could not be created because its folder is full."},
    {AFX_IDP_FILE_NONE + 9, u"The position in \u201C%1\u201D could not be set."},
    {AFX_IDP_FILE_NONE + 10, u"A disk error occurred while using \u201C%1\u201D."},
    {AFX_IDP_FILE_NONE + 11, u"\u201C%1\u201D is in use by another program or is already open for writing."},
    {AFX_IDP_FILE_NONE + 12, u"A locked range of \u201C%1\u201D could not be used."},
    {AFX_IDP_FILE_NONE + 13, u"The disk is full; \u201C%1\u201D could not be written."},
    {AFX_IDP_FILE_NONE + 14, u"The end of \u201C%1\u201D was reached unexpectedly."},
    {AFX_IDP_FILE_NONE + 15, u"An item named \u201C%1\u201D already exists."},
    {AFX_IDS_UNNAMED_FILE, u"an unnamed file"},
    {AFX_IDP_ARCH_NONE + 0, u"\u201C%1\u201D was read or written without error."},
    {AFX_IDP_ARCH_NONE + 1, u"An unexpected error occurred while reading or writing \u201C%1\u201D."},
    {AFX_IDP_ARCH_NONE + 2, u"\u201C%1\u201D is being read and cannot be written."},
    {AFX_IDP_ARCH_NONE + 3, u"\u201C%1\u201D ends before all of its data could be read."},
    {AFX_IDP_ARCH_NONE + 4, u"\u201C%1\u201D is being written and cannot be read."},
    {AFX_IDP_ARCH_NONE + 5, u"\u201C%1\u201D is damaged: it refers to an object that is not there."},
    {AFX_IDP_ARCH_NONE + 6, u"\u201C%1\u201D contains an object of an unknown or unexpected kind."},
    {AFX_IDP_ARCH_NONE + 7, u"\u201C%1\u201D was written in a format this version cannot read."},
};

[[maybe_unused]] const bool kMessagesDefined = (AfxDefineExceptionMessages(), true);

} // namespace

void AfxDefineExceptionMessages() {
    for (const Message& m : kMessages)
        CString::DefineString("dod2az", m.id, CString(m.text));
}

CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete() {
    if (m_bAutoDelete) {
        delete this;
    }
}

BOOL CException::GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT*) {
    if (lpszError != nullptr && nMaxError != 0) {
        *lpszError = 0;
    }
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    unsigned short message[512];
    if (GetErrorMessage(message, 512, nullptr)) {
        return AfxMessageBox(message, nType, 0);
    }
    return AfxMessageBox(nMessageID != 0 ? nMessageID : AFX_IDP_NO_ERROR_AVAILABLE, nType, UINT(-1));
}

AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK() : m_pLinkPrev(_afxExceptionContext), m_pException(nullptr) {
    _afxExceptionContext = this;
}

AFX_EXCEPTION_LINK** AfxGetExceptionContext() {
    return &_afxExceptionContext;
}

void AfxTryCleanup() {
    AFX_EXCEPTION_LINK* link = _afxExceptionContext;
    if (link == nullptr) {
        return;
    }
    if (link->m_pException != nullptr) {
        link->m_pException->Delete();
    }
    _afxExceptionContext = link->m_pLinkPrev;
}

AFX_EXCEPTION_LINK* AfxThrowLastCleanup() {
    AFX_EXCEPTION_LINK* link = _afxExceptionContext;
    if (link != nullptr) {
        link->m_pException = nullptr;
    }
    return link;
}

void AfxFormatFileMessage(unsigned short* lpszError, UINT nMaxError, UINT id,
                          const unsigned short* fileName) {
    if (lpszError == nullptr || nMaxError == 0) {
        return;
    }
    CString name(fileName);
    if (name.IsEmpty()) {
        name.LoadString(AFX_IDS_UNNAMED_FILE);
    }
    CString message;
    message.LoadString(id);
    static const unsigned short kPlaceholder[] = {'%', '1', 0};
    message.Replace(kPlaceholder, name);
    // Cut to the buffer, always terminated.
    const UINT n = std::min(UINT(message.GetLength()), nMaxError - 1);
    std::copy_n(message.GetAsUniCharStr(), n, lpszError);
    lpszError[n] = 0;
}
