#pragma once

#include "scriptcompiler/QsPackageManager.h"

#include <string>

// A package manager whose owner supplies nothing: enough for class names, class paths and the
// files on them.
class BarePackageManager : public QsPackageManager {
public:
    int GetCurrentPlayerVersion() override { return 8; }
    int GetCurrentQSVersion() override { return 2; }
    QuillscriptCompiler* GetNewQuillscriptCompiler(unsigned long, QsActionsContainerInfo*, int, bool,
                                                   bool) override {
        return nullptr;
    }
    QsPackageManager* GetNewQsPackageManager() override { return new BarePackageManager; }
    bool DumpErrors(QuillscriptCompiler*, const unsigned short*) override { return false; }
    int GetDebuggerBitmap() override { return 0; }
    void OutputStatus(const unsigned short*) override {}
};

// The ASCII text of a compiler string, for comparisons in tests.
inline std::string Narrow(const char16string& text) {
    return std::string(text.begin(), text.end());
}
