#pragma once

#include <vector>

// One custom ease curve of a keyframe over the unit square: consecutive points form cubic
// segments (anchor and out-handle of the first, in-handle and anchor of the second).
class CustomEase {
public:
    struct Point {
        double inX = 0, inY = 0;
        double anchorX = 0, anchorY = 0;
        double outX = 0, outY = 0;
        bool operator==(const Point&) const = default;
    };

    // No points, or points that all lie on the diagonal: the straight default ease.
    bool IsDefault() const {
        for (const Point& p : points)
            if (p.inX != p.inY || p.anchorX != p.anchorY || p.outX != p.outY)
                return false;
        return true;
    }
    void Reset() { points.clear(); }
    bool operator==(const CustomEase&) const = default;

    std::vector<Point> points;
};
