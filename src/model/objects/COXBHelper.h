#pragma once

#include <string>

class CArchive;
class CObject;
class CZadozuDoc;

// The serialisation self-check's handle on an object. At level 3, after an object writes its
// package element it also writes its own binary record into a numbered side file, and after the
// package reader rebuilds it, it writes the record again and compares. While the side archive is
// set the object writes its own fields there and no children.
class COXBHelper {
public:
    // 0 at start; 3 turns the self-check on, 1 and 2 select document log messages.
    static int m_nEnableOXBTests;
    // Takes the "OXA File Logging" setting when it lies between 0 and 3.
    static void ReloadLevel();

    CArchive* GetArchive() const { return m_pArchive; }
    void SetArchive(CArchive* ar) { m_pArchive = ar; }
    void SetOwner(CObject* owner) { m_pOwner = owner; }
    // The owner's class name, as the side files carry it.
    std::string GetClassName() const;

    // Writes the side files: 1 when the check is off, 0 when no files could be named or written.
    int GenerateOXB(CZadozuDoc* doc);
    // Compares the owner's record with its side file: 0 and a document-log line on a difference,
    // else 1.
    int ValidateOXB(CZadozuDoc* doc);

private:
    CArchive* m_pArchive = nullptr;
    CObject* m_pOwner = nullptr;
};
