#pragma once

#include <cstdint>

// The framework's display defaults: thirty 32-bit words, fixed for the life of the process.
// The window code reads the scroll-bar sizes, the border units, the button colours and the
// newer-frame look flag.
struct AUX_DATA {
    int32_t cxVScroll; // [pixels] width of a vertical scroll bar
    int32_t cyHScroll; // [pixels] height of a horizontal scroll bar
    int32_t cxIcon;    // [pixels]
    int32_t cyIcon;    // [pixels]
    int32_t cxBorder2; // border units
    int32_t cyBorder2;
    int32_t cxPixelsPerInch; // [dpi]
    int32_t cyPixelsPerInch; // [dpi]
    uint32_t word9To11[3];
    uint32_t clrBtnHilite; // 0x00BBGGRR
    uint32_t clrBtnShadow;
    uint32_t clrBtnFace;
    uint32_t word15To16[2];
    uint32_t word17;
    uint32_t word18To23[6];
    int32_t word24;
    int32_t bWin4; // the newer frame look
    int32_t word26;
    uint32_t word27To30[4];
};

static_assert(sizeof(AUX_DATA) == 30 * 4);

extern const AUX_DATA afxData;
