// Commands that ask the user: the point requests, which suspend the run
// until a point is picked in the drawing (drawing mode 39), the typed answer
// of INPUT, the warning of ALERT, the hint line and the function keys.
#include <QCoreApplication>
#include <QKeyEvent>

#include "kernel/host.h"
#include "macro/graphics.h"
#include "platform/numbers.h"
#include "macro/macrohooks.h"
#include "macro/makroeditor.h"
#include "state/tools.h"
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
void RequestPoint(bool line, bool arc, bool rubberBand = false) {
  Host().clr();
  gMacroSavedMode = gDrawingMode;
  gMacroLineToReference = rubberBand ? 1 : 0;
  if (rubberBand) {
    // The rubber line starts at the current point, kept as whole pixels.
    gReferencePointX = double(platform::Round(gMacroPointX / gZoom));
    gReferencePointY = double(platform::Round(gMacroPointY / gZoom));
  }
  gDrawingMode = 39;
  gHandBackToWaitingMacro = HandBackToWaitingMacro;
  Host().startparameter();
  gMacroSuspended = true;
  gMacroObjectRequest = line ? 1 : 0;
  gMacroWantsArc = arc ? 1 : 0;
  // A macro run from the editor closes the editor so that the drawing area
  // can take the click.
  if (gMacroFile.empty() && MacroEditorMade() && MacroEditor().isVisible()) MacroEditor().close();
}

void GetCursor(const std::string&) { RequestPoint(false, false); }
void GetCursorPlus(const std::string&) { RequestPoint(false, false, true); }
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

void ShowHint(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  if (gMacroShowHint) gMacroShowHint(MacroTop());
  Host().pause(10);
  MacroPop();
}

void HideHint(const std::string&) {
  if (gMacroHideHint) gMacroHideHint();
}

// The function keys F2..F12: which are down, and which were pressed since
// the last query, as the whole application sees them.
class TFunctionKeyWatch : public QObject {
 public:
  bool Down[13] = {};
  bool Pressed[13] = {};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const int k = key->key() - Qt::Key_F1 + 1;
      if (k >= 2 && k <= 12 && !key->isAutoRepeat()) {
        const bool press = event->type() == QEvent::KeyPress;
        // One key event reaches the filter once per receiver on its way up;
        // only the first arrival of a press counts.
        if (press && !Down[k]) Pressed[k] = true;
        Down[k] = press;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

TFunctionKeyWatch* FunctionKeys() {
  static TFunctionKeyWatch* watch = [] {
    auto* w = new TFunctionKeyWatch;
    if (QCoreApplication* app = QCoreApplication::instance()) {
      w->setParent(app);
      app->installEventFilter(w);
    }
    return w;
  }();
  return watch;
}

void GetFKey(const std::string&) {
  TFunctionKeyWatch* keys = FunctionKeys();
  std::string found = "0";
  for (int k = 2; k <= 12; ++k) {
    const bool hit = keys->Down[k] || keys->Pressed[k];
    keys->Pressed[k] = false;
    if (hit) {
      found = std::to_string(k);
      break;
    }
  }
  MacroSetVariable("fkey", found);
}

}  // namespace

void WatchMacroFunctionKeys() { FunctionKeys(); }

const TMacroCommandEntry kMacroInputCommands[] = {
    {"GETCURSOR", GetCursor}, {"GETCURSORPLUS", GetCursorPlus}, {"GETLINE", GetLine},
    {"GETARC", GetArc},       {"INPUT", Input},                 {"ALERT", Alert},
    {"SHOWHINT", ShowHint},   {"HIDEHINT", HideHint},           {"GETFKEY", GetFKey},
};
const size_t kMacroInputCommandCount = std::size(kMacroInputCommands);
