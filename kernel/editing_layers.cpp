// Moving objects between layers: the selection taken to the current layer
// (sub-layers mapped by number or by name), and the renumbering of the
// layer and sub-layer bytes after a layer or sub-layer has been deleted.
#include <QString>
#include <string>

#include "state/layers.h"
#include "kernel/editing.h"
#include "kernel/editing_records.h"
#include "kernel/objectstore.h"
#include "state/attributes.h"

namespace {

using namespace editing_records;

// The name of sub-layer s of layer l; empty for numbers outside 1..64.
const std::string& SubLayerName(int l, int s) {
  static const std::string kNone;
  if (l < 1 || l > 64 || s < 1 || s > 64) return kNone;
  return gSubLayerNames[l][s];
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::compare(QString::fromStdString(a), QString::fromStdString(b),
                          Qt::CaseInsensitive) == 0;
}

// The sub-layer of target layer T that object i, now on sub-layer s of layer
// L0, goes to when sub-layers are mapped by name.
uint8_t MappedSubLayer(int32_t i, int L0, int s, int T) {
  const std::string& oldName = SubLayerName(L0, s);
  if (s >= 1 && s <= 64 && gSubLayerNames[T][s] == oldName) return static_cast<uint8_t>(s);
  // Lines (every line kind) find their sub-layer without regard to case.
  const bool ignoreCase = IsLineKind(gObjectKind[i]);
  int k = 1;
  for (;;) {
    const std::string& name = gSubLayerNames[T][k];
    if (ignoreCase ? SameNameIgnoringCase(name, oldName) : name == oldName)
      return static_cast<uint8_t>(k);
    if (k == 64) return 64;
    if (gSubLayerNames[T][k + 1].empty()) break;
    ++k;
  }
  // Created in the first empty slot, so that the next object of that name finds it.
  const int j = k + 1;
  gSubLayerNames[T][j] = oldName;
  return static_cast<uint8_t>(j);
}

}  // namespace

void MoveSelectionToCurrentLayer(uint8_t mode) {
  if (mode > 1 || gObjectCount == 0) return;
  const int T = gCurrentLayer;
  if (T < 1 || T > 64) return;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    if (mode == 0) {
      VisitRecord(i, [](auto& r) {
        r.Layer = gCurrentLayer;
        r.SubLayer = gCurrentSubLayer;
      });
      continue;
    }
    int L0 = 0, s = 0;
    if (!VisitRecord(i, [&](auto& r) {
          L0 = r.Layer;
          s = r.SubLayer;
        }))
      continue;
    const uint8_t target = MappedSubLayer(i, L0, s, T);
    VisitRecord(i, [&](auto& r) {
      r.Layer = static_cast<uint8_t>(T);
      r.SubLayer = target;
    });
  }
}

void RenumberLayersAfterDeletion(uint8_t deletedLayer) {
  if (gObjectCount == 0) return;
  // Hidden undo copies too: undo must bring them back onto the renumbered layer.
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    VisitRecord(i, [&](auto& r) {
      if (r.Layer > deletedLayer) --r.Layer;
    });
  }
}

void RenumberSubLayersAfterDeletion(uint8_t deletedSubLayer) {
  if (gObjectCount == 0) return;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (GetLayer(i) != gCurrentLayer) continue;
    VisitRecord(i, [&](auto& r) {
      if (r.SubLayer > deletedSubLayer) --r.SubLayer;
    });
  }
}
