// The information dialog of raster images, picture fills and metafiles: the
// placement as three corners in user coordinates, width, height and the two
// edge angles, the pixel resolution, a preview, the sub-layer, for raster
// images the transparency switch and for fills an estimate of the filled
// area. OK writes the placement and the sub-layer as one undo step.
#pragma once
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

#include "editing/objectinfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class TFSpinEdit;

inline constexpr int kBitmapInfoHelpTopic = 503;
inline constexpr int kFillInfoHelpTopic = 546;

class TBitmapinformation : public QDialog {
 public:
  TBitmapinformation();

  TFSpinEdit *x1, *y1, *x2, *y2, *x3, *y3;
  TFSpinEdit *breite, *hoehe, *winkel1, *winkel2;
  QCheckBox* CheckBox1;  // "Originalproportionen erhalten"
  QCheckBox* CheckBox2;  // the transparency switch of raster images
  QComboBox* EbenenBox;
  QLabel* Label9;        // resolution
  QLabel* Label22;       // area estimate of fills
  QScrollArea* ScrollBox1;
  QLabel* Image1;

  int32_t InfoObject = 0;
  // Width / height of the picture.
  double Aspect = 1.0;
  // The picture and its mask, for the preview.
  QImage Picture, Mask;

  void FormShow();
  // Fills the fields from the corners (world coordinates).
  void ShowPlacement(double p1x, double p1y, double p2x, double p2y, double p3x, double p3y);
  void proportionen(bool on);
  void x1Change();
  void winkel1Change();
  void breiteChange();
  void hoeheChange();
  void breiteExit();
  void hoeheExit();
  void CheckBox1Click();
  void CheckBox2Click();
  // The area estimate of a fill (shown in Label22, hidden on failure).
  void flaecheschaetzen(double p1x, double p1y, double p2x, double p2y, double p3x, double p3y);
  void BitBtn1Click();

 private:
  bool Coordinates(double u[6]) const;
  void SetPoint(TFSpinEdit* fx, TFSpinEdit* fy, double x, double y);
  // The second corner b from the first in direction w1 (user units, degrees)
  // and, with the proportions kept, the second angle and the third corner h
  // from the first at a right angle clockwise.
  void PlaceWidthSide(const double u[6], double b, double w1, double h);
  double Rx() const;
  double Ry() const;
  // The corners P1, P2, P3 as shown: a corner whose fields the user left
  // alone keeps its exact place, not the three decimals shown.
  TShownPoint shownCorners_[3];
};

// The estimate of the filled part of a fill picture placed as a
// parallelogram of sides s1 and s2 (user units): the share of the picture's
// filled pixels times s1 * s2, rounded. The filled pixels are those that are
// not white, or the white ones when the bottom-left pixel is black.
int64_t EstimateFilledArea(const QImage& picture, double s1, double s2);
// "Auflösung: 640*480 Pixel".
std::string ResolutionText(int width, int height);

// "Information..." on a raster image or fill (kinds 16, 39), and on a
// metafile (kind 38): gCurrentObject.
void ShowBitmapInformation();
void ShowMetafileInformation();
