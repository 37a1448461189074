#pragma once

#include <string>

namespace pkg {

// The path rules every package shares: separator "/", dot ".", fragment mark "#".
class BasePackageFactory {
public:
    virtual ~BasePackageFactory() = default;

    static constexpr char kSeparator = '/';
    static constexpr char kDot = '.';
    static constexpr char kColon = ':';
    static constexpr char kFragment = '#';

    // "/a//b/./c/../d" gives "a/b/d"; "a/b/" keeps its separator; "../x" gives "x". From a
    // fragment mark on the path is kept literally, unless withFragments is false, when "#" is
    // an ordinary character. An empty path is error 22.
    static std::string canonicalize(const std::string& path, bool keepLeadingSeparator,
                                    bool withFragments = true);
    // The path unchanged when it starts with the separator, else appended to the directory's name.
    static std::string resolvePath(const std::string& path, const std::string& directoryName);
};

} // namespace pkg
