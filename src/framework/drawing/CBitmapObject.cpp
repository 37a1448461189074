#include "framework/drawing/CBitmapObject.h"

#include <cairo.h>

namespace {
std::string& ResourceFolder() {
    static std::string folder;
    return folder;
}
} // namespace

void CBitmapObject::SetResourceFolder(const std::string& folder) {
    ResourceFolder() = folder;
}

bool CBitmapObject::LoadBitmap(long imageID) {
    m_imageID = imageID;
    m_width = m_height = 0;
    m_flags = 0;
    if (ResourceFolder().empty())
        return false;
    const std::string path = ResourceFolder() + "/" + std::to_string(imageID) + ".png";
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        m_width = cairo_image_surface_get_width(surface);
        m_height = cairo_image_surface_get_height(surface);
        m_flags = 1;
    }
    cairo_surface_destroy(surface);
    return ok;
}
