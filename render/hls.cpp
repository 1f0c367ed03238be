// RGB <-> HLS with the program's hue orientation and rounding.
#include "render/hls.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/numbers.h"

namespace {

// Converts colours between RGB bytes and hue, lightness and saturation, and builds gradients in
// either form. On the way back to RGB, Bounds turns lightness and saturation into two limits, and
// Channel reads red, green and blue off one and the same hue ramp at hue, hue + 240 and hue + 120.
// HlsChannelValues tabulates that ramp through the same helpers, so its bytes agree with HlsToRgb.
// No state is kept between calls.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp<int64_t>(platform::Round(v), 0, 255)); }

// The channel value of a hue angle between the two lightness bounds.
double Channel(double m1, double m2, double h) {
  // For a hue of at most 360 the offsets reach 600 at most, so one subtraction is enough (600
  // becomes 240). Exactly 360 stays and gives m1, just as hue 0 does.
  if (h > 360) h -= 360;
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
  return m1;
}

// The lightness and saturation as fractions, and the two lightness bounds
// between which HlsToRgb's channels lie.
void Bounds(uint8_t lightness, uint8_t saturation, double& l, double& s, double& m1, double& m2) {
  l = lightness / 255.0;
  s = saturation / 255.0;
  m2 = l > 0.5 ? l + s - l * s : l * s + l;
  m1 = 2 * l - m2;
}

}  // namespace

void RgbToHls(uint8_t R, uint8_t G, uint8_t B, uint16_t& hue, uint8_t& lightness, uint8_t& saturation) {
  const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double L = (mx + mn) / 2, D = mx - mn;
  double H = 0, S = 0;
  if (D != 0) {
    // D is not 0 here, so mx + mn lies above 0 and below 2 and neither divisor can be 0.
    S = L > 0.5 ? D / (2 - mx - mn) : D / (mx + mn);
    const double rc = (mx - r) / D, gc = (mx - g) / D, bc = (mx - b) / D;
    // rc, gc and bc are 0 for the largest channel and 1 for the smallest; H counts sixths of the
    // circle. Pure red has mn == g and bc = 1, so H = 2 and the hue is 120.
    if (mx == r) H = mn == g ? 1 + bc : 3 - gc;
    else if (mx == g) H = mn == b ? 3 + rc : 5 - bc;
    else H = mn == r ? 5 + gc : 1 - rc;
    // Pure blue gives 5 + 1 = 6, a full turn, which is folded to 0. Rounding can still yield 360:
    // red 0, green 1, blue 255 comes to 359.76.
    H = H < 6 ? H * 60 : 0;
    if (!std::isfinite(H)) H = 0;
  }
  hue = static_cast<uint16_t>(std::clamp<int64_t>(platform::Round(H), 0, 360));
  lightness = ToByte(L * 255);
  saturation = ToByte(S * 255);
}

void HlsToRgb(uint16_t hue, uint8_t lightness, uint8_t saturation, uint8_t& r, uint8_t& g, uint8_t& b) {
  double l = 0, s = 0, m1 = 0, m2 = 0;
  Bounds(lightness, saturation, l, s, m1, m2);
  if (s <= 0) {
    r = g = b = ToByte(l * 255);
    return;
  }
  r = ToByte(Channel(m1, m2, hue) * 255);
  g = ToByte(Channel(m1, m2, hue + 240.0) * 255);
  b = ToByte(Channel(m1, m2, hue + 120.0) * 255);
}

void HlsChannelValues(uint8_t lightness, uint8_t saturation, uint8_t (&values)[kHlsChannelValues]) {
  double l = 0, s = 0, m1 = 0, m2 = 0;
  Bounds(lightness, saturation, l, s, m1, m2);
  if (s <= 0) {
    std::fill(std::begin(values), std::end(values), ToByte(l * 255));
    return;
  }
  // Each value through Channel at a hue that reaches it: the ramp's steps
  // 1..60 falling (240 - j), its start and the upper bound at 0 and 60.
  values[0] = ToByte(Channel(m1, m2, 0) * 255);
  for (int j = 1; j <= 60; ++j) values[j] = ToByte(Channel(m1, m2, 240 - j) * 255);
  values[61] = ToByte(Channel(m1, m2, 60) * 255);
}

std::vector<int32_t> GradientPreviewColumns(int32_t start, int32_t end, bool hls, bool counterClockwise,
                                            int width) {
  std::vector<int32_t> columns;
  if (width <= 0) return columns;
  const double w = width;
  const uint8_t r1 = start & 0xFF, g1 = (start >> 8) & 0xFF, b1 = (start >> 16) & 0xFF;
  const uint8_t r2 = end & 0xFF, g2 = (end >> 8) & 0xFF, b2 = (end >> 16) & 0xFF;
  if (!hls) {
    double r = r1, g = g1, b = b1;
    for (int x = 0; x < width; ++x) {
      columns.push_back(platform::MakeColour(ToByte(r), ToByte(g), ToByte(b)));
      // The step is taken after the column is stored, so the first column is exactly the start and
      // the last one stops a step short of the end: 0 to 200 over 4 columns gives 0, 50, 100, 150.
      r += (r2 - r1) / w, g += (g2 - g1) / w, b += (b2 - b1) / w;
    }
    return columns;
  }
  uint16_t h1 = 0, h2 = 0;
  uint8_t l1 = 0, s1 = 0, l2 = 0, s2 = 0;
  RgbToHls(r1, g1, b1, h1, l1, s1);
  RgbToHls(r2, g2, b2, h2, l2, s2);
  double hueStart = h1, hueEnd = h2;
  // Adding 360 to the smaller hue, or to the start when both are equal, reverses the direction of
  // travel: 120 to 240 becomes a step total of 240 - 480 = -240, down through 0. Equal hues run
  // once round the whole circle. Only the difference is used; h itself starts at h1.
  if (counterClockwise) {
    if (hueEnd < hueStart) hueEnd += 360;
    else hueStart += 360;
  }
  double h = h1, l = l1, sat = s1;
  for (int x = 0; x < width; ++x) {
    uint8_t r = 0, g = 0, b = 0;
    HlsToRgb(static_cast<uint16_t>(std::clamp<int64_t>(platform::Round(h), 0, 360)), ToByte(l), ToByte(sat), r, g, b);
    columns.push_back(platform::MakeColour(r, g, b));
    h += (hueEnd - hueStart) / w, l += (l2 - l1) / w, sat += (s2 - s1) / w;
    if (h < 0) h = 360;
    if (h > 360) h = 0;
  }
  return columns;
}

void PaintGradientStrip(QPainter& painter, int32_t start, int32_t end, bool hls, bool counterClockwise,
                        int width, int height, bool vertical) {
  const std::vector<int32_t> colours =
      GradientPreviewColumns(start, end, hls, counterClockwise, vertical ? height : width);
  for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
    const int32_t c = colours[static_cast<std::size_t>(k)];
    painter.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    if (vertical)
      painter.drawLine(0, k, width, k);
    else
      painter.drawLine(k, 0, k, height);
  }
}
