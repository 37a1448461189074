#pragma once

#include "platform/toolbox/qd/Regions.h"

// A region owned for the object's lifetime.
class StRegion {
public:
    StRegion() : m_region(NewRgn()) {}
    explicit StRegion(const Rect& rect) : m_region(NewRgn()) { RectRgn(m_region, &rect); }
    StRegion(const StRegion& other) : m_region(NewRgn()) { CopyRgn(other.m_region, m_region); }
    StRegion& operator=(const StRegion& other) {
        CopyRgn(other.m_region, m_region);
        return *this;
    }
    ~StRegion() { DisposeRgn(m_region); }

    operator RgnHandle() const { return m_region; }
    bool IsEmpty() const { return EmptyRgn(m_region); }
    void Clear() { SetEmptyRgn(m_region); }

private:
    RgnHandle m_region;
};
