#pragma once

// The script API's helper for a shape's topology; the shape owns it and deletes it.
class JSShapeHelper {
public:
    virtual ~JSShapeHelper() = default;
};
