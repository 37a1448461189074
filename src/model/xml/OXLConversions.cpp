#include "model/xml/OXLConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t SaturatingRound(double v) {
    if (!(v == v))
        return 0;
    const double r = std::round(v);
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

} // namespace

void ConvertMATRIXtoOXLMatrix(const MATRIX& m, egrt::COXMatrix& out) {
    out.a = m.a / 65536.0;
    out.b = m.b / 65536.0;
    out.c = m.c / 65536.0;
    out.d = m.d / 65536.0;
    out.tx = m.tx / 20.0;
    out.ty = m.ty / 20.0;
}

void ConvertOXLMatrixtoMATRIX(const egrt::COXMatrix& m, MATRIX& out) {
    out.a = SaturatingRound(m.a * 65536.0);
    out.b = SaturatingRound(m.b * 65536.0);
    out.c = SaturatingRound(m.c * 65536.0);
    out.d = SaturatingRound(m.d * 65536.0);
    out.tx = SaturatingRound(m.tx * 20.0);
    out.ty = SaturatingRound(m.ty * 20.0);
}

void ConvertSRGBtoOXLColor(const SRGB& color, egrt::COXColor& out, egrt::COXReal& alpha) {
    out.red = color.red;
    out.green = color.green;
    out.blue = color.blue;
    alpha = egrt::COXReal(color.alpha / 255.0);
}

void ConvertOXLColortoSRGB(const egrt::COXColor& color, const egrt::COXReal& alpha, SRGB& out) {
    out.red = color.red;
    out.green = color.green;
    out.blue = color.blue;
    const double a = std::clamp(alpha.value, 0.0, 1.0);
    out.alpha = static_cast<uint8_t>(std::lround(a * 255.0));
}
