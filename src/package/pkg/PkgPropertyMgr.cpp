#include "package/pkg/PkgPropertyMgr.h"

#include "package/pkg/IPackage.h"
#include "package/pkg/PackageException.h"

#include <cstring>

namespace pkg {

namespace {
const char* const kKeys[] = {"datetime", "mac_type", "mac_creator"};
const char kNamespace[] = "http://ns.veyra.com/ucf/1.0/";

bool IsGeneric(int name) {
    return name >= UCFPropDateTime && name <= UCFPropMacCreator;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

// Reads "/META-INF/pkgproperties.xml"; any misplaced element fails the whole file.
class PropertyFileHandler : public IXMLParser_EventHandler {
public:
    explicit PropertyFileHandler(PkgPropertyMgr& manager) : m_manager(manager) {}

    bool ok() const { return m_ok; }

    int startElement(const char* name, const char** attributes) override {
        if (!m_ok) {
            return -1;
        }
        const int depth = m_depth++;
        if (std::strcmp(name, "pkgProperties") == 0) {
            m_ok = depth == 0 && !m_seenRoot;
            m_seenRoot = m_inRoot = true;
        } else if (std::strcmp(name, "package") == 0) {
            m_ok = depth == 1 && m_inRoot && !m_seenPackage;
            m_seenPackage = m_inPackage = true;
            m_path.assign(1, '/');
        } else if (std::strcmp(name, "entries") == 0) {
            m_ok = depth == 1 && m_inRoot && !m_seenEntries;
            m_seenEntries = m_inEntries = true;
        } else if (std::strcmp(name, "entry") == 0) {
            m_ok = depth == 2 && m_inEntries;
            m_inEntry = true;
            m_path = Attribute(attributes, "path");
            m_ok = m_ok && !m_path.empty();
        } else if (std::strcmp(name, "prop") == 0) {
            m_ok = (depth == 2 && m_inPackage) || (depth == 3 && m_inEntry);
            m_inProp = true;
            m_key = Attribute(attributes, "key");
            m_ok = m_ok && !m_key.empty();
        }
        return m_ok ? 0 : -1;
    }

    int endElement(const char* name) override {
        if (!m_ok) {
            return -1;
        }
        if (m_depth == 0) {
            m_ok = false;
            return -1;
        }
        const int depth = m_depth--;
        if (std::strcmp(name, "pkgProperties") == 0) {
            m_ok = depth == 1 && m_inRoot;
            m_inRoot = false;
        } else if (std::strcmp(name, "package") == 0) {
            m_ok = depth == 2 && m_inPackage;
            m_inPackage = false;
            m_path.clear();
        } else if (std::strcmp(name, "entries") == 0) {
            m_ok = depth == 2 && m_inEntries;
            m_inEntries = false;
        } else if (std::strcmp(name, "entry") == 0) {
            m_ok = depth == 3 && m_inEntry;
            m_inEntry = false;
            m_path.clear();
        } else if (std::strcmp(name, "prop") == 0) {
            m_ok = m_inProp && ((depth == 3 && m_inPackage) || (depth == 4 && m_inEntry));
            m_inProp = false;
            m_key.clear();
        }
        return m_ok ? 0 : -1;
    }

    int characterData(const char* text, int length) override {
        if (!m_ok) {
            return -1;
        }
        if (!m_inProp || length < 0) {
            return 0;
        }
        for (int i = 0; i < 3; ++i) {
            if (m_key == kKeys[i]) {
                try {
                    m_manager.setGenericProperty(m_path, UCFPropDateTime + i,
                                                 std::string(text, static_cast<size_t>(length)), true);
                } catch (const PkgException&) {
                    m_ok = false;
                    return -1;
                }
            }
        }
        return 0;
    }

    int processingInstruction(const char*, const char*, int) override { return m_ok ? 0 : -1; }
    int comment(const char*, int) override { return m_ok ? 0 : -1; }

private:
    static std::string Attribute(const char** attributes, const char* name) {
        for (int i = 0; attributes && attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], name) == 0 && attributes[i + 1]) {
                return attributes[i + 1];
            }
        }
        return std::string();
    }

    PkgPropertyMgr& m_manager;
    int m_depth = 0;
    bool m_seenRoot = false, m_seenPackage = false, m_seenEntries = false;
    bool m_inRoot = false, m_inPackage = false, m_inEntries = false, m_inEntry = false, m_inProp = false;
    bool m_ok = true;
    std::string m_path;
    std::string m_key;
};

void PkgPropertyMgr::CheckZipName(const std::string& path, int name) {
    if (name < 0 || (name <= UCFPropZipTypeCreator && path == "/") ||
        (name > UCFPropZipTypeCreator && name != UCFPropZipComment)) {
        ThrowPkg(PkgErrBadArgument);
    }
}

void PkgPropertyMgr::CheckGenericName(const std::string& path, int name) {
    if (!IsGeneric(name) || path == "/") {
        ThrowPkg(PkgErrBadArgument);
    }
}

void PkgPropertyMgr::setZipProperty(const std::string& path, int name, const std::string& value,
                                    bool fromZip) {
    CheckZipName(path, name);
    m_store[path][name] = ValueElem{!fromZip, value};
}

void PkgPropertyMgr::setZipDateTime(const std::string& path, const std::string& date,
                                    const std::string& time) {
    CheckZipName(path, UCFPropZipDate);
    PropertyMap& properties = m_store[path];
    properties[UCFPropZipDate] = ValueElem{false, date};
    properties[UCFPropZipTime] = ValueElem{false, time};
}

std::string PkgPropertyMgr::storedValue(const std::string& path, int name, bool* fromClient) const {
    const auto entry = m_store.find(path);
    if (entry == m_store.end()) {
        return std::string();
    }
    const auto value = entry->second.find(name);
    if (value == entry->second.end()) {
        return std::string();
    }
    if (fromClient) {
        *fromClient = value->second.m_fromClient;
    }
    return value->second.m_value;
}

std::string PkgPropertyMgr::getZipProperty(const std::string& path, int name, bool* fromClient) const {
    CheckZipName(path, name);
    return storedValue(path, name, fromClient);
}

void PkgPropertyMgr::setGenericProperty(const std::string& path, int name, const std::string& value,
                                        bool fromFile) {
    if (!m_parser) {
        ThrowPkg(PkgErrUnsupported);
    }
    if (!m_updating && !fromFile) {
        ThrowPkg(PkgErrNotInUpdate);
    }
    CheckGenericName(path, name);
    if (!fromFile && !m_loaded) {
        readGenericProperties();
    }
    // An empty value is no value: clearing every property lets the properties file go.
    if (value.empty()) {
        const auto entry = m_store.find(path);
        if (entry != m_store.end()) {
            entry->second.erase(name);
        }
        return;
    }
    m_store[path][name] = ValueElem{true, value};
}

std::string PkgPropertyMgr::getGenericProperty(const std::string& path, int name, bool* fromClient) {
    if (!m_parser) {
        ThrowPkg(PkgErrUnsupported);
    }
    CheckGenericName(path, name);
    if (!m_loaded) {
        readGenericProperties();
    }
    return storedValue(path, name, fromClient);
}

size_t PkgPropertyMgr::getFileLevelGenPropCount(const std::string& path) const {
    if (path == "/") {
        return 0;
    }
    const auto entry = m_store.find(path);
    if (entry == m_store.end()) {
        return 0;
    }
    size_t count = 0;
    for (const auto& [name, value] : entry->second) {
        count += IsGeneric(name) ? 1 : 0;
    }
    return count;
}

size_t PkgPropertyMgr::getAllFileLevelGenPropCount() const {
    size_t count = 0;
    for (const auto& [path, properties] : m_store) {
        count += getFileLevelGenPropCount(path);
    }
    return count;
}

void PkgPropertyMgr::beginUpdate() {
    m_saved = std::make_unique<Store>(m_store);
    m_updating = true;
}

void PkgPropertyMgr::cancelUpdate() {
    if (m_saved) {
        m_store = std::move(*m_saved);
        m_saved.reset();
    }
    m_updating = false;
}

void PkgPropertyMgr::endUpdate() {
    if (!m_updating) {
        return;
    }
    writeGenericProperties();
    m_saved.reset();
    m_updating = false;
}

void PkgPropertyMgr::readGenericProperties() {
    if (!m_parser || m_package->entryExists(kPropertiesFile) != PkgEntryFile) {
        return;
    }
    auto stream =
        m_package->getFile(kPropertiesFile, true)->open(std::ios_base::in | std::ios_base::binary, false);
    PropertyFileHandler handler(*this);
    const Store backup = m_store;
    m_parser->setEventHandler(&handler);
    m_parser->parse(*stream);
    m_parser->parseDone();
    m_parser->setEventHandler(nullptr);
    stream->close();
    if (handler.ok()) {
        m_loaded = true;
    } else {
        m_store = backup;
    }
}

void PkgPropertyMgr::writeGenericProperties() {
    if (!m_parser) {
        return;
    }
    if (!m_loaded) {
        readGenericProperties();
    }
    if (getAllFileLevelGenPropCount() == 0) {
        if (m_package->entryExists(kPropertiesFile) == PkgEntryFile) {
            m_package->getFile(kPropertiesFile, true)->remove();
        }
        return;
    }
    std::string text;
    const auto add = [&text](const std::string& piece) { text.append(piece); };
    add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pkgProperties xmlns=\"");
    add(kNamespace);
    add("\">\n<package/>\n<entries>\n");
    for (const auto& [path, properties] : m_store) {
        if (getFileLevelGenPropCount(path) == 0) {
            continue;
        }
        add("<entry path=\"");
        add(Escape(path));
        add("\">\n");
        for (const auto& [name, value] : properties) {
            if (IsGeneric(name)) {
                add("<prop key=\"");
                add(kKeys[name - UCFPropDateTime]);
                add("\">");
                add(Escape(value.m_value));
                add("</prop>\n");
            }
        }
        add("</entry>\n");
    }
    add("</entries>\n</pkgProperties>\n");
    auto stream = m_package->getFile(kPropertiesFile, false)
                      ->open(std::ios_base::out | std::ios_base::trunc | std::ios_base::binary, false);
    stream->write(text.data(), static_cast<std::streamsize>(text.size()));
    stream->close();
}

} // namespace pkg
