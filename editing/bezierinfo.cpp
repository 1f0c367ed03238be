// The Bézier information dialog and its show routine.
#include "editing/bezierinfo.h"

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editing/fillcontrols.h"
#include "editing/objectinfo.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "state/editing.h"
#include "state/settings.h"

namespace {

QLabel* CurveLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                   int w = 40) {
  return NewInfoLabel(parent, name, text, x, y, w);
}

QLineEdit* CurveField(QWidget* parent, const char* name, int x, int y) {
  return NewNumberField(parent, name, x, y, 100);
}

// Clamps a point field to the workspace's reach: x fields across its width,
// y fields across its height.
void NormalisePointField(QLineEdit* f, bool x) {
  const double m = x ? PositionRangeX() : PositionRangeY();
  NormaliseField(f, -m, m);
}

}  // namespace

// Builds four point rows and the property controls. The field names do not follow the captions: xm
// and ym hold the first end point, dw and y2 the second, xr and yr the first support point, w1 and
// w2 the second.
TBezierinformation::TBezierinformation() {
  setObjectName("Bezierinformation");
  setWindowTitle("Bezierinformation");
  resize(420, 500);
  // One row of a point: its x and y fields, each with a caption before and
  // the unit after it.
  auto row = [](QGroupBox* box, int y, const char* xCaption, const char* yCaption,
                std::array<const char*, 6> names, QLineEdit*& fx, QLabel*& ux, QLineEdit*& fy,
                QLabel*& uy) {
    // The names come in the order caption, field, unit label, first for x and then for y. The
    // fields and unit labels are handed back through the references; the captions are not needed
    // again.
    CurveLabel(box, names[0], xCaption, 10, y);
    fx = CurveField(box, names[1], 50, y);
    ux = CurveLabel(box, names[2], "", 155, y);
    CurveLabel(box, names[3], yCaption, 200, y);
    fy = CurveField(box, names[4], 240, y);
    uy = CurveLabel(box, names[5], "", 345, y);
  };
  auto* coords = new QGroupBox(" Koordinaten ", this);
  coords->setGeometry(10, 10, 400, 80);
  row(coords, 20, "X1 :", "Y1 :", {"LabelX1", "xm", "Label8", "LabelY1", "ym", "Label9"}, xm, Label8, ym,
      Label9);
  row(coords, 48, "X2 :", "Y2 :", {"LabelX2", "dw", "Label14", "LabelY2", "y2", "Label15"}, dw, Label14, y2,
      Label15);

  auto* support = new QGroupBox(QString::fromUtf8(" Stützpunkte"), this);
  support->setGeometry(10, 95, 400, 80);
  row(support, 20, "SX1 :", "SY1 :", {"LabelSX1", "xr", "Label10", "LabelSY1", "yr", "Label11"}, xr, Label10,
      yr, Label11);
  row(support, 48, "SX2 :", "SY2 :", {"LabelSX2", "w1", "Label12", "LabelSY2", "w2", "Label13"}, w1, Label12,
      w2, Label13);

  auto* props = new QGroupBox(" Eigenschaften ", this);
  props->setGeometry(10, 180, 400, 210);
  Fill = new TFillControls(props, 22,
                           {"Label17", "Label19", "Label18", "Label20", "Label21", "Label24", "Label25", "Label26"});
  CurveLabel(props, "LabelEbene", "Unterebene:", 10, 172, 100);
  EbenenBox = NewInfoList(props, "EbenenBox", 120, 172, 150);
  AddDialogButtons(this, 400, 501);
  // The lookup by name finds the button only after AddDialogButtons has made it.
  Fill->OkButton = findChild<QPushButton*>("BitBtn1");
  for (QLineEdit* f : {xm, ym, dw, y2, xr, yr, w1, w2}) {
    // Picks the limit for each field: the workspace's width for the four x fields, its height for
    // the others.
    const bool x = f == xm || f == dw || f == xr || f == w1;
    connect(f, &QLineEdit::editingFinished, this, [f, x] { NormalisePointField(f, x); });
  }
  connect(Fill->OkButton, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// The items are taken from the end, so the remaining ones keep their index; the count is tested
// each time, so a shorter list is simply emptied.
void TBezierinformation::FillLists() {
  FillInfoLists(Fill->LinienStilBox, Fill->StiftBox, EbenenBox, false);
  // This list has the two last items of the main window's list less.
  for (int k = 0; k < 2 && Fill->LinienStilBox->count() > 0; ++k)
    Fill->LinienStilBox->removeItem(Fill->LinienStilBox->count() - 1);
}

// Fills the rows from the globals set by ShowBezierInformation. shown_ keeps the points in dialog
// order, both end points first and then both support points, and BitBtn1Click must use the same
// indices.
void TBezierinformation::FillFields() {
  const QString unit = QString::fromStdString(gUnitName);
  for (QLabel* l : {Label8, Label9, Label14, Label15, Label10, Label11, Label12, Label13}) l->setText(unit);
  shown_[0] = ShowPoint(xm, ym, gPoint1X, gPoint1Y);
  shown_[1] = ShowPoint(dw, y2, gPoint2X, gPoint2Y);
  shown_[2] = ShowPoint(xr, yr, gPoint3X, gPoint3Y);
  shown_[3] = ShowPoint(w1, w2, gPoint4X, gPoint4Y);
}

// Sets what does not depend on the coordinates: the texture rotation, the enabled fill controls,
// and the pen and sub-layer of the object. The focus goes to the OK button.
void TBezierinformation::FormShow() {
  gInfoTextureRotation = gObjTextureRotation;
  Fill->RandInfo->setEnabled(true);
  Fill->auswahlbutton->setEnabled(true);
  SelectInfoPenAndSubLayer(Fill->StiftBox, EbenenBox);
  if (Fill->OkButton) Fill->OkButton->setFocus();
}

// Stores the dialog in the object. The number check comes first, so a field that cannot be read
// leaves the dialog open without an edit having begun.
void TBezierinformation::BitBtn1Click() {
  if (!CheckNumberFields({xm, ym, dw, y2, xr, yr, w1, w2})) return;
  // From here on InfoObject is the entry returned for editing; the attributes, points and outline
  // all have to be written to it before EndInformationEdit.
  InfoObject = BeginInformationEdit(InfoObject);
  ApplyInfoPen(Fill->StiftBox);
  Fill->WriteFill(InfoObject);
  ApplyInfoColour(ShapeColour(Fill->Shape1));
  ApplyInfoSubLayer(EbenenBox);
  // The limits are applied before the points are read, so the stored coordinates come from the
  // limited texts.
  for (QLineEdit* f : {xm, dw, xr, w1}) NormalisePointField(f, true);
  for (QLineEdit* f : {ym, y2, yr, w2}) NormalisePointField(f, false);
  double p[8];
  // p follows the curve: first end point, its two support points, last end point. The second row
  // of the dialog, shown_[1], therefore goes last, into p[6] and p[7]. Each point is read together
  // with what was shown for it, so an unchanged one keeps its exact position.
  ReadPoint(xm, ym, shown_[0], p[0], p[1]);
  ReadPoint(xr, yr, shown_[2], p[2], p[3]);
  ReadPoint(w1, w2, shown_[3], p[4], p[5]);
  ReadPoint(dw, y2, shown_[1], p[6], p[7]);
  SetBezierPoints(InfoObject, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  Fill->WriteOutline(InfoObject);
  EndInformationEdit(InfoObject);
  accept();
}

// Does nothing without a current object or a dialog. The points and attributes are read into the
// globals first, because FillFields and the fill controls start from them.
void ShowBezierInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0) return;
  auto* dialog = CreateInformationDialog<TBezierinformation>("bezierinfo");
  if (!dialog) return;
  // The points arrive in curve order, so the globals are passed as 1, 3, 4, 2: gPoint2 is the far
  // end point, gPoint3 and gPoint4 are the support points. SetBezierPoints takes the same order on
  // the way back.
  GetBezierPoints(object, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, gPoint4X, gPoint4Y, gPoint2X, gPoint2Y);
  ReadInfoAttributes(object);
  dialog->FillFields();
  dialog->FillLists();
  dialog->Fill->Load(object);
  RunInformationForm(dialog, object);
}
