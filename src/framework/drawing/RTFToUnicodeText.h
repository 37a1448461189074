#pragma once

#include "utility/strings/nzstring.h"

#include <cstddef>

// The process-wide autorelease pool: a token from AllocateNSPool at start-up, null after
// ReleaseNSPool. Nothing is pooled on this platform.
extern void* sNSAutoreleasePool;

extern "C" {
// The plain text of RTF data as UTF-16 (paragraphs and line breaks as '\n'). Data that is not
// RTF, or nests groups deeper than any real document does, gives an empty output.
void RTFToUnicodeText(const void* bytes, size_t count, nzstring<unsigned short>& out);

void AllocateNSPool();
// Drains the pool once; a second call does nothing.
void ReleaseNSPool();
}
