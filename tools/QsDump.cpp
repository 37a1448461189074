// Compiles a legacy script file and prints its action records:
//   orvex-qsdump <script.qs> [player] [action type] [options]
#include "ActionDump.h"
#include "scriptcompiler/QsError.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

class PrintingCompiler : public QuillscriptCompiler {
public:
    using QuillscriptCompiler::QuillscriptCompiler;
    void ReportError(QsError* error) override {
        std::fprintf(stderr, "%s %u at line %d\n", error->IsWarning() ? "warning" : "error",
                     error->GetErrorNumber(), error->GetLine());
    }
    void ShowWarning(int number) override { std::fprintf(stderr, "player warning %d\n", number); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <script> [player] [action type] [options]\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int player = argc > 2 ? std::atoi(argv[2]) : 6;
    int type = argc > 3 ? std::atoi(argv[3]) : 1;
    unsigned long options = argc > 4 ? std::strtoul(argv[4], nullptr, 0) : 0;
    PrintingCompiler compiler(player, nullptr, static_cast<QuillscriptCompiler::ACTIONTYPE>(type), options,
                              1);
    compiler.CompileScript(text.data(), QuillscriptCompiler::kUTF8, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    int length = compiler.GetQsBytesLength();
    if (!bytes || length <= 0)
        return compiler.ErrorsExist() ? 1 : 0;
    if (type == 1 || type == 4 || type == 5) {
        std::fputs(ActionDump::DumpActionList(bytes.get(), static_cast<size_t>(length)).c_str(), stdout);
    } else {
        for (int i = 0; i < length; ++i)
            std::printf(i ? " %02X" : "%02X", bytes[static_cast<size_t>(i)]);
        std::printf("\n");
    }
    return compiler.ErrorsExist() ? 1 : 0;
}
