// Texts and flow texts: creation, the accessors, the line buffers, the boxes,
// and the kernel's text measurer with its per-font metrics.
#include <QCoreApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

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

using FontKey = std::tuple<std::string, int, int, bool, bool, bool>;

struct MeasurerState {
  TextMeasurer custom;
  std::map<FontKey, std::unique_ptr<QFontMetrics>> metrics;
  int64_t created = 0;
};

MeasurerState& Measurer() {
  static MeasurerState state;
  return state;
}

// The kept fonts go with the application, before the font system does.
void ForgetKeptFonts() { Measurer().metrics.clear(); }

// Enough for every font a drawing uses at once; beyond it the kept fonts are
// dropped and built again as they are met.
constexpr std::size_t kMaxKeptFonts = 256;

const QFontMetrics& MetricsFor(const platform::FontSpec& font) {
  MeasurerState& s = Measurer();
  FontKey key{font.face, font.height, font.weight, font.italic, font.underline, font.strikeOut};
  auto it = s.metrics.find(key);
  if (it != s.metrics.end()) return *it->second;
  if (s.metrics.size() >= kMaxKeptFonts) s.metrics.clear();
  static const bool registered = [] {
    qAddPostRoutine(ForgetKeptFonts);
    return true;
  }();
  (void)registered;
  ++s.created;
  auto metrics = std::make_unique<QFontMetrics>(platform::MakeFont(font));
  return *s.metrics.emplace(std::move(key), std::move(metrics)).first->second;
}

}  // namespace

platform::TextSize MeasureText(const platform::FontSpec& font, std::string_view utf8) {
  MeasurerState& s = Measurer();
  if (s.custom) return s.custom(font, utf8);
  const QFontMetrics& m = MetricsFor(font);
  return {m.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))),
          m.ascent() + m.descent()};
}

// The spatial index holds the texts' measured boxes: another measurer makes
// it measure them again.
void SetTextMeasurer(TextMeasurer measurer) {
  Measurer().custom = std::move(measurer);
  NoteObjectTableReordered();
}

void ResetTextMeasurer() {
  NoteObjectTableReordered();
  MeasurerState& s = Measurer();
  s.custom = nullptr;
  s.metrics.clear();
  s.created = 0;
}

int64_t MeasuredFontsCreated() { return Measurer().created; }

// ---------------------------------------------------------------------------
// Records

namespace {

Ttextdaten* Text(int32_t i) { return RecordOfKind(gTextPool, i, kKindText); }
Tfliestextdaten* FlowText(int32_t i) { return RecordOfKind(gFlowTextPool, i, kKindFlowText); }

// Lines and style strings are numbered from 1 (entry 0 stays empty). A record
// holds the slots of the lines it was given, so that a one-line text costs
// one line and not the 255 a flow text can have; lines written back keep
// the slots above their count.
void EnsureLineSlots(Tfliestextdaten& r, int lineCount) {
  const auto count = static_cast<std::size_t>(lineCount) + 1;
  if (r.Lines.size() < count) r.Lines.resize(count);
  if (r.Styles.size() < count) r.Styles.resize(count);
}

// Number of characters of a UTF-8 text, and the byte offset of character k.
std::size_t CharCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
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
    const std::size_t at = CharIndexOfByte(line, cr);
    line.erase(cr, 1);
    if (at < style.size()) style.erase(at, 1);
  }
  const std::size_t length = CharCount(line);
  if (style.size() > length) style.resize(length);
  if (style.size() < length) style.append(length - style.size(), '0');
}

void CopyLinesOut(const Tfliestextdaten& r, std::string* lines, std::string* styles) {
  for (int k = 1; k <= r.LineCount; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    lines[k] = slot < r.Lines.size() ? r.Lines[slot] : std::string();
    styles[k] = slot < r.Styles.size() ? r.Styles[slot] : std::string();
  }
}

// The corners of a box at (x, y) turned by angle a: width w along the base
// line, height h across it (towards +y at angle 0).
void BoxCorners(double x, double y, double w, double h, float a, double& x1, double& y1,
                double& x2, double& y2, double& x3, double& y3, double& x4, double& y4) {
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
// Creators

bool AddText(const std::string& text, const std::string& fontName, double x, double y,
             float height, float secondSize, float angle, uint8_t bold, uint8_t italic,
             uint8_t underline, uint8_t style4, uint8_t style5, uint8_t style6, int32_t colour) {
  Ttextdaten& r = InsertRecordEntry(gTextPool, kKindText);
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
  r.Lines.assign(static_cast<std::size_t>(lineCount) + 1, std::string());
  r.Styles.assign(static_cast<std::size_t>(lineCount) + 1, std::string());
  for (int k = 1; k <= lineCount; ++k) {
    CleanLine(gFlowTextLines[k], gFlowTextStyles[k]);
    r.Lines[static_cast<std::size_t>(k)] = gFlowTextLines[k];
    r.Styles[static_cast<std::size_t>(k)] = gFlowTextStyles[k];
  }
  r.LineCount = lineCount;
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
  r->X = x * gZoom;
  r->Y = y * gZoom;
  EnsureLineSlots(*r, lineCount);
  for (int k = 1; k <= lineCount; ++k) {
    r->Lines[static_cast<std::size_t>(k)] = gFlowTextLines[k];
    r->Styles[static_cast<std::size_t>(k)] = gFlowTextStyles[k];
  }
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
}

void SetFlowTextWidth(int32_t i, int32_t width) {
  if (Tfliestextdaten* r = FlowText(i)) r->BoxWidth = static_cast<float>(width);
}

void SetFlowTextStyles(int32_t i, uint8_t lineCount) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  const int count = std::min<int>(lineCount, r->LineCount);
  EnsureLineSlots(*r, count);
  for (int k = 1; k <= count; ++k) r->Styles[static_cast<std::size_t>(k)] = gFlowTextStyles[k];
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

void GetFlowTextLines(int32_t i, double& x, double& y, uint8_t& lineCount) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  x = r->X;
  y = r->Y;
  lineCount = r->LineCount;
  CopyLinesOut(*r, gFlowTextLines, gFlowTextStyles);
}

void GetFlowTextLinesForFile(int32_t i, double& x, double& y, uint8_t& lineCount) {
  Tfliestextdaten* r = FlowText(i);
  if (!r) return;
  x = r->X;
  y = r->Y;
  lineCount = r->LineCount;
  CopyLinesOut(*r, gFileFlowTextLines, gFileFlowTextStyles);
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
  lineSpacing = r->LineSpacing == 0 ? 100 : r->LineSpacing;
}

// ---------------------------------------------------------------------------
// Boxes

void ComputeTextBox(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                    double& y3, double& x4, double& y4) {
  Ttextdaten* r = Text(i);
  if (!r) return;
  // Measured at ten times the text's cell height so that small texts keep
  // their proportions; the cell is 1.38 times the character height.
  platform::FontSpec font;
  font.face = r->FontName;
  font.height = static_cast<int>(platform::Round(static_cast<double>(r->Height) * 1.38)) * 10;
  font.weight = r->Bold == 1 ? 700 : 400;
  font.italic = r->Italic == 1;
  font.underline = r->Underline == 1;
  const platform::TextSize size = MeasureText(font, r->Text);
  const double w = size.cx / 10.0;
  const double h = size.cy / 1.38 / 10.0;
  BoxCorners(r->X, r->Y, w, h, r->Angle, x1, y1, x2, y2, x3, y3, x4, y4);
}

void ComputeFlowTextBox(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                        double& y3, double& x4, double& y4) {
  if (!FlowText(i)) return;
  std::string fontName;
  float f = 0, boxWidth = 0, a = 0;
  uint8_t alignment = 0, gradient = 0, direction3D = 0, depth3D = 0, s = 100;
  GetFlowTextAttributes(i, fontName, f, boxWidth, a, alignment, gradient, direction3D, depth3D, s);
  double x = 0, y = 0;
  uint8_t n = 0;
  GetFlowTextLines(i, x, y, n);
  const double F = f * 1.38 * 20.0;

  // A flow text whose first line names a title-block field is as wide as
  // what it shows: the field's value, or its name while placeholders show
  // their names. Rows without a name are not fields.
  const std::string firstLine = n >= 1 ? gFlowTextLines[1] : std::string();
  bool found = false;
  std::string value;
  for (int row = 0; row <= 48; ++row) {
    const std::string& name = gTitleBlockTable[row][0];
    if (name.empty() || name != firstLine) continue;
    found = true;
    if (gSubstitutePlaceholders == 1)
      value = row == 34 ? QLocale::system()
                              .toString(QDate::currentDate(), QLocale::ShortFormat)
                              .toStdString()
                        : gTitleBlockTable[row][1];
    else
      value = name;
  }
  double w = boxWidth;
  if (found) w = static_cast<double>(CharCount(value)) * F * 0.6 / 20.0;
  const double t = F * 1.1 * n / 100.0 * s / 20.0;
  BoxCorners(x, y, w, t, a, x1, y1, x2, y2, x3, y3, x4, y4);
}
