// The remaining option controls: the rotation of the user coordinate system
// (kdrehpanel), the menu switches of snapping and of the angle grid, the
// dimension-profile box, the area-label and level-mark controls of the
// measuring bar,
// the transparency slider of the image-mask bar and the pen box of the
// freehand bar.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include "annotation/dimstyledialog.h"
#include "kernel/geometry.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/settingspass.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/folders.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

const char* const kSnapButtons[] = {"ToolButton24", "ToolButton25", "ToolButton26",
                                    "ToolButton44", "ToolButton45", "ToolButton46",
                                    "ToolButton47", "ToolButton194", "ToolButton195"};

QHBoxLayout* SubPanel(TFenster& w, const char* bar, const char* name, QWidget*& panel) {
  QWidget* b = w.Control(bar);
  auto* barLayout = static_cast<QHBoxLayout*>(b->layout());
  panel = new QWidget(b);
  panel->setObjectName(name);
  auto* l = new QHBoxLayout(panel);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(3);
  barLayout->insertWidget(barLayout->count() - 1, panel);
  w.AddControl(panel);
  return l;
}

}  // namespace

void CoordinateRotationChanged(TFenster& w) {
  if (gOriginRotationGuard || !WindowAlive(w)) return;
  auto* field = qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit4"));
  if (!field) return;
  gCoordinateRotation = field->Value();
  if (gRotateGridToo == 1) gGridAngle = gCoordinateRotation;
  QAction* ruler = w.Action("Lineal1");
  if (gCoordinateRotation != 0.0f) {
    // Rulers along turned axes would be wrong: they go and stay off.
    if (gRulersShown && ruler) w.Lineal1Click(ruler);
    if (ruler) ruler->setEnabled(false);
  } else if (ruler) {
    ruler->setEnabled(true);
  }
  gPartialRedraw = 0;
  w.Figurzeichnen();
}

void Fangeneinaus1Click(TFenster& w) {
  gSnapEnabled = gSnapEnabled ? 0 : 1;
  const bool enabled = gSnapEnabled && (gSnapScopeActiveSubLayer || gSnapScopeActiveLayer || gSnapScopeAllLayers);
  for (const char* name : kSnapButtons)
    if (TToolButton* b = w.Button(name)) b->setEnabled(enabled);
}

void Winkelraster1Click(TFenster& w) {
  gAngleGridOn = gAngleGridOn ? 0 : 1;
  if (TToolButton* b = w.Button("ToolButton185")) b->setChecked(gAngleGridOn != 0);
}

std::string ImageMaskHint(int position) { return "Alphatransparenz " + std::to_string(5 * position) + "%"; }

void ShowMeasuringBarSettings(TFenster& w) {
  if (auto* box = qobject_cast<QCheckBox*>(w.Control("CheckBox17"))) box->setChecked(gPerimeterOn);
  if (auto* box = qobject_cast<QCheckBox*>(w.Control("CheckBox26")))
    box->setChecked(gPlasterDeductionOn);
  if (auto* field = qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit21")))
    field->SetValue(static_cast<float>(gPlasterThickness));
}

void BuildOriginAndToolControls(TFenster& w) {
  // Rotation of the user coordinate system.
  QWidget* panel = nullptr;
  QHBoxLayout* l = SubPanel(w, "Nullpunktpanel", "kdrehpanel", panel);
  auto* field = new TFSpinEdit(panel);
  field->setObjectName("FSpinEdit4");
  field->MinValue = -360;
  field->MaxValue = 360;
  field->Precision = 2;
  field->setFixedWidth(70);
  gOriginRotationGuard = 1;
  field->SetValue(gCoordinateRotation);
  gOriginRotationGuard = 0;
  l->addWidget(field);
  w.AddControl(field);
  WatchOptionFieldEntry(w, field);
  QObject::connect(field, &QLineEdit::textChanged, panel, [&w] { CoordinateRotationChanged(w); });
  field->OnExit = [&w](TFSpinEdit*) {
    if (!WindowAlive(w)) return;
    w.shortcutsein();
    gOptionFieldEditing = 0;
  };
  static const std::pair<const char*, int> kAngles[] = {
      {"SpeedButton8", -180}, {"SpeedButton5", -90}, {"SpeedButton6", -45},
      {"SpeedButton7", -30},  {"SpeedButton13", 0},  {"SpeedButton9", 30},
      {"SpeedButton10", 45},  {"SpeedButton11", 90}, {"SpeedButton12", 180}};
  for (const auto& [name, value] : kAngles) {
    auto* b = new QToolButton(panel);
    b->setObjectName(name);
    b->setText(QString::number(value));
    b->setToolTip(QString::number(value));
    b->setAutoRaise(true);
    l->addWidget(b);
    w.AddControl(b);
    const int v = value;
    QObject::connect(b, &QToolButton::clicked, panel, [field, v] { field->SetValue(static_cast<float>(v)); });
  }
  panel->hide();

  // Dimension profiles of the measuring bar (filled at the first show).
  QWidget* measure = w.Control("Messen1panel");
  auto* ml = static_cast<QHBoxLayout*>(measure->layout());
  auto* profiles = new QComboBox(measure);
  profiles->setObjectName("ComboBox21");
  profiles->setToolTip("Bemaßungsprofile");
  profiles->setFixedWidth(130);
  profiles->setFocusPolicy(Qt::ClickFocus);
  ml->insertWidget(ml->count() - 1, profiles);
  w.AddControl(profiles);
  // Choosing a profile makes it the current dimension style; a profile whose
  // file is gone changes nothing, and one whose file cannot be read changes
  // nothing either and names the file.
  QObject::connect(profiles, &QComboBox::activated, profiles, [&w, profiles](int index) {
    if (index < 0) return;
    const std::string file = DimensionProfilePath(profiles->itemText(index).toStdString());
    if (!ApplyDimensionProfile(file)) ReportUnreadableProfile(file);
    w.Zeichenflaeche()->setFocus();
  });
  // The running total of "Maße addieren", shown while that tool is armed.
  auto* sumLabel = new QLabel(QString::fromUtf8("Gesamtmaß:"), measure);
  sumLabel->setObjectName("maslabel");
  sumLabel->hide();
  ml->insertWidget(ml->count() - 1, sumLabel);
  w.AddControl(sumLabel);
  auto* sum = new QLineEdit("0", measure);
  sum->setObjectName("Masanzeige");
  sum->setFixedWidth(90);
  sum->setFocusPolicy(Qt::ClickFocus);
  sum->hide();
  ml->insertWidget(ml->count() - 1, sum);
  w.AddControl(sum);

  const auto addBox = [&](const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), measure);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::ClickFocus);
    box->hide();
    ml->insertWidget(ml->count() - 1, box);
    w.AddControl(box);
    return box;
  };
  const auto addField = [&](const char* name, const char* hint) {
    auto* number = new TFSpinEdit(measure);
    number->setObjectName(name);
    number->setToolTip(QString::fromUtf8(hint));
    number->Precision = 2;
    number->setFixedWidth(70);
    number->hide();
    ml->insertWidget(ml->count() - 1, number);
    w.AddControl(number);
    WatchOptionFieldEntry(w, number);
    number->OnExit = [&w](TFSpinEdit*) {
      if (!WindowAlive(w)) return;
      w.shortcutsein();
      gOptionFieldEditing = 0;
    };
    return number;
  };
  const auto addLabel = [&](const char* name, const std::string& text) {
    auto* label = new QLabel(QString::fromStdString(text), measure);
    label->setObjectName(name);
    label->hide();
    ml->insertWidget(ml->count() - 1, label);
    w.AddControl(label);
  };

  // The area label's switches, shown while mode 313 is armed: the perimeter
  // and the living area after the plaster ("Putzstärke" in centimetres,
  // 0 to 20). They are kept in the settings file.
  QCheckBox* perimeter = addBox("CheckBox17", "Umfang angeben");
  QObject::connect(perimeter, &QCheckBox::toggled, perimeter, [](bool on) { gPerimeterOn = on; });
  QCheckBox* plaster = addBox("CheckBox26", "Mit Putzabzug ");
  QObject::connect(plaster, &QCheckBox::toggled, plaster, [](bool on) { gPlasterDeductionOn = on; });
  TFSpinEdit* thickness = addField("FSpinEdit21", "Putzstärke");
  thickness->MinValue = 0;
  thickness->MaxValue = 20;
  QObject::connect(thickness, &QLineEdit::textChanged, thickness, [thickness] {
    gPlasterThickness = thickness->CheckValue(thickness->Value());
  });
  addLabel("Label72", "cm");
  ShowMeasuringBarSettings(w);

  // The level marks' controls of the measuring bar, shown while mode 314 or
  // 315 is armed: the reference-size box "Bezugsgröße" (in the drawing's
  // length unit, named by Label68) with its switches.
  addBox("CheckBox20", "Ursprung beibehalten");
  addBox("CheckBox21", "Bezugsgröße addieren");
  addField("FSpinEdit20", "Bezugsgröße")->SetValue(0.0f);
  addLabel("Label68", gUnitName);
  addBox("CheckBox22", "Ohne Maßlinie");

  // Transparency of the image masks.
  l = SubPanel(w, "Bitmappanel", "maskenpanel1", panel);
  l->addWidget(new QLabel("0%", panel));
  auto* alpha = new QSlider(Qt::Horizontal, panel);
  alpha->setObjectName("alphatrackbar");
  alpha->setRange(0, 20);
  alpha->setValue(10);
  alpha->setFixedWidth(90);
  alpha->setToolTip(QString::fromStdString(ImageMaskHint(10)));
  l->addWidget(alpha);
  l->addWidget(new QLabel("100%", panel));
  w.AddControl(alpha);
  QObject::connect(alpha, &QSlider::valueChanged, panel, [&w, alpha](int position) {
    alpha->setToolTip(QString::fromStdString(ImageMaskHint(position)));
    w.ProcessPendingMessages();
  });
  panel->hide();

  // The freehand pen: a box without a chosen item writes nothing.
  if (auto* pen = qobject_cast<QComboBox*>(w.Control("ComboBox34"))) {
    QObject::connect(pen, &QComboBox::activated, pen, [pen] {
      if (pen->currentIndex() >= 0) gFreehandPen = static_cast<uint8_t>(pen->currentIndex());
    });
  }
}
