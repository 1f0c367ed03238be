// User coordinates and typed numbers. The user reads and types positions in
// the chosen length unit at the scale of the active layer, measured from the
// user origin with y growing upwards and with axes that may be turned; the
// drawing stores world coordinates (sheet millimetres, y downwards).
#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "platform/numbers.h"
#include "kernel/trig.h"

namespace {

// The scale of the current layer, or the drawing scale when that is 0.
double CurrentScale() { return EffectiveScale(0); }

void ReplaceFirst(std::string& text, char from, char to) {
  const auto pos = text.find(from);
  if (pos != std::string::npos) text[pos] = to;
}

}  // namespace

std::string NormaliseNumberText(const std::string& text, double minimum, double maximum) {
  const char separator = platform::DecimalSeparator();
  std::string t = text;
  if (!t.empty() && t != "0" && t != "-") {
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.front() == '.') t.insert(t.begin(), '0');
    // The value written back in the general format with the locale's separator.
    double v;
    t = platform::TryStrToFloat(t, v, '.') ? platform::FloatToText(v, separator) : "0";
  }
  if (separator == '.') {
    ReplaceFirst(t, ',', '.');
  } else {
    ReplaceFirst(t, '.', ',');
  }
  if (t.empty()) t = "0";
  double v;
  if (!platform::TryStrToFloat(t, v, separator)) return "0";
  if (v >= minimum && v <= maximum) return t;
  return platform::FloatToText(v < minimum ? minimum : maximum, separator);
}

void WorldToUserCoordinates(double& X, double& Y, double x, double y) {
  const double f = gUnitFactor * CurrentScale();
  const double dx = x - gUserOriginX, dy = y - gUserOriginY;
  const float r = gCoordinateRotation;
  if (r == 0.0f) {
    X = f * dx;
    Y = -f * dy;
    return;
  }
  const double c = CosDeg(r), s = SinDeg(r);
  X = f * (dx * c - dy * s);
  Y = -f * (dy * c + dx * s);
}

void FormatLengthForInput(std::string& text, double length) {
  double v = length * gUnitFactor * CurrentScale();
  v = std::nearbyint(v * 1000000.0 + 0.000001) / 1000000.0;
  text = NormaliseNumberText(platform::FloatToTextFixed(v, 3, '.'), -2000000000.0, 2000000000.0);
}

void FormatPointForInput(std::string& textX, std::string& textY, double x, double y) {
  double X, Y;
  WorldToUserCoordinates(X, Y, x, y);
  textX = NormaliseNumberText(platform::FloatToTextFixed(X, 3, '.'), -20000000.0, 20000000.0);
  textY = NormaliseNumberText(platform::FloatToTextFixed(Y, 3, '.'), -20000000.0, 20000000.0);
}

void ParsePointInput(const std::string& textX, const std::string& textY, double& x, double& y) {
  const double X = platform::StrToFloatAnySeparator(textX);
  const double Y = platform::StrToFloatAnySeparator(textY);
  const double scale = CurrentScale();
  double wx = X / gUnitFactor / scale + gUserOriginX;
  double wy = -Y / gUnitFactor / scale + gUserOriginY;
  const float r = gCoordinateRotation;
  if (r != 0.0f) {
    const double c = CosDeg(r), s = SinDeg(r);
    const double dx = wx - gUserOriginX, dy = wy - gUserOriginY;
    wx = gUserOriginX + dx * c + dy * s;
    wy = gUserOriginY + dy * c - dx * s;
  }
  x = wx;
  y = wy;
}

double ParseFloatAnySeparator(const std::string& text) {
  return platform::StrToFloatAnySeparator(text);
}
