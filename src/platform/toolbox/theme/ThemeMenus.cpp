#include "platform/toolbox/theme/ThemeMenus.h"

#include <cairo.h>

#include <algorithm>

namespace {

constexpr int16_t kItemExtraHeight = 4; // [pixels]
constexpr int16_t kItemExtraWidth = 12;
constexpr int32_t kMarkColumnWidth = 14;

struct Colour {
    double r, g, b;
};
constexpr Colour kBackground{0.98, 0.98, 0.98};
constexpr Colour kSelected{0.22, 0.46, 0.84};
constexpr Colour kSeparator{0.80, 0.80, 0.80};
constexpr Colour kArrow{0.25, 0.25, 0.25};

// A cairo context on the current port, clipped to the rectangle; null without a port.
cairo_t* ContextFor(const Rect& clip) {
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr || port->surface == nullptr)
        return nullptr;
    cairo_t* cr = cairo_create(port->surface);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    return cr;
}

OSStatus Finish(cairo_t* cr) {
    const cairo_status_t status = cairo_status(cr);
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : paramErr;
}

void Fill(cairo_t* cr, const Rect& r, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

bool IsEmpty(const Rect& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

} // namespace

OSStatus GetThemeMetric(int32_t metric, int32_t* value) {
    if (value == nullptr || metric != kThemeMetricMenuMarkColumnWidth)
        return paramErr;
    *value = kMarkColumnWidth;
    return 0;
}

OSStatus GetThemeMenuItemExtra(ThemeMenuItemType, int16_t* outHeight, int16_t* outWidth) {
    if (outHeight != nullptr)
        *outHeight = kItemExtraHeight;
    if (outWidth != nullptr)
        *outWidth = kItemExtraWidth;
    return 0;
}

OSStatus GetThemeMenuBackgroundRegion(const Rect* menuRect, ThemeMenuType, RgnHandle region) {
    if (menuRect == nullptr || region == nullptr)
        return paramErr;
    RectRgn(region, menuRect);
    return 0;
}

OSStatus DrawThemeMenuBackground(const Rect* menuRect, ThemeMenuType) {
    if (menuRect == nullptr)
        return paramErr;
    cairo_t* cr = ContextFor(*menuRect);
    if (cr == nullptr)
        return paramErr;
    Fill(cr, *menuRect, kBackground);
    return Finish(cr);
}

OSStatus DrawThemeMenuSeparator(const Rect* itemRect) {
    if (itemRect == nullptr)
        return paramErr;
    cairo_t* cr = ContextFor(*itemRect);
    if (cr == nullptr)
        return paramErr;
    Fill(cr, *itemRect, kBackground);
    const int16_t middle = int16_t((itemRect->top + itemRect->bottom) / 2);
    Fill(cr, Rect{middle, itemRect->left, int16_t(middle + 1), itemRect->right}, kSeparator);
    return Finish(cr);
}

OSStatus DrawThemeMenuItem(const Rect* menuRect, const Rect* itemRect, int16_t, int16_t, ThemeMenuState state,
                           ThemeMenuItemType itemType, MenuItemDrawingUPP drawProc, void* userData) {
    if (menuRect == nullptr || itemRect == nullptr)
        return paramErr;
    const Rect visible{std::max(menuRect->top, itemRect->top), std::max(menuRect->left, itemRect->left),
                       std::min(menuRect->bottom, itemRect->bottom),
                       std::min(menuRect->right, itemRect->right)};
    if (IsEmpty(visible))
        return 0;
    cairo_t* cr = ContextFor(visible);
    if (cr == nullptr)
        return paramErr;
    Fill(cr, *itemRect, state == kThemeMenuSelected ? kSelected : kBackground);
    const ThemeMenuItemType kind = itemType & 0xFF;
    if (kind == kThemeMenuItemScrollUpArrow || kind == kThemeMenuItemScrollDownArrow) {
        const double cx = (itemRect->left + itemRect->right) / 2.0;
        const double cy = (itemRect->top + itemRect->bottom) / 2.0;
        const double dy = kind == kThemeMenuItemScrollUpArrow ? -3.0 : 3.0;
        cairo_set_source_rgb(cr, kArrow.r, kArrow.g, kArrow.b);
        cairo_move_to(cr, cx - 4, cy - dy);
        cairo_line_to(cr, cx + 4, cy - dy);
        cairo_line_to(cr, cx, cy + dy);
        cairo_close_path(cr);
        cairo_fill(cr);
        return Finish(cr);
    }
    const OSStatus status = Finish(cr);
    if (drawProc != nullptr) {
        const Rect content{int16_t(itemRect->top + kItemExtraHeight / 2), itemRect->left,
                           int16_t(itemRect->bottom - kItemExtraHeight / 2), itemRect->right};
        drawProc(&content, 32, true, userData);
    }
    return status;
}
