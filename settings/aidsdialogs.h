// The drawing-aid dialogs of the settings menu: object snapping ("Fangen":
// on or off, radius, on which layers), the grid ("Rastereinstellungen":
// spacings, rotation, angle grid) and the selection scope ("Auswahl": on
// which layers objects can be picked). They edit the program-wide switches
// that the snap engine, the grid and the picking read; the values are saved
// with the drawing aids at the end of the program.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TFSpinEdit;

inline constexpr int kSnapHelpTopic = 507;
inline constexpr int kGridHelpTopic = 527;
inline constexpr int kSelectionScopeHelpTopic = 539;

// The entry points: each shows its dialog modally; true when confirmed.
// After the snap and grid dialogs the main window sets gRedrawPending and
// updates its snap buttons and its "Winkelraster" button.
bool RunSnapDialog();
bool RunGridDialog();
bool RunSelectionScopeDialog();

// True when the snap buttons of the tool bar are to be enabled: snapping on
// and at least one scope chosen.
bool SnapButtonsEnabled();

class TFangendialog : public QDialog {
 public:
  explicit TFangendialog(QWidget* parent = nullptr);
  void FormShow();
  void SwitchClick();
  void OKClick();

  QRadioButton* RadioButton1;  // "eingeschaltet"
  QRadioButton* RadioButton2;  // "ausgeschaltet"
  TFSpinEdit* edit1;
  QGroupBox* GroupBox1;  // "Fangen auf"
  QCheckBox* Scope[3];
  QPushButton *Button1, *Button2, *Button3;

 protected:
  void showEvent(QShowEvent* event) override;
};

class TRasterdialog : public QDialog {
 public:
  explicit TRasterdialog(QWidget* parent = nullptr);
  void FormShow();
  void ScaleDependentClick();
  void SquareClick();
  void RotateClick();
  void AngleGridClick();
  void XChanged();
  void OKClick();

  TFSpinEdit* edit1;  // rotation
  TFSpinEdit* edit2;  // "X-Abstand:"
  TFSpinEdit* edit3;  // "Schrittweite:"
  TFSpinEdit* edit4;  // "Y-Abstand:"
  QLabel* UnitLabels[2];
  QCheckBox* CheckBox1;  // "Maßstabsabhängig"
  QCheckBox* CheckBox2;  // "Quadratisches Raster"
  QCheckBox* CheckBox3;  // "Drehen"
  QCheckBox* CheckBox4;  // "benutzen"
  QCheckBox* CheckBox5;  // "&auch bei gefangenen Punkten benutzen"
  QCheckBox* CheckBox6;  // "&Längenraster verwenden "
  QPushButton *Button1, *Button2, *Button3;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool filling_ = false;
};

class TAuswahldialog : public QDialog {
 public:
  explicit TAuswahldialog(QWidget* parent = nullptr);
  void FormShow();
  void ScopeClick();
  void OKClick();

  QGroupBox* GroupBox1;  // "Auswahl möglich auf"
  QCheckBox* Scope[3];
  QCheckBox* CheckBox4;  // activate the layer of a clicked object
  QCheckBox* CheckBox5;  // not for "select all visible" and "by property"
  QPushButton *Button1, *Button2, *Button3;

 protected:
  void showEvent(QShowEvent* event) override;
};
