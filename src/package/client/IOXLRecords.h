#pragma once

#include <cstdint>
#include <string>

namespace egrt {

// A real number of the package, with the text it was read from when there was one.
struct COXReal {
    COXReal() = default;
    COXReal(double v) : value(v) {}
    double value = 0.0;
    std::string text;
};

struct COXColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Scale and skew as plain numbers, translation in pixels.
struct COXMatrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

// The attributes every element of the stage carries.
struct COQElementAttrs {
    std::string name; // UTF-8; empty for none
    bool locked = false;
    bool selected = false;
    bool background = false;
    bool cacheAsBitmap = false;
    std::string uniqueID;
};

// A library item's record in the package: its id and linkage, texts in UTF-8.
struct COXLDOMItem {
    std::string itemID;
    bool exportForScript = false;
    bool exportForRuntimeSharing = false;
    bool importForRuntimeSharing = false;
    bool exportInFirstFrame = false;
    std::string identifier;
    std::string className;
    std::string baseClassName;
    std::string url;
};

enum COXComplexFilterType { kFilterInner = 0, kFilterOuter = 1, kFilterFull = 2 };

// Property elements, by the numbers the handler calls carry.
enum COXLPropertyType {
    kPropertyBetweenMatrices = 2,
    kPropertyColorTable = 7,
    kPropertyPage = 8,
    kPropertyElements = 10,
    kPropertyFrames = 18,
    kPropertyLayers = 20,
    kPropertyMatrix = 21,
    kPropertyMembers = 23,
    kPropertyShapeHints = 24,
    kPropertyMotion = 26,
    kPropertyParametersAsXML = 27,
    kPropertyTasks = 38,
    kPropertyPage2 = 41,
    kPropertyTransformationPoint = 43,
    kPropertyCustomEases = 44,
    kPropertyCustomIcon = 48,
    kPropertyClassProperties = 49,
    kPropertyScript = 59,
};

// The keyframe ease slot a custom curve drives.
enum COQCustomEaseTarget {
    kEasePosition = 0,
    kEaseRotation = 1,
    kEaseScale = 2,
    kEaseColor = 3,
    kEaseFilters = 4,
    kEaseAll = 5,
};

} // namespace egrt
