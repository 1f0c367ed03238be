// Plane geometry shared by the tools, the renderer, the importers and the
// kernel: direction angles, line intersections, perpendicular feet, circles
// and arcs through three points, tangent points, clipping of segments and
// polygons to rectangles, areas and lengths of outlines, B-spline evaluation,
// and the conversion between world coordinates and the user's coordinates.
//
// Coordinates are doubles in any one system whose x grows to the right and y
// downwards (screen pixels or world millimetres). Angles are degrees held as
// floats, counter-clockwise as the user sees the sheet: 0 to the right, 90 up.
// Results come back through reference parameters, as the callers expect.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// User coordinates (owned here)

// The user origin in world coordinates. A new drawing puts it 20 mm right of
// the sheet's left edge and 20 mm above its bottom edge.
inline double gUserOriginX = 0.0;
inline double gUserOriginY = 0.0;
// Counter-clockwise turn of the user axes in degrees; 0 = none.
inline float gCoordinateRotation = 0.0f;

// ---------------------------------------------------------------------------
// Results of the circle routines (owned here)

inline double gCircleCentreX = 0.0;
inline double gCircleCentreY = 0.0;
inline double gCircleRadius = 0.0;
// Second radius of the ring and the ring segment the area tool draws (whole
// pixels; gCircleRadius is the first), called gCircleRadius2 in the status
// display's description.
inline double gMinorRadius = 0.0;

// While 1, PolygonArea returns the signed, unrounded sum (normally 0).
inline uint8_t gSignedArea = 0;

// B-spline working arrays: the window of 2k knots starting at the knot index
// trunc(t), and the k + 1 basis values (entry j belongs to control point
// trunc(t) + j + 1). Sized by the spline routines.
inline std::vector<int32_t> gSplineKnots;
inline std::vector<long double> gSplineBasis;

// ---------------------------------------------------------------------------
// Shared program-wide values that these routines read and that no other module
// defines yet (the main window, the settings and the tools set them).

// Millimetres to the chosen length unit.
inline double gUnitFactor = 1.0;
// The drawing scale (100 for 1:100), and each layer's own scale (index 1..64;
// 0 means the layer uses gDrawingScale).
inline double gDrawingScale = 1.0;
inline double gLayerScale[65] = {};
// Work variables of the tools: the tool points, the radii and angles of the
// ellipse or arc the current tool works on.
inline double gPoint1X = 0.0, gPoint1Y = 0.0, gPoint2X = 0.0, gPoint2Y = 0.0;
inline double gPoint3X = 0.0, gPoint3Y = 0.0, gPoint4X = 0.0, gPoint4Y = 0.0;
inline double gRadius1 = 0.0;
inline double gRadius2 = 0.0;
inline float gArcStartAngle = 0.0f;
inline float gArcEndAngle = 0.0f;
inline float gArcRotation = 0.0f;
// Where the first click of the modify and construction tools fell (world).
inline double gFirstPickX = 0.0;
inline double gFirstPickY = 0.0;
// 1 while typed points of the coordinate-input panel are fed into the tool:
// the three-point previews are then not drawn.
inline uint8_t gApplyingTypedInput = 0;
// Set to 1 before the three-point arc preview is drawn (the renderer then
// draws in its fast preview manner).
inline uint8_t gPreviewDrawing = 0;

// Resets every value above to its start value.
void InitGeometry();

// ---------------------------------------------------------------------------
// Angles, intersections and circles

// Direction of the segment from point 1 to point 2 in the user frame turned by
// gCoordinateRotation, 0 <= angle < 360. Equal points give 0. In the elliptic
// arc and circle-trim modes (6, 12, 21, 22, 105, 106) the y difference is
// stretched by gRadius1 / gRadius2, giving the ellipse's parameter angle.
// Values that are no number, or beyond the float range, give 0.
void SegmentAngle(float& angle, double x1, double y1, double x2, double y2);
// The same in the drawing's own frame (no turn; stretch only in modes 6, 12,
// 21, 22). Any arithmetic fault gives 0.
void SegmentAngleUnrotated(float& angle, double x1, double y1, double x2, double y2);
// The same angle as a value.
inline float UnrotatedSegmentAngle(double x1, double y1, double x2, double y2) {
  float angle = 0.0f;
  SegmentAngleUnrotated(angle, x1, y1, x2, y2);
  return angle;
}

// Intersection of the infinite lines through (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4).
// Returns true and the point when there is one; false and (0, 0) for parallel
// lines, a result beyond +-100 000 000 in x or y, or an arithmetic fault.
// A real crossing at the origin returns true with (0, 0).
bool TryIntersectLines(double& X, double& Y, double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4);
// As TryIntersectLines, for the callers that test the result for (0, 0):
// "no intersection" is answered by (0, 0).
void IntersectLines(double& X, double& Y, double x1, double y1, double x2, double y2,
                    double x3, double y3, double x4, double y4);

// The centre of an arc-length dimension: where its two radial lines
// (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4) cross, the first point of each lying
// on the arc. Lines that are one line, as the two ends of a half circle
// give, or that do not cross, give the middle of (x1,y1) and (x3,y3).
void ArcLengthCentre(double& X, double& Y, double x1, double y1, double x2, double y2,
                     double x3, double y3, double x4, double y4);

// Foot of the perpendicular from (px, py) onto the infinite line through
// (x1,y1)-(x2,y2). A line whose two points coincide gives (px, y1).
void PerpendicularFoot(double& X, double& Y, double x1, double y1, double x2, double y2,
                       double px, double py);

// Circle through three points (screen pixels) for the three-point tools:
// centre and radius into gCircleCentreX/Y and gCircleRadius, the first chord's
// midpoint into gPoint4X/Y, and the rubber-band preview drawn through the host
// (full circle in modes 15 and 30; otherwise the arc, with the two radii in
// mode 31 and the chord in mode 38). Returns false, writing and drawing
// nothing, when the points are collinear or two of them coincide.
bool CircleThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3);

// Start, middle and end angle about gCircleCentreX/Y of the arc from point 1
// through point 2 to point 3, in gArcStartAngle, gArcEndAngle and gArcRotation
// in that order (the last slot holds the end angle). They are arranged so that
// the arc running counter-clockwise from the first to the last passes point 2.
void ArcAnglesThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3);

// Appends the arc from point 1 through point 2 to point 3 (world) in
// gCurrentColour; the caller stamps the undo step. Returns true when an arc
// object was created, false for collinear points (nothing is created).
bool AddArcThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3);

// The touching point of the tangent from (px, py) to the circle (cx, cy,
// radius) that lies nearer to (gFirstPickX, gFirstPickY); both touching points
// go to gPoint3X/Y and gPoint4X/Y. Nothing is written when the point lies on
// or inside the circle, or the radius is not positive.
void TangentPointsFromPoint(double& X, double& Y, double cx, double cy, double radius,
                            double px, double py);

// ---------------------------------------------------------------------------
// Clipping, area and length. Rectangles are left, top, right, bottom (x min,
// y min, x max, y max) in the units of the points.

// Outcode of a point: 8 below, 4 above; plus 2 right, 1 left; 0 inside or on the border.
void RectOutcode(uint8_t& code, double x, double y, double left, double top, double right,
                 double bottom);
// Cohen-Sutherland clipping of a segment. True when part of it lies in the
// rectangle (the end points then moved onto the border where they lay
// outside); false when nothing remains (the points are then meaningless).
bool ClipLineToRect(double& x1, double& y1, double left, double top, double right, double bottom,
                    double& x2, double& y2);
// Replaces the two points by the crossings of the infinite line through them
// with the rectangle's edges (top, bottom, left, right in this order; corners
// do not count; the first crossing replaces point 1, later ones point 2).
// Edges parallel to the line give no crossing. A line that misses keeps its points.
void ClipSegmentAtRectEdges(double& x1, double& y1, double left, double top, double right,
                            double bottom, double& x2, double& y2);
// Clips the closed polygon in points 1..n of the point buffer (last point
// repeats the first) to the rectangle: the result stands in points 1..count,
// closed by point count + 1, and gPointCount = count + 1. The working list
// grows as far as the result needs. Returns false, with
// count 0, gPointCount 1 and an error message, when the result would not fit
// the point buffer.
bool ClipPolygonToRect(int n, int& count, double xMin, double yMin, double xMax, double yMax);
// True when every value lies in -32767..32766.
bool CoordinatesFitGdiRange(int32_t a, int32_t b, int32_t c, int32_t d);

// The scale that real lengths of an object use: the scale of its layer (of
// gCurrentLayer for object 0), or gDrawingScale when that is 0.
double EffectiveScale(int object);
// Area of the trapezoid between the segment and the line y = 0 in real square
// units: |x2 - x1| * (y1 + y2) / 2, each length times the object's scale and
// gUnitFactor.
double TrapezoidArea(int object, double x1, double y1, double x2, double y2);
// Area of the outline in points 1..n of the point buffer (closed first when
// the last point differs: the buffer is then changed), in real square units,
// rounded to three decimals and positive; signed and unrounded while
// gSignedArea is 1. Fewer than two points give 0.
double PolygonArea(int object, int n);
// Length of the closed outline of points 1..n (the closing edge counts when
// the last point differs from the first) in real units, three decimals.
double PolylineLength(int object, int n);

// ---------------------------------------------------------------------------
// B-spline evaluation over the control points 1..n+1 of the point buffer, of
// order k (k = 4 is cubic) on the clamped uniform knot vector. Called in this
// order with the same n, k and t; 0 <= t <= n - k + 2, k >= 2.

void BuildSplineKnotVector(int n, int k, long double t);
void ComputeSplineBasis(int n, int k, double t);
void EvaluateSplinePoint(int n, int k, double& X, double& Y, double t);

// ---------------------------------------------------------------------------
// User coordinates and number input. f = gUnitFactor * scale of the current
// layer; user X = f (dx cos r - dy sin r), user Y = -f (dy cos r + dx sin r)
// with (dx, dy) the offset from the user origin and r = gCoordinateRotation.

// A world length as user-unit text with three decimals, normalised (limits
// +-2 000 000 000).
void FormatLengthForInput(std::string& text, double length);
// The user coordinates of a world point as two texts with three decimals,
// normalised (limits +-20 000 000).
void FormatPointForInput(std::string& textX, std::string& textY, double x, double y);
// The user coordinates of a world point.
void WorldToUserCoordinates(double& X, double& Y, double x, double y);
// The world point of two typed user coordinates ("." or "," as separator, an
// empty text is 0). A text that is no number throws platform::NumberFormatError
// and leaves x and y alone.
void ParsePointInput(const std::string& textX, const std::string& textY, double& x, double& y);
// A typed number with "." or "," as decimal separator; empty gives 0; a text
// that is no number throws platform::NumberFormatError.
double ParseFloatAnySeparator(const std::string& text);

// The normalisation a numeric edit field applies to its text, for texts that
// hold a plain number: commas become points, a leading point gets a 0, the
// number is written with up to 15 significant digits and the locale's decimal
// separator, and a value outside [minimum, maximum] is clamped. A text that is
// no number becomes "0".
std::string NormaliseNumberText(const std::string& text, double minimum, double maximum);

// ===========================================================================
// Object intersections, trimming, fillets and chamfers, tangents, bulges and
// the area factor (geometry_intersect, geometry_trim). World coordinates.

#include <functional>

#include "state/tools.h"

// --- Object intersections

// Results of IntersectLineWithArc, IntersectLineWithCurve and IntersectArcs,
// valid until the next call of any of them: the number of crossings and the
// first two (world).
inline int32_t gIntersectionCount = 0;
inline double gIntersectionPoint1X = 0.0;
inline double gIntersectionPoint1Y = 0.0;
inline double gIntersectionPoint2X = 0.0;
inline double gIntersectionPoint2Y = 0.0;
// The same results under the names the trimming operations use.

// A line-like object (infinite construction lines with their stretch across
// the drawing area) against an arc, circle or ellipse (kind 2), walked in
// 1-degree chords (0.1 degree for arcs under 10 degrees; the full circle in
// drawing modes 106 and 203). The carrier line of the line object counts; at
// most two crossings that differ in whole units are kept. The arc's radii and
// angles are left in gRadius1, gRadius2, gArcStartAngle, gArcEndAngle.
void IntersectLineWithArc(int32_t line, int32_t arc);
// The same against the edges of a polygon (kind 3) or the evaluated curve of
// a spline (5) or Bézier curve (4).
void IntersectLineWithCurve(int32_t line, int32_t curve);
// Two arcs, circles or ellipses, both in 1-degree chords; every chord
// crossing counts (a crossing on a shared chord end can count twice).
void IntersectArcs(int32_t arc1, int32_t arc2);

// --- Trimming, fillets, chamfers (the modify tools' second click)

// Where the second click of the modify and construction tools fell (world).
inline double gSecondPickX = 0.0;
inline double gSecondPickY = 0.0;
// The modify tools' variant switches under the names these operations use.

// Each works on gCurrentObject (first pick) and gSecondObject (second pick)
// with the click points gFirstPickX/Y and gSecondPickX/Y, and records its
// change for undo. Of a line, the part on the side of the click is kept
// (an end beyond the cut point is extended to it).

// Cuts or extends the first line (and with gTrimBoth the second) to
// their intersection. Parallel lines show text 60100 and change nothing.
void TrimLines();
// An arc of gFilletRadius tangent to both lines, inserted behind the first;
// gFilletTrim says which lines end at the arc.
void FilletLines();
// A chamfer line of gChamferLength between both lines, inserted behind the
// first; gChamferTrim says which lines end at it.
void ChamferLines();
// Cuts or extends the line to its crossing with the arc nearer the click.
void TrimLineAtArc();
// Cuts or extends the line to its crossing with a polygon, spline or Bézier
// curve, or to the piece between two crossings around the click.
void TrimLineAtCurve();
// Keeps the part of the first circle (and with gArcTrimBoth of the
// second) between their two crossings that holds the click.
void TrimArcs();
// Keeps the part of the arc between its two crossings with the line that
// holds the click.
void TrimArcAtLine();
// The selection tool: turns the selection about the intersection of the two
// picked lines so that the first takes the direction of the second, towards
// the click (kx, ky).
void RotateSelectionOntoLine(double kx, double ky);

// --- Tangents, bulges and the area factor

// The CAD import's viewport test (TDWG2007Dialog.inviewport) for a point in
// screen pixels; set by the import while it runs. None: every point passes.
inline std::function<bool(double, double)> gCadViewportTest;

// A tangent line of the circles gCurrentObject and gSecondObject, chosen by
// the two clicks, in a new undo step. Circles that overlap, lie inside one
// another or are not circles give nothing.
void AddTangentsToTwoCircles();
// A half circle between the two picked circles, touching both; the caller
// opens the undo step and stamps the new arc.
void AddTangentArcToTwoCircles();
// The arc through start, middle and end point of a polyline bulge (world);
// nothing for a span of 0.0001 degrees or less or a point outside the CAD
// viewport. The caller stamps and styles it.
void ArcFromBulge(double x1, double y1, double x2, double y2, double x3, double y3);
// The factor by which the polygon in the first point buffer (gPointCount
// points, scale of gCurrentObject's layer) is to be scaled to reach the
// target area (real square units); 1 when it cannot be computed.
void ComputeAreaScaleFactor(double& factor, double targetArea);

// Puts the results and switches of this section back to their start values.
void ResetTrimState();
