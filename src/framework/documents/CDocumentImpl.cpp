#include "framework/documents/CDocumentImpl.h"

#include "framework/application/CWinApp.h"
#include "framework/archive/Win32File.h"
#include "framework/documents/CDocTemplate.h"
#include "imported/coretypes/char16.h"

#include <vector>

namespace {

constexpr int kMaxBareNameUnits = 27;
constexpr size_t kMaxDescriptorBytes = 255;

} // namespace

void CDocumentImpl::Close() {
    OnCloseDocument();
}

void CDocumentImpl::AttemptClose(uint8_t) {
    OnFileClose();
}

void CDocumentImpl::DoSave() {
    OnSaveDocument(m_strPathName);
}

void CDocumentImpl::DoAESave(const unsigned short* lpszPathName, uint32_t) {
    CString path(lpszPathName);
    const CString name = path.Mid(path.ReverseFind('/') + 1);
    CString extension;
    if (name.Find('.') < 0 && name.GetLength() <= kMaxBareNameUnits && m_pDocTemplate != nullptr &&
        m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt))
        path += extension;
    DoSave(path, TRUE);
}

void CDocumentImpl::GetDescriptor(unsigned char* outDescriptor) const {
    const size_t units = size_t(m_strPathName.GetLength()) + 1;
    std::vector<unsigned short> name(units);
    std::vector<unsigned short> extension(units);
    _tsplitpath(m_strPathName, nullptr, nullptr, name.data(), extension.data());
    CString descriptor(name.data());
    descriptor += extension.data();
    outDescriptor[0] =
        uint8_t(char16_wcstombs(reinterpret_cast<char*>(outDescriptor + 1), descriptor, kMaxDescriptorBytes));
}

uint32_t CDocumentImpl::GetFileType() const {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetDefaultFileType() : 0;
}

uint32_t CDocumentImpl::GetFileCreator() const {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetCreator() : CWinAppImpl::kUnknownCreator;
}
