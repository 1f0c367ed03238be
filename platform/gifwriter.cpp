// GIF89a writer: palette choice and LZW compression of one image.
#include "platform/gifwriter.h"

#include <QString>

#include "platform/safefile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr int kColourBits = 8;  // 256 palette entries, LZW minimum code size 8
constexpr int kClearCode = 1 << kColourBits;
constexpr int kEndCode = kClearCode + 1;
constexpr int kFirstFreeCode = kClearCode + 2;
constexpr int kMaxCodeBits = 12;
// The encoder never hands out the last 12-bit code, so that its table and the
// reader's stay in step without the reader's full-table special case.
constexpr int kCodeLimit = (1 << kMaxCodeBits) - 1;

inline uint32_t Rgb(QRgb p) { return p & 0xFFFFFFu; }

// The palette and the mapping of a picture's colours onto it.
class Palette {
 public:
  // The exact colours of the picture when there are at most 256 of them,
  // else the fixed cube-and-greys palette.
  explicit Palette(const QImage& rgb32) {
    std::unordered_map<uint32_t, uint8_t> seen;
    uint32_t last = 0xFFFFFFFFu;
    bool exact = true;
    for (int y = 0; y < rgb32.height() && exact; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
      for (int x = 0; x < rgb32.width(); ++x) {
        const uint32_t c = Rgb(line[x]);
        if (c == last) continue;
        last = c;
        if (seen.count(c) != 0) continue;
        if (seen.size() == 256) {
          exact = false;
          break;
        }
        seen.emplace(c, static_cast<uint8_t>(colours_.size()));
        colours_.push_back(c);
      }
    }
    if (exact) {
      exact_ = std::move(seen);
    } else {
      BuildFixed();
    }
    colours_.resize(256, 0);
  }

  const std::vector<uint32_t>& Colours() const { return colours_; }

  uint8_t IndexOf(uint32_t c) {
    if (c == lastColour_) return lastIndex_;
    lastColour_ = c;
    lastIndex_ = fixed_ ? Nearest(c) : exact_.at(c);
    return lastIndex_;
  }

 private:
  static constexpr int kCubeSteps = 6;
  static constexpr int kGreys = 40;

  void BuildFixed() {
    fixed_ = true;
    colours_.clear();
    for (int r = 0; r < kCubeSteps; ++r)
      for (int g = 0; g < kCubeSteps; ++g)
        for (int b = 0; b < kCubeSteps; ++b)
          colours_.push_back(static_cast<uint32_t>((r * 51) << 16 | (g * 51) << 8 | (b * 51)));
    // Greys between the cube's six; none of them falls on a multiple of 51.
    for (int i = 1; i <= kGreys; ++i) {
      const uint32_t v = static_cast<uint32_t>((i * 255 + 20) / 41);
      colours_.push_back(v << 16 | v << 8 | v);
    }
  }

  static int Dist(uint32_t a, uint32_t b) {
    const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
  }

  uint8_t Nearest(uint32_t c) const {
    const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
              b = static_cast<int>(c & 0xFF);
    const int cube = ((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51;
    // The nearest grey by the mean brightness, and its neighbours.
    const int mean = (r + g + b) / 3;
    int best = cube;
    int bestDist = Dist(c, colours_[static_cast<size_t>(cube)]);
    const int around = (mean * 41 + 127) / 255;
    for (int i = around - 1; i <= around + 1; ++i) {
      if (i < 1 || i > kGreys) continue;
      const int index = kCubeSteps * kCubeSteps * kCubeSteps + i - 1;
      const int d = Dist(c, colours_[static_cast<size_t>(index)]);
      if (d < bestDist) {
        bestDist = d;
        best = index;
      }
    }
    return static_cast<uint8_t>(best);
  }

  std::vector<uint32_t> colours_;
  std::unordered_map<uint32_t, uint8_t> exact_;
  bool fixed_ = false;
  uint32_t lastColour_ = 0xFFFFFFFFu;
  uint8_t lastIndex_ = 0;
};

// Packs codes least significant bit first into data sub-blocks of at most
// 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(QByteArray& out) : out_(out) {}
  void Put(int code, int bits) {
    acc_ |= static_cast<uint32_t>(code) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      Byte(static_cast<uint8_t>(acc_ & 0xFF));
      acc_ >>= 8;
      filled_ -= 8;
    }
  }
  void Finish() {
    if (filled_ > 0) Byte(static_cast<uint8_t>(acc_ & 0xFF));
    acc_ = 0;
    filled_ = 0;
    FlushBlock();
    out_.append('\0');  // block terminator
  }

 private:
  void Byte(uint8_t b) {
    block_[blockSize_++] = b;
    if (blockSize_ == 255) FlushBlock();
  }
  void FlushBlock() {
    if (blockSize_ == 0) return;
    out_.append(static_cast<char>(blockSize_));
    out_.append(reinterpret_cast<const char*>(block_.data()), blockSize_);
    blockSize_ = 0;
  }
  QByteArray& out_;
  uint32_t acc_ = 0;
  int filled_ = 0;
  std::array<uint8_t, 255> block_{};
  int blockSize_ = 0;
};

// The string table of the compressor: (prefix code, next index) -> code, in
// an open-addressed table at most half full.
class StringTable {
 public:
  StringTable() : keys_(kSize), codes_(kSize) { Clear(); }
  void Clear() { std::fill(keys_.begin(), keys_.end(), kEmpty); }
  // The code of the string, or -1; slot receives the place to insert it.
  int Find(uint32_t key, size_t& slot) const {
    size_t h = (key * 2654435761u) >> (32 - kBits);
    while (keys_[h] != kEmpty) {
      if (keys_[h] == key) return codes_[h];
      h = (h + 1) & (kSize - 1);
    }
    slot = h;
    return -1;
  }
  void Insert(size_t slot, uint32_t key, int code) {
    keys_[slot] = key;
    codes_[slot] = static_cast<uint16_t>(code);
  }

 private:
  static constexpr int kBits = 13;
  static constexpr size_t kSize = size_t{1} << kBits;
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  std::vector<uint32_t> keys_;
  std::vector<uint16_t> codes_;
};

void PutLe16(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

QByteArray EncodeGif(const QImage& picture) {
  if (picture.isNull() || picture.width() > kGifMaxSide || picture.height() > kGifMaxSide) return {};
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return {};
  Palette palette(rgb);
  const int w = rgb.width(), h = rgb.height();

  QByteArray out;
  out.append("GIF89a", 6);
  PutLe16(out, w);
  PutLe16(out, h);
  out.append(static_cast<char>(0x80 | ((kColourBits - 1) << 4) | (kColourBits - 1)));  // global table of 256
  out.append('\0');                                                                     // background index
  out.append('\0');                                                                     // no aspect ratio
  for (uint32_t c : palette.Colours()) {
    out.append(static_cast<char>((c >> 16) & 0xFF));
    out.append(static_cast<char>((c >> 8) & 0xFF));
    out.append(static_cast<char>(c & 0xFF));
  }
  out.append(',');
  PutLe16(out, 0);
  PutLe16(out, 0);
  PutLe16(out, w);
  PutLe16(out, h);
  out.append('\0');  // no local table, not interlaced
  out.append(static_cast<char>(kColourBits));

  CodeWriter codes(out);
  StringTable table;
  int bits = kColourBits + 1;
  int next = kFirstFreeCode;
  // After each code the reader adds a string to its table; it widens its codes
  // when its next free code reaches the current width, and so does the writer.
  auto putCode = [&](int code) {
    codes.Put(code, bits);
    if (next >= (1 << bits) && bits < kMaxCodeBits) ++bits;
  };
  codes.Put(kClearCode, bits);
  int prefix = -1;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const int index = palette.IndexOf(Rgb(line[x]));
      if (prefix < 0) {
        prefix = index;
        continue;
      }
      const uint32_t key = static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(index);
      size_t slot = 0;
      const int found = table.Find(key, slot);
      if (found >= 0) {
        prefix = found;
        continue;
      }
      putCode(prefix);
      if (next < kCodeLimit) {
        table.Insert(slot, key, next++);
      } else {
        codes.Put(kClearCode, bits);
        table.Clear();
        next = kFirstFreeCode;
        bits = kColourBits + 1;
      }
      prefix = index;
    }
  }
  putCode(prefix);
  codes.Put(kEndCode, bits);
  codes.Finish();
  out.append(';');  // trailer
  return out;
}

bool WriteGifFile(const QImage& picture, const std::string& path) {
  const QByteArray data = EncodeGif(picture);
  if (data.isEmpty()) return false;
  return WriteFileOrReport(path, std::string_view(data.constData(), static_cast<size_t>(data.size())));
}

}  // namespace platform
