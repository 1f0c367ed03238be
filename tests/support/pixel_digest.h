// A fingerprint of a picture's pixels for tests that pin a whole drawing:
// 64-bit FNV-1a over the size and every pixel's red, green and blue (alpha
// and the format left out), so that any pixel changed changes it. Several
// pictures chain into one fingerprint by passing the last one on.
#pragma once
#include <QImage>

#include <cstdint>

namespace pixeldigest {

inline constexpr uint64_t kStart = 14695981039346656037ull;

inline uint64_t Digest(const QImage& picture, uint64_t h = kStart) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const auto mix = [&h](uint32_t v) {
    for (int k = 0; k < 4; ++k, v >>= 8) {
      h ^= v & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint32_t>(rgb.width()));
  mix(static_cast<uint32_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) mix(row[x] & 0xFFFFFF);
  }
  return h;
}

}  // namespace pixeldigest
