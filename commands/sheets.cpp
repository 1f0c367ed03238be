// The sheets: the transfer between the table and the active sheet, the sheet
// menu items, activation (which keeps the active sheet centred in the
// workspace by moving the world) and the new, edit and delete commands.
#include "commands/sheets.h"

#include <QAction>
#include <QCoreApplication>
#include <QObject>
#include <utility>
#include <vector>

#include "commands/layercommands.h"
#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/commands.h"
#include "state/drawing.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"

namespace {

QObject* gSheetItemOwner = nullptr;
QAction* gSheetItems[kUserSheetLimit + 1] = {};

void EnsureSheetItems() {
  if (gSheetItems[1]) return;
  if (!gSheetItemOwner) gSheetItemOwner = new QObject(QCoreApplication::instance());
  CreateSheetMenuItems(gSheetItemOwner);
}

void SetCommandEnabled(const char* name, bool enabled) {
  if (!gMenuItemLookup) return;
  if (QAction* item = gMenuItemLookup(name)) item->setEnabled(enabled);
}

// "&Aktuelles Blatt", its delete and edit commands need a second sheet;
// "&Neues Blatt..." needs a free slot.
void EnableSheetCommands() {
  const bool several = gSheetCount > 1;
  for (const char* name : {"AktuellesBlatt1", "AktuellesBlattlschen1", "AktuellesBlattbearbeiten1"})
    SetCommandEnabled(name, several);
  SetCommandEnabled("NeuesBlatt1", gSheetCount < kUserSheetLimit);
}

void CheckCurrentSheetItem() {
  EnsureSheetItems();
  for (int k = 1; k <= kUserSheetLimit; ++k) gSheetItems[k]->setChecked(k == gCurrentSheet);
}

bool ValidSheet(int k) { return k >= 1 && k <= gSheetCount && k <= kSheetTableSize; }

int32_t CentredLeft() {
  return static_cast<int32_t>(platform::Round(gWorkspaceWidth / 2.0 - gSheetWidth / 2.0));
}
int32_t CentredTop() {
  return static_cast<int32_t>(platform::Round(gWorkspaceHeight / 2.0 - gSheetHeight / 2.0));
}

// Moves every table entry (hidden undo copies too, each record once,
// construction lines included) by (dx, dy): the objects keep their place on
// every sheet, and an undo never brings back an object displaced. The
// marking rectangle moves along.
void ShiftEveryEntry(double dx, double dy) {
  const int32_t n = gObjectCount;
  // Everything moves: the spatial index is built anew at its next query
  // instead of being told of each object.
  if (n > 0) NoteObjectTableReordered();
  // Lines, most of a drawing, are moved here with their own record-once
  // flags (kept between calls, so a large drawing meets no fresh memory);
  // the other kinds go through the move routine.
  static std::vector<uint8_t> lineMoved;
  lineMoved.assign(static_cast<std::size_t>(gLinePool.Capacity()) + 1, 0);
  bool restart = true;
  for (int32_t i = 1; i <= n; ++i) {
    if (IsLineKind(gObjectKind[i])) {
      const int32_t slot = gRecordIndex[i];
      if (!gLinePool.Holds(slot) || std::exchange(lineMoved[static_cast<std::size_t>(slot)], 1) != 0)
        continue;
      editing::MarkWallChanged(i);
      TLineRecord& r = gLinePool[slot];
      r.X1 += dx;
      r.Y1 += dy;
      r.X2 += dx;
      r.Y2 += dy;
      continue;
    }
    if (FirstEntryOfRecord(i, restart)) editing::MoveObject(i, dx, dy, true);
    restart = false;
  }
  gMarkRectX1 += dx;
  gMarkRectX2 += dx;
  gMarkRectY1 += dy;
  gMarkRectY2 += dy;
}

}  // namespace

void getblatt() {
  if (gCurrentSheet < 1 || gCurrentSheet > kSheetTableSize) return;
  const TSheetRecord& s = gSheets[gCurrentSheet];
  gSheetLeft = s.Left;
  gSheetTop = s.Top;
  gSheetWidth = s.Width;
  gSheetHeight = s.Height;
}

void setblatt() {
  if (gCurrentSheet < 1 || gCurrentSheet > kSheetTableSize) return;
  gSheets[gCurrentSheet] = {gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight};
  if (gCurrentSheet > kUserSheetLimit) return;
  try {
    SheetMenuItem(gCurrentSheet)->setText(QString::fromStdString(SheetCaption(gCurrentSheet)));
  } catch (...) {
    // The caption is only a view of the table; the table entry is stored.
  }
}

std::string SheetCaption(int k) {
  if (k < 1 || k > kSheetTableSize) return {};
  return gSheetNames[k] + "     " + std::to_string(gSheets[k].Width) + " * " +
         std::to_string(gSheets[k].Height);
}

void CreateSheetMenuItems(QObject* owner) {
  for (int k = 1; k <= kUserSheetLimit; ++k) {
    auto* item = new QAction(owner);
    item->setObjectName(QString("Blatt%1").arg(k));
    item->setCheckable(true);
    item->setVisible(false);
    QObject::connect(item, &QAction::triggered, item, [k] { blattaktivierenClick(k); });
    gSheetItems[k] = item;
  }
  QObject::connect(owner, &QObject::destroyed, [] {
    for (QAction*& item : gSheetItems) item = nullptr;
  });
}

QAction* SheetMenuItem(int k) {
  EnsureSheetItems();
  return k >= 1 && k <= kUserSheetLimit ? gSheetItems[k] : nullptr;
}

void RefreshSheetMenuItems() {
  EnsureSheetItems();
  const bool several = gSheetCount > 1;
  for (int k = 1; k <= kUserSheetLimit; ++k) {
    QAction* item = gSheetItems[k];
    const bool used = k <= gSheetCount && !gSheetNames[k].empty();
    item->setText(used ? QString::fromStdString(SheetCaption(k)) : QString());
    item->setVisible(used && several);
    item->setChecked(k == gCurrentSheet);
  }
  EnableSheetCommands();
}

void blattaktivierenClick(int k) {
  if (!ValidSheet(k)) return;
  gCurrentSheet = k;
  CheckCurrentSheetItem();
  getblatt();
  const int32_t cx = CentredLeft(), cy = CentredTop();
  if (gSheetLeft != cx || gSheetTop != cy) {
    const int32_t dx = gSheetLeft - cx, dy = gSheetTop - cy;
    ShiftEveryEntry(-dx, -dy);
    gSelectionMinX -= dx;
    gSelectionMaxX -= dx;
    gSelectionMinY -= dy;
    gSelectionMaxY -= dy;
    gUserOriginX -= dx;
    gUserOriginY -= dy;
    gGridOriginX -= dx;
    gGridOriginY -= dy;
    for (int v = 1; v <= kViewSlots; ++v) {
      if (gViewNames[v].empty()) continue;
      gViews[v].OriginX -= dx;
      gViews[v].OriginY -= dy;
    }
    for (int s = 1; s <= gSheetCount && s <= kSheetTableSize; ++s) {
      gSheets[s].Left -= dx;
      gSheets[s].Top -= dy;
    }
    gSheetLeft = gSheets[k].Left;
    gSheetTop = gSheets[k].Top;
  }
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void NeuesBlatt1Click() {
  // Every slot the user can fill is in use: the command is disabled then,
  // and it never overwrites the current sheet.
  if (gSheetCount >= kUserSheetLimit) {
    EnableSheetCommands();
    return;
  }
  gSheetDialogMode = 1;
  std::string name = "Blatt " + std::to_string(gSheetCount + 1);
  if (!gSheetOptionsDialog || !gSheetOptionsDialog(name)) return;
  ++gSheetCount;
  gSheetNames[gSheetCount] = name;
  gCurrentSheet = gSheetCount;
  setblatt();
  RefreshSheetMenuItems();
  // The sheets are saved with the drawing.
  gDrawingChanged = 1;
}

void AktuellesBlattbearbeiten1Click() {
  if (!ValidSheet(gCurrentSheet)) return;
  gSheetDialogMode = 1;
  std::string name = gSheetNames[gCurrentSheet];
  if (!gSheetOptionsDialog || !gSheetOptionsDialog(name)) return;
  gSheetNames[gCurrentSheet] = name;
  setblatt();
  RefreshSheetMenuItems();
  gDrawingChanged = 1;
}

void AktuellesBlattlschen1Click() {
  // The last sheet stays: its delete command is disabled.
  if (gSheetCount <= 1 || !ValidSheet(gCurrentSheet)) return;
  const int cur = gCurrentSheet;
  bool inView = false;
  for (int v = 1; v <= kViewSlots; ++v)
    if (!gViewNames[v].empty() && gViews[v].Sheet == cur) inView = true;
  if (inView &&
      platform::ShowMessage(platform::MsgType::Confirmation,
                            "Das Blatt wird in einer Ansicht verwendet, trotzdem löschen?",
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  for (int v = 1; v <= kViewSlots; ++v) {
    uint8_t& sheet = gViews[v].Sheet;
    if (sheet == cur) sheet = 1;
    else if (sheet > cur) --sheet;
  }
  for (int i = cur; i < kSheetTableSize; ++i) {
    gSheetNames[i] = gSheetNames[i + 1];
    gSheets[i] = gSheets[i + 1];
  }
  gSheetNames[kSheetTableSize].clear();
  gSheets[kSheetTableSize] = {};
  --gSheetCount;
  if (gCurrentSheet > gSheetCount) gCurrentSheet = gSheetCount;
  RefreshSheetMenuItems();
  blattaktivierenClick(gCurrentSheet);
  gDrawingChanged = 1;
}
