// The object coordinate system of a planar DXF entity. Circles, arcs and 2D
// polylines give their points and angles in a plane whose normal is the
// entity's extrusion direction, with its axes chosen by DXF's arbitrary axis
// rule. CAM programs and mirroring in other programs write such entities
// with the normal (0, 0, -1): read as they stand they would land mirrored
// in x. Both DXF readers place them through this one mapping and drop z,
// since the drawing is the world's XY plane.
#pragma once
#include <vector>

#include "exchange/cadimage.h"

class DL_Extrusion;

class DxfOcs {
 public:
  // From the extrusion direction as the file gives it; a direction of no
  // length (or not finite) counts as the drawing plane's own (0, 0, 1).
  DxfOcs(double nx, double ny, double nz);

  // The drawing plane itself: the points stand as they are.
  bool IsWorld() const { return world_; }
  // The plane lies parallel to the drawing plane (seen from above or from
  // below): arcs stay arcs and bulges bulges.
  bool IsFlat() const { return flat_; }

  TCadPoint ToWorld(double x, double y, double z) const;
  // The start and end angle (degrees, counter-clockwise) of an arc of a flat
  // plane as it lies in the drawing; seen from below it runs the other way.
  void ArcAnglesToWorld(double& a1, double& a2) const;
  // Points along the arc around the plane's centre c from a1 to a2 (degrees,
  // counter-clockwise in the plane), both ends included, in world
  // coordinates: the projection of an arc of a tilted plane.
  std::vector<TCadPoint> ArcPoints(TCadPoint c, double r, double a1, double a2) const;
  // The vertices of a 2D polyline of the plane at the given elevation in
  // world coordinates. In a flat plane a bulge stays a bulge (turned where
  // the plane is seen from below); in a tilted plane an arc segment becomes
  // points along its projection, joined by straight segments.
  std::vector<TCadVertex> PolylineToWorld(const std::vector<TCadVertex>& vertices, double elevation,
                                          bool closed) const;

 private:
  double ax_[3], ay_[3], az_[3];
  bool world_ = true, flat_ = true;
};

// The plane of the entity dxflib is handing over (its extrusion, which it
// sets for every entity that has one).
DxfOcs DxfOcsOf(const DL_Extrusion* extrusion);
