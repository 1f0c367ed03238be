// PNG data written and read in bands on several threads (see pngbands.h).
#include "platform/pngbands.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/imagefiles.h"

namespace platform {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
// The chunk that names the rows of a band.
constexpr char kBandChunk[] = "bnDs";
// About this many bytes of filtered rows make a band: enough bands for
// every thread to take several, so that one the system runs less often
// keeps the others waiting little.
constexpr std::size_t kBandBytes = 2u << 20;

void PutU32(std::string& out, uint32_t v) {
  for (int k = 3; k >= 0; --k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

uint32_t GetU32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uLong Crc(uLong crc, const void* data, std::size_t n) {
  return crc32_z(crc, static_cast<const Bytef*>(data), n);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  out.append(type, 4);
  out += data;
  PutU32(out, static_cast<uint32_t>(Crc(Crc(0, type, 4), data.data(), data.size())));
}

// Memory a thread keeps from band to band: filled anew for each band, not
// cleared, and not given back and asked for again.
struct TBandScratch {
  std::vector<uint8_t> rows, packed;
};

// Runs work(0, ...) .. work(bands - 1, ...) on up to eight threads, the
// calling thread among them. False when a band failed (work returned false
// or threw).
bool ForEachBand(int bands, const std::function<bool(int, TBandScratch&)>& work) {
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  const auto run = [&] {
    TBandScratch scratch;
    for (int b; ok && (b = next++) < bands;) {
      try {
        if (!work(b, scratch)) ok = false;
      } catch (...) {
        ok = false;
      }
    }
  };
  const int threads =
      std::min(bands, std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
  std::vector<std::thread> others;
  try {
    for (int t = 1; t < threads; ++t) others.emplace_back(run);
  } catch (...) {
    // Fewer threads than asked for: those started and this one do all bands.
  }
  run();
  for (std::thread& t : others) t.join();
  return ok;
}

int BandRows(std::size_t rowBytes) {
  return static_cast<int>(std::max<std::size_t>(1, kBandBytes / (rowBytes + 1)));
}

// The predictor of PNG's Paeth filter.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filter of one row of 3-byte pixels in place; above is null for
// the first row of a band, whose filter must not use the row above.
bool Unfilter(int filter, uint8_t* row, const uint8_t* above, std::size_t n) {
  switch (filter) {
    case 0: return true;
    case 1:
      for (std::size_t i = 3; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - 3]);
      return true;
    case 2:
      if (!above) return false;
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      if (!above) return false;
      for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<uint8_t>(row[i] + ((i >= 3 ? row[i - 3] : 0) + above[i]) / 2);
      return true;
    case 4:
      if (!above) return false;
      for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<uint8_t>(
            row[i] + Paeth(i >= 3 ? row[i - 3] : 0, above[i], i >= 3 ? above[i - 3] : 0));
      return true;
    default: return false;
  }
}

struct TBandOut {
  std::string bytes;  // the band's deflate data
  uLong adler = 1;    // of its filtered rows
  std::size_t filtered = 0;
  uLong crc = 0;  // of its deflate data
};

}  // namespace

std::string EncodeBandedPng(const QImage& picture) {
  if (picture.isNull() || picture.format() != QImage::Format_RGB888) return {};
  const int w = picture.width(), h = picture.height();
  const std::size_t rowBytes = std::size_t{3} * static_cast<std::size_t>(w);
  const int bandRows = BandRows(rowBytes);
  const int bands = (h + bandRows - 1) / bandRows;
  std::vector<TBandOut> out(static_cast<std::size_t>(bands));
  const bool ok = ForEachBand(bands, [&](int b, TBandScratch& scratch) {
    const int first = b * bandRows, end = std::min(h, first + bandRows);
    std::vector<uint8_t>& rows = scratch.rows;
    rows.resize((rowBytes + 1) * static_cast<std::size_t>(end - first));
    for (int y = first; y < end; ++y) {
      const uint8_t* s = picture.constScanLine(y);
      uint8_t* d = rows.data() + (rowBytes + 1) * static_cast<std::size_t>(y - first);
      if (y == first) {  // left neighbours only: the band stands alone
        d[0] = 1;
        std::memcpy(d + 1, s, std::min<std::size_t>(3, rowBytes));
        for (std::size_t i = 3; i < rowBytes; ++i) d[1 + i] = static_cast<uint8_t>(s[i] - s[i - 3]);
      } else {
        const uint8_t* above = picture.constScanLine(y - 1);
        d[0] = 2;
        for (std::size_t i = 0; i < rowBytes; ++i) d[1 + i] = static_cast<uint8_t>(s[i] - above[i]);
      }
    }
    TBandOut& o = out[static_cast<std::size_t>(b)];
    o.filtered = rows.size();
    o.adler = adler32_z(1, rows.data(), rows.size());
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return false;
    scratch.packed.resize(deflateBound(&z, rows.size()) + 64);
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = scratch.packed.data();
    z.avail_out = static_cast<uInt>(scratch.packed.size());
    // The last band ends the stream; the others end on a byte boundary, so
    // that the next band's data follow them as they are.
    const int flush = b + 1 == bands ? Z_FINISH : Z_SYNC_FLUSH;
    const int result = deflate(&z, flush);
    const bool done = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    o.bytes.assign(reinterpret_cast<const char*>(scratch.packed.data()), z.total_out);
    deflateEnd(&z);
    o.crc = Crc(0, o.bytes.data(), o.bytes.size());
    return done;
  });
  if (!ok) return {};

  std::string png(kSignature, 8);
  std::string header;
  PutU32(header, static_cast<uint32_t>(w));
  PutU32(header, static_cast<uint32_t>(h));
  header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, not interlaced
  PutChunk(png, "IHDR", header);
  if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
    std::string density;
    PutU32(density, static_cast<uint32_t>(picture.dotsPerMeterX()));
    PutU32(density, static_cast<uint32_t>(picture.dotsPerMeterY()));
    density.push_back('\x01');  // per metre
    PutChunk(png, "pHYs", density);
  }
  std::string rows;
  PutU32(rows, static_cast<uint32_t>(bandRows));
  PutChunk(png, kBandChunk, rows);
  std::size_t total = png.size() + 2 + 4 + 12;
  for (const TBandOut& o : out) total += o.bytes.size() + 12;
  png.reserve(total);
  uLong adler = 1;
  for (int b = 0; b < bands; ++b) {
    const TBandOut& o = out[static_cast<std::size_t>(b)];
    adler = adler32_combine(adler, o.adler, static_cast<z_off_t>(o.filtered));
    // The zlib header opens the first band's chunk, the checksum of all
    // filtered rows closes the last one's.
    const std::string head = b == 0 ? std::string("\x78\x01", 2) : std::string();
    std::string tail;
    if (b + 1 == bands) PutU32(tail, static_cast<uint32_t>(adler));
    PutU32(png, static_cast<uint32_t>(head.size() + o.bytes.size() + tail.size()));
    png.append("IDAT", 4);
    png += head;
    png += o.bytes;
    png += tail;
    uLong crc = Crc(Crc(0, "IDAT", 4), head.data(), head.size());
    crc = crc32_combine(crc, o.crc, static_cast<z_off_t>(o.bytes.size()));
    PutU32(png, static_cast<uint32_t>(Crc(crc, tail.data(), tail.size())));
  }
  PutChunk(png, "IEND", "");
  return png;
}

QImage DecodeBandedPng(std::string_view data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  if (n < 8 || std::memcmp(p, kSignature, 8) != 0) return {};
  uint32_t w = 0, h = 0, bandRows = 0;
  struct TChunk {
    const unsigned char* at;  // the type, then the data
    uint32_t length;
  };
  std::vector<TChunk> idat;
  bool header = false, ended = false;
  for (std::size_t at = 8; !ended;) {
    if (n - at < 12) return {};
    const uint32_t length = GetU32(p + at);
    if (length > n - at - 12) return {};
    const unsigned char* type = p + at + 4;
    const unsigned char* body = type + 4;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13 || std::memcmp(body + 8, "\x08\x02\x00\x00\x00", 5) != 0) return {};
      w = GetU32(body);
      h = GetU32(body + 4);
      header = true;
    } else if (std::memcmp(type, kBandChunk, 4) == 0) {
      if (length != 4) return {};
      bandRows = GetU32(body);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      idat.push_back({type, length});
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if (!(type[0] & 0x20)) {
      return {};  // a critical chunk this reader does not know
    }
    at += std::size_t{length} + 12;
  }
  if (!header || bandRows == 0 || w == 0 || h == 0 || w > 0x7FFFFFFF / 3 ||
      std::int64_t{w} * h > PictureMaxPixels())
    return {};
  const std::size_t rowBytes = std::size_t{3} * w;
  const std::size_t bands = (h + std::size_t{bandRows} - 1) / bandRows;
  if (idat.size() != bands) return {};
  QImage picture(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
  if (picture.isNull()) return {};
  // The rows through one pointer taken before the threads start: scanLine
  // would check for a shared copy on every call.
  uint8_t* const bits = picture.bits();
  const std::size_t stride = static_cast<std::size_t>(picture.bytesPerLine());
  std::vector<uLong> adlers(bands);
  const bool ok = ForEachBand(static_cast<int>(bands), [&](int b, TBandScratch& scratch) {
    const TChunk& c = idat[static_cast<std::size_t>(b)];
    if (Crc(0, c.at, std::size_t{c.length} + 4) != GetU32(c.at + 4 + c.length)) return false;
    const unsigned char* in = c.at + 4;
    std::size_t inBytes = c.length;
    const bool last = static_cast<std::size_t>(b) + 1 == bands;
    if (b == 0) {  // the zlib header: deflate with a window of at most 32 KB, no dictionary
      if (inBytes < 2 || (in[0] & 0x0F) != 8 || (in[0] >> 4) > 7 || (in[1] & 0x20) ||
          ((in[0] << 8) | in[1]) % 31 != 0)
        return false;
      in += 2;
      inBytes -= 2;
    }
    if (last) {
      if (inBytes < 4) return false;
      inBytes -= 4;
    }
    const uint32_t first = static_cast<uint32_t>(b) * bandRows;
    const uint32_t end = std::min(h, first + bandRows);
    std::vector<uint8_t>& rows = scratch.rows;
    rows.resize((rowBytes + 1) * (end - first));
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(inBytes);
    z.next_out = rows.data();
    z.avail_out = static_cast<uInt>(rows.size());
    const int result = inflate(&z, Z_SYNC_FLUSH);
    // The band's data give exactly its rows; only the last band ends the stream.
    const bool whole = z.avail_in == 0 && z.avail_out == 0 &&
                       (last ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR);
    inflateEnd(&z);
    if (!whole) return false;
    adlers[static_cast<std::size_t>(b)] = adler32_z(1, rows.data(), rows.size());
    for (uint32_t y = first; y < end; ++y) {
      uint8_t* f = rows.data() + (rowBytes + 1) * (y - first);
      const uint8_t* above = y == first ? nullptr : bits + stride * (y - 1);
      if (!Unfilter(f[0], f + 1, above, rowBytes)) return false;
      std::memcpy(bits + stride * y, f + 1, rowBytes);
    }
    return true;
  });
  if (!ok) return {};
  uLong adler = 1;
  for (std::size_t b = 0; b < bands; ++b) {
    const std::size_t rowsInBand = std::min<std::size_t>(bandRows, h - b * bandRows);
    adler = adler32_combine(adler, adlers[b], static_cast<z_off_t>((rowBytes + 1) * rowsInBand));
  }
  const TChunk& lastChunk = idat.back();
  if (GetU32(lastChunk.at + 4 + lastChunk.length - 4) != static_cast<uint32_t>(adler)) return {};
  return picture;
}

}  // namespace platform
