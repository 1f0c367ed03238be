// A new, empty drawing: the store emptied, one layer with one sub-layer,
// both current and shown, one sheet, and drawing information that holds
// only the day the drawing was started.
#include "files/newdrawing.h"

#include "files/projektdaten_unit.h"

#include "state/layers.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "render/titleblock.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/sheets.h"

void ResetSheets() {
  gSheetCount = 1;
  gCurrentSheet = 1;
  for (int k = 2; k <= kSheetTableSize; ++k) gSheetNames[k].clear();
  gSheetNames[1] = "Blatt 1";
  gSheets[1] = {gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight};
  Host().RefreshSheetMenu();
}

void NewDrawing() {
  // A new drawing has no file yet: "Zeichnung &speichern" stays off.
  gSaveCommandEnabled = 0;
  if (gObjectCapacity > 0) {
    ClearUndoHistory();
    ClearDrawing();
  }
  for (int layer = 1; layer <= 64; ++layer) {
    gLayerNames[layer].clear();
    gActiveSubLayer[layer] = 0;
    gLayerShown[layer] = 0;
    gLayerScale[layer] = 0;  // 0: the layer uses the drawing scale
    for (int sub = 1; sub <= 64; ++sub) {
      gSubLayerNames[layer][sub].clear();
      gSubLayerShown[layer][sub] = 0;
    }
  }
  gLayerNames[1] = gLabelLayerPrefix + "1";
  gSubLayerNames[1][1] = gLabelSubLayerPrefix + "1";
  gActiveSubLayer[1] = 1;
  gLayerShown[1] = 1;
  gSubLayerShown[1][1] = 1;
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  // The views, textures and hatch names of the old drawing do not belong to
  // the new one: the next save would write them into it.
  Host().ClearStoredViews();
  ClearDrawingLists();
  ResetSheets();
  // The title block of the new drawing knows the day it was started and
  // nothing of the drawing before it.
  ClearTitleBlock();
  gTitleBlockTable[kRowProjectDate][1] = TitleBlockDateText(TitleBlockToday());
}
