#pragma once

#include "framework/archive/CFile.h"
#include "framework/archive/WinFileTypes.h"
#include "framework/objects/ArrayClasses.h"
#include "framework/objects/CTime.h"
#include "framework/objects/MapClasses.h"
#include "imported/coretypes/CString.h"

#include <cstdint>

class CFirstRunFileCache;
class FStringBuffer;
struct _GUID;
class CTabCtrl;
struct JNIEnv_;

// The application's one place for file, path, configuration-folder and message chores. Failures
// of the file layer below are turned into false results. Logs are buffers the caller owns; each
// record is a bracketed header line and a path line, lines ending in CR LF.
class ZadozuUtilities {
public:
    // The configuration folders; every path ends with "/".
    enum ConfigPathType {
        kAppCommonConfig = 0,
        kUserConfig = 1,
        kAppCommonFirstRun = 2,
        kAppConfig = 3,
        kUserLocalData = 4,
        kAppFirstRunLocal = 5,
        kAppProductConfig = 6,
        kAllUsersConfig = 7,
        kAppLocalizedConfig = 8,
        kAppLocalizedFirstRun = 9,
    };

    // ---- existence, deletion, locks ----
    static bool FileExists(const unsigned short* path);
    static bool FileDelete(const unsigned short* path, bool unlock);
    static bool FileDelete(const CString& path, bool unlock) {
        return FileDelete(path.GetAsUniCharStr(), unlock);
    }
    static void UnlockFile(const unsigned short* path);
    static bool IsFileLocked(const unsigned short* path);
    static bool IsFolder(const unsigned short* path);

    // ---- status, times, Finder codes ----
    static bool GetFileStatus(CFile& file, CFileStatus& status);
    static bool GetFileStatus(const unsigned short* path, CFileStatus& status);
    static bool IsFileNewer(const unsigned short* pathA, const unsigned short* pathB);
    static bool GetFileTypeAndCreator(const unsigned short* path, OSType* type, OSType* creator);
    // A zero code leaves that code as it is.
    static bool SetFileTypeAndCreator(const unsigned short* path, OSType type, OSType creator);

    // ---- copying, moving, deleting ----
    static bool CopyFile(const unsigned short* source, const unsigned short* destination, FStringBuffer* log);
    static bool CopyFile(const CString& source, const CString& destination, FStringBuffer* log) {
        return CopyFile(source.GetAsUniCharStr(), destination.GetAsUniCharStr(), log);
    }
    // Both folders end with "/". Names are copied by their bytes. Symbolic links are copied as
    // links, and a link in the destination is an item, never followed; FIFOs and other special
    // files are made anew, never read. False when an item could not be copied (each is logged as
    // "[cannot copy]" with its path) or a folder does not exist.
    static bool CopyDeep(const unsigned short* sourceFolder, const unsigned short* destinationFolder,
                         bool deleteExisting, bool recurse, bool onlyNewer, bool unlock, bool applyExclusions,
                         FStringBuffer* log, CFirstRunFileCache* firstRunCache);
    // Symbolic links inside the tree are removed as links; what they point to is left alone.
    // Trees of any depth go. False when something stayed; each item that could not be deleted
    // (a locked one, say) is logged as "[cannot delete]" with its name.
    static bool DeleteDeep(const unsigned short* path, FStringBuffer* log);
    static bool DeleteDeep(const CString& path, FStringBuffer* log) {
        return DeleteDeep(path.GetAsUniCharStr(), log);
    }
    // Swaps two files by name; on failure both keep their names.
    static bool FileExchange(const unsigned short* pathA, const unsigned short* pathB);

    // ---- listing ----
    static int GetDirectoryContents(const CString& folder, CStringArray& list, bool recurse);
    // maxCount -1: no limit. The extension is given with its dot; null or empty: any.
    static int ReadDocumentListFromDisk(const CString& folder, DWORD attributeMask, CStringArray& list,
                                        const unsigned short* extension, int maxCount);

    // ---- temporary files ----
    static bool FileGetTempPath(CString& folder, const unsigned short* suffix, bool create);
    static CString GetTemporaryFilename(const unsigned short* extension);
    static bool IsTemporaryFilename(const CString& path);
    static void DeleteTempNimbarDescriptorFile(const CString& name);

    // ---- file names ----
    static bool MakeValidFilename(CString& name, bool encode);
    static bool IsValidFilename(const CString& name);
    static bool IsValidFilenameDoubleByte(const CString& name, const char* messageKey);
    static bool GetModuleFileName(CString& path);

    // ---- paths ----
    static bool DoesFileHaveExt(const CString& path, const unsigned short* extension);
    static CString ResolveShortcut(const CString& path);
    static bool ConvertURIToFilepath(const CString& uri, CString& path, bool mustExist);

    // ---- document file kinds ----
    // Throws the file exception of a file that cannot be opened.
    static bool IsAZipContainer(const unsigned short* path);
    static bool IsOxaFile(const unsigned short* path);
    static bool IsOxlFile(const unsigned short* path);
    static bool IsFxgFile(const unsigned short* path);
    static bool IsJsoxFile(const unsigned short* path);
    static bool GetFileOxlVersion(const unsigned short* path, double& version, CString* creator);
    static bool IsOxlVersion1File(const unsigned short* path);

    // ---- configuration folders ----
    static CString GetBundleParentPath();
    static bool GetCurrentUserPath(CString& path, ConfigPathType type);
    static CString GetConfigurationPath(bool create, ConfigPathType type, int unused = 0);
    static CString GetConfigurationPath(const char* folderKey, bool create, ConfigPathType type,
                                        int unused = 0);
    static CString ResolveConfigPath(const CString& path, const CString& basePath, bool asIs);
    static void ParseLocalizedNameXML(CMapStringToString& names, const CString& folder,
                                      const unsigned short* keyAttr, const unsigned short* valueAttr);
    static void GetJavaConfigurationClassPath(CString& classPath);
    static void GetJVM(JNIEnv_** environment);

    // ---- messages and the output panel ----
    static int AppendMessageToTrace(const unsigned short* text);
    static int AppendMessageToTrace(UINT stringID);
    static int AppendMessageToTrace(const char* key);
    static int DisplayMessageBox(UINT stringID, UINT style);
    static int DisplayMessageBox(const unsigned short* text, UINT style, bool force = false);
    static int DisplayMessageBox(const char* key, UINT style);
    static int DisplayMessageBoxWithTitle(const unsigned short* text, const unsigned short* title,
                                          UINT style);
    // 1 (the check box state in dontShowAgain), 2 for Cancel, 0 when the text went to the panel.
    static int DisplayMessageBoxWithCheckbox(const unsigned short* text, UINT style, bool& dontShowAgain,
                                             bool force);
    static bool InsertTabItemZString(CTabCtrl* tabs, int index, const char* key);

    // ---- text utilities ----
    // Replaces every occurrence, searching again from the start after each.
    static void ReplaceCharsInCString(CString& text, const unsigned short* searched,
                                      const unsigned short* replacement);
    // After trimming: not empty and only "+-0123456789.,".
    static bool StringIsNumeric(const CString& text);
    static bool IsPlainASCII(const CString& text);
    // The text before the first space or "(".
    static CString ExtractLangCode(const CString& text);
    // Splits at the last '.'; without one (or at 0) the package is left as it was.
    static void GetPackageAndClassNames(const CString& qualified, CString& package, CString& className);
    // A new 100-byte array (the caller deletes it) holding the upper-case hexadecimal form.
    static char* ConvertGUIDToString(const _GUID& guid);
    // Reads the fixed hexadecimal positions as far as they parse.
    static void ConvertStringToGUID(const char* utf8, _GUID& guid);
    // The decimal point of the numbers in the text as the user's locale writes it, in place.
    static void I18nNumStr(CString& text);
    // The long date, two spaces and the time of day; empty for a time that is not after zero.
    static CString CalcTimeText(const CTime& time);
    // The time's stored seconds as eight lower-case hexadecimal digits, and back.
    static void CTimeToHexString(const CTime& time, CString& out);
    static void HexStringToCTime(const CString& text, CTime& time);
    // The MD5 digest of the bytes in 22 characters of the crypt alphabet.
    static CString MD5HashData(const void* bytes, size_t length);
};

// The path is present and its attributes can be read.
bool FileExist(const unsigned short* path);
// Any output may be null; the size is the data and resource forks together.
bool GetFileTimeFromPath(const unsigned short* path, FILETIME* creation, FILETIME* lastAccess,
                         FILETIME* lastWrite, uint64_t* size);
