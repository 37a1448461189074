#include "model/objects/CDocumentPage.h"

#include "app/application/CZadozuApp.h"
#include "app/integrations/OpenProject.h"
#include "app/library/DoSymbolPropertiesDialog.h"
#include "framework/application/AfxMessageBox.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CUserException.h"
#include "framework/objects/CStringZ.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/JSDocumentPageData.h"
#include "model/symbols/CPicSymbol.h"
#include "utility/strings/StringUtilities.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDocumentPage, CObject, 1)

CDocumentPage::CDocumentPage() : m_modDate(CTime::GetCurrentTime()) {}

CDocumentPage::~CDocumentPage() {
    // The page's own steps hold uses of it.
    m_destroying = true;
    DeleteTransactions(m_pUndo, 0);
    DeleteTransactions(m_pRedo, 0);
    FreeContents();
    while (CPicSymbol* instance = m_pInstances) {
        m_pInstances = instance->GetNextInstance();
        instance->Detach();
    }
    BroadcastMessage(kMsgDeleting, this);
}

// ---- Creation ------------------------------------------------------------------------------

namespace {

void StoreKey(unsigned short (&key)[32], const CString& text) {
    const int length = std::min(text.GetLength(), 31);
    std::copy_n(text.GetAsUniCharStr(), length, key);
    key[length] = 0;
}

} // namespace

void CDocumentPage::CreateEmpty(CZadozuDoc* doc, int isSymbol) {
    SetZadozuDoc(doc);
    const long now = long(CTime::GetCurrentTime().GetMacSeconds());
    CString key;
    CStringZ name;
    if (isSymbol) {
        m_symbolNumber = doc != nullptr ? doc->GetNextSymbolNumber() : 1;
        key.Format(u"S %i %ld", m_symbolNumber, now);
        name.Format("$$$/IDS_DOC_SYMBOL=Symbol %i", m_symbolNumber);
    } else {
        const int number = doc != nullptr ? doc->GetNextSceneNumber() : 1;
        key.Format(u"P %i %ld", number, now);
        name.Format("$$$/IDS_DOC_PAGE=Scene %i", number);
    }
    StoreKey(m_key, key);
    m_name = name;
    ++m_useCount;
    CLibraryItem::SaveUndo(1);
    m_modified = 1;
}

void CDocumentPage::Create(CZadozuDoc* doc, int isSymbol) {
    CreateEmpty(doc, isSymbol);
    CUndoTransaction* saved = CUndoTransaction::theUndo;
    CUndoTransaction::theUndo = nullptr;
    SetTimeline(new CPicPage);
    m_pTimeline->AddLayer(isSymbol, 1);
    CUndoTransaction::theUndo = saved;
}

void CDocumentPage::SetTimeline(CPicPage* timeline) {
    m_pTimeline.reset(timeline);
    if (timeline != nullptr)
        timeline->SetOwner(this);
}

void CDocumentPage::ForgetTimeline(CPicPage* timeline) {
    if (m_pTimeline.get() == timeline)
        static_cast<void>(m_pTimeline.release());
}

// ---- Identity ------------------------------------------------------------------------------

void CDocumentPage::SetLabel(const CString& text) {
    if (text != m_name) {
        if (m_pDoc != nullptr)
            m_pDoc->RenameInCache(this, m_name, text);
        m_name = text;
        AssumeNewIdentity();
        SetModDateForLibrary(CTime::GetCurrentTime());
    }
    if (CZadozuApp* app = GetZadozuApp())
        app->BroadcastMessage(39, this);
}

void CDocumentPage::SetSymbolType(int type) {
    if (type == m_symbolType)
        return;
    m_symbolType = type;
    SetModDateForLibrary(CTime::GetCurrentTime());
}

void CDocumentPage::SetZadozuDoc(CZadozuDoc* doc) {
    if (doc == m_pDoc)
        return;
    if (auto* listener = dynamic_cast<LListener*>(m_pDoc))
        RemoveListener(listener);
    m_pDoc = doc;
    GetLinkageProps()->SetDocument(doc);
    if (auto* listener = dynamic_cast<LListener*>(doc))
        AddListener(listener);
    if (CZadozuApp* app = GetZadozuApp())
        app->SetDocumentDirty(1);
}

void CDocumentPage::SetModDateForLibrary(CTime date) {
    m_modified = 1;
    m_modDate = date;
    BroadcastUsageChange();
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(1);
}

void CDocumentPage::BroadcastUsageChange() {
    if (!IsSymbol())
        return;
    BroadcastMessage(kMsgUsageChanged, this);
    if (CZadozuApp* app = GetZadozuApp())
        app->BroadcastMessage(1, this);
}

void CDocumentPage::GetPath(CString& out) {
    out.Empty();
    if (m_pDoc != nullptr)
        m_pDoc->GetItemPath(this, out);
}

bool CDocumentPage::operator<(CLibraryItem& other) {
    CString mine;
    CString theirs;
    GetPath(mine);
    if (auto* page = dynamic_cast<CDocumentPage*>(&other))
        page->GetPath(theirs);
    else
        other.GetLibraryPath(theirs);
    return NaturalOrderStringCompare(mine, theirs) == -1;
}

// ---- Library presentation ------------------------------------------------------------------

void CDocumentPage::GetKindForLibrary(CString& out) {
    CStringZ kind;
    switch (m_symbolType) {
    case kButton:
        kind.LoadString("$$$/IDS_BUTTON_INFO_WIN=Button");
        break;
    case kScreen:
        kind.LoadString("$$$/IDS_SCREEN=Screen");
        break;
    case kMovieClip:
        if (m_ventrixComponent)
            kind.LoadString("$$$/IDS_VENTRIX_COMPONENT_INFO=Ventrix Component");
        else if (m_spriteSubclass)
            kind.LoadString("$$$/IDS_SPRITE_SYMBOL_INFO=Sprite");
        else
            kind.LoadString("$$$/IDS_ANIMATION_INFO=Movie Clip");
        break;
    default:
        kind.LoadString("$$$/IDS_GRAPHIC_INFO=Graphic");
        break;
    }
    out = kind;
}

int CDocumentPage::GetBitmapIndexForLibrary() {
    if (m_symbolType == kButton)
        return 3;
    if (m_symbolType != kMovieClip)
        return 1;
    if (m_ventrixComponent)
        return 14;
    return m_spriteSubclass ? 15 : 4;
}

int CDocumentPage::GetWantType() {
    if (m_symbolType == kScreen)
        return 16;
    return m_symbolType == kArmature ? 32 : 2;
}

int CDocumentPage::GetUsageForLibrary() {
    int count = 0;
    for (CPicSymbol* instance = m_pInstances; instance != nullptr; instance = instance->GetNextInstance()) {
        CDocumentPage* page = instance->RefPage();
        if (page != nullptr && !page->m_scratch && !page->Trashed())
            ++count;
    }
    return count;
}

void CDocumentPage::GetUsageStringForLibrary(CString& out) {
    out.Format(u"%d", GetUsageForLibrary());
}

int CDocumentPage::IsPlayable() {
    if (m_symbolType != kGraphic && m_symbolType != kButton && m_symbolType != kMovieClip)
        return 0;
    return m_pTimeline != nullptr && m_pTimeline->GetNumFrames() > 1 ? 1 : 0;
}

void CDocumentPage::GetSourceFilePath(CString& out) {
    out = GetLinkageProps()->GetSourceInfo()->GetFilePath();
}

int CDocumentPage::IsUpdatable() {
    CString source;
    GetSourceFilePath(source);
    if (source.IsEmpty())
        return 0;
    return m_pDoc == nullptr || source != m_pDoc->GetPathName() ? 1 : 0;
}

bool CDocumentPage::GetParentSharedProjectState() {
    OpenProject* project = m_pDoc != nullptr ? m_pDoc->GetProject(false) : nullptr;
    CString source;
    GetSourceFilePath(source);
    if (project == nullptr || source.IsEmpty() ||
        !project->DocIsMySharedAssetsDoc(source, project->GetProjectID()))
        return false;
    for (CPicSymbol* instance = m_pInstances; instance != nullptr; instance = instance->GetNextInstance()) {
        CDocumentPage* holder = instance->RefPage();
        if (holder == nullptr)
            continue;
        const CLibraryItemSourceInfo* info = holder->GetLinkageProps()->GetSourceInfo();
        if (info->GetAutoUpdate() &&
            project->DocIsMySharedAssetsDoc(info->GetFilePath(), project->GetProjectID()))
            return true;
    }
    return false;
}

void CDocumentPage::DoEditProperties(CWnd*) {
    DoSymbolPropertiesDialog(m_pDoc, this);
}

void CDocumentPage::SetParentID(TLibraryItemID parent) {
    CLibraryItem::SetParentID(parent);
}

// ---- Linkage class names -------------------------------------------------------------------

void CDocumentPage::ClassnameToLinkID(const CString& className, CString& out) {
    out = CString(u"__Packages.") + className;
}

void CDocumentPage::LinkIDToClassname(const CString& linkID, CString& out) {
    const int dot = linkID.Find('.');
    if (dot < 0)
        return;
    if (linkID.Left(dot).CompareNoCase(CString(u"__Packages")) == 0)
        out = linkID.Mid(dot + 1);
}

void CDocumentPage::GetSymbolClassname(CString& out) {
    LinkIDToClassname(GetLinkageProps()->GetIdentifier(), out);
}

int CDocumentPage::SetScale9Rect(const SRECT& rect) {
    m_scale9Rect = rect;
    return 1;
}

void CDocumentPage::SetJSDocumentPageData(JSDocumentPageData* data) {
    m_pJSData.reset(data);
}

void CDocumentPage::SetDOMDocumentPageData(JSDocumentPageData* data) {
    m_pDOMData.reset(data);
}

// ---- Use counting and paging ---------------------------------------------------------------

void CDocumentPage::AddRef() {
    ++m_useCount;
    if (m_pTimeline == nullptr || (m_reloadPending && !m_includeLocation.empty())) {
        LoadContents();
        return;
    }
    if (m_updatePending && m_pDoc != nullptr && m_pDoc->m_bUpdatesAllowed) {
        m_updatePending = 0;
        m_pTimeline->CalcUpdate(nullptr);
    }
}

void CDocumentPage::LoadContents() {
    if (m_pDoc == nullptr)
        return;
    CDocumentPage* savedPage = CUndoTransaction::theCurrentPage;
    CUndoTransaction* savedUndo = CUndoTransaction::theUndo;
    CClipContext* savedClip = theClipContext;
    CUndoTransaction::theCurrentPage = nullptr;
    CUndoTransaction::theUndo = nullptr;
    theClipContext = nullptr;
    auto restore = [&] {
        CUndoTransaction::theCurrentPage = savedPage;
        CUndoTransaction::theUndo = savedUndo;
        theClipContext = savedClip;
    };
    bool lowMemory = false;
    bool loaded = false;
    for (int attempt = 0; attempt < 2 && !loaded; ++attempt) {
        try {
            SetTimeline(m_pDoc->ReadPage(this));
            m_reloadPending = 0;
            loaded = m_pTimeline != nullptr;
        } catch (CException* e) {
            lowMemory = dynamic_cast<CMemoryException*>(e) != nullptr;
            e->Delete();
        }
        if (loaded || !lowMemory)
            break;
        if (CZadozuApp* app = GetZadozuApp())
            app->FlushMemory(nullptr);
    }
    restore();
    if (loaded)
        return;
    // Every failure is told, naming the page, so that nobody works on a missing timeline unawares.
    CStringZ text;
    if (lowMemory)
        text.ReplaceInString(
            "$$$/IDS_LOADPAGE_MEM_NAMED=Could not open @0 probably because of low memory. ^n^nTo "
            "increase available memory, close open documents.",
            m_name);
    else
        text.ReplaceInString("$$$/IDS_LOADPAGE_FAILED=Could not read @0. The document may be damaged.",
                             m_name);
    m_pDoc->WriteMessageToLog(text, 0, 1);
    if (lowMemory) {
        if (AfxMessageBox(text, 1) == 2)
            AfxThrowUserException();
    } else {
        AfxMessageBox(text, 0);
    }
}

void CDocumentPage::Release() {
    --m_useCount;
    if (m_destroying)
        return;
    if (m_pDoc == nullptr || !m_pDoc->m_bKeepPagesInMemory)
        Flush();
}

void CDocumentPage::Flush() {
    if (m_useCount != 0 || m_pDoc == nullptr)
        return;
    if (m_pDoc->m_bIsPackage && !IsSymbol())
        return;
    if (m_modified && m_pTimeline != nullptr) {
        if (m_pDoc->m_bReadOnly)
            return;
        // The stored timeline must not reach back to a page that may go before the document does.
        CPicPage* timeline = m_pTimeline.release();
        timeline->ForgetOwner();
        m_pDoc->WritePage(this, timeline);
        m_stored = 1;
        m_modified = 0;
        return;
    }
    if (!m_pDoc->m_bIsPackage || !m_includeLocation.empty())
        FreeContents();
}

void CDocumentPage::FreeContents() {
    m_pTimeline.reset();
    if (!m_includeLocation.empty())
        m_reloadPending = 1;
}

void CDocumentPage::Orphan() {
    if (m_pDoc != nullptr)
        m_pDoc->RemovePage(this);
}

void CDocumentPage::Delete() {
    if (m_pDoc != nullptr && m_pDoc->m_pCurrentPage == this)
        m_pDoc->m_pCurrentPage = nullptr;
    CLibraryItem::Delete();
}

void CDocumentPage::Destroy() {
    if (!m_scratch && m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(1);
    if (m_stored && m_pDoc != nullptr && m_pDoc->HasStoredPage(this)) {
        try {
            delete m_pDoc->ReadPage(this);
        } catch (CException* e) {
            e->Delete();
        }
    }
    FreeContents();
    Orphan();
    if (m_pDoc != nullptr && m_pDoc->m_pCurrentPage == this)
        m_pDoc->m_pCurrentPage = nullptr;
    if (!m_scratch)
        BroadcastMessage(kMsgDestroyed, this);
    SetZadozuDoc(nullptr);
    delete this;
}

int CDocumentPage::PreviewHalvings(int32_t& width, int32_t& height) {
    int halvings = 0;
    while (width > 1000 || height > 1000) {
        width /= 2;
        height /= 2;
        ++halvings;
    }
    return halvings;
}

CPicFrame* CDocumentPage::DefaultLayer() {
    if (m_pTimeline == nullptr)
        return nullptr;
    CPicLayer* first = m_pTimeline->GetLayerFromIndex(0);
    return first != nullptr ? first->FirstFrameInTime() : nullptr;
}

bool CDocumentPage::IsEmpty() {
    if (m_pTimeline == nullptr || m_pTimeline->GetNumLayers() == 0)
        return true;
    for (int i = 0; i < m_pTimeline->GetNumLayers(); ++i) {
        CPicLayer* layer = m_pTimeline->GetLayerFromIndex(i);
        for (CPicFrame* frame = layer->FirstFrameInTime(); frame != nullptr;
             frame = CPicLayer::NextFrameInTime(frame))
            if (frame->GetFirstChild() != nullptr)
                return false;
    }
    return true;
}

bool CDocumentPage::IsMultiFrame() {
    if (m_pTimeline == nullptr)
        return false;
    for (int i = 0; i < m_pTimeline->GetNumLayers(); ++i) {
        CPicFrame* first = m_pTimeline->GetLayerFromIndex(i)->FirstFrameInTime();
        if (first != nullptr && CPicLayer::NextFrameInTime(first) != nullptr)
            return true;
    }
    return false;
}

bool CDocumentPage::ContainsNonLibraryItems() {
    if (m_pTimeline == nullptr)
        return false;
    if (m_pTimeline->GetNumLayers() > 1)
        return true;
    CPicLayer* layer = m_pTimeline->GetLayerFromIndex(0);
    for (CPicFrame* frame = layer != nullptr ? layer->FirstFrameInTime() : nullptr; frame != nullptr;
         frame = CPicLayer::NextFrameInTime(frame))
        for (CPicObj* obj = frame->GetFirstChild(); obj != nullptr; obj = obj->GetNext())
            if (obj->FindInLibrary() == nullptr)
                return true;
    return false;
}

CPicSymbol* CDocumentPage::MakeInstance() {
    CPicSymbol* instance = nullptr;
    switch (m_symbolType) {
    case kButton:
        instance = new CPicButton;
        break;
    case kMovieClip:
        instance = new CPicSprite;
        break;
    case kNoInstance:
        return nullptr;
    default:
        instance = new CPicSymbol;
        break;
    }
    instance->Attach(this);
    if (m_symbolType == kButton)
        return instance;
    MATRIX matrix;
    instance->GetMatrix(&matrix);
    if (m_hasTransformationPoint) {
        SPOINT center{matrix.tx + m_transformationPoint.x, matrix.ty + m_transformationPoint.y};
        instance->SetCenter(&center);
        return instance;
    }
    CPicBounds raw;
    instance->GetRawBounds(&raw);
    if (!raw.IsEmpty()) {
        SPOINT center;
        RectGetPoint(&raw.rect, 8, &center);
        instance->SetCenter(&center);
    }
    return instance;
}

CDocumentPageReference::CDocumentPageReference(CDocumentPage* page) : m_pPage(page) {
    if (m_pPage != nullptr)
        m_pPage->AddRef();
}

CDocumentPageReference::~CDocumentPageReference() {
    if (m_pPage != nullptr)
        m_pPage->Release();
    m_pPage = nullptr;
}
