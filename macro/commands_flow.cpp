// Commands that change the order of execution: IF blocks, counted loops,
// subroutine calls, included macros, and started programs.
#include <filesystem>

#include "macro/executor.h"
#include "macro/interpreter.h"
#include "macro/runtimedialogs.h"
#include "macro/translator.h"
#include "state/settings.h"

namespace {

// Where the scan of an IF or ELSE from a token ends: the index it stops at
// (-1 when it runs off the end) and how much the IF level changed. The
// scan depends only on the tokens after it, so each is done once per run.
struct TJump {
  bool Known = false;
  int64_t Stop = -1;
  int Delta = 0;
};
std::vector<TJump> gIfJumps, gElseJumps;

TJump& JumpSlot(std::vector<TJump>& jumps, int64_t index) {
  if (int64_t(jumps.size()) <= index) jumps.resize(gMacroProgram.size() + 1);
  return jumps[index];
}

// The scan after a false IF: ENDIF closes a level, an ELSE of the level of
// this IF closes it too, an IF opens one.
TJump ScanIf(int64_t from) {
  int level = 1;  // relative to the target level 0
  for (int64_t t = from + 1; t < int64_t(gMacroProgram.size()); ++t) {
    const std::string u = MacroUpper(gMacroProgram[t]);
    if (u == "ENDIF") --level;
    if (level == 1 && u == "ELSE") --level;
    if (u == "IF") ++level;
    if (level == 0) return {true, t, 0};
  }
  return {true, -1, level};
}

// The scan after an IF part that reached its ELSE: to the matching ENDIF.
TJump ScanElse(int64_t from) {
  int level = 1;
  for (int64_t t = from + 1; t < int64_t(gMacroProgram.size()); ++t) {
    const std::string u = MacroUpper(gMacroProgram[t]);
    if (u == "ENDIF") --level;
    if (u == "IF") ++level;
    if (level == 0) return {true, t, 0};
  }
  return {true, -1, level};
}

// The index of the first token after from that ends the run (the end marker
// or a label), -1 when there is none.
int64_t NextRunEnd(int64_t from) {
  for (int64_t t = from + 1; t < int64_t(gMacroProgram.size()); ++t) {
    const std::string& token = gMacroProgram[t];
    if (token.empty() || token.find('#') == token.size() - 1) return t;
  }
  return -1;
}

void Jump(std::vector<TJump>& jumps, TJump (*scan)(int64_t), bool skipWithoutEnd) {
  const int64_t here = gMacroProgramCounter;
  TJump& slot = JumpSlot(jumps, here);
  if (!slot.Known) slot = scan(here);
  gMacroIfTarget = gMacroIfLevel;
  if (slot.Stop >= 0) {
    gMacroProgramCounter = slot.Stop;
  } else if (skipWithoutEnd) {
    // A false IF whose block has no ELSE or ENDIF: the block reaches to the
    // end of the program (or of the subroutine), and none of it runs.
    const int64_t end = NextRunEnd(here);
    gMacroProgramCounter = end >= 0 ? end - 1 : int64_t(gMacroProgram.size()) - 1;
  } else {
    // Off the end: the level stays raised by what the scan left open.
    gMacroIfLevel = static_cast<uint16_t>(gMacroIfLevel + slot.Delta);
  }
}

void If(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const bool skip = MacroTop() == "0";
  MacroPop();
  if (skip) Jump(gIfJumps, ScanIf, true);
}

void Else(const std::string&) { Jump(gElseJumps, ScanElse, false); }

void EndIf(const std::string&) {}

void LoopOpen(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  if (gMacroLoops.size() >= kMacroMaxLoops) MacroFail();
  gMacroLoops.push_back({gMacroProgramCounter, 0, 0});
  gMacroLoops.back().Count = MacroWhole(MacroTop());
  MacroPop();
}

void LoopClose(const std::string&) {
  if (gMacroLoops.empty()) {
    MacroError(11, "");
    return;
  }
  TMacroLoop& loop = gMacroLoops.back();
  ++loop.Counter;
  if (loop.Counter >= loop.Count || gMacroAbort) {
    gMacroLoops.pop_back();
    return;
  }
  gMacroProgramCounter = loop.Start;
}

void Exit(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  if (gMacroLoops.empty()) {
    MacroError(10, w);
    return;
  }
  if (MacroTop() != "0") {
    gMacroLoops.back().Counter = gMacroLoops.back().Count;
    int nesting = 0;
    for (int64_t t = gMacroProgramCounter + 1; t < int64_t(gMacroProgram.size()); ++t) {
      const std::string& token = gMacroProgram[t];
      if (token == "{") ++nesting;
      if (token == "}") {
        if (nesting == 0) {
          gMacroProgramCounter = t - 1;
          break;
        }
        --nesting;
      }
    }
  }
  MacroPop();
}

void Call(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string name = MacroTop();
  MacroPop();
  gMacroSubroutineNames.insert(gMacroSubroutineNames.begin(), name);
  const std::string label = MacroLower(name) + "#";
  int64_t target = -1;
  const auto cached = gMacroLabels.find(label);
  if (cached != gMacroLabels.end()) {
    target = cached->second;
  } else {
    for (int64_t t = 0; t < int64_t(gMacroProgram.size()); ++t) {
      if (MacroLower(gMacroProgram[t]) == label) {
        target = t;
        gMacroLabels.emplace(label, t);
        break;
      }
    }
  }
  if (target < 0) {
    MacroError(2, name);
    return;
  }
  // A recursion without end stops here instead of eating the memory.
  if (gMacroReturnStack.size() >= kMacroMaxCalls) MacroFail();
  gMacroReturnStack.push_back(gMacroProgramCounter);
  gMacroProgramCounter = target;
}

void Return(const std::string&) {
  if (gMacroReturnStack.empty()) {
    MacroError(3, "");
    return;
  }
  if (gMacroSubroutineNames.size() > 1)
    gMacroSubroutineNames.erase(gMacroSubroutineNames.begin());
  else
    gMacroSubroutineNames.clear();
  gMacroProgramCounter = gMacroReturnStack.back();
  gMacroReturnStack.pop_back();
}

void Include(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  // A full path stands as it is; a name lies in the macro's folder.
  const std::string& name = MacroTop();
  const bool absolute = (!name.empty() && name[0] == '/') || (name.size() > 1 && name[1] == ':');
  const std::string path = absolute ? name : gMacroFolder + name;
  MacroPop();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    MacroError(23, path);
    return;
  }
  if (MacroUpper(std::filesystem::path(path).extension().string()) != ".MAK") {
    MacroError(24, path);
    return;
  }
  std::vector<std::string> lines;
  if (!ReadMacroTextLines(path, lines)) {
    MacroError(23, path);
    return;
  }
  gMacroProgram.insert(gMacroProgram.end(), lines.begin(), lines.end());
  // Scans that ran off the old end may find their target in the new code.
  ForgetMacroJumps();
}

// Starts the file as given, or else from the macro's folder.
void RunFile(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  const std::string file = MacroTop(2), parameters = MacroTop(1), wait = MacroTop(0);
  MacroPop(3);
  const std::string args = parameters == " " ? "" : parameters;
  auto start = [&](const std::string& path) {
    if (wait != "0") return MacroExecuteAndWait(path, args) >= 0;
    return MacroOpenFile(path, args);
  };
  if (start(file)) return;
  const std::string prefixed = gMacroFolder + file;
  if (!start(prefixed)) MacroError(22, prefixed);
}

}  // namespace

void ForgetMacroJumps() {
  gIfJumps.clear();
  gElseJumps.clear();
}

const TMacroCommandEntry kMacroFlowCommands[] = {
    {"IF", If},     {"ELSE", Else},     {"ENDIF", EndIf},   {"{", LoopOpen},
    {"}", LoopClose}, {"EXIT", Exit},   {"CALL", Call},     {"RETURN", Return},
    {"INCLUDE", Include}, {"RUNFILE", RunFile},
};
const size_t kMacroFlowCommandCount = std::size(kMacroFlowCommands);
