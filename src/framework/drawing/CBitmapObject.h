#pragma once

#include <string>

// A shared small image (an icon or bitmap of the application's resources) with a use count.
// The resource stand-in is a folder of PNG files named after the image ID ("<id>.png").
class CBitmapObject {
public:
    CBitmapObject() = default;
    CBitmapObject(const CBitmapObject&) = delete;
    CBitmapObject& operator=(const CBitmapObject&) = delete;

    int AddRef() { return ++m_useCount; }
    int Release() { return m_useCount > 0 ? --m_useCount : 0; }
    int GetUseCount() const { return m_useCount; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    long GetImageID() const { return m_imageID; }
    // Non-zero once an image was found for the ID.
    unsigned GetFlags() const { return m_flags; }

    // Records the ID and, when the image can be read, its size; false when it cannot.
    bool LoadBitmap(long imageID);

    static void SetResourceFolder(const std::string& folder);

private:
    int m_useCount = 0;
    int m_width = 0;
    int m_height = 0;
    long m_imageID = 0;
    unsigned m_flags = 0;
};
