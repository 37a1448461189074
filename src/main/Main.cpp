#include "app/application/CZadozuApp.h"
#include "framework/application/CRealApp.h"
#include "framework/application/CWinAppImpl.h"
#include "imported/coretypes/char16.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The one application object, made before main as the framework expects.
static CZadozuApp theApp;

namespace {

// The documents named on the command line, as absolute paths.
std::vector<CString> LaunchDocuments(int argc, char** argv) {
    std::vector<CString> paths;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::string path = std::filesystem::absolute(argv[i], ec).string();
        std::vector<unsigned short> wide(path.size() + 1, 0);
        const size_t units = char16_mbstowcs(wide.data(), path.c_str(), path.size());
        if (!ec && units != size_t(-1))
            paths.emplace_back(wide.data());
    }
    return paths;
}

} // namespace

// The toolbox, the heap and the screen port need no preparing on this host; what remains is the
// open-file limit, the documents named at launch and the run. A run that an exception ended
// reports failure.
int main(int argc, char** argv) {
    GetSecondsSinceLaunch();
    CWinApp* app = CWinApp::gApp;
    if (app == nullptr) {
        std::fprintf(stderr, "orvex: no application object\n");
        return 1;
    }
    if (app->IsOnMacOSX())
        SetMaximumFiles(2048);
    if (argc > 1)
        CRealApp::QueueOpenDocuments(LaunchDocuments(argc, argv));
    return app->Run() ? 0 : 1;
}
