#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

#include <cstdint>

class CCmdTarget;
class CDocTemplate;

// The platform side of a document: its path, its template, the save-review mark and the
// modified and file-specified flags. The platform's close, save and file-type requests are
// answered by the framework operations the document class supplies.
class CDocumentImpl {
public:
    CDocumentImpl() = default;
    CDocumentImpl(const CDocumentImpl&) = delete;
    CDocumentImpl& operator=(const CDocumentImpl&) = delete;
    virtual ~CDocumentImpl() = default;

    virtual void Close();
    virtual void AttemptClose(uint8_t quitting);
    virtual void DoSave();
    // A save requested by an event to the full path given: a bare name gets the template's extension.
    virtual void DoAESave(const unsigned short* lpszPathName, uint32_t fileType);
    // The file name with its extension, as a length-prefixed string in the system encoding.
    virtual void GetDescriptor(unsigned char* outDescriptor) const;
    virtual uint32_t GetFileType() const;
    virtual uint32_t GetFileCreator() const;

    virtual CCmdTarget* GetCmdTarget() = 0;
    virtual BOOL DoSave(const unsigned short* lpszPathName, BOOL bReplace) = 0;
    virtual BOOL OnSaveDocument(const unsigned short* lpszPathName) = 0;
    virtual void OnCloseDocument() = 0;
    virtual void OnFileClose() = 0;

    BOOL IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }
    BOOL IsSpecified() const { return m_bSpecified; }
    void SetSpecified(bool specified) { m_bSpecified = specified; }
    BOOL IsAlreadyPromptedToSave() const { return m_bAlreadyPromptedToSave; }
    void SetAlreadyPromptedToSave(int prompted) { m_bAlreadyPromptedToSave = prompted != 0; }
    const CString& GetPathName() const { return m_strPathName; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    uint8_t m_bAlreadyPromptedToSave = 0;

private:
    bool m_bModified = false;
    bool m_bSpecified = false;
};
