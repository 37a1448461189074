#pragma once

// Loading of the compiler's XML texts.
class QscXMLUtilities {
public:
    // Reads the file as text (system code page unless a byte-order mark says otherwise). True
    // with a new terminated copy in `*out` (the caller frees it with delete[]) when the text is
    // not empty. The resource id and the flags are not used: there is no resource fallback.
    static bool LoadFileOrResource(const unsigned short* path, unsigned resourceID, unsigned short** out,
                                   unsigned long flags);
};
