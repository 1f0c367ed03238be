// The PS+ interpreter: run entry, main loop, token dispatch, the end of a
// run, the resumption after a point request, and the run-time error report.
#include "macro/interpreter.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "annotation/dimstyledialog.h"
#include "state/sheets.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "macro/executor.h"
#include "macro/macrohooks.h"
#include "macro/macroinput.h"
#include "macro/makroeditor.h"
#include "macro/runtimedialogs.h"
#include "macro/textfiles.h"
#include "macro/translator.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "settings/options.h"
#include "state/settings.h"
#include "state/view.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "state/pens.h"
#include "settings/settingsfile.h"
#include "state/settings.h"
#include "tools/linetool.h"

// ---------------------------------------------------------------------------
// Variables and executor helpers

long MacroVariableRow(const std::string& name) {
  const auto it = gMacroVariableIndex.find(name);
  return it == gMacroVariableIndex.end() ? -1 : static_cast<long>(it->second);
}

void MacroSetVariable(const std::string& name, const std::string& value) {
  const auto it = gMacroVariableIndex.find(name);
  if (it != gMacroVariableIndex.end()) {
    gMacroVariables[it->second].Value = value;
    return;
  }
  gMacroVariableIndex.emplace(name, gMacroVariables.size());
  gMacroVariables.push_back({name, value});
}

void ClearMacroVariables() {
  gMacroVariables.clear();
  gMacroVariableIndex.clear();
}

std::string MacroStyleChar() {
  return gMacroTextStyle >= 0 && gMacroTextStyle <= 9 ? std::to_string(gMacroTextStyle) : "0";
}

void MacroFail() { throw TMacroFailure{}; }

bool MacroNeed(size_t n, const std::string& word) {
  if (gMacroStack.size() >= n) return true;
  MacroError(1, word);
  return false;
}

double MacroNumber(const std::string& text) {
  double value = 0;
  if (!platform::TryStrToFloatAnySeparator(text, value)) MacroFail();
  return value;
}

bool MacroTryWhole(const std::string& text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    v = v * base + digit;
    // Hexadecimal texts may write the full 32 bits ($FFFFFFFF is -1).
    if (v > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL)) return false;
  }
  if (base == 16) {
    int32_t bits = static_cast<int32_t>(static_cast<uint32_t>(v));
    value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(bits)) : bits;
    return true;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t MacroWhole(const std::string& text) {
  int32_t value = 0;
  if (!MacroTryWhole(text, value)) MacroFail();
  return value;
}

std::string MacroNumberText(double value) {
  if (!std::isfinite(value)) MacroFail();
  if (value == 0) value = 0;  // no "-0"
  return platform::FloatToText(value);
}

const std::unordered_map<std::string, TMacroCommand>& MacroCommandTable() {
  static const std::unordered_map<std::string, TMacroCommand> table = [] {
    std::unordered_map<std::string, TMacroCommand> t;
    auto add = [&](const TMacroCommandEntry* entries, size_t count) {
      for (size_t i = 0; i < count; ++i) t.emplace(entries[i].Word, entries[i].Action);
    };
    add(kMacroStackCommands, kMacroStackCommandCount);
    add(kMacroTextCommands, kMacroTextCommandCount);
    add(kMacroFlowCommands, kMacroFlowCommandCount);
    add(kMacroInputCommands, kMacroInputCommandCount);
    add(kMacroShapeCommands, kMacroShapeCommandCount);
    add(kMacroAttributeCommands, kMacroAttributeCommandCount);
    add(kMacroLayerCommands, kMacroLayerCommandCount);
    add(kMacroDialogCommands, kMacroDialogCommandCount);
    add(kMacroSymbolCommands, kMacroSymbolCommandCount);
    return t;
  }();
  return table;
}

void MacroExecute(const std::string& token) {
  const std::string word = MacroUpper(token);
  const auto& table = MacroCommandTable();
  const auto it = table.find(word);
  if (it == table.end()) return;  // in the list, but without an action here
  try {
    it->second(word);
  } catch (const TMacroFailure&) {
    MacroError(13, word);
  } catch (const std::exception&) {
    MacroError(13, word);
  }
}

// ---------------------------------------------------------------------------
// Errors

std::string MacroErrorText(int number, const std::string& a) {
  const std::string q = "\"" + a + "\"";
  switch (number) {
    case 1: return "Zuwenig Parameter für " + a;
    case 2: return "Unterprogramm " + q + " nicht gefunden";
    case 3: return "RETURN ohne CALL";
    case 4: return "ENDGROUP ohne GROUP";
    case 5: return "Ungültiger Parameter bei " + a;
    case 6: return "Fehlende Datei: " + a;
    case 7: return a + " innerhalb von Dialogdefintionen nicht erlaubt";
    case 8: return a + " außerhalb von Dialogdefintionen nicht erlaubt";
    case 9: return "Divison durch 0 bei " + a;
    case 10: return a + " nur innerhalb von Schleifen erlaubt";
    case 11: return "Schleifende ohne Schleifenanfang";
    case 12: return a + " ohne IF";
    case 13: return "Schwerer Fehler bei " + a;
    case 14: return "Datenmaske " + a + " nicht vorhanden";
    case 15: return "Die Stückliste " + q + " kann nicht erzeugt werden";
    case 16: return "Es wurde noch keine Stückliste erzeugt.";
    case 17: return "Der Eintrag " + q + " ist in der aktuellen Stückliste nicht vorhanden";
    case 18: return "Zugriffsfehler auf die Stückliste bei " + a + ".";
    case 19: return "Die gewählte Stückliste enthält keine Einträge";
    case 20: return "Das Symbol " + a + " konnte nicht gefunden werden.";
    case 21: return "Unerlaubter rekursiver Aufruf von " + a + ".";
    case 22: return "Die aufgerufene Datei " + a + " konnte nicht gestartet werden.";
    case 23: return "Das eingebundene Makro " + a + " konnte nicht gefunden werden.";
    case 24: return "Die Datei " + a + " ist kein Makro";
    case 25:
      return "Die maximale Anzahl von Ebenen ist bereits erreicht, eine neue Ebene kann nicht "
             "angelegt werden.";
    case 26:
      return "Die maximale Anzahl von Unterebenen ist bereits erreicht, eine neue Unterebene "
             "kann nicht angelegt werden.";
    case 27: return "Es ist bereits eine Datei zum Speichern geöffnet.";
    case 28: return "Es ist bereits eine Datei zum Laden geöffnet.";
    case 29: return "Es ist keine Datei zum Laden geöffnet.";
    case 30: return "Es ist keine Datei zum Speichern geöffnet.";
    case 31: return "Das Bemaßungsprofil " + a + " konnte nicht gefunden werden.";
    case 32: return DimensionProfileReadError(a);
    default: return "";
  }
}

void MacroError(int number, const std::string& argument) {
  std::string text = MacroErrorText(number, argument);
  if (!gMacroSubroutineNames.empty() && !gMacroSubroutineNames.front().empty())
    text += " in " + gMacroSubroutineNames.front() + "#";
  DestroyMacroDialog();
  // A run of the editor's source notes the line of the token that failed.
  const int64_t pc = gMacroProgramCounter;
  if (gMacroFile.empty() && gMacroErrorLine == 0 && pc >= 0 &&
      pc < static_cast<int64_t>(gMacroProgramLines.size()))
    gMacroErrorLine = gMacroProgramLines[static_cast<size_t>(pc)];
  platform::ShowMessage(platform::MsgType::Error, text, platform::MsgButtons::Ok);
  gMacroAbort = true;
}

// ---------------------------------------------------------------------------
// Dispatch

namespace {

// What the dispatch learned about a program token, so that the 1,000,000th
// pass over a loop does not convert and classify the same text again.
struct TTokenInfo {
  bool Known = false;
  bool Command = false;
  bool HasIndex = false;   // "[" before "]"
  bool IsString = false;   // holds MacroStringMarker
  std::string Lower;       // the token in lower case, for the variable look-up
};
std::vector<TTokenInfo> gTokenInfo;

const TTokenInfo& TokenInfo(int64_t index) {
  if (gTokenInfo.size() < gMacroProgram.size()) gTokenInfo.resize(gMacroProgram.size());
  TTokenInfo& info = gTokenInfo[index];
  if (!info.Known) {
    const std::string& token = gMacroProgram[index];
    info.Known = true;
    info.Command = IsMacroCommandWord(token);
    const size_t open = token.find('['), close = token.find(']');
    info.HasIndex = open != std::string::npos && close != std::string::npos && open < close;
    info.IsString = token.find(MacroStringMarker) != std::string::npos;
    info.Lower = MacroLower(token);
  }
  return info;
}

void ForgetTokenInfo() { gTokenInfo.clear(); }

// Replaces a token by the values of the variables it names: the row that
// carries its name gives the value, which is looked up again among the later
// rows (a value that names a later variable is replaced in turn).
void SubstituteVariables(std::string& token, std::string lower) {
  size_t from = 0;
  while (true) {
    const auto it = gMacroVariableIndex.find(lower);
    if (it == gMacroVariableIndex.end() || it->second < from) return;
    token = gMacroVariables[it->second].Value;
    from = it->second + 1;
    lower = MacroLower(token);
  }
}

}  // namespace

void MacroDispatchToken(int64_t index) {
  const TTokenInfo& info = TokenInfo(index);
  const std::string& original = gMacroProgram[index];
  if (info.Command) {
    MacroExecute(original);
    return;
  }
  std::string token = original;
  if (info.HasIndex) {
    const size_t open = token.find('['), close = token.find(']');
    const long row = MacroVariableRow(MacroLower(token.substr(open + 1, close - open - 1)));
    if (row >= 0) token = token.substr(0, open + 1) + gMacroVariables[row].Value + "]";
  }
  if (!info.IsString) {
    SubstituteVariables(token, info.HasIndex ? MacroLower(token) : info.Lower);
  } else {
    // The marker never matches a variable name, so a string only ever takes
    // an index; its text goes onto the stack without the marker.
    const size_t at = token.find(MacroStringMarker);
    if (at != std::string::npos) token.erase(0, MacroStringMarker.size());
  }
  gMacroStack.push_back(std::move(token));
}

// ---------------------------------------------------------------------------
// The interpreter

namespace {

// A token ends a run when its first "#" is its last character, or when it
// is empty: the end marker and every label.
bool EndsRun(const std::string& token) {
  return token.empty() || token.find('#') == token.size() - 1;
}

// The scale of a run: the current layer's, or the drawing's.
double RunScale() { return EffectiveScale(0); }

std::string ColourPart(int32_t colour, int shift) {
  return MacroIntText((ColourToRgb(colour) >> shift) & 0xFF);
}

void StartRun(double q) {
  gMacroStack.clear();
  ClearMacroVariables();
  gMacroLoops.clear();
  gMacroReturnStack.clear();
  gMacroProgramCounter = 0;
  gMacroIfLevel = 0;
  gMacroIfTarget = 0;
  gMacroUndoOpen = false;
  gMacroFontName = "Arial";
  gMacroTextHeight = 3.5;
  gMacroTextAngle = 0;
  gMacroTextStyle = 0;
  gMacroLineStyle = 1;
  gMacroHatchName.clear();
  gMacroListCreated = false;
  gMacroBorderColour = gCurrentColour;
  gMacroSpinDecimals = 3;
  gMacroSpinStep = 1.0;
  gMacroTransparency = 0;
  gMacroSavedFillColour = gFillColour;
  gMacroSubroutineNames.clear();
  gMacroLabels.clear();
  ForgetTokenInfo();
  ForgetMacroJumps();

  const double f = gUnitFactor * q;
  const auto num = [](double v) { return MacroNumberText(std::isfinite(v) ? v : 0.0); };
  const std::pair<const char*, std::string> predefined[] = {
      {"workb", num(gSheetWidth * f)},
      {"workh", num(gSheetHeight * f)},
      {"pi", num(std::numbers::pi)},
      {"e", num(std::numbers::e)},
      {"cursorx", "0"}, {"cursory", "0"}, {"mousebutton", "0"},
      {"paperleft", num((gSheetLeft - gUserOriginX) * f)},
      {"paperright", num((gSheetLeft + gSheetWidth - gUserOriginX) * f)},
      {"papertop", num((gUserOriginY - gSheetTop) * f)},
      {"paperbottom", num((gUserOriginY - gSheetTop - gSheetHeight) * f)},
      {"maßstab", num(q)},
      {"einheit", gUnitName},
      {"umrfaktor", num(gUnitFactor)},
      {"linex1", "0"}, {"liney1", "0"}, {"linex2", "0"}, {"liney2", "0"},
      {"linewidth", "0"}, {"linestyle", "0"},
      {"linered", "0"}, {"linegreen", "0"}, {"lineblue", "0"},
      {"arcxm", "0"}, {"arcym", "0"}, {"arcrx", "0"}, {"arcry", "0"},
      {"arcw1", "0"}, {"arcw2", "0"}, {"arcw3", "0"},
      {"arcwidth", "0"}, {"arcstyle", "0"},
      {"acred", "0"}, {"arcgreen", "0"}, {"arcblue", "0"},
      {"progpath", gProgramFolder},
      {"plred", ColourPart(gCurrentColour, 0)},
      {"plgreen", ColourPart(gCurrentColour, 8)},
      {"plblue", ColourPart(gCurrentColour, 16)},
      {"prred", ColourPart(gFillColour, 0)},
      {"prgreen", ColourPart(gFillColour, 8)},
      {"prblue", ColourPart(gFillColour, 16)},
      {"fkey", "0"},
  };
  for (const auto& [name, value] : predefined) MacroSetVariable(name, value);
  gMacroFkeyRow = 42;
}

// A user-coordinate text of a world point's x or y (no rotation).
std::string UserX(double x, double q) { return MacroNumberText((x - gUserOriginX) * gUnitFactor * q); }
std::string UserY(double y, double q) { return MacroNumberText(-(y - gUserOriginY) * gUnitFactor * q); }

// Hands the picked point (and object) to the waiting macro.
void ResumeAfterPick(double q) {
  gCurrentObject = gMacroPickedObject;
  const bool pickLine = gMacroObjectRequest != 0, pickArc = gMacroWantsArc != 0;
  if (pickLine || pickArc) gMacroStack.push_back(MacroIntText(gMacroPickedObject));

  double x = gPoint1X * gZoom + gViewOriginX;
  double y = gPoint1Y * gZoom + gViewOriginY;
  if (gCoordinateRotation != 0) {
    const double r = -double(gCoordinateRotation) * std::numbers::pi / 180.0;
    const double s = std::sin(r), c = std::cos(r);
    const double dx = x - gUserOriginX, dy = y - gUserOriginY;
    x = gUserOriginX + dx * c + dy * s;
    y = gUserOriginY + dy * c - dx * s;
  }
  MacroSetVariable("cursorx", UserX(x, q));
  MacroSetVariable("cursory", UserY(y, q));
  MacroSetVariable("mousebutton", MacroIntText(gMacroMouseButton));

  const int32_t object = gCurrentObject;
  if (pickLine) {
    if (object >= 1) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetLinePoints(object, x1, y1, x2, y2);
      MacroSetVariable("linex1", UserX(x1, q));
      MacroSetVariable("liney1", UserY(y1, q));
      MacroSetVariable("linex2", UserX(x2, q));
      MacroSetVariable("liney2", UserY(y2, q));
      const uint8_t pen = GetPen(object);
      MacroSetVariable("linewidth", MacroNumberText(pen <= 24 ? gPenWidths[pen] / 10000.0 : 0.0));
      MacroSetVariable("linestyle", MacroIntText(GetLineStyle(object)));
      int32_t colour = 0;
      GetObjectColour(object, colour);
      MacroSetVariable("linered", ColourPart(colour, 0));
      MacroSetVariable("linegreen", ColourPart(colour, 8));
      MacroSetVariable("lineblue", ColourPart(colour, 16));
    } else {
      for (const char* name : {"linex1", "liney1", "linex2", "liney2"}) MacroSetVariable(name, "0");
    }
  }
  if (pickArc) {
    if (object >= 1) {
      double cx = 0, cy = 0, r1 = 0, r2 = 0;
      float start = 0, end = 0, rotation = 0;
      GetArcData(object, cx, cy, r1, r2, start, end, rotation);
      MacroSetVariable("arcxm", UserX(cx, q));
      MacroSetVariable("arcym", UserY(cy, q));
      MacroSetVariable("arcrx", MacroNumberText(r1 * gUnitFactor * q));
      MacroSetVariable("arcry", MacroNumberText(r2 * gUnitFactor * q));
      MacroSetVariable("arcw1", MacroNumberText(start));
      MacroSetVariable("arcw2", MacroNumberText(end));
      MacroSetVariable("arcw3", MacroNumberText(rotation));
      const uint8_t pen = GetPen(object);
      MacroSetVariable("arcwidth", MacroNumberText(pen <= 24 ? gPenWidths[pen] / 10000.0 : 0.0));
      MacroSetVariable("arcstyle", MacroIntText(GetLineStyle(object)));
      int32_t colour = 0;
      GetObjectColour(object, colour);
      MacroSetVariable("acred", ColourPart(colour, 0));
      MacroSetVariable("arcgreen", ColourPart(colour, 8));
      MacroSetVariable("arcblue", ColourPart(colour, 16));
    } else {
      for (const char* name : {"arcxm", "arcym", "arcrx", "arcry"}) MacroSetVariable(name, "0");
    }
  }
  gMacroObjectRequest = 0;
  gMacroWantsArc = 0;
  gMacroSuspended = false;
  gDrawingMode = gMacroSavedMode;
  gDoubleBuffered = 1;
}

// The end of a run: files closed, panels hidden, the window unlocked, the
// folder and, after a file run, the editor's program list restored.
void EndRun() {
  CloseMacroFiles();
  // A dialog the run began and never showed goes with it.
  DestroyMacroDialog();
  gMacroDialogOpen = false;
  if (gMacroHideHint) gMacroHideHint();
  Host().panelmodusaus();
  if (gMacroShowMacroPanel) gMacroShowMacroPanel(false);
  if (!gMacroSavedFolder.empty()) {
    gMacroFolder = gMacroSavedFolder;
    gMacroSavedFolder.clear();
  }
  if (!gMacroFile.empty()) {
    gMacroProgram = gMacroProgramBackup;
    ForgetTokenInfo();
    gMacroStack.clear();
    ClearMacroVariables();
  }
  BringMacroEditorBack();
  gMacroRunning = false;
}

// The window's input is handled while a macro runs, so that the abort button
// and closing the window reach a macro that loops without end: after 8192
// tokens, and after 50 ms however long the tokens take (the clock is read
// every 64 tokens).
constexpr uint32_t kPollTokens = 8192;
constexpr uint32_t kClockLookTokens = 64;
constexpr int64_t kPollMs = 50;

}  // namespace

void MacroInterpreter() {
  const double q = RunScale();
  if (gMacroSuspended) {
    ResumeAfterPick(q);
  } else {
    StartRun(q);
  }
  bool ended = false;
  uint32_t sincePoll = 0;
  int64_t lastPoll = platform::TickCount();
  while (true) {
    if (gMacroProgramCounter < 0 || gMacroProgramCounter >= int64_t(gMacroProgram.size()) ||
        EndsRun(gMacroProgram[gMacroProgramCounter])) {
      // A damaged list without end marker ends the run like the marker would.
      ended = true;
      break;
    }
    MacroDispatchToken(gMacroProgramCounter);
    ++gMacroProgramCounter;
    if (gMacroAbort) {
      ended = true;
      break;
    }
    if (gDrawingMode == 39 && gMacroSuspended) break;  // a point request waits
    if (++sincePoll % kClockLookTokens == 0) {
      const int64_t now = platform::TickCount();
      if (sincePoll >= kPollTokens || now - lastPoll >= kPollMs) {
        sincePoll = 0;
        lastPoll = now;
        Host().ProcessPendingMessages();
      }
    }
  }
  if (ended) EndRun();
  gFillColour = gMacroSavedFillColour;
  Host().ColourPanelsChanged();
}

namespace {

// Makes the program list of a new run: the editor's source, or the lines of
// the macro file. A source file is translated, and so is a file that was
// never translated (a source saved under a compiled macro's name): a
// translated program ends with its two end marks. False when the file cannot
// be read.
bool MakeProgramList() {
  if (gMacroFile.empty()) {
    gMacroProgram = TranslateMacroSource(gMacroSource, nullptr, &gMacroProgramLines);
    return true;
  }
  std::vector<std::string> lines;
  std::error_code error;
  if (!std::filesystem::is_regular_file(gMacroFile, error) ||
      !ReadMacroTextLines(gMacroFile, lines))
    return false;
  const std::string extension = MacroUpper(std::filesystem::path(gMacroFile).extension().string());
  const size_t n = lines.size();
  const bool translated = extension != ".PSQ" && n >= 2 && lines[n - 2] == "#" && lines[n - 1] == "#";
  gMacroProgram = translated ? lines : TranslateMacroSource(lines);
  return true;
}

std::string SecondsText(int64_t ms) {
  return MacroNumberText(double(platform::Round(double(ms) / 10.0)) / 100.0) + " s";
}

int32_t ButtonFaceColour() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0xF0F0F0;
  const QColor c = QApplication::palette().color(QPalette::Button);
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace

void MacroRunEntry(bool fromEditorButton) {
  SelectionChanged();
  WatchMacroFunctionKeys();
  if (fromEditorButton) gMacroFile.clear();
  gMacroDialogColour = ButtonFaceColour();

  if (gDrawingMode == 39) {
    // A macro waits for a point: it resumes, without a redraw afterwards.
    gDoubleBuffered = 0;
    try {
      MacroInterpreter();
    } catch (...) {
      if (gMacroRunning) EndRun();
    }
    gDoubleBuffered = 1;
    return;
  }

  gMacroDialogOpen = false;
  if (gMacroShowMacroPanel) gMacroShowMacroPanel(true);
  Host().panelmodusein();
  Host().pause(5);
  gMacroAbort = false;
  gMacroSuspended = false;
  gMacroObjectRequest = 0;
  gMacroWantsArc = 0;
  gMacroGrouping = false;
  gMacroSubroutineNames.clear();
  gMacroErrorLine = 0;
  gMacroRunning = true;
  try {
    const int64_t start = platform::TickCount();
    if (!MakeProgramList()) {
      MacroError(6, gMacroFile);
      EndRun();
      gDoubleBuffered = 1;
      return;
    }
    ForgetTokenInfo();
    RebuildMacroCommandWords();
    gMacroRunTime = SecondsText(platform::TickCount() - start);
    gDoubleBuffered = 0;
    MacroInterpreter();
    gDoubleBuffered = 1;
    gMacroRunTime = SecondsText(platform::TickCount() - start);
    Host().Figurzeichnen();
  } catch (...) {
    // Whatever broke the run, the window must not stay locked.
    gDoubleBuffered = 1;
    if (gMacroRunning) EndRun();
  }
  gDoubleBuffered = 1;
}

void RunMacroSource(const std::vector<std::string>& lines) {
  gMacroSource = lines;
  MacroRunEntry(true);
}

void RunMacroFile(const std::string& path) {
  gMacroFile = path;
  gMacroSavedFolder = gMacroFolder;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  gMacroFolder = folder;
  gMacroProgramBackup = gMacroProgram;
  Host().pause(1);
  MacroRunEntry(false);
}

// ---------------------------------------------------------------------------
// Resumption

namespace {
QTimer* ResumeTimer() {
  static QTimer* timer = [] {
    auto* t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setInterval(100);
    QObject::connect(t, &QTimer::timeout, [] { MacroResumeTimerFired(); });
    return t;
  }();
  return timer;
}
}  // namespace

void MacroResume() {
  if (gMacroSuspended) ResumeTimer()->start();
  RebuildMacroCommandWords();
}

bool MacroResumePending() { return gMacroSuspended && ResumeTimer()->isActive(); }

void MacroResumeTimerFired() {
  ResumeTimer()->stop();
  MacroRunEntry(false);
}

void MacroAbortClick() {
  gMacroAbort = true;
  if (gDrawingMode == 39) EndLineTool();
}

void CloseMacroFiles() {
  if (gMacroReadFile.is_open()) gMacroReadFile.close();
  gMacroReadFile.clear();
  gMacroReadOpen = false;
  CloseMacroWriteFile();
}

// The hooks the point input calls.
void ResumeWaitingMacro() { MacroResume(); }
void HandBackToWaitingMacro() {
  // A macro run from the editor in debug mode closed the editor for the
  // pick: the editor comes back, and its showing resumes the macro. One the
  // run keeps hidden stays so.
  if (gMacroFile.empty() && MacroEditorMade() && !MacroEditor().isVisible() && !MacroEditorAside())
    OpenMacroEditor();
  else
    MacroResume();
}
