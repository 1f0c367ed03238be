// The vectoriser: picture analysis and the two tracers.
#include "tools/vectoriser.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/window.h"
#include "tools/bitmapstatus.h"
#include "tools/pixelvectors.h"
#include "tools/rasterops.h"
#include "tools/rasterwindow.h"

namespace {

// Turns the current raster image into line objects. VectoriseImage measures the share of pixels
// that are not white and picks a tracer: exact colours in four directions for sparse pictures,
// smoothed and similar colours in horizontal and vertical runs for fuller ones. Both tracers work
// on a TPixels copy, hand their runs to AddPixelVector and paint recorded pixels white, so white
// means empty or done. OptimiseAndTransferVectors then processes the collected list. gRasterAbort
// is cleared before the analysis and carries an abort through the later steps.
constexpr int32_t kWhite = 0xFFFFFF;
// What a read outside the picture gives: equal to no colour.
constexpr int32_t kOutside = -1;

// A picture as colour values, one per pixel, for the tracers' many reads.
class TPixels {
 public:
  explicit TPixels(const QImage& picture) : w_(picture.width()), h_(picture.height()) {
    data_.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
    for (int y = 0; y < h_; ++y) {
      // Fetched anew for each row, because QImage may pad its rows. The picture must have three
      // bytes per pixel; the first goes into the low eight bits, so bytes 255, 0, 0 become
      // 0x0000FF.
      const uint8_t* p = picture.constScanLine(y);
      int32_t* row = &data_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_)];
      for (int x = 0; x < w_; ++x, p += 3) row[x] = p[0] | p[1] << 8 | p[2] << 16;
    }
  }
  int Width() const { return w_; }
  int Height() const { return h_; }
  int32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return kOutside;
    return data_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
  }
  void Set(int x, int y, int32_t c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    data_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)] = c;
  }

 private:
  int w_;
  int h_;
  std::vector<int32_t> data_;
};

// Halves go to the even neighbour in the default rounding mode: 49.5 gives 50, but 82.5 gives 82.
int RoundToCell(double v) { return static_cast<int>(std::nearbyint(v)); }

// An outside read counts as black in the colour tests.
int32_t ForTest(int32_t c) { return c == kOutside ? 0 : (c & 0xFFFFFF); }

// ---- Line tracer

struct TLineTracer {
  TPixels work;       // pixels recorded so far are white here
  const TPixels ref;  // the picture as it was
  int32_t colour = 0;

  explicit TLineTracer(const QImage& picture) : work(picture), ref(picture) {}

  // The untouched picture is asked too, so a pixel whitened by an earlier run still matches. A
  // line crossing one already recorded is thus not cut in two at the crossing.
  bool Matches(int x, int y) const { return work.At(x, y) == colour || ref.At(x, y) == colour; }

  // Compares runs by their number of pixels, so a diagonal of five ties with a row of five. On a
  // tie the direction tried first wins: right, down, down-right, down-left. A lone pixel ends at
  // its own position.
  void FindLongestRun(int x0, int y0, int& xe, int& ye) const {
    const int w = work.Width();
    const int h = work.Height();
    int best = 0;
    xe = x0;
    ye = y0;
    auto consider = [&](int measure, int ex, int ey) {
      if (measure > best) {
        best = measure;
        xe = ex;
        ye = ey;
      }
    };
    // Right, down and down-right: the measure counts the stopping step too.
    {
      int s = 1;
      while (x0 + s < w && Matches(x0 + s, y0)) ++s;
      consider(s, x0 + s - 1, y0);
    }
    {
      int s = 1;
      while (y0 + s < h && Matches(x0, y0 + s)) ++s;
      consider(s, x0, y0 + s - 1);
    }
    {
      int s = 1;
      while (x0 + s < w && y0 + s < h && Matches(x0 + s, y0 + s)) ++s;
      consider(s, x0 + s - 1, y0 + s - 1);
    }
    // Down-left stops also right after a step that reached column 1, and
    // then ends one step before: column 1 is left for a run of its own.
    if (x0 >= 2) {
      int s = 1;
      for (;; ++s) {
        const int x = x0 - s, y = y0 + s;
        if (!Matches(x, y)) break;
        if (x <= 1 || y >= h) break;
      }
      consider(s, x0 - (s - 1), y0 + (s - 1));
    }
  }

  // Whitens the run in work only and derives the direction code from its ends: 1 right, 2 down, 3
  // down-right, 4 down-left. A single pixel has ye == y0 and so gets 1.
  uint8_t EraseRun(int x0, int y0, int xe, int ye) {
    work.Set(x0, y0, kWhite);
    if (ye == y0) {
      for (int x = x0 + 1; x <= xe; ++x) work.Set(x, y0, kWhite);
      return 1;
    }
    if (xe == x0) {
      for (int y = y0 + 1; y <= ye; ++y) work.Set(x0, y, kWhite);
      return 2;
    }
    if (xe > x0) {
      for (int k = 1; k <= ye - y0; ++k) work.Set(x0 + k, y0 + k, kWhite);
      return 3;
    }
    for (int k = 1; k <= ye - y0; ++k) work.Set(x0 - k, y0 + k, kWhite);
    return 4;
  }
};

// ---- Area tracer

struct TAreaTracer {
  TPixels work;
  int32_t colour = 0;

  explicit TAreaTracer(const QImage& picture) : work(picture) {}

  // Outside the picture counts as black here and can resemble a dark trace colour, which is why
  // the run loops also check the bounds.
  bool Similar(int x, int y) const { return ColoursSimilar(colour, ForTest(work.At(x, y))); }

  // Gives a pixel that equals none of its four neighbours the colour of the nearest one. For
  // 0x646464 with 0xFFFFFF above (distance 465) and 0x505050 on the left (distance 60), the left
  // one beats the upper. It works in place, so the pixels above and to the left may already be
  // smoothed.
  void Smooth(int x, int y) {
    const int32_t c = work.At(x, y);
    const int32_t n[4] = {work.At(x, y - 1), work.At(x - 1, y), work.At(x + 1, y), work.At(x, y + 1)};
    for (int32_t m : n)
      if (m == c) return;
    int32_t best = ForTest(n[0]);
    int32_t bestDistance = ColourDistance(c, best);
    for (int k = 1; k < 4; ++k) {
      const int32_t d = ColourDistance(c, ForTest(n[k]));
      if (d < bestDistance) {
        bestDistance = d;
        best = ForTest(n[k]);
      }
    }
    work.Set(x, y, best);
  }

  // A thin line of the trace colour crosses the run at (x, y).
  bool Crossed(int x, int y) const {
    const bool ul = Similar(x - 1, y - 1), up = Similar(x, y - 1), ur = Similar(x + 1, y - 1);
    const bool ll = Similar(x - 1, y + 1), dn = Similar(x, y + 1), lr = Similar(x + 1, y + 1);
    // Just one opposite pair of the six neighbours above and below may be similar. A wider area
    // touching the run has more similar neighbours and does not count as a crossing.
    return (up && dn && !ul && !ur && !ll && !lr) || (ur && ll && !ul && !up && !dn && !lr) ||
           (ul && lr && !up && !ur && !ll && !dn);
  }

  void HorizontalRun(int x0, int y) {
    const int w = work.Width();
    int i = x0;
    while (i + 1 < w && Similar(i + 1, y)) ++i;
    // A run of one pixel is not recorded but keeps its colour for the vertical pass.
    if (i == x0) return;
    AddPixelVector(x0, y, i, y, 1, 0, colour);
    work.Set(x0, y, kWhite);
    for (int x = x0 + 1;; ++x) {
      const bool similar = Similar(x, y);
      // A crossed pixel stays coloured, so that VerticalRun can still follow the line through it.
      if (similar && !Crossed(x, y)) work.Set(x, y, kWhite);
      // x can reach w once: a dark colour then matches the outside, Set ignores the position, and
      // the bound ends the loop.
      if (!(x < w && similar)) break;
    }
  }

  // Unlike HorizontalRun, this records single pixels too and whitens crossings, since no later
  // pass would pick them up.
  void VerticalRun(int x, int y0) {
    const int h = work.Height();
    int i = y0;
    while (i + 1 < h && Similar(x, i + 1)) ++i;
    AddPixelVector(x, y0, x, i, 2, 0, colour);
    work.Set(x, y0, kWhite);
    for (int y = y0 + 1;; ++y) {
      const bool similar = Similar(x, y);
      if (similar) work.Set(x, y, kWhite);
      if (!(y < h && similar)) break;
    }
  }
};

}  // namespace

bool ColoursSimilar(int32_t a, int32_t b) {
  a = ForTest(a);
  b = ForTest(b);
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 23) return false;
  return true;
}

int32_t ColourDistance(int32_t a, int32_t b) {
  a = ForTest(a);
  b = ForTest(b);
  int32_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) sum += std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
  return sum;
}

bool TraceImageRuns(const QImage& picture) {
  TLineTracer t(picture);
  const int w = t.work.Width();
  const int h = t.work.Height();
  if (Bitmapstatus) Bitmapstatus->SetCaption("Bild vektorisieren");
  ClearPixelVectors();
  TRasterProgress progress;
  // Row 0 and column 0 never start a run.
  for (int y = 1; y <= h - 1; ++y) {
    if (!progress.Row(y, h)) return false;
    for (int x = 1; x <= w - 1; ++x) {
      const int32_t c = t.work.At(x, y);
      if (c == kWhite) continue;
      t.colour = c;
      int xe = x, ye = y;
      t.FindLongestRun(x, y, xe, ye);
      const uint8_t direction = t.EraseRun(x, y, xe, ye);
      const int64_t dx = x - xe, dy = y - ye;
      // The distance between the end pixels, cut to a whole number: a diagonal of four pixels has
      // dx = dy = 3 and gives 4, a single pixel 0.
      const auto length = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      AddPixelVector(x, y, xe, ye, direction, length, c);
    }
  }
  return gRasterAbort == 0;
}

bool TraceImageAreas(const QImage& picture) {
  TAreaTracer t(picture);
  const int w = t.work.Width();
  const int h = t.work.Height();
  RasterWindow().ShowLabel16("Vektoren erzeugen");
  ClearPixelVectors();
  if (Bitmapstatus) Bitmapstatus->SetCaption("Bild vektorisieren");
  TRasterProgress progress;
  auto show = [&](int p) { return progress.Show(p); };
  // Smoothing must be finished before the runs are traced, and horizontal runs come before
  // vertical ones, which take what is left. Halfway down, the three passes show 8, 50 and 82
  // percent.
  for (int y = 2; y <= h - 1; ++y) {
    if (!show(RoundToCell(static_cast<double>(y) / h * 33 / 2))) return false;
    for (int x = 2; x <= w - 1; ++x) t.Smooth(x, y);
  }
  for (int y = 2; y <= h - 1; ++y) {
    if (!show(RoundToCell(static_cast<double>(y) / h * 33 + 33))) return false;
    for (int x = 2; x <= w - 1; ++x) {
      const int32_t c = t.work.At(x, y);
      if (c == kWhite) continue;
      t.colour = c;
      t.HorizontalRun(x, y);
    }
  }
  for (int y = 2; y <= h - 1; ++y) {
    if (!show(RoundToCell(static_cast<double>(y) / h * 33 + 66))) return false;
    for (int x = 2; x <= w - 1; ++x) {
      const int32_t c = t.work.At(x, y);
      if (c == kWhite) continue;
      t.colour = c;
      t.VerticalRun(x, y);
    }
  }
  return gRasterAbort == 0;
}

int32_t VectoriseImage() {
  const int32_t image = gCurrentRasterImage;
  if (!IsPixelImage(image)) return 0;
  int32_t made = 0;
  {
    // The inner block ends this scope before the display is refreshed below, also after an
    // exception.
    const TPictureWorkScope busy;
    try {
      gCurrentObject = image;
      uint8_t transparency = 0;
      QImage picture;
      GetRasterImageBitmap(image, transparency, picture);
      picture = To24Bit(picture);
      if (!picture.isNull()) {
        if (Bitmapstatus) Bitmapstatus->Begin("Bild analysieren");
        gRasterAbort = 0;
        // How much of the picture is not white.
        const int w = picture.width();
        const int h = picture.height();
        int64_t coloured = 0;
        TRasterProgress progress;
        for (int y = 0; y < h && progress.Row(y, h); ++y) {
          const uint8_t* p = picture.constScanLine(y);
          for (int x = 0; x < w; ++x, p += 3)
            if (!(p[0] == 255 && p[1] == 255 && p[2] == 255)) ++coloured;
        }
        gBusy = 1;
        if (gRasterAbort == 0) {
          // In a 200 by 100 picture, 6000 coloured pixels make 30 percent and select the area
          // tracer; exactly 25 percent still goes to the line tracer.
          const double share = static_cast<double>(coloured) / (static_cast<double>(w) * h) * 100.0;
          const bool traced = share > 25 ? TraceImageAreas(picture) : TraceImageRuns(picture);
          // Set before the transfer, which is called after an aborted trace as well, with the runs
          // found so far still in the list.
          if (!traced) gRasterAbort = 1;
          made = OptimiseAndTransferVectors();
        }
        if (Bitmapstatus && gRasterAbort == 0) Bitmapstatus->Finish();
      }
    } catch (const std::bad_alloc&) {
      // Drops the partly filled list. This handler must stand before the one for std::exception,
      // from which bad_alloc derives.
      ClearPixelVectors();
      if (Bitmapstatus) Bitmapstatus->Finish();
      platform::ShowMessage(platform::MsgType::Error,
                            "Für die Vektorisierung reicht der Speicher nicht. Die Zeichnung bleibt, wie sie war.");
    } catch (const std::exception&) {
      ClearPixelVectors();
      if (Bitmapstatus) Bitmapstatus->Finish();
    }
  }
  // Reached after success, abort and caught exceptions alike; only an image that is no pixel image
  // returns earlier.
  Host().ebenenanzeige();
  SelectionChanged();
  Host().Figurzeichnen();
  return made;
}
