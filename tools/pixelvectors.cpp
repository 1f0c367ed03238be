// Pixel vector list, merge passes and transfer onto the drawing.
#include "tools/pixelvectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"
#include "tools/bitmapstatus.h"
#include "tools/rasterops.h"
#include "tools/rasterwindow.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// nearbyint follows the current rounding mode, by default halves to even, so 12.5 gives 12 and
// 13.5 gives 14.
int RoundToPixel(double v) { return static_cast<int>(std::nearbyint(v)); }

// What a pass looks for: the direction of its vectors, the reference values
// A and B taken from vector i, and the position test of a candidate k.
struct TVectorPass {
  uint8_t direction;
  int base;  // progress at the pass's start
  bool byEnd;  // pass 2 tests and replaces the candidate's end
  // A and B from vector i.
  void Reference(const TPixelVector& v, int pass, int32_t& a, int32_t& b) const {
    // The fixed part of the step to the neighbouring row or column is added here, the variable
    // part in Offsets. In pass 1 a run from (2,5) to (6,5) gives A = 6 and B = 6, so a candidate
    // has to start at (6,6) or (7,6).
    switch (pass) {
      case 1: a = v.x2; b = v.y2 + 1; break;
      case 2: a = v.x1; b = v.y1 + 1; break;
      case 3: a = v.x2 + 1; b = v.y2; break;
      case 4: a = v.x2 - 1; b = v.y2; break;
      default: a = v.x2; b = v.y2; break;
    }
  }
};

// Indexed by the pass number itself, which is why entry 0 is a filler. Passes that share a
// direction look for continuations to different sides.
constexpr TVectorPass kPasses[9] = {{0, 0, false},  {1, 0, false},  {1, 12, true},
                                    {2, 25, false}, {2, 37, false}, {3, 50, false},
                                    {3, 62, false}, {4, 75, false}, {3, 87, false}};

// The x and y offsets from (A, B) a candidate's tested point may have.
void Offsets(int pass, int (&dx)[2], int& nx, int (&dy)[2], int& ny) {
  // Two choices per axis are assumed first; a pass that allows one value lowers nx or ny to 1, and
  // the second element of that array then stays unset and must not be read.
  nx = 2;
  ny = 2;
  dx[0] = 0;
  dy[0] = 0;
  switch (pass) {
    case 1: dx[1] = 1; ny = 1; break;
    case 2: dx[1] = -1; ny = 1; break;
    // Vertical runs continue in the neighbouring column, which Reference has already chosen, so x
    // has one value while y may be level with the end or one below it.
    case 3:
    case 4: nx = 1; dy[1] = 1; break;
    case 5: dx[1] = 1; dy[1] = 1; break;
    case 6: dx[1] = 1; dy[1] = -1; break;
    case 7: dx[1] = -1; dy[1] = 1; break;
    default: dx[1] = -1; dy[1] = -1; break;
  }
}

bool PositionMatches(int pass, const TPixelVector& k, int32_t a, int32_t b) {
  const int32_t x = kPasses[pass].byEnd ? k.x2 : k.x1;
  const int32_t y = kPasses[pass].byEnd ? k.y2 : k.y1;
  int dx[2], dy[2], nx = 0, ny = 0;
  Offsets(pass, dx, nx, dy, ny);
  bool xOk = false, yOk = false;
  // x and y are tested independently, so with two offsets on both axes four cells match, among
  // them (A, B) itself.
  for (int m = 0; m < nx; ++m) xOk = xOk || x == a + dx[m];
  for (int m = 0; m < ny; ++m) yOk = yOk || y == b + dy[m];
  return xOk && yOk;
}

bool Qualifies(int pass, const TPixelVector& i, const TPixelVector& k, int32_t a, int32_t b) {
  // The lengths may differ by at most 2: 7 and 9 pixels join, 7 and 10 do not. TakeOver leaves
  // length alone, so in a chain each run is compared with the length of the run before it, not
  // with the joined total.
  return !k.merged && k.direction == kPasses[pass].direction && k.colour == i.colour &&
         PositionMatches(pass, k, a, b) && std::abs(k.length - i.length) < 3;
}

// The later vector k survives and grows over i; the caller then marks i as merged. Because k comes
// later in the list, the pass reaches it as i in its turn and can carry the chain on. In pass 2 k
// keeps its own start and receives the end of i, so the joined vector runs from lower left to
// upper right.
void TakeOver(int pass, const TPixelVector& i, TPixelVector& k) {
  if (kPasses[pass].byEnd) {
    k.x2 = i.x2;
    k.y2 = i.y2;
  } else {
    k.x1 = i.x1;
    k.y1 = i.y1;
  }
}

// The progress and the vector count while a pass runs.
class TPassDisplay {
 public:
  explicit TPassDisplay(int pass) : pass_(pass) {}
  // Before vector i of n.
  void Before(int64_t i, int64_t n) {
    const double share = pass_ == 8 ? 50.0 : 8.0;
    // With a share of 8 a pass adds up to 12.5 percent to its base: halfway through pass 2 that is
    // 12 + 6.25, shown as 18.
    const int p = kPasses[pass_].base + RoundToPixel(static_cast<double>(i) / n * 100.0 / share);
    // Window messages are handled here just when the rounded percentage changes, which keeps the
    // cost per vector low.
    if (p == last_) return;
    last_ = p;
    if (pass_ <= 2) {
      if (Bitmapstatus && Bitmapstatus->isVisible()) Bitmapstatus->anzeige->setValue(p);
    } else if (pass_ >= 6) {
      RasterWindow().ShowGauge(p);
    } else {
      return;
    }
    Host().ProcessPendingMessages();
  }
  // After the candidates of an examined vector.
  void After(bool merges) {
    // The label is renewed at the earliest on the 27th examined vector, and then on the next one
    // that merges, since the count shown changes with merges.
    if (merges && examined_ > 25) {
      if (Bitmapstatus)
        Bitmapstatus->Label3->setText(QString::number(
            static_cast<qlonglong>(gPixelVectors.size()) - gMergedVectorCount));
      Host().ProcessPendingMessages();
      examined_ = 0;
    } else {
      ++examined_;
    }
  }

 private:
  int pass_;
  int last_ = -1;
  int examined_ = 0;
};

// Neighbour cells can lie at -1; masked to 20 bits that becomes 1048575, far beyond any picture
// coordinate, so it meets no real cell. The top byte of the colour is dropped, which does no harm
// as Qualifies compares the full values again.
uint64_t CellKey(int32_t colour, int32_t x, int32_t y) {
  // Colour 24 bits, x and y 20 bits each: pictures stay below 32768 pixels a side.
  return (static_cast<uint64_t>(static_cast<uint32_t>(colour) & 0xFFFFFFu) << 40) ^
         (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0xFFFFFu) << 20) ^
         (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0xFFFFFu));
}

}  // namespace

void ClearPixelVectors() {
  gPixelVectors.clear();
  // clear alone keeps the capacity; this asks for the memory back as well.
  gPixelVectors.shrink_to_fit();
  gMergedVectorCount = 0;
}

void AddPixelVector(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t direction,
                    int32_t length, int32_t colour) {
  // Grows by half, but by at least 1000 entries: 1000, 2000, 3000, then 4500. Growing moves the
  // elements, so no reference into the list may be held across this call.
  if (gPixelVectors.size() == gPixelVectors.capacity())
    gPixelVectors.reserve(gPixelVectors.capacity() + std::max<std::size_t>(1000, gPixelVectors.capacity() / 2));
  gPixelVectors.push_back({x1, y1, x2, y2, direction, length, colour, false});
}

void RunMergePassPairwise(int pass) {
  std::vector<TPixelVector>& v = gPixelVectors;
  const int64_t n = static_cast<int64_t>(v.size());
  TPassDisplay display(pass);
  // Written as i + 1 < n because the last vector has no later candidate; an empty list skips the
  // loop too.
  for (int64_t i = 0; i + 1 < n; ++i) {
    display.Before(i + 1, n);
    TPixelVector& vi = v[static_cast<std::size_t>(i)];
    if (vi.direction == kPasses[pass].direction && !vi.merged) {
      int32_t a = 0, b = 0;
      kPasses[pass].Reference(vi, pass, a, b);
      bool merges = false;
      for (int64_t k = i + 1; k < n; ++k) {
        TPixelVector& vk = v[static_cast<std::size_t>(k)];
        if (!Qualifies(pass, vi, vk, a, b)) continue;
        TakeOver(pass, vi, vk);
        // Several candidates can take over the same vi, yet it is counted once, so list size minus
        // count stays the number of vectors left.
        if (!vi.merged) ++gMergedVectorCount;
        vi.merged = true;
        merges = true;
      }
      display.After(merges);
    }
    // Tested after a vector's joins are complete, so an abort leaves no vector half joined.
    if (gRasterAbort != 0) return;
  }
}

void RunMergePass(int pass) {
  std::vector<TPixelVector>& v = gPixelVectors;
  const int64_t n = static_cast<int64_t>(v.size());
  const uint8_t direction = kPasses[pass].direction;
  const bool byEnd = kPasses[pass].byEnd;
  // The candidates of the pass by colour and tested cell. An entry whose
  // vector has moved to another cell since is skipped when it is read.
  std::unordered_map<uint64_t, std::vector<int32_t>> cells;
  auto keyOf = [byEnd](const TPixelVector& p) {
    return byEnd ? CellKey(p.colour, p.x2, p.y2) : CellKey(p.colour, p.x1, p.y1);
  };
  for (int64_t k = 0; k < n; ++k) {
    const TPixelVector& p = v[static_cast<std::size_t>(k)];
    if (p.direction == direction && !p.merged) cells[keyOf(p)].push_back(static_cast<int32_t>(k));
  }
  int dx[2], dy[2], nx = 0, ny = 0;
  Offsets(pass, dx, nx, dy, ny);
  TPassDisplay display(pass);
  std::vector<int32_t> found;
  for (int64_t i = 0; i + 1 < n; ++i) {
    display.Before(i + 1, n);
    TPixelVector& vi = v[static_cast<std::size_t>(i)];
    if (vi.direction == direction && !vi.merged) {
      int32_t a = 0, b = 0;
      kPasses[pass].Reference(vi, pass, a, b);
      found.clear();
      for (int mx = 0; mx < nx; ++mx)
        for (int my = 0; my < ny; ++my) {
          auto it = cells.find(CellKey(vi.colour, a + dx[mx], b + dy[my]));
          if (it == cells.end()) continue;
          // Matches are gathered before anything is joined, because the joins below add to cells
          // and could invalidate the iterator and the bucket being read. Qualifies checks the
          // present position, which drops outdated entries.
          for (int32_t k : it->second)
            if (k > i && Qualifies(pass, vi, v[static_cast<std::size_t>(k)], a, b)) found.push_back(k);
        }
      // Ascending order is the order of the pairwise pass. A vector can be entered twice in one
      // cell when a join leaves its tested point there, hence the removal of duplicates.
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
      for (int32_t k : found) {
        TPixelVector& vk = v[static_cast<std::size_t>(k)];
        TakeOver(pass, vi, vk);
        // The tested point of vk has moved with the join, so it is entered under its new cell for
        // later vectors to find.
        cells[keyOf(vk)].push_back(k);
      }
      if (!found.empty()) {
        vi.merged = true;
        ++gMergedVectorCount;
      }
      display.After(!found.empty());
    }
    if (gRasterAbort != 0) return;
  }
}

void MergePixelVectors() {
  // Clears an earlier abort, unlike OptimiseAndTransferVectors, which respects one. The merge
  // count is not reset here.
  gRasterAbort = 0;
  for (int pass = 1; pass <= 8 && gRasterAbort == 0; ++pass) RunMergePass(pass);
}

int32_t OptimiseAndTransferVectors() {
  if (Bitmapstatus) {
    Bitmapstatus->SetCaption("Vektoren optimieren");
    Bitmapstatus->Label3->setText(QString::number(static_cast<qlonglong>(gPixelVectors.size())));
    Bitmapstatus->Label2->show();
    Bitmapstatus->Label3->show();
    Bitmapstatus->anzeige->setValue(0);
  }
  const TPictureWorkScope busy;
  gMergedVectorCount = 0;
  RasterWindow().EnableStatusTimers(false);
  // An abort before the passes (during the tracing) holds as well.
  for (int pass = 1; pass <= 8 && gRasterAbort == 0; ++pass) RunMergePass(pass);
  RasterWindow().EnableStatusTimers(true);
  RasterWindow().wartecursor(1);

  int32_t made = 0;
  const int32_t image = gCurrentRasterImage;
  if (gRasterAbort == 0 && IsPixelImage(image) && !gPixelVectors.empty()) {
    double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0;
    uint8_t transparency = 0;
    QImage bitmap;
    GetRasterImage(image, p1x, p1y, p2x, p2y, p3x, p3y, transparency, bitmap);
    // At least 1, so that the divisions below hold for an empty bitmap too.
    const int w = std::max(1, bitmap.width());
    const int h = std::max(1, bitmap.height());
    // Each pixel position goes through the image's three corners, so that a
    // turned or mirrored image gets its lines where it shows them.
    const double rowX = (p2x - p1x) / w, rowY = (p2y - p1y) / w;
    const double colX = (p3x - p1x) / h, colY = (p3y - p1y) / h;
    BeginUndoStep();
    RasterWindow().SetStatusPanelText("Vektoren übertragen");
    RasterWindow().ShowGauge(0);
    RasterWindow().ShowLabel16("0 Objekte");
    const int16_t savedStyle = gCurrentLineStyle;
    // A style of 0 or less is replaced by 1 while the lines are made; the user's value returns
    // after the loop.
    if (gCurrentLineStyle <= 0) gCurrentLineStyle = 1;
    const int64_t count = static_cast<int64_t>(gPixelVectors.size());
    int last = 0;
    for (int64_t i = 1; i <= count; ++i) {
      const int p = RoundToPixel(static_cast<double>(i) / count * 100.0);
      if (p != last) {
        last = p;
        RasterWindow().ShowGauge(p);
        RasterWindow().ShowLabel16(std::to_string(made) + " Vektoren");
        Host().ProcessPendingMessages();
      }
      const TPixelVector& v = gPixelVectors[static_cast<std::size_t>(i - 1)];
      if (v.merged) continue;
      if (!AddLine(v.colour, 0, 0, 0, 0)) continue;
      // Read straight after AddLine, as the new line is addressed by the object count; another
      // object added in between would shift it.
      const int32_t line = gObjectCount;
      SetCreatedStep(line, gCurrentUndoStep);
      SetDeletedStep(line, 0);
      // The line is created with zero coordinates and gets its real end points here, both through
      // the same mapping.
      SetLinePoints(line, p1x + v.x1 * rowX + v.y1 * colX, p1y + v.x1 * rowY + v.y1 * colY,
                    p1x + v.x2 * rowX + v.y2 * colX, p1y + v.x2 * rowY + v.y2 * colY);
      ++made;
    }
    gCurrentLineStyle = savedStyle;
  }
  RasterWindow().wartecursor(0);
  RasterWindow().HideGauge();
  RasterWindow().HideLabel16();
  if (Bitmapstatus) {
    Bitmapstatus->Label2->hide();
    Bitmapstatus->Label3->hide();
    if (gRasterAbort == 0) Bitmapstatus->Finish();
  }
  // Reached after an abort as well, so the next vectorisation starts with an empty list and a
  // count of 0.
  ClearPixelVectors();
  return made;
}
