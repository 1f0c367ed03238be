// A white 32-bit image with a canvas on it, pens of known widths, the default
// line-style tables and a clean renderer state, for the pixel tests.
#pragma once
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/commands.h"
#include "state/folders.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "settings/linestyles.h"
#include "state/pens.h"

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderer();
    savedFolder_ = gProgramFolder;
    gProgramFolder = dir_.path().toStdString() + "/";  // no style files: the defaults
    LoadLinePatterns();
    for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;  // pen i is i/10 mm
    gShowPenWidthsAndColours = 1;
    gZoom = 0.1;
    SetScale(0.1);
    NewImage(200, 60);
  }
  void TearDown() override {
    canvas_.reset();
    gProgramFolder = savedFolder_;
    ResetRenderer();
    std::fill(std::begin(gHighLineStyleTable[0]), std::end(gHighLineStyleTable[34]), 0);
    gZoom = 1.0;
    // Tests turn these display switches off; the printing and raster tests
    // after them draw with their start values.
    gShowPenWidthsAndColours = 1;
    gShowTransparency = 1;
  }

  void SetScale(double unitsPerPixel) {
    gRenderUnitsPerPixel = unitsPerPixel;
    ComputePenPixelWidths(unitsPerPixel);
  }
  void NewImage(int w, int h) {
    canvas_.reset();
    image_ = QImage(w, h, QImage::Format_RGB32);
    image_.fill(Qt::white);
    canvas_ = std::make_unique<platform::Canvas>(image_);
  }
  platform::Canvas& canvas() { return *canvas_; }

  bool Ink(int x, int y) const { return image_.pixelColor(x, y) != QColor(Qt::white); }
  // The pixels of one row as a string: '#' ink, '.' paper.
  std::string Row(int y, int from, int to) const {
    std::string s;
    for (int x = from; x < to; ++x) s += Ink(x, y) ? '#' : '.';
    return s;
  }
  std::string Column(int x, int from, int to) const {
    std::string s;
    for (int y = from; y < to; ++y) s += Ink(x, y) ? '#' : '.';
    return s;
  }
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x) n += Ink(x, y);
    return n;
  }
  // Runs of ink and paper along a row, starting with ink: "8,6,8,6".
  std::vector<int> Runs(int y, int from, int to) const {
    std::vector<int> runs;
    bool ink = true;
    int n = 0;
    for (int x = from; x < to; ++x) {
      if (Ink(x, y) == ink) {
        ++n;
      } else {
        runs.push_back(n);
        ink = !ink;
        n = 1;
      }
    }
    runs.push_back(n);
    return runs;
  }

  QImage image_;
  std::unique_ptr<platform::Canvas> canvas_;
  QTemporaryDir dir_;
  std::string savedFolder_;
};
