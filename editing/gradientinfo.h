// The gradient information dialog: start and end colour, RGB or HLS colour
// run (and for HLS the direction about the colour circle), transparency and
// sub-layer of one gradient area, with a preview of the colour run. The
// tools' gradient settings hold the dialog's values while it is open and
// get their own back afterwards.
#pragma once
#include <QDialog>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QRadioButton;
class QSpinBox;

class TVerlaufinformation : public QDialog {
 public:
  TVerlaufinformation();

  QComboBox* EbenenBox;
  QFrame *Shape1, *Shape2;
  QRadioButton *vRGB, *vHLS;
  QCheckBox* CheckBox9;
  QSpinBox* SpinEdit2;
  QSpinBox* SpinEdit1;  // hidden: the object's gradient type, written back unchanged
  QWidget* Verlaufspanel;
  QWidget* verlaufpaintbox;
  int32_t InfoObject = 0;
  // The gradient's transparency byte and the whole percent it showed as: a
  // percent left as shown keeps the byte, which the percent may round.
  uint8_t ShownAlpha = 0;
  int ShownPercent = 0;

  void FormShow();
  void vRGBClick();
  void vHLSClick();
  void BitBtn1Click();
};
