#pragma once

#include "platform/toolbox/files/Files.h"

// Node numbers of the host's file system, as the system's older file calls pass folders
// around: an item gets its number the first time it is asked for and keeps it for the life of
// the process. The root folder is always fsRtDirID. The host has one volume; volume reference
// numbers are accepted and ignored.
constexpr int32_t fsRtDirID = 2;
constexpr int16_t kHostVolumeRefNum = -100;

// The item's number; -43 when the item is gone.
OSErr FSGetNodeID(const FSRef* ref, long* nodeID, bool* isDirectory);
// The item named (length-prefixed, host bytes; empty or null for the folder itself) in the
// numbered folder: -50 without an output, -120 for a number that names no folder (never handed
// out, or its folder has gone or moved away), -43 for a missing item.
OSErr FSMakeFSRef(int16_t volRefNum, int32_t dirID, const unsigned char* name, FSRef* ref);
