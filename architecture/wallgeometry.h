// The geometric building blocks of the wall merge: whether two points are
// the same wall point, whether a point lies on a segment, whether one
// segment lies on another, which outline lines of other walls touch the end
// of a wall, how the two faces of a wall end are joined to a neighbour, and
// how a piece is cut out of a painted wall line.
//
// Everything works in world millimetres. t is gMergeWallThickness, the
// thickness of the wall group being merged (0 before the first merge).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The step label the merge and these operations set last; the merge's error
// message shows it ("Testwert: " and the label).
inline std::string gMergeTrace;
// Called with every label that is set, before the step runs; tests put a
// routine here that fails at a chosen step.
inline std::function<void(const std::string&)> gMergeStepObserver;
// Sets gMergeTrace (and tells gMergeStepObserver).
void SetMergeTrace(const char* label);

// Created and deleted step bytes of the group being merged, stamped on every
// wall line added for it.
inline int8_t gMergeStepStamp[2] = {0, 0};
// Polygon points 3 and 6 of the first point buffer were placed by a bevel.
inline bool gMergePolyPoint3Set = false;
inline bool gMergePolyPoint6Set = false;

// Line style of the auxiliary marker lines of a merge; painted wall lines of
// this style or above are removed when the merge ends.
inline constexpr int16_t kWallMarkerStyle = 127;

// The crossing of two infinite lines; false when they do not cross (parallel,
// or too far away). A crossing at a coordinate of 0 is a crossing.
struct TCrossing {
  bool found = false;
  double x = 0.0, y = 0.0;
};
TCrossing CrossLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4);

// Both points within -200000..200000 and closer than t / 10 in x and in y.
bool IsSameWallPoint(double x1, double y1, double x2, double y2);
// The point lies within the segment's box widened by 0.001 (every coordinate
// within -200000..200000). Callers pass points on the segment's line.
bool Punktauflinie(double px, double py, double x1, double y1, double x2, double y2);
// Segment 2 lies on segment 1: parallel or antiparallel within 0.2 degrees,
// on the same carrier line within 0.001, both its ends on segment 1; segments
// shorter than 0.001 never.
bool Überlappung(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4);

// The outline-line search Wandtest runs (FindAdjacentWallLines' contract);
// the merge hands in an indexed one.
using TAdjacentWallFinder =
    std::function<void(uint8_t layer, const int32_t exclude[6], double p1x, double p1y, double p2x,
                       double p2y, double p3x, double p3y, int32_t& r1, int32_t& r2, int32_t& r3)>;

// The outline lines of other walls at one wall end: E1, E2 and Ec are the
// end points of face 1, face 2 and the centre line there, the three excluded
// numbers the wall's own outline lines. A first find that runs parallel to
// the wall (within 5 degrees) is searched past once, with its run left out.
bool Wandtest(uint8_t layer, int32_t exclude1, int32_t exclude2, int32_t exclude3, double e1x,
              double e1y, double e2x, double e2y, double ecx, double ecy, int32_t& r1,
              int32_t& r2, int32_t& rc);
bool Wandtest(const TAdjacentWallFinder& find, uint8_t layer, int32_t exclude1, int32_t exclude2,
              int32_t exclude3, double e1x, double e1y, double e2x, double e2y, double ecx,
              double ecy, int32_t& r1, int32_t& r2, int32_t& rc);

// The first face of the run of three outline lines that holds object r (the
// second face follows it), or 0 when r is in no run. position receives 1, 2
// or 3 for the first face, second face or centre line (0 for none).
int32_t WallRunFirstFace(int32_t r, int& position);

// Where the wall lines Wandende adds go: (x1, y1)-(x2, y2) in world units
// and the line style (kWallMarkerStyle for a marker line).
using TWallLineSink = std::function<void(double x1, double y1, double x2, double y2, int16_t style)>;

// Joins one wall end: P and Q are the joined ends of face 1 and 2 (moved by
// the join), I1 and I2 the crossings of the faces with the neighbour faces,
// G1 and G2 the far ends. Lines go to sink; the polygon's points 3 and 6 in
// the first point buffer may take a bevel point.
void Wandende(double& px, double& py, const TCrossing& i1, const TCrossing& i2, double& qx,
              double& qy, double g1x, double g1y, double g2x, double g2y, bool bevelAllowed,
              const TWallLineSink& sink);
// The same, adding the lines to the table behind gObjectCount with the
// current attributes, stamped with gMergeStepStamp.
void Wandende(double& px, double& py, const TCrossing& i1, const TCrossing& i2, double& qx,
              double& qy, double g1x, double g1y, double g2x, double g2y, bool bevelAllowed);
// The same with two crossings that were found.
void Wandende(double& px, double& py, double i1x, double i1y, double i2x, double i2y, double& qx,
              double& qy, double g1x, double g1y, double g2x, double g2y, bool bevelAllowed);

// Cutting the piece S-T out of a line L1-L2: the line's new end points and
// the piece that remains beyond the cut, if any.
struct TWallCut {
  bool changed = false;  // the line's end points change
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool added = false;  // a second line remains
  double ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
};
TWallCut CutWallPiece(double l1x, double l1y, double l2x, double l2y, double sx, double sy,
                      double tx, double ty);
// Cuts the piece S-T out of painted wall line c in the table; a remaining
// second piece goes in directly behind c with c's attributes and step bytes.
void Wandsegmentloeschen(int32_t c, double sx, double sy, double tx, double ty);
