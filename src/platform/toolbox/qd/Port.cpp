#include "platform/toolbox/qd/Port.h"

#include <set>

namespace {
CGrafPtr gCurrentPort = nullptr;
GDHandle gCurrentDevice = nullptr;
std::set<const CGrafPort*> gLivePorts;

CGrafPtr Current() {
    return IsValidPort(gCurrentPort) ? gCurrentPort : nullptr;
}
} // namespace

CGrafPtr NewPort(int width, int height) {
    if (width < 0 || height < 0 || width > 32767 || height > 32767) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    CGrafPtr port = NewPortForSurface(surface);
    cairo_surface_destroy(surface);
    return port;
}

CGrafPtr NewPortForSurface(cairo_surface_t* surface) {
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return nullptr;
    }
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    if (width > 32767 || height > 32767) {
        return nullptr;
    }
    auto* port = new CGrafPort;
    port->surface = cairo_surface_reference(surface);
    port->portBounds = Rect{0, 0, int16_t(height), int16_t(width)};
    auto* pixMap = new PixMap{};
    pixMap->baseAddr = cairo_image_surface_get_data(surface);
    // Rows wider than 4095 pixels are not addressable through the pixel map (rowBytes 0) but
    // still draw through the surface.
    int stride = cairo_image_surface_get_stride(surface);
    pixMap->rowBytes = int16_t(0x8000 | (stride <= 0x3FFF ? stride : 0));
    pixMap->bounds = port->portBounds;
    pixMap->hRes = 72 << 16;
    pixMap->vRes = 72 << 16;
    pixMap->pixelType = 16; // direct colour
    pixMap->pixelSize = 32;
    pixMap->cmpCount = 3;
    pixMap->cmpSize = 8;
    pixMap->pixelFormat = k32ARGBPixelFormat;
    port->portPixMap = new PixMap*(pixMap);
    gLivePorts.insert(port);
    return port;
}

void DisposePort(CGrafPtr port) {
    if (port == nullptr) {
        return;
    }
    UnregisterPort(port);
    if (port->portPixMap != nullptr) {
        delete *port->portPixMap;
        delete port->portPixMap;
    }
    if (port->surface != nullptr) {
        cairo_surface_destroy(port->surface);
    }
    delete port;
}

void RegisterPort(CGrafPtr port) {
    if (port != nullptr) {
        gLivePorts.insert(port);
    }
}

void UnregisterPort(CGrafPtr port) {
    gLivePorts.erase(port);
    if (gCurrentPort == port) {
        gCurrentPort = nullptr;
    }
}

bool IsValidPort(CGrafPtr port) {
    return port != nullptr && gLivePorts.count(port) != 0;
}

void GetGWorld(CGrafPtr* port, GDHandle* device) {
    if (port != nullptr) {
        *port = Current();
    }
    if (device != nullptr) {
        *device = gCurrentDevice;
    }
}

void SetGWorld(CGrafPtr port, GDHandle device) {
    gCurrentPort = port;
    gCurrentDevice = device;
}

void GetPort(GrafPtr* port) {
    *port = Current();
}

void SetPort(GrafPtr port) {
    gCurrentPort = port;
}

Rect* GetPortBounds(CGrafPtr port, Rect* bounds) {
    *bounds = port == nullptr ? Rect{0, 0, 0, 0} : port->portBounds;
    return bounds;
}

PixMapHandle GetPortPixMap(CGrafPtr port) {
    return port == nullptr ? nullptr : port->portPixMap;
}

int16_t GetPortTextFont(CGrafPtr port) {
    return port == nullptr ? 0 : port->txFont;
}

int16_t GetPortTextFace(CGrafPtr port) {
    return port == nullptr ? 0 : port->txFace;
}

int16_t GetPortTextSize(CGrafPtr port) {
    return port == nullptr ? 0 : port->txSize;
}

bool LockPortBits(CGrafPtr port) {
    if (port == nullptr) {
        return false;
    }
    ++port->pixelLocks;
    return true;
}

bool UnlockPortBits(CGrafPtr port) {
    if (port == nullptr || port->pixelLocks == 0) {
        return false;
    }
    --port->pixelLocks;
    return true;
}

void TextFont(int16_t family) {
    if (CGrafPtr port = Current()) {
        port->txFont = family;
    }
}

void TextFace(int16_t face) {
    if (CGrafPtr port = Current()) {
        port->txFace = face;
    }
}

void TextSize(int16_t size) {
    if (CGrafPtr port = Current()) {
        port->txSize = size;
    }
}

void MoveTo(int16_t h, int16_t v) {
    if (CGrafPtr port = Current()) {
        port->pnLoc = Point{v, h};
    }
}

void GetPen(Point* pt) {
    CGrafPtr port = Current();
    *pt = port != nullptr ? port->pnLoc : Point{0, 0};
}

void RGBForeColor(const RGBColor* color) {
    if (CGrafPtr port = Current()) {
        port->rgbFgColor = *color;
    }
}

void RGBBackColor(const RGBColor* color) {
    if (CGrafPtr port = Current()) {
        port->rgbBkColor = *color;
    }
}

void GetForeColor(RGBColor* color) {
    CGrafPtr port = Current();
    *color = port == nullptr ? RGBColor{0, 0, 0} : port->rgbFgColor;
}

void GetBackColor(RGBColor* color) {
    CGrafPtr port = Current();
    *color = port == nullptr ? RGBColor{0xFFFF, 0xFFFF, 0xFFFF} : port->rgbBkColor;
}
