// The colour palette: its file and the colour choices of its cells.
#include "commands/palette.h"

#include <QFile>
#include <algorithm>

#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/counts.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// A palette file starts with the length byte 5, these five letters, two zero bytes and the number
// of colours; then each colour follows in four bytes. With 45 colours SavePaletteFile writes 9 +
// 180 = 189 bytes. LoadPaletteFile must stay in step with this layout.
constexpr char kHeader[] = "VXPAL";
const char* const kMsgNoPalette = "Die gewählte Datei ist keine gültige Farbpalette.";

// Writes the lowest byte first on every machine: 0x00112233 becomes 33 22 11 00. The shifts are
// done unsigned, so negative values keep their bit pattern.
void PutI32(QByteArray& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int b = 0; b < 4; ++b) out.append(static_cast<char>((u >> (8 * b)) & 0xFF));
}

int32_t GetI32(const QByteArray& in, int at) {
  uint32_t u = 0;
  // The step through uint8_t matters where char is signed: a byte 0xFF would otherwise widen to
  // 0xFFFFFFFF and overwrite the other bytes. The caller makes sure that four bytes exist from at
  // on.
  for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + b])) << (8 * b);
  return static_cast<int32_t>(u);
}

// Mode 901 around the kernel's colour routines: filled shapes then take a
// colour by their area and outline.
class AssignMode {
 public:
  AssignMode() : saved_(gDrawingMode) { gDrawingMode = kModeAssignColour; }
  ~AssignMode() {
    // Ends the sharing of the undo copy, so that the next command takes its own.
    gUndoCopyMade = 0;
    gDrawingMode = saved_;
  }
  AssignMode(const AssignMode&) = delete;
  AssignMode& operator=(const AssignMode&) = delete;

 private:
  int saved_;
};

bool SomethingPicked() { return gSelectionPresent == 1 || gSingleObjectMode == 1; }

}  // namespace

bool SavePaletteFile(const std::string& path) {
  QByteArray out;
  out.append(static_cast<char>(5));
  out.append(kHeader, 5);
  out.append(2, '\0');
  out.append(static_cast<char>(45));
  for (int n = 1; n <= 45; ++n) PutI32(out, gPaletteColours[n]);
  std::string reason;
  if (platform::WriteFileSafely(path, {reinterpret_cast<const uint8_t*>(out.constData()), static_cast<size_t>(out.size())},
                                &reason))
    return true;
  platform::ShowMessage(platform::MsgType::Error,
                        "Die Farbpalette \"" + path + "\" konnte nicht gespeichert werden: " + reason);
  return false;
}

TPaletteLoad LoadPaletteFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return TPaletteLoad::Missing;
  // Enough for the largest number the count byte can state, 255 colours, and one byte more, by
  // which a longer file is noticed.
  const QByteArray in = file.read(kPaletteFileHeaderSize + 255 * 4 + 1);
  const bool header = in.size() >= kPaletteFileHeaderSize && in[0] == 5 && in.mid(1, 5) == kHeader;
  // Read unsigned, so a count of 200 does not turn into -56. A wrong header gives 0 and is refused
  // below.
  const int stated = header ? static_cast<uint8_t>(in[8]) : 0;
  const int count = std::min(stated, 45);
  // The whole file is checked before a colour changes.
  if (!header || in.size() < kPaletteFileHeaderSize + 4 * count) {
    platform::ShowMessage(platform::MsgType::Error, kMsgNoPalette, platform::MsgButtons::Ok);
    return TPaletteLoad::NotAPalette;
  }
  // With fewer than 45 colours in the file, the remaining cells keep what they had.
  for (int n = 1; n <= count; ++n) gPaletteColours[n] = GetI32(in, kPaletteFileHeaderSize + 4 * (n - 1));
  // A file longer or shorter than its count says is damaged (a damaged count
  // or colours missing at the end): what was read stays, and the user is told.
  if (in.size() != kPaletteFileHeaderSize + 4 * stated)
    platform::ShowMessage(platform::MsgType::Warning,
                          "Die Farbpalette \"" + path + "\" ist beschädigt: Die Datei hat " +
                              std::to_string(in.size()) + " Bytes statt der " +
                              std::to_string(kPaletteFileHeaderSize + 4 * stated) + ", die sie für " +
                              platform::Counted(stated, "Farbe", "Farben") + " haben müsste. " +
                              platform::ReadCount(count, "Farbe", "Farben") + ".");
  // A file whose size does not fit its count still counts as loaded if the colours to be read were
  // all there. A count of 60 in a file with 45 colours gives the warning and this result, whereas
  // a count of 45 with fewer colours was refused above.
  return TPaletteLoad::Loaded;
}

// Looks the button up by its exact name. For a name not in the table it returns false and leaves
// state as the caller passed it.
bool PaletteStateForGroup(const std::string& button, bool fillBorder, bool textureFill,
                          TPaletteState& state) {
  struct Row {
    const char* name;
    char line, fill;  // '1' on, '0' off, 'r' the border box, 't' off with a texture fill
    TPaletteGroup group;
  };
  static const Row rows[] = {
      {"Toolbutton158", '1', '1', TPaletteGroup::Drawing}, {"Toolbutton23", '0', '0', TPaletteGroup::Drawing},
      {"Toolbutton159", '0', '0', TPaletteGroup::Drawing}, {"Toolbutton160", '0', '0', TPaletteGroup::Drawing},
      {"Toolbutton161", '1', '0', TPaletteGroup::Drawing}, {"SpeedButton59", '1', '0', TPaletteGroup::Drawing},
      {"Toolbutton163", 'r', 't', TPaletteGroup::Drawing}, {"Toolbutton165", '1', '0', TPaletteGroup::Drawing},
      {"Toolbutton166", '1', '0', TPaletteGroup::Drawing}, {"Toolbutton164", '1', '1', TPaletteGroup::Drawing},
      {"Toolbutton35", '0', '0', TPaletteGroup::Drawing},  {"Toolbutton162", '1', '1', TPaletteGroup::Text},
      {"Toolbutton167", '1', '0', TPaletteGroup::Dimension}, {"Toolbutton76", '1', '1', TPaletteGroup::Drawing},
  };
  for (const Row& r : rows) {
    if (button != r.name) continue;
    state.line = r.line == 'r' ? fillBorder : r.line == '1';
    state.fill = r.fill == 't' ? !textureFill : r.fill == '1';
    state.group = r.group;
    return true;
  }
  return false;
}

// Returns the global itself, so that PaletteCellClick can assign through the call. The Drawing
// group falls to the default.
int32_t& GroupLineColour(TPaletteGroup group) {
  switch (group) {
    case TPaletteGroup::Text: return gTextPrimaryColour;
    case TPaletteGroup::Dimension: return gDimColour;
    default: return gCurrentColour;
  }
}

int32_t& GroupFillColour(TPaletteGroup group) {
  switch (group) {
    case TPaletteGroup::Text: return gTextSecondaryColour;
    case TPaletteGroup::Dimension: return gDimSecondColour;
    default: return gFillColour;
  }
}

void AssignColoursToSelection(bool line, bool fill, int32_t lineColour, int32_t fillColour) {
  if (!SomethingPicked() || (!line && !fill)) return;
  // In single-object mode the object's extents are brought up to date before the kernel routines
  // work on it.
  if (gSingleObjectMode == 1) ComputeCurrentObjectExtents();
  {
    AssignMode mode;
    // The kernel routines share the one undo copy the first of them takes.
    if (line) {
      // It gives the selection the current line colour: the colour assigned
      // stands in for it meanwhile (the panel of the dimension or text group
      // assigns that group's colour).
      const int32_t keptLine = gCurrentColour;
      gCurrentColour = lineColour;
      ApplyColourToSelection();
      gCurrentColour = keptLine;
      // Tells the routines that follow that the undo copy exists. A second copy would hold the
      // half-changed selection, and one undo would no longer take back the whole assignment.
      gUndoCopyMade = 1;
    }
    // A side that is not assigned is passed as -1.
    SetGradientColoursOfSelection(line ? lineColour : -1, fill ? fillColour : -1);
    gUndoCopyMade = 1;
    if (fill) ApplyPaletteColourToSelection(fillColour);
  }
  // The block above has ended, so the former drawing mode is back before the drawing is shown
  // again.
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void PaletteCellClick(int n, bool fill, TPaletteGroup group) {
  if (n < 1 || n > 45) return;
  // The chosen colour passes through the current colours for every group. For text and dimensions
  // it is then stored in the group's own colour and these kept values return, so a click there
  // does not change the colours for drawing.
  const int32_t keptLine = gCurrentColour, keptFill = gFillColour;
  if (fill) {
    gFillColour = gPaletteColours[n];
    gFillColourPanelShown = 1;
  } else {
    gCurrentColour = gPaletteColours[n];
    gLineColourPanelShown = 1;
  }
  AssignColoursToSelection(!fill, fill, gCurrentColour, gFillColour);
  // Needed besides the destructor of AssignMode, as AssignColoursToSelection returns early when
  // nothing is picked.
  gUndoCopyMade = 0;
  if (group == TPaletteGroup::Drawing) return;
  if (fill) GroupFillColour(group) = gFillColour;
  else GroupLineColour(group) = gCurrentColour;
  gCurrentColour = keptLine;
  gFillColour = keptFill;
}

// The two current colours change places even when nothing is picked; only the exchange on objects
// and the redraw depend on a selection.
void SwapCurrentColours() {
  std::swap(gCurrentColour, gFillColour);
  if (!SomethingPicked()) return;
  if (gSingleObjectMode == 1) ComputeCurrentObjectExtents();
  {
    AssignMode mode;
    SwapColoursOfSelection();
  }
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}
