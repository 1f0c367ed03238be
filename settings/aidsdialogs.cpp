// The snap, grid and selection-scope dialogs (see aidsdialogs.h).
#include "settings/aidsdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "platform/numbers.h"
#include "settings/dialogkit.h"
#include "settings/numberinput.h"
#include "state/settings.h"
#include "state/snap.h"

using namespace dialogkit;

namespace {

// Three modal dialogs edit the program-wide drawing-aid settings. Each fills its fields from the
// globals in FormShow, which showEvent runs before the window appears, and writes them back only
// in OKClick, so cancelling leaves the settings as they were. In between, click handlers enable or
// disable the fields that depend on a switch. The grid dialog also converts its spacings between
// sheet millimetres and real units and keeps the Y field equal to X for a square grid; its
// filling_ flag mutes these handlers while FormShow loads the fields.
template <class D>
void OkCancelHelp(D* d, QVBoxLayout* main, int topic) {
  AddOkCancelHelp(d, main, topic, {"Button1", "Button2", "Button3"}, d->Button1, d->Button2,
                  d->Button3, [d] { d->OKClick(); });
}

// Rounds to four decimals: 12.34567 becomes 123456.7, then 123457, then 12.3457.
double Round4(double v) { return static_cast<double>(platform::Round(v * 10000)) / 10000; }

// Real size in the drawing's unit per sheet millimetre.
double RealPerMm() { return gUnitFactor * gDrawingScale; }

}  // namespace

bool SnapButtonsEnabled() {
  return gSnapEnabled && (gSnapScopeActiveSubLayer || gSnapScopeActiveLayer || gSnapScopeAllLayers);
}

// ---------------------------------------------------------------------------
// Snap

TFangendialog::TFangendialog(QWidget* parent) : QDialog(parent) {
  setObjectName("fangendialog");
  setWindowTitle(U("Fangen"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* onOff = new QHBoxLayout;
  RadioButton1 = Radio(this, "RadioButton1", "eingeschaltet");
  RadioButton2 = Radio(this, "RadioButton2", "ausgeschaltet");
  onOff->addWidget(RadioButton1);
  onOff->addWidget(RadioButton2);
  main->addLayout(onOff);
  // clicked reports only the user's clicks, not setChecked, so FormShow has to call SwitchClick
  // itself.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { SwitchClick(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { SwitchClick(); });
  auto* radius = new QHBoxLayout;
  edit1 = Spin(this, "edit1", 1, 20, 0, 1);
  edit1->OnExit = [](TFSpinEdit* e) { NormaliseNumberInput(e, 1, 20); };
  radius->addWidget(new QLabel(U("Fangradius:"), this));
  radius->addWidget(edit1);
  radius->addWidget(new QLabel(U("Pixel"), this));
  main->addLayout(radius);
  GroupBox1 = Group(this, "GroupBox1", "Fangen auf");
  auto* scopes = new QVBoxLayout(GroupBox1);
  Scope[0] = Check(GroupBox1, "CheckBox1", "der aktiven Unterebene");
  Scope[1] = Check(GroupBox1, "CheckBox2", "sichtbaren Unterebenen der aktiven Ebene");
  Scope[2] = Check(GroupBox1, "CheckBox3", "allen sichtbaren Ebenen");
  for (QCheckBox* c : Scope) scopes->addWidget(c);
  main->addWidget(GroupBox1);
  OkCancelHelp(this, main, kSnapHelpTopic);
}

void TFangendialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFangendialog::FormShow() {
  (gSnapEnabled ? RadioButton1 : RadioButton2)->setChecked(true);
  edit1->SetValue(gSnapRadius);
  Scope[0]->setChecked(gSnapScopeActiveSubLayer != 0);
  Scope[1]->setChecked(gSnapScopeActiveLayer != 0);
  Scope[2]->setChecked(gSnapScopeAllLayers != 0);
  SwitchClick();
}

// Disabled boxes keep their ticks and the radius keeps its text, and OKClick stores them even
// while snapping is off; switching it on again brings back the same choice.
void TFangendialog::SwitchClick() {
  const bool on = RadioButton1->isChecked();
  for (QCheckBox* c : Scope) c->setEnabled(on);
  SetFieldEnabled(edit1, on);
}

void TFangendialog::OKClick() {
  gSnapEnabled = RadioButton1->isChecked() ? 1 : 0;
  double r = FieldReal(edit1);
  if (r < 0) r = 0;
  // The radius is stored in an int8_t, which ends at 127. A text such as 300 that still stands in
  // the field is therefore stored as 127 instead of wrapping round.
  if (r > 127) r = 127;
  gSnapRadius = static_cast<int8_t>(platform::Round(r));
  // All three scopes may be off: that is stored as it is, and SnapButtonsEnabled then returns
  // false even with snapping on.
  gSnapScopeActiveSubLayer = Scope[0]->isChecked() ? 1 : 0;
  gSnapScopeActiveLayer = Scope[1]->isChecked() ? 1 : 0;
  gSnapScopeAllLayers = Scope[2]->isChecked() ? 1 : 0;
  accept();
}

// ---------------------------------------------------------------------------
// Grid

TRasterdialog::TRasterdialog(QWidget* parent) : QDialog(parent) {
  setObjectName("rasterdialog");
  setWindowTitle(U("Rastereinstellungen"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edit2 = Spin(this, "edit2", 0.0001f, 1000000, 4, 0.5f);
  edit4 = Spin(this, "edit4", 0.01f, 1000000, 4, 0.5f);
  edit1 = Spin(this, "edit1", -180, 180, 2, 1);
  edit3 = Spin(this, "edit3", 0, 90, 2, 1);
  // Normalises first and mirrors second, so that with a square grid the Y field takes over the
  // normalised text.
  edit2->OnExit = [this](TFSpinEdit* e) {
    NormaliseNumberInput(e, 0.00001, 1000000);
    XChanged();
  };
  edit4->OnExit = [](TFSpinEdit* e) { NormaliseNumberInput(e, 0.00001, 1000000); };
  edit1->OnExit = [](TFSpinEdit* e) { NormaliseNumberInput(e, -180, 180); };
  // textChanged also fires when the program changes the text, so filling the field in FormShow
  // ends up in XChanged too; filling_ stops it there.
  connect(edit2, &QLineEdit::textChanged, this, [this] { XChanged(); });
  UnitLabels[0] = Label(this, "Label3", "mm");
  UnitLabels[1] = Label(this, "Label4", "mm");
  grid->addWidget(new QLabel(U("X-Abstand:"), this), 0, 0);
  grid->addWidget(edit2, 0, 1);
  grid->addWidget(UnitLabels[0], 0, 2);
  grid->addWidget(new QLabel(U("Y-Abstand:"), this), 1, 0);
  grid->addWidget(edit4, 1, 1);
  grid->addWidget(UnitLabels[1], 1, 2);
  CheckBox1 = Check(this, "CheckBox1", "Maßstabsabhängig");
  CheckBox2 = Check(this, "CheckBox2", "Quadratisches Raster");
  CheckBox3 = Check(this, "CheckBox3", "Drehen");
  grid->addWidget(CheckBox1, 2, 0, 1, 3);
  grid->addWidget(CheckBox2, 3, 0, 1, 3);
  grid->addWidget(CheckBox3, 4, 0);
  grid->addWidget(edit1, 4, 1);
  grid->addWidget(new QLabel(U("Grad"), this), 4, 2);
  main->addLayout(grid);
  QGroupBox* angle = Group(this, "GroupBox2", "Winkelraster");
  auto* a = new QGridLayout(angle);
  CheckBox4 = Check(angle, "CheckBox4", "benutzen");
  CheckBox5 = Check(angle, "CheckBox5", "&auch bei gefangenen Punkten benutzen");
  CheckBox6 = Check(angle, "CheckBox6", "&Längenraster verwenden ");
  a->addWidget(CheckBox4, 0, 0, 1, 3);
  a->addWidget(new QLabel(U("Schrittweite:"), angle), 1, 0);
  a->addWidget(edit3, 1, 1);
  a->addWidget(new QLabel(U("Grad"), angle), 1, 2);
  a->addWidget(CheckBox5, 2, 0, 1, 3);
  a->addWidget(CheckBox6, 3, 0, 1, 3);
  main->addWidget(angle);
  // These four react to the user's clicks only. FormShow therefore sets the enabled state of the
  // dependent fields itself.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { ScaleDependentClick(); });
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { SquareClick(); });
  connect(CheckBox3, &QCheckBox::clicked, this, [this] { RotateClick(); });
  connect(CheckBox4, &QCheckBox::clicked, this, [this] { AngleGridClick(); });
  OkCancelHelp(this, main, kGridHelpTopic);
}

void TRasterdialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TRasterdialog::FormShow() {
  // Must be set before the first SetValue and cleared after the last one. Otherwise XChanged could
  // copy the new X text into the Y field on the strength of a square tick that has not been
  // refreshed yet.
  filling_ = true;
  Button1->setFocus();
  const QString unit = QString::fromStdString(gUnitName);
  edit1->SetValue(gGridAngle);
  // The rotation has no switch of its own among the settings: an angle other than 0 means it is
  // on.
  CheckBox3->setChecked(gGridAngle != 0);
  SetFieldEnabled(edit1, gGridAngle != 0);
  // The globals hold sheet millimetres in both modes; only the display differs. With a unit factor
  // of 0.001 and a scale of 100 one millimetre stands for 0.1 units, so a stored spacing of 5
  // shows as 0.5 when scale dependent and as 5 when fixed.
  const double f = gGridFixedSize ? 1.0 : RealPerMm();
  edit2->SetValue(static_cast<float>(gGridSpacingX * f));
  edit4->SetValue(static_cast<float>(gGridSpacingY * f));
  CheckBox1->setChecked(!gGridFixedSize);
  for (QLabel* l : UnitLabels) l->setText(gGridFixedSize ? QString("mm") : unit);
  // Squareness is not stored either but read from equal spacings. The exact comparison works
  // because OKClick assigns the X spacing itself to Y when the box is ticked.
  const bool square = gGridSpacingX == gGridSpacingY;
  CheckBox2->setChecked(square);
  SetFieldEnabled(edit4, !square);
  CheckBox4->setChecked(gAngleGridOn != 0);
  edit3->SetValue(gAngleGridStep);
  CheckBox5->setChecked(gAngleGridOnSnapped != 0);
  CheckBox6->setChecked(gLengthGridOn != 0);
  // Works although filling_ is still set, since AngleGridClick does not test it. SquareClick and
  // RotateClick do and would return at once, which is why edit4 and edit1 are enabled directly
  // above.
  AngleGridClick();
  filling_ = false;
}

// Switches the unit of the typed spacings without changing their size on the sheet: at 0.1 units
// per millimetre a 5 becomes 0.5 when the box is ticked, and 5 again when it is cleared.
void TRasterdialog::ScaleDependentClick() {
  if (filling_) return;
  const bool on = CheckBox1->isChecked();
  for (QLabel* l : UnitLabels) l->setText(on ? QString::fromStdString(gUnitName) : QString("mm"));
  // A factor of 0 would wipe out the value in one direction and divide by zero in the other; 1.0
  // leaves the number as it is. OKClick uses the same substitute, so both agree.
  const double f = RealPerMm() != 0 ? RealPerMm() : 1.0;
  auto convert = [&](TFSpinEdit* e) {
    const double v = FieldReal(e);
    e->SetValue(static_cast<float>(Round4(on ? v * f : v / f)));
  };
  convert(edit2);
  // For a square grid Y needs no conversion of its own: XChanged copies the converted X text.
  if (!CheckBox2->isChecked()) convert(edit4);
  XChanged();
}

void TRasterdialog::SquareClick() {
  if (filling_) return;
  const bool square = CheckBox2->isChecked();
  SetFieldEnabled(edit4, !square);
  // Clearing the tick later leaves this copy in the Y field as the starting value for editing.
  if (square) edit4->setText(edit2->text());
}

void TRasterdialog::RotateClick() {
  if (filling_) return;
  const bool on = CheckBox3->isChecked();
  SetFieldEnabled(edit1, on);
  // OKClick reads the angle field without looking at the box, so the 0 written here is what turns
  // the rotation off.
  if (!on) edit1->setText("0");
}

void TRasterdialog::AngleGridClick() {
  const bool on = CheckBox4->isChecked();
  SetFieldEnabled(edit3, on);
  CheckBox5->setEnabled(on);
  CheckBox6->setEnabled(on);
}

void TRasterdialog::XChanged() {
  if (filling_ || !CheckBox2->isChecked()) return;
  // Copies the text rather than the value, so Y follows X keystroke by keystroke, even through
  // half-typed numbers.
  if (edit4->text() != edit2->text()) edit4->setText(edit2->text());
}

void TRasterdialog::OKClick() {
  gGridAngle = static_cast<float>(FieldReal(edit1));
  const bool scaled = CheckBox1->isChecked();
  // Undoes the factor of FormShow to get back to sheet millimetres: 0.5 units at 0.1 per
  // millimetre are stored as 5.
  const double f = scaled && RealPerMm() != 0 ? RealPerMm() : 1.0;
  gGridFixedSize = scaled ? 0 : 1;
  gGridSpacingX = FieldReal(edit2) / f;
  // Takes the stored X spacing instead of reading edit4, so that both are exactly equal and
  // FormShow finds the grid square next time.
  gGridSpacingY = CheckBox2->isChecked() ? gGridSpacingX : FieldReal(edit4) / f;
  // Has to follow the assignments above so that the call finds the new angle and spacings; the
  // angle grid values are still the old ones at this point.
  if (gSnapToGrid) Host().Figurzeichnen();
  accept();
  // accept() hides the dialog but does not destroy it, so its fields can still be read here, and
  // exec() returns to the caller only after this method has ended.
  gAngleGridOn = CheckBox4->isChecked() ? 1 : 0;
  gAngleGridStep = static_cast<float>(FieldReal(edit3));
  gAngleGridOnSnapped = CheckBox5->isChecked() ? 1 : 0;
  gLengthGridOn = CheckBox6->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Selection scope

TAuswahldialog::TAuswahldialog(QWidget* parent) : QDialog(parent) {
  setObjectName("Auswahldialog");
  setWindowTitle(U("Auswahl"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  GroupBox1 = Group(this, "GroupBox1", "Auswahl möglich auf");
  auto* scopes = new QVBoxLayout(GroupBox1);
  Scope[0] = Check(GroupBox1, "CheckBox1", "der aktiven Unterebene ");
  Scope[1] = Check(GroupBox1, "CheckBox2", "sichtbaren Unterebenen der aktiven Ebene");
  Scope[2] = Check(GroupBox1, "CheckBox3", "allen sichtbaren Ebenen");
  for (QCheckBox* c : Scope) scopes->addWidget(c);
  main->addWidget(GroupBox1);
  CheckBox4 = Check(this, "CheckBox4", "Ebene / Unterebene aktivieren beim Anklicken eines Objektes");
  CheckBox5 = Check(this, "CheckBox5",
                    "bei \"Auswahl aller sichtbaren\" oder \"nach Eigenschaft\" nicht anwenden");
  main->addWidget(CheckBox4);
  main->addWidget(CheckBox5);
  // The first scope box needs no handler, because ScopeClick does not depend on it.
  connect(Scope[1], &QCheckBox::clicked, this, [this] { ScopeClick(); });
  connect(Scope[2], &QCheckBox::clicked, this, [this] { ScopeClick(); });
  OkCancelHelp(this, main, kSelectionScopeHelpTopic);
}

void TAuswahldialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TAuswahldialog::FormShow() {
  Scope[0]->setChecked(gSelectScopeActiveSubLayer != 0);
  Scope[1]->setChecked(gSelectScopeActiveLayer != 0);
  Scope[2]->setChecked(gSelectScopeAllLayers != 0);
  CheckBox4->setChecked(gActivateLayerOnPick != 0);
  CheckBox5->setChecked(gSelectScopeExemptSelectAll != 0);
  // setChecked does not emit clicked, so CheckBox4 gets its enabled state from this call.
  ScopeClick();
}

void TAuswahldialog::ScopeClick() {
  // Available only while both wider scopes are off. A disabled box keeps its tick, and OKClick
  // stores that tick all the same.
  CheckBox4->setEnabled(!Scope[1]->isChecked() && !Scope[2]->isChecked());
}

void TAuswahldialog::OKClick() {
  gSelectScopeActiveSubLayer = Scope[0]->isChecked() ? 1 : 0;
  gSelectScopeActiveLayer = Scope[1]->isChecked() ? 1 : 0;
  gSelectScopeAllLayers = Scope[2]->isChecked() ? 1 : 0;
  gActivateLayerOnPick = CheckBox4->isChecked() ? 1 : 0;
  gSelectScopeExemptSelectAll = CheckBox5->isChecked() ? 1 : 0;
  accept();
}

// ---------------------------------------------------------------------------
// Entry points

bool RunSnapDialog() {
  TFangendialog d;
  // The settings are already written when exec() returns Accepted, so the caller needs nothing
  // from the dialog, which ends with this function.
  return d.exec() == QDialog::Accepted;
}

bool RunGridDialog() {
  TRasterdialog d;
  return d.exec() == QDialog::Accepted;
}

bool RunSelectionScopeDialog() {
  TAuswahldialog d;
  // Escape and the close box end in reject() and give false, like the cancel button.
  return d.exec() == QDialog::Accepted;
}
