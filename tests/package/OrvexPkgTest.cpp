#include "PackageTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {
struct ToolRun {
    int status;
    std::string output; // standard output and error together
};

// Runs the tool inside the folder, with a time limit so that a hang fails instead of stalling.
ToolRun Tool(const std::string& folder, const std::string& args) {
    const std::string command = "cd '" + folder + "' && timeout 20 '" ORVEX_PKG_TOOL "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, ""};
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int Shell(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str());
}
} // namespace

// Every failing command exits 1 and says in one line which file and what went wrong.
TEST(OrvexPkgTest, FailuresNameTheFileAndTheCause) {
    ScratchDir dir;
    WriteAll(dir / "junk.zip", "not a package");
    WriteAll(dir / "secret", "secret");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "folder");
    WriteAll(dir / "src/a.txt", "a");
    ASSERT_EQ(Tool(dir.path(), "create ok.zip src").status, 0);
    std::filesystem::create_symlink("../secret", dir / "src/leak");
    std::filesystem::create_directories(dir / "linked");
    std::filesystem::create_symlink("../secret", dir / "linked/a.txt");
    ASSERT_EQ(RunPython("import zipfile\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "bomb.zip" +
                        "\",\"w\",zipfile.ZIP_DEFLATED)\n"
                        "z.writestr(\"zeros\",bytes(2000000))\n"
                        "z.close()"),
              0);
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"list fifo", "list: fifo: is not a regular file"},
        {"list junk.zip", "list: junk.zip: Not a Valid Package file"},
        {"list none.zip", "list: none.zip: No such file or directory"},
        {"extract junk.zip out", "extract: junk.zip: Not a Valid Package file"},
        {"extract ok.zip junk.zip", "extract: junk.zip/: Not a directory"},
        {"extract ok.zip linked", "extract: linked/a.txt: is a symbolic link"},
        {"get ok.zip a.txt fifo", "get: fifo: is not a regular file"},
        {"get ok.zip b.txt b.txt", "get: ok.zip: Package Entry not found"},
        {"tostring junk.zip a.txt", "tostring: junk.zip: Not a Valid Package file"},
        {"create new.zip src", "create: src/leak: is a symbolic link that leads out of the folder"},
        {"create new.zip none", "create: none/: is not a folder"},
        {"add ok.zip e folder", "add: folder: is a folder, not a file"},
        {"add ok.zip e fifo", "add: fifo: is not a regular file"},
        {"add junk.zip e secret", "add: junk.zip: Not a Valid Package file"},
        {"saveas ok.zip none/x.zip", "saveas: none/x.zip: No such file or directory"},
        {"--max-size 1M extract bomb.zip out",
         "extract: bomb.zip: the entry \"zeros\" makes the extraction larger "
         "than the size limit of 1048576 bytes"},
        {"--max-size 1M get bomb.zip zeros z",
         "get: bomb.zip: the entry \"zeros\" is larger than the size limit"},
        {"--max-size 1M tostring bomb.zip zeros", "tostring: bomb.zip: the entry \"zeros\" is larger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = Tool(dir.path(), c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output.rfind(std::string("orvex-pkg ") + c.says, 0), 0u) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_EQ(ReadAll(dir / "secret"), "secret");
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    EXPECT_FALSE(std::filesystem::exists(dir / "z"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.zip"));
    EXPECT_EQ(ReadAll(dir / "ok.zip").find("secret"), std::string::npos);

    for (const char* args :
         {"--max-size 1Q list ok.zip", "--max-size -1 list ok.zip", "list", "frobnicate a b"}) {
        SCOPED_TRACE(args);
        const ToolRun run = Tool(dir.path(), args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("usage:"), std::string::npos);
    }
    EXPECT_EQ(Tool(dir.path(), "--max-size 2M extract bomb.zip out").status, 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "out/zeros"), 2000000u);
}

// Adding to an archive written all in Zip64 form by zip leaves one that unzip and Python accept.
TEST(OrvexPkgTest, AddToZip64ArchivePassesUnzip) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "t/d");
    WriteAll(dir / "t/f.txt", "hi\n");
    WriteAll(dir / "a.txt", "x\n");
    ASSERT_EQ(Shell("cd '" + dir / "t" + "' && zip -q -fz ../z.zip d/ f.txt"), 0);
    const ToolRun add = Tool(dir.path(), "add z.zip new.txt a.txt");
    ASSERT_EQ(add.status, 0) << add.output;
    EXPECT_EQ(Shell("unzip -tq '" + dir / "z.zip" + "'"), 0);
    EXPECT_EQ(RunPython("import zipfile,sys\nz=zipfile.ZipFile(\"" + dir / "z.zip" +
                        "\")\nsys.exit(1 if z.testzip() or z.read(\"new.txt\")!=b\"x\\n\" else 0)"),
              0);
    const ToolRun text = Tool(dir.path(), "tostring z.zip f.txt");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.output, "hi\n");
}
