// The attributes the drawing commands create with (pen, line style,
// colours, hatch, border, transparency), the texts written at the current
// point, measuring, the groups a macro collects its objects into, and the
// splitting of a run into several undo steps.
#include <QImage>
#include <algorithm>
#include <cmath>

#include "files/penmatch.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "macro/executor.h"
#include "macro/graphics.h"
#include "macro/interpreter.h"
#include "macro/macrohooks.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/hls.h"
#include "render/renderer.h"
#include "render/textfonts.h"
#include "state/attributes.h"
#include "state/settings.h"

namespace {

uint8_t Byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }
int32_t Colour(int32_t r, int32_t g, int32_t b) { return Byte(r) | (Byte(g) << 8) | (Byte(b) << 16); }

// The drawing and fill colour, shown in the colour panels.
void SetColours(int32_t colour) {
  gCurrentColour = colour;
  gFillColour = colour;
  Host().ColourPanelsChanged();
}

// Three whole-number components (r g b, c m y or h l s) on top of the stack;
// false after error 5, with the stack unchanged.
bool ThreeWhole(const std::string& w, int32_t& a, int32_t& b, int32_t& c) {
  if (!MacroTryWhole(MacroTop(2), a) || !MacroTryWhole(MacroTop(1), b) ||
      !MacroTryWhole(MacroTop(0), c)) {
    MacroError(5, w);
    return false;
  }
  MacroPop(3);
  return true;
}

// The number on top of the stack, popped; after error 5 the fallback. The
// attribute commands go on with the fallback, as if it had been given.
int32_t PopWholeOr(const std::string& w, int32_t fallback) {
  int32_t n = fallback;
  const bool whole = MacroTryWhole(MacroTop(), n);
  MacroPop();
  if (!whole) {
    MacroError(5, w);
    n = fallback;
  }
  return n;
}
double PopNumberOr(const std::string& w, double fallback) {
  double v = fallback;
  const bool number = platform::TryStrToFloatAnySeparator(MacroTop(), v);
  MacroPop();
  if (!number) {
    MacroError(5, w);
    v = fallback;
  }
  return v;
}

void SetPen(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const uint8_t pen = Byte(PopWholeOr(w, 1));
  if (pen > 24) return;
  gCurrentPen = pen;
  if (gMacroShowCurrentPen) gMacroShowCurrentPen();
}

void SetDash(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  gMacroLineStyle = static_cast<int16_t>(PopWholeOr(w, 1));
  if (gMacroLineStyle > 0 && gMacroLineStyle < 32) {
    gCurrentLineStyle = static_cast<int16_t>(gMacroLineStyle);
    if (gMacroShowCurrentLineStyle) gMacroShowCurrentLineStyle();
  }
}

void SetTrans(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const int32_t p = PopWholeOr(w, 0);
  gMacroTransparency = Byte(static_cast<int32_t>(platform::Round(255.0 - p * 2.55)));
}

void RgbColor(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  int32_t r, g, b;
  if (ThreeWhole(w, r, g, b)) SetColours(Colour(r, g, b));
}

void CmyColor(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  int32_t c, m, y;
  if (ThreeWhole(w, c, m, y)) SetColours(Colour(255 - Byte(c), 255 - Byte(m), 255 - Byte(y)));
}

void HlsColor(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  int32_t h, l, s;
  if (!ThreeWhole(w, h, l, s)) return;
  uint8_t r = 0, g = 0, b = 0;
  HlsToRgb(static_cast<uint16_t>(h), Byte(static_cast<int32_t>(platform::Round(Byte(l) * 2.55))),
           Byte(static_cast<int32_t>(platform::Round(Byte(s) * 2.55))), r, g, b);
  SetColours(Colour(r, g, b));
}

void SetGray(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  int32_t g = 0;
  if (!MacroTryWhole(MacroTop(), g)) {
    MacroError(5, w);
    return;
  }
  MacroPop();
  const int32_t c = Byte(static_cast<int32_t>(platform::Round(255.0 - g * 2.55)));
  SetColours(Colour(c, c, c));
}

void SetBorderColor(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  int32_t r, g, b;
  if (ThreeWhole(w, r, g, b)) gMacroBorderColour = Colour(r, g, b);
}

void SetBorder(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  gMacroOutline = MacroTop() == "0" ? 0 : 1;
  MacroPop();
}

void SetPattern(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string name = MacroTop();
  MacroPop();
  gMacroHatchName = name == " " || name == "0" ? std::string() : name;
}

void FindPen(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  double width = 0;
  if (!platform::TryStrToFloatAnySeparator(MacroTop(), width)) {
    MacroTop() = "0";
    MacroError(5, w);
    return;
  }
  MacroTop() = MacroIntText(NearestPenIndex(width));
}

// ---- Texts

void SetFont(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  gMacroFontName = MacroTop();
  MacroPop();
}

void ScaleFont(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const double h = PopNumberOr(w, 3.5);
  gMacroTextHeight = h < 0.01 || h > 1000 ? 3.5 : static_cast<float>(h);
}

void TextRotate(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const double a = PopNumberOr(w, 0.0);
  gMacroTextAngle = a < -360 || a > 360 ? 0.0 : static_cast<float>(a);
}

void SetTextStyle(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const double n = std::trunc(MacroNumber(MacroTop()));
  MacroPop();
  if (n >= 0 && n < 8) gMacroTextStyle = static_cast<int32_t>(n);
}

// The canvas texts are measured on: the drawing area's, or a small bitmap
// while there is no window.
platform::Canvas& MeasureCanvas() {
  if (gPaintBoxCanvas) return *gPaintBoxCanvas;
  static QImage image(16, 16, QImage::Format_RGB32);
  static platform::Canvas canvas(image);
  return canvas;
}

// Fills line i of the flow-text buffers with a text and its style string.
void FillLine(int i, const std::string& text) {
  gFlowTextLines[i] = text;
  const size_t length = ToCodePoints(text).size();
  gFlowTextStyles[i] = std::string(length, MacroStyleChar()[0]);
}

// Appends the flow text of lines 1..n at the current point, with the box as
// wide as the widest line.
void ShowLines(int n) {
  const float angle = static_cast<float>(gMacroTextAngle + gCoordinateRotation);
  if (!AddFlowText(gMacroFontName, static_cast<uint8_t>(n), MacroPixelX(gMacroPointX),
                   MacroPixelY(gMacroPointY), 100.0f, static_cast<float>(gMacroTextHeight), angle,
                   0, gCurrentColour, 0, 0, 0, 0, 0))
    return;
  const int32_t object = gObjectCount;
  SetCreatedStep(object, gCurrentUndoStep);
  SetDeletedStep(object, 0);
  const int height = static_cast<int>(platform::Round(gMacroTextHeight * 1.38 * 100));
  int widest = 0;
  for (int i = 1; i <= n; ++i)
    widest = std::max(widest, MeasureFlowTextLine(i, gMacroFontName, height));
  const int64_t width = platform::Round(widest + gMacroTextHeight * 1.38 * 0.5);
  SetFlowTextWidth(object, static_cast<int32_t>(platform::Round(double(width) / 100.0)));
  MacroFinishObject(object);
}

void Show(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string text = MacroTop();
  MacroPop();
  MacroOpenUndo();
  FillLine(1, text);
  ShowLines(1);
}

void ShowBlock(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const int32_t n = MacroWhole(MacroTop());
  // The flow-text buffers hold 255 lines.
  if (n < 1 || n > 255) MacroFail();
  MacroPop();
  if (gMacroStack.size() < size_t(n)) {
    MacroError(1, w);
    return;
  }
  MacroOpenUndo();
  for (int i = n; i >= 1; --i) {
    FillLine(i, MacroTop());
    MacroPop();
  }
  ShowLines(n);
}

void TextWidth(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const std::string text = MacroTop();
  MacroPop();
  const int style = gMacroTextStyle;
  PrepareLogFont(static_cast<int>(platform::Round(gMacroTextHeight * 157)), 0,
                 static_cast<int>(platform::Round(gMacroTextAngle + gCoordinateRotation)),
                 style & 1 ? 1 : 0, style & 2 ? 1 : 0, style & 4 ? 1 : 0, 0, gMacroFontName);
  platform::Canvas& canvas = MeasureCanvas();
  canvas.SetFont(FontFromLogFont(gLogFont));
  const double width = canvas.TextExtent(text).cx;
  MacroPush(MacroNumberText(width * MacroUserFactor() / 100.0));
}

// ---- Measuring, groups and undo steps

void MeasureLine(const std::string& w) {
  if (!MacroNeed(6, w)) return;
  double u[6];
  for (int i = 0; i < 6; ++i) u[i] = MacroNumber(MacroTop(5 - i));
  MacroPop(6);
  double x1, y1, x2, y2, x3, y3;
  MacroWorldPoint(u[0], u[1], x1, y1);
  MacroWorldPoint(u[2], u[3], x2, y2);
  MacroWorldPoint(u[4], u[5], x3, y3);
  double fx = 0, fy = 0;
  PerpendicularFoot(fx, fy, x1, y1, x2, y2, x3, y3);
  const double d1x = x1 - fx, d1y = y1 - fy, d2x = x2 - fx, d2y = y2 - fy;
  MacroOpenUndo();
  // A measured dimension: the working text holds the value of the last
  // dimension loaded, which is no typed value of this one.
  gDimValueText.clear();
  if (!AddDimension(2, gCurrentColour, MacroPixelX(x3 + d1x), MacroPixelY(y3 + d1y),
                    MacroPixelX(x3 + d2x), MacroPixelY(y3 + d2y), MacroPixelX(x1),
                    MacroPixelY(y1), MacroPixelX(x2), MacroPixelY(y2), 0, 0))
    return;
  const int32_t object = gObjectCount;
  SetCreatedStep(object, gCurrentUndoStep);
  SetDeletedStep(object, 0);
  MacroFinishObject(object);
}

void Measure(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  // A count beyond the point buffer (or below 0) is refused rather than
  // written past its end.
  const int32_t n = MacroWhole(MacroTop());
  if (n < 0 || n > kPointBufferSize) MacroFail();
  MacroPop();
  for (int32_t i = 1; i <= n; ++i) {
    if (gMacroStack.size() < 2) {
      MacroError(1, w);
      return;
    }
    MacroPopPoint(gPointX[i], gPointY[i]);
  }
  // The area of the closed outline in square world units.
  double sum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t j = i == n ? 1 : i + 1;
    sum += gPointX[i] * gPointY[j] - gPointX[j] * gPointY[i];
  }
  const double area = std::fabs(sum) / 2.0;
  MacroPush(MacroNumberText(double(platform::Round(area * 1000.0)) / 1000.0));
}

void BeginGroup(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  gMacroGroupName = MacroTop();
  MacroPop();
  gMacroGrouping = true;
}

void EndGroup(const std::string&) {
  if (!gMacroGrouping) {
    MacroError(4, "");
    return;
  }
  gNewGroupName = gMacroGroupName;
  ComputeSelectionExtents();
  gGroupingToolObjects = 1;
  GroupSelection();
  gGroupingToolObjects = 0;
  SelectionChanged();
  gMacroGrouping = false;
}

void NewUndo(const std::string&) { BeginUndoStep(); }

}  // namespace

const TMacroCommandEntry kMacroAttributeCommands[] = {
    {"SETPEN", SetPen},           {"SETDASH", SetDash},       {"SETTRANS", SetTrans},
    {"RGBCOLOR", RgbColor},       {"CMYCOLOR", CmyColor},     {"HLSCOLOR", HlsColor},
    {"SETGRAY", SetGray},         {"SETBORDERCOLOR", SetBorderColor},
    {"SETBORDER", SetBorder},     {"SETPATTERN", SetPattern}, {"FINDPEN", FindPen},
    {"SETFONT", SetFont},         {"SCALEFONT", ScaleFont},   {"TEXTROTATE", TextRotate},
    {"SETTEXTSTYLE", SetTextStyle}, {"SHOW", Show},           {"SHOWBLOCK", ShowBlock},
    {"TEXTWIDTH", TextWidth},     {"MEASURELINE", MeasureLine}, {"MEASURE", Measure},
    {"BEGINGROUP", BeginGroup},   {"ENDGROUP", EndGroup},     {"NEWUNDO", NewUndo},
};
const size_t kMacroAttributeCommandCount = std::size(kMacroAttributeCommands);
