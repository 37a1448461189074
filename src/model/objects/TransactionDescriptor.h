#pragma once

using EDIT_TYPE = int;

// Describes one undoable edit by its kind.
class TransactionDescriptor {
public:
    TransactionDescriptor() = default;
    explicit TransactionDescriptor(EDIT_TYPE type) : m_editType(type) {}

    EDIT_TYPE GetType() const { return m_editType; }
    void SetType(EDIT_TYPE type) { m_editType = type; }

private:
    EDIT_TYPE m_editType = 0;
};
