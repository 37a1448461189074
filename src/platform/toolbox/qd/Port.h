#pragma once

#include "platform/toolbox/qd/QDTypes.h"

#include <cairo.h>
#include <cstdint>

// A drawing port: a cairo image surface plus the QuickDraw state the framework reads and sets.
// A port made here holds one reference on its ARGB32 surface and owns a 32-bit pixel map over
// its pixels; ports made elsewhere register themselves to count as valid.
struct CGrafPort {
    cairo_surface_t* surface = nullptr;
    PixMapHandle portPixMap = nullptr; // null for a port without pixels
    Rect portBounds{};                 // port coordinates; the top-left is the origin
    int16_t txFont = 0;                // font family number; 0 is the system font
    int16_t txFace = 0;                // 1 bold, 2 italic, 4 underline
    int16_t txMode = 1;                // srcOr
    int16_t txSize = 0;                // [pixels]; 0 is the family's preferred size
    RGBColor rgbFgColor{0, 0, 0};
    RGBColor rgbBkColor{0xFFFF, 0xFFFF, 0xFFFF};
    int32_t pixelLocks = 0;
    Point pnLoc{0, 0}; // the pen position text is drawn at
};
using CGrafPtr = CGrafPort*;
using GrafPtr = CGrafPort*;

namespace plat {
struct GDevice;
}
using GDHandle = plat::GDevice*;

// A window port of width × height pixels over a new ARGB32 surface, cleared to white; null when
// the surface cannot be made.
CGrafPtr NewPort(int width, int height);
// A port over an existing ARGB32 image surface (one more reference on it); null for any other surface.
CGrafPtr NewPortForSurface(cairo_surface_t* surface);
void DisposePort(CGrafPtr port);
// Ports made elsewhere (offscreen worlds, the screen) join the set of valid ports here.
void RegisterPort(CGrafPtr port);
void UnregisterPort(CGrafPtr port);

// The current port and device, as the toolbox keeps them.
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
bool IsValidPort(CGrafPtr port);

Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
PixMapHandle GetPortPixMap(CGrafPtr port);
int16_t GetPortTextFont(CGrafPtr port);
int16_t GetPortTextFace(CGrafPtr port);
int16_t GetPortTextSize(CGrafPtr port);
bool LockPortBits(CGrafPtr port);
bool UnlockPortBits(CGrafPtr port);

// These act on the current port.
void TextFont(int16_t family);
void TextFace(int16_t face);
void TextSize(int16_t size);
void MoveTo(int16_t h, int16_t v);
void GetPen(Point* pt);
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
