#pragma once

#include "platform/toolbox/core/MacMemory.h"

#include <cstdint>
#include <string>
#include <vector>

// The Resource Manager's chain of open resource files, reduced to what the framework uses: a
// current file, and named resources of a type. The application itself is file 1 (it carries no
// named resources; its numbered strings are the string tables). Other files live on disk in a
// format of our own:
//
//   "ORVR" (4 bytes), version 1 (u16), resource count (u32), then per resource:
//   type (u32), name length (u8) and name bytes, data length (u32) and data bytes
//
// all big-endian. A file that does not follow it exactly is refused as a whole.
using ResType = uint32_t;
using ResFileRefNum = int16_t;

constexpr ResFileRefNum kApplicationResFile = 1;
constexpr int16_t resFNotFound = -193; // no such open resource file
constexpr int16_t mapReadErr = -199;   // the file is not a resource file we can read
constexpr int16_t resNotFound = -192;

ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);
// Result of the last call below: 0 or a toolbox error.
int16_t ResError();

// Opens the file at a POSIX path and makes it current; with createIfMissing a missing file (or a
// missing parent folder) is created empty. -1 on failure.
ResFileRefNum OpenResourceFile(const std::string& path, bool createIfMissing);
// Writes changes back (atomically: a new file renamed over the old) and closes the file; the
// application file becomes current when the closed one was.
void CloseResFile(ResFileRefNum refNum);
void UpdateResFile(ResFileRefNum refNum);

// Makes a resource file current for the object's lifetime and restores the previous one after.
class StCurResFile {
public:
    explicit StCurResFile(ResFileRefNum refNum) : m_saved(CurResFile()) { UseResFile(refNum); }
    ~StCurResFile() { UseResFile(m_saved); }
    StCurResFile(const StCurResFile&) = delete;
    StCurResFile& operator=(const StCurResFile&) = delete;

private:
    ResFileRefNum m_saved;
};

// Named resources of the current file; the name is a length-prefixed string.
bool GetNamedResource(ResType type, const unsigned char* name, std::vector<uint8_t>& outData);
void SetNamedResource(ResType type, const unsigned char* name, const void* data, size_t size);

// Numbered resources of the application file. This host has no resource fork to read them from,
// so the program (or a test) registers them in memory at start-up; registering again replaces.
void AddApplicationResource(ResType type, int16_t id, std::vector<uint8_t> data);
void RemoveApplicationResource(ResType type, int16_t id);
// The numbered resource's bytes from the application file; false (ResError resNotFound) when
// there is none.
bool GetResourceData(ResType type, int16_t id, std::vector<uint8_t>& outData);

// A loaded resource is a block of its own on this host: releasing it frees the block.
void ReleaseResource(Handle resource);
