// Walls, doors, windows, niches and slots are named groups of ordinary
// objects. This module knows which objects each group holds, where they lie
// and which pen, style and colour they take, and how the sizes typed in the
// architecture panel become pixels of the drawing area.
//
// Positions are pixels of the drawing area (sub-pixel doubles); the object
// creators turn them into world units.
#pragma once
#include <cstdint>

inline constexpr const char* kWallGroupName = "Mauerlinien";
inline constexpr const char* kWindowGroupName = "Fenster";
inline constexpr const char* kDoorGroupName = "Tür";
inline constexpr const char* kRecessGroupName = "Mauerdurchbruch";

// The scale of the current layer, or the drawing scale when that is 0.
double ArchitectureScale();
// A real length in millimetres as pixels at the current scale and zoom.
double RealLengthToPixels(double millimetres);

// The sizes of the panel: the text of its box (ComboBox14, ComboBox16,
// ComboBox17) read anew as a length in the drawing's unit. The setting takes
// the length in millimetres; a text that is no number gives the default
// (365, 1010, 1260 mm), which the box then shows. Without the panel the
// setting itself is used. Returns the length in pixels.
enum class TArchitectureSize : uint8_t { Wall, Door, Window };
double ReadArchitectureSize(TArchitectureSize size);

// The offsets of face 1, centre line and face 2 from the clicked line for a
// reference side (0 centre, 1 left face, 2 right face) and half thickness h.
void WallOffsets(uint8_t side, double h, double& o1, double& oc, double& o2);

struct TPoint2 {
  double x = 0.0, y = 0.0;
};
inline TPoint2 operator+(TPoint2 a, TPoint2 b) { return {a.x + b.x, a.y + b.y}; }
inline TPoint2 operator-(TPoint2 a, TPoint2 b) { return {a.x - b.x, a.y - b.y}; }
inline TPoint2 operator*(double k, TPoint2 a) { return {k * a.x, k * a.y}; }
inline TPoint2 Midpoint(TPoint2 a, TPoint2 b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// The three lines of a wall segment from P1 to P2: faces 1 and 2 and the
// centre line, each from the start side to the end side.
struct TWallGeometry {
  TPoint2 f1s, f1e, f2s, f2e, cs, ce;
};
TWallGeometry ComputeWallGeometry(TPoint2 p1, TPoint2 p2, double halfThickness, uint8_t side);

// The group "Mauerlinien" of one wall segment on the current layer and
// sub-layer, stamped in the current undo step (the caller opens it).
void CreateWallSegment(const TWallGeometry& wall);

// An opening on a wall: u points from face B to face A, e runs along the
// wall; T is the wall thickness in pixels. The picked wall line's colour is
// in gFillColour while an opening is built; its pen and style are passed.
struct TOpeningFrame {
  TPoint2 u, e;
  double thickness = 0.0;
  uint8_t wallPen = 0;
  int16_t wallStyle = 1;
};
// The margin by which the white mask reaches beyond the faces.
double OpeningMargin(uint8_t wallPen);
// The groups "Fenster" (window of width W from S along e), "Tür" (door of
// width D hinged at S, opening along e or, hinged left, along -e, its leaf
// on face A's side) and "Mauerdurchbruch" (niche or slot from S2 to S on
// face A, depth d).
void CreateWindowGroup(const TOpeningFrame& f, TPoint2 s, double width);
void CreateDoorGroup(const TOpeningFrame& f, TPoint2 s, double width, bool hingedLeft);
void CreateRecessGroup(const TOpeningFrame& f, TPoint2 s, TPoint2 s2, double depth, bool niche);
