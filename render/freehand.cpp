// The freehand look and the brush-pattern line.
#include "render/freehand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "kernel/curves.h"
#include "kernel/objectstore.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/curvepaint.h"
#include "render/renderer.h"
#include "settings/freehand.h"
#include "state/view.h"

namespace {

double Rd(double v) { return std::isfinite(v) ? static_cast<double>(platform::Round(v)) : 0.0; }

}  // namespace

QImage BrushPatternBitmap() {
  static const uint32_t kRows[8][8] = {
      {0xFFFFFF, 0x202000, 0xFFFFFF, 0x202000, 0xFFFFFF, 0xFFFFFF, 0x202000, 0xFFFFFF},
      {0xFFFFFF, 0x6060FF, 0x202000, 0x202000, 0x202000, 0x202000, 0x202000, 0xFFFFFF},
      {0x202000, 0x202000, 0x6060FF, 0x202000, 0x202000, 0x202000, 0x202000, 0x202000},
      {0x202000, 0x000000, 0x6060FF, 0x404000, 0x000000, 0x202000, 0x202000, 0xFFFFFF},
      {0xFFFFFF, 0xFFFFFF, 0x202000, 0x202000, 0x202000, 0x202000, 0x000000, 0x202000},
      {0x202000, 0x202000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x202000, 0xFFFFFF},
      {0xFFFFFF, 0x202000, 0x000000, 0xFFFFFF, 0x202000, 0x202000, 0xFFFFFF, 0xFFFFFF},
      {0xFFFFFF, 0x202000, 0xFFFFFF, 0x202000, 0xFFFFFF, 0x202000, 0xFFFFFF, 0x404000}};
  QImage image(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, 0xFF000000u | kRows[y][x]);  // hexadecimal RGB
  return image;
}

void DrawFreehandLine(platform::Canvas& canvas, int pen, int32_t colour, int lineStyle, double x1, double y1,
                      double x2, double y2) {
  if (gRenderUnitsPerPixel == 0) gRenderUnitsPerPixel = gZoom;
  const double upp = gRenderUnitsPerPixel != 0 ? gRenderUnitsPerPixel : 1.0;
  x1 = Rd(x1), y1 = Rd(y1), x2 = Rd(x2), y2 = Rd(y2);
  const double len = std::hypot(x2 - x1, y2 - y1);
  const double fx = len > 0 ? (x2 - x1) / len : 0, fy = len > 0 ? (y2 - y1) / len : 0;
  const double L = Rd(len);
  int64_t r = 1;
  int n = 10;
  double overhang = 0;
  if (lineStyle == 41) {
    r = platform::Round(L / 100 * 3);
    overhang = 5 / upp;
  } else if (lineStyle == 42) {
    r = platform::Round(L / 100 * 7);
    overhang = 10 / upp;
  } else {
    r = platform::Round(GetFreehandDeflectionFactor() * L / 100);
    n = static_cast<int>(std::clamp<int64_t>(platform::Round(GetFreehandDeflectionCount()), 0, 1000));
    const double o = GetFreehandOverhang();
    overhang = IsFreehandOverhangRelative() ? (o != 0 ? L / o : 0) : o / upp;
  }
  r = std::max<int64_t>(r, 1);
  gFreehandLastAmplitude = static_cast<int32_t>(r);
  const double spacing = L / (n + 1);

  // Keep the first point buffer as it was.
  const int total = n + 4;
  std::vector<double> savedX(gPointX + 1, gPointX + 1 + total), savedY(gPointY + 1, gPointY + 1 + total);
  const uint16_t savedCount = gPointCount;

  std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int64_t> shift(0, r - 1);
  // Every shift lies on the same screen diagonal: added to x, taken from y.
  auto put = [&](int index, double x, double y) {
    const double j = static_cast<double>(shift(random));
    gPointX[index] = x + j;
    gPointY[index] = y - j;
  };
  put(1, x1 - Rd(overhang * fx), y1 - Rd(overhang * fy));
  for (int q = 0; q <= n + 1; ++q) put(q + 2, x1 + Rd(q * spacing * fx), y1 + Rd(q * spacing * fy));
  put(n + 4, x2 + Rd(overhang * fx), y2 + Rd(overhang * fy));

  const uint8_t fine = gFineCurveSteps;
  if (gFreehandFastDisplay != 0) gFineCurveSteps = 0;
  PaintCurve(canvas, total, 3, static_cast<int16_t>(pen), 1, colour, std::string(), 0, 0, 0, 0);
  gFineCurveSteps = fine;

  std::copy(savedX.begin(), savedX.end(), gPointX + 1);
  std::copy(savedY.begin(), savedY.end(), gPointY + 1);
  gPointCount = savedCount;
}

void DrawBrushPatternLine(platform::Canvas& canvas, int width, double x1, double y1, double x2, double y2) {
  canvas.Save();
  canvas.SetBrushPattern(BrushPatternBitmap());
  canvas.SetPenStyle(platform::PenStyle::Clear);
  canvas.SetPenMode(platform::PenMode::Copy);
  const int d = std::max(width, 2);
  x1 = Rd(x1), y1 = Rd(y1), x2 = Rd(x2), y2 = Rd(y2);
  const double len = std::hypot(x2 - x1, y2 - y1);
  const double fx = len > 0 ? (x2 - x1) / len : 0, fy = len > 0 ? (y2 - y1) / len : 0;
  const int64_t L = platform::Round(len);
  const int64_t dabs = 2 * (L / d) + 1;
  gBrushLastDabCount = static_cast<int32_t>(dabs);
  for (int64_t i = 0; i < dabs; ++i) {
    const int left = static_cast<int>(Rd(x1 + (i * d / 2.0) * fx - d / 2.0));
    const int top = static_cast<int>(Rd(y1 + (i * d / 2.0) * fy - d / 2.0));
    canvas.Ellipse(left, top, left + d, top + d);
  }
  canvas.Restore();
}
