// The dimension style: one record for the settings of the dimension dialog
// and for the style each dimension keeps.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/numbers.h"

// The style of a dimension: the settings new dimensions take
// (CurrentDimensionSettings), and the part of every dimension record
// (tmessdaten::Style) that keeps the style it was made with.
struct TDimensionStyle {
  std::string UpperTolerance;
  std::string LowerTolerance;
  uint8_t Terminator = 0;    // 0 "Pfeil", 1 "Schrägstrich", 2 "Kreis", 3 "ohne"
  uint8_t TextPosition = 0;  // 0 above, 1 on, 2 below the dimension line
  std::string FontName = "Arial";
  float TextHeight = 3.5f;           // mm
  float ToleranceTextHeight = 2.5f;  // mm
  // 0..3 decimals, 4 architectural; level marks read 5 and more as a height
  // in centimetres with Decimals - 5 decimals.
  uint8_t Decimals = 2;
  uint8_t DimLinePen = 3;
  uint8_t ExtLinePen = 3;
  float TerminatorSize = 1.414f;  // mm
  uint8_t TerminatorPen = 3;
  float DimLineOverhang = 1.5f;  // mm
  float ExtLineOverhang = 2.5f;  // mm
  float ExtLineLength = 2.5f;    // mm
  uint8_t TextRightWhenCramped = 0;
  uint8_t NoTrailingZeros = 0;
  uint8_t NoDimLine = 0;
  // Level marks: 0 triangle, 1 crosshair; other kinds: 1 = the typed value is
  // always shown (opening heights).
  uint8_t LevelMarkStyle = 0;
  uint8_t FilledTerminators = 0;
  uint8_t RadiusPrefixR = 0;
  uint8_t DiameterPrefixD = 0;
  uint8_t PrefixM = 0;
  uint8_t DiameterSymbol = 0;
  uint8_t ShowUnit = 0;
  uint8_t DegreeSign = 0;
  uint8_t PlusMinusSign = 0;
  uint8_t ToleranceNotRaised = 0;
  uint8_t ApproxSign = 0;
  uint8_t ImperialDecimal = 0;
  std::string TextBefore;
  std::string TextAfter;
  double LevelReference = 0.0;  // mm
  uint8_t TextFlags = 0;        // 1 bold, 2 italic, 4 underline, 16 white background
  double LevelSymbolSize = 4.0;  // mm
};

// The font height in pixels of a dimension's text height in millimetres at
// u world units per pixel: 1.38 times the height, at least 1.
inline int DimensionFontPixels(float heightMm, double u) {
  return static_cast<int>(std::max<int64_t>(1, platform::Round(heightMm * 1.38 / u)));
}

// Whether a linear dimension (kinds 0 to 6) shows no letters at u world
// units per pixel: it leaves out its value and closing text where their font
// is 3 pixels or less, and this one has no tolerances, which are drawn at
// any size.
inline bool LinearLabelHidden(uint8_t dimKind, const TDimensionStyle& w, double u) {
  return dimKind <= 6 && w.UpperTolerance.empty() && w.LowerTolerance.empty() &&
         DimensionFontPixels(w.TextHeight, u) <= 3;
}
