#include "PackageTestSupport.h"
#include "package/pkg/ZipPackageFactory.h"
#include "package/pkg/ZipRecords.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace pkg;
using namespace pkg::zip;
using std::ios_base;

namespace {
// Enough of an XML reader for the flat properties file: tags, attributes and text.
class TinyParser : public IXMLParser {
public:
    void setEventHandler(IXMLParser_EventHandler* handler) override { m_handler = handler; }
    void parse(std::istream& stream) override {
        const std::string text(std::istreambuf_iterator<char>(stream), {});
        size_t at = 0;
        while (at < text.size()) {
            if (text[at] != '<') {
                const size_t next = std::min(text.find('<', at), text.size());
                std::string data = text.substr(at, next - at);
                for (const auto& [entity, c] : {std::pair<std::string, char>{"&lt;", '<'},
                                                {"&gt;", '>'},
                                                {"&quot;", '"'},
                                                {"&amp;", '&'}}) {
                    for (size_t e = data.find(entity); e != std::string::npos; e = data.find(entity, e + 1)) {
                        data.replace(e, entity.size(), 1, c);
                    }
                }
                if (data.find_first_not_of(" \n") != std::string::npos) {
                    m_handler->characterData(data.data(), static_cast<int>(data.size()));
                }
                at = next;
                continue;
            }
            const size_t close = text.find('>', at);
            std::string tag = text.substr(at + 1, close - at - 1);
            at = close + 1;
            if (tag[0] == '?') {
                continue;
            }
            if (tag[0] == '/') {
                m_handler->endElement(tag.substr(1).c_str());
                continue;
            }
            const bool empty = tag.back() == '/';
            if (empty) {
                tag.pop_back();
            }
            const std::string name = tag.substr(0, tag.find(' '));
            std::vector<std::string> values;
            for (size_t eq = tag.find("=\""); eq != std::string::npos; eq = tag.find("=\"", eq + 2)) {
                const size_t nameStart = tag.rfind(' ', eq) + 1;
                const size_t valueEnd = tag.find('"', eq + 2);
                values.push_back(tag.substr(nameStart, eq - nameStart));
                values.push_back(tag.substr(eq + 2, valueEnd - eq - 2));
                eq = valueEnd - 1;
            }
            std::vector<const char*> pointers;
            for (const auto& v : values) {
                pointers.push_back(v.c_str());
            }
            pointers.push_back(nullptr);
            m_handler->startElement(name.c_str(), pointers.data());
            if (empty) {
                m_handler->endElement(name.c_str());
            }
        }
    }
    void parseDone() override {}

private:
    IXMLParser_EventHandler* m_handler = nullptr;
};

const auto kCreate = ios_base::out | ios_base::trunc | ios_base::binary;
const auto kUpdate = ios_base::in | ios_base::out | ios_base::binary;
} // namespace

TEST(PkgPropertiesTest, GenericPropertiesLiveInTheirFileOnlyWhileSet) {
    ScratchDir dir;
    TinyParser parser;
    auto* factory = ZipPackageFactory::getInstance();
    {
        auto package = factory->openPackage(dir / "p.zip", kCreate, nullptr, nullptr, &parser);
        WriteEntry(*package, "a.txt", "a");
        auto file = package->getFile("a.txt", true);
        EXPECT_EQ(PackageErrorOf([&] { file->setProperty(UCFPropDateTime, "now"); }), PkgErrNotInUpdate);
        BasePackageUpdate update(package);
        file->setProperty(UCFPropDateTime, "2020 & <later>");
        file->setProperty(UCFPropMacType, "TEXT");
    }
    {
        auto package = factory->openPackage(dir / "p.zip", kUpdate, nullptr, nullptr, &parser);
        EXPECT_EQ(package->entryExists("META-INF/pkgproperties.xml"), PkgEntryFile);
        const std::string xml = ReadEntry(*package, "META-INF/pkgproperties.xml");
        EXPECT_NE(xml.find("<prop key=\"datetime\">2020 &amp; &lt;later&gt;</prop>"), std::string::npos);
        auto file = package->getFile("a.txt", true);
        EXPECT_EQ(file->getProperty(UCFPropMacType), "TEXT");
        package->beginUpdate();
        file->setProperty(UCFPropMacCreator, "ZZZZ");
        package->cancelUpdate();
        EXPECT_EQ(file->getProperty(UCFPropMacCreator), "");
        // Without a parser the generic properties are out of reach.
        auto plain = factory->openPackage(dir / "p.zip", ios_base::in);
        EXPECT_EQ(PackageErrorOf([&] { plain->getFile("a.txt", true)->getProperty(UCFPropMacType); }),
                  PkgErrUnsupported);
        plain.reset();
        // Setting one is refused at once rather than lost when the package is saved.
        auto writable = factory->openPackage(dir / "p.zip", kUpdate);
        BasePackageUpdate update(writable);
        EXPECT_EQ(PackageErrorOf([&] { writable->getFile("a.txt", true)->setProperty(UCFPropMacType, "X"); }),
                  PkgErrUnsupported);
    }
    {
        auto package = factory->openPackage(dir / "p.zip", kUpdate, nullptr, nullptr, &parser);
        auto file = package->getFile("a.txt", true);
        BasePackageUpdate update(package);
        EXPECT_EQ(file->getProperty(UCFPropDateTime), "2020 & <later>");
        file->setProperty(UCFPropDateTime, "");
    }
    {
        // One property is left: the file stays, holding only that one.
        auto package = factory->openPackage(dir / "p.zip", kUpdate, nullptr, nullptr, &parser);
        const std::string xml = ReadEntry(*package, "META-INF/pkgproperties.xml");
        EXPECT_EQ(xml.find("datetime"), std::string::npos);
        EXPECT_NE(xml.find("<prop key=\"mac_type\">TEXT</prop>"), std::string::npos);
        BasePackageUpdate update(package);
        package->getFile("a.txt", true)->setProperty(UCFPropMacType, "");
    }
    // No property is left: the file is gone, the entries stay.
    auto package = factory->openPackage(dir / "p.zip", ios_base::in, nullptr, nullptr, &parser);
    EXPECT_EQ(package->entryExists("META-INF/pkgproperties.xml"), PkgEntryNone);
    EXPECT_EQ(package->getFile("a.txt", true)->getProperty(UCFPropMacType), "");
    EXPECT_EQ(ReadEntry(*package, "a.txt"), "a");
}

TEST(PkgPropertiesTest, DamagedPropertiesFileIsIgnoredWhole) {
    ScratchDir dir;
    TinyParser parser;
    auto* factory = ZipPackageFactory::getInstance();
    {
        auto package = factory->openPackage(dir / "p.zip", kCreate);
        BasePackageUpdate update(package);
        WriteEntry(*package, "a.txt", "a");
        WriteEntry(*package, "META-INF/pkgproperties.xml",
                   "<pkgProperties><entries><entry path=\"a.txt\"><prop "
                   "key=\"mac_type\">TEXT</prop></entry></entries>"
                   "<entries/></pkgProperties>");
    }
    auto package = factory->openPackage(dir / "p.zip", ios_base::in, nullptr, nullptr, &parser);
    EXPECT_EQ(package->getFile("a.txt", true)->getProperty(UCFPropMacType), "");
}

TEST(PkgPropertiesTest, DataDescriptorPolicyWritesDescriptorsOthersCanRead) {
    ScratchDir dir;
    struct Always : IPkgPolicies {
        int getPolicy(Policies policy) const override { return policy == PolicyDataDescriptor ? 2 : 0; }
    } always;
    {
        auto package =
            ZipPackageFactory::getInstance()->openPackage(dir / "dd.zip", kCreate, nullptr, &always);
        BasePackageUpdate update(package);
        WriteEntry(*package, "a.txt", std::string(1000, 'a'));
        WriteEntry(*package, "b.txt", "b", 0);
    }
    const std::string zip = ReadAll(dir / "dd.zip");
    const auto* p = reinterpret_cast<const uint8_t*>(zip.data());
    EXPECT_EQ(Get16(p + 6) & kFlagDataDescriptor, kFlagDataDescriptor);
    EXPECT_NE(zip.find("PK\x07\x08"), std::string::npos);
    EXPECT_EQ(RunPython("import zipfile,sys\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "dd.zip" +
                        "\")\n"
                        "sys.exit(0 if z.testzip() is None and z.read(\"b.txt\")==b\"b\" else 1)"),
              0);
    auto package = ZipPackageFactory::getInstance()->openPackage(dir / "dd.zip", ios_base::in);
    EXPECT_EQ(ReadEntry(*package, "a.txt"), std::string(1000, 'a'));
}
