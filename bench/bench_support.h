// Helpers shared by the benchmarks.
#pragma once
#include <QImage>
#include <cstdint>

// Share of the bitmap's pixels that carry ink (anything but white), in per
// mille: a check that a run painted what it should.
inline double InkPerMille(const QImage& bitmap) {
  int64_t ink = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) ink += (row[x] & 0xFFFFFF) != 0xFFFFFF;
  }
  return 1000.0 * static_cast<double>(ink) / (static_cast<double>(bitmap.width()) * bitmap.height());
}
