// The object coordinate system of a planar DXF entity. Circles, arcs and 2D
// polylines give their points and angles in a plane whose normal is the
// entity's extrusion direction, with its axes chosen by DXF's arbitrary axis
// rule. CAM programs and mirroring in other programs write such entities
// with the normal (0, 0, -1): read as they stand they would land mirrored
// in x. Both DXF readers place them through this one mapping and drop z,
// since the drawing is the world's XY plane.
#pragma once
#include <dxflib/dl_extrusion.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "exchange/cadimage.h"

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
  // Whether the plane is seen mirrored in the drawing (from below).
  bool MirrorsInDrawing() const { return ax_[0] * ay_[1] - ax_[1] * ay_[0] < 0; }
  // The turn (degrees) a text of the plane takes in the drawing, where it
  // stands readable as a text in a block inserted mirrored does: the
  // direction of the plane's x axis, less a half turn where the plane is
  // seen mirrored (0 for a plane seen from below).
  double TurnInDrawing() const {
    if (world_) return 0.0;
    const double turn = std::atan2(ax_[1], ax_[0]) * 180.0 / std::numbers::pi;
    return std::remainder(MirrorsInDrawing() ? turn - 180.0 : turn, 360.0);
  }
  // Where a block inserted in the plane (INSERT) puts its points: its
  // base point at the insertion point ip (of the plane), its x and y axes
  // turned by the rotation (degrees) and scaled, all as they lie in the
  // world; its z axis is the plane's normal. turn is what the insert turns
  // the texts of the block by (TurnInDrawing, the rotation counted the other
  // way where the plane is seen mirrored).
  struct InsertFrame {
    TCadPoint origin, xAxis, yAxis, zAxis;
    double turn = 0;
  };
  InsertFrame FrameOfInsert(const TCadPoint& ip, double rotation, double sx, double sy) const;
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

namespace dxfocs_detail {

inline constexpr double kOcsDegree = std::numbers::pi / 180.0;

// Points from start along a signed sweep (degrees) around c in the plane,
// the first one included, one at least every five degrees.
template <typename Visit>
void SampleOcsArc(double cx, double cy, double r, double start, double sweep, Visit&& visit) {
  const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / 5.0)), 1, 72);
  for (int k = 0; k <= steps; ++k) {
    const double a = (start + sweep * k / steps) * kOcsDegree;
    visit(cx + r * std::cos(a), cy + r * std::sin(a), k == steps);
  }
}

}  // namespace dxfocs_detail

inline DxfOcs::DxfOcs(double nx, double ny, double nz) {
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!std::isfinite(len) || len == 0.0) nx = 0, ny = 0, nz = 1;
  else nx /= len, ny /= len, nz /= len;
  world_ = nx == 0 && ny == 0 && nz == 1;
  // A normal that differs from the z axis only by rounding keeps the plane flat.
  flat_ = std::hypot(nx, ny) <= 1e-9;
  if (flat_) nx = 0, ny = 0, nz = nz < 0 ? -1 : 1;
  // The arbitrary axis rule: the plane's x axis is the world's y axis (near
  // the z axis) or z axis crossed with the normal.
  double x[3];
  if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
    x[0] = nz, x[1] = 0, x[2] = -nx;
  } else {
    x[0] = -ny, x[1] = nx, x[2] = 0;
  }
  const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (int k = 0; k < 3; ++k) ax_[k] = x[k] / xl;
  az_[0] = nx, az_[1] = ny, az_[2] = nz;
  ay_[0] = az_[1] * ax_[2] - az_[2] * ax_[1];
  ay_[1] = az_[2] * ax_[0] - az_[0] * ax_[2];
  ay_[2] = az_[0] * ax_[1] - az_[1] * ax_[0];
}

inline TCadPoint DxfOcs::ToWorld(double x, double y, double z) const {
  if (world_) return {x, y, z};
  return {x * ax_[0] + y * ay_[0] + z * az_[0], x * ax_[1] + y * ay_[1] + z * az_[1],
          x * ax_[2] + y * ay_[2] + z * az_[2]};
}

inline DxfOcs::InsertFrame DxfOcs::FrameOfInsert(const TCadPoint& ip, double rotation, double sx,
                                                  double sy) const {
  const double a = rotation * dxfocs_detail::kOcsDegree, c = std::cos(a), s = std::sin(a);
  return {ToWorld(ip.x, ip.y, ip.z), ToWorld(sx * c, sx * s, 0), ToWorld(-sy * s, sy * c, 0),
          {az_[0], az_[1], az_[2]}, TurnInDrawing() + (MirrorsInDrawing() ? -rotation : rotation)};
}

inline void DxfOcs::ArcAnglesToWorld(double& a1, double& a2) const {
  if (world_ || az_[2] > 0) return;
  // Seen from below the plane's x axis points along -x: angle a lies at 180 - a.
  const double s = 180.0 - a2, e = 180.0 - a1;
  a1 = s;
  a2 = e;
}

inline std::vector<TCadPoint> DxfOcs::ArcPoints(TCadPoint c, double r, double a1, double a2) const {
  double sweep = std::fmod(a2 - a1, 360.0);
  if (sweep <= 0) sweep += 360.0;
  std::vector<TCadPoint> out;
  dxfocs_detail::SampleOcsArc(c.x, c.y, r, a1, sweep, [&](double x, double y, bool) { out.push_back(ToWorld(x, y, c.z)); });
  return out;
}

inline std::vector<TCadVertex> DxfOcs::PolylineToWorld(const std::vector<TCadVertex>& vertices, double elevation,
                                                bool closed) const {
  std::vector<TCadVertex> out;
  out.reserve(vertices.size());
  const auto put = [&](double x, double y, double z, double bulge) {
    const TCadPoint p = ToWorld(x, y, z);
    out.push_back({p.x, p.y, p.z, bulge});
  };
  const std::size_t n = vertices.size();
  for (std::size_t k = 0; k < n; ++k) {
    const TCadVertex& u = vertices[k];
    const double z = u.z != 0.0 ? u.z : elevation;
    if (flat_) {
      put(u.x, u.y, z, az_[2] < 0 ? -u.bulge : u.bulge);
      continue;
    }
    put(u.x, u.y, z, 0.0);
    const bool last = k + 1 == n;
    if (u.bulge == 0.0 || !std::isfinite(u.bulge) || (last && !closed)) continue;
    // The arc of the bulge in the plane: centre from the chord, then points
    // along it up to (not including) the next vertex.
    const TCadVertex& w = vertices[last ? 0 : k + 1];
    const double dx = w.x - u.x, dy = w.y - u.y;
    if (dx == 0 && dy == 0) continue;
    const double f = (1.0 / u.bulge - u.bulge) / 2.0;
    const double cx = (u.x + w.x - f * dy) / 2.0, cy = (u.y + w.y + f * dx) / 2.0;
    const double r = std::hypot(u.x - cx, u.y - cy);
    const double sweep = 4.0 * std::atan(u.bulge) / dxfocs_detail::kOcsDegree;
    const double start = std::atan2(u.y - cy, u.x - cx) / dxfocs_detail::kOcsDegree;
    bool first = true;
    dxfocs_detail::SampleOcsArc(cx, cy, r, start, sweep, [&](double x, double y, bool end) {
      if (!first && !end) put(x, y, z, 0.0);
      first = false;
    });
  }
  return out;
}

inline DxfOcs DxfOcsOf(const DL_Extrusion* extrusion) {
  const double* n = extrusion ? extrusion->getDirection() : nullptr;
  return n ? DxfOcs(n[0], n[1], n[2]) : DxfOcs(0, 0, 1);
}
