#pragma once

#include "platform/toolbox/files/Files.h"

// The framework's calls for what the desktop shows of a file: its creator and type codes, and the
// date that tells the desktop a folder's contents changed.

// Sets the creator and type codes of a file (0 keeps that code); the toolbox result.
OSErr _FSChangeCreatorType(const FSRef* ref, OSType creator, OSType type);
// Sets the modification date of a folder to now; the toolbox result.
OSErr _FSBumpDate(const FSRef* ref);
