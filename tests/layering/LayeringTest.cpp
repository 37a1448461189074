// Every quoted include under src/ is checked against the order of the libraries: a library may
// include its own headers and those of libraries on earlier lines, the motion, package, script
// compiler and player libraries never include one another, and inside the authoring library
// includes against the preferred direction (model, publish, ui, app) are counted, not refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Library {
    std::string name;
    int line;              // bottom up, as the build declares them
    int authoringRank = -1; // position in the preferred direction inside the authoring library
};

// The first folder of an include path or a source path under src/.
const std::map<std::string, Library>& Folders() {
    static const std::map<std::string, Library> folders = {
        {"platform", {"platform", 1}},
        {"imported", {"imported", 1}},
        {"compat", {"compat", 1}},
        {"raster", {"core", 2}},
        {"utility", {"core", 2}},
        {"framework", {"core", 2}},
        {"motion", {"motion", 3}},
        {"package", {"package", 3}},
        {"scriptcompiler", {"scriptcompiler", 3}},
        {"player", {"player", 3}},
        {"model", {"authoring", 4, 0}},
        {"publish", {"authoring", 4, 1}},
        {"ui", {"authoring", 4, 2}},
        {"app", {"authoring", 4, 3}},
        {"main", {"main", 5}},
    };
    return folders;
}

const Library* LibraryOf(const std::string& path) {
    const auto slash = path.find('/');
    const auto it = Folders().find(path.substr(0, slash));
    return it == Folders().end() ? nullptr : &it->second;
}

struct Include {
    std::string file;
    int lineNumber;
    std::string target;
};

// The path of a line of the form `#include "path"`, blanks allowed around the hash.
bool QuotedInclude(const std::string& line, std::string* target) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"')
        return false;
    const size_t end = line.find('"', i + 1);
    if (end == std::string::npos)
        return false;
    *target = line.substr(i + 1, end - i - 1);
    return true;
}

std::vector<Include> QuotedIncludes() {
    const fs::path src = fs::path(ORVEX_SOURCE_DIR) / "src";
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c"))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::string target;
            if (QuotedInclude(text, &target))
                found.push_back({fs::relative(entry.path(), src).generic_string(), lineNumber, target});
        }
    }
    return found;
}

} // namespace

TEST(LayeringTest, NoLibraryIncludesALaterOneOrAPeer) {
    const auto includes = QuotedIncludes();
    ASSERT_FALSE(includes.empty());
    int againstPreferredDirection = 0;
    for (const Include& inc : includes) {
        const Library* from = LibraryOf(inc.file);
        const Library* to = LibraryOf(inc.target);
        ASSERT_NE(from, nullptr) << inc.file << " lies in no library";
        if (to == nullptr)
            continue; // a header of a Debian library spelled with quotes
        const std::string where = inc.file + ":" + std::to_string(inc.lineNumber) + " includes " + inc.target;
        EXPECT_LE(to->line, from->line) << where << " (" << from->name << " may not use " << to->name << ")";
        if (to->line == from->line && from->line == 3) {
            EXPECT_EQ(to->name, from->name) << where << " (" << from->name << " and " << to->name
                                            << " are independent)";
        }
        if (from->line == 4 && to->line == 4 && to->authoringRank > from->authoringRank)
            ++againstPreferredDirection;
    }
    std::printf("authoring: %d includes against the preferred direction model -> publish -> ui -> app\n",
                againstPreferredDirection);
}
