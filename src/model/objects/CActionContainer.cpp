#include "model/objects/CActionContainer.h"

#include "app/application/CZadozuApp.h"
#include "app/editor/NTETextExternal.h"
#include "app/stageview/CZadozuView.h"
#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/ArrayClasses.h"
#include "model/document/CZadozuDoc.h"
#include "model/library/COxaVersion.h"
#include "model/objects/VersionedString.h"
#include "model/xml/OXLUtilities.h"
#include "package/client/IOXLHandler.h"
#include "package/client/QRNError.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/MBCString.h"

#include <algorithm>
#include <random>

const int CActionContainer::verArray[6][2] = {{0, 5}, {1, 6}, {2, 7}, {3, 7}, {4, 7}, {5, 9}};

namespace {

int32_t NewModuleID() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<int32_t>(generator() & 0x7FFF);
}

void Log(xqrn::QRNError* error, const char* operation) {
    LogOXLErrorToStdOutFunction(2, " in OXL writer", error, "ObjectStore/ACTIONCONTAINER", __LINE__,
                                operation, nullptr);
}

// A count read from the archive must fit in what is left of it, at 4 bytes per entry.
int ReadCheckedCount(CArchive& ar) {
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(3);
    ar.CheckAvailable(uint64_t(count) * 4);
    return count;
}

// A new[] copy the caller deletes, null when empty; the count goes to n.
int* NewArrayCopy(const std::vector<int>& values, int* n) {
    if (n)
        *n = static_cast<int>(values.size());
    if (values.empty())
        return nullptr;
    int* out = new int[values.size()];
    std::copy(values.begin(), values.end(), out);
    return out;
}

} // namespace

CActionContainer::CActionContainer() : m_moduleID(NewModuleID()) {}

CActionContainer::~CActionContainer() {
    delete m_pEditor;
    RemoveAllBreakpoints();
}

// Text.

const CString& CActionContainer::GetActionText() {
    if (m_pEditor && m_textState == kEditorNewer) {
        m_pEditor->GetAllText(m_actionText);
        m_textState = kTextInSync;
    }
    return m_actionText;
}

int CActionContainer::SetActionText(const CString& text) {
    m_actionText = text;
    m_textState = kActionTextNewer;
    m_lastTextLength = text.GetLength();
    return m_lastTextLength;
}

int CActionContainer::InsertQuillscript(const CString& text, int) {
    SetActionText(text);
    return 1;
}

void CActionContainer::ReplaceActionText(const CString& newText, CString& oldText) {
    oldText = GetActionText();
    SetActionText(newText);
}

bool CActionContainer::HasActions() {
    if (m_textState == kEditorNewer)
        return m_pEditor && m_pEditor->GetLength() > 0;
    return !m_actionText.IsEmpty();
}

NTETextExternal* CActionContainer::GetNTETextExternal() {
    if (!m_pEditor) {
        m_pEditor = NTETextExternal::Make();
        m_textState = kActionTextNewer;
    }
    if (m_textState == kActionTextNewer) {
        m_pEditor->ClearSelectionBeforeEdit();
        m_pEditor->SetTextFromUserString(m_actionText);
        m_textState = kTextInSync;
    }
    return m_pEditor;
}

void CActionContainer::OnUpdateTextExternal(int* changed) {
    m_textState = kEditorNewer;
    const int length = m_pEditor ? m_pEditor->GetLength() : 0;
    if (changed)
        *changed = length != m_lastTextLength && (length == 0 || m_lastTextLength == 0);
    m_lastTextLength = length;
}

bool CActionContainer::SaveLastOffsetString() {
    if (!m_pEditor)
        return false;
    m_pEditor->SaveLastOffsetString(m_collapseRecord);
    return true;
}

bool CActionContainer::LoadLastOffsetString() {
    if (!m_pEditor)
        return false;
    m_pEditor->LoadLastOffsetString(m_collapseRecord);
    return true;
}

// Breakpoints.

void CActionContainer::ChangeDocumentBreakpointCount(int delta) {
    CZadozuApp* app = GetZadozuApp();
    if (!app || delta == 0)
        return;
    CZadozuView* view = app->GetActiveZadozuView() ? app->GetActiveZadozuView() : app->GetTopmostZadozuView();
    if (!view || !view->GetDocument())
        return;
    if (delta > 0)
        view->GetDocument()->AddBreakpoint(delta);
    else
        view->GetDocument()->RemoveBreakpoint(-delta);
}

bool CActionContainer::HasBreakpoint(int line) const {
    int value = 0;
    return m_breakpoints.Lookup(line, value) != 0;
}

void CActionContainer::SetBreakpoint(int line) {
    // The document's count follows real changes of the map only.
    if (HasBreakpoint(line))
        return;
    m_breakpoints.SetAt(line, line);
    ChangeDocumentBreakpointCount(1);
}

void CActionContainer::RemoveBreakpoint(int line) {
    if (m_breakpoints.RemoveKey(line))
        ChangeDocumentBreakpointCount(-1);
}

void CActionContainer::RemoveAllBreakpoints() {
    const int removed = m_breakpoints.GetCount();
    m_breakpoints.RemoveAll();
    ChangeDocumentBreakpointCount(-removed);
}

void CActionContainer::ReplaceBreakpoints(const int* lines, int n) {
    m_breakpoints.RemoveAll();
    for (int i = 0; lines && i < n; ++i)
        m_breakpoints.SetAt(lines[i], lines[i]);
}

void CActionContainer::UpdateBreakpoints(const int* lines, int n) {
    const int before = m_breakpoints.GetCount();
    ReplaceBreakpoints(lines, n);
    ChangeDocumentBreakpointCount(m_breakpoints.GetCount() - before);
}

int* CActionContainer::GetBreakpoints(int* n) const {
    std::vector<int> lines;
    POSITION pos = m_breakpoints.GetStartPosition();
    while (pos) {
        int key = 0, value = 0;
        m_breakpoints.GetNextAssoc(pos, key, value);
        lines.push_back(key);
    }
    std::sort(lines.begin(), lines.end());
    return NewArrayCopy(lines, n);
}

// Error markers.

void CActionContainer::RefreshErrorMarkers(const int* lines, int n) {
    m_errorMarkers.assign(lines, lines && n > 0 ? lines + n : lines);
}

int* CActionContainer::GetErrorMarkers(int* n) const {
    return NewArrayCopy(m_errorMarkers, n);
}

int CActionContainer::GetErrorLineAtIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(m_errorMarkers.size()))
        return -1;
    return m_errorMarkers[size_t(i)];
}

// Collapse record.

int* CActionContainer::GetOffsetsArray(int* n) {
    SaveLastOffsetString();
    return NewArrayCopy(NTETextExternal::GetOffsetArrayFromString(m_collapseRecord), n);
}

void CActionContainer::SetOffsetsArray(const int* numbers, int n) {
    if (!numbers || n < 1)
        return;
    m_collapseRecord = NTETextExternal::GetOffsetStringFromArray(std::vector<int>(numbers, numbers + n));
}

// Persistence.

int CActionContainer::GetLastVersionForRelease(int release) {
    int version = kNewestVersion;
    for (const auto& pair : verArray) {
        if (pair[1] > release)
            break;
        version = pair[0];
    }
    return version;
}

int CActionContainer::GetVersionForStore(const CArchive& ar) const {
    const CZadozuDoc* doc = dynamic_cast<const CZadozuDoc*>(ar.m_pDocument);
    return doc ? GetLastVersionForRelease(doc->GetOxaVersionForSaveAs()) : kNewestVersion;
}

void CActionContainer::SerializeCString(CArchive& ar, int version, CString& text) {
    SerializeVersionedCString(ar, version, text, m_UnicodeOXAVersion, kNewestVersion);
}

void CActionContainer::SerializeOffsets(CArchive& ar, int) {
    if (ar.IsStoring()) {
        const std::vector<int> numbers = NTETextExternal::GetOffsetArrayFromString(m_collapseRecord);
        ar << static_cast<int>(numbers.size());
        for (int v : numbers)
            ar << v;
        return;
    }
    const int count = ReadCheckedCount(ar);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        int v = 0;
        ar >> v;
        numbers.push_back(v);
    }
    if (count > 0)
        m_collapseRecord = NTETextExternal::GetOffsetStringFromArray(numbers);
}

void CActionContainer::SerializeActions(CArchive& ar, bool omitID) {
    if (ar.IsStoring()) {
        const int version = GetVersionForStore(ar);
        ar << version << 1;
        if (version >= 1) {
            if (!omitID)
                ar << m_moduleID;
            int n = 0;
            int* lines = GetBreakpoints(&n);
            ar << n;
            for (int i = 0; i < n; ++i)
                ar << lines[i];
            delete[] lines;
        }
        if (version >= 5) {
            SaveLastOffsetString();
            SerializeOffsets(ar, version);
        }
        // FIXME: scripts of the older language are regenerated for releases before 7 once the
        // script-assist statement model can convert them; the text is written as it is.
        CString text = GetActionText();
        SerializeCString(ar, version, text);
        return;
    }
    int version = 0, kind = 0;
    ar >> version >> kind;
    if (version > kNewestVersion || version < 0)
        AfxThrowArchiveException(3);
    if (kind < 0 || kind > 2)
        AfxThrowArchiveException(3);
    std::vector<int> statementBreakpoints;
    if (version >= 1) {
        int droppedID = 0;
        ar >> droppedID;
        m_breakpoints.RemoveAll();
        const int count = ReadCheckedCount(ar);
        for (int i = 0; i < count; ++i) {
            int entry = 0;
            ar >> entry;
            if (kind == 1)
                m_breakpoints.SetAt(entry, entry);
            else
                statementBreakpoints.push_back(entry);
        }
    }
    if (version == 5)
        SerializeOffsets(ar, version);
    if (kind == 1) {
        CString text;
        if (version == 3)
            UTFMap::ReadActionsFromArchive(ar, text, version);
        else
            SerializeCString(ar, version, text);
        SetActionText(text);
    } else if (kind == 2) {
        SetActionText(CString());
    } else {
        m_statements.DestroyActions();
        m_statements.Serialize(ar);
        SetActionText(CString());
        for (int index : statementBreakpoints)
            if (index >= 0 && index < m_statements.GetCount())
                m_statements.GetAt(index)->SetBreakpoint(true);
        SetActionText(m_statements.ToSource(0, 0));
        m_breakpoints.RemoveAll();
        for (int i = 0; i < m_statements.GetCount(); ++i)
            if (m_statements.GetAt(i)->HasBreakpoint())
                m_breakpoints.SetAt(i + 1, i + 1);
    }
}

int CActionContainer::GetSerializeWarning(int, CStringArray& warnings) {
    const int before = warnings.GetSize();
    if (m_breakpoints.GetCount() > 0)
        COxaVersion::AddSerializeString(warnings, "$$$/IDS_SAVEBKPT_WARNING=Breakpoints");
    if (!m_collapseRecord.IsEmpty())
        COxaVersion::AddSerializeString(warnings, "$$$/IDS_CODECOLLAPSE=Code Collapse");
    return warnings.GetSize() > before;
}

int CActionContainer::WriteOXLQuillscript(egrt::IOXLHandler* handler, egrt::COXLFile* file) {
    const CString& text = GetActionText();
    if (text.IsEmpty())
        return 1;
    // Control characters other than tab and line breaks do not survive XML.
    CString clean;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned short ch = text[i];
        if (ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r')
            continue;
        clean += ch;
    }
    const std::string script = ConvertCStringToUTF8(clean);

    int n = 0;
    int* lines = GetBreakpoints(&n);
    const std::string breakpoints = OXLUtilities::IntArrayToString(lines, n);
    delete[] lines;
    SaveLastOffsetString();
    const std::vector<int> folds = NTETextExternal::GetOffsetArrayFromString(m_collapseRecord);
    const std::string collapse = OXLUtilities::IntArrayToString(folds.data(), static_cast<int>(folds.size()));
    if (!file)
        m_scriptFileName.Empty();
    const std::string fileName = ConvertCStringToUTF8(m_scriptFileName);

    xqrn::QRNError* last = handler->startQuillscript(
        n ? breakpoints.c_str() : nullptr, folds.empty() ? nullptr : collapse.c_str(), fileName.c_str());
    Log(last, "WriteOXLQuillscript");
    if (!fileName.empty()) {
        if (!OXLUtilities::WriteQuillscriptFileToOXL(file, fileName.c_str(), script))
            return 0;
    } else {
        Log(last = handler->startProperty(egrt::kPropertyScript), "WriteOXLQuillscript");
        Log(last = handler->appendCDATASection(script.c_str(), -1), "WriteOXLQuillscript");
        Log(last = handler->endProperty(egrt::kPropertyScript), "WriteOXLQuillscript");
    }
    Log(last = handler->endQuillscript(), "WriteOXLQuillscript");
    return last ? 0 : 1;
}

int CActionContainer::ReadOXLQuillscript(egrt::COXLFile* file, const char* breakpointList,
                                         const char* collapseList, const char* scriptFileName,
                                         const char* inlineText) {
    m_breakpoints.RemoveAll();
    for (int line : OXLUtilities::StringToIntArray(breakpointList))
        m_breakpoints.SetAt(line, line);
    m_collapseRecord.Empty();
    const std::vector<int> folds = OXLUtilities::StringToIntArray(collapseList);
    if (!folds.empty())
        m_collapseRecord = NTETextExternal::GetOffsetStringFromArray(folds);
    CString text;
    UTF8ToCString(text, inlineText);
    if (scriptFileName && *scriptFileName && file) {
        std::string fromFile;
        if (OXLUtilities::ReadQuillscriptFileFromOXL(file, scriptFileName, fromFile) && !fromFile.empty()) {
            UTF8ToCString(m_scriptFileName, scriptFileName);
            UTF8ToCString(text, fromFile.c_str());
        }
    }
    SetActionText(text);
    return 1;
}
