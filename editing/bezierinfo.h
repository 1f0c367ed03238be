// The Bézier information dialog: the start and end point and the two control
// points of one cubic Bézier curve, with its fill, colour, pen, line style
// and sub-layer.
#pragma once
#include "editing/objectinfo.h"
#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class TFillControls;

class TBezierinformation : public QDialog {
 public:
  TBezierinformation();

  // Start (xm, ym), end (dw, y2), first control point (xr, yr), second (w1, w2).
  QLineEdit *xm, *ym, *dw, *y2, *xr, *yr, *w1, *w2;
  QLabel *Label8, *Label9, *Label14, *Label15, *Label10, *Label11, *Label12, *Label13;
  QComboBox* EbenenBox;
  TFillControls* Fill;
  int32_t InfoObject = 0;

  void FillLists();
  void FillFields();
  void FormShow();
  void BitBtn1Click();

 private:
  // The four points as shown, kept exact by an unchanged OK.
  TShownPoint shown_[4];
};
