#pragma once

#include "raster/Geometry.h"
#include "raster/RColor.h"

// Blends of start and end values by a 16.16 ratio: 0 gives the start, 0x10000 the end.
void Interpolate(const SRECT* start, const SRECT* end, long ratio, SRECT* out);
void Interpolate(const MATRIX* start, const MATRIX* end, long ratio, MATRIX* out);
void Interpolate(const SPOINT* start, const SPOINT* end, long ratio, SPOINT* out);
void Interpolate(const RGBI* start, const RGBI* end, long ratio, RGBI* out);
void Interpolate(const SRGB* start, const SRGB* end, long ratio, SRGB* out);
