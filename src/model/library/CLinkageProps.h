#pragma once

#include "imported/coretypes/CString.h"
#include "model/library/TLibraryItemID.h"

class CArchive;
class CZadozuDoc;

// Where a library item was copied from, for updating it from its source.
class CLibraryItemSourceInfo {
public:
    const CString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const CString& path) { m_filePath = path; }
    const CString& GetLibraryPath() const { return m_libraryPath; }
    void SetLibraryPath(const CString& path) { m_libraryPath = path; }
    const TLibraryItemID& GetID() const { return m_id; }
    void SetID(TLibraryItemID id) { m_id = id; }
    bool GetAutoUpdate() const { return m_autoUpdate != 0; }
    void SetAutoUpdate(bool on) { m_autoUpdate = on ? 1 : 0; }

    void Serialize(CArchive& ar);

private:
    CString m_filePath;
    CString m_libraryPath;
    TLibraryItemID m_id = kNullItemID;
    int m_autoUpdate = 0;
};

// How a library item is shared: exported to scripts or for runtime sharing, or imported from
// another movie, with its class names and source.
class CLinkageProps {
public:
    enum Type { kNone = 0, kExported = 1, kImported = 2 };
    // Export type bits.
    enum { kExportToScript = 2, kExportForRuntimeSharing = 4, kExportInFirstFrame = 16 };

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int GetExportType() const { return m_exportType; }
    void SetExportType(int bits) { m_exportType = bits; }
    int GetImportType() const { return m_importType; }
    void SetImportType(int type) { m_importType = type; }
    const CString& GetIdentifier() const { return m_identifier; }
    void SetIdentifier(const CString& text) { m_identifier = text; }
    const CString& GetClassName() const { return m_className; }
    void SetClassName(const CString& text) { m_className = text; }
    const CString& GetBaseClassName() const { return m_baseClassName; }
    void SetBaseClassName(const CString& text) { m_baseClassName = text; }
    const CString& GetURL() const { return m_url; }
    void SetURL(const CString& text) { m_url = text; }
    CLibraryItemSourceInfo* GetSourceInfo() { return &m_sourceInfo; }
    const CLibraryItemSourceInfo* GetSourceInfo() const { return &m_sourceInfo; }
    // Whether the item may be exported to scripts; every kind may while no kind refuses.
    bool AllowQSExport() const { return true; }
    void SetDocument(CZadozuDoc* doc) { m_pDoc = doc; }
    CZadozuDoc* GetDocument() const { return m_pDoc; }

    // A version byte, then the fields; a newer version throws the archive exception.
    void Serialize(CArchive& ar);

private:
    int m_type = kNone;
    int m_exportType = 0;
    int m_importType = 0;
    CString m_identifier;
    CString m_className;
    CString m_baseClassName;
    CString m_url;
    CLibraryItemSourceInfo m_sourceInfo;
    CZadozuDoc* m_pDoc = nullptr;
};
