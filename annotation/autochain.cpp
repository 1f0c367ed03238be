// The automatic dimension chain (mode 317): the lines and wall lines a
// measuring line crosses are found, ordered along it from its start, and
// every span between neighbouring crossings is dimensioned on one dimension
// line through the third click, all in one undo step.
#include <cmath>
#include <vector>

#include "annotation/measureinternal.h"
#include "annotation/measuretool.h"
#include "annotation/valueformat.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/view.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace measure;

namespace {

// The crossings a measuring line can hold; those beyond are not counted.
constexpr size_t kMaxCrossings = 1000;
// A span is not dimensioned while its squared length, squared again and
// taken to the unit and scale, stays at or below this.
constexpr double kNegligibleSpan = 0.0009;
constexpr double kTolerance = 0.01;

struct TCrossing {
  double x, y, distance;
};

void Circle(platform::Canvas& canvas, double x, double y, int radius, platform::ColourRef colour) {
  const int cx = static_cast<int>(platform::Round(Px(x)));
  const int cy = static_cast<int>(platform::Round(Py(y)));
  canvas.SetPen(colour, 1);
  canvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
}

bool Within(double v, double a, double b) {
  return v >= std::min(a, b) - kTolerance && v <= std::max(a, b) + kTolerance;
}

}  // namespace

void AutoDimensionMeasuringArea() {
  const double ax = gMeasurePoint1.X, ay = gMeasurePoint1.Y;
  const double bx = gMeasurePoint2.X, by = gMeasurePoint2.Y;
  std::vector<TCrossing> crossings;
  platform::Canvas* canvas = ToolWindow() ? &ToolWindow()->PaintBoxCanvas() : nullptr;
  if (canvas && !canvas->IsActive()) canvas = nullptr;
  if (canvas) {
    canvas->Save();
    canvas->SetPenMode(platform::PenMode::Copy);
    canvas->SetBrushClear();
  }
  const int32_t keptDepth = gRenderGroupDepth;
  gRenderGroupDepth = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    // Every object goes through the drawing test, which follows the groups
    // in table order; lines and wall lines that it would draw count.
    uint8_t layer = 0;
    const bool shown = ShouldDrawObject(i, canvas, layer);
    const uint8_t kind = GetObjectKind(i);
    if (!shown || (kind != kKindLine && kind != kKindWallLine)) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(i, x1, y1, x2, y2);
    IntersectLines(gIntersectionX, gIntersectionY, ax, ay, bx, by, x1, y1, x2, y2);
    const double x = gIntersectionX, y = gIntersectionY;
    if (x == 0.0 && y == 0.0) continue;  // parallel
    if (canvas) Circle(*canvas, x, y, 3, platform::MakeColour(0, 0, 255));
    if (!Within(x, ax, bx) || !Within(y, ay, by) || !Within(x, x1, x2) || !Within(y, y1, y2))
      continue;
    if (canvas) Circle(*canvas, x, y, 3, platform::MakeColour(255, 0, 0));
    if (crossings.size() >= kMaxCrossings) continue;
    const TCrossing c{x, y, std::hypot(x - ax, y - ay)};
    auto at = crossings.begin();
    while (at != crossings.end() && at->distance <= c.distance) ++at;
    crossings.insert(at, c);
  }
  gRenderGroupDepth = keptDepth;
  if (crossings.size() >= 2 && canvas)
    for (size_t k = 0; k < crossings.size(); ++k)
      Circle(*canvas, crossings[k].x, crossings[k].y, 3 + static_cast<int>(k) + 1,
             platform::MakeColour(255, 0, 0));
  if (canvas) canvas->Restore();
  if (crossings.size() < 2) {
    platform::ShowMessage(platform::MsgType::Information, "Keine geeigneten Objekte im Messbereich!");
    return;
  }

  BeginUndoStep();
  const double px = gMeasurePoint3.X, py = gMeasurePoint3.Y;
  for (size_t k = 0; k + 1 < crossings.size(); ++k) {
    const TCrossing &c1 = crossings[k], &c2 = crossings[k + 1];
    gMeasurePoint1 = {c1.x, c1.y};
    gMeasurePoint2 = {c2.x, c2.y};
    const double square = (c2.x - c1.x) * (c2.x - c1.x) + (c2.y - c1.y) * (c2.y - c1.y);
    if (square * square * gUnitFactor * gDrawingScale <= kNegligibleSpan) continue;
    double fx = 0.0, fy = 0.0;
    PerpendicularFoot(fx, fy, c1.x, c1.y, c2.x, c2.y, px, py);
    gDimLineOffset1X = c1.x - fx;
    gDimLineOffset1Y = c1.y - fy;
    gDimLineOffset2X = c2.x - fx;
    gDimLineOffset2Y = c2.y - fy;
    gDimValueText.clear();
    AppendDimension(kSubLinear,
                    {px + gDimLineOffset1X, py + gDimLineOffset1Y, px + gDimLineOffset2X,
                     py + gDimLineOffset2Y, c1.x, c1.y, c2.x, c2.y},
                    true);
  }
}
