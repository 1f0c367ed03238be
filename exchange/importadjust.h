// The dialog "Import anpassen" shown after a CAD import: the size of the
// import on the sheet and in reality, the scale factor for the imported
// objects and the drawing scale of the import layer, with a preview of the
// scaled import beside the sheet.
#pragma once
#include <QDialog>
#include <QRect>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TFSpinEdit;

// The factor chosen in the dialog (1 after Cancel), read by the import command.
inline double gImportScaleFactor = 1.0;

// The first round scale (1:1, 1:2, 1:5, 1:10, 1:20, ...), not below from,
// at which the largest sheet holds a drawing of span millimetres in
// reality; from itself when that sheet holds it already.
double RoundScaleHolding(double span, double from);

// The preview's two figures in box pixels: the sheet and the import's
// outline (whose diagonals are drawn too). False when no scale can be had.
struct TImportPreview {
  QRect sheet;
  QRect import;
};
bool ComputeImportPreview(double width, double height, double factor, double sheetWidth, double sheetHeight,
                          int boxHeight, TImportPreview& out);

class Timportformat : public QDialog {
 public:
  explicit Timportformat(QWidget* parent = nullptr);

  // The handlers of the form.
  // unitMillimetres: the millimetres of the file's drawing unit, from which
  // the factor is proposed; 0 when the file names no unit.
  void FormShow(double unitMillimetres = 0.0);
  void RadioButtonClick(int index);  // 0..7
  void edit2Change();
  void edit2Exit();
  void planmassChange();
  void BitBtn1Click();
  void Cancel_BtnClick();

  // Size fields "Breite :" and "Höhe :" in reality and on the sheet.
  QLineEdit* RealWidth;
  QLineEdit* RealHeight;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  TFSpinEdit* edit2;
  TFSpinEdit* Planmass;
  QRadioButton* RadioButtons[8];
  QWidget* vorschau;
  QPushButton* BitBtn1;
  QPushButton* Cancel_Btn;
  QPushButton* BitBtn3;
  QPushButton* Button2;
  QLabel* UnitLabels[4];

  double W = 0, H = 0, f = 1;

  void PaintPreview(QWidget* box);

 private:
  void Refresh(bool preview);
};

// Runs the dialog modally for the selection's extents (through RunModal, so
// tests can answer it) and leaves the choice in gImportScaleFactor. A file
// that names its unit (unitMillimetres above 0) gets the factor proposed
// that makes it true to size at the drawing's scale.
void ShowImportAdjustment(double unitMillimetres = 0.0);
