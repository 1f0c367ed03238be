// The arc, circle and ellipse information dialog and its show routines.
#include "editing/arcinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "editing/fillcontrols.h"
#include "editing/objectinfo.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "resources/stringtable.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolwindow.h"

namespace {

QLabel* ArcLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 60) {
  return NewInfoLabel(parent, name, text, x, y, w);
}

QLineEdit* ArcField(QWidget* parent, const char* name, int x, int y) {
  return NewNumberField(parent, name, x, y, 100);
}

// User units per world unit: the length unit and the active layer's scale.
double ArcUnitScale() { return gUnitFactor * ActiveLayerScale(); }

// Rounds to three decimals before formatting: 12.34567 becomes 12345.67, then 12346, then 12.346,
// followed by a blank, the unit name and the suffix. The suffix is taken as UTF-8, so the
// superscript two of an area comes out right.
QString ResultText(double v, const char* suffix = "") {
  const double r = std::nearbyint(v * 1000.0) / 1000.0;
  return QString::fromStdString(platform::FloatToText(r) + " " + gUnitName) + QString::fromUtf8(suffix);
}

const char* const kSameAngles = "Die Werte für die Winkel sind identisch!\rDie Werte werden zurückgesetzt";

}  // namespace

// Builds the controls once and wires them; the values come later from FillFields and FormShow.
// Range checks wait for editingFinished, so a half-typed number is left alone, while the results
// and the second radius follow every change of text.
TBogeninformation::TBogeninformation() {
  setObjectName("Bogeninformation");
  setWindowTitle("Bogeninformation");
  resize(420, 560);
  auto* coords = new QGroupBox("Koordinaten", this);
  coords->setGeometry(10, 10, 400, 55);
  ArcLabel(coords, "LabelXM", "XM:", 10, 22, 30);
  xm = ArcField(coords, "xm", 40, 22);
  Label8 = ArcLabel(coords, "Label8", "", 145, 22, 40);
  ArcLabel(coords, "LabelYM", "YM:", 200, 22, 30);
  ym = ArcField(coords, "ym", 230, 22);
  Label9 = ArcLabel(coords, "Label9", "", 335, 22, 40);

  auto* measures = new QGroupBox(QString::fromUtf8("Maße"), this);
  measures->setGeometry(10, 70, 400, 200);
  ArcLabel(measures, "LabelXR", "XR:", 10, 22, 30);
  xr = ArcField(measures, "xr", 40, 22);
  Label10 = ArcLabel(measures, "Label10", "", 145, 22, 40);
  ArcLabel(measures, "LabelYR", "YR:", 200, 22, 30);
  yr = ArcField(measures, "yr", 230, 22);
  Label11 = ArcLabel(measures, "Label11", "", 335, 22, 40);
  CheckBox2 = new QCheckBox("Proportionen erhalten", measures);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setGeometry(10, 50, 200, 22);
  ArcLabel(measures, "LabelW1", "Startwinkel:", 10, 78, 90);
  w1 = ArcField(measures, "w1", 100, 78);
  Label12 = ArcLabel(measures, "Label12", "", 205, 78, 40);
  ArcLabel(measures, "LabelW2", "Endwinkel:", 10, 104, 90);
  w2 = ArcField(measures, "w2", 100, 104);
  Label13 = ArcLabel(measures, "Label13", "", 205, 104, 40);
  ArcLabel(measures, "LabelDW", "Drehwinkel:", 10, 130, 90);
  dw = ArcField(measures, "dw", 100, 130);
  Label14 = ArcLabel(measures, "Label14", "", 205, 130, 40);
  Label3 = ArcLabel(measures, "Label3", QString::fromUtf8("Fläche:"), 245, 78, 85);
  Label6 = ArcLabel(measures, "Label6", "", 330, 78, 70);
  Label4 = ArcLabel(measures, "Label4", "Umfang:", 245, 104, 85);
  Label7 = ArcLabel(measures, "Label7", "", 330, 104, 70);
  Label5 = ArcLabel(measures, "Label5", QString::fromUtf8("Bogenlänge:"), 245, 130, 85);
  Label17 = ArcLabel(measures, "Label17", "", 330, 130, 70);

  auto* props = new QGroupBox(" Eigenschaften ", this);
  props->setGeometry(10, 275, 400, 230);
  Fill = new TFillControls(props, 22,
                           {"Label1", "Label2", "Label18", "Label21", "Label22", "Label24", "Label25", "Label26"});
  ArcLabel(props, "LabelEbene", "Unterebene:", 10, 172, 100);
  EbenenBox = NewInfoList(props, "EbenenBox", 120, 172, 150);
  AddDialogButtons(this, 520, 504);
  // The button is looked up by its object name, so this must stay after AddDialogButtons, which
  // makes it.
  Fill->OkButton = findChild<QPushButton*>("BitBtn1");
  // The fill mode decides whether area and perimeter are shown, so a change of mode has to
  // recompute the results.
  Fill->modeChanged = [this] { bogenmasse_berechnen(); };

  connect(xm, &QLineEdit::editingFinished, this, [this] { NormaliseField(xm, -PositionRangeX(), PositionRangeX()); });
  connect(ym, &QLineEdit::editingFinished, this, [this] { NormaliseField(ym, -PositionRangeY(), PositionRangeY()); });
  // textChanged also fires when the program sets a text. KeepProportions therefore tests
  // updating_, or the two radius fields would keep rewriting each other.
  connect(xr, &QLineEdit::textChanged, this, [this] { KeepProportions(true); });
  connect(yr, &QLineEdit::textChanged, this, [this] { KeepProportions(false); });
  connect(xr, &QLineEdit::editingFinished, this, [this] { xrExit(); });
  connect(yr, &QLineEdit::editingFinished, this, [this] { yrExit(); });
  for (QLineEdit* f : {w1, w2}) {
    connect(f, &QLineEdit::editingFinished, this, [this] { AngleExit(); });
    connect(f, &QLineEdit::textChanged, this, [this] { bogenmasse_berechnen(); });
  }
  connect(dw, &QLineEdit::editingFinished, this, [this] { NormaliseField(dw, -360.0, 360.0); });
  connect(Fill->OkButton, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Reads gInfoGuideVariant, which ShowArc must have set before.
void TBogeninformation::FillLists() {
  FillInfoLists(Fill->LinienStilBox, Fill->StiftBox, EbenenBox, gInfoGuideVariant == 1);
}

// Fills the fields from the globals ShowArc has loaded and remembers what was shown, so that an
// unchanged field can later give back its exact value. While updating_ is set, writing a radius
// does not recompute the other one from a ratio that is not yet known.
void TBogeninformation::FillFields() {
  updating_ = true;
  const QString unit = QString::fromStdString(gUnitName);
  for (QLabel* l : {Label8, Label9, Label10, Label11}) l->setText(unit);
  for (QLabel* l : {Label12, Label13, Label14}) l->setText(QString::fromStdString(LoadStringById(60034)));
  shownCentre_ = ShowPoint(xm, ym, gPoint1X, gPoint1Y);
  auto radius = [](double r) {
    return QString::fromStdString(platform::FloatToTextFixed(r * ArcUnitScale(), 3));
  };
  shownRadius1_ = ShowValue(xr, radius(gRadius1), gRadius1);
  shownRadius2_ = ShowValue(yr, radius(gRadius2), gRadius2);
  // A negative rotation is shown as its positive equivalent: -90 appears as 270.
  float rotation = gArcRotation;
  if (rotation < 0) rotation += 360.0f;
  // Construction arcs show whole degrees, other arcs the unrounded angle.
  auto angle = [](float a) {
    return gInfoGuideVariant == 1 ? QString::number(platform::Round(a))
                                  : QString::fromStdString(platform::FloatToText(a));
  };
  shownStart_ = ShowValue(w1, angle(gArcStartAngle), gArcStartAngle);
  shownEnd_ = ShowValue(w2, angle(gArcEndAngle), gArcEndAngle);
  shownRotation_ = ShowValue(dw, angle(rotation), rotation);
  updating_ = false;
}

// Prepares the controls for the variant, takes the ratio of the radii and shows the first results.
// It needs FillFields to have run, because the ratio comes from the radii remembered there.
void TBogeninformation::FormShow() {
  gInfoTextureRotation = gObjTextureRotation;
  const bool guide = gInfoGuideVariant == 1;
  setProperty("helpTopic", guide ? 544 : 504);
  if (guide) {
    // The mode is set to none, not just hidden, because bogenmasse_berechnen asks the fill
    // controls for it: a construction arc then counts as unfilled and shows no sector area or
    // perimeter.
    Fill->ComboBox1->setCurrentIndex(kFillNone);
    Fill->ComboBox1Change();
    Fill->RandInfo->setChecked(false);
    Fill->ModeLabel->setText("Farbe: ");
    Fill->ModeLabel->move(Fill->ModeLabel->x(), 58);
    Fill->Shape1->move(Fill->Shape1->x(), 58);
    for (QWidget* w : std::initializer_list<QWidget*>{
             Fill->ComboBox1, Fill->RandInfo, Fill->auswahlbutton, Fill->TransparencyLabel,
             Fill->SpinEdit1, Fill->PercentLabel, Fill->Shape2, Fill->PenLabel, Fill->StiftBox,
             Fill->HatchLabel, Fill->SpinEdit2, Fill->DegreeLabel, Fill->TextureLabel, Fill->Spinedit3})
      w->setVisible(false);
    bool infinite = false;
    // A style without a matching list item falls back to the first item.
    const int item = GuideStyleToListItem(gInfoLineStyle, infinite);
    Fill->LinienStilBox->setCurrentIndex(item >= 0 && item < Fill->LinienStilBox->count() ? item : 0);
  } else {
    Fill->ModeLabel->setText("Modus:");
  }
  Fill->RandInfo->setEnabled(true);
  Fill->auswahlbutton->setEnabled(true);
  CheckBox2->setChecked(true);
  SelectInfoPenAndSubLayer(Fill->StiftBox, EbenenBox);
  // The ratio of the radii themselves, not of their rounded texts: a new
  // radius typed with proportions kept gives the other one exactly.
  const double rx = shownRadius1_.exact, ry = shownRadius2_.exact;
  // The ratio is x radius to y radius: 4 and 2 give 2, so typing 10 for XR sets YR to 5. A y
  // radius of zero, or a quotient that is not finite, gives 1.
  ratio_ = ry != 0.0 && std::isfinite(rx / ry) ? rx / ry : 1.0;
  bogenmasse_berechnen();
  if (Fill->OkButton) Fill->OkButton->setFocus();
}

// Carries a change of one radius over to the other through ratio_, dividing for YR and multiplying
// for XR, then refreshes the results. If the changed field does not read as a number, the other
// one keeps its text.
void TBogeninformation::KeepProportions(bool fromX) {
  if (updating_) return;
  if (CheckBox2->isChecked()) {
    double v = 0;
    if (FieldNumber(fromX ? xr : yr, v)) {
      // Setting the other field fires its textChanged, which calls back into this method. The flag
      // ends that nested call at once, and the results are computed a single time below.
      updating_ = true;
      if (fromX)
        SetFieldNumber(yr, v / ratio_, 3);
      else
        SetFieldNumber(xr, v * ratio_, 3);
      updating_ = false;
    }
  }
  bogenmasse_berechnen();
}

// The limit is 10000 world units expressed in the user's unit and the layer's scale. The other
// radius is derived again afterwards, so that it follows the value as limited and not as typed.
void TBogeninformation::xrExit() {
  const double m = 10000.0 * ArcUnitScale();
  NormaliseField(xr, -m, m);
  KeepProportions(true);
}

void TBogeninformation::yrExit() {
  const double m = 10000.0 * ArcUnitScale();
  NormaliseField(yr, -m, m);
  KeepProportions(false);
}

// Serves both angle fields. The texts are compared only after both were normalised; equal angles
// would span nothing, so they are replaced by 0 and 360, a full turn, which passes as two
// different values.
void TBogeninformation::AngleExit() {
  NormaliseField(w1, -720.0, 720.0);
  NormaliseField(w2, -720.0, 720.0);
  if (w1->text() == w2->text()) {
    platform::ShowMessage(platform::MsgType::Error, kSameAngles);
    w1->setText("0");
    w2->setText("360");
  }
  bogenmasse_berechnen();
}

// Works from the field texts, so the results are in user units and follow the typing. A circular
// arc of radius 2 from 0 to 90 degrees gives an arc length of 3.142 and, when filled, an area of
// 3.142 and a perimeter of 7.142.
void TBogeninformation::bogenmasse_berechnen() {
  double rx = 0, ry = 0, a1 = 0, a2 = 0;
  QLabel* all[] = {Label3, Label6, Label4, Label7, Label5, Label17};
  // One unreadable field hides all captions and results, so no outdated figure stays beside a
  // half-typed number.
  if (!FieldNumber(xr, rx) || !FieldNumber(yr, ry) || !FieldNumber(w1, a1) || !FieldNumber(w2, a2)) {
    for (QLabel* l : all) l->setVisible(false);
    return;
  }
  // A full turn is a difference of 360 in either direction, such as 0 to 360 or 180 to -180.
  const bool full = std::abs(std::abs(a1 - a2) - 360.0) < 1e-9;
  // The numbers in the fields are compared, not the stored radii: radii differing only beyond the
  // three decimals shown count as equal.
  const bool round = rx == ry;
  const bool filled = Fill->Mode() != kFillNone;
  // A full circle shows its area even when unfilled; a full ellipse and a circular arc only when
  // filled; a partial elliptical arc not at all.
  const bool showArea = (round || full) && (filled || (round && full));
  Label3->setVisible(showArea);
  Label6->setVisible(showArea);
  if (showArea) {
    const double area = full ? rx * ry * M_PI : rx * ry * M_PI / 360.0 * (a2 - a1);
    Label6->setText(ResultText(area, "²"));
  }
  // With unequal radii neither perimeter nor arc length is shown.
  if (!round) {
    for (QLabel* l : {Label4, Label7, Label5, Label17}) l->setVisible(false);
    return;
  }
  if (full) {
    Label4->setVisible(true);
    Label7->setVisible(true);
    Label7->setText(ResultText(2.0 * M_PI * rx));
    Label5->setVisible(false);
    Label17->setVisible(false);
    return;
  }
  const double arc = (a2 - a1) * 2.0 * M_PI * rx / 360.0;
  Label5->setVisible(true);
  Label17->setVisible(true);
  Label17->setText(ResultText(arc));
  // A filled arc is bounded by two radii and the arc, which is the perimeter shown; an unfilled
  // one has only its length.
  Label4->setVisible(filled);
  Label7->setVisible(filled);
  Label7->setText(ResultText(2.0 * rx + arc));
}

// Writes the fields back to the object. Unreadable numbers return before the edit begins, so the
// dialog stays open and the object is untouched.
void TBogeninformation::BitBtn1Click() {
  if (!CheckNumberFields({xm, ym, xr, yr, w1, w2, dw})) return;
  const double s = ActiveLayerScale();
  const double m = 10000.0 * gUnitFactor * s;
  // Limiting one radius must not rewrite the other here; the proportion is applied once, further
  // down.
  updating_ = true;
  NormaliseField(xm, -PositionRangeX(), PositionRangeX());
  NormaliseField(ym, -PositionRangeY(), PositionRangeY());
  for (QLineEdit* f : {xr, yr}) NormaliseField(f, -m, m);
  NormaliseField(w1, -720.0, 720.0);
  NormaliseField(w2, -720.0, 720.0);
  NormaliseField(dw, -360.0, 360.0);
  updating_ = false;

  // The returned entry replaces InfoObject, and all later writes must go to it, up to
  // EndInformationEdit.
  InfoObject = BeginInformationEdit(InfoObject);
  ApplyInfoPen(Fill->StiftBox);
  const bool guide = gInfoGuideVariant == 1;
  // The style number is the list index plus 51: the third item, index 2, gives 53, and a list
  // without a selection counts as its first item.
  if (guide)
    ApplyInfoLineStyle(static_cast<int16_t>(std::max(0, Fill->LinienStilBox->currentIndex()) + 51));
  else
    Fill->WriteFill(InfoObject);
  ApplyInfoColour(ShapeColour(Fill->Shape1));
  ApplyInfoSubLayer(EbenenBox);

  double cx = 0, cy = 0, rx = 0, ry = 0, a1 = 0, a2 = 0, rot = 0;
  ReadPoint(xm, ym, shownCentre_, cx, cy);
  FieldNumber(xr, rx);
  // YR is derived again only if XR no longer reads as shown, and before YR is read, so that ry
  // takes the new text.
  if (CheckBox2->isChecked() && !ReadsAsShown(xr, shownRadius1_)) SetFieldNumber(yr, rx / ratio_, 3);
  FieldNumber(yr, ry);
  FieldNumber(w1, a1);
  FieldNumber(w2, a2);
  FieldNumber(dw, rot);
  // Radii go back to world units by undoing the display scale: with unit factor 0.1 and layer
  // scale 5, a radius of 20 is shown as 10, and 10 / 0.1 / 5 gives 20 again. Fields left as shown
  // pass on their exact value instead of the rounded text.
  SetArcData(InfoObject, cx, cy, KeptValue(xr, shownRadius1_, rx / gUnitFactor / s),
             KeptValue(yr, shownRadius2_, ry / gUnitFactor / s), static_cast<float>(KeptValue(w1, shownStart_, a1)),
             static_cast<float>(KeptValue(w2, shownEnd_, a2)), static_cast<float>(KeptValue(dw, shownRotation_, rot)));
  Fill->WriteOutline(InfoObject);
  EndInformationEdit(InfoObject);
  accept();
}

// ---------------------------------------------------------------------------
// Show routines

namespace {

// Loads the object's data into the shared globals, then lets the dialog fill itself from them. The
// variant and the data must therefore be set before FillFields and FillLists. Without a current
// object or a dialog, nothing is touched.
void ShowArc(bool guide) {
  const int32_t object = gCurrentObject;
  if (object <= 0) return;
  auto* dialog = CreateInformationDialog<TBogeninformation>("bogeninfo");
  if (!dialog) return;
  gInfoGuideVariant = guide ? 1 : 0;
  GetArcData(object, gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, gArcRotation);
  ReadInfoAttributes(object);
  if (guide) dialog->setWindowTitle("Hilfsbogeninformation");
  dialog->FillFields();
  dialog->FillLists();
  dialog->Fill->Load(object);
  if (guide) {
    // The main window's transparency field shows none for a construction arc.
    if (TToolWindow* w = ToolWindow())
      if (auto* t = qobject_cast<QSpinBox*>(w->Control("SpinEdit3"))) t->setValue(0);
  }
  // BitBtn1Click reads the colour back from this shape, so it has to hold the object's colour
  // before the form runs.
  SetShapeColour(dialog->Fill->Shape1, gObjColour);
  RunInformationForm(dialog, object);
}

}  // namespace

void ShowArcInformation() { ShowArc(false); }

void ShowGuideArcInformation() { ShowArc(true); }
