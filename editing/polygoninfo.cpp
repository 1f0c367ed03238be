// The polygon and spline information dialog and its show routine.
#include "editing/polygoninfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "editing/fillcontrols.h"
#include "editing/objectinfo.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "resources/stringtable.h"
#include "state/attributes.h"
#include "state/editing.h"
#include "state/settings.h"

namespace {

// Shows area and perimeter of one polygon or spline and writes the edited fill, pen, colour, line
// style and sub-layer back to it. The show routine loads the object's points and attributes into
// the shared globals, then fills the controls and runs the form. OK writes the edits between
// BeginInformationEdit and EndInformationEdit, and scaling to a target area follows as a separate
// step. The point buffer, gPointCount and gCurrentObject are shared with the kernel, so they must
// be loaded for the right object before a measurement or a scale factor is computed.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 60) {
  return NewInfoLabel(parent, name, text, x, y, w);
}

// Scales the selection by factor about the user origin, as one undo step.
void ScaleSelectionAboutUserOrigin(double factor) {
  // The undo copy is taken before the first move, so one undo takes back both moves and the
  // scaling. With the user origin at x = 10 and factor 2, a point at 14 goes to 4, then 8, then
  // 18: its distance from the origin doubles while the origin stays put.
  CopySelectionForUndo();
  MoveSelection(-gUserOriginX, -gUserOriginY);
  ScaleSelection(factor, factor);
  MoveSelection(gUserOriginX, gUserOriginY);
}

}  // namespace

TPolygoninformation::TPolygoninformation() {
  setObjectName("Polygoninformation");
  resize(420, 482);
  auto* props = new QGroupBox(" Eigenschaften ", this);
  props->setObjectName("GroupBox1");
  props->setGeometry(10, 10, 400, 257);
  Fill = new TFillControls(props, 22,
                           {"Label17", "Label4", "Label3", "Label7", "Label8", "Label13", "Label25", "Label26"});
  Label(props, "Label27", "Unterebene:", 10, 172, 100);
  EbenenBox = NewInfoList(props, "EbenenBox", 120, 172, 150);
  CheckBox1 = new QCheckBox("In einzelne Linien zerlegen", props);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(10, 190, 250, 22);
  // The radio buttons and area labels share the space of CheckBox1. This works because the radio
  // buttons are shown for splines only, the check box for polygons only, and FormShow moves the
  // labels down for splines.
  RadioButton1 = new QRadioButton(QString::fromUtf8("Spline definiert über Kontrollpunkte"), props);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton1->setGeometry(10, 200, 300, 22);
  RadioButton2 = new QRadioButton(QString::fromUtf8("Spline verläuft durch Punkte"), props);
  RadioButton2->setObjectName("RadioButton2");
  RadioButton2->setGeometry(10, 224, 300, 22);
  Label1 = Label(props, "Label1", QString::fromUtf8("Fläche:"), 10, 212);
  Label2 = Label(props, "Label2", "", 80, 212, 200);
  Label5 = Label(props, "Label5", "Umfang:", 10, 232);
  Label6 = Label(props, "Label6", "", 80, 232, 200);

  auto* scaling = new QGroupBox(this);
  scaling->setObjectName("GroupBox2");
  scaling->setGeometry(10, 275, 400, 150);
  Label10 = Label(scaling, "Label10", QString::fromUtf8("Fläche skalieren"), 10, 10, 150);
  Label11 = Label(scaling, "Label11", QString::fromUtf8("Zielgröße:"), 10, 36, 80);
  FSpinEdit1 = new QDoubleSpinBox(scaling);
  FSpinEdit1->setObjectName("FSpinEdit1");
  // Zero means that no target is set; with three decimals the smallest target is 0.001.
  FSpinEdit1->setRange(0.0, 1e12);
  FSpinEdit1->setDecimals(3);
  FSpinEdit1->setGeometry(90, 36, 120, 22);
  Label12 = Label(scaling, "Label12", "", 215, 36, 60);
  RadioGroup1 = new QGroupBox("Skalieren", scaling);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1->setGeometry(10, 62, 380, 85);
  const char* items[3] = {"Nur das Polygon", "Die aktive Ebene", "Die gesamte Zeichnung"};
  for (int k = 0; k < 3; ++k) {
    RadioGroup1Items[k] = new QRadioButton(QString::fromUtf8(items[k]), RadioGroup1);
    RadioGroup1Items[k]->setObjectName(QString("RadioGroup1Item%1").arg(k));
    RadioGroup1Items[k]->setGeometry(10, 18 + 22 * k, 300, 22);
  }
  RadioGroup1Items[2]->setChecked(true);
  // Placed outside the client area, as the form keeps it.
  Button1 = new QPushButton("Faktor berechnen", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(500, 500, 120, 26);
  AddDialogButtons(this, 440, 522);
  // The OK button is looked up by object name, so this has to come after AddDialogButtons.
  Fill->OkButton = findChild<QPushButton*>("BitBtn1");
  Fill->modeChanged = [this] { ModeLayout(); };

  connect(FSpinEdit1, &QDoubleSpinBox::valueChanged, this, [this](double) { FSpinEdit1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Fill->OkButton, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// The radio buttons share one parent and therefore exclude each other. If none is checked, the
// result is 2, the whole drawing, which is also the constructor's default.
int TPolygoninformation::ScaleItem() const {
  for (int k = 0; k < 3; ++k)
    if (RadioGroup1Items[k]->isChecked()) return k;
  return 2;
}

// An item outside 0..2 is ignored and the present choice stays.
void TPolygoninformation::SetScaleItem(int item) {
  if (item >= 0 && item < 3) RadioGroup1Items[item]->setChecked(true);
}

void TPolygoninformation::FillLists() {
  FillInfoLists(Fill->LinienStilBox, Fill->StiftBox, EbenenBox, false);
}

void TPolygoninformation::FillResults() {
  // The count comes from gPointCount, so callers first run PolygonToPointBuffer for InfoObject and
  // store its count there.
  uint16_t n = gPointCount;
  const double perimeter = PolylineLength(InfoObject, n);
  // The absolute value drops the sign, so the direction in which the points run does not affect
  // the area shown.
  const double area = std::abs(PolygonArea(InfoObject, n));
  const std::string unit = gUnitName;
  Label2->setText(QString::fromStdString(platform::FloatToText(area) + " " + unit) + QString::fromUtf8("²"));
  Label6->setText(QString::fromStdString(platform::FloatToText(perimeter) + " " + unit));
}

void TPolygoninformation::ModeLayout() {
  const int mode = Fill->Mode();
  // The swatch sits 32 pixels lower in hatch mode; in texture mode it keeps its position.
  const int top = mode == kFillHatch ? 56 : 24;
  if (mode != kFillTexture) Fill->Shape1->move(Fill->Shape1->x(), top);
  if (mode == kFillTransparent) Fill->auswahlbutton->setVisible(false);
  // Splitting into lines is offered only for an unfilled polygon; BitBtn1Click tests the same
  // condition again before it splits.
  CheckBox1->setVisible(Kind == 1 && mode == kFillNone);
}

void TPolygoninformation::FormShow() {
  gInfoTextureRotation = gObjTextureRotation;
  Label12->setText(QString::fromStdString(gUnitName) + QString::fromUtf8("²"));
  // Setting the spin box to a value it already has sends no signal, so the group is disabled here
  // directly. BitBtn1Click takes an enabled group as the wish to scale.
  RadioGroup1->setEnabled(false);
  FSpinEdit1->setValue(0.0);
  Fill->RandInfo->setEnabled(true);
  Fill->auswahlbutton->setEnabled(true);
  SelectInfoPenAndSubLayer(Fill->StiftBox, EbenenBox);
  QWidget* scaling = findChild<QGroupBox*>("GroupBox2");
  auto* props = findChild<QGroupBox*>("GroupBox1");
  if (Kind == 1) {
    CheckBox1->setVisible(Fill->Mode() == kFillNone);
    props->resize(props->width(), 257);
    Label1->move(10, 212);
    Label2->move(80, 212);
    Label5->move(10, 232);
    Label6->move(80, 232);
    scaling->setVisible(true);
  } else {
    CheckBox1->setVisible(false);
    // A spline needs room for the two radio buttons: the box grows by 40 pixels and the labels
    // move down by the same amount, from 212 to 252 and from 232 to 272.
    props->resize(props->width(), 297);
    Label1->move(10, 252);
    Label2->move(80, 252);
    Label5->move(10, 272);
    Label6->move(80, 272);
    scaling->setVisible(false);
    resize(width(), 350);
  }
  if (Fill->OkButton) Fill->OkButton->setFocus();
}

void TPolygoninformation::FSpinEdit1Change() { RadioGroup1->setEnabled(FSpinEdit1->value() > 0.0); }

void TPolygoninformation::Button1Click() {
  // The factor for the target area, applied at once to the polygon as an
  // undo step of its own.
  uint16_t n = 0;
  // ComputeAreaScaleFactor receives only the factor and the target, so the polygon has to be in
  // the shared globals first. Area grows with the square of the factor: a target of 400 for an
  // area of 100 needs factor 2.
  PolygonToPointBuffer(InfoObject, n);
  gPointCount = n;
  gCurrentObject = InfoObject;
  double factor = 1.0;
  ComputeAreaScaleFactor(factor, FSpinEdit1->value());
  if (factor == 1.0) return;
  SelectionChanged();
  // The scaling works on the selection, not on an object number, so the polygon is marked first.
  SetSelected(InfoObject, 1);
  gSelectionPresent = 1;
  gCurrentObject = InfoObject;
  ScaleSelectionAboutUserOrigin(factor);
  // The number is read back from gCurrentObject, and the points are reloaded because the buffer
  // still holds the unscaled ones.
  InfoObject = gCurrentObject;
  PolygonToPointBuffer(InfoObject, n);
  gPointCount = n;
  FillResults();
  Host().Figurzeichnen();
}

void TPolygoninformation::BitBtn1Click() {
  double factor = 1.0;
  uint16_t n = 0;
  // The factor is taken from the polygon as it stands before the edit, but applied only after
  // EndInformationEdit.
  if (RadioGroup1->isEnabled()) {
    PolygonToPointBuffer(InfoObject, n);
    gPointCount = n;
    gCurrentObject = InfoObject;
    ComputeAreaScaleFactor(factor, FSpinEdit1->value());
  }
  // The returned number replaces InfoObject, and all later writes go to it.
  InfoObject = BeginInformationEdit(InfoObject, false);
  ApplyInfoPen(Fill->StiftBox);
  ApplyInfoColour(ShapeColour(Fill->Shape1));
  ApplyInfoSubLayer(EbenenBox);
  if (Kind == 2) SetSplineMode(InfoObject, RadioButton1->isChecked() ? 0 : 1);
  const int mode = Fill->Mode();
  bool exploded = false;
  if (Kind == 1 && mode != kFillNone && Fill->LoadedMode() == kFillNone) {
    // A polygon that gets filled is closed: its first point is repeated at
    // its end. One filled already stays as it is.
    PolygonToPointBuffer(InfoObject, n);
    // Points count from 1, so the closing point goes to slot n + 1, which must not pass the limit.
    // An open triangle with n = 3 gets point 4 equal to point 1; a closed polygon, or one at the
    // limit, is left alone.
    if (n >= 1 && (gPointX[n] != gPointX[1] || gPointY[n] != gPointY[1]) && n < kObjectPointLimit) {
      gPointX[n + 1] = gPointX[1];
      gPointY[n + 1] = gPointY[1];
      SetPolygonPoints(InfoObject, static_cast<uint16_t>(n + 1));
    }
  }
  Fill->WriteFill(InfoObject);
  if (Kind == 1 && mode == kFillNone && CheckBox1->isChecked()) {
    // The new lines are the objects above the old count: with 40 before and 43 after, they are 41
    // to 43. The layer is read while the polygon still exists, and the lines get it before the
    // deletion can disturb these numbers.
    const int32_t before = gObjectCount;
    const uint8_t layer = GetLayer(InfoObject);
    ExplodePolygonToLines(InfoObject);
    // The lines stay on the polygon's layer.
    for (int32_t i = before + 1; i <= gObjectCount; ++i) SetLayer(i, layer);
    gSelectionPresent = 1;
    DeleteSelected();
    exploded = true;
  }
  if (!exploded) {
    Fill->WriteOutline(InfoObject);
    ApplyInfoColour(ShapeColour(Fill->Shape1));
    ApplyInfoSubLayer(EbenenBox);
  }
  // After a split InfoObject no longer names the polygon, so 0 is passed and the outline is
  // skipped above.
  EndInformationEdit(exploded ? 0 : InfoObject);
  if (exploded) Host().Figurzeichnen();

  // After a split the polygon alone can no longer be scaled, but the layer or the whole drawing
  // still can, with the factor found earlier.
  if (factor != 1.0 && !(exploded && ScaleItem() == 0)) {
    SelectionChanged();
    switch (ScaleItem()) {
      case 0:
        SetSelected(InfoObject, 1);
        gCurrentObject = InfoObject;
        break;
      case 1:
        SelectLayerObjects(gCurrentLayer, 0);
        ComputeSelectionExtents();
        Host().HideVertexGrips();
        break;
      default:
        SelectAllObjects();
        ComputeSelectionExtents();
        break;
    }
    gSelectionPresent = 1;
    ScaleSelectionAboutUserOrigin(factor);
  }
  SelectionChanged();
  accept();
}

// ---------------------------------------------------------------------------
// Show routine

void ShowPolygonInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0) return;
  auto* dialog = CreateInformationDialog<TPolygoninformation>("polygoninfo");
  if (!dialog) return;
  const bool spline = GetObjectKind(object) == kKindSpline;
  // Kind steers FormShow, ModeLayout and BitBtn1Click, so it is set before the form runs.
  dialog->Kind = spline ? 2 : 1;
  dialog->setWindowTitle(QString::fromStdString(LoadStringById(spline ? 30031 : 30030)));
  dialog->setProperty("helpTopic", spline ? 523 : 522);
  dialog->resize(dialog->width(), spline ? 306 : 482);
  dialog->RadioButton1->setVisible(spline);
  dialog->RadioButton2->setVisible(spline);
  if (spline) {
    uint8_t mode = 0;
    GetSplineMode(object, mode);
    dialog->RadioButton2->setChecked(mode == 1);
    // A mode other than 1 counts as defined by control points, matching the 0 that BitBtn1Click
    // writes for this button.
    dialog->RadioButton1->setChecked(mode != 1);
  }
  uint16_t n = 0;
  PolygonToPointBuffer(object, n);
  gPointCount = n;
  ReadInfoAttributes(object);
  // FillResults measures InfoObject with gPointCount, so both are set before it is called.
  dialog->InfoObject = object;
  dialog->FillResults();
  dialog->FillLists();
  dialog->Fill->Load(object);
  RunInformationForm(dialog, object);
}
