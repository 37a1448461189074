#pragma once

#include "raster/Geometry.h"

// The stage renderer's read interface of a stage object.
// FIXME: the renderer's accessors beyond the tree walk and the floating bit come with stage drawing.
class StagePicObject {
public:
    StagePicObject() = default;
    virtual ~StagePicObject() = default;
    StagePicObject(const StagePicObject&) = delete;
    StagePicObject& operator=(const StagePicObject&) = delete;

    virtual int stageType() = 0;
    virtual StagePicObject* stageFirstChild() = 0;
    virtual StagePicObject* stageNextSibling() = 0;
    virtual bool stageIsFloater() = 0;
    virtual void stageCenterPoint(SPOINT* out) = 0;
    virtual bool stageIsPrimitive() = 0;
    virtual bool stageHasEmptyPath() = 0;
    virtual bool stageHasShapeSelection() = 0;
};
