#pragma once

class CArchive;

// The serialisation self-check's handle on an object: while its archive is set the object writes
// no children.
// FIXME: the self-check that sets the archive is not built yet; the archive stays null.
class COXBHelper {
public:
    CArchive* GetArchive() const { return m_pArchive; }
    void SetArchive(CArchive* ar) { m_pArchive = ar; }

private:
    CArchive* m_pArchive = nullptr;
};
