// The line information dialog: both end points (and their z values), length
// and direction, colour, pen, line style, sub-layer and the markers at both
// ends of one line; for construction lines the choice between a construction
// segment and an endless construction line.
#pragma once
#include "editing/objectinfo.h"
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

class TLinieninformation : public QDialog {
 public:
  TLinieninformation();

  QLineEdit *x1, *y1, *z1, *x2, *y2, *z2, *laenge, *winkel;
  QLabel *Label7, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
  QLabel *LabelZ1, *LabelZ2, *LabelStift, *LabelEnden, *LabelGroesse;
  QFrame* Shape1;
  QComboBox *StiftBox, *LinienStilBox, *ComboBox1, *ComboBox2, *EbenenBox;
  QRadioButton *RadioButton1, *RadioButton2;
  QSlider* TrackBar1;
  int32_t InfoObject = 0;

  // Fills the lists (construction-style list in the construction variant).
  void FillLists();
  // Fills the fields from the working values the show routine has read.
  void FillFields();
  // Runs when the modal loop starts: markers, variant rows, ranges, list choices.
  void FormShow();

  void x1Change();
  void laengeChange();
  void LaengeExit();
  void WinkelExit();
  void BitBtn1Click();

 private:
  bool updating_ = false;
  // The end points as shown, kept exact by an unchanged OK.
  TShownPoint shown1_, shown2_;
  // The direction the angle field stands for while it reads as shown: a new
  // length alone keeps the line's exact direction, not the whole degrees.
  TShownValue shownAngle_;
  void ShowAngle(double ax, double ay, double bx, double by);
};
