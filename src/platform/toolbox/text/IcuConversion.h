#pragma once

#include "platform/toolbox/text/TextCommon.h"

#include <cstddef>
#include <unicode/ucnv.h>

// The ICU side of the converters. Text encodings are looked up in a table from toolbox values
// to ICU converter names; UTF-16 is the host's byte order.
namespace IcuConversion {

// An open converter for the encoding (base and format count, the variant is ignored), or null.
UConverter* Open(TextEncoding encoding);

// How a conversion treats characters the target cannot hold.
enum class Policy {
    Stop,       // stop at the first unmappable or malformed element
    Substitute, // substitute unmappable elements and report used fallbacks; stop at malformed ones
};
void SetPolicy(UConverter* converter, Policy policy);

// The outcome of one run of ucnv_toUnicode/ucnv_fromUnicode in toolbox terms.
struct Result {
    OSStatus status = 0;
    size_t consumed = 0; // source bytes or units, without an offending element
    size_t produced = 0; // target units or bytes
};

// Both convert the whole source in one flushing call and leave the converter reset. The target
// never receives a character that does not fit whole; a conversion that runs out of room
// reports kTECOutputBufferFullStatus and how much input the written output stands for.
Result ToUnicode(UConverter* converter, const char* source, size_t sourceLength, UChar* target, size_t room);
Result FromUnicode(UConverter* converter, const UChar* source, size_t sourceLength, char* target,
                   size_t room);

// The toolbox status for an ICU error that stopped a conversion.
OSStatus StatusForError(UErrorCode error);

} // namespace IcuConversion
