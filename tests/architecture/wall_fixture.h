// Walls in a bare object store: zoom 1 and the view origin at 0, so that
// pixels and world units are the same numbers. Walls are made as the tool
// makes them, each in an undo step of its own.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "architecture/architecturetool.h"
#include "architecture/wallgeometry.h"
#include "architecture/wallmerge.h"
#include "architecture/wallmodel.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore_test_fixture.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/settings.h"

struct TSeg {
  double x1, y1, x2, y2;
};

class WallTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetUndoState();
    gMergeWallThickness = 0.0;
    gMergeStepObserver = nullptr;
    gMergeTrace.clear();
    gWallStyle = 1;
    gWallPen = 3;
    gWallReferenceSide = 0;
    gDrawingScale = 1.0;
    for (double& s : gLayerScale) s = 0.0;
  }
  void TearDown() override {
    gMergeStepObserver = nullptr;
    ObjectStoreTest::TearDown();
  }

  // A wall of thickness t from P1 to P2 on the current layer; returns its group begin.
  static int32_t Wall(double x1, double y1, double x2, double y2, double t, uint8_t side = 0) {
    BeginUndoStep();
    const int32_t before = gObjectCount;
    CreateWallSegment(ComputeWallGeometry({x1, y1}, {x2, y2}, t / 2.0, side));
    EXPECT_EQ(gObjectKind[before + 1], kKindGroupBegin);
    return before + 1;
  }

  // The end marker of the group that begins at g.
  static int32_t GroupEnd(int32_t g) {
    int depth = 0;
    for (int32_t i = g; i <= gObjectTotal; ++i) {
      if (gObjectKind[i] == kKindGroupBegin) ++depth;
      if (gObjectKind[i] == kKindGroupEnd && --depth == 0) return i;
    }
    return gObjectTotal;
  }
  // The group begin of every existing wall group, in table order.
  static std::vector<int32_t> WallGroups() {
    std::vector<int32_t> groups;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gObjectKind[i] == kKindGroupBegin && ObjectExists(i) && GetGroupName(i) == kWallGroupName)
        groups.push_back(i);
    return groups;
  }
  // The existing painted wall lines of the group at g, in table order.
  static std::vector<TSeg> Painted(int32_t g) {
    std::vector<TSeg> lines;
    for (int32_t i = g + 1; i < GroupEnd(g); ++i) {
      if (gObjectKind[i] != kKindWallLine || !ObjectExists(i)) continue;
      TSeg s{};
      GetLinePoints(i, s.x1, s.y1, s.x2, s.y2);
      lines.push_back(s);
    }
    return lines;
  }
  // Every existing painted wall line and its style.
  static std::vector<int16_t> PaintedStyles() {
    std::vector<int16_t> styles;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gObjectKind[i] == kKindWallLine && ObjectExists(i)) styles.push_back(GetLineStyle(i));
    return styles;
  }
  // Whether the lines hold a segment with these ends, in either direction.
  static bool Holds(const std::vector<TSeg>& lines, TSeg want, double tolerance = 1e-6) {
    auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    for (const TSeg& s : lines) {
      if (near(s.x1, want.x1) && near(s.y1, want.y1) && near(s.x2, want.x2) && near(s.y2, want.y2))
        return true;
      if (near(s.x1, want.x2) && near(s.y1, want.y2) && near(s.x2, want.x1) && near(s.y2, want.y1))
        return true;
    }
    return false;
  }
  // The points of the polygon of the wall group at g.
  static std::vector<std::pair<double, double>> PolygonPoints(int32_t g) { return PointsOf(g + 4); }
  // The points of polygon i.
  static std::vector<std::pair<double, double>> PointsOf(int32_t i) {
    uint16_t n = 0;
    PolygonToPointBuffer(i, n);
    std::vector<std::pair<double, double>> points;
    for (int k = 1; k <= n; ++k) points.emplace_back(gPointX[k], gPointY[k]);
    return points;
  }
};
