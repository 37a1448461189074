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

// A keyframe element's attributes; the defaults are those of a new static keyframe.
enum COQLabelType { kLabelNone = 0, kLabelName = 1, kLabelComment = 2, kLabelAnchor = 3 };
enum COQMotionTweenRotate {
    kRotateNone = 0,
    kRotateAuto = 1,
    kRotateClockwise = 2,
    kRotateCounterClockwise = 3
};
struct COQFrameAttributes {
    uint32_t index = 0;
    uint32_t duration = 1;
    std::string name; // UTF-8
    COQLabelType labelType = kLabelNone;
    bool isMotionObject = false;
    uint32_t visibleAnimationKeyframes = 0;
    std::string tweenInstanceName;
    int tweenType = 0;
    bool motionTweenScale = true;
    COQMotionTweenRotate motionTweenRotate = kRotateAuto;
    COXReal motionTweenRotateTimes{0};
    bool motionTweenOrientToPath = false;
    bool motionTweenSync = false;
    bool motionTweenSnap = false;
    int shapeTweenBlend = 0;
    bool hasCustomEase = false;
    bool useSingleEaseCurve = true;
    bool bookmark = false;
    uint32_t keyMode = 0x600;
    COXReal acceleration{0};
    int soundEffect = 0;
    std::string soundName; // the sound's library path, UTF-8
    int soundSync = 0;
    int soundLoopMode = 0; // 1 loop, 0 repeat
    uint32_t soundLoop = 1;
    uint32_t inPoint44 = 0;
    uint32_t outPoint44 = 0x3FFFFFFF;
    int32_t soundZoomLevel = -1;
    bool isIKPose = false;
    std::string poseLocations; // an integer list
};

// One point of a keyframe's sound envelope: its mark in 44 kHz samples and its two levels.
struct COQSoundEnvelopePointAttrs {
    uint32_t mark = 0;
    uint32_t level0 = 0;
    uint32_t level1 = 0;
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
