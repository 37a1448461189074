#pragma once

// The reference-counted base of the shared runs and stores: born with no reference, it deletes
// itself when the last reference is removed.
class RefCountObj {
public:
    RefCountObj() = default;
    virtual ~RefCountObj() = default;
    RefCountObj(const RefCountObj&) = delete;
    RefCountObj& operator=(const RefCountObj&) = delete;

    RefCountObj* AddReference() {
        ++m_refCount;
        return this;
    }
    // The count left; at 0 the object is gone.
    int RemoveReference();
    bool IsShared() const { return m_refCount > 1; }
    int GetReferenceCount() const { return m_refCount; }

private:
    int m_refCount = 0;
};
