// The save options dialog "Speichern": what happens to a changed drawing at
// the end of the program, the backup copy, autosave (interval, folder,
// deleting the copy on closing) and the options of the DXF export. OK
// writes the switches back and stores them in the settings file.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFSpinEdit;

// The folder dialog "Verzeichnis für automatisches  Speichern": starts in
// the given folder; true and the chosen folder ("" when the chosen item has
// no path in the file system) when confirmed. Replaceable for tests.
inline std::function<bool(const std::string& start, std::string& chosen)> gAskAutosaveFolder;

// The folder as the read-only field shows it: a text of 39 or more
// characters as its first 3, "..." and its last 31 characters.
std::string ShortenedFolderText(const std::string& folder);

class TSpeicherung : public QDialog {
 public:
  explicit TSpeicherung(QWidget* parent = nullptr);

  // Every control takes its switch.
  void FormShow();
  // "aktiv" and "In abweichendem Verzeichnis speichern".
  void AutosaveClick();
  void FolderSwitchClick();
  // The folder button.
  void SpeedButton1Click();
  // Leaving the interval field: 1 to 60 whole minutes.
  void IntervalExit();
  // "&OK": the switches from the controls, stored in the settings file.
  void OkClick();

  QRadioButton* AtEnd[3];       // "Immer ohne Nachfrage", "Speichern nachfragen", "Nicht speichern"
  QCheckBox* Aktiv;             // "aktiv"
  TFSpinEdit* edit1;            // "Alle" .. "Minuten"
  QCheckBox* OtherFolder;       // "In abweichendem Verzeichnis speichern"
  QLineEdit* Edit2;             // the autosave folder
  QToolButton* SpeedButton1;
  QCheckBox* DeleteOnClose;     // "Autosavedatei beim Schließen löschen"
  QCheckBox* Backup;            // "Sicherheitskopie anlegen"
  QCheckBox* DxfHatches;        // "Mit Schraffuren exportieren"
  QCheckBox* DxfConstruction;   // "Mit Hilfslinien exportieren"
  QCheckBox* DxfHidden;         // "Mit ausgeblendeten  Objekten exportieren"
  QRadioButton* SplineMode[3];  // "Nur Definitionspunkte exportieren", "Grob berechnen", "Genau berechnen"
  QCheckBox* FineArcs;          // "Bögen mit hoher Auflösung exportieren"
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  // "&Hilfe": the help topic (529).
  std::function<void(int)> OnHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void ShowFolder(const std::string& folder);
  std::string DefaultDrawingFolder() const;
};
