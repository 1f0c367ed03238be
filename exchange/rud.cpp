// RUD drawings and symbols: the header, the binary records and the
// conversion of their dimensions.
#include "exchange/rud.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "exchange/importsnapshot.h"
#include "files/symbolfile.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"
#include "state/window.h"

namespace {

// Turns RUD drawings and symbols into objects of the open drawing. Both imports load the whole
// file into one byte reader and take a snapshot, then read a header of text fields and hand the
// same reader to a record loop that runs to the end of the data. Each record either changes the
// current state (pen, colour, font, rotation) or adds objects through the kernel's global point
// buffer and settings. Header errors roll the drawing back, while a file that ends among the
// records keeps what was read so far. The two test functions at the end look at the first text
// field alone.
constexpr const char* kNoDrawing = "Datei enthält keine gültige Zeichnung oder ist defekt!";
// The largest point list taken; longer lists are read and dropped.
constexpr int kRudMaxPoints = 32000;

// Thrown when the data ends inside a byte read. The record loop takes it as a normal end; in a
// header it counts as a failure like any other exception.
struct RudEnd : std::runtime_error {
  RudEnd() : std::runtime_error("end of file") {}
};
// Thrown for a header field that can't be used: an unterminated string, a malformed number or a
// value out of range. The record loop does not catch it, so record code must not call String or
// Number.
struct RudBad : std::runtime_error {
  RudBad() : std::runtime_error("damaged header") {}
};

// A forward-only reader over the whole file in memory. Header text and binary records share one
// position, so every field must be consumed even when its value is not used.
class RudIn {
 public:
  explicit RudIn(std::vector<uint8_t> d) : data_(std::move(d)) {}
  bool AtEnd() const { return pos_ >= data_.size(); }
  uint8_t Byte() {
    if (AtEnd()) throw RudEnd();
    return data_[pos_++];
  }
  // Bytes up to a carriage return; line feeds and double quotes are dropped,
  // the byte after the carriage return is skipped.
  std::string String() {
    std::string s;
    for (;;) {
      if (AtEnd()) throw RudBad();
      const uint8_t b = data_[pos_++];
      if (b == 13) break;
      if (b != 10 && b != 34) s += static_cast<char>(b);
    }
    if (!AtEnd()) ++pos_;
    return s;
  }
  // The field must be one number of at most 1e12 in size, followed by nothing but blanks. "12 "
  // passes; an empty field or "12a" throws RudBad.
  double Number() {
    const std::string s = String();
    double v = 0;
    const std::size_t used = platform::ReadLeadingNumber(s, v);
    if (used == 0 || std::fabs(v) > 1e12 || s.find_first_not_of(' ', used) != std::string::npos) throw RudBad();
    return v;
  }
  long Rounded() { return std::lround(Number()); }
  void Skip(std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) Byte();
  }

 private:
  std::vector<uint8_t> data_;
  std::size_t pos_ = 0;
};

// Keeps the part before the first dot and maps known names to a Windows font, so "TIMES.X" becomes
// "Times New Roman". The comparison is case-sensitive. A name without a dot ends up empty, and an
// unknown one passes through converted to UTF-8.
std::string MapFont(std::string name) {
  const std::size_t dot = name.find('.');
  name = dot == std::string::npos ? std::string() : name.substr(0, dot);
  for (const char* n : {"STANDARD", "CHICAGO", "HELVETIC", "REVUE", "FUTURA"})
    if (name == n) return "Arial";
  for (const char* n : {"ANTIQUA", "CASUAL", "CELTIC", "KLARDON", "LUBALIN", "QUADRATA", "SCRIPT", "TEXAS", "TIMES"})
    if (name == n) return "Times New Roman";
  if (name == "DRAFT") return "Courier New";
  if (name == "GREEK") return "Symbol";
  return platform::Cp1252ToUtf8(name);
}

// Carries the state that records set for later records, so the result depends on reading them in
// file order. It holds a reference to the reader, which must outlive it.
struct RudReader {
  RudIn& in;
  bool symbol = false;
  // Always 256 entries, because record 0x04 picks one with a single byte; entries the file does
  // not fill stay empty.
  std::vector<std::string> fonts = std::vector<std::string>(256);
  // Text state.
  bool bold = false, italic = false, underline = false;
  double textAngle = 0.0;
  std::string fontName = "Arial";
  double textHeight = 3.5;
  // collecting is true between the start and end of a text group; firstChar is true until its
  // first character has supplied position and colour.
  bool collecting = false, firstChar = false;
  double textX = 0.0, textY = 0.0;
  int32_t textColour = 0;
  std::string chars;
  // Arc rotation in tenths of a degree.
  double rotation = 0.0;
  // Group starts added to the drawing and not yet closed; text groups are not counted.
  int openGroups = 0;

  explicit RudReader(RudIn& i) : in(i) {}

  void FontTable() {
    const long n = in.Rounded();
    if (n < 0 || n > 100000) throw RudBad();
    for (long k = 0; k < n; ++k) {
      const std::string name = MapFont(in.String());
      // Names past the 256th are still read, since the header continues after the last one.
      if (k < 256) fonts[static_cast<std::size_t>(k)] = name;
    }
  }

  // A 3-byte coordinate in micrometres. Values above 2^23 are negative: the
  // field is a 24-bit two's complement.
  double Coordinate() {
    const uint32_t b0 = in.Byte(), b1 = in.Byte(), b2 = in.Byte();
    int32_t v = static_cast<int32_t>(b0 | (b1 << 8) | (b2 << 16));
    // For example 0xFFFC18 is 16776216, less 16777216 gives -1000, which is -1.0 at zoom 1.
    if (v > 8388608) v -= 16777216;
    return v / 1000.0 / gZoom;
  }
  void Point(double& x, double& y) {
    x = Coordinate();
    y = Coordinate();
  }
  int BigEndian16() {
    const int hi = in.Byte(), lo = in.Byte();
    return hi * 256 + lo;
  }
  int BigEndianSigned16() { return static_cast<int16_t>(static_cast<uint16_t>(BigEndian16())); }
  int32_t Colour() {
    const int32_t r = in.Byte(), g = in.Byte(), b = in.Byte();
    // Red lands in the low byte: 255, 128, 0 gives 255 + 32768 = 33023.
    return r + 256 * g + 65536 * b;
  }
  int Count() {
    const int b1 = in.Byte(), b2 = in.Byte();
    in.Byte();
    // The file stores the count less one, so bytes 4 and 0 mean five points. 65535 wraps to 0,
    // which the callers reject as too few points. The third byte is read only to move on.
    return (b1 + 256 * b2 + 1) & 0xFFFF;
  }
  // Long points into the point buffer; false when the list is too long for
  // it (the points are read and dropped).
  bool LongPoints(int n, bool skipFifthAndTenth) {
    int stored = 0;
    for (int k = 1; k <= n; ++k) {
      int32_t v[2];
      for (int32_t& c : v) {
        uint32_t u = 0;
        for (int s = 0; s < 4; ++s) u |= static_cast<uint32_t>(in.Byte()) << (8 * s);
        c = static_cast<int32_t>(u);
      }
      // The two points are consumed but not stored, so a list of 10 leaves 8 in the buffer.
      if (skipFifthAndTenth && (k == 5 || k == 10)) continue;
      // Counting goes on past the limit without storing, which keeps the reader at the right place
      // for the next record and lets the return value tell that the list was too long.
      if (++stored > kRudMaxPoints) continue;
      gPointX[stored] = v[0] / 1000.0 / gZoom;
      gPointY[stored] = v[1] / 1000.0 / gZoom;
    }
    gPointCount = static_cast<uint16_t>(std::min(stored, kRudMaxPoints));
    return stored <= kRudMaxPoints;
  }
  // Clears outline, hatch and texture of object i. Callers pass gObjectCount right after a
  // successful add, when the new object is the last one.
  void Plain(int32_t i) {
    SetOutlineFlag(i, 0);
    SetHatchName(i, "");
    SetTexture(i, 0, 0, 0);
  }
  template <typename F>
  bool Filled(F make) {
    const int16_t style = gCurrentLineStyle;
    gCurrentLineStyle = static_cast<int16_t>(-std::abs(style == 0 ? 1 : style));
    const bool made = make();
    gCurrentLineStyle = style;
    return made;
  }

  // Adds a dimension whose kind is in the low four bits of c; kinds without a case add nothing. x4
  // is an offset for kinds 0 and 1 and a distance along x for kind 10.
  void Dimension(double x1, double y1, double x2, double y2, int c, double x3, double y3, double x4) {
    const int k = c & 15;
    // Puts the left point first, or for a vertical pair the one with the larger y, so that the
    // angle and the side of the offset don't depend on the order in the file.
    if (x1 > x2 || (x1 == x2 && y2 > y1)) {
      if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      } else {
        std::swap(y1, y2);
      }
    }
    double a = 0.0;
    const double dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
    if (dx > 0 && dy > 0) {
      a = std::atan(dy / dx) * 180.0 / M_PI;
      if (x1 < x2 && y1 < y2) a = 180 - a;
      else if (x1 < x2 && y1 > y2) a = a + 180;
      else if (x1 > x2 && y1 > y2) a = 360 - a;
    } else {
      if (dx == 0) a = 270;
      if (dy == 0) a = 180;
    }
    // The factor undoes Coordinate's division by 1000, so the raw value 10 is an offset of 10 at
    // zoom 1. The sine and cosine turn it at right angles to the measured line: a horizontal pair
    // has a = 180, so ox is 0 and oy is -10.
    const double l = x4 * 1000;
    const double ox = l * std::sin(a * M_PI / 180), oy = l * std::cos(a * M_PI / 180);
    // The file holds no typed values: the working text (the value of the
    // last dimension loaded) is none of these dimensions'.
    auto add = [&](uint8_t kind, double ax, double ay, double bx, double by, double cx, double cy, double ex,
                   double ey) {
      gDimValueText.clear();
      AddDimension(kind, gCurrentColour, ax, ay, bx, by, cx, cy, ex, ey, 0.0, 0.0);
    };
    switch (k) {
      // Kinds 0 and 1 differ only in the side: in the horizontal example kind 0 puts the dimension
      // line at y1 + 10 and kind 1 at y1 - 10.
      case 0: add(1, x1 - ox, y1 - oy, x2 - ox, y2 - oy, x1, y1, x2, y2); break;
      case 1: add(1, x1 + ox, y1 + oy, x2 + ox, y2 + oy, x1, y1, x2, y2); break;
      case 2: add(5, x1, y1, x2, y2, x1, y1, x2, y2); break;
      case 5: add(6, x1, y1, x2, y2, x1, y1, x2, y2); break;
      // Kind 6 puts the dimension line level at y3, and kind 7 upright at x3, whatever the slope
      // between the measured points.
      case 6: add(3, x1, y3, x2, y3, x1, y1, x2, y2); break;
      case 7: add(3, x3, y1, x3, y2, x1, y1, x2, y2); break;
      case 10: {
        float s = 0, e = 0;
        SegmentAngle(s, x3, y3, x1, y1);
        SegmentAngle(e, x3, y3, x2, y2);
        if (e < s) s += 360;
        if (e - s > 180)
          add(14, x3, y3, x2, y2, x1, y1, x3 + x4, y3);
        else
          add(14, x3, y3, x1, y1, x2, y2, x3 + x4, y3);
        break;
      }
      case 11: case 12: {
        // The last point lies 10 units to the side of x3 that faces away from the middle of the
        // two measured points; with both at the same x it goes left.
        const double side = (x1 + x2) / 2 < x3 ? 10 / gZoom : -10 / gZoom;
        add(k == 11 ? 8 : 7, x1, y1, x2, y2, x3, y3, x3 + side, y3);
        break;
      }
      default: break;
    }
  }

  // Turns the collected characters into a one-line text. Font, height, angle and style are those
  // in force when the group ends, while position and colour come from its first character.
  void EndText() {
    gFlowTextLines[1] = chars;
    const int d = (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
    // One style digit for each byte of the text, built from bold 1, italic 2 and underline 4, so
    // bold and underlined gives '5'.
    gFlowTextStyles[1] = std::string(chars.size(), static_cast<char>('0' + d));
    if (AddFlowText(fontName, 1, textX, textY, 1.0f, static_cast<float>(textHeight), static_cast<float>(textAngle), 0,
                    textColour, 0, 0, 0, 0, 100))
      SetFlowTextWidth(gObjectCount, MeasureImportTextWidth(chars, fontName, textHeight));
    collecting = firstChar = false;
    chars.clear();
  }

  // The records up to the end of the file; a file that ends inside a record
  // ends the reading there.
  void Entities() {
    uint8_t previous = 0;
    try {
      while (!in.AtEnd()) {
        const uint8_t code = in.Byte();
        const int32_t before = gObjectCount;
        // Record reads all of its bytes before it adds an object, so a record cut off by the end
        // of the file adds nothing.
        Record(code, previous);
        previous = code;
        // A record may add no object or several, so everything above the old count is stamped. In
        // a symbol the new objects are also selected, which the import needs for moving them.
        for (int32_t i = before + 1; i <= gObjectCount; ++i) {
          StampNewObject(i);
          if (symbol) SetSelected(i, 1);
        }
      }
    } catch (const RudEnd&) {
    }
    // Keep the group structure sound.
    while (openGroups > 0) {
      // Counted down before the add, so the loop ends even when no group end can be added.
      --openGroups;
      if (AddGroupEnd()) {
        StampNewObject(gObjectCount);
        UpdateGroupExtents(gObjectCount);
        if (symbol) SetSelected(gObjectCount, 1);
      }
    }
  }

  // Handles one record after its code byte. Records carry no general length, so each case must
  // read exactly its own bytes; one too few or too many makes the next code come from the middle
  // of a record. An unknown code consumes nothing more.
  void Record(uint8_t code, uint8_t previous) {
    double x1, y1, x2, y2, x3, y3;
    switch (code) {
      case 0x01: case 0x6C: {
        const int s = in.Byte();
        // The values 17 to 23 are 16 plus bold 1, italic 2 and underline 4, so 21 is bold and
        // underlined. Any other value switches all three off.
        bold = s == 17 || s == 19 || s == 21 || s == 23;
        italic = s == 18 || s == 19 || s == 22 || s == 23;
        underline = s >= 20 && s <= 23;
        if (code == 0x6C) in.Skip(3);
        return;
      }
      case 0x02: {
        double a = BigEndian16() - 180.0;
        // 90 in the file becomes -90 and then 270. The result can exceed a full turn: 270 gives 90
        // and then 450, the same direction.
        if (a < 360) a += 360;
        textAngle = a;
        return;
      }
      case 0x03: case 0x15: case 0x1A: in.Byte(); return;
      case 0x04: fontName = fonts[in.Byte()]; return;
      case 0x05: {
        const uint32_t v = (static_cast<uint32_t>(in.Byte()) << 16) | (static_cast<uint32_t>(in.Byte()) << 8);
        // 3500 gives a height of 3.5. Unlike coordinates, it is not divided by gZoom.
        textHeight = (v | in.Byte()) / 1000.0;
        return;
      }
      case 0x45: {
        // Only layers the drawing has.
        const uint8_t l = in.Byte();
        if (l >= 1 && l <= 64) gCurrentLayer = l;
        return;
      }
      case 0x53: {
        const uint8_t s = in.Byte();
        // File styles 0 to 8 become 1 to 9; a larger value leaves the current style as it is.
        if (s < 9) gCurrentLineStyle = static_cast<int16_t>(s + 1);
        return;
      }
      case 0x42: {
        const uint8_t p = in.Byte();
        gCurrentPen = p < 9 ? p : 0;
        return;
      }
      case 0x64: gCurrentColour = Colour(); return;
      case 0x57: {
        const double old = rotation;
        rotation = 10.0 * BigEndianSigned16();
        // Two of these records in a row form one angle, tenths first and whole degrees second.
        // With 5 and then 45, the first sets 50 and the second 450 + 5 = 455, which is 45.5
        // degrees. Any record between them breaks the pair.
        if (previous == 0x57) rotation += std::nearbyint(old / 10.0);
        return;
      }
      case 0x47: in.Skip(2); return;
      case 0x4C: case 0x46: case 0x23:
        Point(x1, y1);
        Point(x2, y2);
        // Codes 0x46 and 0x23 carry one more coordinate than 0x4C; it is read and dropped.
        if (code != 0x4C) Coordinate();
        AddLine(gCurrentColour, x1, y1, x2, y2);
        return;
      case 0x4B: case 0x16: {
        Point(x1, y1);
        Point(x2, y2);
        const int a1 = BigEndianSigned16(), a2 = BigEndianSigned16();
        // Subtracting from 3600 reverses the direction of turn, so the file's second angle becomes
        // the start and its first the end. Angles 0 and 900 give 270 to 360; 2700 and 900 give 270
        // to 90, raised to 450 below.
        const float start = static_cast<float>((3600 - a2) / 10.0);
        float end = static_cast<float>((3600 - a1) / 10.0);
        while (end < start) end += 360;
        auto make = [&] {
          return AddArc(gCurrentColour, x1, y1, std::fabs(x2), std::fabs(y2), start, end,
                        static_cast<float>(rotation / 10.0));
        };
        if (code == 0x16 ? Filled(make) : make()) Plain(gObjectCount);
        return;
      }
      case 0x06:
        Point(x1, y1);
        Point(x2, y2);
        Point(x3, y3);
        // The third point read belongs between the other two, so it takes the middle place in the
        // buffer.
        gPointX[1] = x1, gPointY[1] = y1;
        gPointX[2] = x3, gPointY[2] = y3;
        gPointX[3] = x2, gPointY[3] = y2;
        gPointCount = 3;
        if (AddSpline(gCurrentColour)) Plain(gObjectCount);
        return;
      case 0x65: case 0x66: case 0x67: {
        in.Skip(12);
        const int n = Count();
        // A list that is too long or too short adds nothing, but its bytes are consumed, so
        // reading goes on with the next record.
        if (!LongPoints(n, false) || gPointCount < 2) return;
        bool made = false;
        if (code == 0x67)
          made = Filled([&] { return AddPolygon(gCurrentColour); });
        else if (code == 0x66)
          made = Filled([&] { return AddSpline(gCurrentColour); });
        else
          made = AddSpline(gCurrentColour);
        if (made) Plain(gObjectCount);
        return;
      }
      case 0x69: case 0x6A: case 0x6B: case 0x6E: case 0x6F: {
        in.Skip(12);
        const int n = Count();
        Coordinate();
        const int32_t second = Colour();
        // Code 0x6A has its 5th and 10th points left out before the test for at least three.
        if (!LongPoints(n, code == 0x6A) || gPointCount < 3) return;
        const uint8_t type = code == 0x69 ? 1 : code == 0x6A ? 2 : code == 0x6B ? 6 : code == 0x6E ? 3 : 4;
        if (AddGradient(type, gCurrentColour, second, 0, 0)) Plain(gObjectCount);
        return;
      }
      case 0x4D: {
        Point(x1, y1);
        Point(x2, y2);
        const uint32_t c = in.Byte() | (static_cast<uint32_t>(in.Byte()) << 8) | (static_cast<uint32_t>(in.Byte()) << 16);
        Point(x3, y3);
        const double x4 = Coordinate();
        Dimension(x1, y1, x2, y2, static_cast<int>(c), x3, y3, x4);
        return;
      }
      case 0x54: {
        Point(x1, y1);
        const uint8_t ch = in.Byte();
        // Only the first character fixes where the text stands and its colour; the positions of
        // later ones are read and ignored. Characters outside a text group are dropped.
        if (firstChar) {
          textX = x1, textY = y1;
          textColour = gCurrentColour;
          firstChar = false;
        }
        if (collecting) chars += platform::Cp1252ToUtf8(std::string(1, static_cast<char>(ch)));
        return;
      }
      case 0x6D: Point(x1, y1); in.Skip(7); return;
      case 0xC8: {
        // Multiplying by gZoom cancels the division in Coordinate, so group extents are kept
        // independent of the zoom.
        const double left = Coordinate() * gZoom, top = Coordinate() * gZoom, right = Coordinate() * gZoom,
                     bottom = Coordinate() * gZoom;
        const uint32_t t = in.Byte() | (static_cast<uint32_t>(in.Byte()) << 8) | (static_cast<uint32_t>(in.Byte()) << 16);
        gNewGroupName.clear();
        if (t == 500) {
          std::string name;
          for (int k = 0; k < 9; ++k) name += static_cast<char>(in.Byte());
          gNewGroupName = platform::Cp1252ToUtf8(name);
        } else {
          in.Skip(9);
        }
        // Type 100 opens a text, not a group: no object is added until the matching end record,
        // and openGroups stays unchanged.
        if (t == 100) {
          collecting = firstChar = true;
          chars.clear();
          return;
        }
        if (AddGroupBegin()) {
          tgruppendaten& g = gGroupPool[gRecordIndex[static_cast<std::size_t>(gObjectCount)]];
          // A drawing's extents are shifted by the view origin, which the import sets to the sheet
          // corner; a symbol's are left unshifted.
          const double ox = symbol ? 0.0 : gViewOriginX, oy = symbol ? 0.0 : gViewOriginY;
          g.X1 = left + ox, g.Y1 = top + oy, g.X2 = right + ox, g.Y2 = bottom + oy;
          ++openGroups;
        }
        return;
      }
      case 0xC9:
        // An open text is closed before any group, because both kinds end with the same code. An
        // end with nothing open is ignored.
        if (collecting) {
          EndText();
        } else if (openGroups > 0 && AddGroupEnd()) {
          --openGroups;
          UpdateGroupExtents(gObjectCount);
        }
        return;
      default: return;
    }
  }
};

// When the file can't be opened, ok is false and the result is empty; callers test ok before they
// accept the header.
std::vector<uint8_t> ReadAll(const std::string& path, bool& ok) {
  std::ifstream f(path, std::ios::binary);
  ok = static_cast<bool>(f);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

// Reads the header, takes over the sheet and settings, then adds the records as one undo step.
// Returns false only for a header failure; a file cut off among the records still returns true.
bool ImportRudDrawing(const std::string& path) {
  bool ok = false;
  RudIn in(ReadAll(path, ok));
  TImportSnapshot snap;
  snap.Take();
  RudReader r(in);
  try {
    const std::string magic = in.String();
    if (!ok || (magic != "Korvelmantis RUD" && magic != "Korvelmantis 2.0 RUD")) throw RudBad();
    in.String();
    r.FontTable();
    const long f = in.Rounded() - 100;
    const long o = in.Rounded();
    double longSide = 297, shortSide = 210;
    // Sizes are in the file only for format codes 6 to 11 and above 16; the others come from the
    // table below, or stay 297 by 210 when the code is negative.
    if (!(f < 6 || (f >= 12 && f <= 16))) {
      longSide = in.Number();
      shortSide = in.Number();
    }
    double m[4];
    for (double& v : m) v = in.Number();
    static const int kSizes[17][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}, {210, 148},
                                      {0, 0},      {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},
                                      {279, 216},  {432, 279}, {559, 432}, {864, 559}, {1118, 864}};
    long L = std::lround(longSide), S = std::lround(shortSide);
    if (f >= 0 && f <= 16 && kSizes[f][0] != 0) L = kSizes[f][0], S = kSizes[f][1];
    const long m1 = std::lround(m[0]), m2 = std::lround(m[1]), m3 = std::lround(m[2]), m4 = std::lround(m[3]);
    // Orientation 0 puts the long side across. For format 4 (297 by 210) with four margins of 10,
    // the sheet is 277 by 190.
    const long w = (o == 0 ? L : S) - m3 - m4, h = (o == 0 ? S : L) - m1 - m2;
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000) throw RudBad();
    TakeOverImportSheet(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (in.Number() < 0) {
      // Only the sheet is taken over.
      snap.RestoreAttributes();
      return true;
    }
    in.Number();
    const double scale = in.Number();
    in.String();
    in.Number();
    const long unit = in.Rounded();
    in.Number();
    in.Number();
    const long penCode = in.Rounded();
    double widths[8] = {}, check = 0, dimPen = 0, dimText = 0, tolText = 0;
    // Both branches consume 14 numbers, 8 widths and 6 more or 14 unused ones, so the fields after
    // them line up.
    if (penCode == 8) {
      for (double& v : widths) v = in.Number();
      check = in.Number();
      dimPen = in.Number();
      dimText = in.Number();
      tolText = in.Number();
      in.Number();
      in.Number();
    } else {
      for (int k = 0; k < 14; ++k) in.Number();
    }
    in.Number();
    // 250 layer names, each up to a byte 255; not used.
    for (int k = 0; k < 250; ++k)
      while (in.Byte() != 255) {
      }
    if (scale > 0) gDrawingScale = scale * 1000000;
    static const int kUnits[] = {1, 2, 3, 3, 5, 6, 7, 7, -1, 4, 8};
    static const char* const kUnitNames[] = {"", "mm", "cm", "m", "km", "in", "ft", "yd", "mls"};
    // Unit 4 maps to index 5, "in", and unit 9 to index 4, "km". An entry of -1 or a code outside
    // the table keeps the drawing's unit.
    if (unit >= 0 && unit <= 10 && kUnits[unit] > 0) {
      gUnitIndex = static_cast<uint8_t>(kUnits[unit]);
      gUnitName = kUnitNames[gUnitIndex];
    }
    if (penCode == 8) {
      // Widths are scaled by ten, so 350 becomes 3500; a negative or very large one leaves that
      // pen's width alone.
      for (int p = 1; p <= 8; ++p)
        if (widths[p - 1] >= 0 && widths[p - 1] < 1e6) gPenWidths[p] = static_cast<int32_t>(std::lround(widths[p - 1] / 1000 * 10000));
      // The text heights count only if this number matches; otherwise 3.5 and 2.5 are used. A
      // valid 3500 also gives 3.5.
      const bool valid = std::lround(check) == 123456789;
      (void)dimPen;
      CurrentDimensionSettings.TextHeight = valid ? static_cast<float>(dimText / 1000) : 3.5f;
      CurrentDimensionSettings.ToleranceTextHeight = valid ? static_cast<float>(tolText / 1000) : 2.5f;
    } else {
      gPenWidths[1] = 2500, gPenWidths[2] = 3500, gPenWidths[3] = 5000, gPenWidths[4] = 7000;
    }
    gCurrentSubLayer = 1;
    gLayerDisplayMode = 1;
    for (int l = 1; l <= 64; ++l) NameImportLayer(l, "Ebene " + std::to_string(l));
    // With no earlier objects in the drawing, the undo history starts afresh.
    if (snap.ObjectCount() == 0) {
      gCurrentUndoStep = 0;
      gRedoTop = 0;
    }
    // Opened only after the whole header has been accepted, so a rejected file leaves no empty
    // undo step.
    BeginUndoStep();
  } catch (const std::exception&) {
    // Undoes the sheet, pen, unit and layer changes the header may already have made.
    snap.RestoreAll();
    gLoadFailed = 1;
    platform::ShowMessage(platform::MsgType::Error, kNoDrawing);
    return false;
  }
  // The records land on the sheet: the view origin is its corner while they
  // are read, so the objects the drawing had stay where they are.
  gViewOriginX = gSheetLeft;
  gViewOriginY = gSheetTop;
  r.Entities();
  gViewOriginX = gViewOriginY = 0.0;
  gCurrentSubLayer = 1;
  snap.RestoreAttributes();
  Host().ebenenanzeige();
  SelectionChanged();
  return true;
}

// Adds the symbol's objects as the new selection, with their lower extents moved to the origin.
// Failure is reported only by the result, without a message.
bool ImportRudSymbol(const std::string& path) {
  bool ok = false;
  RudIn in(ReadAll(path, ok));
  SelectionChanged();
  Host().rahmenloeschen();
  TImportSnapshot snap;
  snap.Take();
  RudReader r(in);
  r.symbol = true;
  try {
    if (!ok || in.String() != "DESIGN SYMBOL") return false;
    r.FontTable();
    for (int k = 0; k < 8; ++k) in.Number();
    const double scale = in.Number();
    if (scale > 0) gSymbolScale = scale;
  } catch (const std::exception&) {
    snap.RestoreAll();
    return false;
  }
  // Must come before the records: the extents and the move below work on the selection, which
  // should hold the symbol's objects alone.
  DeselectAll();
  BeginUndoStep();
  r.Entities();
  ComputeSelectionExtents();
  // Without new objects there are no extents to move by, so the step is left out.
  if (gObjectCount > snap.ObjectCount()) MoveSelection(-gSelectionMinX, -gSelectionMinY);
  snap.RestoreAttributes();
  return true;
}

namespace {

// The first text field of a file, as the RUD reader reads it.
std::string FirstRudTextField(const std::string& path) {
  // A file that can't be opened gives an empty field, which matches neither signature.
  std::ifstream f(path, std::ios::binary);
  std::string first;
  std::getline(f, first, '\r');
  // Quotes and line feeds are dropped as in RudIn::String, so a quoted signature compares equal
  // here and in the import.
  first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
  first.erase(std::remove(first.begin(), first.end(), '\n'), first.end());
  return first;
}

}  // namespace

// Tests the signature only; a true result does not mean that the rest of the header will be
// accepted.
bool LooksLikeRudDrawing(const std::string& path) {
  const std::string first = FirstRudTextField(path);
  return first == "Korvelmantis RUD" || first == "Korvelmantis 2.0 RUD";
}

bool IsRudSymbolFile(const std::string& path) { return FirstRudTextField(path) == "DESIGN SYMBOL"; }
