#pragma once

#include "publish/components/FSWFStream.h"
#include "publish/components/SwfRecords.h"
#include "raster/Geometry.h"

// Writers for the structures that the merge of compiled clips re-encodes. Field widths are the
// fewest bits that hold the values; values beyond the 5-bit width field's reach are clamped.
class ODSwfStream : public FSWFStream {
public:
    void WriteRect(const SRECT& rect);
    // A null matrix is the identity.
    void WriteMatrix(const MATRIX* matrix);
    void WriteGradient(const GRADIENT& gradient, bool focal);
    // UTF-8, zero-terminated.
    void WriteString(const unsigned short* text);

private:
    void WriteFactorPair(bool present, int32_t first, int32_t second);
};
