#pragma once

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/core/MacMemory.h"

#include <cstdint>
#include <vector>

// A colour icon: its record and pixels in one block.
using CIconHandle = Handle;

void DisposeCIcon(CIconHandle icon);

// An icon family: the image and mask data of one resource number in each size and depth the
// application registered ('ICN#', 'icl4', 'icl8', 'ics#', 'ics4', 'ics8', 'il32', 'is32').
struct IconSuite {
    struct Member {
        uint32_t type;
        std::vector<uint8_t> data;
    };
    std::vector<Member> members;
};
using IconSuiteRef = IconSuite*;
constexpr uint32_t kSelectorAllAvailableData = 0xFFFFFFFF;

// The members the selector asks for (this host answers every member for any selector); -192
// (resource not found) with no suite when the number has no icon data.
OSErr GetIconSuite(IconSuiteRef* suite, int16_t resID, uint32_t selector);
OSErr DisposeIconSuite(IconSuiteRef suite, bool disposeData);
