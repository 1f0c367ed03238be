// The three dialogs of the multiple-copy commands: "Mehrfachkopie linear"
// (n copies, each shifted by the same offset), "Mehrfachkopie Matrix" (a grid
// of copies) and "Mehrfachkopie radial" (copies turned step by step; also the
// rotation command's dialog under its own caption). Each turns what was
// typed into the values of state/multicopy.h and remembers the input.
//
// Offsets are typed in the drawing's length unit at real size; a value v
// becomes v / scale / unit factor sheet millimetres, with the scale of the
// current layer (the drawing's when the layer has none).
#pragma once
#include <QDialog>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TFSpinEdit;

inline constexpr int kLinearCopyHelpTopic = 515;
inline constexpr int kMatrixCopyHelpTopic = 517;
inline constexpr int kRadialCopyHelpTopic = 535;

// The entry points of the copy commands: each shows its dialog modally and
// returns true when it was closed with OK; the results are then in
// state/multicopy.h (a count of 0: make no copies). The radial dialog takes
// the caption ("Mehrfachkopie radial" or "Mehrfachkopie Rotation").
bool RunLinearCopyDialog();
bool RunMatrixCopyDialog();
bool RunRadialCopyDialog(const std::string& caption);

class TLineardialog : public QDialog {
 public:
  explicit TLineardialog(QWidget* parent = nullptr);
  void FormShow();
  void OKClick();
  void reject() override;  // "A&bbrechen" and the close box

  TFSpinEdit* edit1;
  TFSpinEdit* edit2;
  TFSpinEdit* edit3;
  QLabel* UnitLabels[2];
  QPushButton *OKButton, *CancelButton, *HelpButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

class Tmatrixdialog : public QDialog {
 public:
  explicit Tmatrixdialog(QWidget* parent = nullptr);
  void FormShow();
  void OKClick();
  void reject() override;

  TFSpinEdit* edit1;
  TFSpinEdit* edit2;
  TFSpinEdit* edit3;
  TFSpinEdit* edit4;
  QLabel* UnitLabels[2];
  QPushButton *OKButton, *CancelButton, *HelpButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

class Tzirkulardialog : public QDialog {
 public:
  explicit Tzirkulardialog(QWidget* parent = nullptr);
  void FormShow();
  void CheckBox1Click();
  void OKClick();
  void reject() override;

  TFSpinEdit* edit1;
  TFSpinEdit* edit2;
  QCheckBox* CheckBox1;
  QGroupBox* RadioGroup1;
  QRadioButton* Centre[3];
  QPushButton *OKButton, *CancelButton, *HelpButton;

 protected:
  void showEvent(QShowEvent* event) override;
};
