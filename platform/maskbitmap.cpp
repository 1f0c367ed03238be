// Transparency masks as bitmap files (see maskbitmap.h).
#include "platform/maskbitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/imagefiles.h"

namespace platform {
namespace {

constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kPalette = 256 * 4;
constexpr uint32_t kPlainRows = 0, kRunLength8 = 1;
// A mask names no resolution: 96 dots an inch, as a picture without one has.
constexpr uint32_t kDotsPerMetre = 3780;

void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

uint32_t GetLe(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

// One row in BI_RLE8 codes, without its end: runs of three or more equal
// bytes as (count, value), the stretches between them literally (absolute
// mode, padded to an even length), stretches shorter than three as runs.
void AppendRunLengthRow(const uchar* p, int n, std::string& out) {
  int x = 0;
  const auto runAt = [&](int k) {
    int run = 1;
    while (k + run < n && run < 255 && p[k + run] == p[k]) ++run;
    return run;
  };
  while (x < n) {
    int run = runAt(x);
    if (run >= 3) {
      out.push_back(static_cast<char>(run));
      out.push_back(static_cast<char>(p[x]));
      x += run;
      continue;
    }
    int literal = 0;
    while (x + literal < n && literal < 255 &&
           !(x + literal + 2 < n && p[x + literal] == p[x + literal + 1] && p[x + literal] == p[x + literal + 2]))
      ++literal;
    if (literal >= 3) {
      out.push_back('\0');
      out.push_back(static_cast<char>(literal));
      out.append(reinterpret_cast<const char*>(p + x), static_cast<std::size_t>(literal));
      if (literal & 1) out.push_back('\0');
      x += literal;
      continue;
    }
    for (const int end = x + literal; x < end; x += run) {
      run = std::min(runAt(x), end - x);
      out.push_back(static_cast<char>(run));
      out.push_back(static_cast<char>(p[x]));
    }
  }
}

// The headers of a bitmap of 8 bits a pixel with its palette of greys, or
// of 24 bits without a palette, followed by dataBytes of rows or codes.
std::string BitmapHeaders(int width, int height, int bits, uint32_t compression, std::size_t dataBytes) {
  const std::size_t palette = bits == 8 ? kPalette : 0;
  std::string out;
  out.reserve(kFileHeader + kInfoHeader + palette + dataBytes);
  out += "BM";
  PutLe(out, static_cast<uint32_t>(kFileHeader + kInfoHeader + palette + dataBytes), 4);
  PutLe(out, 0, 4);
  PutLe(out, static_cast<uint32_t>(kFileHeader + kInfoHeader + palette), 4);
  PutLe(out, kInfoHeader, 4);
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(height), 4);  // positive: the bottom row first
  PutLe(out, 1, 2);                              // planes
  PutLe(out, static_cast<uint32_t>(bits), 2);
  PutLe(out, compression, 4);
  PutLe(out, static_cast<uint32_t>(dataBytes), 4);
  PutLe(out, kDotsPerMetre, 4);
  PutLe(out, kDotsPerMetre, 4);
  PutLe(out, palette / 4, 4);  // colours used
  PutLe(out, 0, 4);            // all of them important
  for (std::size_t g = 0; g < palette / 4; ++g) PutLe(out, static_cast<uint32_t>(g * 0x010101), 4);
  return out;
}

// The header fields the reader goes by.
struct TBitmapHead {
  uint32_t dataOffset = 0, infoSize = 0, compression = 0, coloursUsed = 0;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  // Bytes a palette entry takes: 3 after the old 12-byte header, else 4.
  std::size_t paletteEntry = 4;
  // The red channel of 16- and 32-bit pixels: its bits and its largest value.
  uint32_t redMask = 0, redShift = 0, redMax = 0;
};

// The red byte of each palette entry (blue, green, red, unused); black for
// entries the file leaves out.
std::array<uchar, 256> PaletteReds(std::string_view data, const TBitmapHead& h) {
  std::array<uchar, 256> reds{};
  const std::size_t most = std::size_t{1} << h.bits;
  const std::size_t count = h.coloursUsed == 0 ? most : std::min<std::size_t>(h.coloursUsed, most);
  const std::size_t at = kFileHeader + h.infoSize, step = h.paletteEntry;
  for (std::size_t k = 0; k < count && at + step * k + step <= data.size(); ++k)
    reds[k] = static_cast<uchar>(data[at + step * k + 2]);
  return reds;
}

// The red channel of a 16- or 32-bit pixel as a weight of 0 to 255.
uchar RedWeight(uint32_t pixel, const TBitmapHead& h) {
  const uint32_t v = (pixel & h.redMask) >> h.redShift;
  return static_cast<uchar>((uint64_t{v} * 255 + h.redMax / 2) / h.redMax);
}

QImage ReadPlainRows(std::string_view data, const TBitmapHead& h, int height, bool topDown) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t stride = (std::size_t{h.bits} * static_cast<std::size_t>(h.width) + 31) / 32 * 4;
  if (h.dataOffset > data.size() || stride * static_cast<std::size_t>(height) > data.size() - h.dataOffset) return {};
  QImage out(h.width, height, QImage::Format_Grayscale8);
  if (out.isNull()) return {};
  const std::array<uchar, 256> reds = h.bits <= 8 ? PaletteReds(data, h) : std::array<uchar, 256>{};
  for (int r = 0; r < height; ++r) {
    const unsigned char* s = bytes + h.dataOffset + stride * static_cast<std::size_t>(r);
    uchar* d = out.scanLine(topDown ? r : height - 1 - r);
    switch (h.bits) {
      case 1:
        for (int x = 0; x < h.width; ++x) d[x] = reds[(s[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < h.width; ++x) d[x] = reds[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int x = 0; x < h.width; ++x) d[x] = reds[s[x]];
        break;
      case 16:
        for (int x = 0; x < h.width; ++x) d[x] = RedWeight(GetLe(s + 2 * x, 2), h);
        break;
      case 24:  // blue, green, red
        for (int x = 0; x < h.width; ++x) d[x] = s[3 * x + 2];
        break;
      default:  // 32 bits
        for (int x = 0; x < h.width; ++x) d[x] = RedWeight(GetLe(s + 4 * x, 4), h);
        break;
    }
  }
  return out;
}

// Run-length coded rows (BI_RLE8, or BI_RLE4 with two pixels a byte, the
// high half first), the bottom row first. Every pixel is written: each row
// runs to its end before its end mark, and the codes reach the top row;
// only a move (which skips pixels on purpose) leaves pixels at palette entry
// 0. Null for codes that end early or run past the data or the picture.
QImage ReadRunLengthRows(std::string_view data, const TBitmapHead& h, int height) {
  if (h.dataOffset > data.size()) return {};
  QImage out(h.width, height, QImage::Format_Grayscale8);
  if (out.isNull()) return {};
  const std::array<uchar, 256> reds = PaletteReds(data, h);
  out.fill(reds[0]);
  const bool nibbles = h.bits == 4;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  std::size_t at = h.dataOffset;
  int x = 0, row = 0;  // row counts from the bottom
  // Pixel k of a run repeats its byte (its two halves in turn for 4 bits);
  // of a stretch it takes its own byte or half byte.
  const auto put = [&](int count, const unsigned char* values, bool run) {
    if (row >= height || x + count > h.width) return false;
    uchar* d = out.scanLine(height - 1 - row) + x;
    for (int k = 0; k < count; ++k) {
      const int byte = run ? 0 : (nibbles ? k >> 1 : k);
      d[k] = reds[nibbles ? (values[byte] >> ((k & 1) ? 0 : 4)) & 0xF : values[byte]];
    }
    x += count;
    return true;
  };
  const auto whole = [&] { return row >= height || (row == height - 1 && x == h.width); };
  while (at + 2 <= n) {
    const int first = p[at], second = p[at + 1];
    at += 2;
    if (first > 0) {
      if (!put(first, p + at - 1, true)) return {};
    } else if (second == 0) {  // end of the row
      if (x != h.width) return {};
      x = 0;
      ++row;
    } else if (second == 1) {  // end of the picture
      return whole() ? out : QImage();
    } else if (second == 2) {  // a move right and up
      if (at + 2 > n) return {};
      x += p[at];
      row += p[at + 1];
      at += 2;
      if (x > h.width || row > height) return {};
    } else {  // a literal stretch, padded to an even number of bytes
      const std::size_t bytes = nibbles ? (static_cast<std::size_t>(second) + 1) / 2 : static_cast<std::size_t>(second);
      if (at + bytes > n || !put(second, p + at, false)) return {};
      at += bytes + (bytes & 1);
    }
  }
  // The codes end without their end mark.
  return whole() ? out : QImage();
}

// The header as this reader takes it: the old 12-byte header, or one of 40
// bytes or more (its later versions add fields behind those read here).
// False for another header, one that the data do not hold, or bit fields
// without red bits.
bool ReadBitmapHead(std::string_view data, TBitmapHead& h) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  if (data.size() < kFileHeader + 12 || p[0] != 'B' || p[1] != 'M') return false;
  h.dataOffset = GetLe(p + 10, 4);
  h.infoSize = GetLe(p + 14, 4);
  if (h.infoSize == 12) {
    h.width = static_cast<int32_t>(GetLe(p + 18, 2));
    h.height = static_cast<int32_t>(GetLe(p + 20, 2));
    h.bits = static_cast<uint16_t>(GetLe(p + 24, 2));
    h.paletteEntry = 3;
  } else {
    if (h.infoSize < kInfoHeader || h.infoSize > data.size() - kFileHeader) return false;
    h.width = static_cast<int32_t>(GetLe(p + 18, 4));
    h.height = static_cast<int32_t>(GetLe(p + 22, 4));
    h.bits = static_cast<uint16_t>(GetLe(p + 28, 2));
    h.compression = GetLe(p + 30, 4);
    h.coloursUsed = GetLe(p + 46, 4);
  }
  // 16 and 32 bits: plain rows have 5 red bits of 16, or the third byte of
  // 32; bit fields name the red bits (behind a 40-byte header, else inside it).
  constexpr uint32_t kBitFields = 3;
  h.redMask = h.bits == 16 ? 0x7C00u : 0xFF0000u;
  if (h.compression == kBitFields && (h.bits == 16 || h.bits == 32)) {
    const std::size_t at = kFileHeader + kInfoHeader;
    if (data.size() < at + 4) return false;
    h.redMask = GetLe(p + at, 4);
    if (h.redMask == 0) return false;
    h.compression = kPlainRows;
  }
  while (!((h.redMask >> h.redShift) & 1)) ++h.redShift;
  h.redMax = h.redMask >> h.redShift;
  return true;
}

}  // namespace

QImage MaskWeights(const QImage& mask) {
  if (mask.isNull() || mask.format() == QImage::Format_Grayscale8) return mask;
  QImage out(mask.size(), QImage::Format_Grayscale8);
  if (out.isNull()) return {};
  if (mask.format() == QImage::Format_RGB888) {
    for (int y = 0; y < mask.height(); ++y) {
      const uchar* s = mask.constScanLine(y);
      uchar* d = out.scanLine(y);
      for (int x = 0; x < mask.width(); ++x) d[x] = s[3 * x];
    }
    return out;
  }
  const QImage rgb = mask.format() == QImage::Format_RGB32 || mask.format() == QImage::Format_ARGB32
                         ? mask
                         : mask.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* d = out.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x) d[x] = static_cast<uchar>(qRed(s[x]));
  }
  return out;
}

std::string EncodeMaskBitmap(const QImage& mask) {
  const QImage weights = MaskWeights(mask);
  if (weights.isNull()) return {};
  const int w = weights.width(), h = weights.height();
  const std::size_t stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
  const std::size_t plainBytes = stride * static_cast<std::size_t>(h);
  std::string codes;
  for (int y = h - 1; y >= 0 && codes.size() < plainBytes; --y) {
    AppendRunLengthRow(weights.constScanLine(y), w, codes);
    codes.push_back('\0');
    codes.push_back(y == 0 ? '\1' : '\0');  // the last row ends the picture
  }
  // A mask of a few hundred pixels takes less as 24-bit rows than its
  // palette alone would: written as such, as other writers write it.
  const std::size_t stride24 = (3 * static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
  const std::size_t bytes24 = stride24 * static_cast<std::size_t>(h);
  if (bytes24 < kPalette + std::min(codes.size(), plainBytes)) {
    std::string out = BitmapHeaders(w, h, 24, kPlainRows, bytes24);
    for (int y = h - 1; y >= 0; --y) {
      const uchar* row = weights.constScanLine(y);
      for (int x = 0; x < w; ++x) out.append(3, static_cast<char>(row[x]));
      out.append(stride24 - 3 * static_cast<std::size_t>(w), '\0');
    }
    return out;
  }
  if (codes.size() < plainBytes) return BitmapHeaders(w, h, 8, kRunLength8, codes.size()) + codes;
  std::string out = BitmapHeaders(w, h, 8, kPlainRows, plainBytes);
  const std::string padding(stride - static_cast<std::size_t>(w), '\0');
  for (int y = h - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(weights.constScanLine(y)), static_cast<std::size_t>(w));
    out += padding;
  }
  return out;
}

QImage ReadMaskBitmap(std::string_view data) {
  TBitmapHead h;
  if (!ReadBitmapHead(data, h)) return {};
  const bool topDown = h.height < 0;
  const int64_t height = topDown ? -int64_t{h.height} : int64_t{h.height};
  constexpr uint32_t kRunLength4 = 2;
  const bool plain = h.compression == kPlainRows &&
                     (h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32);
  const bool runs = ((h.compression == kRunLength8 && h.bits == 8) || (h.compression == kRunLength4 && h.bits == 4)) &&
                    !topDown;
  if ((!plain && !runs) || h.width <= 0 || height <= 0 || int64_t{h.width} * height > PictureMaxPixels()) return {};
  return plain ? ReadPlainRows(data, h, static_cast<int>(height), topDown)
               : ReadRunLengthRows(data, h, static_cast<int>(height));
}

}  // namespace platform
