#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/ArrayClasses.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/symbols/ConnectionAcceptor.h"
#include "package/client/IOXLHandler.h"
#include "package/client/QRNError.h"

const int CPicPage::verArray[5][2] = {{3, 5}, {4, 7}, {5, 7}, {6, 8}, {7, 8}};

CPicPage* CPicPage::s_currentlySerializingPicPage = nullptr;

namespace {

constexpr uint64_t kGuideBytes = 8;

} // namespace

CPicPage::StCurrentlySerializingPicPage::StCurrentlySerializingPicPage(CPicPage* page)
    : m_pPage(page), m_pPrevious(s_currentlySerializingPicPage) {
    if (m_pPrevious == page)
        m_pPage = nullptr;
    else
        s_currentlySerializingPicPage = page;
}

CPicPage::StCurrentlySerializingPicPage::~StCurrentlySerializingPicPage() {
    if (!m_pPage)
        return;
    // Objects registered during a failed read may be gone already: the state is dropped
    // without telling them.
    m_pPage->m_pUIDRegistry.reset();
    m_pPage->m_pendingXns.clear();
    s_currentlySerializingPicPage = m_pPrevious;
}

CPicPage::StSuppressResolvePicObjXns::StSuppressResolvePicObjXns(CPicPage* page)
    : m_pPage(page), m_saved(page->m_suppressResolve) {
    page->m_suppressResolve = true;
}

CPicPage::StSuppressResolvePicObjXns::~StSuppressResolvePicObjXns() {
    m_pPage->m_suppressResolve = m_saved;
}

uint8_t CPicPage::GetVersionForStore(const CArchive& ar) const {
    const CZadozuDoc* doc = dynamic_cast<const CZadozuDoc*>(ar.m_pDocument);
    // Releases before the first one in the table get the newest record too.
    if (doc && doc->GetOxaVersionForSaveAs() < verArray[0][1])
        return kNewestPageVersion;
    return uint8_t(VersionForFormat(verArray, 5, kNewestPageVersion, ar));
}

int CPicPage::GetSerializeWarning(int formatVersion, CStringArray& warnings) {
    return CPicObj::GetSerializeWarning(formatVersion, warnings) ? 1 : 0;
}

void CPicPage::Serialize(CArchive& ar) {
    StCurrentlySerializingPicPage current(this);
    CPicObj::Serialize(ar);
    CArchive& own = m_oxbHelper.GetArchive() ? *m_oxbHelper.GetArchive() : ar;
    const bool selfCheck = m_oxbHelper.GetArchive() != nullptr;
    if (own.IsStoring()) {
        const uint8_t version = GetVersionForStore(ar);
        own << version;
        if (!selfCheck) {
            own << uint16_t(m_nextLayerID);
            if (version >= 5)
                own << uint16_t(m_nextFolderID);
        }
        if (version >= 7)
            own << int32_t(m_currentFrame);
        own << uint32_t(m_guides.size());
        for (const CGuideLine& guide : m_guides)
            own << int32_t(guide.IsVertical() ? 1 : 0) << int32_t(guide.GetPosition());
        return;
    }

    ResolvePicObjXns(theClipContext != nullptr);
    uint8_t version = 0;
    own >> version;
    if (version != 4 && !selfCheck) {
        uint16_t next = 0;
        own >> next;
        m_nextLayerID = next;
    }
    if (version > 4) {
        if (version > kNewestPageVersion)
            AfxThrowArchiveException(3);
        if (!selfCheck) {
            uint16_t next = 0;
            own >> next;
            m_nextFolderID = next;
        }
    }
    if (version <= 1)
        FixO3GuideMaskLayers();
    if (version > 6) {
        int32_t frame = 0;
        own >> frame;
        m_currentFrame = frame;
    }
    if (version > 2) {
        uint32_t count = 0;
        own >> count;
        own.CheckAvailable(uint64_t(count) * kGuideBytes);
        for (uint32_t i = 0; i < count; ++i) {
            int32_t vertical = 0, position = 0;
            own >> vertical >> position;
            m_guides.emplace_back(vertical, position);
        }
    }
    InvalNumFrames();
    const int frames = GetNumFrames();
    if (m_currentFrame >= 1 && m_currentFrame >= frames)
        m_currentFrame = frames - 1;
}

void CPicPage::FixO3GuideMaskLayers() {
    CPicLayer* previous = nullptr;
    for (CPicObj* obj = GetFirstChild(); obj;) {
        CPicLayer* layer = static_cast<CPicLayer*>(obj);
        CPicObj* next = obj->GetNext();
        if (layer->IsAttachedToGuide()) {
            CPicLayer* guide = layer->GetParentLayer();
            const CPicLayer* previousGuide = previous ? previous->GetParentLayer() : nullptr;
            if (guide != previousGuide && guide != previous && guide->GetParent() == this) {
                guide->Orphan();
                AddChild(guide, kAddAbove, layer);
            }
        } else if (layer->IsClipper() && next) {
            CPicLayer* below = static_cast<CPicLayer*>(next);
            if (below->GetParentLayer() != layer) {
                below->AttachMask(layer);
                previous = below;
                obj = below->GetNext();
                continue;
            }
        }
        previous = layer;
        obj = next;
    }
}

void CPicPage::AddUIDForConnectionAcceptor(ConnectionAcceptor* acceptor, uint8_t flags) {
    if (!acceptor)
        return;
    if (!m_pUIDRegistry)
        m_pUIDRegistry = std::make_unique<std::unordered_multimap<std::string, UIDInfo>>();
    m_pUIDRegistry->emplace(acceptor->GetUniqueID(), UIDInfo{acceptor, flags});
}

void CPicPage::AddPicObjXn(ConnectionInitiator* initiator, const char* ownID, int index, const char* targetID,
                           uint8_t flags) {
    if (!initiator)
        return;
    m_pendingXns.push_back(
        SerializeXnInfo{ownID ? ownID : "", targetID ? targetID : "", initiator, index, flags});
}

void CPicPage::ResolvePicObjXns(int newIDs) {
    if (m_suppressResolve)
        return;
    if (m_pUIDRegistry) {
        for (auto xn = m_pendingXns.rbegin(); xn != m_pendingXns.rend(); ++xn) {
            const auto found = m_pUIDRegistry->find(xn->targetID);
            if (found == m_pUIDRegistry->end())
                continue;
            if (xn->flags && found->second.flags)
                ResolveXnWithFlags(*xn);
            else
                xn->initiator->AddConnection(found->second.acceptor, xn->index);
        }
        if (newIDs)
            for (auto& [id, info] : *m_pUIDRegistry)
                if (info.flags == 0)
                    info.acceptor->GenerateUniqueID();
    }
    CleanupSerializeXnInfo();
}

void CPicPage::ResolveXnWithFlags(const SerializeXnInfo& xn) {
    // An entry with flag 2 stands for an object being replaced; the one without wins.
    const auto current = [this](const std::string& id) -> ConnectionAcceptor* {
        const auto [first, last] = m_pUIDRegistry->equal_range(id);
        for (auto it = first; it != last; ++it)
            if (it->second.flags != 2)
                return it->second.acceptor;
        return nullptr;
    };
    ConnectionAcceptor* target = current(xn.targetID);
    if (!target || !current(xn.ownID))
        return;
    // FIXME: the initiator of the object standing for the connection's owner is reached through
    // the object once acceptors know their objects; the registered initiator is that object's.
    xn.initiator->AddConnection(target, xn.index);
}

void CPicPage::CleanupSerializeXnInfo() {
    if (m_pUIDRegistry)
        for (auto& [id, info] : *m_pUIDRegistry)
            info.acceptor->CleanupSerializeXnInfo();
    m_pUIDRegistry.reset();
    m_pendingXns.clear();
}

void CPicPage::ForgetConnectionAcceptor(const ConnectionAcceptor* acceptor) {
    if (!m_pUIDRegistry)
        return;
    for (auto it = m_pUIDRegistry->begin(); it != m_pUIDRegistry->end();)
        it = it->second.acceptor == acceptor ? m_pUIDRegistry->erase(it) : std::next(it);
}

int CPicPage::WriteOXL(egrt::IOXLHandler* handler, egrt::COXLFile* file) {
    const auto log = [](xqrn::QRNError* error) {
        LogOXLErrorToStdOutFunction(2, " in OXL writer", error, "ObjectStore/PICPAGE", __LINE__, "WriteOXL",
                                    nullptr);
    };
    // FIXME: while pasting, script-implemented objects refresh their data in the stage player
    // first, once the stage player keeps such objects.
    int result = 1;
    try {
        log(handler->startProperty(egrt::kPropertyLayers));
        for (CPicObj* obj = GetFirstChild(); obj; obj = obj->GetNext())
            if (!static_cast<CPicLayer*>(obj)->WriteOXL(handler, file)) {
                result = 0;
                break;
            }
        log(handler->endProperty(egrt::kPropertyLayers));
    } catch (CException* e) {
        e->Delete();
        result = 0;
    } catch (...) {
        result = 0;
    }
    m_oxbHelper.GenerateOXB(OwnerDoc());
    return result;
}

int CPicPage::ReadOXL(unsigned currentFrame, const char*) {
    m_currentFrame = int(currentFrame);
    // FIXME: the guides text is read once the timeline element writes it.
    return 1;
}

int CPicPage::ReadOXL2() {
    FixNextFolderID();
    FixNextLayerID();
    if (!GetCurrentLayer())
        if (CPicLayer* top = GetLayerFromIndex(0))
            top->SetCurrent();
    return 1;
}
