#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>

namespace pkg {

class IPackage;

enum UCFPropertyName {
    UCFPropZipDate = 0,
    UCFPropZipTime = 1,
    UCFPropZipTypeCreator = 2,
    UCFPropZipComment = 1000,
    UCFPropDateTime = 2000,
    UCFPropMacType = 2001,
    UCFPropMacCreator = 2002
};

// Events of the XML parser that reads the package-properties file; each answers 0 to go on
// and -1 to report a failure. Attributes are name/value pairs ending with a null name.
class IXMLParser_EventHandler {
public:
    virtual ~IXMLParser_EventHandler() = default;
    virtual int startElement(const char* name, const char** attributes) = 0;
    virtual int endElement(const char* name) = 0;
    virtual int characterData(const char* text, int length) = 0;
    virtual int processingInstruction(const char* target, const char* data, int length) = 0;
    virtual int comment(const char* text, int length) = 0;
};

// The client's XML parser; the package factory installs none by default.
class IXMLParser {
public:
    virtual ~IXMLParser() = default;
    virtual void setEventHandler(IXMLParser_EventHandler* handler) = 0;
    virtual void parse(std::istream& stream) = 0;
    virtual void parseDone() = 0;
};

// The named string properties of a package and of its entries. Zip properties mirror header
// fields and the archive comment; generic ones live in "/META-INF/pkgproperties.xml".
class PkgPropertyMgr {
public:
    struct ValueElem {
        bool m_fromClient = true;
        std::string m_value;
    };
    using PropertyMap = std::map<int, ValueElem>;
    using Store = std::map<std::string, PropertyMap>;

    static constexpr const char* kPropertiesFile = "/META-INF/pkgproperties.xml";

    PkgPropertyMgr(IPackage* package, IXMLParser* parser) : m_package(package), m_parser(parser) {}

    void setZipProperty(const std::string& path, int name, const std::string& value, bool fromZip);
    // The date and the time of an entry read from its header, with one search of the store.
    void setZipDateTime(const std::string& path, const std::string& date, const std::string& time);
    std::string getZipProperty(const std::string& path, int name, bool* fromClient = nullptr) const;
    void setGenericProperty(const std::string& path, int name, const std::string& value, bool fromFile);
    std::string getGenericProperty(const std::string& path, int name, bool* fromClient = nullptr);

    size_t getFileLevelGenPropCount(const std::string& path) const;
    size_t getAllFileLevelGenPropCount() const;
    size_t getPkgLevelGenPropCount() const { return 0; }

    void beginUpdate();
    void cancelUpdate();
    void endUpdate();

private:
    friend class PropertyFileHandler;
    static void CheckZipName(const std::string& path, int name);
    static void CheckGenericName(const std::string& path, int name);
    void readGenericProperties();
    void writeGenericProperties();
    // The value stored for a path and name, or empty; tells whether a client set it.
    std::string storedValue(const std::string& path, int name, bool* fromClient) const;

    IPackage* m_package;
    IXMLParser* m_parser;
    bool m_loaded = false;
    bool m_updating = false;
    Store m_store;
    std::unique_ptr<Store> m_saved;
};

} // namespace pkg
