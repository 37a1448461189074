#pragma once

#include "framework/objects/CTime.h"
#include "imported/coretypes/CString.h"
#include "model/library/CLinkageProps.h"
#include "model/library/TLibraryItemID.h"

#include <memory>
#include <string>

class CArchive;
class CPersistentData;
class CPersistentDataItem;
class CStringArray;
class CWnd;
class CZadozuDoc;
class JSLibItemData;
namespace egrt {
struct COXLDOMItem;
} // namespace egrt
class OpenProject;

// The base of everything in a document's library: its identity and folder, its linkage, named
// persistent data and the hints symbol synchronisation leaves on it.
class CLibraryItem {
public:
    CLibraryItem();
    virtual ~CLibraryItem();
    CLibraryItem(const CLibraryItem&) = delete;
    CLibraryItem& operator=(const CLibraryItem&) = delete;

    virtual int GetSerializeWarning(int version, CStringArray& warnings);
    virtual CTime GetModDateForLibrary() = 0;
    virtual void SetModDateForLibrary(CTime date) = 0;
    virtual void GetNameForLibrary(CString& out) = 0;
    virtual void GetKindForLibrary(CString& out) = 0;
    virtual int GetBitmapIndexForLibrary() = 0;
    virtual int GetWantType() = 0;
    virtual int GetUsageForLibrary() = 0;
    virtual void GetUsageStringForLibrary(CString& out) = 0;
    virtual void SetLibraryItemName(const CString& name) = 0;
    virtual int IsPlayable() = 0;
    virtual int IsEditable() = 0;
    virtual bool IsEditableWithExternalEditor() { return false; }
    virtual bool IsEditableWithTonhall() { return false; }
    virtual int IsUpdatable() = 0;
    virtual int IsDuplicatable() = 0;
    virtual int NeedsUpdating() = 0;
    virtual int HasProperties() = 0;
    virtual int IsPreviewable() = 0;
    virtual int HasUserProperties() { return 0; }
    virtual void DoEditUserProperties(CWnd*) {}
    virtual bool HasLinkage() { return true; }
    virtual CLinkageProps* GetLinkageProps() { return &m_linkage; }
    virtual void DoEditProperties(CWnd*) {}
    virtual void DoEdit(CWnd*) {}
    virtual CLibraryItem* DoDuplicate(const CString&, bool) { return nullptr; }
    virtual void DoPlay() {}
    virtual void DoStopPlay() {}
    virtual bool IsPlaying() { return false; }
    virtual bool CanBeParent() { return false; }
    virtual int IsExpanded() { return m_expanded; }
    virtual void SetExpanded(int expanded) { m_expanded = expanded; }
    virtual void SetParentID(TLibraryItemID parent);
    virtual void Serialize(CArchive& ar);
    virtual bool AllowSerialize(CArchive&) { return true; }
    virtual bool operator<(CLibraryItem&) { return false; }
    virtual void ReplaceInstances(CLibraryItem* other) = 0;
    virtual bool GetLibraryPath(CString& out);
    virtual void GetSourceFilePath(CString& out) = 0;
    virtual void Delete();
    virtual void Destroy() = 0;
    virtual void DeleteInstances(bool all) = 0;
    virtual void SaveUndo() = 0;
    virtual void SaveUndo(int kind);
    virtual CString GetOxlLibraryPath(CString& out);
    virtual void CanWriteModifiedItemToOXL(const unsigned short*, CStringArray&) {}
    virtual void AssumeNewIdentity();

    // Identity and place.
    const TLibraryItemID& GetID() const { return m_id; }
    void SetID(TLibraryItemID id) { m_id = id; }
    const TLibraryItemID& GetParentID() const { return m_parentID; }
    bool Trashed() const { return m_parentID == kTrashFolderID; }
    void GetOxlLibraryPathHref(std::string& out);
    void SetSavedOxlLibraryPathAsHref(const char* href);
    const CString& GetSavedOxlLibraryPath() const { return m_savedOxlPath; }
    void Select(int selected) { m_selected = selected; }
    int IsSelected() const { return m_selected; }
    static bool CompareItems(CLibraryItem* a, CLibraryItem* b) { return *a < *b; }
    static bool ModDateIsValid(CTime time);
    static const CTime s_EarliestValidModDate;
    bool IsSharedWithProject(OpenProject* project);
    CZadozuDoc* GetZadozuDoc() const { return m_pDoc; }
    // Set by the library when it adopts the item.
    void SetDocument(CZadozuDoc* doc) { m_pDoc = doc; }

    // Script interface objects; a setter deletes what it replaces.
    JSLibItemData* GetJSLibItemData() const { return m_pJSData.get(); }
    void SetJSLibItemData(JSLibItemData* data);
    JSLibItemData* GetJSLibItemDataInDOM2() const { return m_pJSDataDOM2.get(); }
    void SetJSLibItemDataInDOM2(JSLibItemData* data);

    // Persistent data.
    CPersistentData* GetPersistentData() const { return m_pPersistentData.get(); }
    void SetPersistentData(CPersistentData* data);
    CPersistentDataItem* AddPersistentDataItem(CPersistentDataItem* item);
    void RemovePersistentDataItem(const CString& name);
    void SetSyncHint(const unsigned short* key, const CString& value);
    CString GetSyncHint(const unsigned short* key) const;
    void AddSyncHints(int destination);
    void RemoveSyncHints();

    // Package form.
    void SetLibraryItemIdForOXLItem(egrt::COXLDOMItem& item) const;
    void GetLibraryItemIdForOXLItem(const egrt::COXLDOMItem& item);
    void SetLinkageForOXLItem(egrt::COXLDOMItem& item);
    void GetLinkageForOXLItem(const egrt::COXLDOMItem& item);

    const CString& GetComponentLibraryHash() const { return m_swcHash; }
    void SetComponentLibraryHash(const CString& hash) { m_swcHash = hash; }

    int GetVersionForStore(const CArchive& ar) const;
    static constexpr int kNewestVersion = 6;

    static const unsigned short* const kSyncHintKeys[6];

protected:
    CZadozuDoc* m_pDoc = nullptr;

private:
    CString m_savedOxlPath;
    TLibraryItemID m_parentID;
    TLibraryItemID m_id;
    int m_expanded = 0;
    int m_selected = 0;
    CLinkageProps m_linkage;
    std::unique_ptr<CPersistentData> m_pPersistentData;
    std::unique_ptr<JSLibItemData> m_pJSData;
    std::unique_ptr<JSLibItemData> m_pJSDataDOM2;
    CString m_swcHash;
};
