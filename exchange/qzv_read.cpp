// The QZV reader: a QZV text file into the open drawing, replacing its sheet
// and layers (open) or into one new layer (insert). A damaged file is rolled
// back completely, so the drawing the user had stays as it was; a file that
// only lost its last lines keeps every record read whole.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/dxfshared.h"
#include "exchange/importsnapshot.h"
#include "exchange/qzv.h"
#include "exchange/qzvstream.h"
#include "files/penmatch.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "platform/codepage.h"
#include "platform/counts.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "state/view.h"
#include "state/window.h"

namespace {

// The limits of the drawing's tables: more is refused or clamped, never overrun.
constexpr int kMaxPoints = 32000;

struct QzvEnd : std::runtime_error {
  QzvEnd() : std::runtime_error("end of file") {}
};
struct QzvDiscarded : std::runtime_error {
  QzvDiscarded() : std::runtime_error("discarded") {}
};

// The lines of a QZV text, from a string or from a file read a piece at a
// time: a converted drawing of a million objects need not be held as text
// beside the drawing it becomes. A line cut by the end of a piece is kept
// until the rest arrives; a view of a line stays valid until the next read.
class QzvIn {
 public:
  explicit QzvIn(std::string data) : data_(std::move(data)), size_(data_.size()), ended_(true) {}
  // A file open for reading; std::runtime_error when it cannot be read.
  explicit QzvIn(FILE* file) : file_(file) {
    if (std::fseek(file_, 0, SEEK_END) == 0) {
      const long size = std::ftell(file_);
      if (size > 0) size_ = static_cast<std::size_t>(size);
    }
    std::rewind(file_);
    // The first piece, so that the magic line can be judged.
    while (!ended_ && data_.size() < 4) Refill();
  }
  bool AtEnd() {
    while (pos_ >= data_.size() && !ended_) Refill();
    return pos_ >= data_.size();
  }
  // The first line is "QZ"; anything else is no exchange file at all.
  bool StartsWithMagic() const {
    const bool whole = ended_ && base_ == 0;
    return (whole && data_ == "QZ") || data_.rfind("QZ\n", 0) == 0 || data_.rfind("QZ\r\n", 0) == 0;
  }
  // The next line without its line end.
  std::string_view LineView() {
    if (AtEnd()) throw QzvEnd();
    std::size_t e = data_.find('\n', pos_);
    while (e == std::string::npos && !ended_) {
      const std::size_t searched = data_.size() - pos_;
      Refill();
      e = data_.find('\n', pos_ + searched);
    }
    lastLineCut_ = e == std::string::npos;
    if (lastLineCut_) e = data_.size();
    std::string_view s(data_.data() + pos_, e - pos_);
    pos_ = e + 1;
    ++lineNumber_;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    // A NUL byte never belongs to a text file: the file is binary, and not read.
    if (s.find('\0') != std::string_view::npos) throw std::runtime_error("binary data");
    return s;
  }
  std::string Line() { return std::string(LineView()); }
  // The texts of a converted DXF file hold what Windows-1252 cannot as
  // escapes "\U+XXXX".
  std::string Text() {
    static const DxfTextDecoder escapes;
    std::string text = platform::Cp1252ToUtf8(Line());
    return gDxfImportMode ? escapes.Decode(text) : text;
  }
  long Int() {
    const std::string s = Line();
    std::size_t used = 0;
    const long v = std::stol(s, &used);
    if (used != s.size() && s.find_first_not_of(' ', used) != std::string::npos)
      throw std::invalid_argument("no integer");
    return v;
  }
  double Real() {
    double v = 0.0;
    const std::string_view line = LineView();
    // An empty line reads as 0, as ever; no writer leaves a number empty,
    // so it tells of lines run together by damage.
    if (line.empty()) ++emptyNumbers_;
    if (!ParseQzvReal(line, v)) throw std::invalid_argument("no real");
    if (std::fabs(v) > 1e12) throw std::invalid_argument("real out of range");
    return v;
  }
  bool Bool() { return QzvTextToBool(Line()); }
  std::size_t Pos() const { return base_ + pos_; }
  std::size_t Size() const { return std::max(size_, base_ + data_.size()); }
  // The number of the line read last (the first line is 1).
  long LineNumber() const { return lineNumber_; }
  // The line read last ended with the file and had no line end: it may have
  // lost its end.
  bool LastLineCut() const { return lastLineCut_; }
  // Empty lines read as numbers.
  int32_t EmptyNumbers() const { return emptyNumbers_; }

 private:
  // Drops the lines read and appends the next piece of the file.
  void Refill() {
    const std::size_t done = std::min(pos_, data_.size());
    data_.erase(0, done);
    base_ += done;
    pos_ -= done;
    const std::size_t kept = data_.size(), piece = std::max<std::size_t>(gQzvReadPiece, 1);
    data_.resize(kept + piece);
    const std::size_t n = std::fread(data_.data() + kept, 1, piece, file_);
    data_.resize(kept + n);
    if (n == 0) {
      if (std::ferror(file_)) throw std::runtime_error("read error");
      ended_ = true;
    }
  }

  std::string data_;
  FILE* file_ = nullptr;
  std::size_t base_ = 0;  // file offset of data_[0]
  std::size_t pos_ = 0;   // next line in data_
  std::size_t size_ = 0;  // the whole text, for the gauge
  bool ended_ = false;
  long lineNumber_ = 0;
  bool lastLineCut_ = false;
  int32_t emptyNumbers_ = 0;
};

// Everything the reader changes outside the object table, kept for a roll
// back: the snapshot of the foreign-drawing readers, and the dimension
// values the QZV records change besides.
struct Snapshot {
  TImportSnapshot tables;
  TDimensionStyle dim, working;
  std::string dimValue;

  void Take() {
    tables.Take();
    dim = CurrentDimensionSettings;
    working = DimensionWorkingSet;
    dimValue = gDimValueText;
  }
  int32_t ObjectCount() const { return tables.ObjectCount(); }
  // The attributes that only the records change.
  void RestoreAttributes() const {
    tables.RestoreAttributes();
    CurrentDimensionSettings = dim;
    gDimValueText = dimValue;
  }
  void RestoreAll() const {
    tables.RestoreAll();
    DimensionWorkingSet = working;
    RestoreAttributes();
  }
};

bool IsFlagLine(const std::string& s) { return s == "0" || s == "1" || s == "-1"; }

uint8_t ClampByte(long v, long lo, long hi) { return static_cast<uint8_t>(std::clamp(v, lo, hi)); }

// No writer numbers a layer or sub-layer outside 1..256 (the longest lists
// a file holds): such a number is lines run together by damage.
bool LayerNumberFits(long v) { return v >= 1 && v <= 256; }

// The header's dimension block: unit code and factor, three dimension
// switches, the drawing scale and six more switches.
struct DimensionBlock {
  long unit = 0;
  double factor = 0.0;
  double scale = 0.0;  // 0 in the file reads as 100
  bool switches[9] = {};
};

DimensionBlock ReadDimensionBlock(QzvIn& in) {
  DimensionBlock b;
  in.Line();  // "Bemassung"
  b.unit = in.Int();
  b.factor = in.Real();
  if (b.factor == 0.0001) b.factor = 0.001;
  for (int k = 0; k < 3; ++k) b.switches[k] = in.Bool();
  b.scale = in.Real();
  if (b.scale == 0.0) b.scale = 100.0;
  for (int k = 3; k < 9; ++k) b.switches[k] = in.Bool();
  return b;
}

void ApplyUnit(const DimensionBlock& b) {
  static const char* const kUnits[] = {"", "mm", "cm", "m", "km", "in", "ft", "yd", "mls"};
  if (b.unit >= 1 && b.unit <= 8) {
    gUnitIndex = static_cast<uint8_t>(b.unit);
    gUnitName = kUnits[b.unit];
  }
  if (b.factor > 0.0) gUnitFactor = b.factor;
}

// The nine switches go to the working copies that the value formatting reads
// (in file order); the style that new dimensions take keeps its own.
void ApplyDimensionSwitches(const DimensionBlock& b) {
  TDimensionStyle& w = DimensionWorkingSet;
  uint8_t* const fields[9] = {&w.PlusMinusSign,   &w.ToleranceNotRaised, &w.ApproxSign,
                              &w.ShowUnit,        &w.ImperialDecimal,    &w.RadiusPrefixR,
                              &w.DiameterPrefixD, &w.DiameterSymbol,     &w.DegreeSign};
  for (int k = 0; k < 9; ++k) *fields[k] = b.switches[k] ? 1 : 0;
}

struct Reader {
  Reader(QzvIn& i, bool ins) : in(i), insert(ins) {}
  QzvIn& in;
  bool insert;
  // Reading the layer import's stream: single-line texts stay texts, Bézier
  // curves keep their texture, and an empty filled polygon is reported.
  bool stream = false;
  std::string lastTag;
  int openGroups = 0;
  std::string folder;  // folder of the file being read, for picture files
  // Lines in tag position that are no tag: skipped, one at a time.
  int32_t unknownLines = 0;
  // Records left out for a value that cannot be read, and the line of the first.
  int32_t badRecords = 0;
  long firstBadLine = 0;
  // What the user is told of picture files not read whole.
  std::vector<std::string> pictureNotes;

  // Points are file millimetres relative to the sheet; the view origin is the
  // sheet's corner while the records are read, so pixel = value / zoom.
  static double P(double v) { return v / gZoom; }

  void ReadPoints(uint16_t& n) {
    const long count = in.Int();
    if (count < 0 || count > kMaxPoints) throw std::invalid_argument("too many points");
    n = static_cast<uint16_t>(count);
    for (int k = 1; k <= n; ++k) {
      gPointX[k] = P(in.Real());
      gPointY[k] = P(in.Real());
    }
    gPointCount = n;
  }

  struct Fill {
    std::string hatch;
    uint8_t alpha = 0;
    bool outline = false;
    int32_t colour = 0;
  };
  Fill ReadFill() {
    Fill f;
    const std::string first = in.Text();
    if (first.rfind("Alpha", 0) == 0) {
      try {
        std::size_t used = 0;
        const std::string rest = first.substr(5);
        const long a = std::stol(rest, &used);
        if (used == rest.size()) f.alpha = ClampByte(a, 0, 255);
      } catch (const std::exception&) {
        f.alpha = 0;
      }
    } else {
      f.hatch = first;
    }
    f.outline = in.Bool();
    f.colour = static_cast<int32_t>(in.Int());
    return f;
  }
  void ApplyFill(int32_t i, const Fill* f) {
    SetHatchName(i, f ? f->hatch : "");
    SetHatchAngle(i, static_cast<float>(gQzvHatchAngle));
    SetOutlineFlag(i, f && f->outline ? 1 : 0);
    SetFillColour(i, f ? f->colour : 0);
    SetTexture(i, 0, 0, 0);
    SetTransparency(i, f ? f->alpha : 0);
  }

  void Record(const std::string& tag) {
    const char t = tag.size() == 1 ? tag[0] : '\0';
    switch (t) {
      case 'L': case 'R': case 'W': case 'O': {
        const double x1 = in.Real(), y1 = in.Real(), x2 = in.Real(), y2 = in.Real();
        if (!AddLine(gCurrentColour, P(x1), P(y1), P(x2), P(y2))) return;
        if (t != 'L') SetObjectKind(gObjectCount, t == 'R' ? kKindHatchLine : t == 'W' ? kKindWallLine : kKindWallOutline);
        StampNewObject(gObjectCount);
        return;
      }
      case 'B': case 'b': {
        const double cx = in.Real(), cy = in.Real(), r1 = in.Real(), r2 = in.Real();
        const float a1 = static_cast<float>(in.Real()), a2 = static_cast<float>(in.Real()),
                    rot = static_cast<float>(in.Real());
        Fill f;
        if (t == 'b') f = ReadFill();
        const int16_t style = gCurrentLineStyle;
        if (t == 'b') gCurrentLineStyle = -1;
        const bool made = AddArc(gCurrentColour, P(cx), P(cy), P(std::fabs(r1)), P(std::fabs(r2)), a1, a2, rot);
        gCurrentLineStyle = style;
        if (!made) return;
        ApplyFill(gObjectCount, t == 'b' ? &f : nullptr);
        StampNewObject(gObjectCount);
        return;
      }
      case 'F': case 'f': case 'A': case 'a': {
        uint16_t n = 0;
        ReadPoints(n);
        Fill f;
        const bool filled = t == 'f' || t == 'a';
        if (filled) f = ReadFill();
        if (stream && t == 'f' && n == 0)
          platform::ShowMessage(platform::MsgType::Error, "Fehler beim Polygonlesen");
        const int16_t style = gCurrentLineStyle;
        if (filled) gCurrentLineStyle = -1;
        const bool made = n >= 2 && ((t == 'F' || t == 'f') ? AddPolygon(gCurrentColour) : AddSpline(gCurrentColour));
        gCurrentLineStyle = style;
        if (!made) return;
        ApplyFill(gObjectCount, filled ? &f : nullptr);
        StampNewObject(gObjectCount);
        return;
      }
      case 'K': case 'k': {
        double v[8];
        for (double& d : v) d = P(in.Real());
        Fill f;
        if (t == 'k') f = ReadFill();
        const int16_t style = gCurrentLineStyle;
        if (t == 'k') gCurrentLineStyle = -1;
        // File order: start, end, control 1, control 2.
        const bool made = AddBezier(gCurrentColour, v[0], v[1], v[4], v[5], v[6], v[7], v[2], v[3]);
        gCurrentLineStyle = style;
        if (!made) return;
        if (t == 'k') {
          ApplyFill(gObjectCount, &f);
        } else if (!stream) {
          SetTexture(gObjectCount, 0, 0, 0);
          SetTransparency(gObjectCount, 0);
        }
        StampNewObject(gObjectCount);
        return;
      }
      case 'V': {
        uint16_t n = 0;
        const long count = in.Int();
        if (count < 0 || count > kMaxPoints) throw std::invalid_argument("too many points");
        in.Int();
        in.Int();
        in.Int();
        n = static_cast<uint16_t>(count);
        for (int k = 0; k < n; ++k) {
          in.Real();
          in.Real();
        }
        return;
      }
      case 'M': ReadDimension(); return;
      case 'T': {
        const double x = in.Real(), y = in.Real();
        const float h = static_cast<float>(in.Real());
        const float second = static_cast<float>(in.Real());
        const float angle = static_cast<float>(in.Real());
        uint8_t switches[6];
        for (uint8_t& b : switches) b = in.Bool() ? 1 : 0;
        const std::string text = in.Text();
        const std::string font = in.Text();
        if (stream) {
          if (!AddText(text, font, P(x), P(y), h, second, angle, switches[0], switches[1], switches[2],
                       switches[3], switches[4], switches[5], gCurrentColour))
            return;
          StampNewObject(gObjectCount);
          return;
        }
        gFlowTextLines[1] = text;
        gFlowTextStyles[1] = std::string(text.size(), '0');
        if (!AddFlowText(font, 1, P(x), P(y), 0.0f, h, angle, 4, gCurrentColour, 0, 0, 0, 0, 100)) return;
        StampNewObject(gObjectCount);
        return;
      }
      case 'D': ReadFlowText(); return;
      case 'I': ReadImage(); return;
      case 'G': {
        double x1 = in.Real(), y1 = in.Real(), x2 = in.Real(), y2 = in.Real();
        const std::string name = in.Text();
        gNewGroupName = name;
        if (!AddGroupBegin()) return;
        // The extents as given, on the sheet.
        tgruppendaten& g = gGroupPool[gRecordIndex[static_cast<std::size_t>(gObjectCount)]];
        g.X1 = x1 + gSheetLeft, g.Y1 = y1 + gSheetTop, g.X2 = x2 + gSheetLeft, g.Y2 = y2 + gSheetTop;
        StampNewObject(gObjectCount);
        ++openGroups;
        return;
      }
      case 'Y': case 'X': {
        if (t == 'X') in.Line();
        if (openGroups <= 0) return;  // an end without its begin would break the nesting
        if (!AddGroupEnd()) return;
        StampNewObject(gObjectCount);
        --openGroups;
        return;
      }
      default:
        ++unknownLines;  // an unknown line in tag position is skipped
        return;
    }
  }

  void ReadDimension() {
    double p[8];
    for (double& d : p) d = in.Real();
    const long kind = in.Int();
    double tx = 0.0, ty = 0.0;
    if (gDxfImportMode || gWmfImportMode) {
      in.Line();
    } else {
      tx = in.Real();
      ty = in.Real();
    }
    const std::string value = in.Text();
    TDimensionStyle& s = CurrentDimensionSettings;
    s.Terminator = ClampByte(in.Int(), 0, 3);
    s.TextPosition = ClampByte(in.Int(), 0, 2);
    s.FontName = in.Text();
    s.TextHeight = static_cast<float>(in.Real());
    s.Decimals = ClampByte(in.Int(), 0, 255);
    s.TerminatorSize = static_cast<float>(in.Real());
    const long pen = in.Int();
    s.TerminatorPen = pen >= 0 && pen <= 24 ? static_cast<uint8_t>(pen) : 3;
    s.DimLineOverhang = static_cast<float>(in.Real());
    s.ExtLineOverhang = static_cast<float>(in.Real());
    s.ExtLineLength = static_cast<float>(in.Real());
    gDimValueText = gQzvVersion == "V 2.00" ? value : std::string();
    if (kind < 0 || kind > 255) return;
    const double x4 = kind == 10 ? p[6] / gZoom : P(p[6]);
    const double y4 = kind == 10 ? p[7] / gZoom : P(p[7]);
    const bool made = AddDimension(static_cast<uint8_t>(kind), gCurrentColour, P(p[0]), P(p[1]), P(p[2]),
                                   P(p[3]), P(p[4]), P(p[5]), x4, y4,
                                   tx == 0.0 && ty == 0.0 ? 0.0 : P(tx), tx == 0.0 && ty == 0.0 ? 0.0 : P(ty));
    gDimValueText.clear();
    if (made) StampNewObject(gObjectCount);
  }

  void ReadFlowText() {
    const double x = in.Real(), y = in.Real();
    const float h = static_cast<float>(in.Real());
    const float width = static_cast<float>(in.Real());
    const float angle = static_cast<float>(in.Real());
    const std::string font = in.Text();
    long align = in.Int();
    if (align == 0) align = 4;
    const long count = in.Int();
    if (count < 0 || count > 255) throw std::invalid_argument("line count");
    for (int k = 1; k <= count; ++k) {
      std::string text = in.Text();
      std::string style;
      if (stream) {
        if (gQzvVersion == "***Parameter***" && text.empty()) {
          style = "0";
          in.Line();
          in.Line();
        } else {
          style = in.Line();
          if (style.empty() && k < count) in.Line();
        }
      } else if (gQzvVersion == "***Parameter***" && text.empty()) {
        in.Line();
        in.Line();
        text = " \r";
        style = "0";
      } else {
        style = in.Line();
        if (style.empty() && !text.empty() && k < count) {
          text += '\r';
          style = in.Line();
        }
      }
      gFlowTextLines[k] = text;
      gFlowTextStyles[k] = style;
    }
    if (!AddFlowText(font, static_cast<uint8_t>(count), P(x), P(y), std::fabs(width), h, angle,
                     ClampByte(align, 0, 255), gCurrentColour, 0, 0, 0, 0, 100))
      return;
    StampNewObject(gObjectCount);
  }

  void ReadImage() {
    const double x1 = in.Real(), y1 = in.Real(), x2 = in.Real(), y2 = in.Real();
    const std::string name = in.Text();
    if (name.empty()) return;
    QString path = QString::fromStdString(name);
    if (!QFileInfo::exists(path)) {
      // The name without its folder, also when the folder is written the
      // Windows way, looked up beside the file being read.
      const std::size_t cut = name.find_last_of("/\\");
      path = QString::fromStdString(folder + "/" +
                                    (cut == std::string::npos ? name : name.substr(cut + 1)));
    }
    if (!QFileInfo::exists(path)) return;
    const platform::PictureRead read = platform::ReadPictureFile(path.toStdString());
    const std::string note = platform::PictureNote(path.toStdString(), read);
    if (!note.empty()) pictureNotes.push_back(note);
    if (read.picture.isNull()) return;
    const QImage& image = read.picture;
    // Images are placed as world / zoom, without the view origin.
    const double l = gSheetLeft, t = gSheetTop;
    if (!AddRasterImage(image, 0, (x1 + l) / gZoom, (y1 + t) / gZoom, (x2 + l) / gZoom, (y1 + t) / gZoom,
                        (x1 + l) / gZoom, (y2 + t) / gZoom))
      return;
    StampNewObject(gObjectCount);
  }

  // One layer entry's sub-layer list; calls take(j, name, hasFlag, shown).
  template <typename Take>
  void SubLayerList(int maxEntries, Take take) {
    std::string pending;
    bool hasPending = false;
    for (int j = 1; j <= maxEntries; ++j) {
      std::string name = hasPending ? pending : in.Text();
      hasPending = false;
      if (name.empty()) return;
      const std::string next = in.Line();
      if (IsFlagLine(next)) {
        take(j, name, true, next != "0");
      } else {
        take(j, name, false, true);
        pending = platform::Cp1252ToUtf8(next);
        hasPending = true;
        if (pending.empty()) return;
      }
    }
    if (hasPending) return;
    in.Line();  // the list's empty end line after a full list
  }
};

// The gauge, the pending messages and the Escape key, only when the whole
// percent read changes and no abort is pending; the abort dialog's choices
// set gLoadStopRest ("Alles Folgende verwerfen") or gLoadDiscardAll.
void ShowReadProgress(const QzvIn& in, int& lastPercent, int32_t objectsRead) {
  const std::size_t size = std::max<std::size_t>(in.Size(), 1);
  const int percent = static_cast<int>((in.Pos() * 200 + size) / (2 * size));
  if (percent == lastPercent || gLoadStopRest != 0 || gLoadDiscardAll != 0) return;
  lastPercent = percent;
  Host().ShowFileProgress(percent, objectsRead);
  Host().ProcessPendingMessages();
  if (Host().EscapeKeyDown()) {
    const int choice = Host().AskLoadAbort();
    if (choice == 1) gLoadStopRest = 1;
    if (choice == 2) gLoadDiscardAll = 1;
  }
}

// "C": a colour, or a negative hatch angle for the next filled object.
void ReadColourRecord(QzvIn& in) {
  const long v = in.Int();
  if (v >= 0)
    gCurrentColour = static_cast<int32_t>(v & 0xFFFFFF);
  else
    gQzvHatchAngle = v == -360 ? 0 : static_cast<int32_t>(-v);
}

std::string QzvDamageMessage(const std::string& file, const Reader& r, int openGroups,
                             bool linesAfterEnd, int32_t read) {
  std::string text = "Die Datei \"" + file + "\" ist beschädigt: ";
  if (r.badRecords > 0)
    text += platform::Counted(r.badRecords, "Datensatz wurde", "Datensätze wurden") +
            " ausgelassen, weil ein Wert darin unlesbar ist (zuerst in Zeile " +
            std::to_string(r.firstBadLine) + "). ";
  if (r.unknownLines > 0) text += platform::UnreadCount(r.unknownLines, "Zeile", "Zeilen") + ". ";
  if (openGroups > 0)
    text += platform::Counted(openGroups, "Gruppe ist", "Gruppen sind") + " nicht abgeschlossen. ";
  if (linesAfterEnd) text += "Hinter dem Endezeichen folgen Daten, die nicht gelesen wurden. ";
  return text + platform::ReadCount(read, "Objekt", "Objekte") + ".";
}

void ShowLoadError(const std::string& tag) {
  platform::ShowMessage(platform::MsgType::Error, std::string(kQzvDamagedText) + " CodeFeld: " + tag);
}

// The start of reading the records: the stream's coordinates are relative
// to the sheet's corner, nothing is stopped or discarded yet, and the status
// line says so.
void BeginRecordImport() {
  gViewOriginX = gSheetLeft;
  gViewOriginY = gSheetTop;
  gLoadStopRest = 0;
  gLoadDiscardAll = 0;
  Host().SetStatusText("  Importieren...");
  Host().ShowFileProgress(0, 0);
}

}  // namespace

void ReadQzvTextFile(const std::string& fileName, const std::string& shownName) {
  const std::string& named = shownName.empty() ? fileName : shownName;
  gLoadFailed = 0;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
  std::unique_ptr<QzvIn> opened;
  try {
    if (file) opened = std::make_unique<QzvIn>(file.get());
  } catch (const std::exception&) {
    opened.reset();
  }
  if (!opened) {
    gLoadFailed = 1;
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei " + named + " kann nicht geöffnet werden.");
    return;
  }
  QzvIn& in = *opened;
  Snapshot snap;
  snap.Take();
  const bool insert = gImportRunning != 0;
  Reader r(in, insert);
  r.folder = QFileInfo(QString::fromStdString(fileName)).absolutePath().toStdString();
  gQzvHatchAngle = 0;
  if (insert) gImportStartCount = gObjectCount;
  std::string sheetNote;
  try {
    // A file that does not begin like an exchange file is none (or it lost
    // its first bytes): it is refused, so that no empty drawing opens in
    // its place without a word.
    if (!in.StartsWithMagic()) {
      gLoadFailed = 1;
      platform::ShowMessage(platform::MsgType::Error, kQzvDamagedText);
      return;
    }
    in.Line();
    gQzvVersion = in.Line();
    in.Line();  // "Blattformat"
    long w = in.Int(), h = in.Int();
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000) throw std::invalid_argument("sheet size");
    sheetNote = LimitImportSheet(w, h);
    if (insert) {
      gSheetWidth = std::max<int32_t>(gSheetWidth, static_cast<int32_t>(w));
      gSheetHeight = std::max<int32_t>(gSheetHeight, static_cast<int32_t>(h));
    } else {
      gSheetWidth = static_cast<int32_t>(w);
      gSheetHeight = static_cast<int32_t>(h);
      gSheetLeft = static_cast<int32_t>(std::nearbyint(gWorkspaceWidth / 2.0 - gSheetWidth / 2.0));
      gSheetTop = static_cast<int32_t>(std::nearbyint(gWorkspaceHeight / 2.0 - gSheetHeight / 2.0));
      // The user origin at the new sheet's lower left corner, the grid's
      // nodes counted from it.
      gUserOriginX = gSheetLeft + 20;
      gUserOriginY = gSheetTop + gSheetHeight - 20;
      gGridOriginX = gUserOriginX;
      gGridOriginY = gUserOriginY;
    }
    in.Line();  // "Stifte"
    const long pens = in.Int() & 0xFF;
    for (long k = 0; k < pens; ++k) in.Line();
    in.Line();  // "Planteile"
    const long displayMode = in.Int();

    int fileLayerCount = 0;
    if (!insert) {
      ClearAllLayers();
      gLayerDisplayMode = ClampByte(displayMode, 0, 2);
      for (int l = 1; l <= 64; ++l) {
        const std::string name = in.Text();
        if (name.empty()) break;
        fileLayerCount = l;
        gLayerNames[l] = name;
        gLayerShown[l] = in.Bool() ? 1 : 0;
        gLayerScale[l] = in.Real();
        gSubLayerDisplayMode[l] = ClampByte(in.Int(), 0, 2);
        gActiveSubLayer[l] = ClampByte(in.Int(), 1, 64);
        r.SubLayerList(64, [&](int j, const std::string& n, bool, bool shown) {
          gSubLayerNames[l][j] = n;
          gSubLayerShown[l][j] = shown ? 1 : 0;
        });
        if (l == 64) in.Line();
      }
    } else {
      int target = 1;
      while (target <= 64 && !gLayerNames[target].empty()) ++target;
      if (target > 64) {
        platform::ShowMessage(platform::MsgType::Warning, "Es ist keine freie Ebene mehr vorhanden.");
        gLoadFailed = 1;
        return;
      }
      gImportLayer = static_cast<uint8_t>(target);
      gLayerNames[target] = gImportFileName.empty() ? "Import" : gImportFileName;
      gLayerShown[target] = 1;
      gActiveSubLayer[target] = 1;
      for (int s = 1; s <= 64; ++s) {
        gSubLayerNames[target][s].clear();
        gSubLayerShown[target][s] = 0;
      }
      for (int e = 1; e <= 256; ++e) {
        const std::string name = in.Text();
        if (name.empty()) break;
        for (int k = 0; k < 4; ++k) in.Line();
        r.SubLayerList(255, [&](int j, const std::string&, bool hasFlag, bool) {
          if (!hasFlag || j > 64) return;
          gSubLayerNames[target][j] = "Layer " + std::to_string(j);
          gSubLayerShown[target][j] = 1;
        });
      }
      if (gSubLayerNames[target][1].empty()) gSubLayerNames[target][1] = "Layer 1";
      gSubLayerDisplayMode[target] = 1;
    }
    const long activeLayer = in.Int();
    const long activeSub = in.Int();
    if (insert) {
      gCurrentLayer = gImportLayer;
      gCurrentSubLayer = 1;
    } else {
      gCurrentLayer = ClampByte(activeLayer, 1, 64);
      gCurrentSubLayer = ClampByte(activeSub, 1, 64);
      if (gLayerNames[gCurrentLayer].empty() && fileLayerCount > 0) gCurrentLayer = 1;
    }
    const DimensionBlock dims = ReadDimensionBlock(in);
    ApplyDimensionSwitches(dims);
    if (!insert) {
      // Only the file's own settings: an import never changes the drawing's unit.
      ApplyUnit(dims);
      if (dims.scale > 0.0) {
        gDrawingScale = dims.scale;
        for (int l = 1; l <= 64; ++l)
          if (gLayerScale[l] == dims.scale) gLayerScale[l] = 0.0;
      }
    }
    // A fresh history for an opened file; a file added to a drawing keeps
    // the drawing's history, so that its objects stay and undo goes on.
    if (!insert && gObjectCount == 0) {
      gCurrentUndoStep = 0;
      gRedoTop = 0;
    }
    BeginUndoStep();
    in.Line();  // "***Daten***"
    const uint8_t rememberedLayer = gCurrentLayer, rememberedSub = gCurrentSubLayer;
    // Objects before the first "H" belong to the file's active layer.
    if (insert) gCurrentLayer = gImportLayer;
    BeginRecordImport();
    bool ended = false;
    int lastPercent = 0;
    std::size_t nextCheck = 0;
    // The last line of the last record read whole.
    long wholeLines = in.LineNumber();
    while (!in.AtEnd()) {
      // The gauge, the pending messages and the Escape key only when the whole
      // percent read changes; an abort waits until no group is open.
      if (in.Pos() >= nextCheck) {
        nextCheck = in.Pos() + std::max<std::size_t>(in.Size() / 200, 1);
        ShowReadProgress(in, lastPercent, gObjectCount - snap.ObjectCount());
      }
      if ((gLoadStopRest != 0 || gLoadDiscardAll != 0) && r.openGroups == 0) {
        ended = true;
        break;
      }
      const std::string tag = in.Line();
      r.lastTag = tag;
      if (tag == "Z") {
        ended = true;
        break;
      }
      const int32_t countBefore = gObjectCount;
      const int groupsBefore = r.openGroups;
      bool whole = true;
      try {
        if (tag == "C") {
          ReadColourRecord(in);
        } else if (tag == "E") {
          const long v = in.Int();
          if (!insert) gCurrentSubLayer = ClampByte(v, 1, 64);
          if (!LayerNumberFits(v)) ++r.unknownLines;
        } else if (tag == "H") {
          const long v = in.Int();
          if (!LayerNumberFits(v)) ++r.unknownLines;
          if (insert)
            gCurrentSubLayer = ClampByte(v, 1, 64);
          else
            gCurrentLayer = ClampByte(v, 1, 64);
        } else if (tag == "P") {
          gCurrentPen = ClampByte(in.Int(), 1, 24);
        } else if (tag == "S") {
          gCurrentLineStyle = static_cast<int16_t>(std::clamp(in.Int(), -32768L, 32767L));
        } else {
          r.Record(tag);
        }
        // A last line without its line end may have lost the rest of its value.
        whole = !in.LastLineCut();
      } catch (const QzvEnd&) {
        whole = false;
      } catch (const std::logic_error&) {
        // A value that is no number, or a count no file holds: the record is
        // left out, and the reading goes on with the next line in tag position.
        while (gObjectCount > countBefore) RemoveObject(gObjectCount);
        r.openGroups = groupsBefore;
        if (r.badRecords++ == 0) r.firstBadLine = in.LineNumber();
      }
      if (!whole) {
        // The file ends inside this record: it is not taken.
        while (gObjectCount > countBefore) RemoveObject(gObjectCount);
        r.openGroups = groupsBefore;
        break;
      }
      wholeLines = in.LineNumber();
    }
    if (gLoadDiscardAll != 0) throw QzvDiscarded();
    // Lines after the end record: a damaged line read as "Z" ended the
    // records early.
    bool linesAfterEnd = false;
    if (ended && gLoadStopRest == 0)
      while (!linesAfterEnd && !in.AtEnd()) linesAfterEnd = !in.Line().empty();
    const int groupsLeftOpen = ended && gLoadStopRest == 0 ? r.openGroups : 0;
    r.unknownLines += in.EmptyNumbers();
    gCurrentLayer = rememberedLayer;
    gCurrentSubLayer = rememberedSub;
    gViewOriginX = 0.0;
    gViewOriginY = 0.0;
    snap.RestoreAttributes();
    if (r.openGroups != 0) {
      // Close what the file left open so that the group nesting stays sound.
      while (r.openGroups-- > 0)
        if (AddGroupEnd()) StampNewObject(gObjectCount);
    }
    gDrawingChanged = insert ? 1 : 0;
    Host().SetStatusText("");
    Host().HideFileProgress();
    std::string message = sheetNote;
    // A file that ends without its end record lost its last lines: what was
    // read stays, and the user learns how far the file reached.
    if (!ended)
      platform::AddMessageLine(message, "Die Datei ist unvollständig; gelesen wurde bis Zeile " +
                                  std::to_string(wholeLines) + ".");
    // A damaged file keeps what was read whole, and says so; a file cut off
    // also says what it lost before its end (its open groups are the cut's).
    if (r.unknownLines > 0 || r.badRecords > 0 || (ended && (linesAfterEnd || groupsLeftOpen > 0)))
      platform::AddMessageLine(message, QzvDamageMessage(named, r, ended ? groupsLeftOpen : 0, linesAfterEnd,
                                               gObjectCount - snap.ObjectCount()));
    for (const std::string& note : r.pictureNotes) platform::AddMessageLine(message, note);
    if (!message.empty()) platform::ShowMessage(platform::MsgType::Warning, message);
  } catch (const QzvDiscarded&) {
    // "Alles verwerfen": the import goes, the drawing stays as it was.
    snap.RestoreAll();
    gLoadFailed = 1;
    Host().SetStatusText("");
    Host().HideFileProgress();
  } catch (const std::exception&) {
    const std::string tag = r.lastTag;
    snap.RestoreAll();
    gLoadFailed = 1;
    Host().SetStatusText("");
    Host().HideFileProgress();
    ShowLoadError(tag);
  }
}

bool ReadQzvStream(const std::string& stream, const std::string& pictureFolder) {
  QzvIn in(stream);
  if (!in.StartsWithMagic()) {
    platform::ShowMessage(platform::MsgType::Error, kQzvStreamUnreadable);
    return false;
  }
  Snapshot snap;
  snap.Take();
  uint8_t pensBefore[25];
  std::copy(std::begin(gQzvImportPens), std::end(gQzvImportPens), pensBefore);
  Reader r(in, true);
  r.stream = true;
  r.folder = pictureFolder;
  gQzvHatchAngle = 0;
  gImportStartCount = gObjectCount;
  gLoadFailed = 0;
  std::string lastTag, sheetNote;
  try {
    in.Line();
    gQzvVersion = in.Line();
    in.Line();  // "Blattformat"
    long w = in.Int(), h = in.Int();
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000) throw std::invalid_argument("sheet size");
    if (!gQzvIgnoreSheetFormat) sheetNote = LimitImportSheet(w, h);
    if (!gQzvIgnoreSheetFormat) {
      gSheetWidth = std::max<int32_t>(gSheetWidth, static_cast<int32_t>(w));
      gSheetHeight = std::max<int32_t>(gSheetHeight, static_cast<int32_t>(h));
    }
    in.Line();  // "Stifte"
    const long pens = in.Int() & 0xFF;
    for (long k = 1; k <= pens; ++k) {
      const double width = in.Real();
      if (k <= 24) gQzvImportPens[k] = NearestPenIndex(width);
    }
    in.Line();  // "Planteile"
    in.Int();   // the layer display mode is not applied
    int offset = 0;
    while (offset < 64 && !gLayerNames[offset + 1].empty()) ++offset;
    for (int n = 1; n <= 64; ++n) {
      const std::string name = in.Text();
      if (name.empty()) break;
      const int l = offset + n;
      // Layers beyond the drawing's 64 are read and dropped.
      const bool keep = l <= 64;
      const bool shown = in.Bool();
      const double scale = in.Real();
      const long mode = in.Int();
      const long active = in.Int();
      if (keep) {
        gLayerNames[l] = name;
        gLayerShown[l] = shown ? 1 : 0;
        gLayerScale[l] = scale;
        gSubLayerDisplayMode[l] = ClampByte(mode, 0, 2);
        gActiveSubLayer[l] = ClampByte(active, 1, 64);
        for (int s = 1; s <= 64; ++s) {
          gSubLayerNames[l][s].clear();
          gSubLayerShown[l][s] = 0;
        }
      }
      r.SubLayerList(64, [&](int j, const std::string& sn, bool, bool subShown) {
        if (!keep) return;
        gSubLayerNames[l][j] = sn;
        gSubLayerShown[l][j] = subShown ? 1 : 0;
      });
      if (n == 64) in.Line();
    }
    in.Int();  // active layer and sub-layer: the current ones stay
    in.Int();
    const DimensionBlock dims = ReadDimensionBlock(in);
    ApplyDimensionSwitches(dims);
    ApplyUnit(dims);
    // The drawing keeps its scale: new layers of scale 0 take the stream's.
    if (dims.scale != gDrawingScale) {
      for (int l = offset + 1; l <= 64 && !gLayerNames[l].empty(); ++l)
        if (gLayerScale[l] == 0.0) gLayerScale[l] = dims.scale;
      for (int l = 1; l <= 64; ++l)
        if (gLayerScale[l] == gDrawingScale) gLayerScale[l] = 0.0;
    }
    BeginUndoStep();
    in.Line();  // "***Daten***"
    BeginRecordImport();
    bool ended = false;
    int lastPercent = 0;
    bool dropLayer = false;  // records of a layer beyond 64 are read and dropped
    const int32_t countBefore = gObjectCount;
    while (!in.AtEnd()) {
      ShowReadProgress(in, lastPercent, gObjectCount - countBefore);
      if ((gLoadStopRest != 0 || gLoadDiscardAll != 0) && r.openGroups == 0) {
        ended = true;
        break;
      }
      const std::string tag = in.Line();
      lastTag = tag;
      if (tag == "Z") {
        ended = true;
        break;
      }
      if (tag == "C") {
        ReadColourRecord(in);
      } else if (tag == "H") {
        const long v = in.Int();
        dropLayer = v < 1 || offset + v > 64;
        if (!dropLayer) gCurrentLayer = static_cast<uint8_t>(offset + v);
      } else if (tag == "E") {
        gCurrentSubLayer = ClampByte(in.Int(), 1, 64);
      } else if (tag == "P") {
        long p = in.Int();
        if (p >= 1 && p <= 24 && gQzvImportPens[p] != 0) p = gQzvImportPens[p];
        gCurrentPen = ClampByte(p, 0, 24);
      } else if (tag == "S") {
        gCurrentLineStyle = static_cast<int16_t>(std::clamp(in.Int(), -32768L, 32767L));
      } else {
        const int32_t before = gObjectCount;
        const int groupsBefore = r.openGroups;
        r.Record(tag);
        if (dropLayer) {
          // A dropped group begin or end does not count either: the nesting
          // of what stays must balance.
          while (gObjectCount > before) RemoveObject(gObjectCount);
          r.openGroups = groupsBefore;
        }
      }
    }
    if (!ended) throw QzvEnd();
    if (gLoadDiscardAll != 0) throw QzvDiscarded();
    gViewOriginX = 0.0;
    gViewOriginY = 0.0;
    if (r.openGroups != 0) {
      Host().SetStatusText("Datei defekt!!!  " + std::to_string(r.openGroups));
      while (r.openGroups-- > 0)
        if (AddGroupEnd()) StampNewObject(gObjectCount);
    }
    snap.RestoreAttributes();
    if (offset < 64) {
      gCurrentLayer = static_cast<uint8_t>(offset + 1);
      gCurrentSubLayer = 1;
    }
    gDrawingChanged = 1;
    Host().HideFileProgress();
    for (const std::string& note : r.pictureNotes) platform::AddMessageLine(sheetNote, note);
    if (!sheetNote.empty()) platform::ShowMessage(platform::MsgType::Warning, sheetNote);
    return true;
  } catch (const QzvDiscarded&) {
    snap.RestoreAll();
    std::copy(std::begin(pensBefore), std::end(pensBefore), gQzvImportPens);
    gLoadFailed = 1;
    Host().SetStatusText("");
    Host().HideFileProgress();
    return false;
  } catch (const std::exception&) {
    snap.RestoreAll();
    std::copy(std::begin(pensBefore), std::end(pensBefore), gQzvImportPens);
    gLoadFailed = 1;
    Host().SetStatusText("");
    Host().HideFileProgress();
    ShowLoadError(lastTag);
    return false;
  }
}
