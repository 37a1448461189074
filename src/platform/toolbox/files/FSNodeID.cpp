#include "platform/toolbox/files/FSNodeID.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

using Identity = std::pair<dev_t, ino_t>;

struct Node {
    Identity identity;
    std::string path; // where the item was when it got its number
};

struct NodeTable {
    std::map<Identity, long> numbers;
    std::map<long, Node> nodes;
    long next = fsRtDirID + 1;
};

NodeTable& Nodes() {
    static NodeTable table;
    return table;
}

bool StatPath(const std::string& path, struct stat* st) {
    return !path.empty() && ::stat(path.c_str(), st) == 0;
}

// The folder a number names, still where it was and still the same folder.
bool FolderOfNumber(int32_t dirID, std::string* path) {
    if (dirID == fsRtDirID) {
        *path = "/";
        return true;
    }
    const NodeTable& table = Nodes();
    const auto found = table.nodes.find(dirID);
    struct stat st;
    if (found == table.nodes.end() || !StatPath(found->second.path, &st) || !S_ISDIR(st.st_mode) ||
        Identity(st.st_dev, st.st_ino) != found->second.identity)
        return false;
    *path = found->second.path;
    return true;
}

} // namespace

OSErr FSGetNodeID(const FSRef* ref, long* nodeID, bool* isDirectory) {
    struct stat st;
    if (ref == nullptr || !StatPath(ref->path, &st))
        return fnfErr;
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(st.st_mode);
    if (nodeID == nullptr)
        return noErr;
    if (std::strcmp(ref->path, "/") == 0) {
        *nodeID = fsRtDirID;
        return noErr;
    }
    NodeTable& table = Nodes();
    const Identity identity(st.st_dev, st.st_ino);
    auto found = table.numbers.find(identity);
    if (found == table.numbers.end()) {
        found = table.numbers.emplace(identity, table.next++).first;
        table.nodes[found->second] = Node{identity, ref->path};
    } else {
        table.nodes[found->second].path = ref->path;
    }
    *nodeID = found->second;
    return noErr;
}

OSErr FSMakeFSRef(int16_t, int32_t dirID, const unsigned char* name, FSRef* ref) {
    if (ref == nullptr)
        return paramErr;
    std::string path;
    if (!FolderOfNumber(dirID, &path))
        return dirNFErr;
    if (name != nullptr && name[0] != 0) {
        const std::string component(reinterpret_cast<const char*>(name + 1), name[0]);
        if (component.find('/') != std::string::npos || component == "." || component == "..")
            return fnfErr;
        if (path.back() != '/')
            path.push_back('/');
        path += component;
    }
    struct stat st;
    if (!StatPath(path, &st))
        return fnfErr;
    if (path.size() >= sizeof ref->path)
        return paramErr;
    std::memcpy(ref->path, path.c_str(), path.size() + 1);
    return noErr;
}
