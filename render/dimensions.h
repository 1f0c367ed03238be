// Dimension painters (kind 7) by sub-kind, and what they share: the value
// text with its prefixes and closing text, fonts, text colours, pens and the
// terminators. The style of the dimension being painted is the working set
// that GetDimensionData loaded (DimensionWorkingSet, gDimValueText); points
// are target pixels.
#pragma once
#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

// Sub-kinds of dimension records.
inline constexpr uint8_t kDimLinearLast = 4;     // 0..4 linear
inline constexpr uint8_t kDimDiameter = 5;
inline constexpr uint8_t kDimRadius = 6;
inline constexpr uint8_t kDimLeader = 7;
inline constexpr uint8_t kDimLeaderRadius = 8;
inline constexpr uint8_t kDimLeaderDiameter = 9;
inline constexpr uint8_t kDimAngleSymbol = 10;
inline constexpr uint8_t kDimArcLength = 11;
inline constexpr uint8_t kDimLevelMark = 12;
inline constexpr uint8_t kDimLevelMarkFilled = 13;
inline constexpr uint8_t kDimAngleArc = 14;

// Terminator kinds.
inline constexpr uint8_t kTerminatorArrow = 0;
inline constexpr uint8_t kTerminatorStroke = 1;
inline constexpr uint8_t kTerminatorCircle = 2;

// "drucken": edited values keep their colour in print.
inline uint8_t gDimEditedPrint = 0;
// Millimetres between a leader's arrow point and the start of its line.
inline double gDimLeaderGap = 0.0;
// Left by the renderer's colour choice: the dimension is shown in the
// selection colour, or in the grey of another layer (per drawing thread).
inline thread_local uint8_t gShownSelected = 0;
inline thread_local uint8_t gShownGrey = 0;

// One painter call: target, sub-kind, millimetres per pixel, the layer's
// scale, the painter's colour, the dimension-line pen and P1..P4 (pixels;
// rounded by the painters).
struct TDimensionCall {
  platform::Canvas* canvas = nullptr;
  uint8_t subKind = 0;
  double u = 1.0;
  double scale = 1.0;
  int32_t colour = 0;
  int pen = 1;
  double x[4] = {};
  double y[4] = {};
};

// Paints the dimension by its sub-kind; other sub-kinds draw nothing.
void DrawDimension(const TDimensionCall& call);

void DrawLinearDimension(const TDimensionCall& call);
void DrawLeaderDimension(const TDimensionCall& call);
void DrawLevelMark(const TDimensionCall& call);
void DrawAngleSymbolDimension(const TDimensionCall& call);
void DrawArcLengthDimension(const TDimensionCall& call);
void DrawAngleDimension(const TDimensionCall& call);

// One terminator at (x, y): angle (degrees) points from there into the
// dimension line, size in pixels. Drawn with the canvas pen as it is; fills
// take fillColour. A leader's unfilled arrow is open (openArrow).
void DrawDimensionTerminator(platform::Canvas& canvas, int kind, double x, double y, double angle,
                             double size, bool filled, int32_t fillColour, bool openArrow = false);

// --- Value texts ---------------------------------------------------------------

// The value texts the painters write, prefixes included: of a linear
// dimension (sub-kinds 0..6), of a leader dimension (7..9), of a level mark,
// of an angle (sub-kinds 10 and 14, with the text after) and of an arc length
// (11). Each is measured from the call's points as given, so that it does not
// change with the zoom or when the dimension is turned or moved.
std::string LinearDimensionText(const TDimensionCall& call);
std::string LeaderDimensionText(const TDimensionCall& call);
std::string LevelMarkValueText(const TDimensionCall& call);
std::string AngleDimensionText(const TDimensionCall& call);
std::string ArcLengthDimensionText(const TDimensionCall& call);

// A value in ten-thousandths written with `decimals` (0..3) by the metric
// rules (no trailing zeros when the style says so, else fixed with a point),
// or as an imperial fraction for inch, feet, yard and miles unless the style
// writes them as decimals (imperial false: always metric).
std::string FormatDimensionValue(int64_t value, int decimals, bool imperial = true);
// The first point becomes a comma in a comma locale, the first comma a point
// in a point locale.
std::string ApplyDecimalSeparator(std::string text);
struct TDimPrefixes {
  bool tilde = true;
  bool radius = false;
  bool diameter = false;
  bool m = true;
};
// "~", "R", "D", "Ø", "M" (each when switched on and asked for) and the text
// before with a blank, each put in front in this order.
std::string AddDimensionPrefixes(std::string text, TDimPrefixes which);
// A blank and the unit name (when shown and not architectural), then a blank
// and the text after.
std::string DimensionClosingText();
