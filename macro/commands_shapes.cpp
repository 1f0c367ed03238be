// The drawing commands: the current point, lines and paths, boxes, areas,
// splines, circles, ellipses, arcs and pies, and the turn of the user
// coordinate system. Operands are user coordinates in the user's length
// unit; every object is appended to the drawing with the current attributes,
// stamped into the run's undo step and drawn at once.
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "macro/executor.h"
#include "macro/graphics.h"
#include "macro/interpreter.h"
#include "state/attributes.h"
#include "state/settings.h"

// ---------------------------------------------------------------------------
// Conversions and the common creation steps

double MacroUserFactor() { return gUnitFactor * EffectiveScale(0); }

// Inverse of MacroUserFactor: a length in user units becomes a world length. With a unit factor of
// 1 and a scale of 2, a user length of 10 gives 5. Used for radii and sheet sides as well as for
// coordinates.
double MacroWorldLength(double length) { return length / gUnitFactor / EffectiveScale(0); }

// Scales first, then moves to the user origin, then turns around it. User v grows upward and world
// y downward, hence the minus on v. At a rotation of 90, with factor and scale 1, the user point
// (10, 0) lands at (origin x, origin y - 10), so a positive angle turns counterclockwise on the
// sheet.
void MacroWorldPoint(double u, double v, double& x, double& y) {
  double wx = MacroWorldLength(u) + gUserOriginX;
  double wy = gUserOriginY - MacroWorldLength(v);
  const float r = gCoordinateRotation;
  if (r != 0.0f) {
    const double c = CosDeg(r), s = SinDeg(r);
    // Both offsets are taken before wx is overwritten, because the new wy still needs the
    // unrotated dx.
    const double dx = wx - gUserOriginX, dy = wy - gUserOriginY;
    wx = gUserOriginX + dx * c + dy * s;
    wy = gUserOriginY + dy * c - dx * s;
  }
  x = wx;
  y = wy;
}

// Expects x pushed before y, so y is on top. The caller must have checked that two operands are
// there. Both are converted before the pop, so an operand that is no number ends the run with the
// stack untouched.
void MacroPopPoint(double& x, double& y) {
  const double u = MacroNumber(MacroTop(1));
  const double v = MacroNumber(MacroTop(0));
  MacroWorldPoint(u, v, x, y);
  MacroPop(2);
}

// Opens the step on the first call and does nothing while the flag stays set, so objects created
// in between share one undo step. It has to run before Stamp, which reads the current step number.
void MacroOpenUndo() {
  if (gMacroUndoOpen) return;
  BeginUndoStep();
  gMacroUndoOpen = true;
}

// Called last for a new object, since it draws at once with whatever has been stored by then.
// While grouping is on, the object is also marked as selected.
void MacroFinishObject(int32_t object) {
  Host().objektzeichnen(object, 1);
  if (gMacroGrouping) SetSelected(object, 1);
}

void MacroSetFill(int32_t object, const std::string& hatch, int32_t fillBlockColour,
                  uint8_t outline) {
  SetHatchName(object, hatch);
  SetFillColour(object, fillBlockColour);
  // The outline flag is passed in because the shapes differ: an unfilled circle stores 0, most
  // others the macro's own setting.
  SetOutlineFlag(object, outline);
  SetTexture(object, 0, 0, 0);
  // The cast keeps only the low 8 bits of the macro's transparency.
  SetTransparency(object, static_cast<uint8_t>(gMacroTransparency));
}

namespace {

void Stamp(int32_t object) {
  SetCreatedStep(object, gCurrentUndoStep);
  SetDeletedStep(object, 0);
}

// A line between two world points.
void NewLine(double x1, double y1, double x2, double y2) {
  MacroOpenUndo();
  // AddLine works in pixels. If it refuses, nothing is stamped or drawn, and callers are not told.
  if (!AddLine(gCurrentColour, MacroPixelX(x1), MacroPixelY(y1), MacroPixelX(x2),
               MacroPixelY(y2)))
    return;
  // New objects are appended, so right after a successful creation the count is the index of the
  // new one. It must be read before anything else is added.
  const int32_t object = gObjectCount;
  // Stores the unrounded world coordinates in addition to the pixel positions, so the line does
  // not depend on the zoom it was made at.
  SetLinePoints(object, x1, y1, x2, y2);
  Stamp(object);
  MacroFinishObject(object);
}

// Runs a creator of a filled shape with the macro's line style negated, and
// leaves the macro's line style current afterwards.
template <typename Create>
bool CreateFilled(Create create) {
  gCurrentLineStyle = static_cast<int16_t>(-gMacroLineStyle);
  const bool made = create();
  // Runs after a failed creation too, so the negated style does not leak into the next outline
  // object.
  gCurrentLineStyle = static_cast<int16_t>(gMacroLineStyle);
  return made;
}

// The other two corners of the box with the corners P and T whose sides run
// along the axes of the user coordinate system.
void BoxCorners(double px, double py, double tx, double ty, double& c2x, double& c2y,
                double& c3x, double& c3y) {
  const float r = gCoordinateRotation;
  if (r == 0.0f) {
    c2x = tx;
    c2y = py;
    c3x = px;
    c3y = ty;
    return;
  }
  // A direction along the user's x axis in world coordinates, with y negated because world y
  // points down. The length 100 has no influence on the result, only the direction counts.
  const double dx = 100.0 * CosDeg(r), dy = -100.0 * SinDeg(r);
  // The second corner is the foot of T on the axis line through P, the third the foot of P on the
  // parallel line through T. For P (0, 0), T (10, -5) and a rotation of 90 they are (0, -5) and
  // (10, 0).
  PerpendicularFoot(c2x, c2y, px, py, px + dx, py + dy, tx, ty);
  PerpendicularFoot(c3x, c3y, tx, ty, tx + dx, ty + dy, px, py);
}

// Makes four separate line objects, running P, second corner, T, third corner and back to P. The
// current point then moves to T, while the path start used by ClosePath stays where it was.
void OutlineBox(double tx, double ty) {
  const double px = gMacroPointX, py = gMacroPointY;
  double c2x, c2y, c3x, c3y;
  BoxCorners(px, py, tx, ty, c2x, c2y, c3x, c3y);
  NewLine(px, py, c2x, c2y);
  NewLine(c2x, c2y, tx, ty);
  NewLine(tx, ty, c3x, c3y);
  NewLine(c3x, c3y, px, py);
  gMacroPointX = tx;
  gMacroPointY = ty;
}

// Makes one polygon with the same corner order as OutlineBox, so the sides do not cross. It leaves
// the current point alone; RFBox moves it itself, FBox does not.
void FilledBox(double tx, double ty) {
  const double px = gMacroPointX, py = gMacroPointY;
  double c2x, c2y, c3x, c3y;
  BoxCorners(px, py, tx, ty, c2x, c2y, c3x, c3y);
  MacroOpenUndo();
  const double xs[] = {px, c2x, tx, c3x}, ys[] = {py, c2y, ty, c3y};
  for (int i = 0; i < 4; ++i) {
    // The point buffer is filled from index 1, and AddPolygon gets its corners only through this
    // buffer and gPointCount, so both must be set before the call.
    gPointX[i + 1] = MacroPixelX(xs[i]);
    gPointY[i + 1] = MacroPixelY(ys[i]);
  }
  gPointCount = 4;
  if (!CreateFilled([] { return AddPolygon(gFillColour); })) return;
  const int32_t object = gObjectCount;
  Stamp(object);
  MacroSetFill(object, gMacroHatchName, 0, gMacroOutline);
  MacroFinishObject(object);
}

// The target of a relative command: the current point plus the offset.
void PopOffsetTarget(double& x, double& y) {
  double ox, oy;
  MacroPopPoint(ox, oy);
  // MacroPopPoint returns the offset as a point, with the origin included. Taking the origin off
  // leaves the scaled and turned offset: with origin (100, 100) and factor 1, the offset 10 5
  // gives (110, 95), then (10, -5). Each output reads only its own coordinate of the current
  // point, so RMoveTo can pass the current point itself as the target.
  x = gMacroPointX + (ox - gUserOriginX);
  y = gMacroPointY + (oy - gUserOriginY);
}

void MoveTo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  MacroPopPoint(gMacroPointX, gMacroPointY);
  // Starts a new path: ClosePath draws back to this point.
  gMacroPathStartX = gMacroPointX;
  gMacroPathStartY = gMacroPointY;
}

void RMoveTo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  PopOffsetTarget(gMacroPointX, gMacroPointY);
  gMacroPathStartX = gMacroPointX;
  gMacroPathStartY = gMacroPointY;
}

void LineTo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  // The target goes into locals because NewLine still needs the old current point as its start.
  // The current point advances even when no line could be added.
  double x, y;
  MacroPopPoint(x, y);
  NewLine(gMacroPointX, gMacroPointY, x, y);
  gMacroPointX = x;
  gMacroPointY = y;
}

void RLineTo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  double x, y;
  PopOffsetTarget(x, y);
  NewLine(gMacroPointX, gMacroPointY, x, y);
  gMacroPointX = x;
  gMacroPointY = y;
}

// Takes no operands. Afterwards the current point is the path start again, so further lines
// continue from there.
void ClosePath(const std::string&) {
  NewLine(gMacroPointX, gMacroPointY, gMacroPathStartX, gMacroPathStartY);
  gMacroPointX = gMacroPathStartX;
  gMacroPointY = gMacroPathStartY;
}

void Box(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  double x, y;
  MacroPopPoint(x, y);
  OutlineBox(x, y);
}

void RBox(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  double x, y;
  PopOffsetTarget(x, y);
  OutlineBox(x, y);
}

void FBox(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  double x, y;
  MacroPopPoint(x, y);
  FilledBox(x, y);
}

void RFBox(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  double x, y;
  PopOffsetTarget(x, y);
  FilledBox(x, y);
  gMacroPointX = x;
  gMacroPointY = y;
}

// Reads the count and the n pairs of a point list into the point buffer (as
// pixels), the pair pushed last first. False after error 1.
bool PopPointList(const std::string& w) {
  // A count beyond the point buffer (or below 0) is refused rather than
  // read past the buffer's end.
  const int32_t n = MacroWhole(MacroTop());
  // Checked before the cast to 16 bits and before the buffer is written. A count of 0 passes,
  // reads no pairs and returns true.
  if (n < 0 || n > kPointBufferSize) MacroFail();
  MacroPop();
  gPointCount = static_cast<uint16_t>(n);
  MacroOpenUndo();
  for (int32_t i = 1; i <= n; ++i) {
    // MacroNeed only vouched for the count, so the stack is checked again for each pair. Pairs
    // read before the shortage have already been popped. For 0 0 10 0 10 10 3, point 1 is (10, 10)
    // and point 3 is (0, 0).
    if (gMacroStack.size() < 2) {
      MacroError(1, w);
      return false;
    }
    double x, y;
    MacroPopPoint(x, y);
    gPointX[i] = MacroPixelX(x);
    gPointY[i] = MacroPixelY(y);
  }
  gPointCount = static_cast<uint16_t>(n);
  return true;
}

void Area(const std::string& w) {
  // The order matters: the count may be read only once MacroNeed has found an operand.
  // PopPointList also opens the undo step that Stamp relies on.
  if (!MacroNeed(1, w) || !PopPointList(w)) return;
  if (!CreateFilled([] { return AddPolygon(gFillColour); })) return;
  const int32_t object = gObjectCount;
  Stamp(object);
  MacroSetFill(object, gMacroHatchName, gMacroBorderColour, gMacroOutline);
  MacroFinishObject(object);
}

void SplineShape(const std::string& w, bool filled) {
  if (!MacroNeed(1, w) || !PopPointList(w)) return;
  // Both variants draw in the current colour; a filled one differs by the negated line style
  // during creation and by the hatch stored below.
  const bool made = filled ? CreateFilled([] { return AddSpline(gCurrentColour); })
                           : AddSpline(gCurrentColour);
  if (!made) return;
  const int32_t object = gObjectCount;
  Stamp(object);
  MacroSetFill(object, filled ? gMacroHatchName : std::string(), gMacroBorderColour,
               gMacroOutline);
  MacroFinishObject(object);
}
void Spline(const std::string& w) { SplineShape(w, false); }
void FSpline(const std::string& w) { SplineShape(w, true); }

void CurveTo(const std::string& w) {
  if (!MacroNeed(4, w)) return;
  double x1, y1, x2, y2;
  // The operands are x1 y1 x2 y2 with y2 on top. The first pair is read at depths 3 and 2 before
  // MacroPopPoint takes the second pair away; the later MacroPop(2) then removes the first.
  const double u1 = MacroNumber(MacroTop(3)), v1 = MacroNumber(MacroTop(2));
  MacroPopPoint(x2, y2);
  MacroWorldPoint(u1, v1, x1, y1);
  MacroPop(2);
  MacroOpenUndo();
  // The spline runs through the buffer as current point, first pair, second pair, so the old
  // current point must be copied here before it is moved below.
  const double xs[] = {gMacroPointX, x1, x2}, ys[] = {gMacroPointY, y1, y2};
  for (int i = 0; i < 3; ++i) {
    gPointX[i + 1] = MacroPixelX(xs[i]);
    gPointY[i + 1] = MacroPixelY(ys[i]);
  }
  gPointCount = 3;
  // Moved before the creation is tried, so the next command starts at the curve's end even if
  // AddSpline refuses.
  gMacroPointX = x2;
  gMacroPointY = y2;
  if (!AddSpline(gCurrentColour)) return;
  const int32_t object = gObjectCount;
  Stamp(object);
  MacroSetFill(object, "", 0, gMacroOutline);
  MacroFinishObject(object);
}

// An arc object (circle, ellipse, arc or pie) in world units.
bool NewArc(int32_t colour, double cx, double cy, double r1, double r2, float start, float end,
            float rotation) {
  MacroOpenUndo();
  // Radii are divided by the zoom to match the pixel centre. SetArcData below then stores the
  // world values, with the angles normalised in local copies.
  if (!AddArc(colour, MacroPixelX(cx), MacroPixelY(cy), r1 / gZoom, r2 / gZoom, start, end,
              rotation))
    return false;
  float s = start, e = end;
  NormaliseArcAngles(s, e);
  SetArcData(gObjectCount, cx, cy, r1, r2, s, e, rotation);
  Stamp(gObjectCount);
  return true;
}

// The centre is the current point, which does not move. The creator is chosen by the fill: NewArc
// runs inside CreateFilled, so the negated line style is in force while the object is added.
void Circle(const std::string& w, bool filled) {
  if (!MacroNeed(1, w)) return;
  const double r = MacroWorldLength(MacroNumber(MacroTop()));
  MacroPop();
  const double cx = gMacroPointX, cy = gMacroPointY;
  const bool made =
      filled ? CreateFilled([&] { return NewArc(gFillColour, cx, cy, r, r, 0, 360, 0); })
             : NewArc(gCurrentColour, cx, cy, r, r, 0, 360, 0);
  if (!made) return;
  const int32_t object = gObjectCount;
  if (filled)
    MacroSetFill(object, gMacroHatchName, gMacroBorderColour, gMacroOutline);
  else
    MacroSetFill(object, "", 0, 0);
  MacroFinishObject(object);
}
void CircleCmd(const std::string& w) { Circle(w, false); }
void FCircle(const std::string& w) { Circle(w, true); }

void Ellipse(const std::string& w, bool filled) {
  if (!MacroNeed(2, w)) return;
  const double rx = MacroWorldLength(MacroNumber(MacroTop(1)));
  const double ry = MacroWorldLength(MacroNumber(MacroTop(0)));
  MacroPop(2);
  const double cx = gMacroPointX, cy = gMacroPointY;
  // Unlike a circle, an ellipse has to carry the coordinate rotation, or its axes would not follow
  // the user's axes.
  const float rot = gCoordinateRotation;
  const bool made =
      filled ? CreateFilled([&] { return NewArc(gFillColour, cx, cy, rx, ry, 0, 360, rot); })
             : NewArc(gCurrentColour, cx, cy, rx, ry, 0, 360, rot);
  if (!made) return;
  const int32_t object = gObjectCount;
  if (filled)
    MacroSetFill(object, gMacroHatchName, gMacroBorderColour, gMacroOutline);
  else
    MacroSetFill(object, "", 0, gMacroOutline);
  MacroFinishObject(object);
}
void EllipseCmd(const std::string& w) { Ellipse(w, false); }
void FEllipse(const std::string& w) { Ellipse(w, true); }

// ARC, ARCN and PIE: centre x y, radius r, angles a1 a2 (the coordinate
// rotation added).
void ArcShape(const std::string& w, bool reversed, bool pie) {
  if (!MacroNeed(5, w)) return;
  double cx, cy;
  const double u = MacroNumber(MacroTop(4)), v = MacroNumber(MacroTop(3));
  const double r = MacroWorldLength(MacroNumber(MacroTop(2)));
  const double a1 = MacroNumber(MacroTop(1)), a2 = MacroNumber(MacroTop(0));
  MacroWorldPoint(u, v, cx, cy);
  MacroPop(5);
  // The centre was turned by MacroWorldPoint; adding the rotation to the angles turns the arc with
  // it. ARCN swaps the two angles: with 30 and 90 and a rotation of 10, it starts at 100 and ends
  // at 40.
  const float start = static_cast<float>((reversed ? a2 : a1) + gCoordinateRotation);
  const float end = static_cast<float>((reversed ? a1 : a2) + gCoordinateRotation);
  bool made;
  if (pie) {
    // Negates the current style itself rather than going through CreateFilled; the second negation
    // brings the previous sign back whether or not the pie was made.
    gCurrentLineStyle = static_cast<int16_t>(-gCurrentLineStyle);
    made = NewArc(gFillColour, cx, cy, r, r, start, end, 0);
    gCurrentLineStyle = static_cast<int16_t>(-gCurrentLineStyle);
  } else {
    made = NewArc(gCurrentColour, cx, cy, r, r, start, end, 0);
  }
  if (!made) return;
  const int32_t object = gObjectCount;
  if (pie) MacroSetFill(object, gMacroHatchName, gMacroBorderColour, gMacroOutline);
  MacroFinishObject(object);
}
void Arc(const std::string& w) { ArcShape(w, false, false); }
void ArcN(const std::string& w) { ArcShape(w, true, false); }
void Pie(const std::string& w) { ArcShape(w, false, true); }

void Rotate(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  // An angle that is no number fails here (error 13, the run ends) before
  // anything changed: the operand, the rotation and the cursor stay.
  const double a = MacroNumber(MacroTop());
  MacroPop();
  const float r0 = gCoordinateRotation;
  float r = 0.0f;
  // An angle of 0 resets the rotation, any other adds to it. From 350, a turn by 30 gives 380 and
  // is reduced to 20; exactly 360 stays 360.
  if (a != 0) {
    r = static_cast<float>(r0 + a);
    while (r > 360.0f) r -= 360.0f;
    while (r < -360.0f) r += 360.0f;
  }
  // The current point and path start are kept in world coordinates, so they need no conversion
  // here. Only the cursor variables hold user coordinates.
  gCoordinateRotation = r;
  // cursorx and cursory keep denoting the same sheet point.
  const double s = EffectiveScale(0), f = gUnitFactor;
  const long cxRow = MacroVariableRow("cursorx"), cyRow = MacroVariableRow("cursory");
  // If a cursor variable is missing or is no number, the new rotation still holds and the
  // variables stay as they are.
  if (cxRow < 0 || cyRow < 0) return;
  double px = 0, py = 0;
  if (!platform::TryStrToFloatAnySeparator(gMacroVariables[cxRow].Value, px) ||
      !platform::TryStrToFloatAnySeparator(gMacroVariables[cyRow].Value, py))
    return;
  const double p = px / s / f, q = -py / s / f;
  // X and Y are the cursor's world point under the old rotation, by the formula of
  // MacroWorldPoint; X2 and Y2 undo the new rotation on it. Turning from 0 to 90 with factor and
  // scale 1, the cursor (10, 0) becomes (0, -10), which is the same sheet point.
  const double X = gUserOriginX + p * CosDeg(r0) + q * SinDeg(r0);
  const double Y = gUserOriginY + q * CosDeg(r0) - p * SinDeg(r0);
  const double X2 = gUserOriginX + (X - gUserOriginX) * CosDeg(r) - (Y - gUserOriginY) * SinDeg(r);
  const double Y2 = gUserOriginY + (Y - gUserOriginY) * CosDeg(r) + (X - gUserOriginX) * SinDeg(r);
  MacroSetVariable("cursorx", MacroNumberText((X2 - gUserOriginX) * s * f));
  MacroSetVariable("cursory", MacroNumberText(-(Y2 - gUserOriginY) * s * f));
}

}  // namespace

// Handlers receive nothing but the command word, which they pass on for error reports. That is why
// variants such as CIRCLE and FCIRCLE go through small wrappers that fix the flags.
const TMacroCommandEntry kMacroShapeCommands[] = {
    {"MOVETO", MoveTo},   {"RMOVETO", RMoveTo},     {"LINETO", LineTo},   {"RLINETO", RLineTo},
    {"CLOSEPATH", ClosePath}, {"BOX", Box},         {"RBOX", RBox},       {"FBOX", FBox},
    {"RFBOX", RFBox},     {"AREA", Area},           {"SPLINE", Spline},   {"FSPLINE", FSpline},
    {"CURVETO", CurveTo}, {"CIRCLE", CircleCmd},    {"FCIRCLE", FCircle}, {"ELLIPSE", EllipseCmd},
    {"FELLIPSE", FEllipse}, {"ARC", Arc},           {"ARCN", ArcN},       {"PIE", Pie},
    {"ROTATE", Rotate},
};
const size_t kMacroShapeCommandCount = std::size(kMacroShapeCommands);
