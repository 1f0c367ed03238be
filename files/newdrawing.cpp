// A new, empty drawing. For now it empties the object store and activates
// layer 1; the files subsystem adds the rest of the new-drawing work.
#include "files/newdrawing.h"

#include "kernel/objectstore.h"
#include "mainwindow/currentattributes.h"

void NewDrawing() {
  if (gObjectCapacity > 0) ClearDrawing();
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
}
