#pragma once

#include "raster/Geometry.h"

class CPicObj;
struct SHAPE;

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
    // The player function "RefreshObject" with the object and a number of flags.
    virtual void RefreshObject(CPicObj* obj, int flags);
    // Edges handed over by BuildEdges, mapped by the matrix.
    virtual void BuildShape(CPicObj* obj, const SHAPE* shape, const MATRIX* m);
    virtual void BuildShapeFill(CPicObj* obj, const SHAPE* shape, const MATRIX* m, bool outline);
    virtual void BuildShapeStroke(CPicObj* obj, const SHAPE* shape, const MATRIX* m);
    virtual void BuildMaskShape(CPicObj* obj, const SHAPE* shape, const MATRIX* m);
    virtual void BuildOutlineShape(CPicObj* obj, const SHAPE* shape, const MATRIX* m);
    virtual void ForceRefresh(bool force);
    // Undo and redo replay recorded states; the player holds its incremental caches meanwhile.
    void InUndoRedoTransaction(bool on) { m_inUndoRedo = on; }
    bool IsInUndoRedoTransaction() const { return m_inUndoRedo; }

private:
    bool m_inUndoRedo = false;
};
