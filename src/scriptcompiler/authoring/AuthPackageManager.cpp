#include "scriptcompiler/authoring/AuthPackageManager.h"

#include "framework/objects/CStringZ.h"
#include "scriptcompiler/authoring/AuthCompilerHost.h"
#include "scriptcompiler/authoring/CAuthQSCompiler.h"
#include "utility/files/PathUtilities.h"
#include "utility/files/ZadozuUtilities.h"

namespace {

constexpr int kNoDocumentPlayerVersion = 115;
const char* const kUserDataMacro = "$$$/private/IDS_PKG_USERDATA=$(UserConfig)";

} // namespace

AuthPackageManager::AuthPackageManager() {
    InitCommon();
    Init();
}

AuthPackageManager::AuthPackageManager(CZadozuDoc* document, bool initialise) : m_document(document) {
    if (document)
        m_documentRoot = AuthCompilerHost::Get().GetRootPathName(document);
    if (initialise) {
        InitCommon();
        Init();
    }
}

AuthPackageManager::AuthPackageManager(const AuthPackageManager& other)
    : QsPackageManager(), m_playerVersion(other.m_playerVersion), m_scriptVersion(other.m_scriptVersion) {
    InitCommon();
    for (const char16string& path : other.GetClassPaths())
        AddPackagesPath(path);
    SetQsoRoot(other.GetQsoRoot());
}

void AuthPackageManager::SetCurrentDoc(CZadozuDoc* document) {
    m_document = document;
    if (document)
        m_documentRoot = AuthCompilerHost::Get().GetRootPathName(document);
    Init();
}

void AuthPackageManager::InitCommon() {
    m_configurationFolder = ZadozuUtilities::GetConfigurationPath(false, ZadozuUtilities::kUserConfig);
    if (!m_configurationFolder.IsEmpty())
        m_configurationFolder = m_configurationFolder.Left(m_configurationFolder.GetLength() - 1);
    if (m_document && !m_documentRoot.IsEmpty())
        return;
    CString root;
    if (CZadozuDoc* document = AuthCompilerHost::Get().FindCurrentDocument(root)) {
        m_document = document;
        m_documentRoot = AuthCompilerHost::Get().GetRootPathName(document);
    } else if (!root.IsEmpty()) {
        m_documentRoot = root;
    }
}

CString AuthPackageManager::BuiltInClassFolder() const {
    return m_configurationFolder + char16_units(u"/Classes");
}

void AuthPackageManager::Init() {
    AuthCompilerHost& host = AuthCompilerHost::Get();
    SetQsoRoot(char16string((BuiltInClassFolder() + char16_units(u"/qso/")).GetAsUniCharStr()));
    if (m_document) {
        CString paths = host.GetPublishString(m_document, char16_units(u"Package Paths"));
        if (!paths.IsEmpty())
            AddPackagesPaths(paths);
        int fileVersion = host.GetOpenedFileVersion(m_document);
        m_playerVersion = host.GetPublishInt(m_document, char16_units(u"Version"), fileVersion);
        m_scriptVersion =
            host.GetPublishInt(m_document, char16_units(u"QuillscriptVersion"), fileVersion > 6 ? 2 : 1);
    } else {
        m_playerVersion = kNoDocumentPlayerVersion;
        m_scriptVersion = 2;
    }

    const unsigned short* section = char16_units(u"ActionsInspector");
    const unsigned short* entry = char16_units(u"Package Paths");
    if (host.GetProfileInt(section, char16_units(u"Classpath State"), 0) == 0) {
        CStringZ userData;
        userData.LoadString(kUserDataMacro);
        host.WriteProfileString(section, entry,
                                CString(char16_units(u".;")) + userData + char16_units(u"/Classes"));
        host.WriteProfileInt(section, char16_units(u"Classpath State"), 1);
    }
    CString preference = host.GetProfileString(section, entry, nullptr);
    if (!preference.IsEmpty() && preference != char16_units(u" "))
        AddPackagesPaths(preference);

    CacheClassFiles();
    // FIXME: the component classes of the document's library register here once components
    // can be read.
}

void AuthPackageManager::AddPackagesPaths(const unsigned short* list) {
    if (!list)
        return;
    CString rest(list);
    for (int semicolon = rest.Find(';'); semicolon >= 0; semicolon = rest.Find(';')) {
        AddSinglePackagesPath(rest.Left(semicolon));
        rest = rest.Mid(semicolon + 1);
    }
    if (!rest.IsEmpty())
        AddSinglePackagesPath(rest);
}

bool AuthPackageManager::ResolvePath(CString& path) const {
    if ((IsRelativePath(path) || IsCurrentDirPath(path)) && m_documentRoot.IsEmpty())
        return false;
    CString resolved = ZadozuUtilities::ResolveConfigPath(path, m_documentRoot, true);
    if (!IsRelativePath(resolved) && !IsCurrentDirPath(resolved) && !IsAbsolutePath(resolved))
        resolved =
            ZadozuUtilities::ResolveConfigPath(CString(char16_units(u"./")) + resolved, m_documentRoot, true);
    path = resolved;
    return true;
}

void AuthPackageManager::AddSinglePackagesPath(const CString& path) {
    CString resolved = path;
    if (resolved.IsEmpty() || !ResolvePath(resolved))
        return;
    CString builtIn = BuiltInClassFolder();
    if (resolved.CompareNoCase(builtIn) == 0) {
        CString playerClassPath =
            m_document ? AuthCompilerHost::Get().GetPlayerClassPath(m_document) : CString();
        if (!playerClassPath.IsEmpty()) {
            AddPackagesPaths(playerClassPath);
        } else {
            if (m_playerVersion == 9)
                RegisterPackagesPath(char16string((resolved + char16_units(u"/OP9")).GetAsUniCharStr()));
            RegisterPackagesPath(char16string(
                (resolved + (m_playerVersion > 7 ? char16_units(u"/OP8") : char16_units(u"/OP7")))
                    .GetAsUniCharStr()));
        }
    }
    RegisterPackagesPath(char16string(resolved.GetAsUniCharStr()));
}

QuillscriptCompiler* AuthPackageManager::GetNewQuillscriptCompiler(unsigned long options,
                                                                   QsActionsContainerInfo* info,
                                                                   int actionType, bool ownPackageManager,
                                                                   bool classOptionsOnly) {
    if (!classOptionsOnly)
        options |= GetGenOptions();
    return new CAuthQSCompiler(nullptr, nullptr, nullptr, m_playerVersion, info,
                               static_cast<QuillscriptCompiler::ACTIONTYPE>(actionType), options,
                               m_scriptVersion, ownPackageManager);
}

bool AuthPackageManager::DumpErrors(QuillscriptCompiler* compiler, const unsigned short* location) {
    auto* authoring = dynamic_cast<CAuthQSCompiler*>(compiler);
    if (!authoring)
        return false;
    CCompilerErrorLoc errorLoc;
    static const unsigned short empty[] = {0};
    errorLoc.m_fileName = empty;
    authoring->DumpErrors(location, &errorLoc);
    return authoring->ErrorsExist();
}
