// The save options dialog.
#include "files/saveoptionsdialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/curves.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "settings/numberinput.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/export.h"
#include "state/settings.h"
#include "state/tools.h"

// Shows and stores the options for saving, autosave, backup and DXF export. FormShow loads the
// controls, mostly from global variables and for two options from the stored record; OkClick
// writes the globals first and then builds the record to be saved from them. The autosave folder
// does not wait for OK: the folder handlers write gAutosaveFolder at once. Folder texts of 39
// bytes or more are shortened for display to 37, the first 3, three dots and the last 31.
std::string ShortenedFolderText(const std::string& folder) {
  if (folder.size() < 39) return folder;
  return folder.substr(0, 3) + "..." + folder.substr(folder.size() - 31);
}

namespace {

void SetFieldEnabled(QWidget* field, bool enabled) {
  field->setEnabled(enabled);
  // The window colour while it takes input, the button face otherwise.
  QPalette p = field->palette();
  p.setColor(QPalette::Base, field->palette().color(enabled ? QPalette::Base : QPalette::Button));
  field->setAutoFillBackground(true);
  field->setPalette(p);
}

// An empty result means the dialog was cancelled; chosen is then left untouched and the caller
// keeps its folder.
bool AskFolderWithDialog(const std::string& start, std::string& chosen) {
  const QString folder = QFileDialog::getExistingDirectory(
      nullptr, "Verzeichnis für automatisches  Speichern", QString::fromStdString(start),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (folder.isEmpty()) return false;
  chosen = folder.toStdString();
  return true;
}

}  // namespace

TSpeicherung::TSpeicherung(QWidget* parent) : QDialog(parent) {
  setObjectName("speicherung");
  setWindowTitle("Speichern");
  auto* top = new QVBoxLayout(this);

  auto* endGroup = new QGroupBox("bei Programmende", this);
  auto* endBox = new QVBoxLayout(endGroup);
  const char* endItems[3] = {"Immer ohne Nachfrage", "Speichern nachfragen", "Nicht speichern"};
  // The position in AtEnd is the value stored as AtProgramEnd, so reordering the captions would
  // change the meaning of saved settings. Sharing the group box as parent makes the buttons
  // exclude each other.
  for (int k = 0; k < 3; ++k) endBox->addWidget(AtEnd[k] = new QRadioButton(endItems[k], endGroup));
  top->addWidget(endGroup);

  auto* autoGroup = new QGroupBox("Automatisch speichern", this);
  auto* autoBox = new QGridLayout(autoGroup);
  Aktiv = new QCheckBox("aktiv", autoGroup);
  edit1 = new TFSpinEdit(autoGroup);
  edit1->setObjectName("edit1");
  // The same limits, 1 to 60 minutes, are repeated in IntervalExit and must be changed there too.
  edit1->MinValue = 1;
  edit1->MaxValue = 60;
  edit1->Increment = 1;
  edit1->Precision = 0;
  autoBox->addWidget(Aktiv, 0, 0);
  autoBox->addWidget(new QLabel("Alle", autoGroup), 0, 1);
  autoBox->addWidget(edit1, 0, 2);
  autoBox->addWidget(new QLabel("Minuten", autoGroup), 0, 3);
  OtherFolder = new QCheckBox("In abweichendem Verzeichnis speichern", autoGroup);
  autoBox->addWidget(OtherFolder, 1, 0, 1, 4);
  Edit2 = new QLineEdit(autoGroup);
  Edit2->setObjectName("Edit2");
  // Read-only because the field may hold a shortened text; the full path is in gAutosaveFolder.
  Edit2->setReadOnly(true);
  SpeedButton1 = new QToolButton(autoGroup);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setText("...");
  autoBox->addWidget(Edit2, 2, 0, 1, 3);
  autoBox->addWidget(SpeedButton1, 2, 3);
  DeleteOnClose = new QCheckBox("Autosavedatei beim Schließen löschen", autoGroup);
  autoBox->addWidget(DeleteOnClose, 3, 0, 1, 4);
  top->addWidget(autoGroup);

  Backup = new QCheckBox("Sicherheitskopie anlegen", this);
  top->addWidget(Backup);

  auto* dxfGroup = new QGroupBox("DXF Dateien", this);
  auto* dxfBox = new QVBoxLayout(dxfGroup);
  dxfBox->addWidget(DxfHatches = new QCheckBox("Mit Schraffuren exportieren", dxfGroup));
  dxfBox->addWidget(DxfConstruction = new QCheckBox("Mit Hilfslinien exportieren", dxfGroup));
  dxfBox->addWidget(DxfHidden = new QCheckBox("Mit ausgeblendeten  Objekten exportieren", dxfGroup));
  // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
  auto* splineGroup = new QGroupBox("Splines && Bézierkurven", dxfGroup);
  auto* splineBox = new QVBoxLayout(splineGroup);
  const char* splineItems[3] = {"Nur Definitionspunkte exportieren", "Grob berechnen", "Genau berechnen"};
  // As with AtEnd, the position is the stored value, here gDxfSplineMode.
  for (int k = 0; k < 3; ++k) splineBox->addWidget(SplineMode[k] = new QRadioButton(splineItems[k], splineGroup));
  dxfBox->addWidget(splineGroup);
  dxfBox->addWidget(FineArcs = new QCheckBox("Bögen mit hoher Auflösung exportieren", dxfGroup));
  top->addWidget(dxfGroup);

  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton("&OK", this);
  CancelButton = new QPushButton("A&bbrechen", this);
  HelpButton = new QPushButton("&Hilfe", this);
  OkButton->setDefault(true);
  CancelButton->setProperty("Cancel", true);
  for (QPushButton* b : {OkButton, CancelButton, HelpButton}) buttons->addWidget(b);
  top->addLayout(buttons);

  // The clicked signal comes from the user's action and not from setChecked, so FormShow has to
  // call both switch handlers itself.
  connect(Aktiv, &QCheckBox::clicked, this, [this] { AutosaveClick(); });
  connect(OtherFolder, &QCheckBox::clicked, this, [this] { FolderSwitchClick(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  edit1->OnExit = [this](TFSpinEdit*) { IntervalExit(); };
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(529);
  });
}

// Loads the paths anew at each call, so a default folder changed in the meantime is picked up.
std::string TSpeicherung::DefaultDrawingFolder() const {
  TDefaultPaths paths;
  LoadDefaultPaths(paths);
  return paths.Drawing;
}

void TSpeicherung::ShowFolder(const std::string& folder) {
  Edit2->setText(QString::fromStdString(ShortenedFolderText(folder)));
  // The limit of 39 must match ShortenedFolderText: the tooltip gives the full path just when the
  // text was cut, and the empty string removes an earlier tooltip.
  Edit2->setToolTip(folder.size() >= 39 ? QString::fromStdString(folder) : QString());
}

void TSpeicherung::FormShow() {
  // The switches that have no variable of their own are kept in the record.
  TSpeicherOptionen stored;
  LoadSaveOptions(stored);
  // Clamped because the value is used as an array index; a stored 7 would select the last button.
  AtEnd[std::clamp(stored.AtProgramEnd, 0, 2)]->setChecked(true);
  Aktiv->setChecked(gAutosaveOn == 1);
  // The interval is kept in milliseconds: 300000 is shown as 5.
  edit1->setText(QString::fromStdString(platform::FloatToText(gAutosaveInterval / 60000.0)));
  OtherFolder->setChecked(gAutosaveToFolder == 1);
  DeleteOnClose->setChecked(stored.DeleteAutosaveFile);
  Backup->setChecked(gBackupOn == 1);
  DxfHatches->setChecked(gDxfExportHatches == 1);
  DxfConstruction->setChecked(gDxfExportConstruction == 1);
  DxfHidden->setChecked(gDxfExportHidden == 1);
  SplineMode[std::clamp<int>(gDxfSplineMode, 0, 2)]->setChecked(true);
  FineArcs->setChecked(gDxfExportFineArcs == 1);
  // These run last, since they set the dependent fields from the check boxes filled above.
  AutosaveClick();
  FolderSwitchClick();
}

void TSpeicherung::AutosaveClick() { SetFieldEnabled(edit1, Aktiv->isChecked()); }

// Switching to an own folder starts from the default drawing folder when none was chosen yet.
// Switching back only shows the default; gAutosaveFolder keeps its path and returns when the box
// is checked again.
void TSpeicherung::FolderSwitchClick() {
  const bool own = OtherFolder->isChecked();
  if (own) {
    if (gAutosaveFolder.empty()) gAutosaveFolder = DefaultDrawingFolder();
    ShowFolder(gAutosaveFolder);
  } else {
    ShowFolder(DefaultDrawingFolder());
  }
  SetFieldEnabled(Edit2, own);
  SpeedButton1->setEnabled(own);
}

void TSpeicherung::SpeedButton1Click() {
  if (gAutosaveFolder.empty()) gAutosaveFolder = DefaultDrawingFolder();
  std::string chosen;
  // gAskAutosaveFolder, when set, takes the place of the built-in folder dialog; both report
  // through chosen and their result.
  const bool confirmed = gAskAutosaveFolder ? gAskAutosaveFolder(gAutosaveFolder, chosen)
                                            : AskFolderWithDialog(gAutosaveFolder, chosen);
  if (!confirmed) return;
  gAutosaveFolder = chosen;
  ShowFolder(gAutosaveFolder);
}

// Brings the input into range first and then rounds it, so 2.6 becomes 3. With the usual rounding
// mode a half goes to the even number: 2.5 becomes 2.
void TSpeicherung::IntervalExit() {
  NormaliseNumberInput(edit1, 1, 60);
  // Whole minutes only.
  edit1->SetValue(edit1->CheckValue(static_cast<float>(std::nearbyint(edit1->Value()))));
}

void TSpeicherung::OkClick() {
  // Enter can trigger the default button while edit1 still has the focus, so the input is
  // normalised here as well before it is read.
  IntervalExit();
  gAutosaveOn = Aktiv->isChecked() ? 1 : 0;
  // Minutes to milliseconds: 5 becomes 300000, and the limit of 60 gives 3600000, well inside 32
  // bits.
  gAutosaveInterval = static_cast<int32_t>(std::lround(edit1->Value() * 60000.0));
  // Restarts the timing, so the new interval counts from the moment of OK.
  gLastAutosaveTime = std::llabs(platform::TickCount());
  gBackupOn = Backup->isChecked() ? 1 : 0;
  gDxfExportHatches = DxfHatches->isChecked() ? 1 : 0;
  gDxfExportConstruction = DxfConstruction->isChecked() ? 1 : 0;
  gDxfExportHidden = DxfHidden->isChecked() ? 1 : 0;
  gAutosaveToFolder = OtherFolder->isChecked() ? 1 : 0;
  gDxfExportFineArcs = FineArcs->isChecked() ? 1 : 0;
  // Both start at 0, which is also the result if no button of a group is checked.
  int spline = 0, atEnd = 0;
  for (int k = 0; k < 3; ++k) {
    if (SplineMode[k]->isChecked()) spline = k;
    if (AtEnd[k]->isChecked()) atEnd = k;
  }
  gDxfSplineMode = static_cast<uint8_t>(spline);

  // Most members are copied from the globals set above, so this block must follow them.
  // DeleteAutosaveFile and AtProgramEnd have no global here and come from the controls.
  TSpeicherOptionen options;
  options.AutosaveOn = gAutosaveOn == 1;
  options.AutosaveInterval = gAutosaveInterval;
  options.BackupCopy = gBackupOn == 1;
  options.DeleteAutosaveFile = DeleteOnClose->isChecked();
  options.AtProgramEnd = atEnd;
  options.DxfSplineMode = spline;
  options.DxfHatches = gDxfExportHatches == 1;
  options.DxfConstructionLines = gDxfExportConstruction == 1;
  options.DxfHiddenObjects = gDxfExportHidden == 1;
  options.OtherAutosaveFolder = gAutosaveToFolder == 1;
  options.AutosaveFolder = gAutosaveFolder;
  options.HighResolutionArcs = gDxfExportFineArcs == 1;
  SaveSaveOptions(options);
  accept();
}

// Reloads the controls at each show, which discards entries left over from a cancelled visit.
void TSpeicherung::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Both accept and reject end here, so the redraw is requested after cancelling too.
void TSpeicherung::done(int result) {
  gRedrawPending = 1;
  QDialog::done(result);
}
