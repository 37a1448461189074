#include "package/pkg/BasePackageFactory.h"

#include "package/pkg/PackageException.h"

#include <vector>

namespace pkg {

std::string BasePackageFactory::canonicalize(const std::string& path, bool keepLeadingSeparator,
                                             bool withFragments) {
    if (path.empty()) {
        ThrowPkg(PkgErrBadArgument);
    }
    if (path.size() == 1 && path[0] == kSeparator) {
        return path;
    }
    enum State { Between, Dot, DotDot, Plain };
    std::vector<std::string> kept;
    std::string tail;
    State state = Between;
    size_t segmentStart = 0;
    const auto dropLast = [&kept] {
        if (!kept.empty()) {
            kept.pop_back();
        }
    };
    size_t i = 0;
    for (; i < path.size(); ++i) {
        const char c = path[i];
        const bool fragment = withFragments && c == kFragment;
        if (state == Between) {
            if (c == kSeparator) {
                continue;
            }
            if (fragment) {
                tail = path.substr(i);
                break;
            }
            segmentStart = i;
            state = c == kDot ? Dot : Plain;
        } else if (state == Dot) {
            if (c == kDot) {
                state = DotDot;
            } else if (c == kSeparator) {
                state = Between;
            } else if (fragment) {
                tail = path.substr(i);
                break;
            } else {
                state = Plain;
            }
        } else if (state == DotDot) {
            if (c == kSeparator) {
                dropLast();
                state = Between;
            } else if (fragment) {
                dropLast();
                tail = path.substr(i);
                break;
            } else {
                state = Plain;
            }
        } else if (c == kSeparator) {
            kept.push_back(path.substr(segmentStart, i - segmentStart + 1));
            state = Between;
        } else if (fragment) {
            tail = path.substr(segmentStart);
            break;
        }
    }
    if (i == path.size()) {
        if (state == DotDot) {
            dropLast();
        } else if (state == Plain) {
            kept.push_back(path.substr(segmentStart));
        }
    }
    std::string result;
    for (const auto& part : kept) {
        result += part;
    }
    result += tail;
    if (result.empty()) {
        return std::string(1, kSeparator);
    }
    if (keepLeadingSeparator && path[0] == kSeparator) {
        result.insert(result.begin(), kSeparator);
    }
    return result;
}

std::string BasePackageFactory::resolvePath(const std::string& path, const std::string& directoryName) {
    if ((!path.empty() && path[0] == kSeparator) || directoryName.empty()) {
        return path;
    }
    std::string result = directoryName;
    if (result.back() != kSeparator) {
        result += kSeparator;
    }
    return result + path;
}

} // namespace pkg
