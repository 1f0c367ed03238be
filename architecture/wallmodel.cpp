// The objects of walls, windows, doors, niches and slots, and the panel
// sizes they are made with.
#include "architecture/wallmodel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "architecture/architecturetool.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/view.h"
#include "tools/toolwindow.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// Null when there is no tool window. Callers pass the result through qobject_cast, which gives
// null for null too, so one test covers a missing window, a missing control and a control of
// another type.
QWidget* PanelControl(const char* name) {
  return ToolWindow() ? ToolWindow()->Control(name) : nullptr;
}

// The objects of one element: each is created with its own pen, style and
// colour (the current ones are restored), stamped, and selected for the group.
class TElementBuilder {
 public:
  TElementBuilder()
      : pen_(gCurrentPen), style_(gCurrentLineStyle), colour_(gCurrentColour) {}
  // While a builder lives, the current pen and style are those of the last element it made. Code
  // that still needs the caller's values must read them before its first Line, Polygon or Arc.
  ~TElementBuilder() {
    gCurrentPen = pen_;
    gCurrentLineStyle = style_;
    gCurrentColour = colour_;
  }
  // A copy would write the saved pen, style and colour back a second time when it is destroyed.
  TElementBuilder(const TElementBuilder&) = delete;
  TElementBuilder& operator=(const TElementBuilder&) = delete;

  void Line(TObjectKind kind, int32_t colour, uint8_t pen, int16_t style, TPoint2 a, TPoint2 b) {
    gCurrentPen = pen;
    gCurrentLineStyle = style;
    bool made = false;
    switch (kind) {
      case kKindWallOutline: made = AddWallOutlineLine(colour, a.x, a.y, b.x, b.y); break;
      case kKindWallLine: made = AddWallLine(colour, a.x, a.y, b.x, b.y); break;
      default: made = AddLine(colour, a.x, a.y, b.x, b.y); break;
    }
    // A new object is appended, so its number is the object count just after the creator
    // succeeded. When the creator fails, nothing is taken and the group simply lacks that line.
    if (made) Take(gObjectCount);
  }

  // A filled polygon through the points (closed by the store), opaque, with
  // no outline and no texture; returns its number (0 when none was made).
  int32_t Polygon(const std::vector<TPoint2>& points, int32_t colour, int32_t fillColour, uint8_t pen,
                  int16_t style) {
    gCurrentPen = pen;
    gCurrentLineStyle = style;
    int32_t n = 0;
    // The shared point buffers are filled from index 1, so n is raised before the first store and
    // ends as the point count.
    for (const TPoint2& p : points) {
      ++n;
      gPointX[n] = p.x;
      gPointY[n] = p.y;
    }
    gPointCount = static_cast<uint16_t>(n);
    // Object numbers start at 1, which leaves 0 free to mean that no polygon was made.
    if (!AddPolygon(colour)) return 0;
    const int32_t i = gObjectCount;
    SetFillColour(i, fillColour);
    SetOutlineFlag(i, 0);
    SetTexture(i, 0, 0, 0);
    SetTransparency(i, 0);
    SetHatchName(i, "");
    Take(i);
    return i;
  }

  void Arc(int32_t colour, uint8_t pen, int16_t style, TPoint2 centre, double radius, float start,
           float end) {
    gCurrentPen = pen;
    gCurrentLineStyle = style;
    // The same radius is passed for both half axes, so the arc is circular.
    if (AddArc(colour, centre.x, centre.y, radius, radius, start, end, 0.0f)) Take(gObjectCount);
  }

  // Makes the objects one group of the name; its begin counts as drawn.
  void Group(const char* name) {
    // GroupSelection takes no list: it works on the selection that Take has built up. With nothing
    // made there is nothing to group, and DeselectAll may come only after the grouping.
    if (objects_.empty()) return;
    gNewGroupName = name;
    ComputeSelectionExtents();
    // The flag must be up only during GroupSelection, so that groupings made elsewhere do not see
    // it.
    gGroupingToolObjects = 1;
    GroupSelection();
    gGroupingToolObjects = 0;
    DeselectAll();
  }

 private:
  void Take(int32_t i) {
    StampNewObject(i);
    SetSelected(i, 1);
    objects_.push_back(i);
  }

  uint8_t pen_;
  int16_t style_;
  int32_t colour_;
  // Only tested for being empty; the grouping itself goes by the selection.
  std::vector<int32_t> objects_;
};

// The angle is in degrees, as SinDeg and CosDeg expect it.
float Direction(TPoint2 a, TPoint2 b) {
  float angle = 0.0f;
  SegmentAngleUnrotated(angle, a.x, a.y, b.x, b.y);
  return angle;
}

// Line styles of lines: 0 or less is the plain style 1.
int16_t LineStyleOf(int16_t style) { return style < 1 ? int16_t{1} : style; }
// The filled style of a mask polygon made from a line style.
int16_t FilledStyleOf(int16_t style) { return static_cast<int16_t>(-LineStyleOf(style)); }

}  // namespace

double ArchitectureScale() {
  // The test keeps layer numbers above 64 from indexing the scale table; they take the drawing
  // scale.
  const double layerScale = gCurrentLayer <= 64 ? gLayerScale[gCurrentLayer] : 0.0;
  return layerScale != 0.0 ? layerScale : gDrawingScale;
}

// With a scale of 100 and gZoom 0.2, 365 mm become 3.65 and then 18.25 pixels. A scale or zoom of
// 0 gives a length of 0 instead of a division by zero.
double RealLengthToPixels(double millimetres) {
  const double s = ArchitectureScale();
  if (s == 0.0 || gZoom == 0.0) return 0.0;
  return millimetres / s / gZoom;
}

double ReadArchitectureSize(TArchitectureSize size) {
  const char* box = size == TArchitectureSize::Wall   ? "ComboBox14"
                    : size == TArchitectureSize::Door ? "ComboBox16"
                                                      : "ComboBox17";
  double& setting = size == TArchitectureSize::Wall   ? gWallWidthSetting
                    : size == TArchitectureSize::Door ? gDoorWidthSetting
                                                      : gWindowWidthSetting;
  const double fallback = size == TArchitectureSize::Wall   ? 365.0
                          : size == TArchitectureSize::Door ? 1010.0
                                                            : 1260.0;
  // The factor turns millimetres into the drawing's unit, and a factor of 0 counts as 1. With 0.1,
  // the text "36.5" is stored as 365 and the default 365 is shown as 36.5.
  const double unit = gUnitFactor != 0.0 ? gUnitFactor : 1.0;
  if (auto* combo = qobject_cast<QComboBox*>(PanelControl(box))) {
    double v = 0.0;
    // The finite test also sends a parsed infinity or NaN to the default, as either would spoil
    // every coordinate computed from the size.
    if (platform::TryStrToFloatAnySeparator(combo->currentText().toStdString(), v) &&
        std::isfinite(v)) {
      setting = v / unit;
    } else {
      setting = fallback;
      combo->setCurrentText(QString::fromStdString(platform::FloatToText(fallback * unit)));
      // Changing the text emits the box's signals at once, and a connected handler may write the
      // setting; assigning it again makes the default win.
      setting = fallback;
    }
  }
  return RealLengthToPixels(setting);
}

// The offsets count along the normal n of ComputeWallGeometry. In each case o1 - o2 is 2h and oc
// lies halfway between. For h = 10, side 0 gives 10, 0, -10, side 1 gives 20, 10, 0 and side 2
// gives 0, -10, -20. Any other side counts as 0.
void WallOffsets(uint8_t side, double h, double& o1, double& oc, double& o2) {
  switch (side) {
    case 1: o1 = 2.0 * h, oc = h, o2 = 0.0; break;
    case 2: o1 = 0.0, oc = -h, o2 = -2.0 * h; break;
    default: o1 = h, oc = 0.0, o2 = -h; break;
  }
}

// Both end points are shifted by the same multiple of the unit normal, so the three lines are
// parallel and as long as P1 to P2. From (0,0) to (100,0) with half thickness 10 and side 0, n is
// (0,1): face 1 lies at y = 10, face 2 at y = -10.
TWallGeometry ComputeWallGeometry(TPoint2 p1, TPoint2 p2, double halfThickness, uint8_t side) {
  const float theta = Direction(p1, p2);
  // n points to the right of the direction of travel as seen on the screen.
  const TPoint2 n{SinDeg(theta), CosDeg(theta)};
  double o1 = 0, oc = 0, o2 = 0;
  WallOffsets(side, halfThickness, o1, oc, o2);
  TWallGeometry g;
  g.f1s = p1 + o1 * n;
  g.f1e = p2 + o1 * n;
  g.f2s = p1 + o2 * n;
  g.f2e = p2 + o2 * n;
  g.cs = p1 + oc * n;
  g.ce = p2 + oc * n;
  return g;
}

void CreateWallSegment(const TWallGeometry& w) {
  TElementBuilder b;
  const int32_t colour = gCurrentColour;
  const int16_t style = LineStyleOf(gWallStyle);
  // Both faces and the centre line are stored as outline lines. The recalculation finds the layers
  // that hold walls by this kind, and the merge derives the painted lines from it.
  b.Line(kKindWallOutline, colour, gWallPen, style, w.f1s, w.f1e);
  b.Line(kKindWallOutline, colour, gWallPen, style, w.f2s, w.f2e);
  b.Line(kKindWallOutline, colour, gWallPen, style, w.cs, w.ce);
  // The polygon runs around the wall. The two midpoints are the ends of the centre line, because
  // its offset is halfway between those of the faces.
  const int32_t polygon =
      b.Polygon({w.f1s, w.f1e, Midpoint(w.f1e, w.f2e), w.f2e, w.f2s, Midpoint(w.f2s, w.f1s)},
                gFillColour, gFillColour, gWallPen, FilledStyleOf(gWallStyle));
  if (polygon) {
    auto* hatched = qobject_cast<QAbstractButton*>(PanelControl("RadioButton6"));
    std::string hatch;
    // Without a checked button or a pattern name from the host, the polygon keeps the empty hatch
    // name that Polygon gave it.
    if (hatched && hatched->isChecked() && Host().CurrentHatchPatternName(hatch)) {
      SetHatchName(polygon, hatch);
      auto* turn = qobject_cast<QSpinBox*>(PanelControl("SpinEdit4"));
      SetHatchAngle(polygon, turn ? static_cast<float>(turn->value()) : 0.0f);
    }
  }
  // The painted lines close the rectangle: both faces and both ends. The merge later replaces them
  // where walls meet.
  b.Line(kKindWallLine, colour, gWallPen, style, w.f1s, w.f1e);
  b.Line(kKindWallLine, colour, gWallPen, style, w.f1e, w.f2e);
  b.Line(kKindWallLine, colour, gWallPen, style, w.f2s, w.f2e);
  b.Line(kKindWallLine, colour, gWallPen, style, w.f2s, w.f1s);
  b.Group(kWallGroupName);
}

// Pen numbers above 24 count as width 0, which leaves the fixed 2 pixels. A table width of 5000 at
// gZoom 0.2 gives 1.25 + 2 = 3.25 pixels, so the margin grows with the pen of the wall lines to be
// covered.
double OpeningMargin(uint8_t wallPen) {
  const int32_t p = wallPen <= 24 ? gPenWidths[wallPen] : 0;
  return gZoom != 0.0 ? p / gZoom / 20000.0 + 2.0 : 2.0;
}

void CreateWindowGroup(const TOpeningFrame& f, TPoint2 s, double width) {
  TElementBuilder b;
  const double t = f.thickness;
  const double m = OpeningMargin(f.wallPen);
  // sa and ea lie on face A; sb and eb lie opposite them on face B, one thickness against u.
  const TPoint2 sa = s, ea = s + width * f.e;
  const TPoint2 sb = sa - t * f.u, eb = ea - t * f.u;
  // The two frame lines lie g apart, centred in the wall. For t = 36.5 and g = 10 they are 13.25
  // and 23.25 from face A. In a thin wall g is limited to half the thickness: t = 12 and g = 6
  // give 3 and 9.
  const double g = std::min(t / 2.0, RealLengthToPixels(100.0));
  const double k1 = t / 2.0 - g / 2.0, k2 = t / 2.0 + g / 2.0;
  const double c = RealLengthToPixels(120.0);
  const int32_t colour = gCurrentColour;
  // Kept before the first object is made: Polygon leaves the negative filled style in
  // gCurrentLineStyle, which the sill lines must not take.
  const int16_t lineStyle = gCurrentLineStyle;
  const int32_t wallColour = gFillColour;
  b.Polygon({sa + m * f.u, ea + m * f.u, eb - m * f.u, sb - m * f.u, sa + m * f.u}, kWhite, 0,
            gWindowPen, FilledStyleOf(lineStyle));
  b.Line(kKindLine, colour, gSillPen, lineStyle, sa, ea);
  b.Line(kKindLine, colour, gSillPen, lineStyle, eb, sb);
  const TPoint2 g1s = sa - k1 * f.u, g1e = ea - k1 * f.u;
  const TPoint2 g2s = sa - k2 * f.u, g2e = ea - k2 * f.u;
  b.Line(kKindLine, colour, gWindowPen, gWindowStyle, g1s, g1e);
  b.Line(kKindLine, colour, gWindowPen, gWindowStyle, g2s, g2e);
  b.Line(kKindLine, colour, gWindowPen, gWindowStyle, g1s + c * f.e, g2s + c * f.e);
  b.Line(kKindLine, colour, gWindowPen, gWindowStyle, g1e - c * f.e, g2e - c * f.e);
  // The two sides of the opening close the cut wall, so they take the wall's colour and pen,
  // though the window's style.
  b.Line(kKindLine, wallColour, f.wallPen, gWindowStyle, ea, eb);
  b.Line(kKindLine, wallColour, f.wallPen, gWindowStyle, sb, sa);
  b.Group(kWindowGroupName);
}

void CreateDoorGroup(const TOpeningFrame& f, TPoint2 s, double width, bool hingedLeft) {
  TElementBuilder b;
  const double t = f.thickness;
  const double m = OpeningMargin(f.wallPen);
  const TPoint2 sa = s, ea = hingedLeft ? s - width * f.e : s + width * f.e;
  const TPoint2 sb = sa - t * f.u, eb = ea - t * f.u;
  // The open leaf stands at right angles to the wall, from the hinge h to k, and is as long as the
  // opening is wide.
  const TPoint2 h = s, k = s + width * f.u;
  const int32_t wallColour = gFillColour;
  b.Polygon({sa + m * f.u, ea + m * f.u, eb - m * f.u, sb - m * f.u, sa + m * f.u}, kWhite, 0,
            gDoorPen, -1);
  b.Line(kKindLine, wallColour, f.wallPen, gDoorStyle, ea, eb);
  b.Line(kKindLine, wallColour, f.wallPen, gDoorStyle, sb, sa);
  b.Line(kKindLine, gCurrentColour, gDoorPen, gDoorStyle, h, k);
  const float toWall = Direction(h, ea), toLeaf = Direction(h, k);
  // The arc runs from start to the larger angle end. Hinging left mirrors the door, so the two
  // directions change places; otherwise the arc would cover the other three quarters. Directions
  // of 270 and 0 become 270 to 360, a quarter turn.
  float start = hingedLeft ? toLeaf : toWall;
  float end = hingedLeft ? toWall : toLeaf;
  if (end < start) end += 360.0f;
  b.Arc(gCurrentColour, gDoorSwingPen, gDoorStyle, h, width, start, end);
  b.Group(kDoorGroupName);
}

void CreateRecessGroup(const TOpeningFrame& f, TPoint2 s, TPoint2 s2, double depth, bool niche) {
  TElementBuilder b;
  const double t = f.thickness;
  const double m = OpeningMargin(f.wallPen);
  const TPoint2 sBack = s - depth * f.u, s2Back = s2 - depth * f.u;
  // A depth equal to the wall thickness already counts as through.
  const bool through = depth >= t;
  const int32_t wallColour = gFillColour;
  const TPoint2 first = s2 + m * f.u;
  // Only a through recess pushes the mask beyond face B; otherwise it ends exactly at the back,
  // leaving the wall behind it uncovered. The current pen and style are still the caller's here,
  // as no object has been made yet.
  b.Polygon({first, s + m * f.u, through ? sBack - m * f.u : sBack,
             through ? s2Back - m * f.u : s2Back, first},
            kWhite, 0, gCurrentPen, FilledStyleOf(gCurrentLineStyle));
  if (niche) b.Line(kKindLine, gCurrentColour, gNichePen, gNicheStyle, s2, s);
  // The back line depends on the depth: a recess that ends inside the wall gets a wall line, a
  // through niche repeats its front line on face B, and a through slot gets a white line in the
  // wall's pen and style.
  if (!through)
    b.Line(kKindLine, wallColour, f.wallPen, 1, sBack, s2Back);
  else if (niche)
    b.Line(kKindLine, gCurrentColour, gNichePen, gNicheStyle, sBack, s2Back);
  else
    b.Line(kKindLine, kWhite, f.wallPen, f.wallStyle, sBack, s2Back);
  b.Line(kKindLine, wallColour, f.wallPen, 1, s, sBack);
  b.Line(kKindLine, wallColour, f.wallPen, 1, s2Back, s2);
  b.Group(kRecessGroupName);
}
