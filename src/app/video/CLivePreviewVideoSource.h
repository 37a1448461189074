#pragma once

#include "imported/coretypes/CString.h"

class CPicObj;

// The live preview of a video playback component placed on the stage: it loads the
// component's source and plays it in place while previewing is on.
// FIXME: decoding and drawing come with the video playback component; the source keeps its state.
class CLivePreviewVideoSource {
public:
    // The live preview of an object when the object is a supported video playback component.
    static CLivePreviewVideoSource* GetFor(CPicObj* object);
    static void Attach(CPicObj* object, CLivePreviewVideoSource* source);
    static void Detach(CPicObj* object);

    bool IsSupportedLiveVideoPlaybackComponent() const { return m_supported; }
    void SetSupportedLiveVideoPlaybackComponent(bool supported) { m_supported = supported; }
    // The component's source address; false when it has none.
    bool GetSourceFromPropertyInstance(CString& source) const;
    void SetSourceProperty(const CString& source) { m_sourceProperty = source; }

    void EnableLivePreview(bool on) { m_livePreview = on; }
    bool IsLivePreviewEnabled() const { return m_livePreview; }

    void AllowSetSource(bool allow) { m_allowSetSource = allow; }
    // Nothing while setting the source is not allowed or the address is empty.
    void LoadAddress(const CString& address);
    void Unload();
    void Stop() { m_playing = false; }
    void Mute(bool muted) { m_muted = muted; }

    bool HasLoadedSource() const { return m_loaded; }
    bool IsPlaying() const { return m_playing; }
    bool IsMuted() const { return m_muted; }
    const CString& GetLoadedAddress() const { return m_address; }

private:
    bool m_supported = false;
    bool m_livePreview = false;
    bool m_allowSetSource = false;
    bool m_loaded = false;
    bool m_playing = false;
    bool m_muted = false;
    CString m_sourceProperty;
    CString m_address;
};
