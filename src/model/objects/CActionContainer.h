#pragma once

#include "framework/objects/CMap.h"
#include "imported/coretypes/CString.h"
#include "model/objects/UIActionList.h"

#include <cstdint>
#include <vector>

class CArchive;
class CStringArray;
class NTETextExternal;
namespace egrt {
class COXLFile;
class IOXLHandler;
} // namespace egrt

// The script attached to a keyframe or an instance: its text, breakpoints, error markers and
// folded ranges, and the editor's copy while the script is open.
class CActionContainer {
public:
    // Which copy of the text is newer.
    enum { kTextInSync = 0, kActionTextNewer = 1, kEditorNewer = 2 };
    // From this record version on, texts are UTF-16.
    static const int m_UnicodeOXAVersion = 4;
    static const int kNewestVersion = 5;

    CActionContainer();
    virtual ~CActionContainer();
    CActionContainer(const CActionContainer&) = delete;
    CActionContainer& operator=(const CActionContainer&) = delete;

    virtual int GetSerializeWarning(int formatVersion, CStringArray& warnings);
    virtual void Dummy() {}

    // Text.
    const CString& GetActionText();
    int SetActionText(const CString& text);
    int InsertQuillscript(const CString& text, int);
    void ReplaceActionText(const CString& newText, CString& oldText);
    CString ExtractQuillscript() { return GetActionText(); }
    bool HasActions();
    NTETextExternal* GetNTETextExternal();
    void OnUpdateTextExternal(int* changed);
    bool SaveLastOffsetString();
    bool LoadLastOffsetString();
    int GenerateMode(int) { return 1; }
    void SetActionMode(int) {}
    int GetTextState() const { return m_textState; }

    // Breakpoints: script lines; the document keeps the count over all scripts.
    void SetBreakpoint(int line);
    void RemoveBreakpoint(int line);
    void RemoveAllBreakpoints();
    void UpdateBreakpoints(const int* lines, int n);
    void ReplaceBreakpoints(const int* lines, int n);
    // A new[] array the caller deletes; null when there are none.
    int* GetBreakpoints(int* n) const;
    int GetBreakpointCount() const { return static_cast<int>(m_breakpoints.GetCount()); }
    bool HasBreakpoint(int line) const;

    // Error markers of the last compilation.
    void RefreshErrorMarkers(const int* lines, int n);
    int* GetErrorMarkers(int* n) const;
    // -1 for an index outside the markers.
    int GetErrorLineAtIndex(int i) const;
    bool HasErrorMarkers() const { return !m_errorMarkers.empty(); }

    // The collapse record as numbers.
    int* GetOffsetsArray(int* n);
    void SetOffsetsArray(const int* numbers, int n);
    const CString& GetCollapseRecord() const { return m_collapseRecord; }

    // Persistence.
    void SerializeActions(CArchive& ar, bool omitID);
    void SerializeOffsets(CArchive& ar, int version);
    int GetVersionForStore(const CArchive& ar) const;
    static int GetLastVersionForRelease(int release);
    void SerializeCString(CArchive& ar, int version, CString& text);
    int WriteOXLQuillscript(egrt::IOXLHandler* handler, egrt::COXLFile* file);
    int ReadOXLQuillscript(egrt::COXLFile* file, const char* breakpointList, const char* collapseList,
                           const char* scriptFileName, const char* inlineText);
    const CString& GetScriptFileName() const { return m_scriptFileName; }

    int32_t GetModuleID() const { return m_moduleID; }
    UIActionList& GetUIActionList() { return m_statements; }

    static const int verArray[6][2];

private:
    void ChangeDocumentBreakpointCount(int delta);

    UIActionList m_statements;
    NTETextExternal* m_pEditor = nullptr;
    CString m_actionText;
    CString m_collapseRecord;
    int m_textState = kTextInSync;
    CMap<int, int, int, int> m_breakpoints{10};
    std::vector<int> m_errorMarkers;
    int32_t m_moduleID;
    int32_t m_lastTextLength = 0;
    CString m_convertedText;
    CString m_scriptFileName;
};
