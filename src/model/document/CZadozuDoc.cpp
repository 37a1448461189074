#include "model/document/CZadozuDoc.h"

#include "app/application/CZadozuApp.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stageview/CZadozuView.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/CTime.h"
#include "model/library/CLibraryController.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CUndoTransaction.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

CClipContext* theClipContext = nullptr;

CZadozuDoc::CZadozuDoc()
    : m_pStagePlayerManager(std::make_unique<CStagePlayerManager>()),
      m_pLibraryController(std::make_unique<CLibraryController>()) {}

CZadozuDoc::~CZadozuDoc() {
    CZadozuDoc* savedContext = CPicObj::sDeleteContext;
    CPicObj::sDeleteContext = this;
    // Steps hold uses of pages and own deleted objects.
    DeleteTransactions(m_pCurrentUndo, 0);
    DeleteTransactions(m_pCurrentRedo, 0);
    ReleaseDeletedObjects();
    for (auto& [page, timeline] : m_storedPages)
        delete timeline;
    m_storedPages.clear();
    // A page's destructor may take itself out of the lists.
    for (std::vector<CDocumentPage*>* list : {&m_scenes, &m_symbols})
        while (!list->empty()) {
            CDocumentPage* page = list->back();
            list->pop_back();
            delete page;
        }
    ReleaseDeletedObjects();
    CPicObj::sDeleteContext = savedContext;
}

bool CZadozuDoc::UndoModeIsDocLevel() const {
    if (m_kind == 1 || m_kind == 2)
        return true;
    CZadozuApp* app = GetZadozuApp();
    return app && app->GetUndoModeDocLevel() != 0;
}

void CZadozuDoc::FreeTransactions(int keep) {
    CZadozuDoc* savedContext = CPicObj::sDeleteContext;
    CPicObj::sDeleteContext = this;
    DeleteTransactions(m_pCurrentUndo, keep);
    DeleteTransactions(m_pCurrentRedo, 0);
    CPicObj::sDeleteContext = savedContext;
}

void CZadozuDoc::ClearAllRedo() {
    DeleteTransactions(m_pCurrentRedo, 0);
}

CDocumentPage* CZadozuDoc::GetUndoContext() {
    if (UndoModeIsDocLevel() && CUndoTransaction::theCurrentPage &&
        CUndoTransaction::theCurrentPage->GetZadozuDoc() == this)
        return CUndoTransaction::theCurrentPage;
    if (CZadozuApp* app = GetZadozuApp()) {
        CZadozuView* view =
            app->GetActiveZadozuView() ? app->GetActiveZadozuView() : app->GetTopmostZadozuView();
        if (view && view->GetDocument() == this && view->PageObj() && view->PageObj()->GetOwner())
            return view->PageObj()->GetOwner();
    }
    return m_scenes.empty() ? nullptr : m_scenes.front();
}

void CZadozuDoc::WarnObjectDeleted(CPicObj* obj) {
    // An object going away for good must not stay on the list of objects kept for undo.
    m_deletedObjects.Remove(obj);
}

void CZadozuDoc::ReleaseDeletedObjects() {
    TVectorOfPicObj objects;
    objects.swap(m_deletedObjects);
    for (CPicObj* obj : objects)
        delete obj;
}

void CZadozuDoc::GetItemPath(CLibraryItem*, CString& outPath) {
    // FIXME: items get paths once the library has folders.
    outPath.Empty();
}

void CZadozuDoc::RenameInCache(CDocumentPage*, const CString&, const CString&) {
    // FIXME: the lookup cache by path arrives with the library; nothing is cached yet.
}

void CZadozuDoc::WritePage(CDocumentPage* page, CPicPage* timeline) {
    if (!page)
        return;
    auto& stored = m_storedPages[page];
    if (stored != timeline)
        delete stored;
    stored = timeline;
}

CPicPage* CZadozuDoc::ReadPage(CDocumentPage* page) {
    if (m_failPageReads)
        AfxThrowArchiveException(CArchiveException::generic);
    const auto it = m_storedPages.find(page);
    if (it == m_storedPages.end())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    CPicPage* timeline = it->second;
    m_storedPages.erase(it);
    return timeline;
}

CZadozuView* CZadozuDoc::FindEditWindowZadozuView(int) {
    CZadozuApp* app = GetZadozuApp();
    if (!app)
        return nullptr;
    CZadozuView* view = app->GetActiveZadozuView() ? app->GetActiveZadozuView() : app->GetTopmostZadozuView();
    return view && view->GetDocument() == this ? view : nullptr;
}

int32_t CZadozuDoc::GetFrameDelay44() const {
    if (m_frameRate <= 0)
        return 0;
    const int64_t samples = (int64_t(44100) << 16) / m_frameRate;
    return static_cast<int32_t>((samples + 4) / 8 * 8);
}

namespace {

void Link(std::vector<CDocumentPage*>& list, CDocumentPage* page, CDocumentPage* after) {
    if (!page || std::find(list.begin(), list.end(), page) != list.end())
        return;
    const auto it = after ? std::find(list.begin(), list.end(), after) : list.end();
    if (it == list.end())
        list.insert(list.begin(), page);
    else
        list.insert(it + 1, page);
}

} // namespace

void CZadozuDoc::AddPage(CDocumentPage* page, CDocumentPage* after) {
    Link(m_scenes, page, after);
}

void CZadozuDoc::AddSymbol(CDocumentPage* page, CDocumentPage* after, int) {
    Link(m_symbols, page, after);
}

void CZadozuDoc::RemovePage(CDocumentPage* page) {
    for (std::vector<CDocumentPage*>* list : {&m_scenes, &m_symbols})
        list->erase(std::remove(list->begin(), list->end(), page), list->end());
    m_storedPages.erase(page);
}

void CZadozuDoc::ListenToMessage(MessageT message, void* ioParam) {
    // A page going away must not stay listed.
    if (message == 3)
        RemovePage(static_cast<CDocumentPage*>(ioParam));
}

void CZadozuDoc::WriteMessageToLog(const CString& text, int, int) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", std::localtime(&now));
    CString line(stamp);
    line += text;
    m_log.push_back(line);
}

CMediaSound* CZadozuDoc::FindSound(uint16_t id) const {
    if (!m_pLibraryController)
        return nullptr;
    for (CLibraryItem* item : m_pLibraryController->GetItems())
        if (auto* sound = dynamic_cast<CMediaSound*>(item); sound && sound->GetMediaID() == id)
            return sound;
    return nullptr;
}

bool CZadozuDoc::GetOXBPathAndFilenames(const std::string& className, std::string& folder,
                                        std::string& recordFile, std::string& streamFile) {
    folder.clear();
    recordFile.clear();
    streamFile.clear();
    if (className.empty() || m_oxbFolder.empty())
        return false;
    folder = m_oxbFolder;
    streamFile = m_oxbFolder + '/' + m_oxbBaseName + ".oxbstream";
    char number[16];
    std::snprintf(number, sizeof number, "%05d", ++m_oxbCounter);
    recordFile = m_oxbFolder + '/' + m_oxbBaseName + '_' + number + '_' + className + ".oxb";
    return true;
}
