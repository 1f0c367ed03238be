// Symbols at the current point, the symbol information with its data masks,
// and the bill of materials.
#include <QString>
#include <cmath>

#include "files/symbolfile.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "macro/executor.h"
#include "macro/graphics.h"
#include "macro/interpreter.h"
#include "macro/runtimedialogs.h"
#include "macro/symbolservices.h"
#include "macro/translator.h"
#include "platform/numbers.h"
#include "state/folders.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"
#include "state/window.h"

namespace {

// Places symbol files in the drawing, handles data masks and the information fields of symbols,
// and makes and queries bills of materials. LOADSYM works on the global selection, measuring it
// again after each change. The other commands mostly pass through the callbacks in
// gMacroSymbolServices, each tested before its call, so that an unset one merely has no effect.
// Names are compared through FieldUpper, which also folds letters beyond ASCII such as umlauts.
// CREATESYMLIST has to come before GETLISTINFO, which reads the grid it leaves in
// gMacroBillOfMaterials.
std::string FieldUpper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

// The kinds a bill of materials can be made of.
std::vector<std::string> ListKinds() {
  std::vector<std::string> kinds{"Alle Symbole", "Alle benannten Gruppen"};
  if (gMacroSymbolServices.MaskNames)
    for (const std::string& mask : gMacroSymbolServices.MaskNames()) kinds.push_back(mask);
  return kinds;
}

// The last of the names equal to name without regard to case, "" for none.
std::string FindName(const std::vector<std::string>& names, const std::string& name) {
  std::string found;
  for (const std::string& n : names)
    if (FieldUpper(n) == FieldUpper(name)) found = n;
  return found;
}

// ---- LOADSYM

// The symbol folder: the program folder's "Symbole/" unless set.
std::string SymbolFolder() {
  return gSymbolFolder.empty() ? gProgramFolder + "Symbole/" : gSymbolFolder;
}

// The full operand order is width, height, angle, name, mode, with the mode on top. Size and angle
// are present only if the mode asks for them: mode 3 takes both, mode 2 just the angle.
void LoadSym(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  std::string name = MacroTop(1);
  const std::string modeText = MacroTop(0);
  MacroPop(2);
  if (MacroUpper(name).find(".KRS") == std::string::npos) name += ".KRS";
  std::vector<std::string> found;
  // The macro's folder is searched before the symbol folder, and the first file found is used.
  MacroFindAllFiles((gMacroFolder.empty() ? gProgramFolder : gMacroFolder) + name, found);
  if (found.empty()) MacroFindAllFiles(SymbolFolder() + name, found);
  if (found.empty()) {
    MacroError(20, name);
    return;
  }
  int32_t mode = 0;
  // An unreadable mode counts as 0: neither angle nor size is taken from the stack.
  if (!MacroTryWhole(modeText, mode)) mode = 0;
  // Mode 1 is size, 2 angle, 3 both, 4 stretched size, 5 angle with stretched size.
  const bool hasAngle = mode == 2 || mode == 3 || mode == 5;
  const bool hasSize = mode == 1 || mode == 3 || mode == 4 || mode == 5;
  const bool stretch = mode == 4 || mode == 5;
  double angle = 0, width = 0, height = 0;
  bool sized = hasSize, missing = false;
  if (hasAngle) {
    if (gMacroStack.empty()) {
      // A missing operand does not stop the command. The symbol is placed without it, and the
      // error follows at the very end.
      missing = true;
    } else {
      if (!platform::TryStrToFloatAnySeparator(MacroTop(), angle)) angle = 0;
      MacroPop();
    }
  }
  if (hasSize) {
    if (gMacroStack.size() < 2) {
      missing = true;
      sized = false;
    } else {
      // If either number is unreadable the symbol keeps its size, but both entries are still
      // removed.
      sized = platform::TryStrToFloatAnySeparator(MacroTop(1), width) &&
              platform::TryStrToFloatAnySeparator(MacroTop(0), height);
      MacroPop(2);
      width = MacroWorldLength(width);
      height = MacroWorldLength(height);
    }
  }
  // The rotation of the coordinate system is added in every mode, so even a symbol loaded without
  // an angle may be turned below.
  angle += gCoordinateRotation;

  gBusy = 1;
  // The path is handed over in this global, so it must be set before LoadSymbolFile runs.
  gSymbolOpenFileName = found.front();
  LoadSymbolFile();
  ComputeSelectionExtentsQuiet();
  const double layerScale = EffectiveScale(0);
  // A symbol scale of 0 is taken as 100. With a file scale of 100 and a layer scale of 50 the
  // selection grows by the factor 2.
  const double fileScale = gSymbolScale == 0 ? 100.0 : gSymbolScale;
  if (layerScale != fileScale && layerScale != 0) {
    ScaleSelection(fileScale / layerScale, fileScale / layerScale);
    ComputeSelectionExtentsQuiet();
  }
  if (sized && width != 0 && height != 0) {
    const double dx = gSelectionMaxX - gSelectionMinX, dy = gSelectionMaxY - gSelectionMinY;
    // A symbol without width or height, such as a single horizontal line, is not sized, since its
    // extent would be a zero divisor.
    if (dx > 0 && dy > 0) {
      double fx = width / dx, fy = height / dy;
      // Without stretching, the smaller factor serves both directions, so the symbol fits inside
      // the box undistorted: 40 by 20 into 80 by 80 gives factors 2 and 4, and 2 is used.
      if (!stretch) fx = fy = std::min(fx, fy);
      ScaleSelection(fx, fy);
      ComputeSelectionExtentsQuiet();
    }
  }
  // Turning comes after sizing, so width and height refer to the unturned symbol.
  if (angle != 0) {
    RotateSelection(false, 0, 0, angle);
    ComputeSelectionExtentsQuiet();
  }
  // The symbol's origin lands on the current point, wherever that is (a
  // coordinate of 0 included).
  MoveSelection(gMacroPointX, gMacroPointY);
  ComputeSelectionExtentsQuiet();
  // The extents divided by the zoom, widened by 10 on each side.
  gRedrawRect = {static_cast<int32_t>(platform::Round(gSelectionMinX / gZoom)) - 10,
                 static_cast<int32_t>(platform::Round(gSelectionMinY / gZoom)) - 10,
                 static_cast<int32_t>(platform::Round(gSelectionMaxX / gZoom)) + 10,
                 static_cast<int32_t>(platform::Round(gSelectionMaxY / gZoom)) + 10};
  SelectionChanged();
  gBusy = 0;
  Host().Figurzeichnen();
  if (missing) MacroError(1, w);
}

// ---- Data masks and symbol information

void CreateMask(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const int32_t n = MacroWhole(MacroTop());
  if (n < 0 || gMacroStack.size() - 1 < size_t(n)) {
    MacroError(1, w);
    return;
  }
  const std::string name = MacroTop(1);
  MacroPop(2);
  std::vector<std::string> labels;
  for (int32_t i = 1; i <= n; ++i) {
    // The test above counts the name as an entry too, so the stack can still run out one label
    // early.
    if (gMacroStack.empty()) MacroFail();
    // Labels after the tenth are removed from the stack but not kept.
    if (i <= 10) labels.push_back(MacroTop());
    MacroPop();
  }
  if (gMacroSymbolServices.CreateMask) gMacroSymbolServices.CreateMask(name, labels);
}

// The name is replaced by "1" or "0"; an unknown name is an answer here, not an error.
void SetMask(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string kind = FindName(ListKinds(), MacroTop());
  if (kind.empty()) {
    MacroTop() = "0";
    return;
  }
  if (gMacroSymbolServices.ChooseListKind) gMacroSymbolServices.ChooseListKind(kind);
  MacroTop() = "1";
}

// Unlike SETMASK this accepts masks only, not the two fixed kinds, and an unknown name is error
// 14.
void SetSymMask(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const std::string file = MacroTop(1), mask = MacroTop(0);
  MacroPop(2);
  const std::string found =
      FindName(gMacroSymbolServices.MaskNames ? gMacroSymbolServices.MaskNames()
                                              : std::vector<std::string>{},
               mask);
  if (found.empty()) {
    MacroError(14, mask);
    return;
  }
  if (gMacroSymbolServices.SetSymbolMask) gMacroSymbolServices.SetSymbolMask(file, found);
}

// The labels and values of a symbol's information fields (empty when there
// is none).
bool ReadInfo(const std::string& file, std::vector<std::string>& labels,
              std::vector<std::string>& values) {
  labels.assign(10, "");
  values.assign(10, "");
  if (!gMacroSymbolServices.ReadSymbolInfo) return false;
  const bool ok = gMacroSymbolServices.ReadSymbolInfo(file, labels, values);
  // The service may have changed the lengths; bringing both back to ten lets callers use one index
  // for labels and values.
  labels.resize(10);
  values.resize(10);
  return ok;
}

// All fields are read, the ones with a matching label are changed, and the whole set is written
// back, because the service takes the values together.
void SetSymInfo(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  const std::string file = MacroTop(2), field = MacroTop(1), value = MacroTop(0);
  MacroPop(3);
  std::vector<std::string> labels, values;
  ReadInfo(file, labels, values);
  for (size_t k = 0; k < labels.size(); ++k)
    if (FieldUpper(labels[k]) == FieldUpper(field)) values[k] = value;
  if (gMacroSymbolServices.WriteSymbolInfo) gMacroSymbolServices.WriteSymbolInfo(file, values);
}

void GetSymInfo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const std::string file = MacroTop(1), field = MacroTop(0);
  MacroPop(2);
  std::vector<std::string> labels, values;
  ReadInfo(file, labels, values);
  // "-" stands for a field that was not found, which keeps it apart from a field with an empty
  // value.
  std::string result = "-";
  for (size_t k = 0; k < labels.size(); ++k)
    if (!labels[k].empty() && FieldUpper(labels[k]) == FieldUpper(field)) result = values[k];
  MacroPush(result);
}

// ---- Bills of materials

void CreateSymList(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string name = MacroTop();
  MacroPop();
  const std::string kind = FindName(ListKinds(), name);
  if (kind.empty()) {
    // Clearing the flag makes a later GETLISTINFO report error 16 rather than answer from an
    // earlier list.
    gMacroListCreated = false;
    MacroError(15, name);
    return;
  }
  gMacroListCreated = true;
  gMacroBillOfMaterials =
      gMacroSymbolServices.MakeList ? gMacroSymbolServices.MakeList(kind)
                                    : std::vector<std::vector<std::string>>{};
  // The grid always has its header row and its empty last row.
  while (gMacroBillOfMaterials.size() < 2) gMacroBillOfMaterials.emplace_back();
  // Header and last row are not counted: a grid of 5 rows gives 3.
  MacroPush(MacroIntText(int64_t(gMacroBillOfMaterials.size()) - 2));
}

void GetListInfo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const std::string column = MacroTop(1), rowText = MacroTop(0);
  MacroPop(2);
  if (!gMacroListCreated) {
    MacroError(16, w);
    return;
  }
  const auto& grid = gMacroBillOfMaterials;
  int col = -1;
  // This word always means column 1, whatever the header says; other names are looked up in the
  // first 12 header cells.
  if (FieldUpper(column) == "SYMBOLNAME") {
    col = 1;
  } else if (!grid.empty()) {
    for (int c = 0; c < 12 && c < int(grid[0].size()); ++c)
      if (FieldUpper(grid[0][c]) == FieldUpper(column)) col = c;
  }
  if (col < 0) {
    MacroError(17, column);
    return;
  }
  // The size is made signed before the subtraction, so a grid of fewer than 2 rows cannot wrap to
  // a huge count.
  if (int64_t(grid.size()) - 2 < 1) {
    MacroError(19, w);
    return;
  }
  int32_t row = 0;
  // The row indexes the grid directly: 0 is the header and 1 the first entry.
  if (!MacroTryWhole(rowText, row) || row < 0 || row >= int32_t(grid.size())) {
    MacroError(18, w);
    return;
  }
  const auto& cells = grid[row];
  // A row may be shorter than the header; its absent cells read as empty.
  MacroPush(col < int(cells.size()) ? cells[col] : std::string());
}

}  // namespace

const TMacroCommandEntry kMacroSymbolCommands[] = {
    {"LOADSYM", LoadSym},       {"CREATEMASK", CreateMask},       {"SETMASK", SetMask},
    {"SETSYMMASK", SetSymMask}, {"SETSYMINFO", SetSymInfo},       {"GETSYMINFO", GetSymInfo},
    {"CREATESYMLIST", CreateSymList}, {"GETLISTINFO", GetListInfo},
};
const size_t kMacroSymbolCommandCount = std::size(kMacroSymbolCommands);
