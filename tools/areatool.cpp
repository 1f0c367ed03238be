// The click handlers of the area tools: they take the input points, build the
// outline or the arc record of the shape and make it one filled object with
// the fill attributes of the option bar, in one undo step, stamped and drawn.
//
// The values a shape is made from (radii, angles, centres, mirror points) are
// computed again from the clicked points in the same way as the figure of the
// phase computes them while the pointer moves, so that the object matches the
// point that was clicked.
#include "tools/areatool.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "render/hatchpattern.h"
#include "state/attributes.h"
#include "state/drawing.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/areatool_internal.h"
#include "tools/linetool_internal.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace areatool;

namespace {

// An infinite or NaN input counts as 3, because std::clamp would let a NaN through to the integer
// cast. Other values are rounded and held to 3 to 99, so 2 gives 3 and 150 gives 99.
uint8_t CornerCount() {
  const double v = std::isfinite(gAreaCornerInput) ? gAreaCornerInput : 3.0;
  return static_cast<uint8_t>(std::clamp<double>(platform::Round(v), 3.0, 99.0));
}

// Whether a polygon of n points can be stored.
bool PolygonFits(int n) { return n >= 1 && n <= kObjectPointLimit; }

// Appends a point to the first point buffer.
void AppendAreaCorner(double x, double y) {
  // The buffer counts from 1: the count is raised first and then used as the index. A point beyond
  // the last slot is dropped without notice and the count stays as it is.
  if (gPointCount >= kPointBufferSize) return;
  ++gPointCount;
  gPointX[gPointCount] = x;
  gPointY[gPointCount] = y;
}

// The point at angle a (degrees) on the circle of radius r about (cx, cy).
void AppendOnCircle(double cx, double cy, float a, double r) {
  // The sine is subtracted, so 90 degrees lies at cy - r and growing angles turn from +x towards
  // smaller y.
  AppendAreaCorner(cx + CosDeg(a) * r, cy - SinDeg(a) * r);
}

// Polygon and Spline are built from the point buffer, Bezier from gPoint1 to gPoint4, and Arc from
// the TArcShape handed over with it.
enum class TCreator { Polygon, Spline, Arc, Bezier };

// The angles are in degrees; a full circle or ellipse runs from 0 to 360.
struct TArcShape {
  double cx, cy, r1, r2;
  float start, end, rotation;
};

// Makes the filled object: the creator runs with the line style negated and
// the fill colour, then the fill attributes follow. An arc with a radius of
// 0 cannot be stored: then nothing at all happens, not even an undo step.
void FinishAreaObject(TCreator creator, const TArcShape* arc = nullptr) {
  // A NaN radius is not equal to 0, so it needs the separate test for finite values. The check
  // stands before BeginUndoStep, since a refused arc must not open a step.
  if (creator == TCreator::Arc &&
      (!arc || arc->r1 * gZoom == 0.0 || arc->r2 * gZoom == 0.0 || !std::isfinite(arc->r1) ||
       !std::isfinite(arc->r2))) {
    ToolCursorClip(false);
    return;
  }
  // The test asks for one point more than the buffer holds, so an outline of kObjectPointLimit
  // points is already refused. A refusal also empties the buffer, and the collected points are
  // gone.
  if ((creator == TCreator::Polygon || creator == TCreator::Spline) && !PolygonFits(gPointCount + 1)) {
    gPointCount = 0;
    ToolCursorClip(false);
    return;
  }
  BeginUndoStep();
  // The sign is turned for the creators alone and turned back right after the switch, for example
  // 2, -2, 2. No path may leave the function in between, or the next object would start from the
  // negated style.
  gCurrentLineStyle = static_cast<int16_t>(-gCurrentLineStyle);
  bool made = false;
  switch (creator) {
    case TCreator::Polygon: made = AddPolygon(gFillColour); break;
    case TCreator::Spline:
      made = AddSpline(gFillColour);
      // Only after a success does gObjectCount stand for the new spline; otherwise the mode would
      // be set on some other object.
      if (made) SetSplineMode(gObjectCount, gAreaSplineThroughPoints);
      break;
    case TCreator::Arc:
      made = AddArc(gFillColour, arc->cx, arc->cy, arc->r1, arc->r2, arc->start, arc->end,
                    arc->rotation);
      break;
    case TCreator::Bezier:
      // Points 3 and 4 go between points 1 and 2, although they are clicked after them.
      made = AddBezier(gFillColour, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, gPoint4X, gPoint4Y,
                       gPoint2X, gPoint2Y);
      break;
  }
  gCurrentLineStyle = static_cast<int16_t>(-gCurrentLineStyle);
  if (!made) {
    ToolCursorClip(false);
    return;
  }
  const int32_t object = gObjectCount;
  const uint8_t fill = gFillMode;
  // Modes 2 and 3 are the hatched ones. An empty pattern name is not stored, but the angle is set
  // either way, with 0 in place of a value that is not finite.
  if (fill == 2 || fill == 3) {
    const std::string hatch = CurrentHatchPatternName();
    if (!hatch.empty()) SetHatchName(object, hatch);
    const double angle = std::isfinite(gAreaHatchAngleInput) ? gAreaHatchAngleInput : 0.0;
    SetHatchAngle(object, static_cast<float>(angle));
  }
  // The even modes 2, 4 and 6 are those AreaFillModeFor gives for a shape with a border; 1, 3 and
  // 5 have none.
  SetOutlineFlag(object, (fill == 2 || fill == 4 || fill == 6) ? 1 : 0);
  SetTransparency(object, gAreaFillItem == 3 ? TransparencyByteFor(gAreaTransparencyPosition) : 0);
  ApplyTextureToNewArea(object);
  SetFillColour(object, gCurrentColour);
  StampNewObject(object);
  DrawNewObject(object, 1);
  ToolCursorClip(false);
}

void FinishArc(double cx, double cy, double r1, double r2, float start, float end, float rot) {
  const TArcShape arc{cx, cy, r1, r2, start, end, rot};
  FinishAreaObject(TCreator::Arc, &arc);
}

// --- Shapes ----------------------------------------------------------------

void MakeAreaRectangle() {
  double ax, ay, bx, by;
  // Points 1 and 2 are opposite corners and this call supplies the two between them. The outline
  // has to go point 1, a, point 2, b, because taking both clicked points in a row would make the
  // sides cross.
  linetool::RectangleCorners(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, ax, ay, bx, by);
  gPointCount = 0;
  AppendAreaCorner(gPoint1X, gPoint1Y);
  AppendAreaCorner(ax, ay);
  AppendAreaCorner(gPoint2X, gPoint2Y);
  AppendAreaCorner(bx, by);
  AppendAreaCorner(gPoint1X, gPoint1Y);
  FinishAreaObject(TCreator::Polygon);
}

void MakeAreaRegularPolygon() {
  std::vector<double> xs, ys;
  RegularPolygonCorners(gPoint2X, gPoint2Y, xs, ys);
  gPointCount = 0;
  // Unlike the rectangle, no closing point is added here: the outline is exactly the list
  // RegularPolygonCorners returns.
  for (std::size_t k = 0; k < xs.size(); ++k) AppendAreaCorner(xs[k], ys[k]);
  FinishAreaObject(TCreator::Polygon);
}

// One outline describes the whole ring: the outer circle forwards, the inner circle backwards,
// then the first point again. That makes 361 + 361 + 1 = 723 points, with the seam at angle 0.
// Sine goes with x and cosine with y here, so angle 0 lies at y + radius, unlike in
// AppendOnCircle.
void MakeRing() {
  const double major = gCircleRadius, r = gMinorRadius;
  gPointCount = 0;
  for (int i = 0; i <= 360; ++i) {
    const float a = static_cast<float>(i);
    AppendAreaCorner(gPoint1X + SinDeg(a) * major, gPoint1Y + CosDeg(a) * major);
  }
  for (int i = 360; i >= 0; --i) {
    const float a = static_cast<float>(i);
    AppendAreaCorner(gPoint1X + SinDeg(a) * r, gPoint1Y + CosDeg(a) * r);
  }
  AppendAreaCorner(gPointX[1], gPointY[1]);
  FinishAreaObject(TCreator::Polygon);
}

// The outer arc is walked from start to end and the inner one back, in steps of one degree with
// the exact end angles added. From 10 to 12.5 the outer arc gets 10, 11, 12 and 12.5, the inner
// one 12.5, 11.5 and 10, and the first point closes the outline: 8 points.
void MakeRingSegment() {
  const float start = gArcStartAngle, end = gArcEndAngle;
  gPointCount = 0;
  // A corrupt span is walked for one turn at most.
  int guard = 0;
  // The guard also ends the loop for very large angles, where adding 1 to a float no longer
  // changes it.
  for (float a = start; a <= end && guard <= 361; a += 1.0f, ++guard)
    AppendOnCircle(gPoint1X, gPoint1Y, a, gCircleRadius);
  AppendOnCircle(gPoint1X, gPoint1Y, end, gCircleRadius);
  float a = end;
  guard = 0;
  do {
    AppendOnCircle(gPoint1X, gPoint1Y, a, gMinorRadius);
    // Stopping at start + 1 keeps the last whole step from passing the start angle, which is
    // appended exactly after the loop.
    a -= 1.0f;
  } while (a >= start + 1.0f && ++guard <= 361);
  AppendOnCircle(gPoint1X, gPoint1Y, start, gMinorRadius);
  AppendAreaCorner(gPointX[1], gPointY[1]);
  FinishAreaObject(TCreator::Polygon);
}

// Needs the centre, radius and angles ThreePointCircle leaves behind. gArcRotation serves as the
// end angle here, as it does for the arc through three points. Returning to the first point draws
// the chord.
void MakeCircleSegment() {
  const double r = gCircleRadius, cx = gCircleCentreX, cy = gCircleCentreY;
  gPointCount = 0;
  int guard = 0;
  for (float a = gArcStartAngle; a <= gArcRotation && guard <= 361; a += 1.0f, ++guard)
    AppendOnCircle(cx, cy, a, r);
  AppendOnCircle(cx, cy, gArcRotation, r);
  AppendAreaCorner(gPointX[1], gPointY[1]);
  FinishAreaObject(TCreator::Polygon);
}

// The circle of modes 30, 31 and 38 through the three points of the click;
// false for points on one line (no circle: nothing is made).
bool ThreePointCircle() {
  // For the segment, point 3 is handed over in the middle, between points 1 and 2; the other modes
  // pass the points in the order they were clicked.
  const bool modeSegment = gDrawingMode == kModeAreaCircleSegment;
  const uint8_t typed = gApplyingTypedInput;
  gApplyingTypedInput = 1;  // compute only; the figure is already erased
  const bool circle = modeSegment ? CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint3X,
                                                             gPoint3Y, gPoint2X, gPoint2Y)
                                  : CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint2X,
                                                             gPoint2Y, gPoint3X, gPoint3Y);
  // The earlier value is put back rather than 0, as the flag may already have been set on entry.
  gApplyingTypedInput = typed;
  return circle;
}

// Ring, ring segment and the fourth-point arcs rely on values from earlier clicks: the radii and
// the start angle must be in place before this runs. Shapes built about point 1 with FinishArc
// take the coordinate rotation, while those through three points pass 0.
void MakeShape(int mode) {
  const float theta = gCoordinateRotation;
  switch (mode) {
    case kModeAreaRectangle:
      MakeAreaRectangle();
      break;
    case kModeAreaRegularPolygon:
      MakeAreaRegularPolygon();
      break;
    case kModeAreaCircle:
    case kModeAreaEllipse:
      ComputeRadii(mode, gPoint2X, gPoint2Y);
      FinishArc(gPoint1X, gPoint1Y, gRadius1, gRadius2, 0.0f, 360.0f, theta);
      break;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
      ComputeEndAngle(gPoint4X, gPoint4Y);
      FinishArc(gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, theta);
      break;
    case kModeAreaCircleThreePoints:
      if (ThreePointCircle())
        FinishArc(gCircleCentreX, gCircleCentreY, gCircleRadius, gCircleRadius, 0.0f, 360.0f, 0.0f);
      break;
    case kModeAreaArcThreePoints:
      if (ThreePointCircle())
        FinishArc(gCircleCentreX, gCircleCentreY, gCircleRadius, gCircleRadius, gArcStartAngle,
                  gArcRotation, 0.0f);
      break;
    case kModeAreaCircleSegment:
      if (ThreePointCircle()) MakeCircleSegment();
      break;
    case kModeAreaRing: MakeRing(); break;
    case kModeAreaRingSegment:
      ComputeEndAngle(gPoint4X, gPoint4Y);
      MakeRingSegment();
      break;
    case kModeAreaBezier: FinishAreaObject(TCreator::Bezier); break;
    default:
      break;
  }
  ToolCursorClip(false);
}

// Erases the figure of the first click state that is set: the move handler
// of that state drew it.
void EraseAreaFigure() {
  // The Draw functions serve for erasing too, and the click flags pick the one to call. This
  // therefore has to run before the flags are changed.
  if (gExpectPoint1 == 1)
    DrawAreaToolCrosshair();
  else if (gExpectPoint2 == 1)
    DrawAreaToolRubberBand();
  else if (gExpectPoint3 == 1)
    DrawAreaToolThirdPointFigure();
  else if (gExpectPoint4 == 1)
    DrawAreaToolFourthPointFigure();
}

std::string UpperFileName(const std::string& path) {
  // Both separators count, so "tex/Wood.bmp" gives "WOOD.BMP"; a path without one is taken whole.
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The detour through unsigned char is needed because toupper is undefined for negative char
  // values, which letters outside ASCII can have.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string WithoutExtension(const std::string& name) {
  // Cuts the last four characters without looking for a dot, so "WOOD.BMP" gives "WOOD". Names of
  // fewer than four characters give an empty string.
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------

uint8_t AreaFillModeFor(int item, bool border) {
  // Item 1 is the hatch, item 2 the texture, and anything else a plain fill. With a border the
  // mode is even, which FinishAreaObject relies on for the outline flag.
  switch (item) {
    case 1: return border ? 2 : 3;
    case 2: return border ? 6 : 5;
    default: return border ? 4 : 1;
  }
}

uint8_t TransparencyByteFor(int position) {
  // Position 0 would give 256, which does not fit a byte, so it is answered here with 0. From
  // there the byte falls as the position rises: 1 gives 243, 4 gives 205, and 20 or more gives 1.
  if (position <= 0) return 0;
  const int64_t v = platform::Round(256.0 - 12.75 * std::min(position, 20));
  return static_cast<uint8_t>(v & 0xFF);
}

void ApplyTextureToNewArea(int32_t object) {
  // The three zeros also stand for "no texture" when a textured mode has no valid catalogue entry.
  if (gFillMode != 5 && gFillMode != 6) {
    SetTexture(object, 0, 0, 0);
    return;
  }
  const int32_t i = gTextureCatalogueIndex;
  if (i < 0 || i >= static_cast<int32_t>(gTextureCatalogue.size())) {
    // No texture chosen: the shape stays without one.
    SetTexture(object, 0, 0, 0);
    return;
  }
  const TTextureCatalogueEntry& entry = gTextureCatalogue[static_cast<std::size_t>(i)];
  const std::string name = UpperFileName(entry.file);
  const std::string stem = WithoutExtension(name);
  // The smaller of the two counts is used, so the search stays inside the name list even if the
  // counter and the list disagree.
  const int32_t count = std::min<int32_t>(gTextureCount, static_cast<int32_t>(bildtexturnamen.size()));
  int32_t index = -1;
  for (int32_t k = 0; k < count && index < 0; ++k)
    if (WithoutExtension(bildtexturnamen[static_cast<std::size_t>(k)]) == stem) index = k;
  if (index < 0) {
    index = count;
    // Both lists are cut or filled to count before the append, so the name and its picture land on
    // the same index. A missing picture is appended as an empty image for the same reason.
    bildtexturnamen.resize(static_cast<std::size_t>(count));
    bildtexturnamen.push_back(name);
    QImage picture;
    if (!entry.picture.isNull()) {
      picture = QImage(entry.picture.size(), QImage::Format_RGB32);
      QPainter painter(&picture);
      painter.drawImage(picture.rect(), entry.picture);
    }
    gTexturePictures.resize(static_cast<std::size_t>(count));
    gTexturePictures.push_back(picture);
    gTextureCount = count + 1;
  }
  // Objects number textures from 1, since 0 means none: the first entry of the list is stored as
  // 1.
  SetTexture(object, static_cast<int16_t>(index + 1), gTextureFactor, gTextureRotation);
}

namespace areatool {

void BeginInput(bool collectsVertices) {
  gClickInProgress1 = 0;
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  // A new input: the later click states of an input left unfinished go.
  gExpectPoint3 = gExpectPoint4 = 0;
  ForgetToolFigure();
  gToolFigureColour = 0xFFFFFF;
  if (collectsVertices) {
    // Starting the count at 1 drops the points of an earlier input and makes point 1 the first
    // vertex.
    gPointCount = 1;
    gPointX[1] = gPoint1X;
    gPointY[1] = gPoint1Y;
  }
}

}  // namespace areatool

void AreaToolMouseDown(QObject*, int, int) {
  gPolygonCorners = CornerCount();
  ToolCursorClip(false);
  if (PanelTakesPoint(1)) {
    gSnapAnchorX = gPoint1X;
    gSnapAnchorY = gPoint1Y;
    return;
  }
  // The crosshair has to be erased while the figure is still known; BeginInput forgets it.
  if (ToolFigureShown()) DrawAreaToolCrosshair();
  const int mode = gDrawingMode;
  BeginInput(mode == kModeAreaPolygon || mode == kModeAreaSpline);
  ToolCursorClip(true);
  gSnapAnchorX = gPoint1X;
  gSnapAnchorY = gPoint1Y;
}

// Handles point 2 according to the mode: polygon and spline collect it and keep waiting for
// another point 2, simple shapes are finished at once, and the rest go on to point 3.
void CreateAreaObject(QObject*, int, int) {
  // A second click on point 1 itself is ignored: point 2 is still expected.
  if (gPoint2X == gPoint1X && gPoint2Y == gPoint1Y) return;
  ToolCursorClip(false);
  if (PanelTakesPoint(2)) return;
  gClickInProgress2 = 0;
  if (ToolFigureShown()) DrawAreaToolRubberBand();
  ForgetToolFigure();
  // The flags are first set as for a finished shape. Branches that need more points take that back
  // below.
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeAreaPolygon:
    case kModeAreaSpline:
      gExpectPoint1 = 0;
      gExpectPoint2 = 1;
      // The clicked vertex becomes point 1, so the next side starts from it and the test for a
      // repeated click compares with the latest vertex.
      gPoint1X = gPoint2X;
      gPoint1Y = gPoint2Y;
      // The last slot stays free for the pointer of the preview and the spline.
      if (gPointCount < kPointBufferSize - 1) AppendAreaCorner(gPoint2X, gPoint2Y);
      break;
    case kModeAreaRectangle:
    case kModeAreaCircle:
    case kModeAreaEllipse:
    case kModeAreaRegularPolygon: MakeShape(mode); break;
    case kModeAreaBezier:
      gExpectPoint1 = 0;
      gExpectPoint3 = 1;
      gPreviewDrawing = 1;
      break;
    default:
      // Modes 19, 21, 23, 24, 30, 31, 38 go on to point 3.
      ComputeRadii(mode, gPoint2X, gPoint2Y);
      gExpectPoint1 = 0;
      gExpectPoint3 = 1;
      // The shapes use the radii as lengths; a negative one would put every point on the opposite
      // side of the centre.
      gCircleRadius = std::fabs(gCircleRadius);
      gRadius1 = std::fabs(gRadius1);
      gRadius2 = std::fabs(gRadius2);
      break;
  }
}

void AreaToolThirdClick(QObject*, int, int) {
  ToolCursorClip(false);
  // The panel is asked only for a typed point; for a mouse click the call is skipped altogether.
  if (gPointTyped == 1 && PanelTakesPoint(3)) return;
  gClickInProgress3 = 0;
  if (ToolFigureShown()) DrawAreaToolThirdPointFigure();
  ForgetToolFigure();
  gExpectPoint3 = 0;
  gExpectPoint1 = 1;
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeAreaRing:
    case kModeAreaCircleThreePoints:
    case kModeAreaArcThreePoints:
    case kModeAreaCircleSegment:
      // MakeRing reads gCircleRadius and gMinorRadius as they stand, so the values for the clicked
      // point are computed before the shape is made.
      ThirdPointValues(mode, gPoint3X, gPoint3Y);
      MakeShape(mode);
      break;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
    case kModeAreaRingSegment:
    case kModeAreaBezier:
      // These values have to hold until the fourth click, where MakeShape works out no more than
      // the end angle.
      ThirdPointValues(mode, gPoint3X, gPoint3Y);
      gExpectPoint1 = 0;
      gExpectPoint4 = 1;
      gPreviewDrawing = 1;
      break;
    default:
      break;
  }
}

void AreaToolFourthClick(QObject*, int, int) {
  ToolCursorClip(false);
  if (gPointTyped == 1 && PanelTakesPoint(4)) return;
  gClickInProgress4 = 0;
  // Erasing comes before the flags and the figure are reset, and before the finished object is
  // drawn.
  if (ToolFigureShown()) DrawAreaToolFourthPointFigure();
  ForgetToolFigure();
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
  const int mode = gDrawingMode;
  if (mode == kModeAreaArc || mode == kModeAreaEllipseArc || mode == kModeAreaBezier)
    gPreviewDrawing = 0;
  if (mode == kModeAreaArc || mode == kModeAreaEllipseArc || mode == kModeAreaRingSegment ||
      mode == kModeAreaBezier)
    MakeShape(mode);
}

// This is also how polygons and splines are completed, as their clicks never end the input. With
// gToolAborting at 0 the collected points become an object; otherwise they are left unused.
void AbortAreaTool() {
  EraseAreaFigure();
  if (gToolAborting == 0) {
    const int mode = gDrawingMode;
    // Point 1 and two more vertices are the least a polygon needs. A spline is content with two,
    // because point 2 is appended as its last point, in the slot CreateAreaObject keeps free.
    if (mode == kModeAreaPolygon && gPointCount > 2) {
      FinishAreaObject(TCreator::Polygon);
    } else if (mode == kModeAreaSpline && gPointCount > 1) {
      AppendAreaCorner(gPoint2X, gPoint2Y);
      FinishAreaObject(TCreator::Spline);
    }
  }
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
  ForgetToolFigure();
  ToolCursorClip(false);
  ClearPanelClicks();
}

void ResetAreaTool() {
  // Every state that is set gets its figure drawn again, not just the first as in EraseAreaFigure.
  // The flags stay as they are and no object is made.
  if (gExpectPoint1 == 1) DrawAreaToolCrosshair();
  if (gExpectPoint2 == 1) DrawAreaToolRubberBand();
  if (gExpectPoint3 == 1) DrawAreaToolThirdPointFigure();
  if (gExpectPoint4 == 1) DrawAreaToolFourthPointFigure();
  ForgetToolFigure();
}

void ResetAreaToolState() {
  gAreaFillItem = 0;
  gAreaBorder = 0;
  gAreaTransparencyPosition = 10;
  gAreaCornerInput = 6.0;
  gAreaHatchAngleInput = 0.0;
  gMinorRadius = 0.0;
  gTextureCatalogue.clear();
  // -1 fails the range check in ApplyTextureToNewArea, so new shapes stay without a texture until
  // one is chosen.
  gTextureCatalogueIndex = -1;
  gTextureFactor = 100;
  gTextureRotation = 0;
  gAreaSplineThroughPoints = 0;
}
