// The print settings dialog (form Druckeinstellungen, caption "Erweiterte
// Druckeinstellungen"): the print method, the band size of the raster method,
// the texture limit, hiding construction lines in prints and the PDF
// optimisation, kept in the settings section "Drucken". The form lives for
// the whole run; every showing loads its controls from the values in memory,
// OK stores them (the PDF box too) and writes the section, "A&bbrechen"
// changes nothing.
#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

inline constexpr int kPrintSettingsHelpTopic = 545;

class TDruckeinstellungen : public QDialog {
 public:
  explicit TDruckeinstellungen(QWidget* parent = nullptr);
  ~TDruckeinstellungen() override;

  void FormShow();
  void RadioGroup1Click();
  void CheckBox2Click();
  void Button1Click();  // OK
  void Button2Click();  // Abbrechen
  void BitBtn3Click();  // Hilfe

  // The checked item of a radio group (0..2), -1 when none is checked.
  int MethodIndex() const;
  int BandSizeIndex() const;

  // Called with the help topic by "&Hilfe" (the main window connects it).
  std::function<void(int)> OnHelp;

  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* MethodItems[3] = {};
  QWidget* Panel1 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QWidget* Panel2 = nullptr;
  QGroupBox* RadioGroup2 = nullptr;
  QRadioButton* BandItems[3] = {};
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* BitBtn3 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The form variable of the dialog (the one instance of the run).
inline TDruckeinstellungen* Druckeinstellungen = nullptr;
