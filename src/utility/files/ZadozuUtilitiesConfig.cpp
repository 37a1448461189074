#include "utility/files/ZadozuUtilities.h"

#include "framework/application/CWinApp.h"
#include "framework/archive/Win32File.h"
#include "framework/objects/CStringZ.h"
#include "imported/jvm/JavaVMSupport.h"
#include "utility/files/ApplicationPaths.h"
#include "utility/files/PathUtilities.h"
#include "utility/files/QZPath.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/XMLConfigParser.h"

#include <vector>

namespace {

CString LoadZ(const char* literal) {
    CStringZ text;
    text.LoadString(literal);
    return text;
}

CString WithoutFinalSlash(const CString& path) {
    return path.GetLength() > 0 && path[path.GetLength() - 1] == '/' ? path.Left(path.GetLength() - 1) : path;
}

// Appends a folder and its "/", creating the folder when asked and missing. Relative paths
// (no base folder could be found) are never created.
void AppendFolder(CString& path, const CString& name, bool create) {
    path += name;
    if (create && IsAbsolutePath(path) && !ZadozuUtilities::FileExists(path))
        CreateDirectory(path, nullptr);
    path += WCHAR('/');
}

CString SdkPathPreference() {
    CString path;
    if (CWinApp* app = AfxGetApp())
        path = app->GetProfileString(CString(u"ActionsInspector"), CString(u"Ventrix SDK Path"),
                                     getDefaultVentrixSDKPath());
    else
        path = getDefaultVentrixSDKPath();
    const int last = path.GetLength() - 1;
    if (last >= 0 && (path[last] == '/' || path[last] == '\\'))
        path = path.Left(last);
    return path;
}

CString ResolveConfigPathOnce(const CString& path, const CString& basePath, bool asIs, bool expandSdk) {
    if (IsAbsolutePath(path) && !IsRelativePath(path))
        return path;
    if (!IsRelativePath(path) && !IsCurrentDirPath(path) && path.Find(':') >= 0)
        return QZ::Path::MacToUnix(path);
    struct Macro {
        const char* literal;
        int type; // -1: the SDK folder
    };
    static const Macro kMacros[] = {
        {"$$$/private/IDS_PKG_USERDATA=$(UserConfig)", ZadozuUtilities::kUserConfig},
        {"$$$/private/IDS_PKG_LOCALDATA=$(LocalData)", ZadozuUtilities::kUserLocalData},
        {"$$$/private/IDS_PKG_APPDATA=$(AppConfig)", ZadozuUtilities::kAppCommonConfig},
        {"$$$/private/IDS_PKG_LOCAPPDATA=$(LocAppConfig)", ZadozuUtilities::kAppLocalizedConfig},
        {"$$$/private/IDS_PKG_VENTRIXSDK=$(VentrixSDK)", -1},
    };
    for (const Macro& macro : kMacros) {
        const CString token = LoadZ(macro.literal);
        if (token.IsEmpty() || path.Find(token) < 0)
            continue;
        CString replaced = path;
        if (macro.type >= 0) {
            replaced.Replace(token, WithoutFinalSlash(ZadozuUtilities::GetConfigurationPath(
                                        false, ZadozuUtilities::ConfigPathType(macro.type))));
            return replaced;
        }
        // The SDK folder is resolved once more, and only once: a preference that names the
        // macro itself must not expand without end.
        const CString sdk = SdkPathPreference();
        if (sdk.IsEmpty() || !expandSdk)
            continue;
        replaced.Replace(token, sdk);
        return ResolveConfigPathOnce(replaced, replaced, false, false);
    }
    const CString candidate = asIs ? path : CString("./") + path;
    CString full;
    CreateFullPath(full, basePath, candidate);
    return full.IsEmpty() ? path : full;
}

} // namespace

CString ZadozuUtilities::GetBundleParentPath() {
    std::vector<unsigned short> buffer(2048, 0);
    if (!GetApplicationDirectory(buffer.data(), int(buffer.size()), true))
        return CString();
    CString path(buffer.data());
    for (int i = 0; i < 4; ++i) {
        const int slash = path.ReverseFind('/');
        if (slash <= 0)
            return CString();
        path = path.Left(slash);
    }
    return path;
}

bool ZadozuUtilities::GetCurrentUserPath(CString& path, ConfigPathType type) {
    if (type == kUserConfig || type == kUserLocalData || type == kAllUsersConfig) {
        FSRef ref;
        const int16_t domain = type == kAllUsersConfig ? kLocalDomain : kUserDomain;
        if (FSFindFolder(domain, kApplicationSupportFolderType, true, &ref) == noErr)
            path = CFile::GetFilePath(ref) + WCHAR('/');
    } else {
        const CString parent = GetBundleParentPath();
        if (!parent.IsEmpty())
            path = parent + WCHAR('/');
    }
    return !path.IsEmpty();
}

CString ZadozuUtilities::GetConfigurationPath(bool create, ConfigPathType type, int) {
    CString path;
    if (GetCurrentUserPath(path, type))
        path = path.Left(path.ReverseFind('/') + 1);
    else
        path.Empty();
    if (type == kUserConfig || type == kUserLocalData || type == kAppProductConfig ||
        type == kAllUsersConfig) {
        // The maker's folder is made whatever the create flag says.
        AppendFolder(path, LoadZ("$$$/private/IDS_CFGDIR_VEYRA=Veyra"), true);
        AppendFolder(path, LoadZ("$$$/private/IDS_CFGDIR_ORVEXRQ=Orvex KT5.5"), create);
    }
    if (type == kUserConfig || type == kUserLocalData || type == kAllUsersConfig ||
        type == kAppLocalizedConfig || type == kAppLocalizedFirstRun)
        AppendFolder(path, GetInterfaceLocaleCode(), create);
    else if (type == kAppCommonConfig || type == kAppCommonFirstRun)
        AppendFolder(path, LoadZ("$$$/private/IDS_CFGDIR_COMMONDIR=Common"), create);
    if (type == kAppCommonFirstRun || type == kAppLocalizedFirstRun)
        AppendFolder(path, LoadZ("$$$/private/IDS_CFGDIR_FIRSTRUN=First Run"), create);
    else if (type == kAppFirstRunLocal)
        AppendFolder(path, LoadZ("$$$/private/IDS_CFGDIR_FIRSTRUN_LOCAL=First Run Local"), create);
    else
        AppendFolder(path, LoadZ("$$$/private/IDS_CONFIGURATION_FOLDER=Configuration"), create);
    return path;
}

CString ZadozuUtilities::GetConfigurationPath(const char* folderKey, bool create, ConfigPathType type, int) {
    CString path = GetConfigurationPath(create, type);
    AppendFolder(path, LoadZ(folderKey), create);
    return path;
}

CString ZadozuUtilities::ResolveConfigPath(const CString& path, const CString& basePath, bool asIs) {
    return ResolveConfigPathOnce(path, basePath, asIs, true);
}

void ZadozuUtilities::ParseLocalizedNameXML(CMapStringToString& names, const CString& folder,
                                            const unsigned short* keyAttr, const unsigned short* valueAttr) {
    XMLConfigParser parser;
    if (!parser.LoadFileOrResource(folder + CString("names.xml"), 0, 0))
        return;
    XMLTag tag;
    while (parser.GetNext(tag) == 0) {
        if (tag.m_attrs.GetCount() == 0)
            continue;
        const CString key = tag.GetAttrStr(keyAttr);
        const CString value = tag.GetAttrStr(valueAttr);
        if (key.Compare(value) != 0)
            names.SetAt(key, value);
    }
}

void ZadozuUtilities::GetJavaConfigurationClassPath(CString& classPath) {
    const auto append = [&classPath](const CString& element) {
        if (!classPath.IsEmpty())
            classPath += WCHAR(':');
        classPath += element;
    };
    const CString scripts =
        GetConfigurationPath("$$$/private/IDS_QUILLSCRIPT3_DIR=Quillscript 3.0", false, kAppCommonConfig);
    if (!scripts.IsEmpty()) {
        append(scripts);
        append(scripts + CString("qsc_authoring.jar"));
        append(scripts + CString("odb_authoring.jar"));
    }
    const CString model =
        GetConfigurationPath("$$$/private/IDS_CODEMODEL=CodeModel", false, kAppCommonConfig);
    append(model + CString("commands.jar"));
    append(model + CString("org.apache.felix.framework-1.8.1.jar"));
    append(model + CString("codemodel_host.jar"));
}

void ZadozuUtilities::GetJVM(JNIEnv_** environment) {
    if (JavaVMSupport::s_jvm != nullptr) {
        JavaVMSupport::GetJVM(environment, nullptr, nullptr);
        return;
    }
    CString classPath;
    GetJavaConfigurationClassPath(classPath);
    char* utf8 = nullptr;
    CStringToUTF8(utf8, classPath);
    JavaVMSupport::GetJVM(environment, utf8, nullptr);
    delete[] utf8;
}
