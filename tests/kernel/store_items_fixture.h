// A clean store for the tests of raster images, texts, dimensions and
// dimension labels: the object-store fixture plus the dimension state, the
// length unit, the scales and the decimal separator at known values, and a
// text measurer with fixed metrics that records what it measured.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "state/files.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/textmeasure.h"
#include "mainwindow/settingspass.h"
#include "state/display.h"
#include "objectstore_test_fixture.h"
#include "platform/numbers.h"

struct MeasuredText {
  std::string text;
  platform::FontSpec font;
};

class StoreItemsTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetDimensionState();
    ResetTextMeasurer();
    platform::SetDecimalSeparator('.');
    gNextRasterIsFill = 0;
    gUnitFactor = 1.0;
    gUnitIndex = 3;
    gUnitName = "m";
    gDrawingScale = 1.0;
    for (double& s : gLayerScale) s = 0.0;
    gHighlightEditedDimensions = 1;
    gSubstitutePlaceholders = 1;
    for (auto& row : gTitleBlockTable)
      for (auto& cell : row) cell.clear();
  }
  void TearDown() override {
    ResetTextMeasurer();
    platform::SetDecimalSeparator(0);
    ObjectStoreTest::TearDown();
  }

  // Fixed metrics: every character is `charWidth` wide, every text
  // `textHeight` high, whatever the font. Each measured text is recorded.
  void UseFixedMetrics(int charWidth = 10, int textHeight = 20) {
    measured_.clear();
    SetTextMeasurer([this, charWidth, textHeight](const platform::FontSpec& font,
                                                  std::string_view text) {
      measured_.push_back({std::string(text), font});
      int chars = 0;
      for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
      return platform::TextSize{chars * charWidth, textHeight};
    });
  }
  const MeasuredText& LastMeasured() const { return measured_.back(); }

  std::vector<MeasuredText> measured_;
};
