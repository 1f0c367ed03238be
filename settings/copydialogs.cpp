// The multiple-copy dialogs (see copydialogs.h).
#include "settings/copydialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "kernel/geometry.h"
#include "platform/numbers.h"
#include "settings/dialogkit.h"
#include "settings/numberinput.h"
#include "state/multicopy.h"
#include "state/settings.h"

using namespace dialogkit;

namespace {

// Scale of the offsets: the current layer's, else the drawing's.
double OffsetScale() {
  // The result is a divisor in the OKClick methods, so a scale of 0 is replaced by 1.
  const double s = EffectiveScale(0);
  return s != 0 ? s : 1.0;
}
// Also a divisor for the typed offsets; with 1.0 in place of 0 they pass through unchanged by the
// unit.
double UnitFactor() { return gUnitFactor != 0 ? gUnitFactor : 1.0; }

// The field's own range starts at 1, while leaving it normalises to normMin..normMax; the matrix
// dialog passes 0 as the lower end. Two characters at most keep typed counts within 99.
TFSpinEdit* CountField(QWidget* parent, const char* name, double normMin, double normMax) {
  TFSpinEdit* f = Spin(parent, name, 1, 99, 0, 1);
  f->setMaxLength(2);
  f->OnExit = [normMin, normMax](TFSpinEdit* e) { NormaliseNumberInput(e, normMin, normMax); };
  return f;
}

// An offset field: its own range is set on show; leaving it normalises to
// +-1000 x unit factor x drawing scale.
TFSpinEdit* OffsetField(QWidget* parent, const char* name) {
  TFSpinEdit* f = Spin(parent, name, -1000, 1000, 4, 0.5f);
  f->OnExit = [](TFSpinEdit* e) {
    // Computed each time the field is left, not when it is built, so the limit follows the unit
    // and scale valid at that moment.
    const double limit = 1000 * gUnitFactor * gDrawingScale;
    NormaliseNumberInput(e, -limit, limit);
  };
  return f;
}

void SetOffsetRange(TFSpinEdit* f) {
  // 1000 sheet millimetres expressed in real units: with a unit factor of 0.001 and a scale of 50
  // the field runs from -50 to 50.
  const double limit = 1000 * gUnitFactor * OffsetScale();
  f->MinValue = static_cast<float>(-platform::Round(limit));
  f->MaxValue = static_cast<float>(platform::Round(limit));
}

void Row(QGridLayout* grid, int row, QWidget* parent, const char* caption, QWidget* field, QLabel* unit) {
  grid->addWidget(new QLabel(U(caption), parent), row, 0);
  grid->addWidget(field, row, 1);
  if (unit) grid->addWidget(unit, row, 2);
}

// The OK button only runs the dialog's OKClick, which has to call accept() itself to close. The
// three button members are assigned in this call and must not be used before it.
template <class D>
void Buttons(D* d, QVBoxLayout* main, int helpTopic) {
  AddOkCancelHelp(d, main, helpTopic, {"OKButton", "CancelButton", "HelpButton"}, d->OKButton,
                  d->CancelButton, d->HelpButton, [d] { d->OKClick(); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Linear

TLineardialog::TLineardialog(QWidget* parent) : QDialog(parent) {
  setObjectName("lineardialog");
  setWindowTitle(U("Mehrfachkopie linear"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edit1 = CountField(this, "edit1", 1, 99);
  edit2 = OffsetField(this, "edit2");
  edit3 = OffsetField(this, "edit3");
  UnitLabels[0] = Label(this, "Label4", "");
  UnitLabels[1] = Label(this, "Label5", "");
  Row(grid, 0, this, "Anzahl der Kopien:", edit1, nullptr);
  Row(grid, 1, this, "Verschiebung in X-Richtung:", edit2, UnitLabels[0]);
  Row(grid, 2, this, "Verschiebung in Y-Richtung:", edit3, UnitLabels[1]);
  main->addLayout(grid);
  Buttons(this, main, kLinearCopyHelpTopic);
}

void TLineardialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TLineardialog::FormShow() {
  for (QLabel* l : UnitLabels) l->setText(QString::fromStdString(gUnitName));
  // The ranges depend on the current unit and scale, so they are renewed on every show, before the
  // values go in.
  SetOffsetRange(edit2);
  SetOffsetRange(edit3);
  edit1->SetValue(static_cast<float>(gLinearCopyCount));
  // Shows the offsets as they were typed; gLinearOffsetX and gLinearOffsetY hold converted values,
  // with the sign of Y turned.
  edit2->SetValue(static_cast<float>(gLinearTypedX));
  edit3->SetValue(static_cast<float>(gLinearTypedY));
}

void TLineardialog::OKClick() {
  // Enter presses the default button while the focus is still in the field, so its OnExit may not
  // have run yet.
  NormaliseNumberInput(edit1, 1, 99);
  gLinearCopyCount = FieldInt(edit1);
  const double x = FieldReal(edit2), y = FieldReal(edit3);
  // From real units to sheet millimetres: 2 typed at scale 50 with a unit factor of 0.001 gives 2
  // / 50 / 0.001 = 40. The same input for Y is stored as -40.
  gLinearOffsetX = x / OffsetScale() / UnitFactor();
  gLinearOffsetY = -y / OffsetScale() / UnitFactor();
  gLinearTypedX = x;
  gLinearTypedY = y;
  accept();
}

void TLineardialog::reject() {
  // A count of 0 means that no copies are made; the typed offsets stay for the next time.
  gLinearCopyCount = 0;
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// Matrix

Tmatrixdialog::Tmatrixdialog(QWidget* parent) : QDialog(parent) {
  setObjectName("matrixdialog");
  setWindowTitle(U("Mehrfachkopie Matrix"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edit1 = CountField(this, "edit1", 0, 99);
  edit2 = OffsetField(this, "edit2");
  edit3 = CountField(this, "edit3", 0, 99);
  edit4 = OffsetField(this, "edit4");
  UnitLabels[0] = Label(this, "Label5", "");
  UnitLabels[1] = Label(this, "Label6", "");
  Row(grid, 0, this, "Anzahl der Kopien in X-Richtung:", edit1, nullptr);
  Row(grid, 1, this, "Verschiebung in X-Richtung:", edit2, UnitLabels[0]);
  Row(grid, 2, this, "Anzahl der Kopien in Y-Richtung:", edit3, nullptr);
  Row(grid, 3, this, "Verschiebung in Y-Richtung:", edit4, UnitLabels[1]);
  main->addLayout(grid);
  Buttons(this, main, kMatrixCopyHelpTopic);
}

void Tmatrixdialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void Tmatrixdialog::FormShow() {
  for (QLabel* l : UnitLabels) l->setText(QString::fromStdString(gUnitName));
  SetOffsetRange(edit2);
  SetOffsetRange(edit4);
  // Reads the typed counts, not the resulting ones, because reject() sets those to 0; the last
  // confirmed input thus survives a cancel.
  edit1->SetValue(static_cast<float>(gMatrixTypedCountX));
  edit2->SetValue(static_cast<float>(gMatrixTypedX));
  edit3->SetValue(static_cast<float>(gMatrixTypedCountY));
  edit4->SetValue(static_cast<float>(gMatrixTypedY));
}

void Tmatrixdialog::OKClick() {
  gMatrixCopyCountX = FieldInt(edit1);
  gMatrixCopyCountY = FieldInt(edit3);
  const double x = FieldReal(edit2), y = FieldReal(edit4);
  // Converts as the linear dialog does, Y again with its sign turned.
  gMatrixOffsetX = x / OffsetScale() / UnitFactor();
  gMatrixOffsetY = -y / OffsetScale() / UnitFactor();
  gMatrixTypedCountX = gMatrixCopyCountX;
  gMatrixTypedCountY = gMatrixCopyCountY;
  gMatrixTypedX = x;
  gMatrixTypedY = y;
  accept();
}

void Tmatrixdialog::reject() {
  gMatrixCopyCountX = gMatrixCopyCountY = 0;
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// Radial

Tzirkulardialog::Tzirkulardialog(QWidget* parent) : QDialog(parent) {
  setObjectName("zirkulardialog");
  setWindowTitle(U("Mehrfachkopie radial"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edit1 = Spin(this, "edit1", 0, 719, 0, 1);
  edit1->OnExit = [](TFSpinEdit* e) { NormaliseNumberInput(e, 0, 719); };
  edit2 = Spin(this, "edit2", -360, 360, 4, 1);
  edit2->OnExit = [](TFSpinEdit* e) { NormaliseNumberInput(e, -360, 360); };
  Row(grid, 0, this, "Anzahl der Kopien:", edit1, nullptr);
  Row(grid, 1, this, "Winkel pro Kopie:", edit2, Label(this, "Label3", "Grad"));
  main->addLayout(grid);
  CheckBox1 = Check(this, "CheckBox1", "Im Vollkreis anordnen");
  main->addWidget(CheckBox1);
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  RadioGroup1 = Group(this, "RadioGroup1", "Anordnen um");
  auto* items = new QVBoxLayout(RadioGroup1);
  // The order matters: the position of a caption is the number kept in gRadialCentreChoice.
  const char* captions[3] = {"den Schwerpunkt des Bereichs", "den Referenzpunkt", "den Nullpunkt"};
  for (int i = 0; i < 3; ++i) {
    Centre[i] = new QRadioButton(U(captions[i]), RadioGroup1);
    Centre[i]->setObjectName(QString("RadioGroup1Item%1").arg(i));
    items->addWidget(Centre[i]);
  }
  main->addWidget(RadioGroup1);
  Buttons(this, main, kRadialCopyHelpTopic);
}

void Tzirkulardialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void Tzirkulardialog::FormShow() {
  edit1->SetValue(static_cast<float>(gRadialTypedCount));
  edit2->SetValue(static_cast<float>(gRadialTypedAngle));
  CheckBox1->setChecked(gRadialFullCircle);
  CheckIndex(Centre, gRadialCentreChoice);
  CheckBox1Click();
}

// With a full circle OKClick works out the angle from the count, so typing one is blocked.
void Tzirkulardialog::CheckBox1Click() { SetFieldEnabled(edit2, !CheckBox1->isChecked()); }

void Tzirkulardialog::OKClick() {
  int32_t count = FieldInt(edit1);
  // A count outside 1..1000 becomes 0, no copies; the angle from the last use is then left alone.
  if (count < 1 || count > 1000) count = 0;
  gRadialCopyCount = count;
  if (count >= 1) {
    if (CheckBox1->isChecked()) {
      // The original takes one place on the circle, hence count + 1: 3 copies give 360 / 4 = 90
      // degrees and land at 90, 180 and 270, none of them on the original.
      gRadialCopyAngle = static_cast<float>(360.0 / (count + 1));
      // Puts the computed angle into the field, from where it is remembered as the typed angle
      // below.
      edit2->setText(QString::fromStdString(platform::FloatToText(gRadialCopyAngle)));
    } else {
      // Brings the angle into 0..360 by whole turns: -90 becomes 270 and 400 becomes 40, while 360
      // itself stays.
      double a = FieldReal(edit2);
      while (a < 0) a += 360;
      while (a > 360) a -= 360;
      gRadialCopyAngle = static_cast<float>(a);
    }
  }
  gRadialTypedCount = edit1->Value();
  // Keeps the angle as it stands in the field, so -90 shows as -90 next time although the result
  // above is 270.
  gRadialTypedAngle = FieldReal(edit2);
  gRadialFullCircle = CheckBox1->isChecked();
  const int centre = CheckedIndex(Centre);
  // A negative index, cast directly to uint8_t, would turn into a large number; the first choice
  // is taken instead.
  gRadialCentreChoice = static_cast<uint8_t>(centre < 0 ? 0 : centre);
  accept();
}

void Tzirkulardialog::reject() {
  gRadialCopyCount = 0;
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// Entry points

bool RunLinearCopyDialog() {
  TLineardialog d;
  const bool ok = d.exec() == QDialog::Accepted;
  // Repeats what reject() does, so the count is 0 after every end other than OK.
  if (!ok) gLinearCopyCount = 0;
  return ok;
}

bool RunMatrixCopyDialog() {
  Tmatrixdialog d;
  const bool ok = d.exec() == QDialog::Accepted;
  if (!ok) gMatrixCopyCountX = gMatrixCopyCountY = 0;
  return ok;
}

bool RunRadialCopyDialog(const std::string& caption) {
  Tzirkulardialog d;
  // An empty caption keeps the title set by the constructor.
  if (!caption.empty()) d.setWindowTitle(QString::fromStdString(caption));
  const bool ok = d.exec() == QDialog::Accepted;
  if (!ok) gRadialCopyCount = 0;
  return ok;
}
