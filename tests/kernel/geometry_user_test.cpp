// User coordinates (origin, rotation, unit and layer scale), their texts, and
// typed numbers with either decimal separator.
#include "geometry_fixture.h"

// Checks the step between world positions and the user's own coordinates, both as numbers and as
// input-field text. A user value is the offset from the user origin, with y counted up the sheet,
// turned by the coordinate rotation and multiplied by scale and unit factor; parsing text runs the
// same steps backwards. The tests steer this through globals and the decimal separator, so each
// case sets what it depends on before calling.
TEST_F(GeometryTest, WorldAndUserCoordinatesBothWays) {
  gUserOriginX = 20;
  gUserOriginY = 277;
  struct {
    const char* what;
    float rotation;
    // The scales multiply: at 1:100 in metres an offset of 10 gives 10 * 100 * 0.001 = 1, and with
    // layer scale 0 it gives 10 * 50 * 0.1 = 50.
    double unitFactor, layerScale, drawingScale;
    double wx, wy, ux, uy;
  } cases[] = {
      {"plain", 0, 1, 1, 1, 30, 267, 10, 10},
      {"origin", 0, 1, 1, 1, 20, 277, 0, 0},
      {"x axis turned up the sheet", 90, 1, 1, 1, 20, 267, 10, 0},
      {"turned by 30", 30, 1, 1, 1, 20 + 10 * std::sqrt(3.0) / 2, 272, 10, 0},
      {"metres at 1:100", 0, 0.001, 100, 1, 30, 267, 1, 1},
      {"layer scale 0 uses the drawing scale", 0, 0.1, 0, 50, 30, 267, 50, 50},
  };
  for (const auto& c : cases) {
    gCoordinateRotation = c.rotation;
    gUnitFactor = c.unitFactor;
    gLayerScale[gCurrentLayer] = c.layerScale;
    gDrawingScale = c.drawingScale;
    double ux = -1, uy = -1;
    WorldToUserCoordinates(ux, uy, c.wx, c.wy);
    EXPECT_NEAR(ux, c.ux, 1e-9) << c.what;
    EXPECT_NEAR(uy, c.uy, 1e-9) << c.what;
    double wx = -1, wy = -1;
    // The way back starts from the expected user values, not from the computed ones, so an error
    // in one direction cannot cancel one in the other. std::to_string keeps six decimals, enough
    // for these whole numbers.
    ParsePointInput(std::to_string(c.ux), std::to_string(c.uy), wx, wy);
    EXPECT_NEAR(wx, c.wx, 1e-9) << c.what;
    EXPECT_NEAR(wy, c.wy, 1e-9) << c.what;
  }
}

TEST_F(GeometryTest, ParsePointInputAcceptsEitherSeparatorAndEmptyText) {
  gUserOriginX = 20;
  gUserOriginY = 277;
  for (char separator : {'.', ','}) {
    platform::SetDecimalSeparator(separator);
    double x = -1, y = -1;
    // One call mixes both separators: x becomes 20 + 10.5 and y becomes 277 - 2.5, since user y
    // runs against world y. Empty texts count as 0 and so give the origin.
    ParsePointInput("10,5", "2.5", x, y);
    EXPECT_DOUBLE_EQ(x, 30.5);
    EXPECT_DOUBLE_EQ(y, 274.5);
    ParsePointInput("", "", x, y);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(y, 277);
  }
  double x = -1, y = -1;
  // The x text is valid, yet x must keep its -1: neither result may be written until both texts
  // have been read.
  EXPECT_THROW(ParsePointInput("10", "zehn", x, y), platform::NumberFormatError);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST_F(GeometryTest, ParseFloatAnySeparatorCases) {
  struct {
    char separator;
    const char* text;
    double value;
  } cases[] = {
      {'.', "1,5", 1.5}, {'.', "1.5", 1.5}, {',', "1,5", 1.5}, {',', "1.5", 1.5},
      {'.', "", 0},      {',', "", 0},      {'.', "-2,25", -2.25},
  };
  for (const auto& c : cases) {
    platform::SetDecimalSeparator(c.separator);
    EXPECT_DOUBLE_EQ(ParseFloatAnySeparator(c.text), c.value) << c.text;
  }
  platform::SetDecimalSeparator(',');
  // A text holding both separators is refused, not read as 1234.5 with a grouping point.
  EXPECT_THROW(ParseFloatAnySeparator("1.234,5"), platform::NumberFormatError);
  EXPECT_THROW(ParseFloatAnySeparator("abc"), platform::NumberFormatError);
}

// Unlike ParseFloatAnySeparator, unreadable text gives "0" here and does not throw. The limits are
// written with the set separator too, as "-100,5" shows.
TEST_F(GeometryTest, NormaliseNumberTextCases) {
  struct {
    char separator;
    const char* text;
    double minimum, maximum;
    const char* result;
  } cases[] = {
      {',', "1.5", -100, 100, "1,5"},
      {',', ",5", -100, 100, "0,5"},
      {'.', "1,5", -100, 100, "1.5"},
      {'.', ".25", -100, 100, "0.25"},
      {'.', "25.000", -100, 100, "25"},
      {',', "-12.340", -100, 100, "-12,34"},
      {'.', "", -100, 100, "0"},
      {'.', "-", -100, 100, "0"},
      {'.', "zehn", -100, 100, "0"},
      {',', "250.5", -100, 100, "100"},
      {',', "-250.5", -100.5, 100, "-100,5"},
  };
  for (const auto& c : cases) {
    platform::SetDecimalSeparator(c.separator);
    EXPECT_EQ(NormaliseNumberText(c.text, c.minimum, c.maximum), c.result) << c.text;
  }
}

TEST_F(GeometryTest, FormatLengthForInputInUserUnits) {
  struct {
    char separator;
    // The first case is 2.5 * 100 * 0.1 = 25.
    double unitFactor, layerScale, drawingScale, length;
    const char* text;
  } cases[] = {
      {'.', 0.1, 100, 1, 2.5, "25"},             // centimetres at 1:100
      {',', 1, 1, 1, 1.2345, "1,235"},           // three decimals
      {'.', 1, 0, 20, 0.1, "2"},                 // layer scale 0: the drawing scale
      {'.', 1, 1, 1, 3e9, "2000000000"},         // clamped
      {'.', 1, 1, 1, -3e9, "-2000000000"},
  };
  for (const auto& c : cases) {
    platform::SetDecimalSeparator(c.separator);
    gUnitFactor = c.unitFactor;
    gLayerScale[gCurrentLayer] = c.layerScale;
    gDrawingScale = c.drawingScale;
    std::string text;
    FormatLengthForInput(text, c.length);
    EXPECT_EQ(text, c.text) << c.length;
  }
}

TEST_F(GeometryTest, FormatPointForInputGivesUserCoordinateTexts) {
  gUserOriginX = 20;
  gUserOriginY = 277;
  struct {
    char separator;
    float rotation;
    // In the second case y is 277 - 277.25 = -0.25, below the origin. In the last, both offsets
    // are 30 000 000 before the clamp.
    double x, y;
    const char* ux;
    const char* uy;
  } cases[] = {
      {'.', 0, 30, 267, "10", "10"},
      {',', 0, 30.5, 277.25, "10,5", "-0,25"},
      {'.', 90, 20, 267, "10", "0"},
      {'.', 0, 30000020, -29999723, "20000000", "20000000"},  // clamped to +-20 000 000
  };
  for (const auto& c : cases) {
    platform::SetDecimalSeparator(c.separator);
    gCoordinateRotation = c.rotation;
    std::string ux, uy;
    FormatPointForInput(ux, uy, c.x, c.y);
    EXPECT_EQ(ux, c.ux);
    EXPECT_EQ(uy, c.uy);
  }
}
