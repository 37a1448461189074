#pragma once

#include "raster/RColor.h"

class CPicObj;

// Receives the properties a stage object reports to the stage player.
class StagePlayerFunctor {
public:
    StagePlayerFunctor() = default;
    virtual ~StagePlayerFunctor() = default;
    StagePlayerFunctor(const StagePlayerFunctor&) = delete;
    StagePlayerFunctor& operator=(const StagePlayerFunctor&) = delete;

    virtual void BeginObject(CPicObj* obj) = 0;
    virtual void EndObject() = 0;
    virtual void AddBoolProperty(const char* name, bool value) = 0;
    virtual void AddNumberProperty(const char* name, double value) = 0;
    virtual void AddStringProperty(const char* name, const char* value) = 0;
    virtual void AddColorProperty(const char* name, const SRGB& color) = 0;
    // Whether the request asks for selections.
    virtual bool WantsSelection() const = 0;
};
