// Duplicate finders ("Löschen aller doppelten"): lines, arcs and polygons
// that lie on top of an identical later object of their kind, and polygon
// entries that share one record. The earlier object of each pair is found
// (selected), the later one stays; on request the found objects are deleted
// in one undo step.
//
// The line finder groups the lines by their end points instead of comparing
// every pair: only lines with the same end points can match, and within such
// a group the outcome of the pairwise walk (later lines first, each removing
// the earlier lines it matches) follows from the directions and markers
// alone, so the result is the same as that of the walk over all pairs.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "kernel/editing.h"
#include "kernel/editing_records.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/duplicates.h"

namespace {

using namespace editing_records;

// Whether object i lies in the search range of the dialog.
bool InSearchRange(int32_t i, uint8_t range) {
  switch (range) {
    case 0: return true;
    case 1: return GetLayer(i) == gCurrentLayer;
    case 2: return GetLayer(i) == gCurrentLayer && GetSubLayer(i) == gCurrentSubLayer;
    default: return false;
  }
}

// The progress of a search in whole percent, shown only when it changes;
// the window handles its messages at each change.
class SearchProgress {
 public:
  explicit SearchProgress(int32_t total) : total_(total) { Host().ShowSearchProgress(0); }
  void At(int32_t done) {
    const int p = static_cast<int>(platform::Round(static_cast<double>(done) / total_ * 100.0));
    if (p == shown_) return;
    shown_ = p;
    Host().ShowSearchProgress(p);
    Host().ProcessPendingMessages();
  }

 private:
  int32_t total_;
  int shown_ = 0;
};

enum class FinderTexts { Lines, Objects };

// The common frame: clears the selection, runs the search (which selects what
// it finds and answers the count), reports, and deletes on Yes (after
// beforeDelete, when given).
template <typename Search>
void RunFinder(const char* status, FinderTexts texts, Search&& search,
               void (*beforeDelete)() = nullptr) {
  SelectionChanged();
  Host().rahmenloeschen();
  const int32_t n = gObjectCount;
  if (n == 0) return;
  Host().SetStatusText(status);
  SearchProgress progress(n);
  const int32_t found = search(progress);
  Host().HideSearchProgress();

  const bool lines = texts == FinderTexts::Lines;
  using platform::MsgButtons;
  using platform::MsgType;
  if (found == 0) {
    platform::ShowMessage(MsgType::Information,
                          lines ? "Es wurden keine doppelte Linien gefunden"
                                : "Es wurden keine doppelte Objekte gefunden",
                          MsgButtons::Ok);
    return;
  }
  std::string question;
  if (found == 1) {
    question = lines ? "Es wurde eine doppelte Linie gefunden. Soll diese Linie gelöscht werden?"
                     : "Es wurde ein doppeltes Objekt gefunden. Soll dieses Objekt gelöscht werden?";
  } else {
    question = "Es wurden " + std::to_string(found) +
               (lines ? " doppelte Linien gefunden. Sollen diese Linien nun gelöscht werden?"
                      : " doppelte Objekte gefunden. Sollen diese Objekte nun gelöscht werden?");
  }
  if (platform::ShowMessage(MsgType::Confirmation, question, MsgButtons::YesNo) ==
      platform::MsgResult::Yes) {
    if (beforeDelete) beforeDelete();
    gSelectionPresent = 1;
    DeleteSelectedWithUndo();
    DeselectAll();
    Host().Figurzeichnen();
    gSelectionPresent = 0;
    return;
  }
  // Kept: the found copies stay selected and are shown as the selection, so
  // that the user can look at them and act on them.
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  Host().Figurzeichnen();
}

// ---------------------------------------------------------------------------
// Lines

// A candidate line with its end points in a fixed order (the smaller point
// first), so that a line and its reverse share one key.
struct TLineKey {
  double ax, ay, bx, by;
  int32_t colour;
  int16_t style;
  uint8_t pen, subLayer, layer;
  uint8_t reversed;  // 1: the line runs from b to a
  uint8_t start, end;
  int32_t index;
};

// The key of line k; false for a line that is never a duplicate (style 40
// or more, or a coordinate that is no number and so equals nothing).
bool LineKeyOf(int32_t k, TLineKey& key) {
  const TLineRecord* r = LineOf(k);
  if (!r || r->LineStyle >= 40) return false;
  if (!std::isfinite(r->X1) || !std::isfinite(r->Y1) || !std::isfinite(r->X2) ||
      !std::isfinite(r->Y2))
    return false;
  // Adding 0.0 turns -0.0 into 0.0: the two compare equal and must share a key.
  const double x1 = r->X1 + 0.0, y1 = r->Y1 + 0.0, x2 = r->X2 + 0.0, y2 = r->Y2 + 0.0;
  key.reversed = std::tie(x2, y2) < std::tie(x1, y1) ? 1 : 0;
  key.ax = key.reversed ? x2 : x1;
  key.ay = key.reversed ? y2 : y1;
  key.bx = key.reversed ? x1 : x2;
  key.by = key.reversed ? y1 : y2;
  key.colour = r->Colour;
  key.style = r->LineStyle;
  key.pen = r->Pen;
  key.subLayer = r->SubLayer;
  key.layer = r->Layer;
  key.start = r->LineStart;
  key.end = r->LineEnd;
  key.index = k;
  return true;
}

// What two lines must share to be compared at all. With the check box on,
// the attributes compared in both directions belong to it.
bool SameGroup(const TLineKey& a, const TLineKey& b, bool parameters) {
  if (a.style != b.style || a.ax != b.ax || a.ay != b.ay || a.bx != b.bx || a.by != b.by)
    return false;
  return !parameters || (a.colour == b.colour && a.pen == b.pen && a.subLayer == b.subLayer &&
                         a.layer == b.layer);
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

uint64_t GroupHash(const TLineKey& k, bool parameters) {
  uint64_t h = Mix(Mix(Mix(Mix(static_cast<uint64_t>(k.style), Bits(k.ax)), Bits(k.ay)), Bits(k.bx)),
                   Bits(k.by));
  if (parameters) {
    h = Mix(h, static_cast<uint32_t>(k.colour));
    h = Mix(h, (uint64_t{k.pen} << 16) | (uint64_t{k.subLayer} << 8) | k.layer);
  }
  return h;
}

// Takes the duplicates of one group of lines with the same key, given the
// later lines first. Without the check box every line matches the latest
// one. With it, lines in the same direction always match, reversed ones only
// with the same markers: the latest line takes every earlier line of its
// direction and the reversed ones with its markers; of the rest, the latest
// takes all others.
template <typename Take>
void TakeGroupDuplicates(const std::vector<TLineKey>& group, bool parameters, Take&& take) {
  const TLineKey& t = group.front();
  bool otherKept = false;
  for (std::size_t m = 1; m < group.size(); ++m) {
    const TLineKey& k = group[m];
    const bool matchesLatest =
        !parameters || k.reversed == t.reversed || (k.start == t.start && k.end == t.end);
    if (matchesLatest || otherKept) {
      take(k.index);
    } else {
      otherKept = true;
    }
  }
}

struct TLineEntry {
  uint64_t hash;
  int32_t index;
};

int32_t SearchLines(SearchProgress& progress) {
  const bool parameters = gDuplicateIdenticalParametersOnly == 1;
  const uint8_t range = gDuplicateSearchRange;
  const int32_t n = gObjectCount;
  // Only lines with equal keys can match: the candidates are sorted by a hash
  // of their key (later lines first among equal hashes), and only runs of
  // equal hashes are looked at closely.
  std::vector<TLineEntry> entries;
  entries.reserve(static_cast<std::size_t>(n));
  for (int32_t k = 1; k <= n; ++k) {
    gMarked[k] = 0;
    if (gObjectKind[k] != kKindLine || !ObjectExists(k) || !InSearchRange(k, range)) continue;
    gMarked[k] = 1;
    TLineKey key;
    if (LineKeyOf(k, key)) entries.push_back({GroupHash(key, parameters), k});
    if ((k & 0xFFF) == 0) progress.At(k / 2);
  }
  std::sort(entries.begin(), entries.end(), [](const TLineEntry& a, const TLineEntry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.index > b.index;
  });
  progress.At(n * 3 / 4);

  int32_t found = 0;
  auto take = [&](int32_t i) {
    SetSelected(i, 1);
    gMarked[i] = 0;
    ++found;
  };
  std::vector<TLineKey> run;
  std::vector<std::vector<TLineKey>> groups;
  for (std::size_t g = 0; g < entries.size();) {
    std::size_t e = g + 1;
    while (e < entries.size() && entries[e].hash == entries[g].hash) ++e;
    if (e - g > 1) {
      // Split the run by the exact key (hashes may collide), keeping the order.
      groups.clear();
      for (std::size_t m = g; m < e; ++m) {
        TLineKey key;
        LineKeyOf(entries[m].index, key);
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
          return SameGroup(group.front(), key, parameters);
        });
        if (same == groups.end()) {
          groups.push_back({key});
        } else {
          same->push_back(key);
        }
      }
      for (const auto& group : groups) TakeGroupDuplicates(group, parameters, take);
    }
    g = e;
  }
  return found;
}

// ---------------------------------------------------------------------------
// Arcs

struct TArcValues {
  int32_t index;
  double cx, cy, r1, r2;
  float start, end, rotation;
};

bool ArcsMatch(const TArcValues& j, const TArcValues& i, bool parameters) {
  if (!(std::fabs(j.cx - i.cx) < 0.0001 && std::fabs(j.cy - i.cy) < 0.0001 &&
        std::fabs(j.r1 - i.r1) < 0.0001 && std::fabs(j.r2 - i.r2) < 0.001))
    return false;
  if (j.start != i.start || j.end != i.end || j.rotation != i.rotation) return false;
  const tbogendaten* a = ArcOf(j.index);
  const tbogendaten* b = ArcOf(i.index);
  if (a->LineStyle != b->LineStyle) return false;
  if (!parameters) return true;
  return a->Colour == b->Colour && a->Pen == b->Pen && a->SubLayer == b->SubLayer &&
         a->Layer == b->Layer;
}

int32_t SearchArcs(SearchProgress& progress) {
  const bool parameters = gDuplicateIdenticalParametersOnly == 1;
  const uint8_t range = gDuplicateSearchRange;
  const int32_t n = gObjectCount;
  // The arcs in table order; the pairs are compared over this list only.
  std::vector<TArcValues> arcs;
  for (int32_t k = 1; k <= n; ++k) {
    if (gObjectKind[k] != kKindArc || !ObjectExists(k) || !InSearchRange(k, range) || !ArcOf(k))
      continue;
    TArcValues v{};
    v.index = k;
    GetArcData(k, v.cx, v.cy, v.r1, v.r2, v.start, v.end, v.rotation);
    arcs.push_back(v);
  }
  int32_t found = 0;
  for (std::size_t j = arcs.size(); j-- > 1;) {
    progress.At(n - arcs[j].index);
    if (gSelected[arcs[j].index] == 1) continue;
    for (std::size_t i = j; i-- > 0;) {
      if (gSelected[arcs[i].index] == 1) continue;
      if (ArcsMatch(arcs[j], arcs[i], parameters)) {
        SetSelected(arcs[i].index, 1);
        ++found;
      }
    }
  }
  return found;
}

// ---------------------------------------------------------------------------
// Polygons

bool PolygonsMatch(int32_t j, int32_t i, bool parameters) {
  const Tpolygondaten* a = Area(j);
  const Tpolygondaten* b = Area(i);
  if (a->PointCount != b->PointCount) return false;
  for (std::size_t k = 0; k < a->PointCount; ++k)
    if (a->X[k] != b->X[k] || a->Y[k] != b->Y[k]) return false;
  if (!parameters) return true;
  const TFillBlock& f = a->Fill;
  const TFillBlock& g = b->Fill;
  if (a->Colour != b->Colour || f.FillColour != g.FillColour || a->Pen != b->Pen ||
      a->LineStyle != b->LineStyle || f.Alpha != g.Alpha || f.Outline != g.Outline ||
      f.TextureNumber != g.TextureNumber || a->Layer != b->Layer || a->SubLayer != b->SubLayer)
    return false;
  // The hatch is always compared: a hatched and a plain polygon look
  // different whatever their texture.
  if (f.HatchName != g.HatchName) return false;
  if (!f.HatchName.empty() && f.HatchAngle != g.HatchAngle) return false;
  if (f.TextureNumber != 0 && f.TextureSize != g.TextureSize) return false;
  return true;
}

int32_t SearchPolygons(SearchProgress& progress) {
  const bool parameters = gDuplicateIdenticalParametersOnly == 1;
  const uint8_t range = gDuplicateSearchRange;
  const int32_t n = gObjectCount;
  std::vector<int32_t> polygons;
  for (int32_t k = 1; k <= n; ++k) {
    if (gObjectKind[k] == kKindPolygon && ObjectExists(k) && InSearchRange(k, range) && Area(k))
      polygons.push_back(k);
  }
  int32_t found = 0;
  for (std::size_t j = polygons.size(); j-- > 1;) {
    progress.At(n - polygons[j]);
    if (gSelected[polygons[j]] == 1) continue;
    for (std::size_t i = j; i-- > 0;) {
      if (gSelected[polygons[i]] == 1) continue;
      if (PolygonsMatch(polygons[j], polygons[i], parameters)) {
        SetSelected(polygons[i], 1);
        ++found;
      }
    }
  }
  return found;
}

// ---------------------------------------------------------------------------
// Polygon entries sharing one record

int32_t SearchSharedRecords(SearchProgress& progress) {
  const int32_t n = gObjectCount;
  // The latest entry of each record keeps it; every earlier one is found.
  std::unordered_map<int32_t, int32_t> latest;
  int32_t found = 0;
  for (int32_t j = n; j >= 1; --j) {
    progress.At(n - j);
    if (gObjectKind[j] != kKindPolygon || !ObjectExists(j) || gSelected[j] == 1) continue;
    if (latest.emplace(gRecordIndex[j], j).second) continue;
    SetSelected(j, 1);
    ++found;
  }
  return found;
}

// Gives every selected polygon entry that shares its record with another
// entry a record of its own, so that deleting it (and the undo history
// freeing it later) never frees the record the other entry still uses.
void UnshareSelectedRecords() {
  std::unordered_map<int32_t, int32_t> users;
  for (int32_t i = 1; i <= gObjectTotal; ++i)
    if (IsPolygonKind(gObjectKind[i])) ++users[gRecordIndex[i]];
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1 || gObjectKind[i] != kKindPolygon) continue;
    const int32_t slot = gRecordIndex[i];
    if (users[slot] < 2 || !gPolygonPool.Holds(slot)) continue;
    try {
      const Tpolygondaten copy = gPolygonPool[slot];
      const int32_t own = gPolygonPool.Acquire();
      gPolygonPool[own] = copy;
      gRecordIndex[i] = own;
      --users[slot];
    } catch (...) {
      // Without memory for a copy the entry is not deleted at all.
      gSelected[i] = 0;
    }
  }
}

}  // namespace

void FindDuplicatedLines() {
  RunFinder("Doppelte Linien suchen...", FinderTexts::Lines, SearchLines);
}

void FindDuplicatedArcs() {
  RunFinder("Doppelte Kreise und Ellipsen suchen...", FinderTexts::Objects, SearchArcs);
}

void FindDuplicatedPolygons() {
  RunFinder("Doppelte Polygone suchen...", FinderTexts::Objects, SearchPolygons);
}

void FindIdenticalObjects() {
  RunFinder("Doppelte Objekte suchen...", FinderTexts::Objects, SearchSharedRecords,
            UnshareSelectedRecords);
}
