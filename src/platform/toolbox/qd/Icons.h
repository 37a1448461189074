#pragma once

#include "platform/toolbox/core/MacMemory.h"

// A colour icon: its record and pixels in one block.
using CIconHandle = Handle;

void DisposeCIcon(CIconHandle icon);
