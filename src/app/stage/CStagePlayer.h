#pragma once

#include "raster/Geometry.h"

class CPicObj;

// The stage player of a document: it keeps a live copy of the objects on the stage and is told
// of every change. Without the external player library there is none; tests derive one.
class CStagePlayer {
public:
    CStagePlayer() = default;
    virtual ~CStagePlayer() = default;
    CStagePlayer(const CStagePlayer&) = delete;
    CStagePlayer& operator=(const CStagePlayer&) = delete;

    virtual void AddChild(CPicObj* parent, CPicObj* obj, CPicObj* nextSibling);
    virtual void CacheChangedObjects(CPicObj* obj);
    virtual void CacheObjectAdded(CPicObj* obj);
    virtual void UpdateTransform(CPicObj* obj, const MATRIX* m);
    virtual void DeleteObject(CPicObj* obj);
    virtual void RemoveChild(CPicObj* parent, CPicObj* child);
    virtual void SelectObject(CPicObj* obj, bool selected);
    virtual void SetFloater(CPicObj* obj);
    virtual void HideObject(CPicObj* obj, bool hidden);
    virtual void MaskObject(CPicObj* mask, CPicObj* obj);
    virtual void BuildShape(CPicObj* obj);
    virtual void ForceRefresh(bool force);
};
