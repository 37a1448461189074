#pragma once

#include "utility/strings/TECConverter.h"
#include "utility/strings/UnicodeConverterCache.h"

// The detection layer's converter caches: asked again for what they hold, they only clear the
// converter's state instead of keeping it.
class MacTECConverter : public TECConverter {
public:
    OSStatus SetInputOutputEncodings(TextEncodingBase inBase, TextEncodingVariant inVariant,
                                     TextEncodingFormat inFormat, TextEncodingBase outBase,
                                     TextEncodingVariant outVariant, TextEncodingFormat outFormat) override;
};

class MacTextToUnicodeConverter : public TextToUnicodeConverter {
public:
    OSStatus SetInputEncoding(TextEncoding encoding) override;
};

class MacUnicodeToTextConverter : public UnicodeToTextConverter {
public:
    OSStatus SetOutputEncoding(TextEncoding encoding) override;
};
