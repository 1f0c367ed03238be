// The frame cut-out, the partly-marked switch, the duplicate search, the
// group choice and "Eigenschaften ersetzen..." as the menus run them (see
// editmenu.h).
#include <QAction>
#include <QMenu>

#include "commands/framecommands.h"
#include "commands/layermaintenance.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/editmenu.h"
#include "state/commands.h"

namespace {

// The select button shows a red arrow while partly marked objects move along.
void ShowPartlyMarkedState(TFenster& w) {
  // The tick and the arrow are both set from gMovePartlyMarked, so callers run their command first
  // and call this afterwards.
  const bool on = gMovePartlyMarked == 1;
  if (QAction* item = w.HasAction("VerschiebenteilmarkierterObjekte1")
                          ? w.Action("VerschiebenteilmarkierterObjekte1")
                          : nullptr)
    item->setChecked(on);
  // The button's picture follows the property (commandicons.cpp).
  if (w.HasControl("Toolbutton9"))
    if (TToolButton* arrow = w.Button("Toolbutton9")) arrow->setProperty("glyph", on ? "pfeilrot" : "pfeilblau");
}

}  // namespace

// Runs only while Rahmenheraustrennen1 exists and is enabled, so the popup entries obey the same
// lock as that action. Afterwards the action is disabled; PartlyMarkedFromMenu can enable it
// again.
void FrameCutOutFromMenu(TFenster& w, bool cut) {
  QAction* frame = w.HasAction("Rahmenheraustrennen1") ? w.Action("Rahmenheraustrennen1") : nullptr;
  if (!frame || !frame->isEnabled()) return;
  FrameCutOutCommand(cut);
  ShowPartlyMarkedState(w);
  frame->setEnabled(false);
}

void PartlyMarkedFromMenu(TFenster& w) {
  TogglePartlyMarkedCommand();
  ShowPartlyMarkedState(w);
  // Both flags must be 1: a selection with gPartialMarking at 0 leaves the cut-out disabled.
  if (w.HasAction("Rahmenheraustrennen1"))
    w.Action("Rahmenheraustrennen1")->setEnabled(gSelectionPresent == 1 && gPartialMarking == 1);
}

void MoveCurrentLayerFromMenu(TFenster& w, bool subLayer) {
  MoveCurrentLayerCommand(subLayer);
  ShowPartlyMarkedState(w);
}

// ShowSearchProgress shows Label16 and HideSearchProgress hides only the gauge, so the label is
// taken away here once the search has returned.
void DuplicatesFromMenu(TFenster& w, TDuplicateKind kind) {
  FindDuplicatesCommand(kind);
  if (w.HasControl("Label16"))
    if (QWidget* label = w.Control("Label16")) label->hide();
}

void BuildFrameCommands(TFenster& w) {
  // Only a checkable action can carry the tick that ShowPartlyMarkedState sets.
  if (w.HasAction("VerschiebenteilmarkierterObjekte1"))
    w.Action("VerschiebenteilmarkierterObjekte1")->setCheckable(true);
  // Without the popup the tick still works, but no entries are added. Each call appends a new
  // pair, so call this once per window.
  if (!w.bereichpopup) return;
  struct TItem {
    const char* name;
    const char* caption;
    bool cut;
  };
  for (const TItem& item : {TItem{"Ausschneiden3", "&Ausschneiden", true}, TItem{"Kopieren3", "&Kopieren", false}}) {
    auto* a = new QAction(QString::fromUtf8(item.caption), w.bereichpopup);
    a->setObjectName(item.name);
    w.bereichpopup->addAction(a);
    // The lambda needs its own copy, because item refers to a temporary list that is gone when the
    // entry is clicked.
    const bool cut = item.cut;
    QObject::connect(a, &QAction::triggered, &w, [&w, cut] { FrameCutOutFromMenu(w, cut); });
  }
}
