#pragma once

#include <string>

namespace kpacore::filesupport {

// A file named by a UTF-8 path.
class File {
public:
    explicit File(std::string path) : m_path(std::move(path)) {}

    bool Exists() const;
    // Makes an empty file when none is there; a symbolic link at the path is refused.
    void Create(bool replace) const;
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

} // namespace kpacore::filesupport
