// Compiling a 10,000-line script (functions, loops, literals, calls) to action bytes, beside
// Duktape compiling the same text to its bytecode.
#include "scriptcompiler/QuillscriptCompiler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#ifdef ORVEX_HAVE_DUKTAPE
#include <duktape.h>
#endif

namespace {

// Ten lines per function; valid for both languages.
std::string MakeScript(int functions) {
    std::string script;
    for (int n = 0; n < functions; ++n) {
        std::string id = std::to_string(n);
        script += "function f" + id + "(a, b) {\n";
        script += "  var s = 0;\n";
        script += "  for (var i = 0; i < a; i++) {\n";
        script += "    s += i * b + " + id + ";\n";
        script += "  }\n";
        script += "  if (s > 100) { trace(\"big value \" + s); } else { s = s - 1.5; }\n";
        script += "  var label = \"item\" + " + id + " + \"_\" + b;\n";
        script += "  return s;\n";
        script += "}\n";
        script += "x" + id + " = f" + id + "(" + id + ", 2.5);\n";
    }
    return script;
}

// The same shape without functions and local variables, which player 4 lacks.
std::string MakePlayer4Script(int blocks) {
    std::string script;
    for (int n = 0; n < blocks; ++n) {
        std::string id = std::to_string(n);
        script += "s = 0;\n";
        script += "i = 0;\n";
        script += "while (i < " + id + ") {\n";
        script += "  s = s + i * 2.5 + " + id + ";\n";
        script += "  i++;\n";
        script += "}\n";
        script += "if (s > 100) { trace(\"big value \" + s); } else { s = s - 1.5; }\n";
        script += "label = \"item\" + " + id + " + \"_\" + s;\n";
        script += "x" + id + " = s;\n";
        script += "gotoAndStop(" + id + ");\n";
    }
    return script;
}

const std::string& TenThousandLines() {
    static const std::string script = MakeScript(1000);
    return script;
}

void Compile(benchmark::State& state, int player, QuillscriptCompiler::ACTIONTYPE type,
             const std::string& text) {
    size_t bytes = 0;
    for (auto _ : state) {
        QuillscriptCompiler compiler(player, nullptr, type, 0, 1);
        compiler.CompileScript(const_cast<char*>(text.c_str()), QuillscriptCompiler::kUTF8, true);
        if (compiler.ErrorsExist())
            state.SkipWithError("the script did not compile");
        bytes = static_cast<size_t>(compiler.GetQsBytesLength());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["lines/s"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["output bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_CompilePlayer6(benchmark::State& state) {
    Compile(state, 6, QuillscriptCompiler::kFrame, TenThousandLines());
}
BENCHMARK(BM_CompilePlayer6)->Unit(benchmark::kMillisecond);

void BM_CompilePlayer4NoPool(benchmark::State& state) {
    static const std::string script = MakePlayer4Script(1000);
    Compile(state, 4, QuillscriptCompiler::kFrame, script);
}
BENCHMARK(BM_CompilePlayer4NoPool)->Unit(benchmark::kMillisecond);

void BM_CompileButtonPlayer6(benchmark::State& state) {
    static const std::string button = "on (release) {\n" + TenThousandLines() + "}\n";
    Compile(state, 6, QuillscriptCompiler::kButton, button);
}
BENCHMARK(BM_CompileButtonPlayer6)->Unit(benchmark::kMillisecond);

// A member chain a.b.b.b... of version 1, whose path characters the scanner must not read again
// for every step; the chain ends in the nesting limit, so the time is the scan up to it.
void BM_MemberChainVersion1(benchmark::State& state) {
    std::string script = "x = a";
    for (int64_t i = 0; i < state.range(0); ++i)
        script += ".b";
    script += ";\n";
    for (auto _ : state) {
        QuillscriptCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
        compiler.CompileScript(script.data(), QuillscriptCompiler::kUTF8, true);
        benchmark::DoNotOptimize(compiler.ErrorsExist());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_MemberChainVersion1)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

#ifdef ORVEX_HAVE_DUKTAPE
void BM_DuktapeCompile(benchmark::State& state) {
    const std::string& text = TenThousandLines();
    duk_context* ctx = duk_create_heap_default();
    for (auto _ : state) {
        duk_push_string(ctx, "gen10k.js");
        if (duk_pcompile_lstring_filename(ctx, 0, text.data(), text.size()) != 0) {
            state.SkipWithError(duk_safe_to_string(ctx, -1));
            break;
        }
        duk_dump_function(ctx);
        duk_size_t size = 0;
        benchmark::DoNotOptimize(duk_get_buffer(ctx, -1, &size));
        duk_pop(ctx);
    }
    duk_destroy_heap(ctx);
    state.counters["lines/s"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DuktapeCompile)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
