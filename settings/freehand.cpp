// Freehand-line options: settings file section, accessors and dialog.
#include "settings/freehand.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/inifile.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"
#include "state/window.h"

namespace {

// Moves the freehand options between the settings file, the dialog and the two globals that hold
// the accepted values. At start-up the stored options go into the globals; the dialog fills its
// fields from them, and Apply reads the fields, saves them and replaces the globals.
// gFreehandFastDisplay repeats the fastDisplay option as 0 or 1, so both globals have to be set
// together. ShowFreehandOptionsDialog compares them before and after to decide whether the drawing
// changed.
constexpr const char* kSection = "FreihandLinien";

// The default is given as text so that it takes the same conversion as a stored value.
double ReadNumber(const platform::IniFile& ini, const char* key, const char* def) {
  return IniTextToFloat(ini.ReadString(kSection, key, def));
}

// A field's whole number within its range; text that is no number keeps the fallback.
double FieldValue(const QLineEdit* field, double lo, double hi, double fallback) {
  double v = 0;
  if (!platform::TryStrToFloatPointOrComma(field->text().trimmed().toStdString(), v)) return fallback;
  // Rounds first and clamps afterwards, so in the range 1 to 30 an entry of 0.6 gives 1 and 45
  // gives 30. The fallback above is returned as it is, neither rounded nor clamped.
  return std::clamp(static_cast<double>(platform::Round(v)), lo, hi);
}

QString NumberText(double v) { return QString::fromStdString(platform::FloatToText(v)); }

}  // namespace

bool SaveFreehandOptions(const TFreehandOptions& o) {
  const std::string name = SettingsFileName();
  if (name.empty()) return false;
  try {
    platform::IniFile ini(name);
    ini.WriteString(kSection, "Überstand relativ", platform::FloatToText(o.relativeOverhang));
  ini.WriteString(kSection, "Überstand absolut", platform::FloatToText(o.absoluteOverhang));
  ini.WriteString(kSection, "Auslenkung", platform::FloatToText(o.deflections));
  ini.WriteString(kSection, "Faktor", platform::FloatToText(o.factor));
  ini.WriteBool(kSection, "Relativer Überstand", o.relative);
  ini.WriteBool(kSection, "Beschleunigte Bildschirmdarstellung", o.fastDisplay);
    WriteSettingsFile(ini, name);
  } catch (...) {
    // The file keeps what it held.
  }
  // True says only that the settings file has a name; a failed write is not reported to the
  // caller.
  return true;
}

bool LoadFreehandOptions(TFreehandOptions& o) {
  const std::string name = SettingsFileName();
  if (name.empty()) return false;
  const platform::IniFile ini(name);
  // Each value goes straight into the caller's options, so the order of these reads decides what
  // survives an exception: a bad "Auslenkung" leaves both overhangs read and the remaining fields
  // untouched.
  o.relativeOverhang = ReadNumber(ini, "Überstand relativ", "10");
  o.absoluteOverhang = ReadNumber(ini, "Überstand absolut", "3");
  o.deflections = ReadNumber(ini, "Auslenkung", "8");
  o.factor = ReadNumber(ini, "Faktor", "3");
  o.relative = ini.ReadBool(kSection, "Relativer Überstand", false);
  o.fastDisplay = ini.ReadBool(kSection, "Beschleunigte Bildschirmdarstellung", true);
  return true;
}

void AcceptStoredFreehandOptions() {
  TFreehandOptions o;
  try {
    LoadFreehandOptions(o);
  } catch (...) {
    // The keys read before the bad value are kept.
  }
  // Also reached when the settings file has no name; then the initial values of TFreehandOptions
  // become the accepted ones.
  gFreehandOptions = o;
  gFreehandFastDisplay = o.fastDisplay ? 1 : 0;
}

bool ShowFreehandOptionsDialog() {
  if (!freihand_form) return false;
  // This has to be a copy, because Apply overwrites the global while the dialog runs.
  const TFreehandOptions before = gFreehandOptions;
  const uint8_t fastBefore = gFreehandFastDisplay;
  // The window is reused, so without this the entries of a cancelled session would show up again.
  freihand_form->ShowAccepted();
  const bool ok = freihand_form->exec() == QDialog::Accepted;
  // The options are kept in the drawing file.
  const TFreehandOptions& now = gFreehandOptions;
  // Apply rounds and clamps, so OK can count as a change without any typing, for instance when an
  // accepted value had decimals.
  if (ok && (now.relative != before.relative || now.relativeOverhang != before.relativeOverhang ||
             now.absoluteOverhang != before.absoluteOverhang || now.deflections != before.deflections ||
             now.factor != before.factor || gFreehandFastDisplay != fastBefore))
    gDrawingChanged = 1;
  return ok;
}

Tfreihand_form::Tfreihand_form(QWidget* parent) : QDialog(parent) {
  setObjectName("freihand_form");
  setWindowTitle("Freihandlinien");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Überstand der Freihandlinie ", this);
  group->setObjectName("freihandart_radiogrp");
  auto* groupLayout = new QFormLayout(group);
  // Both radio buttons share the group box as parent, which makes Qt keep them mutually exclusive.
  relativeItem = new QRadioButton("Länge der Freihandlinie * 1/", group);
  absoluteItem = new QRadioButton("Absoluter Überstand in mm", group);
  ueb_val = new QLineEdit(group);
  ueb_val2 = new QLineEdit(group);
  ueb_val->setObjectName("ueb_val");
  ueb_val2->setObjectName("ueb_val2");
  groupLayout->addRow(relativeItem, ueb_val);
  groupLayout->addRow(absoluteItem, ueb_val2);
  layout->addWidget(group);
  auto* form = new QFormLayout;
  ausl_val = new QLineEdit(this);
  faktor_val = new QLineEdit(this);
  ausl_val->setObjectName("ausl_val");
  faktor_val->setObjectName("faktor_val");
  form->addRow("Auslenkungen pro Linie", ausl_val);
  form->addRow("Auslenkungsfaktor", faktor_val);
  layout->addLayout(form);
  CheckBox1 = new QCheckBox("Beschleunigte Bildschirmdarstellung", this);
  CheckBox1->setObjectName("CheckBox1");
  layout->addWidget(CheckBox1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("A&bbrechen", QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  // OnHelp is looked up at the click, so it can be set after construction; while it is empty the
  // button does nothing.
  connect(help, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(kHelpTopic);
  });
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  layout->addWidget(buttons);
  // Apply must come before accept, so that the globals are already new when exec returns to
  // ShowFreehandOptionsDialog.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Shows the user the value that Apply would take: 45 turns into 30, and text that is no number
  // into the accepted value.
  connect(ueb_val, &QLineEdit::editingFinished, this,
          [this] { ueb_val->setText(NumberText(FieldValue(ueb_val, 1, 30, gFreehandOptions.relativeOverhang))); });
  ShowAccepted();
}

void Tfreihand_form::ShowAccepted() {
  const TFreehandOptions& o = gFreehandOptions;
  ueb_val->setText(NumberText(o.relativeOverhang));
  ueb_val2->setText(NumberText(o.absoluteOverhang));
  ausl_val->setText(NumberText(o.deflections));
  faktor_val->setText(NumberText(o.factor));
  relativeItem->setChecked(o.relative);
  // Qt does not let setChecked(false) clear the checked button of an exclusive group, so the other
  // one has to be checked explicitly.
  absoluteItem->setChecked(!o.relative);
  CheckBox1->setChecked(gFreehandFastDisplay != 0);
}

void Tfreihand_form::Apply() {
  TFreehandOptions o;
  // A field without a valid number falls back to the accepted value, so one bad entry does not
  // block the others.
  o.relativeOverhang = FieldValue(ueb_val, 1, 30, gFreehandOptions.relativeOverhang);
  o.absoluteOverhang = FieldValue(ueb_val2, 0, 30, gFreehandOptions.absoluteOverhang);
  o.deflections = FieldValue(ausl_val, 0, 20, gFreehandOptions.deflections);
  o.factor = FieldValue(faktor_val, 1, 15, gFreehandOptions.factor);
  o.relative = relativeItem->isChecked();
  o.fastDisplay = CheckBox1->isChecked();
  // The result is ignored: the options take effect for this run even if they could not be stored.
  SaveFreehandOptions(o);
  gFreehandOptions = o;
  gFreehandFastDisplay = o.fastDisplay ? 1 : 0;
}
