// Texts and flow texts: creation, the accessors, the line buffers, the boxes,
// and the kernel's text measurer.
#include <QDate>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/spatialindex.h"
#include "kernel/textmeasure.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/numbers.h"
#include "kernel/trig.h"

// ---------------------------------------------------------------------------
// Text measurer

namespace {

// A measurer installed in place of the platform's metrics; none by default.
TextMeasurer& CustomMeasurer() {
  // Built on the first call and handed out by reference, so SetTextMeasurer and ResetTextMeasurer
  // assign straight into it. An empty measurer tests false, which sends MeasureText to the
  // platform's metrics.
  static TextMeasurer measurer;
  return measurer;
}

}  // namespace

platform::TextSize MeasureText(const platform::FontSpec& font, std::string_view utf8) {
  if (const TextMeasurer& custom = CustomMeasurer()) return custom(font, utf8);
  const platform::TextSizeF size = platform::ScaledTextExtent(font, utf8);
  // The platform's extent is fractional and is rounded to the nearest whole unit, halves away from
  // zero: 12.5 becomes 13.
  return {static_cast<int>(std::lround(size.cx)), static_cast<int>(std::lround(size.cy))};
}

// The spatial index holds the texts' measured boxes: another measurer makes
// it measure them again.
void SetTextMeasurer(TextMeasurer measurer) {
  CustomMeasurer() = std::move(measurer);
  NoteObjectTableReordered();
}

void ResetTextMeasurer() {
  NoteObjectTableReordered();
  CustomMeasurer() = nullptr;
  platform::ForgetReferenceFaces();
}

int64_t MeasuredFontsCreated() { return platform::ReferenceFacesKept(); }

// ---------------------------------------------------------------------------
// Records

namespace {

Ttextdaten* Text(int32_t i) { return RecordOfKind(gTextPool, i, kKindText); }
Tfliestextdaten* FlowText(int32_t i) { return RecordOfKind(gFlowTextPool, i, kKindFlowText); }

// Number of characters of a UTF-8 text, and the byte offset of character k.
std::size_t CharCount(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so only the first byte of a
  // character counts: "aé" is the bytes 61 C3 A9 and gives 2.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// Counts the characters that begin before the given byte offset, which is the index of the
// character starting there. In "é\rx" the carriage return is at byte 2 and gives index 1. An
// offset past the end gives the character count.
std::size_t CharIndexOfByte(const std::string& s, std::size_t byte) {
  std::size_t n = 0;
  for (std::size_t b = 0; b < byte && b < s.size(); ++b)
    if ((static_cast<unsigned char>(s[b]) & 0xC0) != 0x80) ++n;
  return n;
}

// A line as the flow text stores it: its first carriage return removed with
// the style character at the same place, and the style string fitted to the
// line's length (one style character per character, "0" for plain).
void CleanLine(std::string& line, std::string& style) {
  const std::size_t cr = line.find('\r');
  if (cr != std::string::npos && cr + 1 == line.size()) {
    // The usual case, a line ending in its break: both lose their last character.
    line.pop_back();
    if (!style.empty()) style.pop_back();
  } else if (cr != std::string::npos) {
    // The line is indexed by bytes and the style by characters, so the position has to be
    // converted. For "é\rx" with style "012" the byte offset 2 becomes index 1, and the style is
    // left as "02".
    const std::size_t at = CharIndexOfByte(line, cr);
    line.erase(cr, 1);
    if (at < style.size()) style.erase(at, 1);
  }
  // Counted after the carriage return is gone. For "abc" a style "1" is filled up to "100" and
  // "11111" is cut to "111".
  const std::size_t length = CharCount(line);
  if (style.size() > length) style.resize(length);
  if (style.size() < length) style.append(length - style.size(), '0');
}

void CopyLinesOut(const Tfliestextdaten& r, std::string* lines, std::string* styles) {
  // k is raised before use, so the buffers are filled from index 1 and need room for LineCount + 1
  // entries. The assignments copy the characters, so the buffers do not depend on the packed
  // string afterwards.
  int k = 0;
  r.Lines.Visit(r.LineCount, [&](std::string_view line, std::string_view style) {
    ++k;
    lines[k] = line;
    styles[k] = style;
  });
}

// The corners of a box at (x, y) turned by angle a: width w along the base
// line, height h across it (towards +y at angle 0).
void BoxCorners(double x, double y, double w, double h, float a, double& x1, double& y1,
                double& x2, double& y2, double& x3, double& y3, double& x4, double& y4) {
  // At angle 0 the base line runs towards +x: a box of 20 by 5 at (10, 10) gets the corners (10,
  // 10), (30, 10), (30, 15) and (10, 15), in this order. At 90 degrees the width runs towards -y
  // and the height towards +x.
  const double ax = SinDeg(a + 90.0f), ay = CosDeg(a + 90.0f);
  const double hx = SinDeg(a), hy = CosDeg(a);
  x1 = x;
  y1 = y;
  x2 = x1 + w * ax;
  y2 = y1 + w * ay;
  x3 = x2 + h * hx;
  y3 = y2 + h * hy;
  x4 = x1 + h * hx;
  y4 = y1 + h * hy;
}

}  // namespace

// ---------------------------------------------------------------------------
// The packed lines of a flow text

namespace {

// Plain styles up to this length are left out of the packed lines and read
// back as views into a run of "0" characters.
constexpr std::size_t kPlainStyleRun = 1024;

// The views point into a static string, so they outlive any change to the packed lines. A length
// above kPlainStyleRun would come back shortened, which is why AppendPackedLine writes longer
// plain styles out in full.
std::string_view PlainStyle(std::size_t length) {
  static const std::string run(kPlainStyleRun, '0');
  return std::string_view(run).substr(0, length);
}

// Writes seven bits per byte, the lowest first, with the high bit set on every byte but the last.
// 300 becomes AC 02, and 0 still takes one byte.
void AppendPackedLength(std::string& out, std::size_t n) {
  for (; n >= 0x80; n >>= 7) out.push_back(static_cast<char>((n & 0x7F) | 0x80));
  out.push_back(static_cast<char>(n));
}

bool ReadPackedLength(const std::string& s, std::size_t& at, std::size_t& n) {
  n = 0;
  // Reverses AppendPackedLength: AC 02 gives 44 + (2 << 7) = 300. The bound on shift ends an
  // overlong number before the shift reaches 64 bits. When the data stop in the middle of a number
  // the result is false, with at and n already changed.
  for (int shift = 0; at < s.size() && shift < 64; shift += 7) {
    const auto b = static_cast<unsigned char>(s[at++]);
    n |= static_cast<std::size_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// A pair is the line's byte length, its bytes, then twice the style's length with the low bit
// marking a plain style, and the style's bytes only when it is not plain. "Hi" with "00" packs as
// 02 H i 05, and with "01" as 02 H i 04 0 1. Next must read exactly this layout.
void AppendPackedLine(std::string& out, std::string_view line, std::string_view style) {
  AppendPackedLength(out, line.size());
  out.append(line);
  const bool plain =
      style.size() <= kPlainStyleRun && style.find_first_not_of('0') == std::string_view::npos;
  AppendPackedLength(out, style.size() * 2 + (plain ? 1 : 0));
  if (!plain) out.append(style);
}

}  // namespace

bool TFlowTextLines::Next(std::size_t& at, std::string_view& line, std::string_view& style) const {
  const std::string_view all(packed_);
  std::size_t n = 0;
  // The length is compared with what remains rather than added to at, so a huge value cannot
  // overflow the sum. The views are usable only after a true result and only while packed_ is
  // unchanged, since a failing call may already have moved at and set line.
  if (!ReadPackedLength(packed_, at, n) || n > all.size() - at) return false;
  line = all.substr(at, n);
  at += n;
  if (!ReadPackedLength(packed_, at, n)) return false;
  // An odd number means a plain style with no bytes of its own: 5 gives 5 / 2 = 2 and reads back
  // as "00".
  if (n % 2 == 1) {
    style = PlainStyle(n / 2);
    return true;
  }
  n /= 2;
  if (n > all.size() - at) return false;
  style = all.substr(at, n);
  at += n;
  return true;
}

int TFlowTextLines::Held() const {
  // The count is not stored, so each call walks the packed string from its start. A pair that is
  // cut off at the end is not counted.
  std::size_t at = 0;
  std::string_view line, style;
  int n = 0;
  while (Next(at, line, style)) ++n;
  return n;
}

namespace {

std::string PackedLineOrStyle(const TFlowTextLines& lines, int k, bool style) {
  std::string out;
  int n = 0;
  // Walks from the first line up to line k and copies only that one; a k below 1 never matches and
  // gives an empty string. Fetching all lines this way repeats the walk for each of them, whereas
  // CopyLinesOut needs a single pass.
  lines.Visit(k, [&](std::string_view l, std::string_view s) {
    if (++n == k) out = style ? s : l;
  });
  return out;
}

}  // namespace

std::string TFlowTextLines::Line(int k) const { return PackedLineOrStyle(*this, k, false); }
std::string TFlowTextLines::Style(int k) const { return PackedLineOrStyle(*this, k, true); }

void TFlowTextLines::Assign(int count, const std::string* lines, const std::string* styles) {
  // Emptied first so that no earlier line survives: Replace keeps whatever is held beyond count.
  // Replace then depends on Visit calling back count times although nothing is packed.
  packed_.clear();
  Replace(count, lines, styles);
}

void TFlowTextLines::Replace(int count, const std::string* lines, const std::string* styles) {
  std::string out;
  int k = 0;
  Visit(std::max(count, Held()), [&](std::string_view line, std::string_view style) {
    const bool given = ++k <= count;
    AppendPackedLine(out, given && lines ? std::string_view(lines[k]) : line,
                     given && styles ? std::string_view(styles[k]) : style);
  });
  // Exactly as long as it needs: a text holds its lines at their length.
  out.shrink_to_fit();
  packed_ = std::move(out);
}

// ---------------------------------------------------------------------------
// Creators

bool AddText(const std::string& text, const std::string& fontName, double x, double y,
             float height, float secondSize, float angle, uint8_t bold, uint8_t italic,
             uint8_t underline, uint8_t style4, uint8_t style5, uint8_t style6, int32_t colour) {
  Ttextdaten& r = InsertRecordEntry(gTextPool, kKindText);
  // The position arrives in screen pixels and is stored in world coordinates.
  r.X = PixelToWorldX(x);
  r.Y = PixelToWorldY(y);
  r.Text = text;
  r.FontName = fontName;
  r.Height = height;
  r.SecondSize = secondSize;
  r.Angle = angle;
  r.Bold = bold;
  r.Italic = italic;
  r.Underline = underline;
  r.Style4 = style4;
  r.Style5 = style5;
  r.Style6 = style6;
  r.Colour = colour;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  gDrawingChanged = 1;
  return true;
}

bool AddFlowText(const std::string& fontName, uint8_t lineCount, double x, double y, float width,
                 float fontHeight, float angle, uint8_t alignment, int32_t textColour,
                 int32_t secondColour, uint8_t gradient, uint8_t direction3D, uint8_t depth3D,
                 uint8_t lineSpacing) {
  Tfliestextdaten& r = InsertRecordEntry(gFlowTextPool, kKindFlowText);
  r.X = PixelToWorldX(x);
  r.Y = PixelToWorldY(y);
  // Cleans the shared buffers in place, so the caller finds its lines without their breaks
  // afterwards. It must run before Assign, so that each packed style has one character per
  // character of its line. The int counter can pass a lineCount of 255, which an 8-bit one could
  // not.
  for (int k = 1; k <= lineCount; ++k) CleanLine(gFlowTextLines[k], gFlowTextStyles[k]);
  r.Lines.Assign(lineCount, gFlowTextLines, gFlowTextStyles);
  r.LineCount = lineCount;
  // The box uses the magnitude, while SignedWidth keeps the sign given: a width of -120 is stored
  // as 120 and -120.
  r.BoxWidth = std::fabs(width);
  r.SignedWidth = width;
  r.Alignment = alignment;
  r.FontName = fontName;
  r.FontHeight = fontHeight;
  r.Angle = angle;
  r.TextColour = textColour;
  r.SecondColour = secondColour;
  r.Gradient = gradient;
  r.Direction3D = direction3D;
  r.Depth3D = depth3D;
  r.LineSpacing = lineSpacing;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  gDrawingChanged = 1;
  return true;
}

void SetFlowText(int32_t i, const std::string& fontName, double x, double y, float width,
                 float fontHeight, float angle, uint8_t lineCount, uint8_t alignment,
                 int32_t textColour, int32_t secondColour, uint8_t gradient, uint8_t direction3D,
                 uint8_t depth3D, uint8_t lineSpacing) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  // Unlike AddFlowText, this takes world / gZoom rather than pixels: at gZoom 2, world 50 is
  // passed as 25.
  r->X = x * gZoom;
  r->Y = y * gZoom;
  // Lines held beyond lineCount stay packed, but LineCount, set next, stops CopyLinesOut from
  // reaching them.
  r->Lines.Replace(lineCount, gFlowTextLines, gFlowTextStyles);
  r->LineCount = lineCount;
  r->BoxWidth = std::fabs(width);
  r->SignedWidth = width;
  r->Alignment = alignment;
  r->FontName = fontName;
  r->FontHeight = fontHeight;
  r->Angle = angle;
  r->TextColour = textColour;
  r->SecondColour = secondColour;
  r->Gradient = gradient;
  r->Direction3D = direction3D;
  r->Depth3D = depth3D;
  r->LineSpacing = lineSpacing;
  NoteObjectGeometryChanged(i);
  gDrawingChanged = 1;
}

void SetFlowTextAttributes(int32_t i, const std::string& fontName, float fontHeight,
                           float boxWidth, float angle, uint8_t alignment, uint8_t gradient,
                           uint8_t direction3D, uint8_t depth3D, uint8_t lineSpacing) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  r->FontName = fontName;
  r->FontHeight = fontHeight;
  r->BoxWidth = boxWidth;
  r->Angle = angle;
  r->Alignment = alignment;
  r->Gradient = gradient;
  r->Direction3D = direction3D;
  r->Depth3D = depth3D;
  r->LineSpacing = lineSpacing;
  NoteObjectGeometryChanged(i);
}

void SetFlowTextWidth(int32_t i, int32_t width) {
  if (Tfliestextdaten* r = FlowText(i)) r->BoxWidth = static_cast<float>(width);
  NoteObjectGeometryChanged(i);
}

void SetFlowTextStyles(int32_t i, uint8_t lineCount) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  // Limited to the lines the text shows, as Replace would otherwise add new ones: 8 styles for a
  // text of 5 lines change only 5. The null argument below leaves the wording alone.
  const int count = std::min<int>(lineCount, r->LineCount);
  r->Lines.Replace(count, nullptr, gFlowTextStyles);
}

// ---------------------------------------------------------------------------
// Getters

void GetTextContent(int32_t i, double& x, double& y, std::string& text) {
  Ttextdaten* r = Text(i);
  if (!r) return;
  x = r->X;
  y = r->Y;
  text = r->Text;
}

void GetTextAttributes(int32_t i, std::string& fontName, float& height, float& secondSize,
                       float& angle, uint8_t& bold, uint8_t& italic, uint8_t& underline,
                       uint8_t& style4, uint8_t& style5, uint8_t& style6) {
  Ttextdaten* r = Text(i);
  if (!r) return;
  fontName = r->FontName;
  height = r->Height;
  secondSize = r->SecondSize;
  angle = r->Angle;
  bold = r->Bold;
  italic = r->Italic;
  underline = r->Underline;
  style4 = r->Style4;
  style5 = r->Style5;
  style6 = r->Style6;
}

// Both line getters below share this body and differ only in the buffers they pass. For an object
// that is not a flow text neither lineCount nor the buffers are written, so old contents remain
// there.
void GetFlowTextLinesInto(int32_t i, double& x, double& y, uint8_t& lineCount, std::string* lines,
                          std::string* styles) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  x = r->X;
  y = r->Y;
  lineCount = r->LineCount;
  CopyLinesOut(*r, lines, styles);
}

void GetFlowTextLines(int32_t i, double& x, double& y, uint8_t& lineCount) {
  GetFlowTextLinesInto(i, x, y, lineCount, gFlowTextLines, gFlowTextStyles);
}

// Uses its own buffer pair, so lines waiting in gFlowTextLines are not overwritten.
void GetFlowTextLinesForFile(int32_t i, double& x, double& y, uint8_t& lineCount) {
  GetFlowTextLinesInto(i, x, y, lineCount, gFileFlowTextLines, gFileFlowTextStyles);
}

void GetFlowTextAttributes(int32_t i, std::string& fontName, float& fontHeight, float& boxWidth,
                           float& angle, uint8_t& alignment, uint8_t& gradient,
                           uint8_t& direction3D, uint8_t& depth3D, uint8_t& lineSpacing) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  fontName = r->FontName;
  fontHeight = r->FontHeight;
  boxWidth = r->BoxWidth;
  angle = r->Angle;
  alignment = r->Alignment;
  gradient = r->Gradient;
  direction3D = r->Direction3D;
  depth3D = r->Depth3D;
  // A stored 0 stands for the normal spacing of 100 percent. ComputeFlowTextBox relies on this,
  // since a factor of 0 would flatten its box to no height.
  lineSpacing = r->LineSpacing == 0 ? 100 : r->LineSpacing;
}

// ---------------------------------------------------------------------------
// Boxes

double TextBoxMeasuringCell(float height) {
  return static_cast<double>(platform::Round(static_cast<double>(height) * 1.38));
}

void ComputeTextBox(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                    double& y3, double& x4, double& y4) {
  Ttextdaten* r = Text(i);
  if (!r) return;
  // Measured at ten times the text's cell height so that small texts keep
  // their proportions; the cell is 1.38 times the character height.
  platform::FontSpec font;
  font.face = r->FontName;
  // The cell is rounded before it is enlarged: height 10 gives 13.8, then 14, then 140.
  font.height = static_cast<int>(TextBoxMeasuringCell(r->Height)) * 10;
  font.weight = r->Bold == 1 ? 700 : 400;
  font.italic = r->Italic == 1;
  font.underline = r->Underline == 1;
  const platform::TextSize size = MeasureText(font, r->Text);
  // Dividing by 10 undoes the enlarged measuring size. The height is also divided by 1.38 to get
  // from the cell back to the character height, so a measured cy of 138 gives 10.
  const double w = size.cx / 10.0;
  const double h = size.cy / 1.38 / 10.0;
  BoxCorners(r->X, r->Y, w, h, r->Angle, x1, y1, x2, y2, x3, y3, x4, y4);
}

void ComputeFlowTextBox(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                        double& y3, double& x4, double& y4) {
  const Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  std::string fontName;
  float f = 0, boxWidth = 0, a = 0;
  uint8_t alignment = 0, gradient = 0, direction3D = 0, depth3D = 0, s = 100;
  // Read through the getter rather than from the record, so that a line spacing of 0 arrives as
  // 100.
  GetFlowTextAttributes(i, fontName, f, boxWidth, a, alignment, gradient, direction3D, depth3D, s);
  const double x = r->X, y = r->Y;
  const uint8_t n = r->LineCount;
  const double F = f * 1.38 * 20.0;

  // A flow text whose first line names a title-block field is as wide as
  // what it shows: the field's value, or its name while placeholders show
  // their names. Rows without a name are not fields.
  const std::string firstLine = n >= 1 ? r->Lines.Line(1) : std::string();
  bool found = false;
  std::string value;
  // The search does not stop at a match, so when two rows bear the same name the later one decides
  // the value.
  for (int row = 0; row <= 48; ++row) {
    const std::string& name = gTitleBlockTable[row][0];
    if (name.empty() || name != firstLine) continue;
    found = true;
    // While placeholders are substituted, row 34 is measured as today's date in the system's short
    // format and the other rows by their table value.
    if (gSubstitutePlaceholders == 1)
      value = row == 34 ? QLocale::system()
                              .toString(QDate::currentDate(), QLocale::ShortFormat)
                              .toStdString()
                        : gTitleBlockTable[row][1];
    else
      value = name;
  }
  double w = boxWidth;
  // The width is estimated at 0.6 of the cell height per character, not measured. F is 20 times
  // the cell, which the division takes out again: 10 characters at font height 10 give 10 * 276 *
  // 0.6 / 20 = 82.8.
  if (found) w = static_cast<double>(CharCount(value)) * F * 0.6 / 20.0;
  // Each line takes 1.1 cell heights, scaled by the spacing in percent. Font height 10, three
  // lines and spacing 150 give 276 * 1.1 * 3 / 100 * 150 / 20 = 68.31. A text without lines gets a
  // box of no height.
  const double t = F * 1.1 * n / 100.0 * s / 20.0;
  BoxCorners(x, y, w, t, a, x1, y1, x2, y2, x3, y3, x4, y4);
}
