#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/ListClasses.h"
#include "imported/coretypes/CString.h"

// Path text and path arithmetic. Paths are UTF-16 POSIX paths with '/' separators; the
// splitting routines also take '\' and ':' so that paths written elsewhere can be read. The
// results of these rules are stored in documents (relative links), so their edges are kept.

// One component of a split path.
class CPathStackObj : public CObject {
public:
    explicit CPathStackObj(const CString& component) : m_component(component) {}
    const CString& GetComponent() const { return m_component; }

private:
    CString m_component;
};

using CPathStack = CTypedPtrList<CObList, CPathStackObj*>;

// Deletes every component and empties the list.
void ClearPathList(CPathStack& stack);
// Pushes the components of the path; 1 for a network path ("\\server\..."), else 0.
int PathToStack(CPathStack& stack, const CString& path);

unsigned short GetPathDivider();
bool IsAbsolutePath(const CString& path);
// "..", "../x", "..\x", "..:x".
bool IsRelativePath(const unsigned short* path);
// ".", "./x", ".\x", ".:x".
bool IsCurrentDirPath(const unsigned short* path);
// Keeps the folder with its trailing '/'; "/file" becomes "/"; a bare name stays.
void GetPathFromFileName(CString& path);
// Keeps the text after the last '/' when that is not the first character.
void GetBaseFileName(CString& path);
// The text after the last '.' of the whole path.
CString GetFileExtension(const CString& path);
CString RemoveFileExtension(const CString& path);
void GetFileNameComponents(const CString& path, CString& folder, CString& baseName, CString& extension);
void ReplaceDirMarkers(unsigned short* path, unsigned short ch);

// False (output unchanged) when more components are to be dropped than the base has.
bool AppendToPath(CString& out, const CString& basePath, const CString& tail, int dropCount);
// The target relative to the folder of the base file path; components compare ignoring case.
void CreateRelativePath(CString& out, const CString& basePath, const CString& targetPath);
// The inverse of CreateRelativePath.
void CreateFullPath(CString& out, const CString& basePath, const CString& relativePath);
bool PathsAreEqual(const CString& basePath, const CString& pathA, const CString& pathB, bool useTemp,
                   bool useTempForB);
