#include "platform/toolbox/files/Files.h"

#include "platform/toolbox/files/PathText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr OSErr kDiffVolErr = -1303;

OSErr ErrnoToOSErr(int e) {
    switch (e) {
    case 0:
        return noErr;
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EEXIST:
        return dupFNErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case EROFS:
        return wPrErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    case ENOTEMPTY:
    case EBUSY:
        return fBsyErr;
    case ENAMETOOLONG:
        return bdNamErr;
    case EISDIR:
        return notAFileErr;
    case EBADF:
        return rfNumErr;
    case EINVAL:
        return paramErr;
    case EXDEV:
        return kDiffVolErr;
    case ENOMEM:
        return memFullErr;
    default:
        return ioErr;
    }
}

// ---- Finder information: user extended attributes, or a process table where refused ----

struct FinderAttrs {
    OSType type = 0;
    OSType creator = 0;
    bool locked = false;
    bool invisible = false;
};

constexpr const char* kTypeAttr = "user.orvex.type";
constexpr const char* kCreatorAttr = "user.orvex.creator";
constexpr const char* kLockedAttr = "user.orvex.locked";
constexpr const char* kInvisibleAttr = "user.orvex.invisible";

std::map<std::string, FinderAttrs>& FallbackTable() {
    static std::map<std::string, FinderAttrs> table;
    return table;
}

OSType ReadCodeAttr(const std::string& path, const char* name) {
    unsigned char b[4];
    if (lgetxattr(path.c_str(), name, b, sizeof b) != 4)
        return 0;
    return OSType(b[0]) << 24 | OSType(b[1]) << 16 | OSType(b[2]) << 8 | b[3];
}

bool HasFlagAttr(const std::string& path, const char* name) {
    char b[1];
    return lgetxattr(path.c_str(), name, b, sizeof b) >= 0;
}

FinderAttrs ReadAttrs(const std::string& path) {
    const auto& table = FallbackTable();
    if (auto it = table.find(path); it != table.end())
        return it->second;
    FinderAttrs a;
    // One listing tells which of our attributes exist; most items carry none.
    char names[512];
    const ssize_t length = llistxattr(path.c_str(), names, sizeof names);
    if (length == 0 || (length < 0 && errno != ERANGE))
        return a;
    const auto listed = [&](const char* name) {
        if (length < 0)
            return true;
        for (const char* p = names; p < names + length; p += std::strlen(p) + 1)
            if (std::strcmp(p, name) == 0)
                return true;
        return false;
    };
    if (listed(kTypeAttr))
        a.type = ReadCodeAttr(path, kTypeAttr);
    if (listed(kCreatorAttr))
        a.creator = ReadCodeAttr(path, kCreatorAttr);
    a.locked = listed(kLockedAttr) && HasFlagAttr(path, kLockedAttr);
    a.invisible = listed(kInvisibleAttr) && HasFlagAttr(path, kInvisibleAttr);
    return a;
}

bool WriteCodeAttr(const std::string& path, const char* name, OSType code) {
    if (code == 0)
        return lremovexattr(path.c_str(), name) == 0 || errno == ENODATA;
    const unsigned char b[4] = {uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
    return lsetxattr(path.c_str(), name, b, sizeof b, 0) == 0;
}

bool WriteFlagAttr(const std::string& path, const char* name, bool set) {
    if (!set)
        return lremovexattr(path.c_str(), name) == 0 || errno == ENODATA;
    return lsetxattr(path.c_str(), name, "1", 1, 0) == 0;
}

void WriteAttrs(const std::string& path, const FinderAttrs& a) {
    auto& table = FallbackTable();
    if (auto it = table.find(path); it != table.end()) {
        it->second = a;
        return;
    }
    if (WriteCodeAttr(path, kTypeAttr, a.type) && WriteCodeAttr(path, kCreatorAttr, a.creator) &&
        WriteFlagAttr(path, kLockedAttr, a.locked) && WriteFlagAttr(path, kInvisibleAttr, a.invisible))
        return;
    table[path] = a;
}

bool IsUnder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// Table entries follow their items when they move or vanish.
void MoveTableEntries(const std::string& from, const std::string& to) {
    auto& table = FallbackTable();
    std::vector<std::pair<std::string, FinderAttrs>> moved;
    for (auto it = table.begin(); it != table.end();) {
        if (it->first == from || IsUnder(it->first, from)) {
            if (!to.empty())
                moved.emplace_back(to + it->first.substr(from.size()), it->second);
            it = table.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [path, attrs] : moved)
        table[path] = attrs;
}

// ---- references ----

std::string PathOf(const FSRef* ref) {
    return std::string(ref->path);
}

OSErr SetRef(const std::string& path, FSRef* ref) {
    if (path.size() >= kFSRefPathCapacity)
        return bdNamErr;
    if (ref != nullptr)
        std::memcpy(ref->path, path.c_str(), path.size() + 1);
    return noErr;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

OSErr NameToUTF8(size_t length, const char16_t* name, std::string* out) {
    if (name == nullptr || length == 0 || length > 255)
        return bdNamErr;
    if (!UTF16ToUTF8(name, length, out))
        return bdNamErr;
    if (out->find('/') != std::string::npos || out->find('\0') != std::string::npos || *out == "." ||
        *out == "..")
        return bdNamErr;
    return noErr;
}

// Resolves a child name inside a folder that must exist.
OSErr ChildPath(const FSRef* parent, size_t length, const char16_t* name, std::string* out) {
    if (parent == nullptr)
        return paramErr;
    std::string utf8;
    if (OSErr err = NameToUTF8(length, name, &utf8))
        return err;
    struct stat st {};
    if (stat(parent->path, &st) != 0)
        return ErrnoToOSErr(errno) == fnfErr ? dirNFErr : ErrnoToOSErr(errno);
    if (!S_ISDIR(st.st_mode))
        return dirNFErr;
    *out = JoinPath(PathOf(parent), utf8);
    return noErr;
}

UTCDateTime ToUTC(int64_t unixSecs) {
    const int64_t mac = unixSecs + int64_t(kMacEpochToUnix);
    UTCDateTime t{};
    if (mac > 0) {
        t.lowSeconds = uint32_t(mac);
        t.highSeconds = uint16_t(uint64_t(mac) >> 32);
    }
    return t;
}

int64_t FromUTC(const UTCDateTime& t) {
    return int64_t((uint64_t(t.highSeconds) << 32) | t.lowSeconds) - int64_t(kMacEpochToUnix);
}

OSErr FillCatalogInfo(const std::string& path, uint32_t whichInfo, FSCatalogInfo* info) {
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return ErrnoToOSErr(errno);
    if (info == nullptr)
        return noErr;
    *info = FSCatalogInfo{};
    const bool isDir = S_ISDIR(sx.stx_mode);
    const FinderAttrs attrs = ReadAttrs(path);
    if (whichInfo & kFSCatInfoNodeFlags)
        info->nodeFlags =
            uint16_t((attrs.locked ? kFSNodeLockedMask : 0) | (isDir ? kFSNodeIsDirectoryMask : 0));
    if ((whichInfo & kFSCatInfoCreateDate) && (sx.stx_mask & STATX_BTIME))
        info->createDate = ToUTC(sx.stx_btime.tv_sec);
    if (whichInfo & kFSCatInfoContentMod)
        info->contentModDate = ToUTC(sx.stx_mtime.tv_sec);
    if (whichInfo & kFSCatInfoAccessDate)
        info->accessDate = ToUTC(sx.stx_atime.tv_sec);
    if (whichInfo & kFSCatInfoPermissions)
        info->permissions = FSPermissionInfo{sx.stx_uid, sx.stx_gid, uint16_t(sx.stx_mode)};
    if (whichInfo & kFSCatInfoFinderInfo) {
        info->finderInfo.fileType = isDir ? 0 : attrs.type;
        info->finderInfo.fileCreator = isDir ? 0 : attrs.creator;
        info->finderInfo.finderFlags = attrs.invisible ? kIsInvisible : 0;
    }
    if ((whichInfo & kFSCatInfoDataSizes) && !isDir)
        info->dataLogicalSize = sx.stx_size;
    return noErr;
}

void FillName(const std::string& path, HFSUniStr255* outName) {
    const size_t slash = path.rfind('/');
    const std::u16string name = UTF8ToUTF16(slash == std::string::npos ? path : path.substr(slash + 1));
    outName->length = uint16_t(name.size() < 255 ? name.size() : 255);
    std::memcpy(outName->unicode, name.data(), outName->length * sizeof(char16_t));
}

bool IsLocked(const std::string& path) {
    return ReadAttrs(path).locked;
}

OSErr SetTimes(const std::string& path, const timespec* accessTime, const timespec* modTime) {
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (accessTime != nullptr)
        times[0] = *accessTime;
    if (modTime != nullptr)
        times[1] = *modTime;
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return ErrnoToOSErr(errno);
    return noErr;
}

OSErr BumpDate(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    now.tv_nsec = 0;
    if (now.tv_sec <= st.st_mtim.tv_sec)
        now.tv_sec = st.st_mtim.tv_sec + 1;
    return SetTimes(path, nullptr, &now);
}

// Opens the source without following a link and without waiting on a FIFO, and copies only a
// regular file: reading a special file could hang or never end.
OSErr CopyFileData(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return ErrnoToOSErr(errno);
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return paramErr;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        close(in);
        return ErrnoToOSErr(e);
    }
    OSErr err = noErr;
    // The kernel copies without a trip through user space where it can; plain reads and writes
    // take over on file systems that cannot.
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        if (kernelCopy) {
            const ssize_t n = copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                err = ErrnoToOSErr(errno);
                break;
            }
            kernelCopy = false;
            buffer.resize(size_t(1) << 16);
        }
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = ErrnoToOSErr(errno);
            break;
        }
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = write(out, buffer.data() + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                err = ErrnoToOSErr(errno);
                break;
            }
            written += w;
        }
        if (err != noErr)
            break;
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (err == noErr)
        futimens(out, times);
    if (close(out) != 0 && err == noErr)
        err = ErrnoToOSErr(errno);
    close(in);
    if (err != noErr) {
        unlink(to.c_str());
        return err;
    }
    return noErr;
}

bool HasAttrs(const FinderAttrs& a) {
    return a.type != 0 || a.creator != 0 || a.locked || a.invisible;
}

// Copies the item at from to the new path to, never following a link inside the tree. Special
// files are made anew, as an archiver would, and never opened.
OSErr CopyTree(const std::string& from, const std::string& to) {
    struct stat existing {};
    if (lstat(to.c_str(), &existing) == 0)
        return dupFNErr;
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    if (S_ISDIR(st.st_mode)) {
        if (mkdir(to.c_str(), (st.st_mode & 07777) | S_IWUSR | S_IXUSR) != 0)
            return ErrnoToOSErr(errno);
        DIR* dir = opendir(from.c_str());
        if (dir == nullptr)
            return ErrnoToOSErr(errno);
        OSErr err = noErr;
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            err = CopyTree(JoinPath(from, entry->d_name), JoinPath(to, entry->d_name));
            if (err != noErr)
                break;
        }
        closedir(dir);
        if (err != noErr)
            return err;
    } else if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(size_t(st.st_size) + 1);
        const ssize_t n = readlink(from.c_str(), target.data(), target.size());
        if (n < 0)
            return ErrnoToOSErr(errno);
        target[size_t(n)] = 0;
        if (symlink(target.data(), to.c_str()) != 0)
            return ErrnoToOSErr(errno);
    } else if (!S_ISREG(st.st_mode)) {
        if (mknod(to.c_str(), st.st_mode & (S_IFMT | 07777), st.st_rdev) != 0)
            return ErrnoToOSErr(errno);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    } else if (OSErr err = CopyFileData(from, to)) {
        return err;
    }
    // Most items carry no Finder information: a new item needs none written.
    const FinderAttrs attrs = ReadAttrs(from);
    if (HasAttrs(attrs))
        WriteAttrs(to, attrs);
    return noErr;
}

// One folder of a deletion walk: its entries, read once, and the next one to delete.
struct DeleteFrame {
    std::string name;
    int fd = -1;
    std::vector<FSFolderEntry> entries;
    size_t next = 0;
    OSErr err = noErr;
};

// Deletes a tree without handing long paths to the kernel, so that its depth is bounded neither by
// the longest path nor by the number of open files: only the folder being emptied is open, and its
// parent is reopened through ".." when it is done.
OSErr DeleteTree(const std::string& path, const FSDeleteReport& report) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    if (IsLocked(path))
        return fLckdErr;
    if (!S_ISDIR(st.st_mode)) {
        if (unlink(path.c_str()) != 0)
            return ErrnoToOSErr(errno);
        MoveTableEntries(path, std::string());
        return noErr;
    }
    std::vector<DeleteFrame> branch(1);
    branch[0].fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (branch[0].fd < 0 || !FSReadFolderAt(branch[0].fd, branch[0].entries)) {
        const OSErr err = ErrnoToOSErr(errno);
        if (branch[0].fd >= 0)
            close(branch[0].fd);
        return err;
    }
    std::string where = path; // kept for the Finder information of short enough paths
    OSErr first = noErr;
    auto note = [&](DeleteFrame& frame, const std::string& name, bool folder, OSErr err) {
        if (err != noErr) {
            frame.err = frame.err != noErr ? frame.err : err;
            first = first != noErr ? first : err;
        }
        if (report)
            report(name, folder, err);
    };
    while (!branch.empty()) {
        DeleteFrame& frame = branch.back();
        if (frame.next < frame.entries.size()) {
            const std::string name = frame.entries[frame.next].first;
            const bool folder = S_ISDIR(frame.entries[frame.next++].second.st_mode);
            const std::string itemPath = JoinPath(where, name);
            if (itemPath.size() < PATH_MAX && IsLocked(itemPath)) {
                note(frame, name, folder, fLckdErr);
                continue;
            }
            if (!folder) {
                const OSErr err =
                    unlinkat(frame.fd, name.c_str(), 0) == 0 ? OSErr(noErr) : ErrnoToOSErr(errno);
                if (err == noErr)
                    MoveTableEntries(itemPath, std::string());
                note(frame, name, false, err);
                continue;
            }
            DeleteFrame child;
            child.name = name;
            child.fd = openat(frame.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child.fd < 0 || !FSReadFolderAt(child.fd, child.entries)) {
                note(frame, name, true, ErrnoToOSErr(errno));
                if (child.fd >= 0)
                    close(child.fd);
                continue;
            }
            close(frame.fd);
            frame.fd = -1;
            where = itemPath;
            branch.push_back(std::move(child));
            continue;
        }
        // The folder is as empty as it can be made: remove it from its parent.
        const DeleteFrame done = std::move(frame);
        branch.pop_back();
        if (!branch.empty())
            branch.back().fd = openat(done.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(done.fd);
        if (branch.empty()) {
            if (done.err != noErr)
                return done.err;
            if (rmdir(path.c_str()) != 0)
                return ErrnoToOSErr(errno);
            MoveTableEntries(path, std::string());
            return first;
        }
        where = ParentOf(where);
        if (branch.back().fd < 0)
            return ErrnoToOSErr(errno);
        OSErr err = done.err;
        if (err == noErr)
            err = unlinkat(branch.back().fd, done.name.c_str(), AT_REMOVEDIR) == 0 ? OSErr(noErr)
                                                                                   : ErrnoToOSErr(errno);
        if (err == noErr)
            MoveTableEntries(JoinPath(where, done.name), std::string());
        note(branch.back(), done.name, true, err);
    }
    return first;
}

// ---- forks ----

struct Fork {
    int fd = -1;
};

std::vector<Fork>& ForkTable() {
    static std::vector<Fork> forks;
    return forks;
}

Fork* FindFork(int16_t refNum) {
    auto& forks = ForkTable();
    if (refNum <= 0 || size_t(refNum) > forks.size() || forks[size_t(refNum) - 1].fd < 0)
        return nullptr;
    return &forks[size_t(refNum) - 1];
}

OSErr Position(int fd, uint16_t mode, int64_t offset, off_t* result) {
    int whence = SEEK_SET;
    switch (mode) {
    case fsAtMark:
        whence = SEEK_CUR;
        offset = 0;
        break;
    case fsFromStart:
        whence = SEEK_SET;
        break;
    case fsFromLEOF:
        whence = SEEK_END;
        break;
    case fsFromMark:
        whence = SEEK_CUR;
        break;
    default:
        return paramErr;
    }
    const off_t pos = lseek(fd, off_t(offset), whence);
    if (pos < 0)
        return errno == EINVAL ? posErr : ErrnoToOSErr(errno);
    *result = pos;
    return noErr;
}

} // namespace

struct FSIteratorState {
    DIR* dir = nullptr;
    std::string folder;
};

OSErr FSPathMakeRef(const char* posixPath, FSRef* ref, bool* isDirectory) {
    if (posixPath == nullptr || *posixPath == 0)
        return fnfErr;
    std::filesystem::path p(posixPath);
    std::error_code ec;
    if (p.is_relative()) {
        p = std::filesystem::current_path(ec) / p;
        if (ec)
            return ioErr;
    }
    std::string path = p.lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(st.st_mode);
    return SetRef(path, ref);
}

OSErr FSMakeFSRefUnicode(const FSRef* parent, size_t nameLength, const char16_t* name, uint32_t,
                         FSRef* newRef) {
    std::string path;
    if (OSErr err = ChildPath(parent, nameLength, name, &path))
        return err;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    return SetRef(path, newRef);
}

OSErr FSRefMakePath(const FSRef* ref, char* path, size_t maxPathSize) {
    const size_t length = std::strlen(ref->path);
    if (path == nullptr || length + 1 > maxPathSize)
        return paramErr;
    std::memcpy(path, ref->path, length + 1);
    return noErr;
}

void FSRefGetParent(const FSRef* ref, FSRef* parent) {
    SetRef(ParentOf(PathOf(ref)), parent);
}

OSErr FSGetCatalogInfo(const FSRef* ref, uint32_t whichInfo, FSCatalogInfo* info, HFSUniStr255* outName,
                       FSRef* parentRef) {
    const std::string path = PathOf(ref);
    if (OSErr err = FillCatalogInfo(path, whichInfo, info))
        return err;
    if (outName != nullptr)
        FillName(path, outName);
    if (parentRef != nullptr)
        SetRef(ParentOf(path), parentRef);
    return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, uint32_t whichInfo, const FSCatalogInfo* info) {
    const std::string path = PathOf(ref);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    FinderAttrs attrs = ReadAttrs(path);
    const FinderAttrs before = attrs;
    if (whichInfo & kFSCatInfoNodeFlags)
        attrs.locked = (info->nodeFlags & kFSNodeLockedMask) != 0;
    if (whichInfo & kFSCatInfoFinderInfo) {
        attrs.invisible = (info->finderInfo.finderFlags & kIsInvisible) != 0;
        if (!S_ISDIR(st.st_mode)) {
            attrs.type = info->finderInfo.fileType;
            attrs.creator = info->finderInfo.fileCreator;
        }
    }
    if (whichInfo & (kFSCatInfoContentMod | kFSCatInfoAccessDate)) {
        const timespec access{FromUTC(info->accessDate), 0};
        const timespec mod{FromUTC(info->contentModDate), 0};
        if (OSErr err = SetTimes(path, (whichInfo & kFSCatInfoAccessDate) ? &access : nullptr,
                                 (whichInfo & kFSCatInfoContentMod) ? &mod : nullptr))
            return err;
    }
    if ((whichInfo & kFSCatInfoPermissions) && !S_ISLNK(st.st_mode) &&
        chmod(path.c_str(), info->permissions.mode & 07777) != 0)
        return ErrnoToOSErr(errno);
    if (attrs.type != before.type || attrs.creator != before.creator || attrs.locked != before.locked ||
        attrs.invisible != before.invisible)
        WriteAttrs(path, attrs);
    return noErr;
}

OSErr FSCreateDirectoryUnicode(const FSRef* parent, size_t nameLength, const char16_t* name, FSRef* newRef) {
    std::string path;
    if (OSErr err = ChildPath(parent, nameLength, name, &path))
        return err;
    if (path.size() >= kFSRefPathCapacity)
        return bdNamErr;
    if (mkdir(path.c_str(), 0777) != 0)
        return ErrnoToOSErr(errno);
    MoveTableEntries(path, std::string());
    return SetRef(path, newRef);
}

OSErr FSCreateFileUnicode(const FSRef* parent, size_t nameLength, const char16_t* name, FSRef* newRef) {
    std::string path;
    if (OSErr err = ChildPath(parent, nameLength, name, &path))
        return err;
    if (path.size() >= kFSRefPathCapacity)
        return bdNamErr;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return ErrnoToOSErr(errno);
    close(fd);
    MoveTableEntries(path, std::string());
    return SetRef(path, newRef);
}

OSErr FSDeleteObject(const FSRef* ref) {
    const std::string path = PathOf(ref);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    if (IsLocked(path))
        return fLckdErr;
    if ((S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str())) != 0)
        return ErrnoToOSErr(errno);
    MoveTableEntries(path, std::string());
    return noErr;
}

OSErr FSDeleteObjects(const FSRef* ref) {
    return DeleteTree(PathOf(ref), nullptr);
}

bool FSReadFolderAt(int folder, std::vector<FSFolderEntry>& entries) {
    const int listing = dup(folder);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0)
            close(listing);
        return false;
    }
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st {};
        if (fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            entries.emplace_back(entry->d_name, st);
    }
    closedir(dir);
    return true;
}

OSErr FSDeleteTreeAtPath(const std::string& path, const FSDeleteReport& report) {
    return DeleteTree(path, report);
}

OSErr FSCopyObjectAtPath(const std::string& from, const std::string& to, bool replace) {
    struct stat st {};
    if (lstat(to.c_str(), &st) != 0)
        return CopyTree(from, to);
    if (!replace)
        return dupFNErr;
    if (IsLocked(to))
        return fLckdErr;
    // The copy is made beside the item it replaces and renamed over it, which replaces a link
    // itself and leaves the old item whole when the copy fails.
    std::string scratch;
    for (int n = 0; scratch.empty() || lstat(scratch.c_str(), &st) == 0; ++n)
        scratch = to + ".copy" + std::to_string(n);
    if (OSErr err = CopyTree(from, scratch)) {
        DeleteTree(scratch, nullptr);
        return err;
    }
    if (std::rename(scratch.c_str(), to.c_str()) != 0) {
        const OSErr err = ErrnoToOSErr(errno);
        DeleteTree(scratch, nullptr);
        return err;
    }
    MoveTableEntries(to, std::string());
    MoveTableEntries(scratch, to);
    return noErr;
}

namespace {

// Where an object moved or copied into destDir lands: under the given name, or under its own
// when name is null.
OSErr TargetPath(const std::string& from, const FSRef* destDir, size_t nameLength, const char16_t* name,
                 std::string* to) {
    if (name == nullptr) {
        const std::u16string own = UTF8ToUTF16(from.substr(from.rfind('/') + 1));
        return TargetPath(from, destDir, own.size(), own.data(), to);
    }
    if (OSErr err = ChildPath(destDir, nameLength, name, to))
        return err;
    return to->size() >= kFSRefPathCapacity ? OSErr(bdNamErr) : OSErr(noErr);
}

} // namespace

OSErr FSMoveRenameObjectUnicode(const FSRef* ref, const FSRef* destDir, size_t nameLength,
                                const char16_t* name, uint32_t, FSRef* newRef) {
    const std::string from = PathOf(ref);
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    std::string to;
    if (OSErr err = TargetPath(from, destDir, nameLength, name, &to))
        return err;
    if (IsLocked(from))
        return fLckdErr;
    if (to != from) {
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
            return ErrnoToOSErr(errno);
        MoveTableEntries(from, to);
    }
    return SetRef(to, newRef);
}

OSErr FSRenameUnicode(const FSRef* ref, size_t nameLength, const char16_t* name, uint32_t hint,
                      FSRef* newRef) {
    FSRef parent;
    FSRefGetParent(ref, &parent);
    return FSMoveRenameObjectUnicode(ref, &parent, nameLength, name, hint, newRef);
}

OSErr FSCopyObject(const FSRef* source, const FSRef* destDir, size_t nameLength, const char16_t* name,
                   FSRef* newRef) {
    const std::string from = PathOf(source);
    std::string to;
    if (OSErr err = TargetPath(from, destDir, nameLength, name, &to))
        return err;
    if (IsUnder(to, from))
        return paramErr;
    if (OSErr err = CopyTree(from, to)) {
        if (err != dupFNErr)
            DeleteTree(to, nullptr);
        return err;
    }
    return SetRef(to, newRef);
}

OSErr FSCopyFile(const FSRef* source, const FSRef* destDir, size_t nameLength, const char16_t* name,
                 FSRef* newRef) {
    struct stat st {};
    if (lstat(source->path, &st) != 0)
        return ErrnoToOSErr(errno);
    if (S_ISDIR(st.st_mode))
        return notAFileErr;
    return FSCopyObject(source, destDir, nameLength, name, newRef);
}

OSErr FSChangeCreatorType(const FSRef* ref, OSType creator, OSType type) {
    const std::string path = PathOf(ref);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    if (S_ISDIR(st.st_mode))
        return notAFileErr;
    FinderAttrs attrs = ReadAttrs(path);
    if (creator != 0)
        attrs.creator = creator;
    if (type != 0)
        attrs.type = type;
    WriteAttrs(path, attrs);
    return BumpDate(ParentOf(path));
}

OSErr FSNewAlias(const FSRef*, const FSRef* target, AliasHandle* inAlias) {
    *inAlias = nullptr;
    const std::string path = PathOf(target);
    Handle h = NewHandle(Size(path.size() + 1));
    if (h == nullptr)
        return MemError();
    std::memcpy(*h, path.c_str(), path.size() + 1);
    *inAlias = h;
    return noErr;
}

OSErr FSBumpDate(const FSRef* ref) {
    return BumpDate(PathOf(ref));
}

OSErr FSOpenFork(const FSRef* ref, int8_t permission, int16_t* forkRefNum) {
    const std::string path = PathOf(ref);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return ErrnoToOSErr(errno);
    if (S_ISDIR(st.st_mode))
        return notAFileErr;
    const bool locked = IsLocked(path);
    int flags = O_RDONLY;
    if (permission == fsWrPerm || permission == fsRdWrPerm) {
        if (locked)
            return fLckdErr;
        flags = O_RDWR;
    } else if (permission == fsCurPerm && !locked && access(path.c_str(), W_OK) == 0) {
        flags = O_RDWR;
    }
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return ErrnoToOSErr(errno);
    auto& forks = ForkTable();
    size_t slot = 0;
    while (slot < forks.size() && forks[slot].fd >= 0)
        ++slot;
    if (slot >= size_t(INT16_MAX)) {
        close(fd);
        return tmfoErr;
    }
    if (slot == forks.size())
        forks.emplace_back();
    forks[slot].fd = fd;
    *forkRefNum = int16_t(slot + 1);
    return noErr;
}

OSErr FSReadFork(int16_t forkRefNum, size_t requestCount, void* buffer, size_t* actualCount) {
    size_t done = 0;
    if (actualCount != nullptr)
        *actualCount = 0;
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    while (done < requestCount) {
        const ssize_t n = read(fork->fd, static_cast<char*>(buffer) + done, requestCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (actualCount != nullptr)
                *actualCount = done;
            return ErrnoToOSErr(errno);
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    if (actualCount != nullptr)
        *actualCount = done;
    return done < requestCount ? eofErr : noErr;
}

OSErr FSWriteFork(int16_t forkRefNum, size_t requestCount, const void* buffer, size_t* actualCount) {
    size_t done = 0;
    if (actualCount != nullptr)
        *actualCount = 0;
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    while (done < requestCount) {
        const ssize_t n = write(fork->fd, static_cast<const char*>(buffer) + done, requestCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (actualCount != nullptr)
                *actualCount = done;
            return errno == EBADF ? wrPermErr : ErrnoToOSErr(errno);
        }
        done += size_t(n);
    }
    if (actualCount != nullptr)
        *actualCount = done;
    return noErr;
}

OSErr FSGetForkPosition(int16_t forkRefNum, int64_t* position) {
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    off_t pos = 0;
    if (OSErr err = Position(fork->fd, fsAtMark, 0, &pos))
        return err;
    *position = pos;
    return noErr;
}

OSErr FSSetForkPosition(int16_t forkRefNum, uint16_t positionMode, int64_t positionOffset) {
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    off_t pos = 0;
    return Position(fork->fd, positionMode, positionOffset, &pos);
}

OSErr FSGetForkSize(int16_t forkRefNum, int64_t* forkSize) {
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    struct stat st {};
    if (fstat(fork->fd, &st) != 0)
        return ErrnoToOSErr(errno);
    *forkSize = st.st_size;
    return noErr;
}

OSErr FSSetForkSize(int16_t forkRefNum, uint16_t positionMode, int64_t positionOffset) {
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    int64_t base = 0;
    if (positionMode == fsFromLEOF) {
        if (OSErr err = FSGetForkSize(forkRefNum, &base))
            return err;
    } else if (positionMode == fsFromMark || positionMode == fsAtMark) {
        if (OSErr err = FSGetForkPosition(forkRefNum, &base))
            return err;
        if (positionMode == fsAtMark)
            positionOffset = 0;
    } else if (positionMode != fsFromStart) {
        return paramErr;
    }
    const int64_t size = base + positionOffset;
    if (size < 0)
        return posErr;
    if (ftruncate(fork->fd, off_t(size)) != 0)
        return errno == EBADF || errno == EINVAL ? wrPermErr : ErrnoToOSErr(errno);
    // The mark never lies beyond the end of a fork whose size was set.
    int64_t mark = 0;
    if (FSGetForkPosition(forkRefNum, &mark) == noErr && mark > size)
        FSSetForkPosition(forkRefNum, fsFromStart, size);
    return noErr;
}

OSErr FSFlushFork(int16_t forkRefNum) {
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    return fdatasync(fork->fd) == 0 || errno == EINVAL ? noErr : ErrnoToOSErr(errno);
}

OSErr FSCloseFork(int16_t forkRefNum) {
    Fork* fork = FindFork(forkRefNum);
    if (fork == nullptr)
        return rfNumErr;
    const int fd = fork->fd;
    fork->fd = -1;
    return close(fd) == 0 ? noErr : ErrnoToOSErr(errno);
}

OSErr FSOpenIterator(const FSRef* container, FSIterator* iterator) {
    DIR* dir = opendir(container->path);
    if (dir == nullptr)
        return errno == ENOENT ? dirNFErr : ErrnoToOSErr(errno);
    *iterator = new FSIteratorState{dir, PathOf(container)};
    return noErr;
}

OSErr FSGetCatalogInfoBulk(FSIterator iterator, uint32_t maxObjects, uint32_t* actualObjects,
                           uint32_t whichInfo, FSCatalogInfo* catalogInfos, HFSUniStr255* names) {
    *actualObjects = 0;
    if (iterator == nullptr || iterator->dir == nullptr)
        return paramErr;
    while (*actualObjects < maxObjects) {
        errno = 0;
        const dirent* entry = readdir(iterator->dir);
        if (entry == nullptr)
            return errno == 0 ? errFSNoMoreItems : ErrnoToOSErr(errno);
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string path = JoinPath(iterator->folder, entry->d_name);
        // An item that vanished between the listing and its status is skipped.
        if (FillCatalogInfo(path, whichInfo, catalogInfos ? &catalogInfos[*actualObjects] : nullptr) != noErr)
            continue;
        if (names != nullptr)
            FillName(path, &names[*actualObjects]);
        ++*actualObjects;
    }
    return noErr;
}

OSErr FSCloseIterator(FSIterator iterator) {
    if (iterator == nullptr)
        return paramErr;
    closedir(iterator->dir);
    delete iterator;
    return noErr;
}

namespace {

// An absolute folder from the environment, or the fallback.
std::string EnvFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value == '/' ? std::string(value) : std::string(fallback);
}

// An absolute folder from the environment, else the home folder followed by the suffix; empty
// when neither is known.
std::string XdgFolder(const char* variable, const char* homeSuffix) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? std::string(home) + homeSuffix : std::string();
}

} // namespace

OSErr FSFindFolder(int16_t domain, OSType folderType, bool createFolder, FSRef* ref) {
    std::string path;
    if (folderType == kTemporaryFolderType || folderType == kChewableItemsFolderType) {
        const char* tmp = std::getenv("TMPDIR");
        path = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    } else if (folderType == kPreferencesFolderType) {
        path = XdgFolder("XDG_CONFIG_HOME", "/.config");
    } else if (folderType == kApplicationSupportFolderType) {
        path = domain == kLocalDomain ? EnvFolder("ORVEX_LOCAL_SUPPORT", "/usr/local/share")
                                      : XdgFolder("XDG_DATA_HOME", "/.local/share");
    } else if (folderType == kSharedUserDataFolderType) {
        path = EnvFolder("ORVEX_SHARED_DATA", "/usr/local/share");
    } else if (folderType == kCurrentUserFolderType) {
        path = XdgFolder("HOME", "");
    } else {
        return fnfErr;
    }
    if (path.empty())
        return fnfErr;
    if (createFolder) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
    }
    return FSPathMakeRef(path.c_str(), ref, nullptr);
}

OSErr GetMainBundleRef(FSRef* ref) {
    if (const char* root = std::getenv("ORVEX_APP_ROOT"); root != nullptr && *root != 0)
        return FSPathMakeRef(root, ref, nullptr);
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return fnfErr;
    exe[n] = 0;
    // <prefix>/bin/orvex: the prefix is the bundle.
    const std::string prefix = ParentOf(ParentOf(exe));
    return FSPathMakeRef(prefix.c_str(), ref, nullptr);
}
