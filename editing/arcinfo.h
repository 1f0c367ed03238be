// The arc, circle and ellipse information dialog: centre, radii, start, end
// and rotation angle, area, perimeter and arc length, and the fill, colour,
// pen, line style and sub-layer of one object of kind 2. Construction
// circles and arcs open it without fill and pen.
#pragma once
#include "editing/objectinfo.h"
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TFillControls;

class TBogeninformation : public QDialog {
 public:
  TBogeninformation();

  QLineEdit *xm, *ym, *xr, *yr, *w1, *w2, *dw;
  QCheckBox* CheckBox2;
  QLabel *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
  QLabel *Label3, *Label6, *Label4, *Label7, *Label5, *Label17;
  QComboBox* EbenenBox;
  TFillControls* Fill;
  int32_t InfoObject = 0;

  void FillLists();
  void FillFields();
  void FormShow();
  // The results: area, perimeter and arc length from the fields.
  void bogenmasse_berechnen();
  void xrExit();
  void yrExit();
  void AngleExit();
  void BitBtn1Click();

 private:
  void KeepProportions(bool fromX);
  double ratio_ = 1.0;
  bool updating_ = false;
  // The centre, radii and angles as shown, kept exact by an unchanged OK.
  TShownPoint shownCentre_;
  TShownValue shownRadius1_, shownRadius2_, shownStart_, shownEnd_, shownRotation_;
};
