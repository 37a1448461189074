#pragma once

#include "platform/toolbox/qd/QDTypes.h"

// QuickDraw regions: sets of whole pixels, kept as cairo regions. Every operation takes
// handles from NewRgn; a null handle reads as the empty region and is never written.
struct OpaqueRgnHandle;
using RgnHandle = OpaqueRgnHandle*;

RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void SetEmptyRgn(RgnHandle rgn);
// An empty rectangle (bottom <= top or right <= left) gives the empty region.
void RectRgn(RgnHandle rgn, const Rect* rect);
void CopyRgn(RgnHandle source, RgnHandle dest);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dest);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dest);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dest);
void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);
bool EmptyRgn(RgnHandle rgn);
bool PtInRgn(Point pt, RgnHandle rgn);
bool EqualRgn(RgnHandle a, RgnHandle b);
// The bounding box; all zero for the empty region.
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
