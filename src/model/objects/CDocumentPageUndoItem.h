#pragma once

#include "imported/coretypes/CString.h"
#include "model/objects/CUndoItem.h"
#include "raster/Geometry.h"

class CDocumentPage;
class CPicSymbol;

// A page's own properties, or a change of the editing context, in document-level history. The
// callback value says what applying the record does with the editing view.
class CDocumentPageUndoItem : public CUndoItem {
public:
    void Apply() override;

    // The value an applied record records for its inverse.
    static int InverseCallback(int callback);

    CDocumentPage* m_pPage = nullptr;
    int m_symbolType = 0;
    CDocumentPage* m_pPreviousPage = nullptr;
    CString m_name;
    int m_scale9 = 0;
    SRECT m_scale9Rect{0, 0, 0, 0}; // [twips]
    int m_hasTransformationPoint = 0;
    SPOINT m_transformationPoint{0, 0}; // [twips]
    int m_ventrixComponent = 0;
    int m_spriteSubclass = 0;
    CDocumentPage* m_pContextPage = nullptr;
    CPicSymbol* m_pSymbol = nullptr;
    int m_callback = 0;

private:
    void RestoreProperties();
    void ActOnView();
    void RestorePageOrder();
};
