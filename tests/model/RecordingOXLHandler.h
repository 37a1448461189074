#pragma once

// A package handler that writes one line per call, the operation and its arguments in order, so
// that tests compare transcripts.

#include "package/client/IOXLHandler.h"

#include <sstream>
#include <string>
#include <vector>

class RecordingOXLHandler : public egrt::IOXLHandler {
public:
    std::vector<std::string> lines;
    // When set, every call answers this error.
    xqrn::QRNError* failWith = nullptr;

    std::string Transcript() const {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    xqrn::QRNError* startProperty(int property) override { return Record("startProperty", property); }
    xqrn::QRNError* endProperty(int property) override { return Record("endProperty", property); }
    xqrn::QRNError* addMatrix(const egrt::COXMatrix& m) override {
        return Record("addMatrix", m.a, m.b, m.c, m.d, m.tx, m.ty);
    }
    xqrn::QRNError* addPoint(const egrt::COXReal& x, const egrt::COXReal& y) override {
        return Record("addPoint", x.value, y.value);
    }
    xqrn::QRNError* startDOMShape(const egrt::COQElementAttrs& a, bool isDrawingObject,
                                  bool isFloating) override {
        return Record("startDOMShape", Attrs(a), isDrawingObject, isFloating);
    }
    xqrn::QRNError* endDOMShape() override { return Record("endDOMShape"); }
    xqrn::QRNError* startDOMGroup(const egrt::COQElementAttrs& a) override {
        return Record("startDOMGroup", Attrs(a));
    }
    xqrn::QRNError* endDOMGroup() override { return Record("endDOMGroup"); }
    xqrn::QRNError* addFillStyle(int index, const egrt::COXColor& c, const egrt::COXReal& alpha) override {
        return Record("addFillStyle", index, int(c.red), int(c.green), int(c.blue), alpha.value);
    }
    xqrn::QRNError* addStrokeStyle(int index, const egrt::COXColor& c, const egrt::COXReal& alpha,
                                   const egrt::COXReal& weight) override {
        return Record("addStrokeStyle", index, int(c.red), int(c.green), int(c.blue), alpha.value,
                      weight.value);
    }
    xqrn::QRNError* addEdge(int fill0, int fill1, int stroke, int x0, int y0, int cx, int cy, int x1, int y1,
                            bool isLine) override {
        return Record("addEdge", fill0, fill1, stroke, x0, y0, cx, cy, x1, y1, isLine);
    }
    xqrn::QRNError* startQuillscript(const char* breakpoints, const char* collapse,
                                     const char* fileName) override {
        return Record("startQuillscript", Text(breakpoints), Text(collapse), Text(fileName));
    }
    xqrn::QRNError* endQuillscript() override { return Record("endQuillscript"); }
    xqrn::QRNError* appendCDATASection(const char* text, int length) override {
        return Record("appendCDATASection", Text(text), length);
    }
    xqrn::QRNError* startCustomEase(egrt::COQCustomEaseTarget target) override {
        return Record("startCustomEase", int(target));
    }
    xqrn::QRNError* endCustomEase() override { return Record("endCustomEase"); }
    xqrn::QRNError* startDOMLayer(const char* name, const egrt::COXColor& c, const egrt::COXReal& alpha,
                                  int parentIndex, bool autoNamed, int type, int animationType, bool visible,
                                  bool locked, bool outline, bool current,
                                  const egrt::COXReal& heightMultiplier, const egrt::COXReal& rowHeight,
                                  bool open, const char* poseLocations, bool current2,
                                  bool outline2) override {
        return Record("startDOMLayer", Text(name), int(c.red), int(c.green), int(c.blue), alpha.value,
                      parentIndex, autoNamed, type, animationType, visible, locked, outline, current,
                      heightMultiplier.value, rowHeight.value, open, Text(poseLocations), current2, outline2);
    }
    xqrn::QRNError* endDOMLayer() override { return Record("endDOMLayer"); }
    xqrn::QRNError* startDOMFrame(const egrt::COQFrameAttributes& a) override {
        std::ostringstream out;
        out << "{index=" << a.index << " duration=" << a.duration << " name=" << a.name
            << " labelType=" << a.labelType << " tween=" << a.tweenType << " scale=" << a.motionTweenScale
            << " rotate=" << a.motionTweenRotate << " times=" << a.motionTweenRotateTimes.value
            << " orient=" << a.motionTweenOrientToPath << " sync=" << a.motionTweenSync
            << " snap=" << a.motionTweenSnap << " blend=" << a.shapeTweenBlend
            << " custom=" << a.hasCustomEase << " single=" << a.useSingleEaseCurve
            << " bookmark=" << a.bookmark << " keyMode=" << a.keyMode
            << " acceleration=" << a.acceleration.value << " effect=" << a.soundEffect
            << " sound=" << a.soundName << " sync=" << a.soundSync << " loopMode=" << a.soundLoopMode
            << " loop=" << a.soundLoop << " in=" << a.inPoint44 << " out=" << a.outPoint44
            << " zoom=" << a.soundZoomLevel << " pose=" << a.isIKPose << " locations=" << a.poseLocations
            << "}";
        lastFrame = a;
        return Record("startDOMFrame", out.str());
    }
    xqrn::QRNError* endDOMFrame() override { return Record("endDOMFrame"); }
    xqrn::QRNError* startSoundEnvelope() override { return Record("startSoundEnvelope"); }
    xqrn::QRNError* addSoundEnvelopePoint(const egrt::COQSoundEnvelopePointAttrs& p) override {
        return Record("addSoundEnvelopePoint", p.mark, p.level0, p.level1);
    }
    xqrn::QRNError* endSoundEnvelope() override { return Record("endSoundEnvelope"); }

    egrt::COQFrameAttributes lastFrame;

private:
    static std::string Text(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }
    static std::string Attrs(const egrt::COQElementAttrs& a) {
        std::ostringstream out;
        out << "{name=" << a.name << " locked=" << a.locked << " selected=" << a.selected
            << " background=" << a.background << " cache=" << a.cacheAsBitmap << " uid=" << a.uniqueID << "}";
        return out.str();
    }
    template <class... Args> xqrn::QRNError* Record(const char* operation, const Args&... args) {
        std::ostringstream out;
        out << operation;
        ((out << ' ' << args), ...);
        lines.push_back(out.str());
        return failWith;
    }
};
