// View fitting helpers: zoom to a rectangle, scroll-bar steps, grip rescaling
// and clean-up of temporary files.
#include "settings/viewfit.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <string>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "state/folders.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "state/drawingmodes.h"

namespace {

int32_t RoundInt(double v) { return static_cast<int32_t>(platform::Round(v)); }

// The point list entries a tool may hold: the counted points and the running
// rubber-band point after them.
uint16_t CarriedPointCount() {
  // A full list has no slot left for a rubber-band point, so the count stops at gPointCount;
  // otherwise 3 points give 4.
  return gPointCount < kPointBufferSize ? static_cast<uint16_t>(gPointCount + 1) : gPointCount;
}

}  // namespace

namespace {

// The point slots gPoint1 .. gPoint4 of the running tool, x and y.
double* const kToolPointSlots[4][2] = {
    {&gPoint1X, &gPoint1Y}, {&gPoint2X, &gPoint2Y}, {&gPoint3X, &gPoint3Y}, {&gPoint4X, &gPoint4Y}};

// The dimension chain and the multiple dimension keep a length of their own
// in gCircleRadius, which no change of view touches.
bool CircleRadiusIsPixels() {
  return gDrawingMode != kModeDimChain && gDrawingMode != kModeMultipleDimension;
}

// The image tool's masking and crop polygon stands in for the point list.
bool UsesImagePolygon() {
  return gDrawingMode == kModeImageMask || gDrawingMode == kModeImageCropPolygon;
}

}  // namespace

// Call it before gZoom or the origin changes, and pair it with one CarryToolInputBack in the same
// drawing mode. The point list or polygon is overwritten in place and holds world units until
// then, while the slots and radii keep their pixels and travel in the returned record.
TToolInputCarry CarryToolInputToWorld() {
  TToolInputCarry c;
  if (gDrawingMode == kModeDimAngleSymbol) {
    // Nothing has been converted yet, and keep makes CarryToolInputBack return at once as well.
    c.keep = true;
    return c;
  }
  if (UsesImagePolygon()) {
    for (std::size_t i = 0; i < gImagePolygonX.size() && i < gImagePolygonY.size(); ++i) {
      gImagePolygonX[i] = gImagePolygonX[i] * gZoom + gViewOriginX;
      gImagePolygonY[i] = gImagePolygonY[i] * gZoom + gViewOriginY;
    }
  } else {
    // The way back loops over this stored count, so it converts exactly the entries converted
    // here.
    c.count = CarriedPointCount();
    for (int i = 1; i <= c.count; ++i) {
      gPointX[i] = gPointX[i] * gZoom + gViewOriginX;
      gPointY[i] = gPointY[i] * gZoom + gViewOriginY;
    }
  }
  for (int k = 0; k < 4; ++k) {
    // With zoom 2 and origin 50, pixel 100 becomes 250; going back at zoom 4 with the same origin
    // gives pixel 50.
    c.points[k][0] = *kToolPointSlots[k][0] * gZoom + gViewOriginX;
    c.points[k][1] = *kToolPointSlots[k][1] * gZoom + gViewOriginY;
  }
  // Lengths take the zoom only; adding the origin would shift them.
  c.circle = gCircleRadius * gZoom;
  c.minor = gMinorRadius * gZoom;
  c.r1 = gRadius1 * gZoom;
  c.r2 = gRadius2 * gZoom;
  return c;
}

void CarryToolInputBack(const TToolInputCarry& c) {
  if (c.keep) return;
  if (UsesImagePolygon()) {
    for (std::size_t i = 0; i < gImagePolygonX.size() && i < gImagePolygonY.size(); ++i) {
      gImagePolygonX[i] = (gImagePolygonX[i] - gViewOriginX) / gZoom;
      gImagePolygonY[i] = (gImagePolygonY[i] - gViewOriginY) / gZoom;
    }
  } else {
    for (int i = 1; i <= c.count; ++i) {
      gPointX[i] = (gPointX[i] - gViewOriginX) / gZoom;
      gPointY[i] = (gPointY[i] - gViewOriginY) / gZoom;
    }
  }
  for (int k = 0; k < 4; ++k) {
    *kToolPointSlots[k][0] = (c.points[k][0] - gViewOriginX) / gZoom;
    *kToolPointSlots[k][1] = (c.points[k][1] - gViewOriginY) / gZoom;
  }
  // In the two chain modes the carried value is dropped, so gCircleRadius keeps what it held.
  if (CircleRadiusIsPixels()) gCircleRadius = c.circle / gZoom;
  gMinorRadius = c.minor / gZoom;
  gRadius1 = c.r1 / gZoom;
  gRadius2 = c.r2 / gZoom;
}

// Unlike CarryToolInputToWorld, this converts the point list in the angle dimension too;
// keepMeasured affects only two slots on the way back.
TAxisCarry CarryAxisToWorld(bool horizontal) {
  TAxisCarry c;
  const double origin = horizontal ? gViewOriginX : gViewOriginY;
  // The angle dimension keeps its first and third point and its radius on a
  // scroll: they stand where the dimension is built, not on the screen.
  c.keepMeasured = gDrawingMode == kModeDimAngleSymbol;
  if (UsesImagePolygon()) {
    std::vector<double>& polygon = horizontal ? gImagePolygonX : gImagePolygonY;
    for (double& v : polygon) v = v * gZoom + origin;
  } else {
    double* list = horizontal ? gPointX : gPointY;
    c.count = CarriedPointCount();
    for (int i = 1; i <= c.count; ++i) list[i] = list[i] * gZoom + origin;
  }
  for (int k = 0; k < 4; ++k) c.points[k] = *kToolPointSlots[k][horizontal ? 0 : 1] * gZoom + origin;
  return c;
}

void CarryAxisBack(bool horizontal, const TAxisCarry& c) {
  const double origin = horizontal ? gViewOriginX : gViewOriginY;
  if (UsesImagePolygon()) {
    std::vector<double>& polygon = horizontal ? gImagePolygonX : gImagePolygonY;
    for (double& v : polygon) v = (v - origin) / gZoom;
  } else {
    double* list = horizontal ? gPointX : gPointY;
    for (int i = 1; i <= c.count; ++i) list[i] = (list[i] - origin) / gZoom;
  }
  for (int k = 0; k < 4; ++k) {
    // Indexes 0 and 2 are gPoint1 and gPoint3. CarryAxisToWorld only read them, so skipping the
    // write leaves their old pixels.
    if (c.keepMeasured && (k == 0 || k == 2)) continue;
    *kToolPointSlots[k][horizontal ? 0 : 1] = (c.points[k] - origin) / gZoom;
  }
}

// For 800 pixels at zoom 2, Page is 1600, Large 400 and Small 51. The added 1 keeps Small from
// rounding to 0 in a small view.
TScrollSteps ScrollStepsFor(int32_t pixels, double zoom) {
  TScrollSteps s;
  s.Page = RoundInt(pixels * zoom);
  s.Large = RoundInt(s.Page / 4.0);
  s.Small = RoundInt(s.Large / 8.0 + 1);
  return s;
}

void ZoomToRectangle(double x1, double y1, double x2, double y2) {
  const TToolInputCarry carry = CarryToolInputToWorld();
  const float z0 = static_cast<float>(gZoom);
  int W = 0, H = 0;
  Host().DrawingAreaSize(W, H);
  // A side of 2 world units or less, or an empty drawing area, leaves the view as it is; the steps
  // after this block still run, so the carried input is converted back.
  if (std::fabs(x2 - x1) > 2 && std::fabs(y2 - y1) > 2 && W > 0 && H > 0) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double w = x2 - x1, h = y2 - y1;
    // World units per pixel needed on each axis. The larger one wins so that both sides fit: 800 x
    // 400 in 400 x 400 pixels gives zx 2, zy 1 and zoom 2.
    const double zx = w / W, zy = h / H;
    // Raises gZoom where the workspace would span too many pixels. It must run before the origin
    // is computed, which uses the final zoom.
    auto limit = [] {
      if (gWorkspaceWidth / gZoom > kZoomLimitPixels) gZoom = gWorkspaceWidth / kZoomLimitPixels;
      if (gWorkspaceHeight / gZoom > kZoomLimitPixels) gZoom = gWorkspaceHeight / kZoomLimitPixels;
    };
    if (zx >= zy) {
      gZoom = zx;
      limit();
      gViewOriginX = RoundInt(x1);
      // Centres the shorter side: in the example above the height fills 200 of 400 pixels, so the
      // origin lies 200 world units below y1.
      gViewOriginY = RoundInt(y1 - (H - h / gZoom) / 2 * gZoom);
    } else {
      gZoom = zy;
      limit();
      gViewOriginX = RoundInt(x1 - (W - w / gZoom) / 2 * gZoom);
      gViewOriginY = RoundInt(y1);
    }
  }
  // Pixel distances grow as the zoom value falls: from 2 to 1 the factor is 2.
  const float f = static_cast<float>(z0 / gZoom);
  gReferencePointX *= f;
  gReferencePointY *= f;
  if (gSingleObjectMode == 1) RescaleVertexGrips(f);
  UpdateScrollBars();
  // Needs the new zoom and origin, so it follows the fitting.
  CarryToolInputBack(carry);
  Host().SelectViewTab(0);
}

void UpdateScrollBars() {
  // Stays set through the redraw as well, and is cleared only at the end.
  gScrollBarsUpdating = 1;
  int W = 0, H = 0;
  Host().DrawingAreaSize(W, H);
  const TScrollSteps h = ScrollStepsFor(W, gZoom), v = ScrollStepsFor(H, gZoom);
  Host().SetScrollBars(h.Page, h.Large, h.Small, RoundInt(gViewOriginX), v.Page, v.Large, v.Small,
                       RoundInt(gViewOriginY));
  if (gViewActivating != 1) {
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  gScrollBarsUpdating = 0;
}

void RescaleVertexGrips(float factor) {
  // Entries count from 1, and the second bound keeps the loop inside the buffer.
  for (int i = 1; i <= gInputPointCount && i <= kPointBufferSize; ++i) {
    gInputPointX[i] *= factor;
    gInputPointY[i] *= factor;
  }
}

void DeleteTemporaryFiles() {
  if (gProgramFile.empty()) return;
  const QFileInfo program(QString::fromStdString(gProgramFile));
  // completeBaseName drops only the last suffix, so "cad.v2.exe" leads to "cad.v2.bkp" and
  // "cad.v2_1.png".
  const QString base = program.path() + "/" + program.completeBaseName();
  QFile::remove(base + ".bkp");
  for (int n = 1;; ++n) {
    const QString picture = base + "_" + QString::number(n) + ".png";
    // The first gap in the numbering ends the loop: with pictures 1, 2 and 4, number 4 stays.
    if (!QFile::exists(picture)) break;
    QFile::remove(picture);
  }
}
