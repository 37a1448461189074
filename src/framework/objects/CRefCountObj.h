#pragma once

// A small reference-counted base: born with one reference, deleted when the last is released.
class CRefCountObj {
public:
    CRefCountObj() = default;
    virtual ~CRefCountObj() = default;
    CRefCountObj(const CRefCountObj&) = delete;
    CRefCountObj& operator=(const CRefCountObj&) = delete;

    void AddRef() { ++m_refCount; }
    void Release();
    long GetRefCount() const { return m_refCount; }

private:
    long m_refCount = 1;
};
