#pragma once

#include "model/objects/CPicObj.h"

// A stage object implemented by a script: it keeps its own matrix and its children are its own
// business, so the tree's recursive operations do not descend into them.
// FIXME: the script side (drawing, properties, events) arrives with script-implemented objects.
class CPicQSObj : public CPicObj {
    DECLARE_SERIAL(CPicQSObj)

public:
    CPicQSObj();

    bool IsPicQSObj() const override { return true; }
    int GetMatrix(MATRIX* out) override;
    int SetMatrix(MATRIX* m) override;
    // The stored matrix, without invalidation or undo.
    const MATRIX& GetQSMatrix() const { return m_qsMatrix; }
    void SetQSMatrix(const MATRIX& m) { m_qsMatrix = m; }
    // Adds the object to the list when it is implemented by a script.
    static void AddCPicQSObjToVector(CPicObj* obj, TVectorOfPicObj& list);

private:
    MATRIX m_qsMatrix;
};

// The text-layout text object.
// FIXME: text layout arrives with text objects; only its identity is known here.
class CPicKLXText : public CPicObj {
    DECLARE_SERIAL(CPicKLXText)

public:
    bool IsPicKLXText() const override { return true; }
    int GetPIID() override { return 20; }
};
