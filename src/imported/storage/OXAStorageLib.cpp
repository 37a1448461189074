#include "imported/storage/OXAStorageLib.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compound-file names hold at most 31 characters.
constexpr size_t kMaxNameLength = 31;
// Deeper storage trees in a file are taken as corrupt.
constexpr int kMaxDepth = 64;
// The largest stream this component keeps in memory. [bytes]
constexpr uint64_t kMaxStreamSize = uint64_t(1) << 32;

struct Node {
    bool isStorage = false;
    std::string data;
    std::map<std::string, std::shared_ptr<Node>> children;
    CLSID clsid{};
    DWORD stateBits = 0;
};

struct Root {
    std::string path;
    DWORD mode = 0;
    bool temporary = false;
    bool dirty = false;
    FileInfo finderInfo{};
    bool hasFinderInfo = false;
    std::shared_ptr<Node> tree;
};

bool CanWrite(DWORD mode) {
    return (mode & 3) != STGM_READ;
}

bool ValidName(const char* name) {
    if (!name || !*name)
        return false;
    const size_t length = std::strlen(name);
    return length <= kMaxNameLength && std::strpbrk(name, "/\\:!") == nullptr;
}

struct GsfInited {
    GsfInited() { gsf_init(); }
};

void EnsureGsf() {
    static GsfInited inited;
}

HRESULT ReadTree(GsfInfile* folder, Node& node, int depth, gsf_off_t fileSize) {
    if (depth > kMaxDepth)
        return STG_E_INVALIDHEADER;
    const int count = gsf_infile_num_children(folder);
    for (int i = 0; i < count; ++i) {
        GsfInput* child = gsf_infile_child_by_index(folder, i);
        if (!child)
            return STG_E_READFAULT;
        auto element = std::make_shared<Node>();
        const char* name = gsf_input_name(child);
        HRESULT result = S_OK;
        if (!name || std::strlen(name) > kMaxNameLength) {
            result = STG_E_INVALIDNAME;
        } else if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            element->isStorage = true;
            result = ReadTree(GSF_INFILE(child), *element, depth + 1, fileSize);
        } else {
            const gsf_off_t size = gsf_input_size(child);
            // A stream never holds more than its file.
            if (size < 0 || size > fileSize) {
                result = STG_E_INVALIDHEADER;
            } else {
                element->data.resize(static_cast<size_t>(size));
                if (size > 0 && !gsf_input_read(child, static_cast<size_t>(size),
                                                reinterpret_cast<guint8*>(element->data.data())))
                    result = STG_E_READFAULT;
            }
        }
        if (result == S_OK)
            node.children[name] = element;
        g_object_unref(child);
        if (result != S_OK)
            return result;
    }
    return S_OK;
}

HRESULT LoadFile(const std::string& path, std::shared_ptr<Node>& tree) {
    EnsureGsf();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return STG_E_FILENOTFOUND;
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), &error);
    if (!input) {
        g_clear_error(&error);
        return STG_E_ACCESSDENIED;
    }
    GsfInfile* infile = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (!infile) {
        g_clear_error(&error);
        return STG_E_INVALIDHEADER;
    }
    auto node = std::make_shared<Node>();
    node->isStorage = true;
    const HRESULT result = ReadTree(infile, *node, 0, st.st_size);
    g_object_unref(infile);
    if (result == S_OK)
        tree = node;
    return result;
}

bool WriteTree(GsfOutfile* folder, const Node& node) {
    for (const auto& [name, child] : node.children) {
        GsfOutput* out = gsf_outfile_new_child(folder, name.c_str(), child->isStorage);
        if (!out)
            return false;
        bool ok = child->isStorage ? WriteTree(GSF_OUTFILE(out), *child)
                                   : gsf_output_write(out, child->data.size(),
                                                      reinterpret_cast<const guint8*>(child->data.data()));
        ok = gsf_output_close(out) && ok;
        g_object_unref(out);
        if (!ok)
            return false;
    }
    return true;
}

// Writes the whole tree to a new file beside the old one and renames it into place.
HRESULT SaveFile(Root& root) {
    EnsureGsf();
    const std::string temporary = root.path + ".oxa-new";
    GError* error = nullptr;
    GsfOutput* output = gsf_output_stdio_new(temporary.c_str(), &error);
    if (!output) {
        g_clear_error(&error);
        return STG_E_ACCESSDENIED;
    }
    GsfOutfile* outfile = gsf_outfile_msole_new(output);
    bool ok = outfile && WriteTree(outfile, *root.tree);
    if (outfile) {
        ok = gsf_output_close(GSF_OUTPUT(outfile)) && ok;
        g_object_unref(outfile);
    }
    ok = (gsf_output_is_closed(output) || gsf_output_close(output)) && ok;
    g_object_unref(output);
    if (!ok || std::rename(temporary.c_str(), root.path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return STG_E_WRITEFAULT;
    }
    if (root.hasFinderInfo) {
        FSRef ref;
        FSCatalogInfo info{};
        info.finderInfo = root.finderInfo;
        if (FSPathMakeRef(root.path.c_str(), &ref, nullptr) == noErr)
            FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
    }
    root.dirty = false;
    return S_OK;
}

} // namespace

struct OXAStorageObject {
    uint32_t refs = 1;
    std::shared_ptr<Root> root;
    std::shared_ptr<Node> node;
    DWORD mode = 0;
    bool isRoot = false;
    std::vector<std::string> path; // element names from the root down to this storage
};

struct OXAStreamObject {
    uint32_t refs = 1;
    std::shared_ptr<Root> root;
    std::shared_ptr<Node> node;
    DWORD mode = 0;
    uint64_t position = 0;
};

namespace {

HRESULT NewRoot(const std::string& path, DWORD mode, std::shared_ptr<Node> tree, OXAStorageHandle* storage) {
    auto root = std::make_shared<Root>();
    root->path = path;
    root->mode = mode;
    root->tree = std::move(tree);
    auto* object = new OXAStorageObject;
    object->root = root;
    object->node = root->tree;
    object->mode = mode;
    object->isRoot = true;
    *storage = object;
    return S_OK;
}

void FillStat(tagSTATSTG* stat, const char* name, const Node& node, DWORD mode, DWORD flags) {
    *stat = tagSTATSTG{};
    stat->type = node.isStorage ? STGTY_STORAGE : STGTY_STREAM;
    stat->cbSize = node.isStorage ? 0 : node.data.size();
    stat->grfMode = mode;
    stat->clsid = node.clsid;
    stat->grfStateBits = node.stateBits;
    if (!(flags & STATFLAG_NONAME) && name) {
        stat->pwcsName = static_cast<char*>(std::malloc(std::strlen(name) + 1));
        if (stat->pwcsName)
            std::strcpy(stat->pwcsName, name);
    }
}

std::shared_ptr<Node> DeepCopy(const Node& node) {
    auto copy = std::make_shared<Node>(node);
    for (auto& [name, child] : copy->children)
        child = DeepCopy(*child);
    return copy;
}

// Every handle answers for every interface with itself.
template <typename Handle> HRESULT QueryItself(Handle self, void** object) {
    if (!self || !object)
        return STG_E_INVALIDPOINTER;
    ++self->refs;
    *object = self;
    return S_OK;
}

std::vector<std::string> ChildPath(const OXAStorageObject& parent, const char* name) {
    std::vector<std::string> path = parent.path;
    path.emplace_back(name);
    return path;
}

// A snapshot of a storage's elements: the names and nodes as they were, shared by clones.
class ElementEnumerator final : public IEnumSTATSTG {
public:
    using Elements = std::vector<std::pair<std::string, std::shared_ptr<const Node>>>;
    ElementEnumerator(std::shared_ptr<const Elements> elements, DWORD mode, size_t next = 0)
        : m_elements(std::move(elements)), m_mode(mode), m_next(next) {}

    HRESULT Next(uint32_t count, tagSTATSTG* out, uint32_t* fetched) override {
        if (!out && count > 0)
            return STG_E_INVALIDPOINTER;
        uint32_t given = 0;
        for (; given < count && m_next < m_elements->size(); ++given, ++m_next) {
            const auto& [name, node] = (*m_elements)[m_next];
            FillStat(&out[given], name.c_str(), *node, m_mode, 0);
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(uint32_t count) override {
        const size_t left = m_elements->size() - m_next;
        m_next += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumSTATSTG** clone) override {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        auto* copy = new (std::nothrow) ElementEnumerator(m_elements, m_mode, m_next);
        if (!copy)
            return STG_E_INSUFFICIENTMEMORY;
        *clone = copy;
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override {
        if (--m_refs > 0)
            return m_refs;
        delete this;
        return 0;
    }

private:
    std::shared_ptr<const Elements> m_elements;
    DWORD m_mode;
    size_t m_next;
    uint32_t m_refs = 1;
};

HRESULT CheckElement(OXAStorageHandle self, const char* name, bool writing) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    if (!ValidName(name))
        return STG_E_INVALIDNAME;
    if (writing && !CanWrite(self->mode))
        return STG_E_ACCESSDENIED;
    return S_OK;
}

} // namespace

HRESULT OXA_CoInitialize(void*) {
    EnsureGsf();
    return S_OK;
}

void OXA_CoUninitialize() {}

HRESULT OXA_StgOpenStorageFSRef(const FSRef* file, OXAStorageHandle, DWORD mode, char**, DWORD,
                                OXAStorageHandle* storage) {
    if (!file || !storage)
        return STG_E_INVALIDPOINTER;
    const std::string path = file->path;
    if (CanWrite(mode) && access(path.c_str(), W_OK) != 0)
        return access(path.c_str(), F_OK) == 0 ? STG_E_ACCESSDENIED : STG_E_FILENOTFOUND;
    std::shared_ptr<Node> tree;
    if (const HRESULT result = LoadFile(path, tree); result != S_OK)
        return result;
    const HRESULT result = NewRoot(path, mode, tree, storage);
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(file, kFSCatInfoFinderInfo, &info, nullptr, nullptr) == noErr) {
        (*storage)->root->finderInfo = info.finderInfo;
        (*storage)->root->hasFinderInfo = true;
    }
    return result;
}

HRESULT OXA_StgCreateDocfileFSRef(const FSRef* file, OSType creator, OSType fileType, long, DWORD mode, DWORD,
                                  OXAStorageHandle* storage) {
    if (!file || !storage)
        return STG_E_INVALIDPOINTER;
    if (!CanWrite(mode))
        return STG_E_INVALIDPARAMETER;
    auto tree = std::make_shared<Node>();
    tree->isStorage = true;
    OXAStorageHandle created = nullptr;
    NewRoot(file->path, mode, tree, &created);
    created->root->finderInfo.fileCreator = creator;
    created->root->finderInfo.fileType = fileType;
    created->root->hasFinderInfo = true;
    // The new, empty compound file replaces whatever was there.
    if (const HRESULT result = SaveFile(*created->root); result != S_OK) {
        delete created;
        return result;
    }
    *storage = created;
    return S_OK;
}

HRESULT OXA_StgCreateDocfile(DWORD mode, DWORD, OXAStorageHandle* storage) {
    if (!storage)
        return STG_E_INVALIDPOINTER;
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/oxa-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return STG_E_ACCESSDENIED;
    close(fd);
    auto tree = std::make_shared<Node>();
    tree->isStorage = true;
    OXAStorageHandle created = nullptr;
    NewRoot(pattern, mode, tree, &created);
    created->root->temporary = (mode & STGM_DELETEONRELEASE) != 0;
    // Written empty at once, so that a revert before the first commit finds an empty storage.
    if (const HRESULT result = SaveFile(*created->root); result != S_OK) {
        std::remove(pattern.c_str());
        delete created;
        return result;
    }
    *storage = created;
    return S_OK;
}

HRESULT OXA_IStorage_QueryInterface(OXAStorageHandle self, const IID&, void** object) {
    return QueryItself(self, object);
}

uint32_t OXA_IStorage_AddRef(OXAStorageHandle self) {
    return self ? ++self->refs : 0;
}

uint32_t OXA_IStorage_Release(OXAStorageHandle self) {
    if (!self)
        return 0;
    if (--self->refs > 0)
        return self->refs;
    if (self->isRoot) {
        Root& root = *self->root;
        if (root.temporary)
            std::remove(root.path.c_str());
        else if (!(root.mode & STGM_TRANSACTED) && root.dirty && CanWrite(root.mode))
            SaveFile(root);
    }
    delete self;
    return 0;
}

HRESULT OXA_IStorage_CreateStream(OXAStorageHandle self, const char* name, DWORD mode, DWORD, DWORD,
                                  OXAStreamHandle* stream) {
    if (const HRESULT result = CheckElement(self, name, true); result != S_OK)
        return result;
    if (!stream)
        return STG_E_INVALIDPOINTER;
    auto& slot = self->node->children[name];
    if (slot && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    slot = std::make_shared<Node>();
    self->root->dirty = true;
    *stream = new OXAStreamObject{1, self->root, slot, mode, 0};
    return S_OK;
}

HRESULT OXA_IStorage_OpenStream(OXAStorageHandle self, const char* name, void*, DWORD mode, DWORD,
                                OXAStreamHandle* stream) {
    if (const HRESULT result = CheckElement(self, name, CanWrite(mode)); result != S_OK)
        return result;
    if (!stream)
        return STG_E_INVALIDPOINTER;
    const auto found = self->node->children.find(name);
    if (found == self->node->children.end() || found->second->isStorage)
        return STG_E_FILENOTFOUND;
    *stream = new OXAStreamObject{1, self->root, found->second, mode, 0};
    return S_OK;
}

HRESULT OXA_IStorage_CreateStorage(OXAStorageHandle self, const char* name, DWORD mode, DWORD, DWORD,
                                   OXAStorageHandle* storage) {
    if (const HRESULT result = CheckElement(self, name, true); result != S_OK)
        return result;
    if (!storage)
        return STG_E_INVALIDPOINTER;
    auto& slot = self->node->children[name];
    if (slot && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    slot = std::make_shared<Node>();
    slot->isStorage = true;
    self->root->dirty = true;
    *storage = new OXAStorageObject{1, self->root, slot, mode, false, ChildPath(*self, name)};
    return S_OK;
}

HRESULT OXA_IStorage_OpenStorage(OXAStorageHandle self, const char* name, OXAStorageHandle, DWORD mode,
                                 char**, DWORD, OXAStorageHandle* storage) {
    if (const HRESULT result = CheckElement(self, name, CanWrite(mode)); result != S_OK)
        return result;
    if (!storage)
        return STG_E_INVALIDPOINTER;
    const auto found = self->node->children.find(name);
    if (found == self->node->children.end() || !found->second->isStorage)
        return STG_E_FILENOTFOUND;
    *storage = new OXAStorageObject{1, self->root, found->second, mode, false, ChildPath(*self, name)};
    return S_OK;
}

HRESULT OXA_IStorage_CopyTo(OXAStorageHandle self, DWORD, const IID*, char**, OXAStorageHandle destination) {
    if (!self || !destination)
        return STG_E_INVALIDPOINTER;
    if (!CanWrite(destination->mode))
        return STG_E_ACCESSDENIED;
    for (const auto& [name, child] : self->node->children)
        destination->node->children[name] = DeepCopy(*child);
    destination->root->dirty = true;
    return S_OK;
}

HRESULT OXA_IStorage_MoveElementTo(OXAStorageHandle self, const char* name, OXAStorageHandle destination,
                                   const char* newName, DWORD flags) {
    if (const HRESULT result = CheckElement(self, name, flags == 0); result != S_OK)
        return result;
    if (!destination)
        return STG_E_INVALIDPOINTER;
    if (!ValidName(newName))
        return STG_E_INVALIDNAME;
    if (!CanWrite(destination->mode))
        return STG_E_ACCESSDENIED;
    const auto found = self->node->children.find(name);
    if (found == self->node->children.end())
        return STG_E_FILENOTFOUND;
    std::shared_ptr<Node> element = DeepCopy(*found->second);
    // Flag 0 moves, 1 copies.
    if (flags == 0) {
        self->node->children.erase(found);
        self->root->dirty = true;
    }
    destination->node->children[newName] = element;
    destination->root->dirty = true;
    return S_OK;
}

HRESULT OXA_IStorage_Commit(OXAStorageHandle self, DWORD) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    if (!self->isRoot || !CanWrite(self->mode))
        return S_OK;
    return SaveFile(*self->root);
}

HRESULT OXA_IStorage_Revert(OXAStorageHandle self) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    // The committed state is the file: the root goes back to all of it, a storage inside to its
    // own part, empty when it has not been committed yet.
    std::shared_ptr<Node> tree;
    if (const HRESULT result = LoadFile(self->root->path, tree); result != S_OK)
        return result;
    if (self->isRoot) {
        *self->root->tree = std::move(*tree);
        self->root->dirty = false;
        return S_OK;
    }
    Node* committed = tree.get();
    for (const std::string& name : self->path) {
        const auto found = committed->children.find(name);
        committed =
            found != committed->children.end() && found->second->isStorage ? found->second.get() : nullptr;
        if (!committed)
            break;
    }
    if (committed) {
        *self->node = std::move(*committed);
    } else {
        *self->node = Node{};
        self->node->isStorage = true;
    }
    return S_OK;
}

HRESULT OXA_IStorage_EnumElements(OXAStorageHandle self, DWORD, void*, DWORD, void** enumerator) {
    if (!self || !enumerator)
        return STG_E_INVALIDPOINTER;
    auto elements = std::make_shared<std::vector<std::pair<std::string, std::shared_ptr<const Node>>>>();
    for (const auto& [name, child] : self->node->children)
        elements->emplace_back(name, child);
    auto* created = new (std::nothrow) ElementEnumerator(std::move(elements), self->mode);
    if (!created)
        return STG_E_INSUFFICIENTMEMORY;
    *enumerator = static_cast<IEnumSTATSTG*>(created);
    return S_OK;
}

HRESULT OXA_IStorage_DestroyElement(OXAStorageHandle self, const char* name) {
    if (const HRESULT result = CheckElement(self, name, true); result != S_OK)
        return result;
    if (self->node->children.erase(name) == 0)
        return STG_E_FILENOTFOUND;
    self->root->dirty = true;
    return S_OK;
}

HRESULT OXA_IStorage_RenameElement(OXAStorageHandle self, const char* oldName, const char* newName) {
    if (const HRESULT result = CheckElement(self, oldName, true); result != S_OK)
        return result;
    if (!ValidName(newName))
        return STG_E_INVALIDNAME;
    auto& children = self->node->children;
    const auto found = children.find(oldName);
    if (found == children.end())
        return STG_E_FILENOTFOUND;
    if (children.count(newName))
        return STG_E_FILEALREADYEXISTS;
    std::shared_ptr<Node> element = found->second;
    children.erase(found);
    children[newName] = element;
    self->root->dirty = true;
    return S_OK;
}

HRESULT OXA_IStorage_SetElementTimes(OXAStorageHandle self, const char*, const FILETIME*, const FILETIME*,
                                     const FILETIME*) {
    return self ? S_OK : STG_E_INVALIDPOINTER;
}

HRESULT OXA_IStorage_SetClass(OXAStorageHandle self, const CLSID& clsid) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    self->node->clsid = clsid;
    return S_OK;
}

HRESULT OXA_IStorage_SetStateBits(OXAStorageHandle self, DWORD bits, DWORD mask) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    self->node->stateBits = (self->node->stateBits & ~mask) | (bits & mask);
    return S_OK;
}

HRESULT OXA_IStorage_Stat(OXAStorageHandle self, tagSTATSTG* stat, DWORD flags) {
    if (!self || !stat)
        return STG_E_INVALIDPOINTER;
    FillStat(stat, self->isRoot ? self->root->path.c_str() : nullptr, *self->node, self->mode, flags);
    return S_OK;
}

HRESULT OXA_IStream_QueryInterface(OXAStreamHandle self, const IID&, void** object) {
    return QueryItself(self, object);
}

uint32_t OXA_IStream_AddRef(OXAStreamHandle self) {
    return self ? ++self->refs : 0;
}

uint32_t OXA_IStream_Release(OXAStreamHandle self) {
    if (!self)
        return 0;
    if (--self->refs > 0)
        return self->refs;
    delete self;
    return 0;
}

HRESULT OXA_IStream_Read(OXAStreamHandle self, void* buffer, uint32_t count, uint32_t* read) {
    if (!self || (!buffer && count))
        return STG_E_INVALIDPOINTER;
    const std::string& data = self->node->data;
    const uint64_t available = self->position < data.size() ? data.size() - self->position : 0;
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
    if (n)
        std::memcpy(buffer, data.data() + self->position, n);
    self->position += n;
    if (read)
        *read = n;
    return S_OK;
}

HRESULT OXA_IStream_Write(OXAStreamHandle self, const void* data, uint32_t count, uint32_t* written) {
    if (!self || (!data && count))
        return STG_E_INVALIDPOINTER;
    if (!CanWrite(self->mode))
        return STG_E_ACCESSDENIED;
    if (self->position + count > kMaxStreamSize)
        return STG_E_INSUFFICIENTMEMORY;
    std::string& bytes = self->node->data;
    const size_t end = static_cast<size_t>(self->position) + count;
    if (bytes.size() < end)
        bytes.resize(end);
    if (count)
        std::memcpy(bytes.data() + self->position, data, count);
    self->position = end;
    self->root->dirty = true;
    if (written)
        *written = count;
    return S_OK;
}

HRESULT OXA_IStream_Seek(OXAStreamHandle self, int64_t offset, DWORD origin, uint64_t* position) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    int64_t base = 0;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = static_cast<int64_t>(self->position);
        break;
    case 2:
        base = static_cast<int64_t>(self->node->data.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && uint64_t(base) + uint64_t(offset) > kMaxStreamSize))
        return STG_E_INVALIDFUNCTION;
    self->position = static_cast<uint64_t>(base + offset);
    if (position)
        *position = self->position;
    return S_OK;
}

HRESULT OXA_IStream_SetSize(OXAStreamHandle self, uint64_t size) {
    if (!self)
        return STG_E_INVALIDPOINTER;
    if (!CanWrite(self->mode))
        return STG_E_ACCESSDENIED;
    if (size > kMaxStreamSize)
        return STG_E_INSUFFICIENTMEMORY;
    self->node->data.resize(static_cast<size_t>(size));
    self->root->dirty = true;
    return S_OK;
}

HRESULT OXA_IStream_CopyTo(OXAStreamHandle self, OXAStreamHandle destination, uint64_t count, uint64_t* read,
                           uint64_t* written) {
    if (!self || !destination)
        return STG_E_INVALIDPOINTER;
    const std::string& data = self->node->data;
    const uint64_t available = self->position < data.size() ? data.size() - self->position : 0;
    const uint64_t n = std::min(count, available);
    // Copied first: source and destination may be the same stream.
    const std::string bytes = data.substr(static_cast<size_t>(self->position), static_cast<size_t>(n));
    self->position += n;
    uint64_t done = 0;
    while (done < n) {
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(n - done, 0x40000000));
        if (const HRESULT result = OXA_IStream_Write(destination, bytes.data() + done, piece, nullptr);
            result != S_OK)
            return result;
        done += piece;
    }
    if (read)
        *read = n;
    if (written)
        *written = done;
    return S_OK;
}

// Streams write into their storage at once; the storage's commit makes them durable.
HRESULT OXA_IStream_Commit(OXAStreamHandle self, DWORD) {
    return self ? S_OK : STG_E_INVALIDPOINTER;
}

HRESULT OXA_IStream_Revert(OXAStreamHandle self) {
    return self ? S_OK : STG_E_INVALIDPOINTER;
}

HRESULT OXA_IStream_LockRegion(OXAStreamHandle, uint64_t, uint64_t, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT OXA_IStream_UnlockRegion(OXAStreamHandle, uint64_t, uint64_t, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT OXA_IStream_Stat(OXAStreamHandle self, tagSTATSTG* stat, DWORD flags) {
    if (!self || !stat)
        return STG_E_INVALIDPOINTER;
    FillStat(stat, nullptr, *self->node, self->mode, flags);
    return S_OK;
}

HRESULT OXA_IStream_Clone(OXAStreamHandle self, OXAStreamHandle* clone) {
    if (!self || !clone)
        return STG_E_INVALIDPOINTER;
    *clone = new OXAStreamObject{1, self->root, self->node, self->mode, self->position};
    return S_OK;
}
