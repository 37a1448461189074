#include "../framework/TempFolder.h"

#include "imported/jvm/JavaVMSupport.h"
#include "utility/files/ApplicationPaths.h"
#include "utility/files/ConfigurationFileList.h"
#include "utility/files/QZPath.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CLocFileNameReader.h"
#include "utility/xml/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += char(text[i]);
    return out;
}

// The application bundle, the user's and the local Application Support folders in a fresh
// temporary tree.
class ConfigPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_tmp.Path("App/Orvex.app"));
        Set("ORVEX_APP_ROOT", m_tmp.Path("App/Orvex.app"));
        Set("XDG_DATA_HOME", m_tmp.Path("user"));
        Set("ORVEX_LOCAL_SUPPORT", m_tmp.Path("local"));
        m_lang = Narrow(GetInterfaceLocaleCode());
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    }
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old != nullptr ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::string Config(ZadozuUtilities::ConfigPathType type, bool create = false) {
        return Narrow(ZadozuUtilities::GetConfigurationPath(create, type));
    }

    TempFolder m_tmp;
    std::string m_lang;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

} // namespace

TEST_F(ConfigPathTest, TenFolderKinds) {
    const std::string app = m_tmp.Path("App/");
    const std::string user = m_tmp.Path("user/Veyra/Orvex KT5.5/") + m_lang + "/Configuration/";
    const struct {
        ZadozuUtilities::ConfigPathType type;
        std::string path;
    } cases[] = {
        {ZadozuUtilities::kAppCommonConfig, app + "Common/Configuration/"},
        {ZadozuUtilities::kUserConfig, user},
        {ZadozuUtilities::kAppCommonFirstRun, app + "Common/First Run/"},
        {ZadozuUtilities::kAppConfig, app + "Configuration/"},
        {ZadozuUtilities::kUserLocalData, user},
        {ZadozuUtilities::kAppFirstRunLocal, app + "First Run Local/"},
        {ZadozuUtilities::kAppProductConfig, app + "Veyra/Orvex KT5.5/Configuration/"},
        {ZadozuUtilities::kAllUsersConfig,
         m_tmp.Path("local/Veyra/Orvex KT5.5/") + m_lang + "/Configuration/"},
        {ZadozuUtilities::kAppLocalizedConfig, app + m_lang + "/Configuration/"},
        {ZadozuUtilities::kAppLocalizedFirstRun, app + m_lang + "/First Run/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Config(c.type), c.path);
    }
    EXPECT_EQ(Narrow(ZadozuUtilities::GetBundleParentPath()), m_tmp.Path("App"));
}

TEST_F(ConfigPathTest, CreationRules) {
    EXPECT_EQ(Config(ZadozuUtilities::kAppCommonConfig), Config(ZadozuUtilities::kAppCommonConfig, true));
    EXPECT_TRUE(fs::is_directory(m_tmp.Path("App/Common/Configuration")));
    // The maker folder is made even without the create flag, the product folder is not.
    Config(ZadozuUtilities::kAppProductConfig);
    EXPECT_TRUE(fs::is_directory(m_tmp.Path("App/Veyra")));
    EXPECT_FALSE(fs::exists(m_tmp.Path("App/Veyra/Orvex KT5.5")));
    const std::string tools = Narrow(ZadozuUtilities::GetConfigurationPath(
        "$$$/private/IDS_TOOLS=Tools", true, ZadozuUtilities::kUserConfig));
    EXPECT_EQ(tools, Config(ZadozuUtilities::kUserConfig) + "Tools/");
    EXPECT_TRUE(fs::is_directory(tools));
}

TEST_F(ConfigPathTest, MacrosAndRelativeForms) {
    const std::string user = Config(ZadozuUtilities::kUserConfig);
    const std::string common = Config(ZadozuUtilities::kAppCommonConfig);
    const auto resolve = [](const char* path, const char* base, bool asIs) {
        return Narrow(ZadozuUtilities::ResolveConfigPath(CString(path), CString(base), asIs));
    };
    EXPECT_EQ(resolve("$(UserConfig)/Commands/x.jsox", "", false), user + "Commands/x.jsox");
    EXPECT_EQ(resolve("$(AppConfig)/a/$(AppConfig)/b", "", false), common + "a/" + common + "b");
    EXPECT_EQ(resolve("$(UserConfig)/a/$(AppConfig)/b", "", false), user + "a/$(AppConfig)/b");
    EXPECT_EQ(resolve("Templates", "/base/doc.oxa", false), "/base/Templates");
    EXPECT_EQ(resolve("Templates", "/base/doc.oxa", true), "Templates");
    EXPECT_EQ(resolve("../up", "/base/dir/doc.oxa", false), "/base/up");
    EXPECT_EQ(resolve("/abs/file", "/base/doc.oxa", false), "/abs/file");
    EXPECT_EQ(resolve("Macintosh HD:Users:me", "", false), "/Users/me");

    // An SDK folder that names the macro itself is resolved once more, never without end.
    Set("ORVEX_VENTRIX_SDK", "/sdk/$(VentrixSDK)/");
    EXPECT_EQ(resolve("$(VentrixSDK)/lib", "", false), "/sdk/$(VentrixSDK)/lib");
    Set("ORVEX_VENTRIX_SDK", "");
    EXPECT_EQ(resolve("$(VentrixSDK)/lib", "/base/doc.oxa", false), "/base/$(VentrixSDK)/lib");
}

TEST_F(ConfigPathTest, FileListsMergeFolders) {
    ConfigurationFileList list(CString("Commands"), true, false, CString());
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(Narrow(list[0]), Config(ZadozuUtilities::kAppLocalizedConfig) + "Commands/");
    EXPECT_EQ(Narrow(list[1]), Config(ZadozuUtilities::kAppCommonConfig) + "Commands/");
    EXPECT_EQ(Narrow(list[2]), Config(ZadozuUtilities::kUserLocalData) + "Commands/");
    for (int i = 1; i < 3; ++i)
        m_tmp.Write(Narrow(list[i]).substr(m_tmp.Path().size() + 1) + "Run.jsox", std::to_string(i));
    m_tmp.Write(Narrow(list[1]).substr(m_tmp.Path().size() + 1) + "Other.jsox", "");
    m_tmp.Write(Narrow(list[1]).substr(m_tmp.Path().size() + 1) + "skip.txt", "");
    fs::create_directories(Narrow(list[0]) + "Folder");

    CStringArray names;
    list.ReadFiles(CString("jsox"), names, 100);
    EXPECT_EQ(names.GetSize(), 2);
    CString path;
    ASSERT_TRUE(list.GetNameMap().Lookup(CString("Run"), path));
    EXPECT_EQ(Narrow(path), Narrow(list[2]) + "Run");
    ASSERT_TRUE(list.DoesFileExist(CString("Run.jsox"), path));
    EXPECT_EQ(Narrow(path), Narrow(list[1]) + "Run.jsox");
    EXPECT_FALSE(list.DoesFileExist(CString("None.jsox"), path));
    EXPECT_EQ(Narrow(path), Narrow(list[2]) + "None.jsox");

    CStringArray limited;
    list.ReadFiles(CString("*"), limited, 1);
    EXPECT_EQ(limited.GetSize(), 1);

    CStringArray all;
    CStringArray byName;
    EXPECT_TRUE(list.ReadFolders(all, byName));
    ASSERT_EQ(all.GetSize(), 1);
    EXPECT_EQ(Narrow(all[0]), Narrow(list[0]) + "Folder");

    ConfigurationFileList allUsers(CString("Tools"), false, true, CString("/override/"));
    ASSERT_EQ(allUsers.GetSize(), 2);
    EXPECT_EQ(Narrow(allUsers[0]), "/override/Tools/");
}

TEST_F(ConfigPathTest, PackageListing) {
    m_tmp.Write("docs/pkg/DOMDocument.xml", "<DOMDocument/>");
    m_tmp.Write("docs/pkg/pkg.oxl", "");
    m_tmp.Write("docs/half/half.oxl", "");
    m_tmp.Write("docs/a.oxa", "");
    m_tmp.Write("docs/b.txt", "");
    CStringArray paths;
    EXPECT_EQ(ConfigurationFileList::ReadOxlFilesFromPath(m_tmp.Text("docs"), paths), 2);
}

TEST_F(ConfigPathTest, LocalisedNames) {
    m_tmp.Write("names/names.xml", "<?xml version=\"1.0\"?>\n<names>\n"
                                   "  <file source=\"a.jsox\" target=\"Alpha\"/>\n"
                                   "  <file source=\"same\" target=\"same\"/>\n"
                                   "  <file source=\"a.jsox\" target=\"Alpha 2\"/>\n</names>\n");
    CLocFileNameReader reader(m_tmp.Text("names/"));
    EXPECT_TRUE(reader.XMLWasParsed());
    EXPECT_EQ(reader.GetCount(), 1);
    EXPECT_EQ(Narrow(reader.Translate(CString("a.jsox"))), "Alpha 2");
    EXPECT_EQ(Narrow(reader.Translate(CString("same"))), "same");
    reader.ParseXML(m_tmp.Text("missing/"));
    EXPECT_EQ(reader.GetCount(), 0);
    EXPECT_EQ(Narrow(reader.Translate(CString("a.jsox"))), "a.jsox");
}

TEST_F(ConfigPathTest, JavaClassPath) {
    CString classPath;
    ZadozuUtilities::GetJavaConfigurationClassPath(classPath);
    const std::string scripts = Config(ZadozuUtilities::kAppCommonConfig) + "Quillscript 3.0/";
    const std::string model = Config(ZadozuUtilities::kAppCommonConfig) + "CodeModel/";
    EXPECT_EQ(Narrow(classPath), scripts + ":" + scripts + "qsc_authoring.jar:" + scripts +
                                     "odb_authoring.jar:" + model + "commands.jar:" + model +
                                     "org.apache.felix.framework-1.8.1.jar:" + model + "codemodel_host.jar");
    ZadozuUtilities::GetJVM(nullptr);
    ASSERT_NE(JavaVMSupport::s_jvm, nullptr);
    EXPECT_EQ(JavaVMSupport::s_jvm->classPath, Narrow(classPath));
    JavaVMSupport::DestroyJVM();
}

TEST_F(ConfigPathTest, ConfigFileRedirection) {
    Set("HOME", m_tmp.Path("home"));
    const CString appConfig = QZ::Path::GetAppConfigurationPath();
    CString relative;
    ASSERT_TRUE(ConfigFile::IsResolvable(appConfig + CString("Cache/x.dat"), relative));
    EXPECT_EQ(Narrow(relative), "Cache/x.dat");
    EXPECT_FALSE(ConfigFile::IsResolvable(CString("/elsewhere/x"), relative));

    CString full;
    ASSERT_TRUE(ConfigFile::ResolveFilePath(appConfig + CString("Cache/x.dat"), full, relative, false));
    const std::string user = m_tmp.Path("home") + "/Library/Application Support/Pelmora/Vospar/Orvex KT5.5/";
    EXPECT_EQ(Narrow(full), user + "Cache/x.dat");
    EXPECT_TRUE(ConfigFile::CreateDirectory(appConfig + CString("Cache/"), nullptr));
    EXPECT_TRUE(fs::is_directory(user + "Cache"));
    EXPECT_FALSE(ConfigFile::CreateDirectory(appConfig + CString("Cache/"), nullptr));
}

TEST_F(ConfigPathTest, TemporaryNamesLiveInTheUserFolder) {
    const CString name = ZadozuUtilities::GetTemporaryFilename(CString(u"xml"));
    const std::string text = Narrow(name);
    const std::string folder = Config(ZadozuUtilities::kUserConfig);
    ASSERT_EQ(text.compare(0, folder.size(), folder), 0);
    EXPECT_EQ(text.compare(folder.size(), 3, "TMP"), 0);
    EXPECT_EQ(text.substr(text.size() - 4), ".xml");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", folder.size() + 3),
              text.size() - 4);
    EXPECT_TRUE(ZadozuUtilities::IsTemporaryFilename(name));
    EXPECT_FALSE(ZadozuUtilities::IsTemporaryFilename(CString(folder.c_str()) + CString("other.xml")));
    EXPECT_FALSE(ZadozuUtilities::IsTemporaryFilename(CString("/tmp/TMP123.xml")));
}
