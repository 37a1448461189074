#include "platform/toolbox/text/TextCommon.h"

#include "platform/toolbox/text/IcuConversion.h"

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant,
                                TextEncodingFormat format) {
    return (base & 0xFFFF) | ((variant & 0x3FF) << 16) | ((format & 0x3F) << 26);
}

bool IsKnownTextEncoding(TextEncoding encoding) {
    UConverter* converter = IcuConversion::Open(encoding);
    ucnv_close(converter);
    return converter != nullptr;
}
