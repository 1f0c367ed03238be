// Walls are merged again when their outline lines change: the object store
// only flags the layers concerned (gWallsChanged); the recalculation merges
// each flagged layer that holds walls.
#include <cstring>

#include "architecture/architecturetool.h"
#include "architecture/wallmerge.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "state/walls.h"

namespace {

// The layers that hold walls: a wall outline line that exists or that redo
// can bring back.
void LayersWithWalls(bool (&holds)[65]) {
  for (bool& h : holds) h = false;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gObjectKind[i] != kKindWallOutline) continue;
    const int8_t created = gCreatedStep[i];
    if (created < 1 || created > gRedoTop) continue;
    const uint8_t layer = GetLayer(i);
    if (layer >= 1 && layer <= 64) holds[layer] = true;
  }
}

}  // namespace

void RecalculateWalls() {
  bool holds[65];
  LayersWithWalls(holds);
  for (int layer = 1; layer <= 64; ++layer) {
    // A failing layer reports itself; the next ones are merged all the same.
    if (gWallsChanged[layer] == 1 && holds[layer]) Verschmelzen(static_cast<uint8_t>(layer));
    gWallsChanged[layer] = 0;
  }
}

void RecalculateWallsOfLayers(uint8_t first, uint8_t second) {
  uint8_t pending[65];
  std::memcpy(pending, gWallsChanged, sizeof pending);
  std::memset(gWallsChanged, 0, sizeof gWallsChanged);
  if (first >= 1 && first <= 64) gWallsChanged[first] = 1;
  if (second >= 1 && second <= 64) gWallsChanged[second] = 1;
  RecalculateWalls();
  // What other layers were waiting for stays flagged for the next full redraw.
  bool more = false;
  for (int layer = 1; layer <= 64; ++layer) {
    if (layer == first || layer == second || pending[layer] != 1) continue;
    gWallsChanged[layer] = 1;
    more = true;
  }
  if (more) gWallRecalcPending = 1;
}
