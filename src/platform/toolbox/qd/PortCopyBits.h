#pragma once

#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/qd/QDTypes.h"

// The toolbox's CopyBits into a port: srcRect of a locked pixel map onto dstRect of the port
// (same size; clipped to both). One-bit sources are coloured with the port's foreground
// (set bits) and background (clear bits); deeper sources keep their colours. In the
// transparent mode source pixels of the background colour are left out.
void CopyBitsToPort(const PixMap& src, const Rect& srcRect, CGrafPtr dst, const Rect& dstRect, int16_t mode);
