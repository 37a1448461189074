#pragma once

#include "raster/ColorTransform.h"
#include "raster/Geometry.h"

#include <cstdint>

class ScriptThread;
struct SCharacter;

// A placement transform: a matrix followed by a colour transform.
struct STransform {
    MATRIX matrix;
    ColorTransform cxform;

    void Clear();
    // This transform becomes the child's followed by this one.
    void Concat(const STransform* child);
};

bool Equal(const STransform* a, const STransform* b);

// Which fields of a PlaceInfo are meaningful.
enum : uint32_t {
    splaceCharacter = 0x02,
    splaceMatrix = 0x04,
    splaceColorTransform = 0x08,
    splaceRatio = 0x10,
    splaceName = 0x20,
    splaceDefineClip = 0x40,
    splaceClipActions = 0x80,
    splaceCloneExternalSprite = 0x10000,
};

// What a timeline tag passes to DisplayList::PlaceObject and MoveObject.
struct PlaceInfo {
    MATRIX matrix;
    ColorTransform cxform;
    uint32_t flags = 0;
    SCharacter* character = nullptr;
    ScriptThread* thread = nullptr;
    int depth = 0;
    uint16_t ratio = 0;
    uint16_t clipDepth = 0;
    uint8_t scriptControlled = 0;
    const char* name = nullptr;
    const uint8_t* clipActions = nullptr;
    int clipActionsLength = 0; // [bytes] up to the end of the placing tag
    int version = 0;

    // Identity matrix and colour transform, nothing else set.
    PlaceInfo();
};
