#pragma once

#include "imported/coretypes/CString.h"
#include "platform/toolbox/text/TextEncodingConverter.h"
#include "platform/toolbox/text/UnicodeConverter.h"

#include <cstddef>
#include <cstdint>

// Works out the encoding of a buffer of bytes and converts between UTF-16 and such script
// text. Encodings are text-encoding values; 0xFFFF means unknown.
namespace CPelmUnicodeConverter {

bool EncodingIsUTF8(TextEncoding encoding);

// In order: byte-order mark, XML declaration, CSS @charset, meta tag (with the UTF-8
// detector), and, when xmlMeansUTF8 is set, UTF-8 for any XML declaration. False (and the out
// value untouched) when nothing tells.
bool GetBuffersEncoding(const uint8_t* bytes, size_t count, TextEncoding& encoding,
                        TextEncoding defaultEncoding, bool xmlMeansUTF8);
// EF BB BF, 00 00 FE FF and FE FF only.
bool GetBuffersEncodingFromByteOrderMark(const uint8_t* bytes, size_t count, TextEncoding& encoding);
int GetBuffersByteOrderMarkLength(const uint8_t* bytes, size_t count);
bool GetBuffersEncodingFromXMLDecl(const uint8_t* bytes, size_t count, TextEncoding& encoding);
bool GetBuffersEncodingFromCSSCharset(const uint8_t* bytes, size_t count, TextEncoding& encoding);
bool GetBuffersEncodingFromMetaInfo(const uint8_t* bytes, size_t count, TextEncoding& encoding,
                                    TextEncoding defaultEncoding);
// The declaration from "<?xml" through "?>", copied (cut to size - 1) and terminated; its
// length, 0 when there is none.
size_t GetXMLDecl(const uint8_t* bytes, size_t count, char* buffer, size_t size);
size_t GetXMLDecl(const uint8_t* bytes, size_t count, unsigned short* buffer, size_t size);
// Reads the name out of texts such as `charset=utf-8` or `encoding="utf-8"`.
bool GetEncodingFromCharsetName(const unsigned short* text, size_t count, TextEncoding& encoding);

size_t GetMaxBufSizeToConvertToScript(TextEncoding encoding, size_t units);
bool ShouldConvertUsingCFStrings(TextEncoding encoding);

// Units written (a terminator follows when room remains); the status of the converters.
size_t ConvertScriptTextToUTF16(TextEncoding encoding, const uint8_t* bytes, size_t count,
                                unsigned short* out, size_t room, OSStatus& status);
size_t ConvertScriptTextToUTF16(TextEncoding encoding, const uint8_t* bytes, size_t count, CString& out);
// Bytes written (a 0 byte follows when room remains). Option bit 0 allows fallbacks; bit 1
// drops private-use characters on the way to a Unicode encoding.
size_t ConvertUTF16ToScriptText(TextEncoding encoding, const unsigned short* units, size_t count,
                                uint8_t* out, size_t room, OSStatus& status, uint32_t options);
size_t ConvertUTF16ToScriptText(TextEncoding encoding, const unsigned short* units, size_t count,
                                uint8_t* out, size_t room, OSStatus& status);
void PartialConvertUTF16ToScriptText(TextEncoding encoding, const unsigned short* units, size_t count,
                                     uint8_t* out, size_t room, size_t& written, size_t& read,
                                     OSStatus& status);

// The cached converters; null for UTF-8 encodings (those go through the general converters).
UnicodeToTextInfo MacGetUnicodeToTextInfo(TextEncoding encoding);
TextToUnicodeInfo MacGetTextToUnicodeInfo(TextEncoding encoding);
TECObjectRef MacGetUTF16ToEncodingTECConveter(TextEncoding encoding);
TECObjectRef MacGetEncodingToUTF16TECConveter(TextEncoding encoding);

} // namespace CPelmUnicodeConverter
