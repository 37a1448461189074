#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include "platform/toolbox/core/DateTime.h"
#include "platform/toolbox/core/MacMemory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

// The toolbox File Manager as the framework calls it, over POSIX paths. A file reference names
// an item by its absolute path (UTF-8, as the host stores names). Finder type, creator and the
// locked and invisible flags live in user extended attributes, or in a process table where the
// host file system refuses them. Names cross the interface as UTF-16.

typedef uint32_t OSType;

// Catalog information bits.
constexpr uint32_t kFSCatInfoNodeFlags = 0x0002;
constexpr uint32_t kFSCatInfoCreateDate = 0x0020;
constexpr uint32_t kFSCatInfoContentMod = 0x0040;
constexpr uint32_t kFSCatInfoAccessDate = 0x0100;
constexpr uint32_t kFSCatInfoPermissions = 0x0400;
constexpr uint32_t kFSCatInfoFinderInfo = 0x0800;
constexpr uint32_t kFSCatInfoDataSizes = 0x4000;
constexpr uint32_t kFSCatInfoRsrcSizes = 0x8000;

constexpr uint16_t kFSNodeLockedMask = 0x0001;
constexpr uint16_t kFSNodeIsDirectoryMask = 0x0010;

constexpr uint16_t kIsInvisible = 0x4000;

// Fork permissions and position modes.
constexpr int8_t fsCurPerm = 0;
constexpr int8_t fsRdPerm = 1;
constexpr int8_t fsWrPerm = 2;
constexpr int8_t fsRdWrPerm = 3;
constexpr uint16_t fsAtMark = 0;
constexpr uint16_t fsFromStart = 1;
constexpr uint16_t fsFromLEOF = 2;
constexpr uint16_t fsFromMark = 3;

constexpr int16_t kOnSystemDisk = -32768;
constexpr int16_t kLocalDomain = -32765;
constexpr int16_t kUserDomain = -32763;
constexpr OSType kTemporaryFolderType = 0x74656D70;          // 'temp'
constexpr OSType kChewableItemsFolderType = 0x75746D70;      // 'utmp'
constexpr OSType kPreferencesFolderType = 0x70726566;        // 'pref'
constexpr OSType kApplicationSupportFolderType = 0x61737570; // 'asup'
constexpr OSType kSharedUserDataFolderType = 0x73646174;     // 'sdat'
constexpr OSType kCurrentUserFolderType = 0x63757372;        // 'cusr'

constexpr size_t kFSRefPathCapacity = 4096; // [bytes] with the terminator

struct FSRef {
    char path[kFSRefPathCapacity]; // absolute, zero-terminated, no trailing '/' except for the root
};

struct HFSUniStr255 {
    uint16_t length;
    char16_t unicode[255];
};

struct FSPermissionInfo {
    uint32_t userID;
    uint32_t groupID;
    uint16_t mode;
};

struct FileInfo {
    OSType fileType;
    OSType fileCreator;
    uint16_t finderFlags;
};

struct FSCatalogInfo {
    uint16_t nodeFlags;
    UTCDateTime createDate; // all zero when the host keeps no creation date
    UTCDateTime contentModDate;
    UTCDateTime accessDate;
    FSPermissionInfo permissions;
    FileInfo finderInfo;
    uint64_t dataLogicalSize;
    uint64_t rsrcLogicalSize;
};

struct FSIteratorState;
typedef FSIteratorState* FSIterator;

// Resolves an absolute or relative POSIX path (UTF-8); relative paths are taken from the working folder.
OSErr FSPathMakeRef(const char* posixPath, FSRef* ref, bool* isDirectory);
OSErr FSMakeFSRefUnicode(const FSRef* parent, size_t nameLength, const char16_t* name,
                         uint32_t textEncodingHint, FSRef* newRef);
// The POSIX path of a reference, zero-terminated; -50 when it does not fit.
OSErr FSRefMakePath(const FSRef* ref, char* path, size_t maxPathSize);
// The parent folder of a reference (the root is its own parent).
void FSRefGetParent(const FSRef* ref, FSRef* parent);

OSErr FSGetCatalogInfo(const FSRef* ref, uint32_t whichInfo, FSCatalogInfo* info, HFSUniStr255* outName,
                       FSRef* parentRef);
// Writes the node's locked flag, its dates, permission mode and Finder information as selected.
OSErr FSSetCatalogInfo(const FSRef* ref, uint32_t whichInfo, const FSCatalogInfo* info);

OSErr FSCreateDirectoryUnicode(const FSRef* parent, size_t nameLength, const char16_t* name, FSRef* newRef);
OSErr FSCreateFileUnicode(const FSRef* parent, size_t nameLength, const char16_t* name, FSRef* newRef);
// Deletes a file or an empty folder; locked items give -45, non-empty folders -47.
OSErr FSDeleteObject(const FSRef* ref);
// Deletes a file or a whole folder tree.
OSErr FSDeleteObjects(const FSRef* ref);

// Forms by POSIX path for walks over whole trees, whose names need not be valid UTF-8 and whose
// paths may be longer than a reference holds.
// Deletes a file or a folder tree at any depth, never through a link. Items that cannot be deleted
// (locked ones among them) stay, with the folders above them; each item met is reported with its
// name and the error of its deletion. The result is the first error.
// Appends the entries of an open folder, by the bytes of their names, with what lstat tells of each;
// "." and ".." and entries that vanish while being read are left out. False when the folder
// cannot be read.
using FSFolderEntry = std::pair<std::string, struct stat>;
bool FSReadFolderAt(int folder, std::vector<FSFolderEntry>& entries);
using FSDeleteReport = std::function<void(const std::string& name, bool isFolder, OSErr err)>;
OSErr FSDeleteTreeAtPath(const std::string& path, const FSDeleteReport& report);
// Copies the item at from to the path to, as FSCopyObject copies. An item already at to gives -48,
// or with replace set is replaced as an item (a link there is not followed; a locked one gives
// -45); it stays as it was when the copy fails.
OSErr FSCopyObjectAtPath(const std::string& from, const std::string& to, bool replace);
// Moves an item into a folder under a new name (null keeps the name); an existing item of that name gives
// -48.
OSErr FSMoveRenameObjectUnicode(const FSRef* ref, const FSRef* destDir, size_t nameLength,
                                const char16_t* name, uint32_t textEncodingHint, FSRef* newRef);
OSErr FSRenameUnicode(const FSRef* ref, size_t nameLength, const char16_t* name, uint32_t textEncodingHint,
                      FSRef* newRef);
// Copies a file or folder tree with its Finder information into a folder, under a new name when one is given.
// Links are copied as links; FIFOs, devices and sockets are made anew, never opened.
OSErr FSCopyObject(const FSRef* source, const FSRef* destDir, size_t nameLength, const char16_t* name,
                   FSRef* newRef);
OSErr FSCopyFile(const FSRef* source, const FSRef* destDir, size_t nameLength, const char16_t* name,
                 FSRef* newRef);
// Writes the non-zero codes; folders give -1302. Bumps the parent folder's date.
OSErr FSChangeCreatorType(const FSRef* ref, OSType creator, OSType type);
// An alias record: the target's absolute path, zero-terminated (aliases survive no moves here).
using AliasHandle = Handle;
// A new alias record of the target, owned by the caller; fromFile (relative aliases) is not used.
OSErr FSNewAlias(const FSRef* fromFile, const FSRef* target, AliasHandle* inAlias);
// Sets the modification date to now, one second later than the stored date when they would be equal.
OSErr FSBumpDate(const FSRef* ref);

OSErr FSOpenFork(const FSRef* ref, int8_t permission, int16_t* forkRefNum);
// Reads at the fork's mark; reading past the end gives -39 with the bytes that were there.
OSErr FSReadFork(int16_t forkRefNum, size_t requestCount, void* buffer, size_t* actualCount);
OSErr FSWriteFork(int16_t forkRefNum, size_t requestCount, const void* buffer, size_t* actualCount);
OSErr FSGetForkPosition(int16_t forkRefNum, int64_t* position);
OSErr FSSetForkPosition(int16_t forkRefNum, uint16_t positionMode, int64_t positionOffset);
OSErr FSGetForkSize(int16_t forkRefNum, int64_t* forkSize);
OSErr FSSetForkSize(int16_t forkRefNum, uint16_t positionMode, int64_t positionOffset);
OSErr FSFlushFork(int16_t forkRefNum);
OSErr FSCloseFork(int16_t forkRefNum);

OSErr FSOpenIterator(const FSRef* container, FSIterator* iterator);
// Up to maxObjects items of the folder; -1417 once the folder is exhausted (items may come with it).
OSErr FSGetCatalogInfoBulk(FSIterator iterator, uint32_t maxObjects, uint32_t* actualObjects,
                           uint32_t whichInfo, FSCatalogInfo* catalogInfos, HFSUniStr255* names);
OSErr FSCloseIterator(FSIterator iterator);

// The user's temporary or preferences folder ($TMPDIR or /tmp, $XDG_CONFIG_HOME or ~/.config);
// Application Support: the user's $XDG_DATA_HOME or ~/.local/share, the local domain's
// $ORVEX_LOCAL_SUPPORT or /usr/local/share; shared user data $ORVEX_SHARED_DATA or /usr/local/share;
// the current user's folder $HOME.
OSErr FSFindFolder(int16_t domain, OSType folderType, bool createFolder, FSRef* ref);

// The folder the application runs from: $ORVEX_APP_ROOT, else the install prefix above the executable.
OSErr GetMainBundleRef(FSRef* ref);
