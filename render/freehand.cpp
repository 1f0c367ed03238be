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
#include "render/arcs.h"
#include "render/curvepaint.h"
#include "render/renderer.h"
#include "settings/freehand.h"
#include "state/view.h"

namespace {

// Rounds to whole pixels but stays a double, so the geometry below keeps working in floating
// point. NaN and infinity become 0.
double FreehandRd(double v) {
  return std::isfinite(v) ? static_cast<double>(platform::Round(v)) : 0.0;
}

// Clamping to a thousand million either way before the cast keeps huge coordinates within the
// range of int, and a NaN or infinite one becomes 0.
int Ri(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp<int64_t>(platform::Round(v), -1000000000, 1000000000));
}

std::mt19937 ClockSeededRandom() {
  return std::mt19937(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Draws points 1..count of the first point buffer as the smooth freehand
// curve; the accelerated display evaluates one curve point per input point.
void PaintFreehandCurve(platform::Canvas& canvas, int count, int pen, int32_t colour) {
  // The step setting is shared with other curves, so it is put back once this curve is painted.
  const uint8_t fine = gFineCurveSteps;
  if (gFreehandFastDisplay != 0) gFineCurveSteps = 0;
  PaintCurve(canvas, count, 3, static_cast<int16_t>(pen), 1, colour, std::string(), 0, 0, 0, 0);
  gFineCurveSteps = fine;
}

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
  // The table is indexed by row and then column, while setPixel takes x first. The 0xFF000000 part
  // sets the top byte of the 32-bit pixel.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, 0xFF000000u | kRows[y][x]);  // hexadecimal RGB
  return image;
}

// Works out an amplitude, a number of inner points and an overhang from the style, fills the point
// buffer with shifted points along the line, paints them through PaintFreehandCurve and puts the
// buffer back.
void DrawFreehandLine(platform::Canvas& canvas, int pen, int32_t colour, int lineStyle, double x1, double y1,
                      double x2, double y2) {
  // The fallback is stored in the shared variable, so later drawing sees it too. If gZoom is 0 as
  // well, the next line uses 1 and the divisions by upp stay valid.
  if (gRenderUnitsPerPixel == 0) gRenderUnitsPerPixel = gZoom;
  const double upp = gRenderUnitsPerPixel != 0 ? gRenderUnitsPerPixel : 1.0;
  x1 = FreehandRd(x1), y1 = FreehandRd(y1), x2 = FreehandRd(x2), y2 = FreehandRd(y2);
  const double len = std::hypot(x2 - x1, y2 - y1);
  // A line of no length gets the direction (0, 0), which avoids a division by zero. All its points
  // then start from one place and differ just by their random shifts.
  const double fx = len > 0 ? (x2 - x1) / len : 0, fy = len > 0 ? (y2 - y1) / len : 0;
  const double L = FreehandRd(len);
  int64_t r = 1;
  int n = 10;
  double overhang = 0;
  if (lineStyle == 41) {
    // The amplitude is 3 percent of the length: a 200 pixel line gives r = 6 and shifts of 0 to 5
    // pixels.
    r = platform::Round(L / 100 * 3);
    overhang = 5 / upp;
  } else if (lineStyle == 42) {
    r = platform::Round(L / 100 * 7);
    overhang = 10 / upp;
  } else {
    r = platform::Round(GetFreehandDeflectionFactor() * L / 100);
    // The limit of 1000 inner points also bounds the use of the point buffer to 1004 entries. With
    // 0 the line still has its two ends and two overhang points.
    n = static_cast<int>(std::clamp<int64_t>(platform::Round(GetFreehandDeflectionCount()), 0, 1000));
    const double o = GetFreehandOverhang();
    // A relative overhang divides the length by the setting, so 10 on a 200 pixel line gives 20
    // pixels. A setting of 0 means no overhang. An absolute one is converted to pixels through
    // upp.
    overhang = IsFreehandOverhangRelative() ? (o != 0 ? L / o : 0) : o / upp;
  }
  // The distribution below needs an upper bound of at least 0. With r = 1 the only shift is 0 and
  // the line stays straight.
  r = std::max<int64_t>(r, 1);
  gFreehandLastAmplitude = static_cast<int32_t>(r);
  // The n inner points cut the line into n + 1 equal pieces: 220 pixels with 10 points gives 20
  // pixels apiece.
  const double spacing = L / (n + 1);

  // Keep the first point buffer as it was.
  const int total = n + 4;
  // The points in use start at index 1, so the copies skip entry 0.
  std::vector<double> savedX(gPointX + 1, gPointX + 1 + total), savedY(gPointY + 1, gPointY + 1 + total);
  const uint16_t savedCount = gPointCount;

  std::mt19937 random = ClockSeededRandom();
  std::uniform_int_distribution<int64_t> shift(0, r - 1);
  // Every shift lies on the same screen diagonal: added to x, taken from y.
  auto put = [&](int index, double x, double y) {
    const double j = static_cast<double>(shift(random));
    gPointX[index] = x + j;
    gPointY[index] = y - j;
  };
  // For n = 10 the start overhang goes to entry 1, the two ends and the inner points to entries 2
  // to 13, and the end overhang to entry 14, which is total.
  put(1, x1 - FreehandRd(overhang * fx), y1 - FreehandRd(overhang * fy));
  for (int q = 0; q <= n + 1; ++q)
    put(q + 2, x1 + FreehandRd(q * spacing * fx), y1 + FreehandRd(q * spacing * fy));
  put(n + 4, x2 + FreehandRd(overhang * fx), y2 + FreehandRd(overhang * fy));

  PaintFreehandCurve(canvas, total, pen, colour);

  std::copy(savedX.begin(), savedX.end(), gPointX + 1);
  std::copy(savedY.begin(), savedY.end(), gPointY + 1);
  gPointCount = savedCount;
}

// Places round dabs half a diameter apart along the line, so that neighbours overlap into a band.
void DrawBrushPatternLine(platform::Canvas& canvas, int width, double x1, double y1, double x2, double y2) {
  canvas.Save();
  canvas.SetBrushPattern(BrushPatternBitmap());
  // With no outline, the pattern brush alone colours a dab.
  canvas.SetPenStyle(platform::PenStyle::Clear);
  canvas.SetPenMode(platform::PenMode::Copy);
  // A diameter of at least 2 keeps the division by d below valid and the dabs at least one pixel
  // apart.
  const int d = std::max(width, 2);
  x1 = FreehandRd(x1), y1 = FreehandRd(y1), x2 = FreehandRd(x2), y2 = FreehandRd(y2);
  const double len = std::hypot(x2 - x1, y2 - y1);
  const double fx = len > 0 ? (x2 - x1) / len : 0, fy = len > 0 ? (y2 - y1) / len : 0;
  const int64_t L = platform::Round(len);
  // The whole-number division can leave the last centre short of the end by less than d: for d =
  // 10, lengths 100 and 105 both give 21 dabs, the last one centred at 100. A line of no length
  // gets one dab.
  const int64_t dabs = 2 * (L / d) + 1;
  gBrushLastDabCount = static_cast<int32_t>(dabs);
  for (int64_t i = 0; i < dabs; ++i) {
    // Dividing by 2.0 keeps the half pixels of an odd diameter until the final rounding.
    // Subtracting d / 2 turns the centre into the left edge of the box.
    const int left = static_cast<int>(FreehandRd(x1 + (i * d / 2.0) * fx - d / 2.0));
    const int top = static_cast<int>(FreehandRd(y1 + (i * d / 2.0) * fy - d / 2.0));
    canvas.Ellipse(left, top, left + d, top + d);
  }
  canvas.Restore();
}

// Collects shifted arc points in the point buffer and paints them through PaintFreehandCurve.
// Unlike DrawFreehandLine it overwrites the buffer for good and sets gPointCount to match.
void DrawFreehandArc(platform::Canvas& canvas, int pen, double cx, double cy, double r1, double r2,
                     float startAngle, float endAngle, float rotation, int lineStyle, int32_t colour) {
  if (gRenderUnitsPerPixel == 0) gRenderUnitsPerPixel = gZoom;
  // One percent of the mean radius: for a circle of radius 200 it is 2, so style 41 gets an
  // amplitude of 6.
  const double m = (r1 + r2) / 2 / 100;
  int64_t r = 1;
  if (lineStyle == 41) r = platform::Round(3 * m);
  else if (lineStyle == 42) r = platform::Round(7 * m);
  else r = platform::Round(GetFreehandDeflectionFactor() * m);
  // The lower bound keeps the random range valid, also for a zero or negative mean radius.
  r = std::clamp<int64_t>(r, 1, 1000000);
  gFreehandLastAmplitude = static_cast<int32_t>(r);
  std::mt19937 random = ClockSeededRandom();
  std::uniform_int_distribution<int64_t> shift(0, r - 1);

  // The points of the arc on its rounded centre and radii, every 9 degrees.
  const double rcx = FreehandRd(cx), rcy = FreehandRd(cy), rr1 = FreehandRd(r1),
               rr2 = FreehandRd(r2);
  auto at = [&](double t, int& x, int& y) {
    double px = 0, py = 0;
    ArcPoint(rcx, rcy, rr1, rr2, rotation, t, px, py);
    x = Ri(px), y = Ri(py);
  };
  int count = 0;
  auto put = [&](int x, int y) {
    // Once the buffer limit is reached, further points are dropped, the end point included.
    if (count >= kPointBufferSize - 2) return;
    const double j = static_cast<double>(shift(random));
    ++count;
    gPointX[count] = x + j;
    gPointY[count] = y - j;
  };
  int lastX = 0, lastY = 0;
  at(startAngle, lastX, lastY);
  double t = startAngle;
  do {
    t += 9;
    int x = 0, y = 0;
    at(t, x, y);
    // In a do loop, continue jumps to the condition, so the angle still advances and the end test
    // still runs. Skipping repeated pixels keeps a tiny arc from piling up equal points.
    if (x == lastX && y == lastY) continue;
    put(x, y);
    lastX = x, lastY = y;
  } while (t < endAngle - 9.0 && count < kPointBufferSize - 2);
  // The loop stops within 9 degrees of the end and the end point is added here. From 0 to 360
  // degrees it stores 9, 18 and so on to 351, then 360: 40 points if none coincide.
  int ex = 0, ey = 0;
  at(endAngle, ex, ey);
  put(ex, ey);
  gPointCount = static_cast<uint16_t>(count);
  PaintFreehandCurve(canvas, count, pen, colour);
}

void DrawBrushPatternArc(platform::Canvas& canvas, int width, double cx, double cy, double r1, double r2,
                         float startAngle, float endAngle, float rotation) {
  canvas.Save();
  canvas.SetBrushPattern(BrushPatternBitmap());
  canvas.SetPenStyle(platform::PenStyle::Clear);
  canvas.SetPenMode(platform::PenMode::Copy);
  const double rcx = FreehandRd(cx), rcy = FreehandRd(cy), rr1 = FreehandRd(r1),
               rr2 = FreehandRd(r2);
  // This is exact for a circle and an estimate for an ellipse, which is enough to choose a step.
  const double circumference = 3.14159265358979323846 * (std::fabs(rr1) + std::fabs(rr2));
  // Aims at about one pixel of arc per step. Radius 20 gives a circumference near 126 and a step
  // of about 2.9 degrees; radius 100 would give 0.57 and is raised to 1.
  const double step = std::clamp(circumference >= 1 ? 360.0 / circumference : 360.0, 1.0, 20.0);
  auto at = [&](double t, int& x, int& y) {
    double px = 0, py = 0;
    ArcPoint(rcx, rcy, rr1, rr2, rotation, t, px, py);
    x = Ri(px), y = Ri(py);
  };
  int dabs = 0;
  auto dab = [&](int x, int y) {
    canvas.Ellipse(x, y, x + width, y + width);
    ++dabs;
  };
  int lastX = 0, lastY = 0;
  at(startAngle, lastX, lastY);
  double t = startAngle;
  // The steps are 1 degree or more and arcs span one turn at most; the bound
  // only keeps damaged angles from hanging the walk.
  for (int n = 0; n < 4096; ++n) {
    t += step;
    int x = 0, y = 0;
    at(t, x, y);
    if (x != lastX || y != lastY) {
      dab(x, y);
      lastX = x, lastY = y;
    }
    // Written as a negated comparison so that a NaN angle also ends the walk.
    if (!(t < endAngle - step)) break;
  }
  int ex = 0, ey = 0;
  at(endAngle, ex, ey);
  // The end dab is drawn without comparing it with the last one, so even an arc of no extent shows
  // a dab.
  dab(ex, ey);
  gBrushLastDabCount = dabs;
  canvas.Restore();
}
