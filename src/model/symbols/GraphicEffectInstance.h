#pragma once

#include <cstdint>

// Filters, blend mode and bitmap caching of a stage object.
// FIXME: the filter list holds only its size until the filter classes arrive with stage effects.
class GraphicEffectInstance {
public:
    virtual ~GraphicEffectInstance() = default;

    int GetCacheAsBitmap() const { return m_cacheAsBitmap; }
    void SetCacheAsBitmap(int on) { m_cacheAsBitmap = on; }
    void SetBitmapMode(int mode) { m_exportAsBitmap = mode; }
    int GetFilterCount() const { return m_filterCount; }
    void SetFilterCount(int count) { m_filterCount = count; }

    uint8_t m_blendMode = 0;
    uint8_t m_visible = 1;

private:
    int m_cacheAsBitmap = 0;
    int m_exportAsBitmap = 0;
    int m_filterCount = 0;
};
