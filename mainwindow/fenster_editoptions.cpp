// The option boxes of the edit panel.
#include "mainwindow/fenster_editoptions.h"

#include <QCheckBox>
#include <QToolBar>

#include "mainwindow/Fenster_Unit.h"

void AddEditPanelOptionBoxes(TFenster& w, QToolBar* bar) {
  if (!bar) return;
  const struct {
    const char* name;
    const char* caption;
  } boxes[] = {{"CheckBox18", "Gruppen mit Namen"}, {"CheckBox16", "Füllen mit doppelter Genauigkeit"}};
  for (const auto& b : boxes) {
    if (w.HasControl(b.name)) continue;
    auto* box = new QCheckBox(QString::fromUtf8(b.caption), bar);
    box->setObjectName(b.name);
    box->setFocusPolicy(Qt::NoFocus);
    // The panel shows and hides the box itself.
    bar->addWidget(box);
    box->setVisible(false);
    w.AddControl(box);
  }
}
