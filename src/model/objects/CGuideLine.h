#pragma once

#include <cstdint>
#include <vector>

// A ruler guide of a timeline: vertical at x, or horizontal at y [twips].
class CGuideLine {
public:
    CGuideLine() = default;
    CGuideLine(int vertical, int32_t position) : m_vertical(vertical), m_position(position) {}

    bool IsVertical() const { return m_vertical != 0; }
    int32_t GetPosition() const { return m_position; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    bool operator==(const CGuideLine& other) const {
        return IsVertical() == other.IsVertical() && m_position == other.m_position;
    }

private:
    int m_vertical = 0;
    int32_t m_position = 0;
    bool m_dirty = false;
};

using VectorOfCGuideLine = std::vector<CGuideLine>;
