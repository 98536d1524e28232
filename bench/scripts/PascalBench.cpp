// Script engine speed: the integer loop and the string loop of bench/scripts
// (the same programs compare.sh times against Lua and Free Pascal), plus
// compiling a script.
#include "scripts/pascal/Engine.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>

using orvik::pascal::Engine;
using orvik::pascal::HostCall;

namespace {

std::string script(const char *name)
{
    // A missing file gives an empty string, which the compile then reports.
    std::ifstream f(std::string(ORVIK_BENCH_SCRIPTS) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void prepare(Engine &e, const std::string &source, benchmark::State &state)
{
    // WriteLn is registered before compiling so calls to it in the scripts resolve; the host side
    // only hands its argument to DoNotOptimize.
    e.addFunction("procedure WriteLn(const S: string);",
                  [](HostCall &c) { benchmark::DoNotOptimize(c.getString(0)); });
    if (!e.compile(source))
        state.SkipWithError(e.messages().front().toString().c_str());
}

void runScript(benchmark::State &state, const char *file)
{
    Engine e;
    prepare(e, script(file), state);
    // The script is compiled once in prepare, so only execution is timed.
    for (auto _ : state) {
        if (!e.execute())
            state.SkipWithError(e.lastError().toString().c_str());
    }
}

void BM_PascalIntLoop30M(benchmark::State &state)
{
    runScript(state, "intloop.pas");
}
BENCHMARK(BM_PascalIntLoop30M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PascalStringLoop300K(benchmark::State &state)
{
    runScript(state, "strloop.pas");
}
BENCHMARK(BM_PascalStringLoop300K)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PascalCallsFib25(benchmark::State &state)
{
    Engine e;
    // Recursive Fib(25) makes 2 × Fib(26) − 1 = 2 × 121,393 − 1 = 242,785 calls per run, which
    // weighs call overhead.
    prepare(e,
            "function Fib(n: Integer): Integer;\nbegin\n if n < 2 then Result := n\n"
            " else Result := Fib(n - 1) + Fib(n - 2);\nend;\nbegin\n WriteLn(IntToStr(Fib(25)));\nend.",
            state);
    for (auto _ : state)
        e.execute();
}
BENCHMARK(BM_PascalCallsFib25)->Unit(benchmark::kMillisecond);

void BM_PascalCompile(benchmark::State &state)
{
    std::string src = script("strloop.pas");
    // A fresh engine per iteration, so the timing covers engine setup, WriteLn registration and
    // the compile.
    for (auto _ : state) {
        Engine e;
        e.addFunction("procedure WriteLn(const S: string);", [](HostCall &) {});
        benchmark::DoNotOptimize(e.compile(src));
    }
}
BENCHMARK(BM_PascalCompile)->Unit(benchmark::kMicrosecond);

} // namespace
