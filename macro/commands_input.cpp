// Commands that ask the user: the point requests, which suspend the run
// until a point is picked in the drawing (drawing mode 39), the typed answer
// of INPUT and the warning of ALERT.
#include "kernel/host.h"
#include "macro/executor.h"
#include "macro/interpreter.h"
#include "macro/macroinput.h"
#include "macro/runtimedialogs.h"
#include "state/view.h"
#include "platform/messages.h"
#include "tools/linetool.h"

namespace {

// Switches the main window to the macro's point input and suspends the run;
// the interpreter's loop sees mode 39 and returns.
void RequestPoint(bool line, bool arc) {
  Host().clr();
  gMacroSavedMode = gDrawingMode;
  gDrawingMode = 39;
  Host().startparameter();
  gMacroSuspended = true;
  gMacroObjectRequest = line ? 1 : 0;
  gMacroWantsArc = arc ? 1 : 0;
}

void GetCursor(const std::string&) { RequestPoint(false, false); }
void GetLine(const std::string&) { RequestPoint(true, false); }
void GetArc(const std::string&) { RequestPoint(false, true); }

void Input(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  MacroTop() = AskMacroInput(MacroTop());
}

void Alert(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string text = MacroTop();
  MacroPop();
  platform::ShowMessage(platform::MsgType::Warning, text, platform::MsgButtons::Ok);
}

}  // namespace

const TMacroCommandEntry kMacroInputCommands[] = {
    {"GETCURSOR", GetCursor}, {"GETLINE", GetLine}, {"GETARC", GetArc},
    {"INPUT", Input},         {"ALERT", Alert},
};
const size_t kMacroInputCommandCount = std::size(kMacroInputCommands);
