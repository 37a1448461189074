#pragma once

#include "imported/coretypes/CString.h"

#include <cstdint>
#include <string>

using EDIT_TYPE = int;

class CDocumentPage;
class CFile;
struct SPOINT;

// One row of the edit-type table: everything that is fixed per kind of edit.
struct EditTypeInfo {
    EDIT_TYPE type;
    // A localisation record with its default text.
    const char* undoKey;
    // The script that repeats the edit; empty where the edit has none.
    const char16_t* scriptTemplate;
    int mergeKind;
    int iconID;
    uint32_t flags;
};

// Terminated by a row of type -1.
extern const EditTypeInfo gEditTypeInfo[];

// Describes one undoable edit: its kind, the name the user reads and the script that repeats it.
// A plain value, copied freely.
class TransactionDescriptor {
public:
    enum RedrawState { kDrawn = 0, kDrawSpecial = 1, kRedraw = 2 };
    // Row flags.
    static constexpr uint32_t kModifiesDocument = 0x10000000;
    static constexpr uint32_t kPngIcon = 0x20000000;
    static constexpr uint32_t kToolEdit = 0x08000000;
    static constexpr uint32_t kNotRepeatable = 0x04000000;
    static constexpr uint32_t kPhantom = 0x00000400;
    static constexpr uint32_t kFirstPercent = 0x00002000;
    static constexpr uint32_t kFurtherPercent[3] = {0x00004000, 0x00008000, 0x00010000};

    TransactionDescriptor();
    explicit TransactionDescriptor(EDIT_TYPE type);

    // A type without a row keeps the old type and texts.
    void SetType(EDIT_TYPE type);
    EDIT_TYPE GetType() const { return m_editType; }
    EDIT_TYPE GetEditType() const { return m_editType; }
    const CString& GetUndoString() const { return m_undoText; }
    void SetUndoString(const CString& text) { m_undoText = text; }
    const CString& GetJavascript() const { return m_script; }
    void SetJavascript(const unsigned short* text) { m_script = text; }
    const CString& GetDisplayArguments() const { return m_displayArgs; }
    const CString& GetScriptArguments() const { return m_scriptArgs; }

    bool IsSameType(const TransactionDescriptor& other) const { return m_editType == other.m_editType; }
    bool IsMergeable(const TransactionDescriptor& other) const { return m_editType == other.m_editType; }
    void Seal() { m_sealed = 1; }
    bool IsSealed() const { return m_sealed != 0; }
    void SetHasBeenUndone() { m_hasBeenUndone = 1; }
    bool HasBeenUndone() const { return m_hasBeenUndone != 0; }
    RedrawState GetRedrawState() const { return m_redrawState; }
    void SetRedrawState(RedrawState state) { m_redrawState = state; }
    bool operator==(const TransactionDescriptor& other) const;

    int GetIconID() const;
    uint32_t GetFlags() const;
    bool IsPhantomEdit() const { return (GetFlags() & kPhantom) != 0; }
    bool IsRepeatable() const { return (GetFlags() & kNotRepeatable) == 0; }
    bool IsPngIcon() const { return (GetFlags() & kPngIcon) != 0; }
    void GetUserString(CString& out) const;

    // True when a later edit of the same kind must stay a step of its own.
    bool MergeException(const TransactionDescriptor* later) const;
    // Folds a later edit into this step.
    void Merge(const TransactionDescriptor* later);

    // Fills the row's template with the values of the first count directives, in template order:
    // int for %d and %B, a UTF-16 string for %S, double for %g, long twips for %TC, two for %TP,
    // three for %TD, four (left, right, top, bottom) for %TR, a 32-bit colour for %TF.
    void SetArguments(int count, ...);
    // Reads the first count directives back out of the script text, through one pointer each:
    // int* for %d and %B, CString* for %S, double* for %g, long* for %TC, SPOINT* for %TP and
    // uint32_t* for %TF. %TR and %TD are not read back. Answers the directives passed.
    int GetArguments(int count, ...) const;

    static bool GetIntFromJS(const CString& text, int& position, int* out);
    static bool GetDoubleFromJS(const CString& text, int& position, double* out);
    static bool GetBoolFromJS(const CString& text, int& position, int* out);
    static bool GetStringFromJS(const CString& text, int& position, CString* out);
    static bool GetSPOINTFromJS(const CString& text, int& position, SPOINT* out);

    // Numbers in the edit's decimal format; whole numbers without decimals.
    CString GetDoublePrecisionString(double value) const;
    CString GetStringForSCOORD(long twips) const;

    static CString ConvertStrokeTypeToString(int type);
    static int ConvertStringToStrokeType(const CString& text);

    // One clip record; reading throws the archive exception on a record that does not fit.
    void WriteClipFile(CFile& file) const;
    void ReadClipFile(CFile& file);

    // A run of a command script file, named by its path.
    static TransactionDescriptor GetRunCommandDescriptor(const CString& path);

    bool CanExecute(CDocumentPage*) const { return !m_script.IsEmpty(); }
    // Runs the script again as one new step under this name; 0 when nothing ran or the step
    // was abandoned.
    int Execute(CDocumentPage* page) const;

private:
    // A number in the edit's decimal format.
    void AppendNumber(std::u16string& out, double value) const;
    // Folds the arguments of a later edit of the same kind in, as the row's merge kind says.
    void MergeArguments(const TransactionDescriptor& later, int kind);
    const EditTypeInfo* Row() const;
    static const EditTypeInfo* FindRow(EDIT_TYPE type);

    mutable const EditTypeInfo* m_pRow = nullptr;
    CString m_undoText;
    CString m_displayArgs;
    CString m_scriptArgs;
    CString m_script;
    void* m_pIconBitmap = nullptr;
    int m_sealed = 0;
    int m_hasBeenUndone = 0;
    RedrawState m_redrawState = kRedraw;
    EDIT_TYPE m_editType = 0;
};
