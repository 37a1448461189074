#pragma once

#include "ActionDump.h"
#include "scriptcompiler/QsError.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A compiler that keeps every report and warning it is given.
class RecordingCompiler : public QuillscriptCompiler {
public:
    using QuillscriptCompiler::QuillscriptCompiler;

    struct Report {
        unsigned number;
        int line;
        bool warning;
        std::u16string source;
        std::u16string message;
    };

    void ReportError(QsError* error) override {
        Report report{error->GetErrorNumber(), error->GetLine(), error->IsWarning(), {}, {}};
        if (auto* source = error->GetErrorSource())
            report.source = reinterpret_cast<const char16_t*>(source);
        if (auto* message = error->GetErrorMessage())
            report.message = reinterpret_cast<const char16_t*>(message);
        reports.push_back(report);
    }
    void ShowWarning(int number) override { warnings.push_back(number); }

    std::vector<Report> reports;
    std::vector<int> warnings;
};

struct CompileResult {
    bool returned = false;
    bool errors = false;
    std::string hex;
    std::string listing; // the readable form of an action list (frame, init-clip and class file)
    std::vector<RecordingCompiler::Report> reports;
    std::vector<int> warnings;
    unsigned clipFlags = 0;
    int initClipOrder = -1;
};

inline std::string Hex(const unsigned char* bytes, int length) {
    std::string out;
    char buffer[4];
    for (int i = 0; i < length; ++i) {
        std::snprintf(buffer, sizeof buffer, i ? " %02X" : "%02X", bytes[i]);
        out += buffer;
    }
    return out;
}

inline CompileResult CompileUTF8(const std::string& script, int player, int type = 1,
                                 unsigned long options = 0, int scriptVersion = 1) {
    RecordingCompiler compiler(player, nullptr, static_cast<QuillscriptCompiler::ACTIONTYPE>(type), options,
                               scriptVersion);
    CompileResult result;
    result.returned =
        compiler.CompileScript(const_cast<char*>(script.c_str()), QuillscriptCompiler::kUTF8, true);
    result.errors = compiler.ErrorsExist();
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    if (bytes) {
        result.hex = Hex(bytes.get(), compiler.GetQsBytesLength());
        if (type == QuillscriptCompiler::kFrame || type == QuillscriptCompiler::kInitClip ||
            type == QuillscriptCompiler::kClassFile)
            result.listing =
                ActionDump::DumpActionList(bytes.get(), static_cast<size_t>(compiler.GetQsBytesLength()));
    }
    result.reports = compiler.reports;
    result.warnings = compiler.warnings;
    result.clipFlags = compiler.GetClipEventFlags();
    result.initClipOrder = compiler.GetInitClipOrder();
    return result;
}

// Message texts that show a report's arguments, for the length of one test.
class ArgumentMessages {
public:
    explicit ArgumentMessages(const char* file) {
        QsMsgsInternal::Unload();
        QsMsgsInternal::LoadMessages(QsWide(file).c_str());
    }
    ~ArgumentMessages() { QsMsgsInternal::Unload(); }
};

// "number@line" of every report, errors and warnings alike.
inline std::string ReportList(const CompileResult& result) {
    std::string out;
    for (const auto& r : result.reports) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(r.number) + "@" + std::to_string(r.line);
    }
    return out;
}
