// What the selection tool and its live preview ask of the main window, and
// the undo and redo commands, which also carry a sheet drag's shift of the
// views, sheets and origins.
#include <QButtonGroup>
#include <QWidget>

#include "editing/selectiontool.h"
#include "editing/transformpreview.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "architecture/architecturetool.h"
#include "mainwindow/Fenster_Unit.h"
#include "state/walls.h"
#include "mainwindow/redraw.h"
#include "platform/canvas.h"
#include "state/tools.h"
#include "state/view.h"

void TFenster::ShowVertexGrips() { ::ShowVertexGrips(); }
void TFenster::ToggleReferencePointMarker() { ::ToggleReferencePointMarker(); }

void TFenster::ShowBitmapWithFrame() {
  ShowOffscreenBitmap();
  RedrawFrameAndGrips();
}

void TFenster::ReleaseZoomButton() {
  TToolButton* b = Button("ToolButton7");
  if (!b) return;
  // An exclusive group keeps one button down: it lets go for the moment.
  QButtonGroup* group = b->group();
  const bool exclusive = group && group->exclusive();
  if (exclusive) group->setExclusive(false);
  b->setChecked(false);
  if (exclusive) group->setExclusive(true);
}

int32_t TFenster::ScreenPixelColour(int x, int y) {
  const platform::ColourRef c = PaintBoxCanvas().GetPixel(x, y);
  return c == platform::kInvalidColour ? 0 : static_cast<int32_t>(c);
}

void TFenster::DrawTransformPreview(double a, double b, double, double) {
  ::DrawTransformPreview(a, b);
}

// The walls of every layer are merged anew: an undone or redone step may
// have taken away or brought back wall lines.
static void RecalculateAllWalls() {
  for (int layer = 1; layer <= 64; ++layer) gWallsChanged[layer] = 1;
  RecalculateWalls();
}

void TFenster::Undo1Click() {
  if (UndoStepsAvailable() <= 0) return;
  clr();
  rahmenloeschen();
  SelectionChanged();
  gSingleObjectMode = 0;
  gInputPointCount = 0;
  const int step = gCurrentUndoStep;
  UndoStep();
  SheetDragUndone(step);
  RecalculateAllWalls();
  gPartialRedraw = 0;
  Figurzeichnen();
}

void TFenster::Redo1Click() {
  if (gCurrentUndoStep >= gRedoTop) return;
  clr();
  rahmenloeschen();
  SelectionChanged();
  gSingleObjectMode = 0;
  gInputPointCount = 0;
  RedoStep();
  SheetDragRedone(gCurrentUndoStep);
  RecalculateAllWalls();
  gPartialRedraw = 0;
  Figurzeichnen();
}

void TFenster::CycleMoveBaseKey() {
  if (gDrawingMode != 119 || gExpectPoint2 != 1) return;
  DrawSelectionToolRubberBand();
  gCrosshairX = gCrosshairY = -1;
  gCycleMoveBase = 1;
  ZeichenflaecheMouseMove(zeichenflaeche_, 0, gLastMouseX, gLastMouseY);
}
