// The seven gradient painters, their shared colour stepping and the
// transparent path through the blend bitmap.
#include "render/gradients.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kernel/objectstore.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/curvepaint.h"
#include "render/hls.h"
#include "render/renderer.h"

namespace {

using platform::Round;

// Non-finite values become 0, and the clamp keeps the rest within int before the cast.
int RoundInt(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp<int64_t>(Round(v), -1000000000, 1000000000));
}

platform::Point GradientPoint(double x, double y) { return {RoundInt(x), RoundInt(y)}; }

// The running channels are floats and can drift slightly past 0 or 255, where a plain cast to a
// byte would wrap around.
uint8_t ChannelByte(float v) { return static_cast<uint8_t>(std::clamp<int64_t>(Round(v), 0, 255)); }

// The colour stepping every type shares: running channels in RGB or HLS,
// advanced by a fixed increment per step.
class TColourSteps {
 public:
  // A colour holds red in its lowest byte, then green, then blue. hlsCountsHue decides whether
  // ColourCount follows the HLS differences when HLS stepping is on; RgbColourCount ignores it.
  TColourSteps(int32_t startColour, int32_t endColour, bool hlsCountsHue) {
    r1_ = startColour & 0xFF, g1_ = (startColour >> 8) & 0xFF, b1_ = (startColour >> 16) & 0xFF;
    r2_ = endColour & 0xFF, g2_ = (endColour >> 8) & 0xFF, b2_ = (endColour >> 16) & 0xFF;
    // The largest channel difference is the number of steps at which that channel moves one level
    // at a time. From red 50 to red 250 with equal green and blue it is 200. The minimum of 2
    // covers equal colours.
    rgbCount_ = std::max({2, std::abs(r2_ - r1_), std::abs(g2_ - g1_), std::abs(b2_ - b1_)});
    count_ = rgbCount_;
    if (gGradientHls != 0) {
      uint16_t h = 0;
      uint8_t l = 0, s = 0;
      RgbToHls(static_cast<uint8_t>(r1_), static_cast<uint8_t>(g1_), static_cast<uint8_t>(b1_), h, l, s);
      h1_ = h, l1_ = l, s1_ = s;
      RgbToHls(static_cast<uint8_t>(r2_), static_cast<uint8_t>(g2_), static_cast<uint8_t>(b2_), h, l, s);
      h2_ = h, l2_ = l, s2_ = s;
      // The running hue is taken before the wrap below changes h1_, so it starts within the normal
      // circle while the difference h2_ - h1_ carries the direction.
      hue_ = static_cast<float>(h1_);
      // The hue passes the 0/360 point when it runs counter-clockwise.
      if (gGradientCounterClockwise != 0) {
        // Hue 300 to 60 becomes 300 to 420, a rise of 120. Hue 60 to 300 becomes 420 to 300, a
        // fall of 120 that starts from the running hue 60 and passes 0.
        if (h2_ < h1_) h2_ += 360;
        else h1_ += 360;
      }
      if (hlsCountsHue)
        count_ = std::max({2, std::abs(h2_ - h1_), std::abs(l2_ - l1_), std::abs(s2_ - s1_)});
    }
  }
  int ColourCount() const { return count_; }
  int RgbColourCount() const { return rgbCount_; }

  // Fixes the number of steps: the increments are the differences / n.
  void Begin(int n) {
    const float fn = static_cast<float>(n);
    r_ = static_cast<float>(r1_), g_ = static_cast<float>(g1_), b_ = static_cast<float>(b1_);
    dr_ = static_cast<float>(r2_ - r1_) / fn, dg_ = static_cast<float>(g2_ - g1_) / fn;
    db_ = static_cast<float>(b2_ - b1_) / fn;
    l_ = static_cast<float>(l1_), s_ = static_cast<float>(s1_);
    dh_ = static_cast<float>(h2_ - h1_) / fn, dl_ = static_cast<float>(l2_ - l1_) / fn;
    ds_ = static_cast<float>(s2_ - s1_) / fn;
  }

  // Reads the HLS switch at every call, while the constructor filled the HLS channels under the
  // same switch. It must therefore not change during a run.
  int32_t Colour() const {
    if (gGradientHls == 0) return platform::MakeColour(ChannelByte(r_), ChannelByte(g_), ChannelByte(b_));
    uint8_t r = 0, g = 0, b = 0;
    HlsToRgb(static_cast<uint16_t>(std::clamp<int64_t>(Round(hue_), 0, 65535)), ChannelByte(l_),
             ChannelByte(s_), r, g, b);
    return platform::MakeColour(r, g, b);
  }

  // The painters take Colour first and Advance after it, so n painted steps stop one increment
  // before the end colour: red 0 to 100 in 4 steps paints 0, 25, 50 and 75.
  void Advance() {
    r_ += dr_, g_ += dg_, b_ += db_;
    if (gGradientHls == 0) return;
    hue_ += dh_, l_ += dl_, s_ += ds_;
    // A hue that leaves the circle jumps to its other end; the small overshoot is dropped.
    if (hue_ < 0) hue_ = 360;
    else if (hue_ > 360) hue_ = 0;
  }

 private:
  int r1_, g1_, b1_, r2_, g2_, b2_;
  int h1_ = 0, l1_ = 0, s1_ = 0, h2_ = 0, l2_ = 0, s2_ = 0;
  int rgbCount_ = 2, count_ = 2;
  float r_ = 0, g_ = 0, b_ = 0, dr_ = 0, dg_ = 0, db_ = 0;
  float hue_ = 0, l_ = 0, s_ = 0, dh_ = 0, dl_ = 0, ds_ = 0;
};

// The step colour goes to gObjColour, the pen and the brush.
void UseColour(platform::Canvas& canvas, int32_t colour, bool solidBrush) {
  gObjColour = colour;
  canvas.SetPenColour(static_cast<platform::ColourRef>(colour));
  if (solidBrush) canvas.SetBrushSolid(static_cast<platform::ColourRef>(colour));
}

void CommonSetup(platform::Canvas& canvas) { canvas.SetPenWidth(1); }

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

int RoundDistance(double x1, double y1, double x2, double y2) { return RoundInt(std::hypot(x2 - x1, y2 - y1)); }

// Shrinks the outline P1..P(count-1) towards Pcount; paint() draws one step.
template <class PaintStep>
void ShrinkTowardsCentre(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour,
                         bool solidBrush, PaintStep paint) {
  gGradientStepsPainted = 0;
  // The last point of the buffer is the centre and the ones before it are the outline, so at least
  // two points are needed.
  const int n = count;
  if (n < 2) return;
  const int outline = n - 1;
  // The box of the outline starts from its first point.
  double minX = gPointX[1], maxX = gPointX[1], minY = gPointY[1], maxY = gPointY[1];
  for (int i = 2; i <= outline; ++i) {
    minX = std::min(minX, gPointX[i]), maxX = std::max(maxX, gPointX[i]);
    minY = std::min(minY, gPointY[i]), maxY = std::max(maxY, gPointY[i]);
  }
  // The longer side of the box sets the number of steps, about one per pixel: a box of 100 by 40
  // takes 100 steps, one of 600 by 40 stops at 255. The colour difference plays no part.
  const int steps = Clamp(RoundInt(std::max(maxX - minX, maxY - minY)), 2, 255);
  TColourSteps colours(startColour, endColour, false);
  colours.Begin(steps);
  // The outline is stepped in copies, because paint may overwrite the point buffer between steps.
  std::vector<double> x(gPointX + 1, gPointX + 1 + outline), y(gPointY + 1, gPointY + 1 + outline);
  std::vector<double> dx(outline), dy(outline);
  for (int i = 0; i < outline; ++i) {
    // Each point gets its own increment, so all of them approach the centre in the same number of
    // steps and the outline keeps its shape.
    dx[i] = (gPointX[n] - x[i]) / steps;
    dy[i] = (gPointY[n] - y[i]) / steps;
  }
  // The order runs from the full outline inwards. Each smaller step covers the middle of the one
  // before and leaves a thin rim of its colour visible.
  for (int j = 1; j <= steps; ++j) {
    UseColour(canvas, colours.Colour(), solidBrush);
    paint(x, y);
    ++gGradientStepsPainted;
    for (int i = 0; i < outline; ++i) x[i] += dx[i], y[i] += dy[i];
    colours.Advance();
  }
  // The buffer holds the last step's outline afterwards.
  for (int i = 0; i < outline; ++i) gPointX[i + 1] = x[i], gPointY[i + 1] = y[i];
}

void PaintGradientPolygon(platform::Canvas& canvas, const std::vector<double>& x,
                          const std::vector<double>& y) {
  std::vector<platform::Point> pts(x.size());
  // Rounding happens here, on the way to the canvas, so the stepped coordinates themselves gather
  // no rounding to whole pixels.
  for (size_t i = 0; i < x.size(); ++i) pts[i] = GradientPoint(x[i], y[i]);
  canvas.Polygon(pts);
}

// Steps the ring P1..P(ring) towards P(ring+1)..P(2 ring) in `steps` steps.
void StepRing(platform::Canvas& canvas, int ring, int steps, TColourSteps& colours) {
  // Begin is called here, so the caller passes a fresh TColourSteps. The caller also resets
  // gGradientStepsPainted, which is just counted up below.
  colours.Begin(steps);
  std::vector<double> x(gPointX + 1, gPointX + 1 + ring), y(gPointY + 1, gPointY + 1 + ring);
  std::vector<double> dx(ring), dy(ring);
  for (int k = 0; k < ring; ++k) {
    // Point k of the first ring moves to point k of the second, so both rings must be stored in
    // matching order.
    dx[k] = (gPointX[k + 1 + ring] - x[k]) / steps;
    dy[k] = (gPointY[k + 1 + ring] - y[k]) / steps;
  }
  for (int j = 1; j <= steps; ++j) {
    UseColour(canvas, colours.Colour(), true);
    PaintGradientPolygon(canvas, x, y);
    ++gGradientStepsPainted;
    for (int k = 0; k < ring; ++k) x[k] += dx[k], y[k] += dy[k];
    colours.Advance();
  }
  // Writes the stepped ring over the first one; the second ring in the buffer stays as it was.
  for (int k = 0; k < ring; ++k) gPointX[k + 1] = x[k], gPointY[k + 1] = y[k];
}

}  // namespace

// Paints parallel strips from P1 towards P2. P1 to P2 is the direction in which the colour
// changes, and P2 to P3 is the side along which a strip extends.
void DrawLinearGradient(platform::Canvas& canvas, uint16_t, int32_t startColour, int32_t endColour) {
  gGradientStepsPainted = 0;
  canvas.SetBrushSolid(static_cast<platform::ColourRef>(startColour));
  CommonSetup(canvas);
  const double x1 = gPointX[1], y1 = gPointY[1], x2 = gPointX[2], y2 = gPointY[2];
  const double vx = gPointX[3] - x2, vy = gPointY[3] - y2;
  TColourSteps colours(startColour, endColour, true);
  // More strips than pixels, or than distinguishable colours, would add nothing. A colour
  // difference of 200 over 50 pixels gives 50 strips.
  const int steps = std::max(2, std::min(colours.ColourCount(), RoundDistance(x1, y1, x2, y2)));
  colours.Begin(steps);
  const double dx = (x2 - x1) / steps, dy = (y2 - y1) / steps;
  for (int i = 1; i <= steps; ++i) {
    // The position is computed afresh from the strip number instead of summed up, so errors do not
    // build up along the gradient.
    const double qx = x1 + (i - 1) * dx, qy = y1 + (i - 1) * dy;
    UseColour(canvas, colours.Colour(), true);
    // The far edge of one strip is the near edge of the next, so the strips meet without gaps.
    const platform::Point strip[4] = {GradientPoint(qx, qy), GradientPoint(qx + dx, qy + dy),
                                      GradientPoint(qx + dx + vx, qy + dy + vy),
                                      GradientPoint(qx + vx, qy + vy)};
    canvas.Polygon(strip, 4);
    ++gGradientStepsPainted;
    colours.Advance();
  }
}

// Paints nested quadrilaterals, from the outer one in P1 to P4 towards the inner one in P5 to P8.
// A later one covers the middle of the earlier ones, so the order from outside to inside matters.
void DrawFrameGradient(platform::Canvas& canvas, uint16_t, int32_t startColour, int32_t endColour) {
  gGradientStepsPainted = 0;
  canvas.SetBrushSolid(static_cast<platform::ColourRef>(startColour));
  CommonSetup(canvas);
  // The corner with the longest way to go sets the step limit, so no corner moves much more than a
  // pixel per step unless the colour count is lower.
  int largest = 0;
  for (int i = 1; i <= 4; ++i)
    largest = std::max(largest, RoundDistance(gPointX[i], gPointY[i], gPointX[i + 4], gPointY[i + 4]));
  TColourSteps colours(startColour, endColour, true);
  const int steps = std::max(2, std::min(colours.ColourCount(), largest));
  colours.Begin(steps);
  for (int j = 1; j <= steps; ++j) {
    UseColour(canvas, colours.Colour(), true);
    platform::Point quad[4];
    // Corner i moves towards corner i + 4 and the buffer is not changed. With 4 steps the
    // quadrilaterals lie 0, 1/4, 1/2 and 3/4 of the way in.
    for (int i = 1; i <= 4; ++i)
      quad[i - 1] = GradientPoint(gPointX[i] + (j - 1) * (gPointX[i + 4] - gPointX[i]) / steps,
                                  gPointY[i] + (j - 1) * (gPointY[i + 4] - gPointY[i]) / steps);
    canvas.Polygon(quad, 4);
    ++gGradientStepsPainted;
    colours.Advance();
  }
}

// Expects the outline followed by its centre in the last point. The steps are filled polygons with
// straight edges; DrawSplineCentreGradient does the same with curves.
void DrawCentreGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour) {
  canvas.SetBrushSolid(static_cast<platform::ColourRef>(startColour));
  CommonSetup(canvas);
  ShrinkTowardsCentre(canvas, count, startColour, endColour, true,
                      [&](const std::vector<double>& x, const std::vector<double>& y) {
                        PaintGradientPolygon(canvas, x, y);
                      });
}

void DrawSplineCentreGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour,
                              int32_t endColour) {
  // The solid brush is not used here: PaintCurve gets the step colour through gObjColour, which
  // UseColour sets before each step is painted.
  canvas.SetBrushClear();
  CommonSetup(canvas);
  // Each step lies mostly over the one before: the canvas paints each step
  // only where the next one does not fill over it.
  struct TOverlaidRun {
    // The destructor ends the run on every way out of the function, including the early return for
    // too few points. Copying is disabled because a copy would end the run a second time.
    platform::Canvas& canvas;
    explicit TOverlaidRun(platform::Canvas& c) : canvas(c) { canvas.BeginOverlaidRun(); }
    ~TOverlaidRun() { canvas.EndOverlaidRun(); }
    TOverlaidRun(const TOverlaidRun&) = delete;
    TOverlaidRun& operator=(const TOverlaidRun&) = delete;
  } run(canvas);
  ShrinkTowardsCentre(canvas, count, startColour, endColour, false,
                      [&](const std::vector<double>& x, const std::vector<double>& y) {
                        // PaintCurve takes its points from the buffer, so the current step is put
                        // there first. ShrinkTowardsCentre steps its own copies and is not
                        // disturbed.
                        for (size_t i = 0; i < x.size(); ++i) gPointX[i + 1] = x[i], gPointY[i + 1] = y[i];
                        PaintCurve(canvas, static_cast<int>(x.size()), 3, 0, -1, gObjColour, std::string(), 0, 0,
                                  0, 0);
                      });
}

// Chooses the ring size and the number of steps from the point count, then leaves the painting to
// StepRing.
void DrawRingGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour) {
  gGradientStepsPainted = 0;
  canvas.SetBrushSolid(static_cast<platform::ColourRef>(startColour));
  CommonSetup(canvas);
  // The ring gradient always counts its colours in RGB.
  TColourSteps colours(startColour, endColour, false);
  // 242 points are two rings of 121. A few pairs spread around the ring are enough to estimate the
  // largest distance, which the colour count then limits.
  if (count == 242) {
    int largest = 0;
    for (int k : {1, 30, 60, 90})
      largest = std::max(largest, RoundDistance(gPointX[k], gPointY[k], gPointX[k + 121], gPointY[k + 121]));
    StepRing(canvas, 121, std::max(2, std::min(colours.RgbColourCount(), largest)), colours);
    return;
  }
  // Two rings of 36: the largest distance over every ninth pair of points.
  int largest = 0;
  for (int k : {1, 10, 19, 28})
    largest = std::max(largest, RoundDistance(gPointX[k], gPointY[k], gPointX[k + 36], gPointY[k + 36]));
  // Here the distance alone sets the steps, between 2 and 255, whatever the colours are. Any count
  // other than 242 comes this way and uses points 1 to 72.
  StepRing(canvas, 36, Clamp(largest, 2, 255), colours);
}

// Resamples both outlines to the same number of points, pairs them by index and paints the
// polygons in between from outline A to outline B.
void DrawMorphGradient(platform::Canvas& canvas, uint16_t count, uint16_t secondCount, int32_t startColour,
                       int32_t endColour) {
  gGradientStepsPainted = 0;
  canvas.SetBrushSolid(static_cast<platform::ColourRef>(startColour));
  CommonSetup(canvas);
  canvas.SetPenStyle(platform::PenStyle::Solid);
  canvas.SetPenMode(platform::PenMode::Copy);
  // The first m points are outline A and the next r are outline B; the last of the n points
  // belongs to neither. With n = 10 and m = 4, r is 5.
  const int n = count, m = secondCount, r = n - m - 1;
  if (m < 2 || r < 2) return;  // two outlines of at least two points each
  const std::vector<double> ax(gPointX + 1, gPointX + 1 + n), ay(gPointY + 1, gPointY + 1 + n);
  // A has m edges with r points apiece and B has r edges with m points apiece, plus one closing
  // point, so both come to the same K. Outlines of 4 and 5 points give 21.
  const int K = m * r + 1;
  std::vector<double> x, y, bx, by;
  x.reserve(K), y.reserve(K), bx.reserve(K), by.reserve(K);
  // Outline A: r points per edge, the closing edge ends exactly on A1.
  for (int j = 0; j < m; ++j) {
    const int next = (j + 1) % m;
    // An edge leaves out its end point, which the next edge adds as its start. The closing edge
    // has no successor and keeps it.
    const int last = j == m - 1 ? r : r - 1;
    for (int t = 0; t <= last; ++t) {
      x.push_back(ax[j] + t * (ax[next] - ax[j]) / r);
      y.push_back(ay[j] + t * (ay[next] - ay[j]) / r);
    }
  }
  // Outline B: m points per edge, the closing edge ends exactly on B1.
  for (int j = 0; j < r; ++j) {
    // Outline B begins at index m of the copies, and the modulo leads its last point back to its
    // first.
    const int a = m + j, next = m + (j + 1) % r;
    const int last = j == r - 1 ? m : m - 1;
    for (int t = 0; t <= last; ++t) {
      bx.push_back(ax[a] + t * (ax[next] - ax[a]) / m);
      by.push_back(ay[a] + t * (ay[next] - ay[a]) / m);
    }
  }
  int largest = 0;
  for (int k = 0; k < K; ++k) largest = std::max(largest, RoundDistance(x[k], y[k], bx[k], by[k]));
  // The pair that lies furthest apart sets the steps, so that no point jumps far between two
  // polygons, up to the limit of 512.
  const int steps = Clamp(largest, 2, 512);
  TColourSteps colours(startColour, endColour, false);
  colours.Begin(steps);
  std::vector<platform::Point> pts(K);
  // Runs one round more than steps. Unlike the other gradients, this one reaches both the second
  // outline and, up to rounding, the end colour.
  for (int j = 0; j <= steps; ++j) {
    for (int k = 0; k < K; ++k) {
      // The last step lies exactly on outline B.
      pts[k] = j == steps ? GradientPoint(bx[k], by[k])
                          : GradientPoint(x[k] + j * (bx[k] - x[k]) / steps,
                                          y[k] + j * (by[k] - y[k]) / steps);
    }
    UseColour(canvas, colours.Colour(), true);
    canvas.Polygon(pts);
    ++gGradientStepsPainted;
    colours.Advance();
  }
  // The buffer holds the resampled outlines afterwards.
  for (int k = 0; k < K && 2 * K <= kPointBufferSize; ++k) {
    // The limit in the loop condition does not depend on k, so either both resampled outlines are
    // stored in full or the buffer is left alone.
    gPointX[k + 1] = x[k], gPointY[k + 1] = y[k];
    gPointX[K + k + 1] = bx[k], gPointY[K + k + 1] = by[k];
  }
}

// The point buffer must already hold the layout of the chosen type. An unknown type paints nothing
// and reports 0 steps.
void DrawGradientOfType(platform::Canvas& canvas, uint8_t type, uint16_t count, uint16_t secondCount,
                        int32_t startColour, int32_t endColour) {
  switch (type) {
    case 1: DrawLinearGradient(canvas, count, startColour, endColour); break;
    case 2: DrawFrameGradient(canvas, count, startColour, endColour); break;
    case 3:
    case 5: DrawCentreGradient(canvas, count, startColour, endColour); break;
    case 4: DrawSplineCentreGradient(canvas, count, startColour, endColour); break;
    case 6: DrawRingGradient(canvas, count, startColour, endColour); break;
    case 7: DrawMorphGradient(canvas, count, secondCount, startColour, endColour); break;
    default: gGradientStepsPainted = 0; break;
  }
}

namespace {

// A transparent gradient on a device whose pixels cannot be read back (the
// printer): painted into a bitmap of the area's visible box, which goes onto
// the device with the area's opacity and its white background left out.
void DrawGradientAreaOnDevice(platform::Canvas& canvas, uint8_t type, uint16_t count, uint16_t secondCount,
                              int32_t startColour, int32_t endColour, uint8_t alpha) {
  // The start values lie far outside any usual drawing, so the first point replaces them.
  int minX = 100000000, minY = 100000000, maxX = -10000000, maxY = -10000000;
  for (int i = 1; i <= count; ++i) {
    minX = std::min(minX, RoundInt(gPointX[i])), maxX = std::max(maxX, RoundInt(gPointX[i]));
    minY = std::min(minY, RoundInt(gPointY[i])), maxY = std::max(maxY, RoundInt(gPointY[i]));
  }
  // Clipping to the device keeps the bitmap no larger than the part that can show. An area wholly
  // outside leaves an empty box and returns before the bitmap is made.
  minX = std::max(minX, 0), minY = std::max(minY, 0);
  maxX = std::min(maxX, canvas.Width() - 1), maxY = std::min(maxY, canvas.Height() - 1);
  if (maxX < minX || maxY < minY) return;
  QImage band(maxX - minX + 1, maxY - minY + 1, QImage::Format_RGB32);
  if (band.isNull()) return;
  band.fill(Qt::white);
  const int points = std::min<int>(count + secondCount, static_cast<int>(kPointBufferSize));
  // Moves the area so that the corner of its box becomes the bitmap's origin. The painters read
  // the shared buffer, so the points have to move, and they are moved back afterwards.
  for (int i = 1; i <= points; ++i) gPointX[i] -= minX, gPointY[i] -= minY;
  {
    // The block ends the canvas on the bitmap before its pixels are read below.
    platform::Canvas bandCanvas(band);
    bandCanvas.SetBrushSolid(0xFFFFFF);
    bandCanvas.SetPen(0xFFFFFF, 1, platform::PenStyle::Clear);
    DrawGradientOfType(bandCanvas, type, count, secondCount, startColour, endColour);
  }
  for (int i = 1; i <= points; ++i) gPointX[i] += minX, gPointY[i] += minY;
  QImage picture = band.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    // White marks what the gradient did not paint and becomes fully transparent. A gradient pixel
    // that is exactly white is left out as well.
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
  }
  // maxX and maxY are the last pixels inside the box, so one is added to get its far edges.
  canvas.DrawImageAlpha(minX, minY, maxX + 1, maxY + 1, picture, alpha, true);
}

}  // namespace

// Paints the gradient opaquely into a white bitmap with the same coordinates as the canvas, then
// mixes the painted pixels into the canvas one by one. A canvas without an image takes the bitmap
// route above.
void DrawGradientArea(platform::Canvas& canvas, uint8_t type, uint16_t count, uint16_t secondCount,
                      int32_t startColour, int32_t endColour, uint8_t alpha) {
  if (!canvas.Image()) {
    DrawGradientAreaOnDevice(canvas, type, count, secondCount, startColour, endColour, alpha);
    return;
  }
  // Outside a renderer call there is no blend bitmap: one the size of the canvas.
  std::unique_ptr<QImage> own;
  QImage* blend = gRenderBlendBitmap.get();
  if (blend == nullptr || blend->isNull()) {
    // The minimum of 1 by 1 keeps the bitmap valid for an empty canvas. The unique_ptr frees it at
    // the end, while the renderer's shared bitmap stays in place for the next area.
    own = std::make_unique<QImage>(std::max(canvas.Width(), 1), std::max(canvas.Height(), 1),
                                   QImage::Format_RGB888);
    blend = own.get();
  } else if (blend->format() != QImage::Format_RGB888) {
    *blend = blend->convertToFormat(QImage::Format_RGB888);
  }
  const int W = blend->width(), H = blend->height();
  int minX = 100000000, minY = 100000000, maxX = -10000000, maxY = -10000000;
  for (int i = 1; i <= count; ++i) {
    minX = std::min(minX, RoundInt(gPointX[i])), maxX = std::max(maxX, RoundInt(gPointX[i]));
    minY = std::min(minY, RoundInt(gPointY[i])), maxY = std::max(maxY, RoundInt(gPointY[i]));
  }
  // The mixing loop below reads the blend bitmap directly, so the box must stay within its width
  // and height.
  minX = std::max(minX, 0), minY = std::max(minY, 0);
  maxX = std::min(maxX, W - 1), maxY = std::min(maxY, H - 1);
  // The bitmap may still hold the previous area, and white is what the loop below takes as
  // unpainted, so it is cleared first.
  blend->fill(Qt::white);
  {
    platform::Canvas blendCanvas(*blend);
    blendCanvas.SetBrushSolid(0xFFFFFF);
    blendCanvas.SetPen(0xFFFFFF, 1, platform::PenStyle::Clear);
    DrawGradientOfType(blendCanvas, type, count, secondCount, startColour, endColour);
  }
  if (maxX <= 0 || maxY <= 0) return;
  // Every painted (non-white) pixel of the area is mixed, its last row and
  // column included; the divisor is 256.
  const int a = alpha;
  for (int y = minY; y <= maxY; ++y) {
    const uchar* row = blend->constScanLine(y);
    for (int x = minX; x <= maxX; ++x) {
      // RGB888 stores three bytes per pixel in the order red, green, blue, which is why the bitmap
      // was brought to that format.
      const uchar* px = row + 3 * x;
      if (px[0] == 255 && px[1] == 255 && px[2] == 255) continue;
      const platform::ColourRef target = canvas.GetPixel(x, y);
      // A pixel that the canvas cannot supply is skipped, since there is nothing to mix with.
      if (target == platform::kInvalidColour) continue;
      auto mix = [&](int b, int t) {
        // With alpha 128, a gradient value of 200 over 100 gives (25600 + 12700) / 256, rounded to
        // 150. At alpha 255 the canvas has no share left and 200 comes out as 199.
        return static_cast<uint8_t>(std::clamp<int64_t>(Round((b * a + t * (255 - a)) / 256.0), 0, 255));
      };
      canvas.SetPixel(x, y, platform::MakeColour(mix(px[0], target & 0xFF), mix(px[1], (target >> 8) & 0xFF),
                                                 mix(px[2], (target >> 16) & 0xFF)));
    }
  }
}
