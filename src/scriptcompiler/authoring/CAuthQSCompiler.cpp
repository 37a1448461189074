#include "scriptcompiler/authoring/CAuthQSCompiler.h"

#include "framework/objects/CStringZ.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsError.h"
#include "scriptcompiler/QscFile.h"
#include "scriptcompiler/authoring/AuthPackageManager.h"
#include "scriptcompiler/authoring/CQuillscriptMessage.h"
#include "utility/files/PathUtilities.h"
#include "utility/files/ZadozuUtilities.h"

#include <algorithm>

int gTotalErrors = -1;

namespace {

constexpr int kMaxErrorsShown = 100;
constexpr int kDefaultPlayerVersion = 115;

// A document setting of the "Vector" group, else the preference of that name.
int GetVectorSetting(const char16_t* name, int defaultValue) {
    AuthCompilerHost& host = AuthCompilerHost::Get();
    int value = host.GetDocumentSetting(char16_units(u"Vector"), char16_units(name));
    if (value == -1)
        value = host.GetProfileInt(char16_units(u"VectorDefault"), char16_units(name), defaultValue);
    return value;
}

bool FileExistsAt(const CString& path) {
    return !path.IsEmpty() && FileExist(path);
}

} // namespace

CAuthQSCompiler::CAuthQSCompiler(CDocumentPage* page, CPicObj* object, CMovieBuilder* builder,
                                 int playerVersion, QsActionsContainerInfo* info, ACTIONTYPE type,
                                 unsigned long options, int scriptVersion, bool ownPackageManager)
    : QuillscriptCompiler(playerVersion, info, type, options, scriptVersion), m_page(page), m_object(object),
      m_builder(builder) {
    if (scriptVersion == 0)
        SetQuillscriptVersion(GetDocumentScriptVersion(playerVersion));
    if (ownPackageManager)
        m_packageManager = std::make_unique<AuthPackageManager>();
    SetPackageManager(m_packageManager.get());
}

CAuthQSCompiler::~CAuthQSCompiler() = default;

int CAuthQSCompiler::GetDocumentPlayerVersion() {
    return GetVectorSetting(u"Version", kDefaultPlayerVersion);
}

int CAuthQSCompiler::GetDocumentScriptVersion(int playerVersion) {
    return GetVectorSetting(u"QuillscriptVersion", playerVersion < 7 ? 1 : 2);
}

unsigned short* CAuthQSCompiler::ResolveErrorFilePath() {
    CQuillscriptMessage::SetErrorPath();
    return nullptr;
}

int CAuthQSCompiler::GetFeatureSupport(const unsigned short* feature) {
    return AuthCompilerHost::Get().GetFeatureSupport(feature);
}

void CAuthQSCompiler::ShowWarning(int number) {
    if (m_builder)
        AuthCompilerHost::Get().ShowBuilderWarning(m_builder, number, m_object);
}

void CAuthQSCompiler::ReportError(QsError* error) {
    if (error)
        m_errors.push_back(std::make_unique<QsError>(*error));
}

void CAuthQSCompiler::CleanCompiler() {
    QuillscriptCompiler::CleanCompiler();
    m_errors.clear();
}

bool CAuthQSCompiler::GetMathXML(char16string& xml) {
    CString path = ZadozuUtilities::GetConfigurationPath(false, ZadozuUtilities::kAppConfig);
    path += char16_units(u"Quillscript/QsMath.xml");
    xml = QscReadFile(path, 0);
    return !xml.empty();
}

int CAuthQSCompiler::ResolveFrame(unsigned short* label) {
    return m_page ? AuthCompilerHost::Get().GetFrameFromLabel(m_page, label) : 0;
}

int CAuthQSCompiler::GetSceneOffset(CDocumentPage* page) const {
    int offset = 0;
    for (CDocumentPage* scene : AuthCompilerHost::Get().GetScenePages(m_page)) {
        if (scene == page)
            return offset;
        offset += AuthCompilerHost::Get().GetFrameCount(scene);
    }
    return 0;
}

int CAuthQSCompiler::ResolveScene(unsigned short* name) {
    // Inside a symbol there are no scenes to count.
    if (!m_page || AuthCompilerHost::Get().GetScenePages(m_page).empty())
        return 0;
    CDocumentPage* page = name ? AuthCompilerHost::Get().FindPage(m_page, name) : nullptr;
    return GetSceneOffset(page ? page : m_page);
}

int CAuthQSCompiler::GetNeighbourSceneOffset(int step) const {
    if (!m_page)
        return 0;
    std::vector<CDocumentPage*> scenes = AuthCompilerHost::Get().GetScenePages(m_page);
    auto it = std::find(scenes.begin(), scenes.end(), m_page);
    if (it == scenes.end())
        return 0;
    auto index = static_cast<int>(it - scenes.begin()) + step;
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        return GetSceneOffset(m_page);
    return GetSceneOffset(scenes[static_cast<size_t>(index)]);
}

int CAuthQSCompiler::ResolveNextScene() {
    return GetNeighbourSceneOffset(1);
}

int CAuthQSCompiler::ResolvePrevScene() {
    return GetNeighbourSceneOffset(-1);
}

char16string CAuthQSCompiler::ResolveInclude(const unsigned short* path,
                                             const unsigned short* includingFile) {
    AuthCompilerHost& host = AuthCompilerHost::Get();
    CString normalised(path);
    normalised.Replace('/', '\\');
    if (!IsRelativePath(normalised) && !IsCurrentDirPath(normalised) && !IsAbsolutePath(normalised))
        normalised.Insert(0, char16_units(u".\\"));

    std::vector<CString> bases;
    bases.push_back(host.GetIncludeBasePath());
    if (includingFile)
        bases.emplace_back(includingFile);
    for (auto type : {ZadozuUtilities::kUserConfig, ZadozuUtilities::kAppConfig}) {
        CString folder = ZadozuUtilities::GetConfigurationPath(false, type);
        if (!folder.IsEmpty())
            bases.push_back(folder + char16_units(u"Include/basename.qs"));
    }
    bases.push_back(host.GetCurrentDocumentPath());
    for (const CString& base : bases) {
        if (base.IsEmpty())
            continue;
        CString candidate;
        CreateFullPath(candidate, base, normalised);
        if (FileExistsAt(candidate))
            return char16string(candidate.GetAsUniCharStr());
    }
    return char16string(path);
}

bool CAuthQSCompiler::AllowEvalOnLeftSide() const {
    return GetPlayerVersion() < 6 || GetDocumentPlayerVersion() < 6;
}

bool CAuthQSCompiler::ParseString(ACTIONTYPE type, CString& text, unsigned long options, QsNode** out,
                                  int playerVersion, int scriptVersion) {
    if (playerVersion == 0)
        playerVersion = GetDocumentPlayerVersion();
    if (scriptVersion == 0) {
        scriptVersion = GetDocumentScriptVersion(playerVersion);
        SetQuillscriptVersion(scriptVersion);
    }
    // Loads the message tables; this binding never names a message file.
    ResolveErrorFilePath();
    return ParseTree(type, text, options, out, playerVersion, scriptVersion);
}

bool CAuthQSCompiler::ErrorsExist() const {
    for (const auto& error : m_errors) {
        if (!error->IsWarning())
            return true;
    }
    return QuillscriptCompiler::ErrorsExist();
}

void CAuthQSCompiler::ClearErrors() {
    while (!m_errors.empty())
        m_errors.pop_back();
}

void CAuthQSCompiler::DumpErrors(const unsigned short* location, CCompilerErrorLoc* errorLoc) {
    if (m_errors.empty())
        return;
    AuthCompilerHost& host = AuthCompilerHost::Get();
    if (!host.OpenErrorsPanel())
        return;
    host.MarkErrorsShown();

    auto count = static_cast<int>(m_errors.size());
    int toSend = count;
    if (gTotalErrors >= 0) {
        toSend = std::clamp(kMaxErrorsShown - gTotalErrors, 0, count);
        gTotalErrors += count;
    }
    void* container = errorLoc ? errorLoc->m_container : nullptr;
    void* object = errorLoc ? errorLoc->m_object : nullptr;

    for (int i = 0; i < toSend; ++i) {
        const QsError& error = *m_errors[static_cast<size_t>(i)];
        CString place;
        if (location) {
            place = location;
            int colon = place.ReverseFind(':');
            if (colon >= 0)
                place.Delete(colon);
        }
        if (error.GetFileName())
            place = error.GetFileName();
        if (error.GetLine() > 0) {
            CStringZ line;
            line.Format("$$$/IDS_LOCATION_LINE_FORMAT=, Line %i", error.GetLine());
            place += line;
        }
        if (!errorLoc)
            continue;
        if (error.GetFileName()) {
            errorLoc->m_fileName = error.GetFileName();
            errorLoc->m_container = nullptr;
            errorLoc->m_object = nullptr;
        } else {
            errorLoc->m_fileName = nullptr;
            errorLoc->m_container = container;
            errorLoc->m_object = object;
        }
        errorLoc->m_line = error.GetLine() < 1 ? -1 : error.GetLine() - 1;
        host.AppendError(errorLoc, place, error.GetErrorMessage(), error.GetErrorSource());
    }
}

void CAuthQSCompiler::DumpTotalErrors() {
    AuthCompilerHost& host = AuthCompilerHost::Get();
    if (host.OpenErrorsPanel())
        host.SetTotalErrors(gTotalErrors);
}

void CAuthQSCompiler::SetNeedBkptWarning(bool need) {
    QsCompiler::SetNeedBreakpointWarning(need);
}

bool CAuthQSCompiler::GetNeedBkptWarning() {
    return QsCompiler::NeedBreakpointWarning();
}

CString WideStrToCString(const unsigned short* text) {
    return text ? CString(text) : CString();
}

char16string CStringToWideStr(const CString& text) {
    return char16string(text.GetAsUniCharStr());
}

CString FixCRLF(const unsigned short* text) {
    CString out;
    if (!text)
        return out;
    for (const unsigned short* p = text; *p; ++p) {
        if (*p == '\r') {
            out += *p;
            if (p[1] && p[1] != '\n')
                out += static_cast<unsigned short>('\n');
        } else if (*p == '\n') {
            if (p == text || p[-1] != '\r')
                out += static_cast<unsigned short>('\r');
            out += *p;
        } else {
            out += *p;
        }
    }
    return out;
}

CString FixLF(const unsigned short* text) {
    CString out;
    if (!text)
        return out;
    for (const unsigned short* p = text; *p; ++p) {
        if (*p != '\r')
            out += *p;
        else if (p[1] && p[1] != '\n')
            out += static_cast<unsigned short>('\n');
    }
    return out;
}

CString ReplaceNoBreakSpace(const unsigned short* text) {
    CString out;
    if (!text)
        return out;
    for (const unsigned short* p = text; *p; ++p)
        out += *p == 0x00CA ? static_cast<unsigned short>(' ') : *p;
    return out;
}
