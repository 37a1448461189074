// libFuzzer entry: any bytes as script text, for every action type and a spread of players.
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    int player = 3 + data[0] % 6;
    auto type = static_cast<QuillscriptCompiler::ACTIONTYPE>(1 + (data[0] >> 4) % 4);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The length's low bits choose typed scripts and debug records.
    QsActionsContainerInfo info;
    info.debugFlag = size & 2;
    QuillscriptCompiler compiler(player, &info, type, data[0] & 0x80 ? 0x100 : 0, size & 1 ? 2 : 1);
    compiler.CompileScript(text.data(), QuillscriptCompiler::kUTF8, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    std::unique_ptr<unsigned char[]> debug(compiler.GetDebugData(0, false));
    return 0;
}
