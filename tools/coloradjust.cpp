// Colour steps on the selection.
#include "tools/coloradjust.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "render/bandthreads.h"
#include "render/hls.h"
#include "state/window.h"
#include "tools/bitmapstatus.h"
#include "tools/hlsrows.h"
#include "tools/pixelrows.h"
#include "tools/pixelthreads.h"
#include "tools/rasterops.h"
#include "tools/rasterwindow.h"

namespace {

uint8_t Clamped(int value, float delta) { return static_cast<uint8_t>(SteppedChannel(value, delta)); }

// A colour with a system-colour marker in its high byte counts by its RGB part.
int32_t RgbPart(int32_t colour) { return colour & 0xFFFFFF; }

void HlsStep(uint8_t& r, uint8_t& g, uint8_t& b, float dh, float dl, float ds) {
  uint16_t hue = 0;
  uint8_t lightness = 0, saturation = 0;
  RgbToHls(r, g, b, hue, lightness, saturation);
  lightness = Clamped(lightness, dl);
  saturation = Clamped(saturation, ds);
  HlsToRgb(SteppedHue(hue, dh), lightness, saturation, r, g, b);
}

// Tables of colour results kept for the next picture, every slot 0 again
// (a step on threads uses two). Faulting in the pages of a fresh table costs
// more than the whole step on a large picture of few colours. Taken and
// given back atomically, so that two steps at once never share one.
std::atomic<uint32_t*> gKeptColourSlots[2] = {nullptr, nullptr};

// What a colour step made of the colours met so far: one slot for each
// colour 0x00BBGGRR holding its result with kKnown set, 0 for a colour not
// met yet. The table is allocated zeroed and left untouched, so that only the
// pages of the colours met take memory; after a picture of few colours those
// slots are cleared and the table kept for the next one.
class TColourTable {
 public:
  static constexpr uint32_t kKnown = kColourKnown;

  // No table for fewer than kPixels pixels: setting up its memory would cost
  // more than the conversions it saves.
  static constexpr int64_t kPixels = 1 << 16;

  // At most this many colours met, the table is kept; it then holds at most
  // as many pages (16 MB).
  static constexpr size_t kKeptColours = 4096;

  explicit TColourTable(int64_t pixels) {
    if (pixels < kPixels) return;
    // The list never grows beyond this, so adding to it cannot fail.
    met_.reserve(kKeptColours + 1);
    for (std::atomic<uint32_t*>& kept : gKeptColourSlots)
      if (slots_ == nullptr) slots_ = kept.exchange(nullptr);
    if (slots_ == nullptr)
      slots_ = static_cast<uint32_t*>(std::calloc(size_t{1} << 24, sizeof(uint32_t)));
  }
  ~TColourTable() {
    if (slots_ == nullptr) return;
    if (met_.size() <= kKeptColours) {
      for (const uint32_t c : met_) slots_[c] = 0;
      for (std::atomic<uint32_t*>& kept : gKeptColourSlots) {
        uint32_t* none = nullptr;
        if (kept.compare_exchange_strong(none, slots_)) return;
      }
    }
    std::free(slots_);
  }
  TColourTable(const TColourTable&) = delete;
  TColourTable& operator=(const TColourTable&) = delete;

  // False for a small picture, or when there was no memory for the table.
  bool Usable() const { return slots_ != nullptr; }
  uint32_t* Slots() const { return slots_; }

  // The result for colour c, worked out by step when c is met the first time.
  template <typename Step>
  uint32_t Get(uint32_t c, const Step& step) {
    uint32_t& slot = slots_[c];
    if (slot == 0) {
      // Listed before the slot is set, so that no set slot goes unlisted;
      // one past kKeptColours is enough to tell that the table goes.
      if (met_.size() <= kKeptColours) met_.push_back(c);
      slot = Stepped(c, step) | kKnown;
      ++entered_;
    }
    return slot;
  }

  // The colours Get has entered.
  int64_t Entered() const { return entered_; }

  // Colours whose slots others set, listed for the table's clearing.
  void Met(const std::vector<uint32_t>& colours) noexcept {
    for (const uint32_t c : colours) {
      if (met_.size() > kKeptColours) return;
      met_.push_back(c);
    }
  }

  template <typename Step>
  static uint32_t Stepped(uint32_t c, const Step& step) {
    auto r = static_cast<uint8_t>(c), g = static_cast<uint8_t>(c >> 8), b = static_cast<uint8_t>(c >> 16);
    step(r, g, b);
    return r | g << 8 | b << 16;
  }

 private:
  uint32_t* slots_ = nullptr;
  std::vector<uint32_t> met_;
  int64_t entered_ = 0;
};

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

// One row of pixels through a table of colour results: blocks of colours
// met before are looked up together; a block with a colour not met yet goes
// four pixels at a time as three 32-bit words, the end of the row pixel by
// pixel, each colour through get(c) (its result with kKnown set).
template <typename Get>
void MapRow(uint8_t* p, int w, const uint32_t* results, Get& get) {
  int x = 0;
  while (x < w) {
    x = KnownColourBlocks(p, w, x, results);
    const int end = std::min(w, x + 16);
    for (uint8_t* q = p + 3 * x; x + 4 <= end; x += 4, q += 12) {
      uint32_t w0 = 0, w1 = 0, w2 = 0;
      std::memcpy(&w0, q, 4);
      std::memcpy(&w1, q + 4, 4);
      std::memcpy(&w2, q + 8, 4);
      const uint32_t n0 = get(w0 & 0xFFFFFF);
      const uint32_t n1 = get((w0 >> 24) | (w1 & 0xFFFF) << 8);
      const uint32_t n2 = get((w1 >> 16) | (w2 & 0xFF) << 16);
      const uint32_t n3 = get(w2 >> 8);
      w0 = (n0 & 0xFFFFFF) | n1 << 24;
      w1 = ((n1 >> 8) & 0xFFFF) | n2 << 16;
      w2 = ((n2 >> 16) & 0xFF) | n3 << 8;
      std::memcpy(q, &w0, 4);
      std::memcpy(q + 4, &w1, 4);
      std::memcpy(q + 8, &w2, 4);
    }
    for (uint8_t* q = p + 3 * x; x < end; ++x, q += 3) {
      const uint32_t n = get(q[0] | q[1] << 8 | q[2] << 16);
      q[0] = static_cast<uint8_t>(n);
      q[1] = static_cast<uint8_t>(n >> 8);
      q[2] = static_cast<uint8_t>(n >> 16);
    }
  }
}

// What the threads meet in the pixels the blocks leave to them: every colour
// goes through a second table that they fill together and that holds every
// colour met so far. A slot of it changes only once, from 0 to the one result
// of its colour, by an atomic store; every thread that meets a colour not
// there yet works the result out itself, and only the first to store it keeps
// the colour in its lists of colours found: one list for each share of the
// colours (c % shares), so that each thread entering colours between the
// parts reads only those of its share.
template <typename Step>
class TPartColours {
 public:
  TPartColours(uint32_t* fresh, const Step& step, int shares)
      : fresh_(fresh), step_(step), found_(static_cast<size_t>(shares)) {}

  uint32_t operator()(uint32_t c) {
    std::atomic_ref<uint32_t> slot(fresh_[c]);
    uint32_t result = slot.load(std::memory_order_relaxed);
    if (result != 0) return result;
    result = TColourTable::Stepped(c, step_) | TColourTable::kKnown;
    // Listed before the slot is set, so that no set slot goes unlisted.
    std::vector<uint32_t>& list = found_[c % found_.size()];
    list.push_back(c);
    uint32_t none = 0;
    if (!slot.compare_exchange_strong(none, result, std::memory_order_relaxed)) list.pop_back();
    return result;
  }

  std::vector<uint32_t>& Found(int share) { return found_[static_cast<size_t>(share)]; }
  int Shares() const { return static_cast<int>(found_.size()); }

 private:
  uint32_t* fresh_;
  const Step& step_;
  std::vector<std::vector<uint32_t>> found_;
};

// Whether most of the first 4096 pixels (or all, in a smaller picture) have
// a colour of their own.
bool MostlyDistinct(const uint8_t* bits, qsizetype stride, int w, int h) {
  std::vector<uint32_t> colours;
  colours.reserve(4096);
  for (int y = 0; y < h && colours.size() < 4096; ++y)
    for (int x = 0; x < w && colours.size() < 4096; ++x) colours.push_back(Packed(bits + y * stride + 3 * x));
  std::sort(colours.begin(), colours.end());
  const auto distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
  return distinct * 2 > static_cast<std::ptrdiff_t>(colours.size());
}

// The pixels of a bitmap, each colour worked out once (from kPixels pixels
// on). A large bitmap's rows are shared out to threads in parts that grow
// fourfold. While a part runs, the blocks of colours the parts before met
// are looked up in one table, which nobody writes meanwhile; the other pixels
// go through a second table the threads fill together, and between the parts
// the colours new in it are entered into the first. The first rows go on
// the calling thread alone. A picture whose rows keep bringing many new
// colours goes on through the rows makeRows() returns, which work each pixel
// out on its own, as step would, on the threads.
template <typename Step, typename MakeRows>
bool MapPixels(QImage& bitmap, const Step& step, const MakeRows& makeRows, TRasterProgress* progress) {
  const int w = bitmap.width();
  const int h = bitmap.height();
  const int64_t pixels = static_cast<int64_t>(w) * h;
  // The bitmap's own memory, taken here: scanLine on a shared bitmap copies
  // it, which the threads must not do.
  uint8_t* bits = bitmap.bits();
  const qsizetype stride = bitmap.bytesPerLine();
  const int threads = PixelThreads(pixels);
  // Rows from..h-1 pixel by pixel without a table.
  const auto direct = [&](int from) {
    const auto rows = makeRows();
    return RunRows(from, h, h, threads, progress, [&](int first, int end, int) {
      for (int y = first; y < end; ++y) rows(bits + y * stride, w);
    });
  };
  // A photograph brings a new colour in most pixels: the first few thousand
  // pixels tell, before the table's pages are touched (faulting them in
  // costs more than working those pixels out).
  if (pixels >= TColourTable::kPixels && MostlyDistinct(bits, stride, w, h)) return direct(0);
  TColourTable table(pixels);
  if (!table.Usable()) {
    // No memory for the table of a large picture.
    if (pixels >= TColourTable::kPixels) return direct(0);
    // Each pixel worked out on its own.
    return RunRows(0, h, h, threads, progress, [&](int from, int to, int) {
      for (int y = from; y < to; ++y) {
        uint8_t* p = bits + y * stride;
        for (int x = 0; x < w; ++x, p += 3) step(p[0], p[1], p[2]);
      }
    });
  }
  auto get = [&](uint32_t c) { return table.Get(c, step); };
  const TRowWork onOneThread = [&](int from, int to, int) {
    for (int y = from; y < to; ++y) MapRow(bits + y * stride, w, table.Slots(), get);
  };
  // The first rows on this thread tell how many colours the picture brings:
  // a new colour in every few pixels would leave the threads few blocks to
  // look up and much to enter, and the rest goes on pixel by pixel.
  const auto colourful = [&](int64_t colours, int rows) {
    return colours * 64 > static_cast<int64_t>(rows) * w;
  };
  const int firstRows = std::max(1, h / 256);
  if (!RunRows(0, firstRows, h, 1, progress, onOneThread)) return false;
  if (colourful(table.Entered(), firstRows)) return direct(firstRows);
  if (threads == 1) return RunRows(firstRows, h, h, 1, progress, onOneThread);
  TColourTable fresh(pixels);
  if (!fresh.Usable()) return RunRows(firstRows, h, h, 1, progress, onOneThread);
  std::vector<std::unique_ptr<TPartColours<Step>>> parts;
  for (int k = 0; k < threads; ++k)
    parts.push_back(std::make_unique<TPartColours<Step>>(fresh.Slots(), step, threads));
  // Every colour found is listed for the clearing of the second table, also
  // when the call ends by an abort or a failure.
  struct TListFound {
    TColourTable& fresh;
    const std::vector<std::unique_ptr<TPartColours<Step>>>& parts;
    ~TListFound() {
      for (const auto& part : parts)
        for (int share = 0; share < part->Shares(); ++share) fresh.Met(part->Found(share));
    }
  } listFound{fresh, parts};
  // Between the parts: the colours found go into the first table, each
  // thread entering those of its own share of the colours; the lists of
  // the first table and of the second grow by them.
  std::vector<std::vector<uint32_t>> entered(static_cast<size_t>(threads));
  for (std::vector<uint32_t>& e : entered) e.reserve(TColourTable::kKeptColours + 1);
  const auto enter = [&] {
    RunBandJobs(threads, [&](int share) {
      std::vector<uint32_t>& listed = entered[static_cast<size_t>(share)];
      listed.clear();
      uint32_t* known = table.Slots();
      const uint32_t* found = fresh.Slots();
      for (const auto& part : parts)
        for (const uint32_t c : part->Found(share)) {
          known[c] = found[c];
          if (listed.size() <= TColourTable::kKeptColours) listed.push_back(c);
        }
    });
    for (const std::vector<uint32_t>& e : entered) table.Met(e);
    for (const auto& part : parts)
      for (int share = 0; share < threads; ++share) {
        fresh.Met(part->Found(share));
        part->Found(share).clear();
      }
  };
  const auto onThreads = [&](int from, int to, int job) {
    TPartColours<Step>& colours = *parts[static_cast<size_t>(job)];
    for (int y = from; y < to; ++y) MapRow(bits + y * stride, w, table.Slots(), colours);
  };
  int from = firstRows;
  for (const int to : {h / 64, h / 16, h / 4, h}) {
    if (to <= from) continue;
    if (!RunRows(from, to, h, threads, progress, onThreads)) return false;
    if (to == h) break;
    int64_t found = 0;
    for (const auto& part : parts)
      for (int share = 0; share < threads; ++share)
        found += static_cast<int64_t>(part->Found(share).size());
    enter();
    // The rest pixel by pixel when the colours keep coming.
    const bool many = colourful(found, to - from);
    from = to;
    if (many) return direct(from);
  }
  return true;
}

using TColourStep = std::function<void(int32_t&)>;
using TPixelStep = std::function<bool(QImage&, TRasterProgress*)>;

void AdjustSelection(const TColourStep& colourStep, const TPixelStep& pixelStep) {
  // Without a selection there is nothing to change and no step to open.
  bool any = false;
  for (int32_t i = 1; i <= gObjectCount && !any; ++i) any = gSelected[i] == 1 && ObjectExists(i);
  if (!any) return;
  {
    const TPictureWorkScope busy;
    try {
      CopySelectionForUndo();
      // The undo copies went in between the selected objects: the selected
      // entries are walked up to the count after the copy.
      for (int32_t i = 1; i <= gObjectCount; ++i) {
        if (gSelected[i] != 1 || !ObjectExists(i)) continue;
        const TObjectKind kind = gObjectKind[i];
        if (kind == kKindRaster || kind == kKindFill) {
          uint8_t transparency = 0;
          QImage bitmap;
          try {
            GetRasterImageBitmap(i, transparency, bitmap);
          } catch (const RasterDecodeError&) {
            continue;
          }
          bitmap = To24Bit(bitmap);
          if (bitmap.isNull()) continue;
          gRasterAbort = 0;
          bool done = false;
          if (Bitmapstatus) Bitmapstatus->Begin("Farben ändern");
          {
            TRasterProgress progress;
            done = pixelStep(bitmap, &progress);
          }
          if (Bitmapstatus) Bitmapstatus->Finish();
          // An abort leaves this picture as it was; the others still change.
          if (done && gRasterAbort == 0) {
            SetRasterImageBitmap(i, bitmap);
            Host().objektzeichnen(i, 1);
          }
          gRasterAbort = 0;
        } else if (kind == kKindMetafile) {
          continue;
        } else if (kind == kKindGradient || kind == kKindFlowText) {
          int32_t c1 = 0, c2 = 0;
          GetGradientColours(i, c1, c2);
          colourStep(c1);
          colourStep(c2);
          SetGradientColours(i, c1, c2);
        } else if (kind == kKindArc || kind == kKindPolygon || kind == kKindBezier || kind == kKindSpline) {
          int32_t colour = 0;
          GetObjectColour(i, colour);
          int32_t fill = GetFillColour(i);
          colourStep(colour);
          colourStep(fill);
          SetObjectColour(i, colour);
          SetFillColour(i, fill);
        } else {
          int32_t colour = 0;
          GetObjectColour(i, colour);
          colourStep(colour);
          SetObjectColour(i, colour);
        }
      }
    } catch (const std::exception&) {
      // What was changed so far stays changed inside the step already opened.
    }
    Host().ebenenanzeige();
  }
  Host().Figurzeichnen();
}

}  // namespace

void AdjustColourHls(int32_t& colour, float hue, float lightness, float saturation) {
  const int32_t c = RgbPart(colour);
  auto r = static_cast<uint8_t>(c & 0xFF);
  auto g = static_cast<uint8_t>((c >> 8) & 0xFF);
  auto b = static_cast<uint8_t>((c >> 16) & 0xFF);
  HlsStep(r, g, b, hue, lightness, saturation);
  colour = r + 256 * g + 65536 * b;
}

void AdjustColourRgb(int32_t& colour, float red, float green, float blue) {
  const int32_t c = RgbPart(colour);
  const uint8_t r = Clamped(c & 0xFF, red);
  const uint8_t g = Clamped((c >> 8) & 0xFF, green);
  const uint8_t b = Clamped((c >> 16) & 0xFF, blue);
  colour = r + 256 * g + 65536 * b;
}

bool AdjustPixelsHls(QImage& bitmap, float hue, float lightness, float saturation,
                     TRasterProgress* progress) {
  return MapPixels(
      bitmap,
      [=](uint8_t& r, uint8_t& g, uint8_t& b) { HlsStep(r, g, b, hue, lightness, saturation); },
      [=] { return THlsRows(hue, lightness, saturation); }, progress);
}

bool AdjustPixelsRgb(QImage& bitmap, float red, float green, float blue, TRasterProgress* progress) {
  // Clamped channel by channel, as AdjustColourRgb does.
  return AddToChannels(bitmap, red, green, blue, progress);
}

void AdjustSelectionHls(float hue, float lightness, float saturation) {
  AdjustSelection([=](int32_t& c) { AdjustColourHls(c, hue, lightness, saturation); },
                  [=](QImage& b, TRasterProgress* p) { return AdjustPixelsHls(b, hue, lightness, saturation, p); });
}

void AdjustSelectionRgb(float red, float green, float blue) {
  AdjustSelection([=](int32_t& c) { AdjustColourRgb(c, red, green, blue); },
                  [=](QImage& b, TRasterProgress* p) { return AdjustPixelsRgb(b, red, green, blue, p); });
}
