// A macro loop of a million passes with DEF and IF, once with the 43
// predefined variables and once with 500 variables in the table: the two
// should run equally fast (variables are hashed, jumps found once).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kernel/objectstore.h"
#include "macro/interpreter.h"
#include "macro/macrostate.h"
#include "platform/messages.h"

static void BM_MacroLoop(benchmark::State& state) {
  InitObjectStore();
  platform::ScriptedResponder quiet;
  std::vector<std::string> source;
  // The extra variables are defined before the loop, so that the loop's own
  // variables lie behind them in the table.
  std::string defs;
  for (int i = 43; i < state.range(0); ++i) defs += "/v" + std::to_string(i) + " 0 DEF ";
  source.push_back(defs);
  source.push_back("/n 0 DEF /g 0 DEF");
  source.push_back("1000000 {");
  source.push_back("  /n n 1 ADD DEF");
  source.push_back("  n 2 MOD 0 EQ IF /g g 1 ADD DEF ELSE /g g 1 SUB DEF ENDIF");
  source.push_back("}");
  for (auto _ : state) {
    RunMacroSource(source);
    benchmark::DoNotOptimize(gMacroStack.size());
  }
  state.counters["variables"] = double(gMacroVariables.size());
}
BENCHMARK(BM_MacroLoop)->Arg(43)->Arg(500)->Unit(benchmark::kMillisecond);
