// A clean geometry state for every test: the geometry module reset, an empty
// object store, the view at zoom 1 with its origin at 0, drawing mode 0, the
// current attributes at their start values and "." as decimal separator.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/numbers.h"

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGeometry();
    InitObjectStore();
    gZoom = 1.0;
    gViewOriginX = 0.0;
    gViewOriginY = 0.0;
    gDrawingMode = 0;
    gCurrentColour = 0;
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gPointCount = 0;
    platform::SetDecimalSeparator('.');
  }
  void TearDown() override {
    ClearDrawing();
    SetKernelHost(nullptr);
    platform::SetDecimalSeparator(0);
    InitGeometry();
  }

  // Fills points 1.. of the first point buffer.
  static int Points(std::initializer_list<std::pair<double, double>> points) {
    int n = 0;
    for (auto [x, y] : points) {
      ++n;
      gPointX[n] = x;
      gPointY[n] = y;
    }
    gPointCount = static_cast<uint16_t>(n);
    return n;
  }
};
