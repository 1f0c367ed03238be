// Shared parts of the line and curve tools' modules: the figures of the
// phases, the geometry they share with the object creation, and the
// creation helpers.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace linetool {

// A figure of one phase, described before it is drawn: the tool's own lines
// and curves go onto the screen image in one canvas, the main window's
// markers and crosshair are drawn through the main window.
struct TFigure {
  struct TPolyline {
    std::vector<double> x, y;
  };
  struct TEllipse {
    double cx, cy, r1, r2;
  };
  struct TArc {
    double cx, cy, r1, r2;
    float start, end, rotation;
  };
  std::vector<TPolyline> polylines;
  std::vector<TEllipse> ellipses;
  std::vector<TArc> arcs;
  std::vector<std::pair<double, double>> markers;

  void Line(double x1, double y1, double x2, double y2) {
    polylines.push_back({{x1, x2}, {y1, y2}});
  }
};

// Sets the preview quality of the curve engine for one figure and puts the
// old values back, so that a figure and its erasure are computed alike.
class TPreviewQuality {
 public:
  TPreviewQuality();
  ~TPreviewQuality();
  TPreviewQuality(const TPreviewQuality&) = delete;
  TPreviewQuality& operator=(const TPreviewQuality&) = delete;

 private:
  uint8_t previewing_, pointsOnly_;
};

// The curve points the curve engine left, as one polyline.
void TakeCurvePoints(TFigure& f);
// The Bezier curve through the four control points (preview quality) and
// its control polygon.
void BezierFigure(TFigure& f, double x1, double y1, double x2, double y2, double x3, double y3,
                  double x4, double y4);
// A circle or ellipse about (cx, cy), turned by rotation.
void WholeEllipse(TFigure& f, double cx, double cy, double r1, double r2, float rotation);
// The curve through (or defined by, throughPoints 0) the n vertices of the
// point buffer and (cx, cy), in preview quality; the cursor point goes into
// the buffer after the vertices.
void VertexCurveFigure(int n, double cx, double cy, uint8_t throughPoints, TFigure& f);
// A point reached from (x, y) by the distance d in the direction a.
void Along(double x, double y, float a, double d, double& px, double& py);
// The radii of the ellipse about point 1 whose corner lies at (cx, cy), its
// axes turned by the coordinate rotation (then point 3 is the foot of the
// corner on the turned vertical axis).
void EllipseRadii(double cx, double cy);

// gLineToolScale := the scale of the current layer, or the drawing scale.
void ComputeLineToolScale();
// A typed point is being applied through a click handler.
bool ApplyingTypedPoint();

// The figures of the phases with the cursor at (cx, cy). Each also computes
// the values of its phase that the click handlers use (radii, centres,
// angles, the scratch points 3 and 4), exactly as the drawing needs them.
void IdleFigure(double cx, double cy, TFigure& f);
void SecondPointFigure(double cx, double cy, TFigure& f);
void ThirdPointFigure(double cx, double cy, TFigure& f);
void FourthPointFigure(double cx, double cy, TFigure& f);
// Draws the figure in XOR (drawing it again erases it).
void ShowFigure(const TFigure& f);

// The crosshair and the figure of a phase (1..4) at (cx, cy).
void DrawPhase(int phase, double cx, double cy);
// The figure builders of phases 1..4 of a tool (nullptr: no figure).
using TPhaseFigures = std::array<void (*)(double, double, TFigure&), 4>;
// The crosshair at (cx, cy) and the figure that figures builds for the phase.
void DrawPhaseFigure(const TPhaseFigures& figures, int phase, double cx, double cy);

// Direction (degrees) of the constrained line of modes 7, 800 and 801 in a
// turned coordinate system with the cursor at (cx, cy).
float ConstrainedDirection(int mode, double cx, double cy);
// The foot of the perpendicular from (cx, cy) onto the line through point 1
// in direction d.
void FootOnDirection(double cx, double cy, float d, double& fx, double& fy);

// The second and fourth corner of the rectangle with the diagonal from
// (x1, y1) to (x2, y2), its sides parallel to the turned axes.
void RectangleCorners(double x1, double y1, double x2, double y2, double& ax, double& ay,
                      double& bx, double& by);

// Distance of parallel j (1..5) of the multi-line style from the base line, in pixels.
double MultiLineOffsetPixels(int j);
// Points 3 and 4 := parallel j of the line from point 1 to (x2, y2) in
// direction a (degrees).
void ParallelOfLine(int j, float a, double x2, double y2);

// One line of a multiple line or polyline: line 0 is the base, 1..5 the parallels.
struct TMultiSegment {
  double x1, y1, x2, y2;
  int line;
};
// The lines of the multiple polyline through the vertices (at least two), in
// the order they are made: per segment the base line (when shown), on the
// last segment of a closed outline the closing base line, then the shown
// parallels, each followed on the last segment of a closed outline by its
// closing parallel. Corners of consecutive parallels meet where their lines
// cross (at the offset end point when the segments run parallel). A closed
// outline needs two segments at least; with one it is made open.
void MultiPolylineLines(const std::vector<double>& vx, const std::vector<double>& vy, bool closed,
                        std::vector<TMultiSegment>& out);

// Appends a line with the given pen, line style and colour (the current pen
// and style are restored afterwards), stamps it in the current undo step and
// returns its number.
int32_t NewLine(uint8_t pen, int16_t style, int32_t colour, double x1, double y1, double x2,
                double y2);
// Appends a line in the current pen and line style; stamps it.
int32_t NewLine(int32_t colour, double x1, double y1, double x2, double y2);
// Stamps object i in the current undo step.
void Stamp(int32_t i);
// Selects the new objects of a batch (1) and makes them one group whose
// begin is marked as drawn.
void GroupNewObjects(bool clearName);
// Drops a selection that a grouping action would otherwise take into its group.
void DropSelectionBeforeGrouping();

}  // namespace linetool
