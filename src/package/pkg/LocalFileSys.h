#pragma once

#include <string>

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
// Creates the missing folders of path, highest first; out is the full path.
bool EnsurePath(const std::string& path, std::string& out);

} // namespace LocalFileSys
} // namespace localfs
