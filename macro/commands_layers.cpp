// The drawing organisation as a macro reaches it: layers and sub-layers, the
// sheet size and the dimension profile. The commands drive the program's own
// layer tables, menus and boxes, so their effects stay after the run.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "annotation/dimstyledialog.h"
#include "commands/layercommands.h"
#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "macro/executor.h"
#include "macro/graphics.h"
#include "macro/interpreter.h"
#include "macro/runtimedialogs.h"
#include "macro/translator.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"
#include "state/window.h"

// The predefined variables that describe the sheet and the scale, after a
// change of layer or sheet.
void MacroUpdateSheetVariables() {
  const double q = EffectiveScale(0);
  const double f = gUnitFactor * q;
  auto set = [](const char* name, double v) {
    MacroSetVariable(name, MacroNumberText(std::isfinite(v) ? v : 0.0));
  };
  set("workb", gSheetWidth * f);
  set("workh", gSheetHeight * f);
  set("paperleft", (gSheetLeft - gUserOriginX) * f);
  set("paperright", (gSheetLeft + gSheetWidth - gUserOriginX) * f);
  set("papertop", (gUserOriginY - gSheetTop) * f);
  set("paperbottom", (gUserOriginY - gSheetTop - gSheetHeight) * f);
  set("maßstab", q);
}

namespace {

constexpr int kSlots = 64;

// The menus, boxes and command states after the current layer or sub-layer
// changed in the tables.
void ShowLayers() {
  RefreshLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
}

void CreateLayer(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const std::string name = MacroTop(1);
  const double scale = MacroNumber(MacroTop(0));
  MacroPop(2);
  int found = 0;
  if (!name.empty())
    for (int k = 1; k <= kSlots; ++k)
      if (gLayerNames[k] == name) found = k;
  if (found) {
    if (gCurrentLayer >= 1 && gCurrentLayer <= kSlots) gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
    gCurrentLayer = static_cast<uint8_t>(found);
    gCurrentSubLayer = gActiveSubLayer[found] == 0 ? 1 : gActiveSubLayer[found];
    ShowLayers();
    fixstatus();
    MacroUpdateSheetVariables();
    return;
  }
  int slot = 0;
  for (int k = 1; k <= kSlots && !slot; ++k)
    if (gLayerNames[k].empty()) slot = k;
  if (!slot) {
    MacroError(25, w);
    return;
  }
  if (gCurrentLayer >= 1 && gCurrentLayer <= kSlots) gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
  gLayerNames[slot] = name.empty() ? "Ebene " + std::to_string(slot) : name;
  gCurrentLayer = static_cast<uint8_t>(slot);
  for (int j = 1; j <= kSlots; ++j) gSubLayerNames[slot][j].clear();
  gSubLayerNames[slot][1] = "Unterebene 1";
  gCurrentSubLayer = 1;
  gActiveSubLayer[slot] = 1;
  gLayerScale[slot] = scale;
  gDrawingChanged = 1;  // the layer is kept in the drawing file
  MacroUpdateSheetVariables();
  ShowLayers();
}

void CreateSubLayer(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string name = MacroTop();
  MacroPop();
  if (gCurrentLayer < 1 || gCurrentLayer > kSlots) MacroFail();
  std::string* names = gSubLayerNames[gCurrentLayer];
  int found = 0;
  if (!name.empty())
    for (int j = 1; j <= kSlots; ++j)
      if (names[j] == name) found = j;
  if (!found) {
    for (int j = 1; j <= kSlots && !found; ++j)
      if (names[j].empty()) found = j;
    if (!found) {
      MacroError(26, w);
      return;
    }
    names[found] = name.empty() ? "Unterebene " + std::to_string(found) : name;
    gDrawingChanged = 1;
  }
  gCurrentSubLayer = static_cast<uint8_t>(found);
  gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
  ShowLayers();
}

void SetFormat(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  double width = 0, height = 0;
  const bool numbers = platform::TryStrToFloatAnySeparator(MacroTop(1), width) &&
                       platform::TryStrToFloatAnySeparator(MacroTop(0), height);
  MacroPop(2);
  if (!numbers) return;
  const double sheetWidth = double(platform::Round(MacroWorldLength(width)));
  const double sheetHeight = double(platform::Round(MacroWorldLength(height)));
  // A sheet must fit the workspace's numbers.
  if (!(std::fabs(sheetWidth) < 1e9 && std::fabs(sheetHeight) < 1e9)) MacroFail();
  // The drawing file keeps each side in 16 bits: a larger sheet is refused.
  if (sheetWidth < 1 || sheetHeight < 1 || sheetWidth > kLargestSheetMm ||
      sheetHeight > kLargestSheetMm) {
    MacroError(5, w);
    return;
  }
  const int32_t before[4] = {gSheetWidth, gSheetHeight, gSheetLeft, gSheetTop};
  gSheetWidth = static_cast<int32_t>(sheetWidth);
  gSheetHeight = static_cast<int32_t>(sheetHeight);
  gSheetLeft = static_cast<int32_t>(platform::Round(gWorkspaceWidth / 2.0 - gSheetWidth / 2.0));
  gSheetTop = static_cast<int32_t>(platform::Round(gWorkspaceHeight / 2.0 - gSheetHeight / 2.0));
  // The sheet is kept in the drawing file.
  const int32_t after[4] = {gSheetWidth, gSheetHeight, gSheetLeft, gSheetTop};
  if (!std::equal(before, before + 4, after)) gDrawingChanged = 1;
  setblatt();
  MacroUpdateSheetVariables();
  Host().Figurzeichnen();
}

void SetMasProfile(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  std::string name = MacroTop();
  MacroPop();
  if (MacroUpper(name).find(".KRB") == std::string::npos) name += ".KRB";
  std::vector<std::string> found;
  if (!gMacroFolder.empty()) MacroFindAllFiles(gMacroFolder + name, found);
  if (found.empty()) MacroFindAllFiles(gProgramFolder + name, found);
  if (found.empty()) {
    MacroError(31, name);
    return;
  }
  // The dimension-style dialog loads the profile and stores it as the
  // current dimension settings and the default, unseen; a file it cannot
  // read changes nothing and stops the macro.
  if (!ApplyDimensionProfile(found.front())) MacroError(32, found.front());
}

}  // namespace

const TMacroCommandEntry kMacroLayerCommands[] = {
    {"CREATELAYER", CreateLayer},
    {"CREATESUBLAYER", CreateSubLayer},
    {"SETFORMAT", SetFormat},
    {"SETMASPROFILE", SetMasProfile},
};
const size_t kMacroLayerCommandCount = std::size(kMacroLayerCommands);
