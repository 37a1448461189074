#include "app/video/CLivePreviewVideoSource.h"

#include <map>

namespace {

std::map<CPicObj*, CLivePreviewVideoSource*>& Sources() {
    static std::map<CPicObj*, CLivePreviewVideoSource*> sources;
    return sources;
}

} // namespace

CLivePreviewVideoSource* CLivePreviewVideoSource::GetFor(CPicObj* object) {
    const auto found = Sources().find(object);
    if (found == Sources().end() || !found->second->IsSupportedLiveVideoPlaybackComponent())
        return nullptr;
    return found->second;
}

void CLivePreviewVideoSource::Attach(CPicObj* object, CLivePreviewVideoSource* source) {
    if (object != nullptr && source != nullptr)
        Sources()[object] = source;
}

void CLivePreviewVideoSource::Detach(CPicObj* object) { Sources().erase(object); }

bool CLivePreviewVideoSource::GetSourceFromPropertyInstance(CString& source) const {
    if (m_sourceProperty.IsEmpty())
        return false;
    source = m_sourceProperty;
    return true;
}

void CLivePreviewVideoSource::LoadAddress(const CString& address) {
    if (!m_allowSetSource || address.IsEmpty())
        return;
    m_address = address;
    m_loaded = true;
    m_playing = m_livePreview;
}

void CLivePreviewVideoSource::Unload() {
    m_loaded = false;
    m_playing = false;
    m_address.Empty();
}
