// "Drehen:" of the texture panel (see texturepanel.h).
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "commands/catalogues.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/texturepanel.h"
#include "tools/areatool.h"

// Adds a spin box for the texture rotation to the texture panel, at most once and only if the
// panel exists with a box layout; its signals keep the box and gTextureRotation in step.
void BuildTextureTurnField(TFenster& w) {
  if (w.HasControl("FSpinEdit18") || !w.HasControl("Texturpanel")) return;
  QWidget* panel = w.Control("Texturpanel");
  auto* column = qobject_cast<QBoxLayout*>(panel->layout());
  if (!column) return;
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8("Drehen:"), panel));
  auto* turn = new QSpinBox(panel);
  turn->setObjectName("FSpinEdit18");
  turn->setRange(-270, 270);
  turn->setSingleStep(90);
  // Set before the signals are connected, so filling the field does not write gTextureRotation
  // back.
  turn->setValue(gTextureRotation);
  row->addWidget(turn);
  column->addLayout(row);
  w.AddControl(turn);
  // Every change sets the nearest quarter turn; leaving the field shows it.
  QObject::connect(turn, &QSpinBox::valueChanged, turn, [](int v) { gTextureRotation = RoundTextureRotation(v); });
  // Waiting until editing ends keeps half-typed numbers from being overwritten.
  QObject::connect(turn, &QSpinBox::editingFinished, turn, [turn] { turn->setValue(gTextureRotation); });
}
