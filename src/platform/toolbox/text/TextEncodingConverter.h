#pragma once

#include "platform/toolbox/text/TextCommon.h"

// General converters between two text encodings. Unlike the Unicode converters they stream:
// a character cut by the end of one input is completed by the next, and output that did not
// fit (kTECOutputBufferFullStatus) comes out first on the next call or the flush.
struct OpaqueTECObjectRef;
using TECObjectRef = OpaqueTECObjectRef*;

OSStatus TECCreateConverter(TECObjectRef* converter, TextEncoding inputEncoding, TextEncoding outputEncoding);
OSStatus TECDisposeConverter(TECObjectRef converter);
OSStatus TECClearConverterContextInfo(TECObjectRef converter);
OSStatus TECConvertText(TECObjectRef converter, const uint8_t* input, ByteCount inputLength,
                        ByteCount* inputRead, uint8_t* output, ByteCount outputLength,
                        ByteCount* outputWritten);
OSStatus TECFlushText(TECObjectRef converter, uint8_t* output, ByteCount outputLength,
                      ByteCount* outputWritten);

// The encoding of an internet charset name (a length-prefixed string, any case), or
// kTextUnsupportedEncodingErr.
OSStatus TECGetTextEncodingFromInternetName(TextEncoding* encoding, const unsigned char* name);
