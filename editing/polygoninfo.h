// The polygon and spline information dialog: area and perimeter, fill,
// colour, pen, line style and sub-layer; for a spline whether it is defined
// by its control points or passes through them; for a polygon the split into
// single lines and the scaling to a target area.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TFillControls;

class TPolygoninformation : public QDialog {
 public:
  TPolygoninformation();

  QLabel *Label1, *Label2, *Label5, *Label6, *Label10, *Label11, *Label12;
  QRadioButton *RadioButton1, *RadioButton2;
  QCheckBox* CheckBox1;
  QDoubleSpinBox* FSpinEdit1;
  // "Skalieren": items "Nur das Polygon", "Die aktive Ebene", "Die gesamte Zeichnung".
  QGroupBox* RadioGroup1;
  QRadioButton* RadioGroup1Items[3];
  QPushButton* Button1;
  QComboBox* EbenenBox;
  TFillControls* Fill;
  int32_t InfoObject = 0;
  // 1 polygon, 2 spline.
  int Kind = 1;

  // The chosen item of "Skalieren" (0..2).
  int ScaleItem() const;
  void SetScaleItem(int item);

  void FillLists();
  void FillResults();
  void FormShow();
  void FSpinEdit1Change();
  void Button1Click();
  void BitBtn1Click();

 private:
  void ModeLayout();
};
