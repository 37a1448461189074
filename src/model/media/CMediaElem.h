#pragma once

#include "framework/objects/CTime.h"
#include "imported/coretypes/CString.h"
#include "model/objects/CLibraryItem.h"

#include <cstdint>

// A media item of a document's library (sound, bitmap, video, font): its library id, its name
// and the count of the keyframes and objects that use it.
// FIXME: media data, import and export come with the media library items.
class CMediaElem : public CLibraryItem {
public:
    explicit CMediaElem(uint16_t id = 0) : m_id(id), m_modDate(CTime::GetCurrentTime()) {}

    // The media number, beside the library item id.
    uint16_t GetMediaID() const { return m_id; }
    void SetMediaID(uint16_t id) { m_id = id; }
    // Users hold references; the library owns the item.
    void AddRef() { ++m_refCount; }
    void Release() {
        if (m_refCount > 0)
            --m_refCount;
    }
    int GetRefCount() const { return m_refCount; }
    // Tells the library that the users of the item changed.
    void BroadcastUsageChange() { ++m_usageChanges; }
    int GetUsageChangeCount() const { return m_usageChanges; }
    // The number of frames a video needs to play through; 0 for other media.
    virtual int GetFrameLength() const { return 0; }

    CTime GetModDateForLibrary() override { return m_modDate; }
    void SetModDateForLibrary(CTime date) override { m_modDate = date; }
    void GetNameForLibrary(CString& out) override { out = m_name; }
    void GetKindForLibrary(CString& out) override { out.Empty(); }
    int GetBitmapIndexForLibrary() override { return 0; }
    int GetWantType() override { return 0; }
    int GetUsageForLibrary() override { return m_refCount; }
    void GetUsageStringForLibrary(CString& out) override { out.Format(u"%d", m_refCount); }
    void SetLibraryItemName(const CString& name) override { m_name = name; }
    int IsPlayable() override { return 0; }
    int IsEditable() override { return 0; }
    int IsUpdatable() override { return 0; }
    int IsDuplicatable() override { return 0; }
    int NeedsUpdating() override { return 0; }
    int HasProperties() override { return 1; }
    int IsPreviewable() override { return 1; }
    void ReplaceInstances(CLibraryItem*) override {}
    void GetSourceFilePath(CString& out) override { out = GetLinkageProps()->GetSourceInfo()->GetFilePath(); }
    void Destroy() override { delete this; }
    void DeleteInstances(bool) override {}
    void SaveUndo() override { CLibraryItem::SaveUndo(0); }
    using CLibraryItem::SaveUndo;

private:
    uint16_t m_id;
    int m_refCount = 0;
    int m_usageChanges = 0;
    CString m_name;
    CTime m_modDate;
};
