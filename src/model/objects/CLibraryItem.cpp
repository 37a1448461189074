#include "model/objects/CLibraryItem.h"

#include "app/integrations/OpenProject.h"
#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "model/document/CZadozuDoc.h"
#include "model/library/CLibraryController.h"
#include "model/library/CLibraryUndoItems.h"
#include "model/library/COxaVersion.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/JSLibItemData.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"
#include "package/client/IOXLRecords.h"
#include "publish/components/CPersistentData.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"

#include <vector>

const unsigned short* const CLibraryItem::kSyncHintKeys[6] = {
    reinterpret_cast<const unsigned short*>(u"com.veyra.orvexpro.syncsymbols.source_lib_path"),
    reinterpret_cast<const unsigned short*>(u"com.veyra.orvexpro.syncsymbols.source_lib_id"),
    reinterpret_cast<const unsigned short*>(u"com.veyra.orvexpro.syncsymbols.source_mod_date"),
    reinterpret_cast<const unsigned short*>(u"com.veyra.orvexpro.syncsymbols.destination_lib_path"),
    reinterpret_cast<const unsigned short*>(u"com.veyra.orvexpro.syncsymbols.destination_lib_id"),
    reinterpret_cast<const unsigned short*>(u"com.veyra.orvexpro.syncsymbols.destination_mod_date"),
};

namespace {

enum { kSourcePath, kSourceID, kSourceDate, kDestinationPath, kDestinationID, kDestinationDate };

// Pairs of (record version, first release).
constexpr int kVersions[2][2] = {{5, 6}, {6, 7}};

} // namespace

CRemoveLibDataUndoItem::~CRemoveLibDataUndoItem() { delete m_pRemoved; }

CLibraryItem::CLibraryItem() : m_parentID(kNoParentID), m_id(TLibraryItemID::GenerateUniqueID()) {}

CLibraryItem::~CLibraryItem() {
    m_parentID = kNoParentID;
    m_id = kNoParentID;
}

// ---- Persistence ---------------------------------------------------------------------------

int CLibraryItem::GetVersionForStore(const CArchive& ar) const {
    CZadozuDoc* doc = dynamic_cast<CZadozuDoc*>(ar.m_pDocument);
    if (doc == nullptr)
        return kNewestVersion;
    const int release = doc->GetOxaVersionForSaveAs();
    int version = kNewestVersion;
    bool found = false;
    for (const auto& pair : kVersions)
        if (pair[1] <= release) {
            version = pair[0];
            found = true;
        }
    return found ? version : kNewestVersion;
}

namespace {

// Records before version 4 kept an id in one word.
void SerializeOldOrNewID(CArchive& ar, int version, TLibraryItemID& id) {
    if (version < 4) {
        uint32_t word = 0;
        ar >> word;
        id = TLibraryItemID(word, word);
    } else {
        id.Serialize(ar);
    }
}

} // namespace

void CLibraryItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const int version = GetVersionForStore(ar);
        ar << int(version);
        m_parentID.Serialize(ar);
        m_id.Serialize(ar);
        ar << m_expanded;
        m_linkage.Serialize(ar);
        if (version >= 6) {
            ar << static_cast<unsigned char>(m_pPersistentData ? 1 : 0);
            if (m_pPersistentData)
                m_pPersistentData->Serialize(ar);
        }
        return;
    }
    int version = 0;
    ar >> version;
    if (version < 0 || version > kNewestVersion)
        AfxThrowArchiveException(3);
    SerializeOldOrNewID(ar, version, m_parentID);
    if (version > 1)
        SerializeOldOrNewID(ar, version, m_id);
    if (version > 2)
        ar >> m_expanded;
    if (version > 4)
        m_linkage.Serialize(ar);
    if (version == 6) {
        unsigned char hasData = 0;
        ar >> hasData;
        if (hasData != 0) {
            if (!m_pPersistentData)
                m_pPersistentData = std::make_unique<CPersistentData>();
            m_pPersistentData->Serialize(ar);
        }
    }
}

int CLibraryItem::GetSerializeWarning(int version, CStringArray& warnings) {
    if (version > 6)
        return 0;
    COxaVersion::AddSerializeString(warnings, "$$$/IDS_LIBITEM_PERSISTENT_DATA_WARN=Persistent Library Data");
    return 1;
}

// ---- Identity and place --------------------------------------------------------------------

void CLibraryItem::SetParentID(TLibraryItemID parent) {
    const bool wasTrashed = Trashed();
    m_parentID = parent;
    const bool isTrashed = Trashed();
    if (m_pDoc == nullptr || wasTrashed == isTrashed)
        return;
    CLibraryController* library = m_pDoc->GetLibraryController();
    if (library == nullptr)
        return;
    if (isTrashed)
        library->Remove(this);
    else
        library->Add(this);
}

bool CLibraryItem::GetLibraryPath(CString& out) {
    if (m_pDoc == nullptr)
        return false;
    m_pDoc->GetItemPath(this, out);
    return true;
}

CString CLibraryItem::GetOxlLibraryPath(CString& out) {
    GetLibraryPath(out);
    ZadozuUtilities::MakeValidFilename(out, true);
    return out;
}

void CLibraryItem::GetOxlLibraryPathHref(std::string& out) {
    CString path;
    GetOxlLibraryPath(path);
    out = ConvertCStringToUTF8(path);
}

void CLibraryItem::SetSavedOxlLibraryPathAsHref(const char* href) {
    m_savedOxlPath.Empty();
    if (href != nullptr)
        UTF8ToCString(m_savedOxlPath, href);
}

const CTime CLibraryItem::s_EarliestValidModDate = CTime::FromMacSeconds(0);

bool CLibraryItem::ModDateIsValid(CTime time) {
    return time.GetMacSeconds() > s_EarliestValidModDate.GetMacSeconds();
}

bool CLibraryItem::IsSharedWithProject(OpenProject* project) {
    const CLinkageProps* linkage = GetLinkageProps();
    return project != nullptr && linkage != nullptr && linkage->GetSourceInfo()->GetAutoUpdate() &&
           project->DocIsMySharedAssetsDoc(linkage->GetSourceInfo()->GetFilePath(), project->GetProjectID());
}

void CLibraryItem::SetJSLibItemData(JSLibItemData* data) { m_pJSData.reset(data); }

void CLibraryItem::SetJSLibItemDataInDOM2(JSLibItemData* data) { m_pJSDataDOM2.reset(data); }

// ---- Undo and deletion ---------------------------------------------------------------------

void CLibraryItem::SaveUndo(int kind) {
    CUndoTransaction* transaction = CUndoTransaction::theUndo;
    if (transaction == nullptr)
        return;
    CZadozuDoc* doc = CUndoTransaction::theCurrentPage != nullptr ? CUndoTransaction::theCurrentPage->GetZadozuDoc()
                                                                   : nullptr;
    if (doc != nullptr && !doc->UndoModeIsDocLevel())
        return;
    if (m_pDoc != nullptr && doc != nullptr && m_pDoc != doc)
        return;
    auto* item = new CLibraryUndoItem(this, kind);
    item->m_parentID = m_parentID;
    item->m_id = m_id;
    item->m_linkageType = m_linkage.GetType();
    item->m_identifier = m_linkage.GetIdentifier();
    item->m_className = m_linkage.GetClassName();
    item->m_baseClassName = m_linkage.GetBaseClassName();
    item->m_url = m_linkage.GetURL();
    item->m_sourceAutoUpdate = m_linkage.GetSourceInfo()->GetAutoUpdate();
    item->m_sourceLibraryPath = m_linkage.GetSourceInfo()->GetLibraryPath();
    item->m_sourceFilePath = m_linkage.GetSourceInfo()->GetFilePath();
    item->m_exportType = m_linkage.GetExportType();
    item->m_selected = m_selected;
    item->m_importType = m_linkage.GetImportType();
    item->m_swcHash = m_swcHash;
    if (kind != 1)
        GetNameForLibrary(item->m_name);
    transaction->AddItem(item);
}

void CLibraryItem::Delete() {
    TransactionBlock block(m_pDoc != nullptr ? m_pDoc->GetUndoContext() : nullptr);
    block.BeginTransaction(0x100, TransactionDescriptor(241));
    SaveUndo(2);
    SetParentID(kTrashFolderID);
    block.EndTransaction();
}

void CLibraryItem::AssumeNewIdentity() {
    if (!CanBeParent()) {
        m_id = TLibraryItemID::GenerateUniqueID();
        return;
    }
    if (m_pDoc == nullptr)
        return;
    const TLibraryItemID old = m_id;
    m_id = TLibraryItemID::GenerateUniqueID();
    CLibraryController* library = m_pDoc->GetLibraryController();
    if (library == nullptr)
        return;
    // A copy: re-parenting may change the library's list.
    const std::vector<CLibraryItem*> items = library->GetItems();
    for (CLibraryItem* item : items)
        if (item != this && item->GetParentID() == old)
            item->SetParentID(m_id);
}

// ---- Persistent data -----------------------------------------------------------------------

void CLibraryItem::SetPersistentData(CPersistentData* data) { m_pPersistentData.reset(data); }

CPersistentDataItem* CLibraryItem::AddPersistentDataItem(CPersistentDataItem* item) {
    if (item == nullptr)
        return nullptr;
    const CString name = item->GetName();
    RemovePersistentDataItem(name);
    if (!m_pPersistentData)
        m_pPersistentData = std::make_unique<CPersistentData>();
    if (CUndoTransaction::theUndo != nullptr)
        CUndoTransaction::theUndo->AddItem(new CAddLibDataUndoItem(this, name, m_pPersistentData->GetDataItem(name)));
    m_pPersistentData->RemoveDataItem(name, 1);
    m_pPersistentData->AddDataItem(item);
    return nullptr;
}

void CLibraryItem::RemovePersistentDataItem(const CString& name) {
    if (!m_pPersistentData)
        return;
    CPersistentDataItem* found = m_pPersistentData->GetDataItem(name);
    if (found == nullptr)
        return;
    m_pPersistentData->RemoveDataItem(name, 0);
    if (CUndoTransaction::theUndo != nullptr)
        CUndoTransaction::theUndo->AddItem(new CRemoveLibDataUndoItem(this, found));
    else
        delete found;
}

void CLibraryItem::SetSyncHint(const unsigned short* key, const CString& value) {
    if (!m_pPersistentData)
        m_pPersistentData = std::make_unique<CPersistentData>();
    m_pPersistentData->RemoveDataItem(CString(key), 1);
    m_pPersistentData->AddDataItem(new CStringPersistentData(CString(key), value));
}

CString CLibraryItem::GetSyncHint(const unsigned short* key) const {
    if (!m_pPersistentData)
        return CString();
    const auto* item = dynamic_cast<const CStringPersistentData*>(m_pPersistentData->GetDataItem(CString(key)));
    return item != nullptr ? item->GetValue() : CString();
}

void CLibraryItem::AddSyncHints(int destination) {
    if (!m_pPersistentData)
        m_pPersistentData = std::make_unique<CPersistentData>();
    auto* page = dynamic_cast<CDocumentPage*>(this);
    auto addDate = [this, page](int key) {
        if (page == nullptr)
            return;
        const CTime date = page->GetModDateForLibrary();
        if (date.GetMacSeconds() > 0) {
            CString text;
            ZadozuUtilities::CTimeToHexString(date, text);
            SetSyncHint(kSyncHintKeys[key], text);
        }
    };
    if (destination) {
        const CLibraryItemSourceInfo* source = m_linkage.GetSourceInfo();
        if (source->GetFilePath().IsEmpty())
            return;
        if (!source->GetLibraryPath().IsEmpty())
            SetSyncHint(kSyncHintKeys[kDestinationPath], source->GetLibraryPath());
        if (source->GetID() != kTrashFolderID && source->GetID() != kNullItemID)
            SetSyncHint(kSyncHintKeys[kDestinationID], source->GetID().ToString(0));
        addDate(kDestinationDate);
        return;
    }
    CString path;
    if (GetLibraryPath(path) && !path.IsEmpty())
        SetSyncHint(kSyncHintKeys[kSourcePath], path);
    if (m_id != kNullItemID)
        SetSyncHint(kSyncHintKeys[kSourceID], m_id.ToString(0));
    addDate(kSourceDate);
}

void CLibraryItem::RemoveSyncHints() {
    if (!m_pPersistentData)
        return;
    for (const unsigned short* key : kSyncHintKeys)
        m_pPersistentData->RemoveDataItem(CString(key), 1);
}

// ---- Package form --------------------------------------------------------------------------

namespace {

std::string UTF8(const CString& text) { return ConvertCStringToUTF8(text); }

CString FromUTF8(const std::string& text) {
    CString out;
    UTF8ToCString(out, text.c_str());
    return out;
}

} // namespace

void CLibraryItem::SetLibraryItemIdForOXLItem(egrt::COXLDOMItem& item) const {
    const CString text = m_id.ToString(1);
    if (!text.IsEmpty())
        item.itemID = UTF8(text);
}

void CLibraryItem::GetLibraryItemIdForOXLItem(const egrt::COXLDOMItem& item) {
    if (!item.itemID.empty())
        m_id.FromString(FromUTF8(item.itemID), 1);
}

void CLibraryItem::SetLinkageForOXLItem(egrt::COXLDOMItem& item) {
    if (!HasLinkage())
        return;
    const CLinkageProps* linkage = GetLinkageProps();
    const int bits = linkage->GetExportType();
    if (linkage->GetType() == CLinkageProps::kExported) {
        item.exportForScript = (bits & CLinkageProps::kExportToScript) != 0 && linkage->AllowQSExport();
        item.exportForRuntimeSharing = (bits & CLinkageProps::kExportForRuntimeSharing) != 0;
        if (item.exportForScript || item.exportForRuntimeSharing) {
            item.exportInFirstFrame = (bits & CLinkageProps::kExportInFirstFrame) != 0;
            item.identifier = UTF8(linkage->GetIdentifier());
            item.className = UTF8(linkage->GetClassName());
            item.baseClassName = UTF8(linkage->GetBaseClassName());
            if (item.exportForRuntimeSharing)
                item.url = UTF8(linkage->GetURL());
        }
        item.importForRuntimeSharing = false;
    } else if (linkage->GetType() == CLinkageProps::kImported) {
        item.exportForScript = false;
        item.exportForRuntimeSharing = false;
        item.exportInFirstFrame = false;
        item.importForRuntimeSharing = true;
        item.identifier = UTF8(linkage->GetIdentifier());
        item.className = UTF8(linkage->GetClassName());
        item.baseClassName = UTF8(linkage->GetBaseClassName());
        // The document's own export address is implied; it is not repeated on each item.
        const bool sameAsDocument = m_pDoc != nullptr && linkage->GetURL() == m_pDoc->m_exportURL;
        item.url = sameAsDocument ? std::string() : UTF8(linkage->GetURL());
    }
}

void CLibraryItem::GetLinkageForOXLItem(const egrt::COXLDOMItem& item) {
    if (!HasLinkage())
        return;
    CLinkageProps* linkage = GetLinkageProps();
    int type = CLinkageProps::kNone;
    if (item.importForRuntimeSharing)
        type = CLinkageProps::kImported;
    else if (item.exportForScript || item.exportForRuntimeSharing)
        type = CLinkageProps::kExported;
    const bool toScript = item.exportForScript && linkage->AllowQSExport();
    int bits = 0;
    CString identifier;
    CString className;
    CString baseClassName;
    CString url;
    if (type == CLinkageProps::kExported) {
        bits = (toScript ? CLinkageProps::kExportToScript : 0) |
               (item.exportForRuntimeSharing ? CLinkageProps::kExportForRuntimeSharing : 0) |
               (item.exportInFirstFrame ? CLinkageProps::kExportInFirstFrame : 0);
        if (toScript || item.exportForRuntimeSharing) {
            identifier = FromUTF8(item.identifier);
            className = FromUTF8(item.className);
            baseClassName = FromUTF8(item.baseClassName);
            if (item.exportForRuntimeSharing)
                url = FromUTF8(item.url);
        }
    } else if (type == CLinkageProps::kImported) {
        identifier = FromUTF8(item.identifier);
        className = FromUTF8(item.className);
        baseClassName = FromUTF8(item.baseClassName);
        url = FromUTF8(item.url);
    }
    linkage->SetType(type);
    linkage->SetExportType(bits);
    linkage->SetIdentifier(identifier);
    linkage->SetClassName(className);
    linkage->SetBaseClassName(baseClassName);
    linkage->SetURL(url);
}
