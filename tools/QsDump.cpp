// Compiles a legacy script file and prints its action records:
//   orvex-qsdump [--script-version N] [--class] <script> [player] [action type] [options]
#include "ActionDump.h"
#include "QsDumpMessages.h"
#include "scriptcompiler/QsError.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QscFile.h"
#include "scriptcompiler/QscText.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char kUsage[] =
    "usage: orvex-qsdump [--script-version N] [--class] <script> [player] [action type] [options]\n"
    "  player               target player version, 1 to 255 (default 6)\n"
    "  action type          1 frame, 2 button, 3 clip, 4 init clip, 5 class file (default 1)\n"
    "  options              the compile option word, decimal or 0x hexadecimal (default 0)\n"
    "  --script-version N   1 or 2 (default: 1 below player 7, 2 from player 7 and for class files)\n"
    "  --class              compile a class file (action type 5)\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "orvex-qsdump: %s\n%s", problem, kUsage);
    return 2;
}

// The whole argument as a number within the bounds.
bool ParseNumber(const char* text, long minimum, long maximum, long& value) {
    if (!*text)
        return false;
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (*end || errno == ERANGE || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

bool ParseOptions(const char* text, unsigned long& value) {
    if (!*text || *text == '-' || *text == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text, &end, 0);
    if (*end || errno == ERANGE || parsed > 0xFFFFFFFFull)
        return false;
    value = static_cast<unsigned long>(parsed);
    return true;
}

std::string Narrow(const unsigned short* text) {
    return text ? QscText::EncodeUTF8(text, char16string(text).size()) : std::string();
}

class PrintingCompiler : public QuillscriptCompiler {
public:
    PrintingCompiler(int player, ACTIONTYPE type, unsigned long options, int scriptVersion,
                     std::string script)
        : QuillscriptCompiler(player, nullptr, type, options, scriptVersion), m_script(std::move(script)) {}

    // The message text, and the file when the error is in an included one.
    void ReportError(QsError* error) override {
        std::string where = "line " + std::to_string(error->GetLine());
        std::string file = Narrow(error->GetFileName());
        if (!file.empty() && file != m_script)
            where += " of " + file;
        std::fprintf(stderr, "%s %u at %s: %s\n", error->IsWarning() ? "warning" : "error",
                     error->GetErrorNumber(), where.c_str(), Narrow(error->GetErrorMessage()).c_str());
    }
    void ShowWarning(int number) override { std::fprintf(stderr, "player warning %d\n", number); }

private:
    std::string m_script;
};

} // namespace

int main(int argc, char** argv) {
    long scriptVersion = 0;
    bool classFile = false;
    const char* positional[4] = {};
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--script-version") == 0) {
            if (++i == argc || !ParseNumber(argv[i], 1, 2, scriptVersion))
                return Usage("the script version must be 1 or 2");
        } else if (std::strcmp(arg, "--class") == 0) {
            classFile = true;
        } else if (arg[0] == '-' && arg[1] == '-') {
            return Usage((std::string("unknown option ") + arg).c_str());
        } else if (count == 4) {
            return Usage("too many arguments");
        } else {
            positional[count++] = arg;
        }
    }
    if (count == 0)
        return Usage("no script given");
    long player = 6;
    if (count > 1 && !ParseNumber(positional[1], 1, 255, player))
        return Usage("the player version must be a number from 1 to 255");
    long type = classFile ? QuillscriptCompiler::kClassFile : QuillscriptCompiler::kFrame;
    if (count > 2 &&
        !ParseNumber(positional[2], QuillscriptCompiler::kFrame, QuillscriptCompiler::kClassFile, type))
        return Usage("the action type must be a number from 1 to 5");
    if (classFile && type != QuillscriptCompiler::kClassFile)
        return Usage("--class compiles a class file, action type 5");
    unsigned long options = 0;
    if (count > 3 && !ParseOptions(positional[3], options))
        return Usage("the options must be a number");
    if (scriptVersion == 0)
        scriptVersion = type == QuillscriptCompiler::kClassFile || player >= 7 ? 2 : 1;

    const std::string script = positional[0];
    char16string path = QscText::DecodeUTF8(script.data(), script.size());
    QscFile probe;
    errno = 0;
    if (!probe.Open(path.c_str(), 0)) {
        int cause = errno;
        std::string problem = QscDescribeProblem(probe.GetProblem());
        if (probe.GetProblem() == QscFile::kCannotOpen && cause != 0)
            problem += std::string(": ") + std::strerror(cause);
        std::fprintf(stderr, "orvex-qsdump: %s %s\n", script.c_str(), problem.c_str());
        return 1;
    }
    probe.Close();

    const std::string messages = kQsDumpMessages;
    QsMsgsInternal::LoadMessages(QscText::DecodeUTF8(messages.data(), messages.size()).c_str());
    PrintingCompiler compiler(static_cast<int>(player), static_cast<QuillscriptCompiler::ACTIONTYPE>(type),
                              options, static_cast<int>(scriptVersion), script);
    compiler.Compile(path.data(), true, QuillscriptCompiler::kUTF8, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    int length = compiler.GetQsBytesLength();
    if (!bytes || length <= 0)
        return compiler.ErrorsExist() ? 1 : 0;
    if (type == QuillscriptCompiler::kFrame || type == QuillscriptCompiler::kInitClip ||
        type == QuillscriptCompiler::kClassFile) {
        std::fputs(ActionDump::DumpActionList(bytes.get(), static_cast<size_t>(length)).c_str(), stdout);
    } else {
        for (int i = 0; i < length; ++i)
            std::printf(i ? " %02X" : "%02X", bytes[static_cast<size_t>(i)]);
        std::printf("\n");
    }
    return compiler.ErrorsExist() ? 1 : 0;
}
