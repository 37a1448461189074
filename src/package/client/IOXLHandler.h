#pragma once

#include "package/client/IOXLRecords.h"
#include "package/client/QRNError.h"

namespace egrt {

// What the package writer emits, element by element; every call answers an error record, null
// on success.
class IOXLHandler {
public:
    IOXLHandler() = default;
    virtual ~IOXLHandler() = default;
    IOXLHandler(const IOXLHandler&) = delete;
    IOXLHandler& operator=(const IOXLHandler&) = delete;

    virtual xqrn::QRNError* startProperty(int property) = 0;
    virtual xqrn::QRNError* endProperty(int property) = 0;
    virtual xqrn::QRNError* addMatrix(const COXMatrix& matrix) = 0;
    virtual xqrn::QRNError* addPoint(const COXReal& x, const COXReal& y) = 0;

    virtual xqrn::QRNError* startDOMShape(const COQElementAttrs& attrs, bool isDrawingObject,
                                          bool isFloating) = 0;
    virtual xqrn::QRNError* endDOMShape() = 0;
    virtual xqrn::QRNError* startDOMGroup(const COQElementAttrs& attrs) = 0;
    virtual xqrn::QRNError* endDOMGroup() = 0;
    // Shape content: styles are numbered from 1; an edge names the fills on its two sides and its
    // stroke (0 for none), its points in twips.
    virtual xqrn::QRNError* addFillStyle(int index, const COXColor& color, const COXReal& alpha) = 0;
    virtual xqrn::QRNError* addStrokeStyle(int index, const COXColor& color, const COXReal& alpha,
                                           const COXReal& weight) = 0;
    virtual xqrn::QRNError* addEdge(int fill0, int fill1, int stroke, int x0, int y0, int cx, int cy, int x1,
                                    int y1, bool isLine) = 0;

    // Texts are UTF-8; a null list is absent.
    virtual xqrn::QRNError* startQuillscript(const char* breakpoints, const char* collapse,
                                             const char* scriptFileName) = 0;
    virtual xqrn::QRNError* endQuillscript() = 0;
    virtual xqrn::QRNError* appendCDATASection(const char* text, int length) = 0;

    // A layer: name (UTF-8), colour, the parent's index from the top or -1, auto-named, type
    // (0 normal, 1 folder, 2 mask, 3 guide), animation type, visible, locked, outline, current,
    // height multiplier, row height, folder open, pose locations (null for none), and current
    // and outline again.
    virtual xqrn::QRNError* startDOMLayer(const char* name, const COXColor& color, const COXReal& alpha,
                                          int parentIndex, bool autoNamed, int type, int animationType,
                                          bool visible, bool locked, bool outline, bool current,
                                          const COXReal& heightMultiplier, const COXReal& rowHeight,
                                          bool open, const char* poseLocations, bool current2,
                                          bool outline2) = 0;
    virtual xqrn::QRNError* endDOMLayer() = 0;
    virtual xqrn::QRNError* startDOMFrame(const COQFrameAttributes& attrs) = 0;
    virtual xqrn::QRNError* endDOMFrame() = 0;
    virtual xqrn::QRNError* startSoundEnvelope() = 0;
    virtual xqrn::QRNError* addSoundEnvelopePoint(const COQSoundEnvelopePointAttrs& point) = 0;
    virtual xqrn::QRNError* endSoundEnvelope() = 0;

    // A custom ease curve: its handles and anchors in order, as addPoint calls.
    virtual xqrn::QRNError* startCustomEase(COQCustomEaseTarget target) = 0;
    virtual xqrn::QRNError* endCustomEase() = 0;
};

} // namespace egrt
