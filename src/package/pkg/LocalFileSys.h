#pragma once

#include <string>
#include <vector>

namespace localfs {

// Path operations package extraction needs. Paths are UTF-8 with "/" as separator.
namespace LocalFileSys {

// The full path of an existing path (symbolic links resolved); false when nothing is there.
bool ConvertToFullPath(const std::string& path, std::string& out);
void EnsureTrailingSeparator(std::string& path, const std::string& separator);
// "/a" gives "/", "a" gives "./", "a/b/" gives "a"; false (out unchanged) when empty.
bool GetParentPath(const std::string& path, std::string& out);
// "a/b/" gives "b"; false (out unchanged) when empty.
bool GetBaseName(const std::string& path, std::string& out);
// True only when nothing was at parent/name and the folder was made.
bool CreateDirectory(const std::string& parent, const std::string& name);
// Creates the missing folders of path, highest first; out is the full path. The folders made
// are appended to created, highest first.
bool EnsurePath(const std::string& path, std::string& out, std::vector<std::string>* created = nullptr);
// Opens a regular file with the open(2) flags; -1 with the cause in words otherwise. FIFOs and
// devices are refused without blocking on them.
int OpenRegularFile(const std::string& path, int flags, std::string& reason);
// The same for a name in the folder open as folder (AT_FDCWD: the working folder). With O_NOFOLLOW
// a symbolic link is refused as one.
int OpenRegularFileAt(int folder, const std::string& name, int flags, std::string& reason);

} // namespace LocalFileSys
} // namespace localfs
