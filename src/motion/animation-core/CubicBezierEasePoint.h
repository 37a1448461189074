#pragma once

namespace AnimationCore::Easing {

// A point of the unit square: x is normalised time, y the eased fraction.
struct EasePoint {
    void SetValues(double newX, double newY) {
        x = newX;
        y = newY;
    }
    bool PointLiesInRange(double x1, double x2, double y1, double y2) const;

    double x = 0.0;
    double y = 0.0;
};

// One anchor of a custom ease curve with its two handles.
struct CubicBezierEasePoint {
    void PullPrevIn() { previous = anchor; }
    void PullNextIn() { next = anchor; }
    bool PrevIsIn() const;
    bool NextIsIn() const;
    void OffsetYValues(double dy);
    void ClampAnchor();
    bool PointLiesInRange(double x1, double x2, double y1, double y2) const;

    EasePoint previous;
    EasePoint anchor;
    EasePoint next;
    bool selected = false;
};

} // namespace AnimationCore::Easing
