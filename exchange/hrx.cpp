// HRX drawing files: reader and writer.
#include "exchange/hrx.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "exchange/importsnapshot.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "platform/binstream.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/safefile.h"

namespace {

// Turns the binary HRX format into drawing objects and back. Reading loads the file into memory,
// checks the magic, takes a snapshot of the drawing, then goes through a fixed header (sheet,
// pens, layers, dimension style) and a run of tagged records up to 'Z'. Colour, layer, pen and
// line style are records of their own that set globals for the objects after them, so the order of
// records carries meaning. Damage is thrown as an exception, and the snapshot then puts the
// drawing back. The writer emits the header fields in the order the reader takes them, so both
// sides have to change together.
constexpr const char* kNoDrawing = "Datei enthält keine gültige Zeichnung oder ist defekt!";
// Upper limit for the points of one record, checked before they go into gPointX and gPointY; the
// 16-bit count in the file could reach 65535.
constexpr int kHrxMaxPoints = 32000;

// Thrown from any depth of the reading code. It derives from std::exception, so the single catch
// block in ReadHrxFile takes it and rolls the drawing back.
struct HrxDamaged : std::runtime_error {
  HrxDamaged() : std::runtime_error("hrx damaged") {}
};

// Wraps the binary reader so that a failed read throws instead of handing back a value. The
// reading code can therefore use a result at once, without testing it.
class In {
 public:
  explicit In(const std::vector<uint8_t>& data) : r_(data.data(), data.size()) {}
  uint8_t U8() { return Check(r_.ReadU8()); }
  uint16_t U16() { return Check(r_.ReadU16()); }
  int32_t I32() { return Check(r_.ReadI32()); }
  double F32() { return Finite(Check(r_.ReadFloat())); }
  double F64() { return Finite(Check(r_.ReadDouble())); }
  std::string Str() { return Check(r_.ReadShortString()); }
  void Skip(std::size_t n) {
    if (!r_.Skip(n)) throw HrxDamaged();
  }
  std::string Bytes(std::size_t n) {
    // The length comes from the file, so it is compared with the bytes left before anything is
    // fetched.
    if (n > r_.Remaining()) throw HrxDamaged();
    const auto s = r_.ReadBytes(n);
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
  }
  std::size_t Remaining() const { return r_.Remaining(); }
  std::size_t Position() const { return r_.Position(); }
  std::size_t Size() const { return r_.Size(); }

 private:
  template <typename T>
  T Check(T v) {
    // The read has already run when Check receives its value, so the ok flag tells whether that
    // read succeeded.
    if (!r_.ok()) throw HrxDamaged();
    return v;
  }
  // Both F32 and F64 pass through here, so widths, factors and angles obey the limit as well as
  // coordinates: 2e9, infinity and NaN all count as damage.
  static double Finite(double v) {
    // Coordinates beyond this lie outside any drawing.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw HrxDamaged();
    return v;
  }
  platform::BinaryReader r_;
};

// Gives an object just added a bare outline. The records for arcs, polygons, splines and curves
// hold no hatch or texture, so these are cleared here instead of staying as the Add function left
// them.
void PlainArea(int32_t i) {
  SetOutlineFlag(i, 0);
  SetHatchName(i, "");
  SetTexture(i, 0, 0, 0);
}

}  // namespace

// Works in two stages: a file that cannot be opened or lacks the magic is refused before the
// drawing is touched; after that, damage ends in the catch block, which restores the snapshot. A
// picture that cannot be read does not fail the load, it adds a line to the closing message.
bool ReadHrxFile(const std::string& path) {
  gLoadFailed = 0;
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    gLoadFailed = 1;
    platform::ShowMessage(platform::MsgType::Error, "Die Datei " + path + " kann nicht geöffnet werden.");
    return false;
  }
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Nine bytes are the smallest header: the four compared here and five more that are skipped
  // below without a look.
  if (data.size() < 9 || data[0] != 3 || data[1] != 'H' || data[2] != 'R' || data[3] != 'X') {
    gLoadFailed = 1;
    platform::ShowMessage(platform::MsgType::Error, kNoDrawing);
    return false;
  }
  TImportSnapshot snap;
  // Has to come before the sheet, pens, layers and objects are changed, since the rollback can
  // give back only what was there at this moment.
  snap.Take();
  const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
  In in(data);
  // Group begins without their end so far. It guards against an end with no begin and tells how
  // many groups must be closed after the last record.
  int openGroups = 0;
  // What the user is told of pictures not taken whole.
  std::vector<std::string> pictureNotes;
  try {
    in.Skip(9);
    in.Str();  // description
    const int paperW = in.U16(), paperH = in.U16();
    const uint8_t orientation = in.U8();
    const int m1 = in.U16(), m2 = in.U16(), m3 = in.U16(), m4 = in.U16();
    // With the orientation mark set the stored sides are exchanged: 297 by 210 with mark 1 and no
    // margins gives w = 210 and h = 297. The third and fourth margins reduce the width, the first
    // two the height.
    const int w = (orientation != 0 ? paperH : paperW) - m3 - m4;
    const int h = (orientation != 0 ? paperW : paperH) - m1 - m2;
    // The margins are unsigned and may add up to more than the paper; a sheet without area is
    // refused before it is taken over.
    if (w <= 0 || h <= 0) throw HrxDamaged();
    Host().SetStatusText("  Zeichnung öffnen...");
    Host().ShowFileProgress(0, 0);
    TakeOverImportSheet(w, h);
    const int pens = in.U8();
    for (int p = 1; p <= pens; ++p) {
      const double width = in.F64();
      // The width is read even when it is not used, to keep the place in the file. Pens above 8
      // and negative widths change nothing; 0.25 is stored as 2500.
      if (p <= 8 && width >= 0) gPenWidths[p] = static_cast<int32_t>(std::lround(width * 10000));
    }
    // Opened, the file's layers replace the drawing's; added, the drawing's
    // named layers stay.
    if (gAddingDrawing == 0) ClearAllLayers();
    gLayerDisplayMode = 1;
    const int layers = in.U16();
    for (int i = 1; i <= layers; ++i) {
      const std::string name = in.Str();
      // These two bytes are where the writer puts the shown and protected marks of the layer; they
      // are not taken over.
      in.Skip(2);
      // Placed after the reads, so that a layer beyond the 64 of the drawing is still consumed and
      // the following fields stay aligned.
      if (i > 64) continue;
      NameImportLayer(i, name.empty() ? "Ebene " + std::to_string(i) : name);
    }
    const uint8_t active = in.U8();
    // Clamped because the number is used as an index into gLayerNames in the next line: 0 becomes
    // 1 and 200 becomes 64.
    gCurrentLayer = static_cast<uint8_t>(std::clamp<int>(active, 1, 64));
    // The active number may point at a layer that has no name, such as 10 in a file with three
    // layers; layer 1 then becomes current, and the next line gives it a name if it has none.
    if (gLayerNames[gCurrentLayer].empty()) gCurrentLayer = 1;
    if (gLayerNames[1].empty()) NameImportLayer(1, "Ebene 1");
    gCurrentSubLayer = 1;
    // Steps over a 16-bit field and 18 colours of four bytes each, the palette in the writer's
    // layout, so the palette of the drawing stays as it is.
    in.Skip(2 + 18 * 4);
    // The dimension block.
    const uint8_t unit = in.U8();
    const double factor = in.F64();
    // The unit number is an index into kUnits: 3 gives "m". A number outside 1 to 8 leaves the
    // unit of the drawing unchanged, just as a factor or scale that is not above zero is ignored.
    if (unit >= 1 && unit <= 8) {
      static const char* const kUnits[] = {"", "mm", "cm", "m", "km", "in", "ft", "yd", "mls"};
      gUnitIndex = unit;
      gUnitName = kUnits[unit];
    }
    if (factor > 0) gUnitFactor = factor;
    in.U8();  // manual text position
    // Choices with a limited range are cut to their highest value here, so a 7 becomes 3; the
    // plain marks below are taken as they come.
    DimensionWorkingSet.Terminator = static_cast<uint8_t>(std::min<int>(in.U8(), 3));
    DimensionWorkingSet.Decimals = static_cast<uint8_t>(std::min<int>(in.U8(), 4));
    DimensionWorkingSet.PlusMinusSign = in.U8();
    DimensionWorkingSet.ToleranceNotRaised = in.U8();
    DimensionWorkingSet.ApproxSign = in.U8();
    const double scale = in.F64();
    if (scale > 0) gDrawingScale = scale;
    in.Skip(2);
    DimensionWorkingSet.ShowUnit = in.U8();
    DimensionWorkingSet.ImperialDecimal = in.U8();
    DimensionWorkingSet.RadiusPrefixR = in.U8();
    DimensionWorkingSet.DiameterPrefixD = in.U8();
    DimensionWorkingSet.DiameterSymbol = in.U8();
    DimensionWorkingSet.DegreeSign = in.U8();
    in.F64();  // pen widths of the dimension painters
    in.F64();
    DimensionWorkingSet.TextHeight = static_cast<float>(in.F64());
    DimensionWorkingSet.ToleranceTextHeight = static_cast<float>(in.F64());
    in.F64();
    in.F64();
    DimensionWorkingSet.TerminatorSize = static_cast<float>(in.F64());
    DimensionWorkingSet.FilledTerminators = in.U8();
    DimensionWorkingSet.TextPosition = static_cast<uint8_t>(std::min<int>(in.U8(), 2));

    // An opened drawing starts a fresh history; an added one keeps the
    // drawing's, so that its objects stay.
    if (snap.ObjectCount() == 0) {
      gCurrentUndoStep = 0;
      gRedoTop = 0;
    }
    // Called once ahead of the record loop, so the step is open before the first object is added
    // and stamped.
    BeginUndoStep();
    const double sl = gSheetLeft, st = gSheetTop;
    // File coordinates count from the corner of the sheet. With gSheetLeft 10 and zoom 2, a stored
    // 30 becomes (10 + 30) / 2 = 20. Lengths such as radii are divided by the zoom without the
    // offset.
    auto X = [&](double v) { return (sl + v) / gZoom; };
    auto Y = [&](double v) { return (st + v) / gZoom; };
    // Fills the shared point buffers, which count from 1, and sets gPointCount for the Add
    // function called next. The count is checked first, so an excessive one writes nothing.
    auto points = [&](int n) {
      if (n > kHrxMaxPoints) throw HrxDamaged();
      for (int k = 1; k <= n; ++k) {
        gPointX[k] = X(in.F64());
        gPointY[k] = Y(in.F64());
      }
      gPointCount = static_cast<uint16_t>(n);
    };
    int lastPercent = -1;
    bool ended = false;
    while (in.Remaining() > 0) {
      const int percent = static_cast<int>(in.Position() * 100 / std::max<std::size_t>(in.Size(), 1));
      // The host is told only when the whole percentage changes, not for every record of a large
      // file.
      if (percent != lastPercent) {
        lastPercent = percent;
        Host().ShowFileProgress(percent, gObjectCount - snap.ObjectCount());
      }
      const uint8_t tag = in.U8();
      // Reading stops at 'Z'; bytes behind it are not looked at.
      if (tag == 'Z') {
        ended = true;
        break;
      }
      // Kept so that the loop after the switch finds what the record added: with 12 objects before
      // and 13 after, object 13 is stamped.
      const int32_t before = gObjectCount;
      switch (tag) {
        // This and the next three tags add no object. They change the current attributes, which
        // hold until another record of the same tag.
        case 'C': gCurrentColour = in.I32(); break;
        case 'E': gCurrentLayer = static_cast<uint8_t>(std::clamp<int>(in.U8(), 1, 64)); break;
        case 'P': gCurrentPen = static_cast<uint8_t>(std::min<int>(in.U8(), 24)); break;
        case 'S': {
          const uint8_t s = in.U8();
          // The style is a single unsigned byte, so -1 travels as 255 and is turned back here.
          gCurrentLineStyle = s == 255 ? -1 : s;
          break;
        }
        case 'L': case 'R': case 'W': case 'O': {
          // Values go into locals first because C++ does not fix the order in which call arguments
          // are evaluated, while these declarations are read from left to right.
          const double x1 = in.F64(), y1 = in.F64(), x2 = in.F64(), y2 = in.F64();
          // The four tags share one layout. An 'L' keeps the kind AddLine gave it; the others are
          // relabelled through gObjectCount, the number of the newest object, and only if the line
          // was really added.
          if (AddLine(gCurrentColour, X(x1), Y(y1), X(x2), Y(y2)) && tag != 'L')
            SetObjectKind(gObjectCount, tag == 'R' ? kKindHatchLine : tag == 'W' ? kKindWallLine : kKindWallOutline);
          break;
        }
        case 'B': {
          const double cx = in.F64(), cy = in.F64(), rx = in.F64(), ry = in.F64();
          const double a1 = in.F32(), a2 = in.F32(), rot = in.F32();
          if (AddArc(gCurrentColour, X(cx), Y(cy), std::fabs(rx) / gZoom, std::fabs(ry) / gZoom,
                     static_cast<float>(a1), static_cast<float>(a2), static_cast<float>(rot)))
            PlainArea(gObjectCount);
          break;
        }
        case 'F': case 'A': {
          points(in.U16());
          // The points have been consumed by now, so a figure with fewer than two is dropped
          // without losing the place in the file.
          if (gPointCount >= 2 && (tag == 'F' ? AddPolygon(gCurrentColour) : AddSpline(gCurrentColour)))
            PlainArea(gObjectCount);
          break;
        }
        case 'V': {
          // Unlike 'F' and 'A', this record has its type and two colours between the count and the
          // points, so the count must wait in n.
          const int n = in.U16();
          const uint8_t type = in.U8();
          const int32_t c1 = in.I32(), c2 = in.I32();
          points(n);
          if (n >= 3) AddGradient(type, c1, c2, 0, 0);
          break;
        }
        case 'K': {
          double v[8];
          // Fills v in file order: start in 0 and 1, end in 2 and 3, control points in 4 to 7. The
          // call below moves the end to the last place.
          for (int k = 0; k < 8; k += 2) {
            v[k] = X(in.F64());
            v[k + 1] = Y(in.F64());
          }
          // Start, end, first and second control point.
          if (AddBezier(gCurrentColour, v[0], v[1], v[4], v[5], v[6], v[7], v[2], v[3])) PlainArea(gObjectCount);
          break;
        }
        case 'M': {
          double p[8];
          for (int k = 0; k < 8; k += 2) {
            p[k] = X(in.F64());
            p[k + 1] = Y(in.F64());
          }
          uint8_t kind = in.U8();
          // Kind 10 in the file stands for kind 14 in the drawing; the writer makes the opposite
          // change.
          if (kind == 10) kind = 14;
          const double extra = in.F64();
          const std::string value = in.Str();
          in.Str();
          in.Str();
          // AddDimension has no parameter for this number or for the value text, so both travel in
          // globals. They are reset after the call so that a later dimension does not inherit
          // them.
          gDimPendingOffset = kind == 10 || kind == 11 || kind == 14 ? extra : extra / gZoom;
          gDimValueText = value;
          AddDimension(kind, gCurrentColour, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0.0, 0.0);
          gDimValueText.clear();
          gDimPendingOffset = 0.0;
          break;
        }
        case 'T': {
          const double x = in.F64(), y = in.F64();
          const double height = in.F32();
          in.F32();
          const double angle = in.F32();
          uint8_t style[6];
          for (uint8_t& b : style) b = in.U8();
          const std::string text = in.Str();
          const std::string font = in.Str();
          // Packs three marks into one digit: first and third set give 1 + 4 = 5. Only the value 1
          // counts as set.
          const int code = (style[0] == 1 ? 1 : 0) + (style[1] == 1 ? 2 : 0) + (style[2] == 1 ? 4 : 0);
          gFlowTextLines[1] = text;
          // One style digit for each byte of the text, so a text of four bytes with code 5 gets
          // "5555".
          gFlowTextStyles[1] = std::string(text.size(), static_cast<char>('0' + code));
          // The record has no box width, so the text is added with width 0 and then given the
          // width measured from its font and height.
          if (AddFlowText(font, 1, X(x), Y(y), 0.0f, static_cast<float>(height), static_cast<float>(angle), 0,
                          gCurrentColour, 0, 0, 0, 0, 100))
            SetFlowTextWidth(gObjectCount, MeasureImportTextWidth(text, font, height));
          break;
        }
        case 'D': case 'd': {
          const double x = in.F64(), y = in.F64();
          const double height = in.F32(), width = in.F32();
          // The small-letter form has one more float ahead of the angle; without this read all
          // later fields would shift by four bytes.
          if (tag == 'd') in.F32();
          const double angle = in.F32();
          const uint8_t align = in.U8();
          const uint8_t n = in.U8();
          const std::string font = in.Str();
          for (int k = 1; k <= n; ++k) {
            gFlowTextLines[k] = in.Str();
            gFlowTextStyles[k] = in.Str();
          }
          if (n > 0)
            AddFlowText(font, n, X(x), Y(y), static_cast<float>(std::fabs(width)), static_cast<float>(height),
                        static_cast<float>(angle), align, gCurrentColour, 0, 0, 0, 0, 100);
          break;
        }
        case 'G': case 'g': {
          const double x1 = in.F64(), y1 = in.F64(), x2 = in.F64(), y2 = in.F64();
          gNewGroupName = in.Str();
          // The small-letter form carries 36 further bytes after the name, which are passed over.
          if (tag == 'g') in.Skip(36);
          if (AddGroupBegin()) {
            // The record of the new group is found through its object number. Its extents are
            // stored as read, without the sheet offset or the zoom, which matches how
            // WriteGroupBeginRecord writes them.
            tgruppendaten& g = gGroupPool[gRecordIndex[static_cast<std::size_t>(gObjectCount)]];
            g.X1 = x1, g.Y1 = y1, g.X2 = x2, g.Y2 = y2;
            ++openGroups;
          }
          break;
        }
        case 'Y':
          // An end without an open group is ignored. For a proper one the extents are computed
          // anew, now that the members are in the drawing.
          if (openGroups > 0 && AddGroupEnd()) {
            --openGroups;
            StampNewObject(gObjectCount);
            UpdateGroupExtents(gObjectCount);
          }
          break;
        case 'I': {
          const double x1 = in.F64(), y1 = in.F64(), x2 = in.F64(), y2 = in.F64();
          const std::string name = in.Str();
          const int32_t size = in.I32();
          platform::PictureRead read;
          // An empty name means that the picture's bytes follow in the record; otherwise the name
          // is looked up in the folder of the drawing and the size is not used.
          if (name.empty()) {
            // The size must fit the bytes left; a larger one is damage.
            if (size < 0 || static_cast<std::size_t>(size) > in.Remaining()) throw HrxDamaged();
            const std::string png = in.Bytes(static_cast<std::size_t>(size));
            read = platform::ReadPictureBytes(png, "png");
            if (read.picture.isNull())
              pictureNotes.push_back("Ein in der Datei gespeichertes Bild kann nicht gelesen werden.");
          } else {
            read = platform::ReadPictureFile(folder + "/" + name);
            if (const std::string note = platform::PictureNote(folder + "/" + name, read); !note.empty())
              pictureNotes.push_back(note);
          }
          // Three corners fix the picture: (x1, y1), (x2, y1) and (x1, y2), so its sides run
          // parallel to the sheet. An unreadable picture is left out and reading goes on.
          if (!read.picture.isNull())
            AddRasterImage(read.picture, 0, X(x1), Y(y1), X(x2), Y(y1), X(x1), Y(y2));
          break;
        }
        default:
          break;
      }
      for (int32_t i = before + 1; i <= gObjectCount; ++i) StampNewObject(i);
    }
    // A file cut off exactly between two records causes no read error; the absent 'Z' is what
    // reveals it.
    if (!ended) throw HrxDamaged();
    if (openGroups > 0) {
      platform::ShowMessage(platform::MsgType::Error,
                            "Es sind defekte Gruppen enthalten!\nAnzahl: " + std::to_string(openGroups));
      platform::ShowMessage(platform::MsgType::Error, "Es wird versucht, die Zeichnung zu reparieren!");
      // Adds the missing ends one by one: two begins without an end lead to two calls. The count
      // is used up here, so the message above had to be built first.
      while (openGroups-- > 0)
        if (AddGroupEnd()) {
          StampNewObject(gObjectCount);
          UpdateGroupExtents(gObjectCount);
        }
      // Unclosed groups count as repaired, not as a failed load, so both flags are cleared before
      // the normal finish.
      gLoadFailed = 0;
      gLoadDiscardAll = 0;
    }
    snap.RestoreAttributes();
    SelectionChanged();
    Host().SetStatusText("");
    Host().HideFileProgress();
    // Pictures not taken whole, each named, in one message.
    std::string notes;
    for (const std::string& note : pictureNotes) platform::AddMessageLine(notes, note);
    if (!notes.empty()) platform::ShowMessage(platform::MsgType::Warning, notes);
    return true;
  } catch (const std::exception&) {
    // Catches HrxDamaged and other standard exceptions alike, such as a failed allocation, so
    // those too leave the drawing restored.
    snap.RestoreAll();
    gLoadFailed = 1;
    Host().SetStatusText("");
    Host().HideFileProgress();
    platform::ShowMessage(platform::MsgType::Error, kNoDrawing);
    return false;
  }
}

// Builds the whole file in memory and hands it over in one piece at the end. Fields the program
// has no value for are filled with constants, because the reader expects them at their place.
bool WriteHrxFile(const std::string& path) {
  platform::BinaryWriter w;
  const uint8_t magic[9] = {3, 'H', 'R', 'X', 0, 0, 0, 0, 0};
  w.WriteBytes(magic, 9);
  w.WriteShortString("Kelvora Blatt");
  // A sheet not wider than high is marked 1 and stored with its sides
  // exchanged, so that the reader's exchange gives it back as it was.
  const bool portrait = gSheetWidth <= gSheetHeight;
  // A sheet 210 wide and 297 high is stored as 297, 210 and mark 1.
  w.WriteU16(static_cast<uint16_t>(portrait ? gSheetHeight : gSheetWidth));
  w.WriteU16(static_cast<uint16_t>(portrait ? gSheetWidth : gSheetHeight));
  w.WriteU8(portrait ? 1 : 0);
  // Four margins of zero, so the reader subtracts nothing and gets the full sheet size back.
  for (int k = 0; k < 4; ++k) w.WriteU16(0);
  w.WriteU8(8);
  // The inverse of the reader's rounding: 2500 is written as 0.25.
  for (int p = 1; p <= 8; ++p) w.WriteDouble(gPenWidths[p] / 10000.0);
  w.WriteU16(64);
  for (int l = 1; l <= 64; ++l) {
    w.WriteShortString(gLayerNames[l]);
    w.WriteU8(gLayerShown[l]);
    w.WriteU8(gLayerProtected[l]);
  }
  w.WriteU8(gCurrentLayer);
  w.WriteU16(0);
  for (int c = 1; c <= 18; ++c) w.WriteI32(gPaletteColours[c]);
  // From here to the text position the sequence and width of the fields must match the reader's
  // dimension block; there are no tags that would reveal a shift.
  const TDimensionStyle& d = CurrentDimensionSettings;
  w.WriteU8(gUnitIndex);
  w.WriteDouble(gUnitFactor);
  w.WriteU8(0);
  w.WriteU8(d.Terminator);
  w.WriteU8(d.Decimals);
  w.WriteU8(d.PlusMinusSign);
  w.WriteU8(d.ToleranceNotRaised);
  w.WriteU8(d.ApproxSign);
  w.WriteDouble(gDrawingScale);
  w.WriteU16(0);
  for (uint8_t s : {d.ShowUnit, d.ImperialDecimal, d.RadiusPrefixR, d.DiameterPrefixD, d.DiameterSymbol, d.DegreeSign})
    w.WriteU8(s);
  w.WriteDouble(gPenWidths[std::min<int>(d.DimLinePen, 24)] / 10000.0);
  w.WriteDouble(gPenWidths[std::min<int>(d.ExtLinePen, 24)] / 10000.0);
  w.WriteDouble(d.TextHeight);
  w.WriteDouble(d.ToleranceTextHeight);
  w.WriteDouble(2.0);
  w.WriteDouble(0.0);
  w.WriteDouble(d.TerminatorSize);
  w.WriteU8(d.FilledTerminators);
  w.WriteU8(d.TextPosition);

  int32_t lastColour = -1;
  // The reader keeps layers within 1 to 64 and pens at 24 or below, so 0 and 127 differ from such
  // values and the first drawn object gets its layer and pen written.
  int lastLayer = 0, lastPen = 127, lastStyle = 127;
  const double sl = gSheetLeft, st = gSheetTop;
  // Takes off the sheet corner that the reader adds again.
  auto xy = [&](double x, double y) {
    w.WriteDouble(x - sl);
    w.WriteDouble(y - st);
  };
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    const TObjectKind k = GetObjectKind(i);
    const bool written = k == kKindLine || k == kKindArc || k == kKindPolygon || k == kKindGradient ||
                         k == kKindSpline || k == kKindBezier || k == kKindDimension || k == kKindFlowText ||
                         k == kKindGroupBegin || k == kKindGroupEnd;
    // Must come before the attribute records, so that an object which is left out does not put its
    // colour or layer into the file.
    if (!written) continue;
    const auto slot = gRecordIndex[static_cast<std::size_t>(i)];
    // Group begins and ends have no attributes in the file. For the rest an attribute is written
    // only when it differs from the last one written, so ten red lines in a row need one 'C'.
    if (k != kKindGroupBegin && k != kKindGroupEnd) {
      int32_t colour = 0;
      GetObjectColour(i, colour);
      if (colour != lastColour) {
        w.WriteU8('C');
        w.WriteI32(colour);
        lastColour = colour;
      }
      if (GetLayer(i) != lastLayer) {
        w.WriteU8('E');
        w.WriteU8(GetLayer(i));
        lastLayer = GetLayer(i);
      }
      if (GetPen(i) != lastPen) {
        w.WriteU8('P');
        w.WriteU8(GetPen(i));
        lastPen = GetPen(i);
      }
      const int style = GetLineStyle(i);
      if (style != lastStyle) {
        w.WriteU8('S');
        // Keeps the low byte: -1 becomes 255, which the reader maps back to -1.
        w.WriteU8(static_cast<uint8_t>(style & 0xFF));
        lastStyle = style;
      }
    }
    switch (k) {
      case kKindLine: {
        double x1, y1, x2, y2;
        GetLinePoints(i, x1, y1, x2, y2);
        w.WriteU8('L');
        xy(x1, y1);
        xy(x2, y2);
        break;
      }
      case kKindArc: {
        const tbogendaten& a = gArcPool[slot];
        w.WriteU8('B');
        xy(a.CentreX, a.CentreY);
        w.WriteDouble(a.Radius1);
        w.WriteDouble(a.Radius2);
        w.WriteFloat(a.StartAngle);
        w.WriteFloat(a.EndAngle);
        w.WriteFloat(a.Rotation);
        break;
      }
      case kKindPolygon: case kKindSpline: case kKindGradient: {
        const Tpolygondaten& p = gPolygonPool[slot];
        w.WriteU8(k == kKindPolygon ? 'F' : k == kKindSpline ? 'A' : 'V');
        w.WriteU16(p.PointCount);
        if (k == kKindGradient) {
          // The type without its two option flags.
          w.WriteU8(static_cast<uint8_t>(p.GradientType % 50));
          w.WriteI32(p.Colour);
          w.WriteI32(p.SecondColour);
        }
        // The stored points count from 0, while the reader's shared buffers count from 1.
        for (int q = 0; q < p.PointCount; ++q) xy(p.X[static_cast<size_t>(q)], p.Y[static_cast<size_t>(q)]);
        break;
      }
      case kKindBezier: {
        const Tbezierdaten& b = gBezierPool[slot];
        // Start, end, first and second control point (the curve keeps
        // start, control 1, control 2, end).
        w.WriteU8('K');
        xy(b.X1, b.Y1);
        xy(b.X4, b.Y4);
        xy(b.X2, b.Y2);
        xy(b.X3, b.Y3);
        break;
      }
      case kKindDimension: {
        const tmessdaten& m = gDimensionPool[slot];
        w.WriteU8('M');
        xy(m.X1, m.Y1);
        xy(m.X2, m.Y2);
        xy(m.X3, m.Y3);
        xy(m.X4, m.Y4);
        w.WriteU8(m.DimKind == 14 ? 10 : m.DimKind);
        w.WriteDouble(0.0);
        // Only a value the user typed over the measured one is written:
        // a measured value stays live after reading.
        w.WriteShortString(m.ValueText);
        w.WriteShortString(m.Style.UpperTolerance);
        w.WriteShortString(m.Style.LowerTolerance);
        break;
      }
      case kKindFlowText: {
        const Tfliestextdaten& t = gFlowTextPool[slot];
        w.WriteU8('d');
        xy(t.X, t.Y);
        w.WriteFloat(t.FontHeight);
        w.WriteFloat(t.BoxWidth);
        w.WriteFloat(0.0f);
        w.WriteFloat(t.Angle);
        WriteFlowTextLines(w, t);
        break;
      }
      case kKindGroupBegin: WriteGroupBeginRecord(w, gGroupPool[slot]); break;
      case kKindGroupEnd: w.WriteU8('Y'); break;
      default: break;
    }
  }
  // Without this mark the reader treats the file as damaged.
  w.WriteU8('Z');
  const auto bytes = w.Data();
  return platform::WriteFileOrReport(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Compares the first four bytes only; a shorter or unreadable file gives false. ReadHrxFile asks
// for at least nine bytes, so a true here does not promise a successful read.
bool LooksLikeHrxFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char magic[4] = {};
  return f.read(magic, 4) && magic[0] == 3 && magic[1] == 'H' && magic[2] == 'R' && magic[3] == 'X';
}

// The line count goes ahead of the lines because the reader uses it to know how many pairs of text
// and style follow. The same LineCount has to drive both.
void WriteFlowTextLines(platform::BinaryWriter& w, const Tfliestextdaten& t) {
  w.WriteU8(t.Alignment);
  w.WriteU8(t.LineCount);
  w.WriteShortString(t.FontName);
  t.Lines.Visit(t.LineCount, [&](std::string_view line, std::string_view style) {
    w.WriteShortString(line);
    w.WriteShortString(style);
  });
}

// Uses the capital tag, the form without the 36 extra bytes. The extents are written as stored,
// without taking off the sheet corner.
void WriteGroupBeginRecord(platform::BinaryWriter& w, const tgruppendaten& g) {
  w.WriteU8('G');
  for (double v : {g.X1, g.Y1, g.X2, g.Y2}) w.WriteDouble(v);
  w.WriteShortString(g.Name);
}
