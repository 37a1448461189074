#include "scriptcompiler/QsPackageManager.h"

#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsPackageName.h"

namespace {

constexpr unsigned short kSeparator = '/';

} // namespace

QsPackageManager::QsPackageManager()
    : m_packageNames(std::make_unique<QsPackageLevel>(QsWide("_global"))),
      m_intrinsicNames(std::make_unique<QsPackageLevel>(QsWide("_global"))) {}

QsPackageManager::~QsPackageManager() {
    if (s_currentClasspathCache == &m_classFiles)
        s_currentClasspathCache = nullptr;
}

void QsPackageManager::AddPackagesPath(const char16string& path) {
    m_classPaths.push_back(path);
}

void QsPackageManager::RegisterPackagesPath(const char16string& path) {
    char16string folder = path;
    if (folder.empty() || folder.back() != kSeparator)
        folder.push_back(kSeparator);
    char16string folded = QsFoldCase(folder);
    for (const char16string& known : m_classPaths) {
        if (QsFoldCase(known) == folded)
            return;
    }
    m_classPaths.push_back(folder);
}

void QsPackageManager::AddClassRootQsPackagePath(const char16string& className) {
    char16string packageFolder = QsPackageName(className).GetQSPathAtLevel(2, kSeparator);
    packageFolder.push_back(kSeparator);
    for (const char16string& path : m_classPaths) {
        if (path.size() >= packageFolder.size() &&
            path.compare(path.size() - packageFolder.size(), packageFolder.size(), packageFolder) == 0) {
            RegisterPackagesPath(path.substr(0, path.size() - packageFolder.size()));
            return;
        }
    }
}

void QsPackageManager::SwapDelimiters(char16string& path) {
    for (auto& c : path) {
        if (c == '\\' || c == '/')
            c = kSeparator;
    }
}

bool QsPackageManager::LookupPackageName(const char16string& name, char16string& out,
                                         bool alsoIntrinsic) const {
    QsPackageName parts(name);
    out.clear();
    if (m_packageNames->LookupName(parts, out))
        return true;
    out.clear();
    return alsoIntrinsic && m_intrinsicNames->LookupName(parts, out);
}

bool QsPackageManager::RegisterPackageName(const char16string& name, char16string& out, bool intrinsic) {
    if (LookupPackageName(name, out, false))
        return false;
    QsPackageName parts(name);
    if (!intrinsic) {
        m_packageNames->InsertName(parts);
        return true;
    }
    // An intrinsic class seen a second time joins the registered names.
    char16string found;
    if (m_intrinsicNames->LookupName(parts, found))
        m_packageNames->InsertName(parts);
    else
        m_intrinsicNames->InsertName(parts);
    return true;
}

void QsPackageManager::RemovePackageName(const char16string& name) {
    QsPackageName parts(name);
    if (!m_packageNames->RemoveName(parts))
        m_intrinsicNames->RemoveName(parts);
}

void QsPackageManager::SymbolToClassName(const char16string& symbol, char16string& out) {
    const char16string prefix = QsWide("__Packages.");
    out = symbol.size() >= prefix.size() && symbol.compare(0, prefix.size(), prefix) == 0
              ? symbol.substr(prefix.size())
              : char16string();
}
