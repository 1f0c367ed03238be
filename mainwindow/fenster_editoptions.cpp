// The option boxes of the edit panel and its transparency field.
#include "mainwindow/fenster_editoptions.h"

#include <QCheckBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>

#include <algorithm>

#include "editing/objectinfo.h"
#include "settings/dialogkit.h"
#include "kernel/editing.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"

namespace {

// The transparency field shows its value in white (unreadable on white)
// until the user enters or clicks it: a value that was not chosen for this
// selection does not look like its transparency.
class TTransparencyField : public QSpinBox {
 public:
  explicit TTransparencyField(QWidget* parent) : QSpinBox(parent) {}
  void Fresh() {
    setValue(0);
    SetTextColour(Qt::white);
  }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    SetTextColour(Qt::black);
    QSpinBox::focusInEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    SetTextColour(Qt::black);
    QSpinBox::mousePressEvent(e);
  }

 private:
  // The text is drawn by the field's line edit, which keeps a palette of its own.
  void SetTextColour(const QColor& c) {
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(lineEdit())}) {
      QPalette p = w->palette();
      p.setColor(QPalette::Text, c);
      w->setPalette(p);
    }
  }
};

// "Neue Transparenz zuweisen": the selected areas, curves and gradients take
// the field's transparency, as one undo step.
void AssignTransparency(TFenster& w) {
  auto* field = qobject_cast<QSpinBox*>(w.Control("SpinEdit3"));
  if (!field) return;
  ApplyTransparencyToSelection(PercentToTransparency(field->value()));
}

void AddTransparencyPanel(TFenster& w, QToolBar* bar) {
  if (w.HasControl("Pfeiltransparenzpanel")) return;
  // The tool bar governs the visibility of the widgets it holds: the panel
  // stands in a holder of its own, so that showing and hiding it works.
  auto* holder = new QWidget(bar);
  auto* holderRow = new QHBoxLayout(holder);
  holderRow->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(holder);
  holderRow->addWidget(panel);
  panel->setObjectName("Pfeiltransparenzpanel");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(2);
  row->addWidget(new QLabel(QString::fromUtf8("Transparenz:"), panel));
  auto* field = new TTransparencyField(panel);
  field->setObjectName("SpinEdit3");
  field->setRange(0, 100);
  row->addWidget(field);
  row->addWidget(new QLabel(QString::fromUtf8("%"), panel));
  auto* assign = new TToolButton(panel);
  assign->setObjectName("SpeedButton39");
  assign->setToolTip(QString::fromUtf8("Neue Transparenz zuweisen"));
  assign->setAutoRaise(true);
  assign->setFixedSize(22, 22);
  row->addWidget(assign);
  QObject::connect(assign, &QToolButton::clicked, &w, [&w] { AssignTransparency(w); });
  bar->addWidget(holder);
  panel->setVisible(false);
  w.AddControl(panel);
  w.AddControl(field);
  w.AddControl(assign);
}

// "Mit Hintergrund" and "Hintergrundfarbe" for the selected hatched polygons.
// They stand on the edit panel beside its tool bar, which would fold them
// into its overflow menu on a narrow screen.
void AddHatchBackgroundControls(TFenster& w, QToolBar* bar) {
  if (w.HasControl("CheckBox24")) return;
  QWidget* panel = bar->parentWidget();
  auto* panelRow = panel ? qobject_cast<QHBoxLayout*>(panel->layout()) : nullptr;
  if (!panelRow) return;
  auto* holder = new QWidget(panel);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  auto* box = new QCheckBox(QString::fromUtf8("Mit Hintergrund"), holder);
  box->setObjectName("CheckBox24");
  box->setToolTip(QString::fromUtf8("Hintergrund bei schraffierten Polygonen "));
  box->setFocusPolicy(Qt::NoFocus);
  row->addWidget(box);
  auto* colour = new QPushButton("X", holder);
  colour->setObjectName("hfpanel2");
  colour->setToolTip(QString::fromUtf8("Hintergrundfarbe"));
  colour->setFocusPolicy(Qt::NoFocus);
  colour->setFixedSize(22, 22);
  row->addWidget(colour);
  // Before the stretch that closes the panel's row.
  panelRow->insertWidget(std::max(0, panelRow->count() - 1), holder);
  box->hide();
  colour->hide();
  w.AddControl(box);
  w.AddControl(colour);
  QObject::connect(box, &QCheckBox::clicked, &w, [&w, box] {
    // Once the user has chosen, the box no longer offers "undecided".
    box->setTristate(false);
    ApplyHatchBackgroundToSelection(box->isChecked() ? 1 : 0);
    w.Figurzeichnen();
  });
  QObject::connect(colour, &QPushButton::clicked, &w, [&w, colour] {
    const QVariant chosen = colour->property("Colour");
    int32_t c = chosen.isValid() ? chosen.toInt() : 0xFFFFFF;
    if (!ChooseColour(c, &w)) return;
    dialogkit::PaintPanel(colour, c);
    colour->setText("");
    ApplyHatchBackgroundColourToSelection(c);
    w.Figurzeichnen();
  });
}

}  // namespace

void FollowSelectionWithHatchBackground(TFenster& w, bool areaShown, bool noSelection) {
  if (!w.HasControl("CheckBox24")) return;
  auto* box = qobject_cast<QCheckBox*>(&w.CheckedControl("CheckBox24"));
  QWidget& colour = w.CheckedControl("hfpanel2");
  if (noSelection) {
    box->hide();
    colour.hide();
    return;
  }
  if (!areaShown || gHatchedPolygonSelected != 1) return;
  box->setTristate(true);
  box->setCheckState(Qt::PartiallyChecked);
  box->show();
  colour.setProperty("Colour", QVariant());
  colour.setStyleSheet(QString());
  if (auto* b = qobject_cast<QPushButton*>(&colour)) b->setText("X");
  colour.show();
}

void AddEditPanelOptionBoxes(TFenster& w, QToolBar* bar) {
  if (!bar) return;
  const struct {
    const char* name;
    const char* caption;
  } boxes[] = {{"CheckBox18", "Gruppen mit Namen"}, {"CheckBox16", "Füllen mit doppelter Genauigkeit"}};
  // The boxes stand on the panel right after its tool bar: a tool bar would
  // show a widget of its own again whenever it lays itself out.
  QWidget* panel = bar->parentWidget();
  auto* panelRow = panel ? qobject_cast<QHBoxLayout*>(panel->layout()) : nullptr;
  int at = panelRow ? panelRow->indexOf(bar) + 1 : 0;
  for (const auto& b : boxes) {
    if (w.HasControl(b.name) || !panelRow) continue;
    auto* box = new QCheckBox(QString::fromUtf8(b.caption), panel);
    box->setObjectName(b.name);
    box->setFocusPolicy(Qt::NoFocus);
    panelRow->insertWidget(at++, box);
    box->setVisible(false);
    w.AddControl(box);
  }
  // "Zeichenstift ändern" and "Linienstil ändern" stand together on
  // Parameterpanel, which shows while there is a selection to change.
  if (panelRow && !w.HasControl("Parameterpanel")) {
    auto* parameters = new QWidget(panel);
    parameters->setObjectName("Parameterpanel");
    auto* row = new QHBoxLayout(parameters);
    row->setContentsMargins(0, 0, 0, 0);
    int place = -1;
    for (const char* name : {"ComboBox12", "ComboBox13"}) {
      if (!w.HasControl(name)) continue;
      QWidget* box = w.Control(name);
      if (place < 0) place = panelRow->indexOf(box);
      panelRow->removeWidget(box);
      row->addWidget(box);
    }
    panelRow->insertWidget(place < 0 ? at : place, parameters);
    parameters->setVisible(false);
    w.AddControl(parameters);
  }
  AddTransparencyPanel(w, bar);
  AddHatchBackgroundControls(w, bar);
}

void FollowSelectionWithTransparencyPanel(TFenster& w, bool selectionShown, bool single) {
  if (!w.HasControl("Pfeiltransparenzpanel")) return;
  QWidget& panel = w.CheckedControl("Pfeiltransparenzpanel");
  if (!selectionShown) {
    panel.hide();
    return;
  }
  const bool transparent = gGradientSelected == 1 || gFilledShapeSelected == 1;
  if (transparent && (single || gSelectionPresent == 1)) panel.show();
  if (auto* field = dynamic_cast<TTransparencyField*>(&w.CheckedControl("SpinEdit3"))) field->Fresh();
}
