// Helpers shared by the dimension painters' files: pixel vectors, the
// directions d(angle), the decimals scope and one painter call's canvas work.
#pragma once
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "state/commands.h"
#include "kernel/geometry.h"
#include "settings/options.h"
#include "state/settings.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "render/dimensions.h"
#include "render/textfonts.h"
#include "kernel/trig.h"

namespace dim {

struct V {
  double x = 0.0;
  double y = 0.0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, double s) { return {a.x * s, a.y * s}; }
inline bool operator==(V a, V b) { return a.x == b.x && a.y == b.y; }

inline double Rd(double v) { return static_cast<double>(platform::Round(v)); }
inline V R(V v) { return {Rd(v.x), Rd(v.y)}; }
// The screen unit vector of an angle in degrees (counter-clockwise, y down).
inline V D(double angle) {
  return {CosDeg(static_cast<float>(angle)), -SinDeg(static_cast<float>(angle))};
}
inline double Dist(V a, V b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Direction from a to b in degrees 0 <= angle < 360, counter-clockwise on the
// screen; 0 for equal points.
inline double Angle(V a, V b) {
  if (a == b) return 0.0;
  double t = std::atan2(-(b.y - a.y), b.x - a.x) * 180.0 / 3.14159265358979323846;
  if (t < 0) t += 360.0;
  if (t >= 360.0) t -= 360.0;
  return static_cast<float>(t);
}

// The value text rounded to the decimals (0..3), shortest form with a point.
std::string RoundedText(int64_t value, int decimals);

// The decimals and unit of one painter call: decimals 5..8 count as 0..3
// in centimetres. The program's unit stays as it is (painters run on
// several threads at once).
class DecimalsScope {
 public:
  DecimalsScope();
  int decimals = 0;
  // The factor from millimetres to the unit the value is written in.
  double unitFactor = 1.0;
  // Whether the unit is an imperial one (inch and larger).
  bool imperial = false;
};

struct TextSize {
  int w = 0;
  int h = 0;
};

struct Tolerances {
  bool any = false;
  bool raised = false;
  std::string upper, lower;
  int th = 0;     // text height
  int width = 0;  // the larger width
};

// One painter call: the canvas with its font put back at the end, the
// rounded points, the pens' pixel widths and the drawing steps.
class Painter {
 public:
  explicit Painter(const TDimensionCall& call);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Line(V a, V b, int width);
  void Polyline(const std::vector<V>& points, int width);
  // A terminator with the terminator pen and the style's kind, size and fill.
  void Terminator(V at, double angle, bool openArrow = false);
  // Selects the dimension font of a text height at a text angle; returns the
  // font height in pixels in w.
  TextSize Font(float heightMm, double angle);
  // A text in the font selected last: its size, and drawing it with its top
  // left corner at `corner`. On the save's preview, letters of 3 pixels or
  // less are a box in the text's colour, as the preview shows small texts:
  // sized by its characters, so that no letter is laid out for them.
  TextSize Measure(const std::string& text);
  void Text(V corner, const std::string& text, int32_t colour);
  // The colour of value and tolerance texts.
  int32_t ValueColour(bool keepPainterColour = false) const;
  // The tolerance texts, measured in their font (left selected).
  Tolerances PrepareTolerances(double angle);

  platform::Canvas& c;
  const TDimensionCall& call;
  V p[4];
  int dimPen = 1, extPen = 1, termPen = 1;

 private:
  bool LettersAsBox() const;
  platform::FontSpec replacedFont;
  int fontPixels = INT_MAX;  // until Font() selects one: the canvas's font, drawn as it is
  double fontAngle = 0.0;
};

}  // namespace dim
