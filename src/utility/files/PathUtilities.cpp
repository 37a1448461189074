#include "utility/files/PathUtilities.h"

#include <vector>

namespace {

bool IsSplitSeparator(unsigned short ch) {
    return ch == '/' || ch == '\\' || ch == ':';
}

// One component: a run of the path's own units (the path outlives it).
struct Span {
    const unsigned short* text;
    int length;
};

// The components of a path; the path arithmetic below works on these and the list form is kept
// for callers that hold stacks.
bool SplitPath(const CString& path, std::vector<Span>& parts) {
    const int length = path.GetLength();
    const unsigned short* text = path;
    int start = 0;
    bool network = false;
    if (length >= 3 && text[1] == ':' && text[2] == '\\') {
        parts.push_back({text, 2});
        start = 3;
    } else if (length >= 2 && text[0] == '\\' && text[1] == '\\') {
        network = true;
        start = 2;
    }
    int i = start;
    while (i < length) {
        int end = i;
        while (end < length && !IsSplitSeparator(text[end]))
            ++end;
        parts.push_back({text + i, end - i});
        i = end + 1;
    }
    return network;
}

unsigned short FoldAscii(unsigned short ch) {
    return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
}

bool SameNoCase(const Span& a, const Span& b) {
    if (a.length != b.length)
        return false;
    for (int i = 0; i < a.length; ++i)
        if (FoldAscii(a.text[i]) != FoldAscii(b.text[i]))
            return false;
    return true;
}

bool IsSpan(const Span& span, const char* text) {
    int i = 0;
    for (; i < span.length; ++i)
        if (text[i] == 0 || span.text[i] != static_cast<unsigned char>(text[i]))
            return false;
    return text[i] == 0;
}

void Append(CString& out, const Span& span) {
    out.Append(span.text, span.length);
}

// The path starts with one of the forms (ASCII, compared without case).
bool HasPrefixNoCase(const unsigned short* path, const char* const* forms) {
    for (const char* const* form = forms; *form != nullptr; ++form) {
        int i = 0;
        while ((*form)[i] != 0 && FoldAscii(path[i]) == FoldAscii(static_cast<unsigned char>((*form)[i])))
            ++i;
        if ((*form)[i] == 0)
            return true;
    }
    return false;
}

} // namespace

void ClearPathList(CPathStack& stack) {
    while (!stack.IsEmpty())
        delete stack.RemoveHead();
}

int PathToStack(CPathStack& stack, const CString& path) {
    std::vector<Span> parts;
    const bool network = SplitPath(path, parts);
    for (const Span& part : parts)
        stack.AddTail(new CPathStackObj(CString(part.text, part.length)));
    return network ? 1 : 0;
}

unsigned short GetPathDivider() {
    return '/';
}

bool IsAbsolutePath(const CString& path) {
    return path.GetLength() > 0 && path[0] == '/';
}

bool IsRelativePath(const unsigned short* path) {
    if (path == nullptr || *path == 0)
        return false;
    if (path[1] == 0 || path[2] == 0)
        return path[0] == '.' && path[1] == '.';
    static const char* const forms[] = {"..\\", "..:", "../", nullptr};
    return HasPrefixNoCase(path, forms);
}

bool IsCurrentDirPath(const unsigned short* path) {
    if (path == nullptr || *path == 0)
        return false;
    if (path[1] == 0)
        return path[0] == '.';
    static const char* const forms[] = {".\\", ".:", "./", nullptr};
    return HasPrefixNoCase(path, forms);
}

void GetPathFromFileName(CString& path) {
    const int slash = path.ReverseFind('/');
    if (slash > 0)
        path = path.Left(slash + 1);
    else if (slash == 0)
        path = CString("/");
}

void GetBaseFileName(CString& path) {
    const int slash = path.ReverseFind('/');
    if (slash >= 1)
        path = path.Mid(slash + 1);
}

CString GetFileExtension(const CString& path) {
    const int dot = path.ReverseFind('.');
    return dot < 0 ? CString() : path.Mid(dot + 1);
}

CString RemoveFileExtension(const CString& path) {
    const int dot = path.ReverseFind('.');
    return dot <= 0 ? path : path.Left(dot);
}

void GetFileNameComponents(const CString& path, CString& folder, CString& baseName, CString& extension) {
    folder = path;
    GetPathFromFileName(folder);
    extension = GetFileExtension(path);
    baseName = path;
    GetBaseFileName(baseName);
    if (!extension.IsEmpty()) {
        const int keep = baseName.GetLength() - extension.GetLength() - 1;
        baseName = keep >= 0 ? baseName.Left(keep) : CString();
    }
}

void ReplaceDirMarkers(unsigned short* path, unsigned short ch) {
    for (; path != nullptr && *path != 0; ++path)
        if (*path == '/')
            *path = ch;
}

bool AppendToPath(CString& out, const CString& basePath, const CString& tail, int dropCount) {
    std::vector<Span> parts;
    SplitPath(basePath, parts);
    const int count = int(parts.size());
    if (dropCount > count)
        return false;
    CString result;
    for (int i = 0; i < count - dropCount; ++i) {
        Append(result, parts[size_t(i)]);
        result += WCHAR('/');
    }
    result += tail;
    out = result;
    return true;
}

void CreateRelativePath(CString& out, const CString& basePath, const CString& targetPath) {
    if (targetPath.IsEmpty())
        return;
    if (basePath.IsEmpty()) {
        out = targetPath;
        return;
    }
    std::vector<Span> base;
    std::vector<Span> target;
    SplitPath(basePath, base);
    SplitPath(targetPath, target);
    const size_t baseCount = base.size();
    const size_t targetCount = target.size();
    size_t same = 0;
    while (same < baseCount && same < targetCount && SameNoCase(base[same], target[same]))
        ++same;
    CString result;
    if (same == baseCount && same == targetCount) {
        result = CString("./");
        Append(result, target.back());
        out = result;
        return;
    }
    if (same == 0) {
        out = targetPath;
        return;
    }
    if (same + 1 == baseCount)
        result = CString("./");
    for (size_t i = same; i + 1 < baseCount; ++i)
        result += CString("../");
    for (size_t i = same; i < targetCount; ++i) {
        Append(result, target[i]);
        if (i + 1 < targetCount)
            result += WCHAR('/');
    }
    out = result;
}

void CreateFullPath(CString& out, const CString& basePath, const CString& relativePath) {
    if (relativePath.IsEmpty())
        return;
    if (basePath.IsEmpty() || (!IsRelativePath(relativePath) && !IsCurrentDirPath(relativePath))) {
        out = relativePath;
        return;
    }
    std::vector<Span> base;
    std::vector<Span> relative;
    const bool network = SplitPath(basePath, base);
    SplitPath(relativePath, relative);
    if (relative.empty()) {
        out = relativePath;
        return;
    }
    // A component holds no separator, so the current-folder step is "." and the parent step "..".
    size_t current = 0;
    bool appendCurrent = true;
    if (IsSpan(relative[0], ".")) {
        if (relative.size() > 1)
            current = 1;
        else
            appendCurrent = false;
    }
    long parentSteps = 0;
    while (IsSpan(relative[current], "..") && current + 1 < relative.size()) {
        ++current;
        ++parentSteps;
    }
    // Steps above the root stop at the root, never at the base's own folder.
    long keep = long(base.size()) - parentSteps - 1;
    if (!base.empty() && base[0].length == 0 && keep < 1)
        keep = 1;
    CString result;
    if (network)
        result = CString("//");
    for (size_t i = 0; i + 1 < base.size() && long(i) < keep; ++i) {
        Append(result, base[i]);
        result += WCHAR('/');
    }
    if (appendCurrent)
        Append(result, relative[current]);
    for (size_t i = current + 1; i < relative.size(); ++i) {
        result += WCHAR('/');
        Append(result, relative[i]);
    }
    out = result;
}

bool PathsAreEqual(const CString& basePath, const CString& pathA, const CString& pathB, bool useTemp,
                   bool useTempForB) {
    CString workingBase = basePath;
    if (useTemp)
        workingBase += CString("temp");
    CString a = pathA;
    if (IsRelativePath(pathA) || IsCurrentDirPath(pathA))
        CreateFullPath(a, workingBase, pathA);
    CString b = pathB;
    if (IsRelativePath(pathB) || IsCurrentDirPath(pathB)) {
        if (useTemp && useTempForB)
            workingBase += CString("/temp");
        CreateFullPath(b, workingBase, pathB);
    }
    return a.CompareNoCase(b) == 0;
}
