// The line information dialog and its show routines.
#include "editing/lineinfo.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

#include "editing/objectinfo.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "platform/numbers.h"
#include "resources/stringtable.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/view.h"

namespace {

// Lets the user inspect and change one line or construction line. ShowLine reads the points and
// attributes of gCurrentObject into shared working values, fills the dialog from them and runs it.
// While it is open, x1Change derives length and angle from the end points, and laengeChange
// derives the second end point from length and angle; updating_ keeps the two from triggering each
// other. BitBtn1Click writes the result back between BeginInformationEdit and EndInformationEdit.
// The guide variant flag must be set before the lists and fields are filled, because both depend
// on it.
QLabel* LineLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                  int w = 60) {
  return NewInfoLabel(parent, name, text, x, y, w);
}

QLineEdit* LineField(QWidget* parent, const char* name, int x, int y) {
  return NewNumberField(parent, name, x, y, 100);
}

QComboBox* List(QWidget* parent, const char* name, int x, int y, int w = 150) {
  return NewInfoList(parent, name, x, y, w);
}

// The direction from (ax, ay) to (bx, by) in user units (y upwards), in
// degrees 0 <= angle < 360.
double UserAngle(double ax, double ay, double bx, double by) {
  // Coinciding points have no direction, so the angle is defined as 0 here.
  if (ax == bx && ay == by) return 0.0;
  const double a = std::atan2(by - ay, bx - ax) * 180.0 / M_PI;
  // atan2 gives -180 to 180 degrees; the negative half is moved up by a full turn. From (0, 0) to
  // (0, -5) it gives -90, returned as 270.
  return a < 0 ? a + 360.0 : a;
}

}  // namespace

// Creates the controls with empty unit labels and empty lists; FillLists and FillFields supply the
// contents. The signals are connected at the end, when the controls their handlers use exist.
TLinieninformation::TLinieninformation() {
  setObjectName("Linieninformation");
  setWindowTitle("Linieninformation");
  resize(420, 500);
  auto* coords = new QGroupBox(" Koordinaten ", this);
  coords->setGeometry(10, 10, 400, 130);
  LineLabel(coords, "LabelX1", "X1:", 10, 20, 30);
  x1 = LineField(coords, "x1", 40, 20);
  Label7 = LineLabel(coords, "Label7", "", 145, 20, 40);
  LineLabel(coords, "LabelY1", "Y1:", 200, 20, 30);
  y1 = LineField(coords, "y1", 230, 20);
  Label8 = LineLabel(coords, "Label8", "", 335, 20, 40);
  LabelZ1 = LineLabel(coords, "LabelZ1", "Z1:", 10, 50, 30);
  z1 = LineField(coords, "z1", 40, 50);
  Label13 = LineLabel(coords, "Label13", "", 145, 50, 40);
  LineLabel(coords, "LabelX2", "X2:", 10, 80, 30);
  x2 = LineField(coords, "x2", 40, 80);
  Label9 = LineLabel(coords, "Label9", "", 145, 80, 40);
  LineLabel(coords, "LabelY2", "Y2:", 200, 80, 30);
  y2 = LineField(coords, "y2", 230, 80);
  Label10 = LineLabel(coords, "Label10", "", 335, 80, 40);
  LabelZ2 = LineLabel(coords, "LabelZ2", "Z2:", 200, 50, 30);
  z2 = LineField(coords, "z2", 230, 50);
  Label14 = LineLabel(coords, "Label14", "", 335, 50, 40);
  // The z values are for display: BitBtn1Click hands SetLinePoints x and y alone.
  for (QLineEdit* z : {z1, z2}) {
    z->setReadOnly(true);
    z->setStyleSheet("color: red");
  }

  auto* measures = new QGroupBox(QString::fromUtf8(" Maße "), this);
  measures->setGeometry(10, 145, 400, 60);
  LineLabel(measures, "LabelLaenge", QString::fromUtf8("Länge:"), 10, 25, 50);
  laenge = LineField(measures, "laenge", 60, 25);
  Label11 = LineLabel(measures, "Label11", "", 165, 25, 40);
  LineLabel(measures, "LabelWinkel", "Winkel:", 210, 25, 50);
  winkel = LineField(measures, "winkel", 260, 25);
  // Narrower than the 100 pixels LineField gives, so that the field ends at 330, just before its
  // unit label at 335.
  winkel->setFixedWidth(70);
  Label12 = LineLabel(measures, "Label12", "", 335, 25, 40);

  auto* props = new QGroupBox(" Eigenschaften ", this);
  props->setGeometry(10, 210, 400, 240);
  LineLabel(props, "LabelFarbe", "Farbe:", 10, 20);
  Shape1 = NewColourShape(props, "Shape1", 0);
  Shape1->setGeometry(120, 20, 40, 22);
  LabelStift = LineLabel(props, "LabelStift", "Stift:", 10, 50);
  StiftBox = List(props, "StiftBox", 120, 50);
  // The two radio buttons share the row of the pen list; FormShow makes one or the other visible.
  RadioButton1 = new QRadioButton("Hilfstrecke", props);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton1->setGeometry(10, 50, 110, 22);
  RadioButton2 = new QRadioButton("Hilfsgerade", props);
  RadioButton2->setObjectName("RadioButton2");
  RadioButton2->setGeometry(130, 50, 110, 22);
  LineLabel(props, "LabelStil", "Linienstil:", 10, 80);
  LinienStilBox = List(props, "LinienStilBox", 120, 80);
  LabelEnden = LineLabel(props, "LabelEnden", "Linienenden:", 10, 110, 100);
  // The start and end symbol side by side, each with room for its picture
  // and its arrow.
  ComboBox1 = List(props, "ComboBox1", 120, 110, 92);
  ComboBox1->setToolTip("Aktueller Linienanfang");
  ComboBox2 = List(props, "ComboBox2", 218, 110, 92);
  ComboBox2->setToolTip("Aktuelles Linienende");
  LabelGroesse =
      LineLabel(props, "LabelGroesse", QString::fromUtf8("Größe der Linienenden:"), 10, 140, 160);
  TrackBar1 = new QSlider(Qt::Horizontal, props);
  TrackBar1->setObjectName("TrackBar1");
  // The five positions are those LineEndSizeCode knows; the middle one, 0, adds nothing to the
  // marker byte.
  TrackBar1->setRange(-2, 2);
  TrackBar1->setGeometry(170, 140, 120, 22);
  TrackBar1->setToolTip(QString::fromUtf8("Größe der Linienenden"));
  LineLabel(props, "LabelEbene", "Unterebene:", 10, 175, 100);
  EbenenBox = List(props, "EbenenBox", 120, 175);
  AddDialogButtons(this, 460, 516);

  // textChanged also fires when the program itself sets a text, which is why x1Change and
  // laengeChange first look at updating_.
  connect(x1, &QLineEdit::textChanged, this, [this] { x1Change(); });
  connect(y1, &QLineEdit::textChanged, this, [this] { x1Change(); });
  connect(x2, &QLineEdit::textChanged, this, [this] { x1Change(); });
  connect(y2, &QLineEdit::textChanged, this, [this] { x1Change(); });
  connect(laenge, &QLineEdit::textChanged, this, [this] { laengeChange(); });
  connect(laenge, &QLineEdit::editingFinished, this, [this] { LaengeExit(); });
  // The angle takes effect when its entry is finished, not with each digit as the length does;
  // typing 90 does not swing the line through 9 degrees first.
  connect(winkel, &QLineEdit::editingFinished, this, [this] { WinkelExit(); });
  for (QLineEdit* f : {x1, x2})
    connect(f, &QLineEdit::editingFinished, this, [this, f] {
      // Without the flag the text written by NormaliseField would run x1Change.
      updating_ = true;
      NormaliseField(f, -PositionRangeX(), PositionRangeX());
      updating_ = false;
    });
  for (QLineEdit* f : {y1, y2})
    connect(f, &QLineEdit::editingFinished, this, [this, f] {
      updating_ = true;
      NormaliseField(f, -PositionRangeY(), PositionRangeY());
      updating_ = false;
    });
  // AddDialogButtons returns no pointer, so the OK button is looked up by its object name; it must
  // have been created before this line.
  connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Reads gInfoGuideVariant, so ShowLine sets that first.
void TLinieninformation::FillLists() {
  FillInfoLists(LinienStilBox, StiftBox, EbenenBox, gInfoGuideVariant == 1);
}

void TLinieninformation::FillFields() {
  // Held for the whole filling. Otherwise the first setText would start x1Change while the other
  // fields are still empty, which read as 0, and length and angle would be worked out from half a
  // line.
  updating_ = true;
  const QString unit = QString::fromStdString(gUnitName);
  for (QLabel* l : {Label7, Label8, Label9, Label10, Label11, Label13, Label14}) l->setText(unit);
  Label12->setText(QString::fromStdString(LoadStringById(60034)));
  // The exact world coordinates are kept beside the shown text, so that ReadPoint can return them
  // if the user leaves the point alone.
  shown1_ = ShowPoint(x1, y1, gPoint1X, gPoint1Y);
  shown2_ = ShowPoint(x2, y2, gPoint2X, gPoint2Y);
  if (gInfoGuideVariant != 1) {
    auto zRow = [](double z, QLineEdit* field, QLabel* unitLabel, QLabel* caption) {
      std::string text;
      // A height within 1e-6 of zero counts as none: its text stays empty, and an empty text hides
      // the field with its caption and unit. A value that cannot be formatted ends the same way.
      if (std::abs(z) > 1e-6) {
        try {
          FormatLengthForInput(text, z);
        } catch (...) {
          text.clear();
        }
      }
      field->setText(QString::fromStdString(text));
      for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(unitLabel),
                         static_cast<QWidget*>(caption)})
        w->setVisible(!text.empty());
    };
    zRow(gObjLineZ1, z1, Label13, LabelZ1);
    zRow(gObjLineZ2, z2, Label14, LabelZ2);
  } else {
    for (QWidget* w : {static_cast<QWidget*>(z1), static_cast<QWidget*>(Label13),
                       static_cast<QWidget*>(LabelZ1), static_cast<QWidget*>(z2),
                       static_cast<QWidget*>(Label14), static_cast<QWidget*>(LabelZ2)})
      w->setVisible(false);
  }
  std::string len;
  FormatLengthForInput(len, std::hypot(gPoint2X - gPoint1X, gPoint2Y - gPoint1Y));
  laenge->setText(QString::fromStdString(len));
  double ux1, uy1, ux2, uy2;
  // The angle is measured in user coordinates, where y points upwards, so both world points are
  // converted first.
  WorldToUserCoordinates(ux1, uy1, gPoint1X, gPoint1Y);
  WorldToUserCoordinates(ux2, uy2, gPoint2X, gPoint2Y);
  ShowAngle(ux1, uy1, ux2, uy2);
  SetShapeColour(Shape1, gObjColour);
  updating_ = false;
}

void TLinieninformation::FormShow() {
  CopyMainWindowList(ComboBox1, "ComboBox27", "markers");
  CopyMainWindowList(ComboBox2, "ComboBox28", "markers");
  // One slider serves both ends, and its position is taken from the start marker. A start byte of
  // 67 gives position -1 and code 64, which leaves symbol 3. The working bytes are overwritten
  // with the bare symbols, so this must run once per opening: a second run would find 3 and put
  // the slider at 0.
  const int position = LineEndSizePosition(gInfoLineStart);
  const uint8_t code = LineEndSizeCode(position);
  gInfoLineStart = static_cast<uint8_t>(gInfoLineStart - code);
  // An end byte smaller than the code keeps its value; subtracting would wrap round in the
  // unsigned byte, 5 - 64 becoming 197.
  gInfoLineEnd = gInfoLineEnd >= code ? static_cast<uint8_t>(gInfoLineEnd - code) : gInfoLineEnd;
  TrackBar1->setValue(position);
  // A symbol beyond the list selects nothing, and OK then falls back on gInfoLineStart or
  // gInfoLineEnd.
  ComboBox1->setCurrentIndex(gInfoLineStart < ComboBox1->count() ? gInfoLineStart : -1);
  ComboBox2->setCurrentIndex(gInfoLineEnd < ComboBox2->count() ? gInfoLineEnd : -1);

  const bool guide = gInfoGuideVariant == 1;
  LabelStift->setVisible(!guide);
  StiftBox->setVisible(!guide);
  RadioButton1->setVisible(guide);
  RadioButton2->setVisible(guide);
  for (QWidget* w : {static_cast<QWidget*>(LabelEnden), static_cast<QWidget*>(ComboBox1),
                     static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(TrackBar1),
                     static_cast<QWidget*>(LabelGroesse)})
    w->setVisible(!guide);
  // Replaces the topic given to AddDialogButtons; the help button reads the property when it is
  // pressed.
  setProperty("helpTopic", guide ? 537 : 516);

  if (guide) {
    bool infinite = false;
    const int item = GuideStyleToListItem(gInfoLineStyle, infinite);
    RadioButton2->setChecked(infinite);
    RadioButton1->setChecked(!infinite);
    // A construction style without a list item shows the first one, while an ordinary style below
    // shows an empty box and is kept by OK.
    LinienStilBox->setCurrentIndex(item >= 0 && item < LinienStilBox->count() ? item : 0);
  } else {
    const int item = StyleToListItem(gInfoLineStyle);
    LinienStilBox->setCurrentIndex(item < LinienStilBox->count() ? item : -1);
  }
  SelectInfoPenAndSubLayer(StiftBox, EbenenBox);
  if (auto* ok = findChild<QPushButton*>("BitBtn1")) ok->setFocus();
}

// Serves the four coordinate fields: whichever changes, length and angle follow.
void TLinieninformation::x1Change() {
  if (updating_) return;
  double ax, ay, bx, by;
  // While a field holds no number the others stay as they are.
  if (!FieldNumber(x1, ax) || !FieldNumber(y1, ay) || !FieldNumber(x2, bx) || !FieldNumber(y2, by))
    return;
  // Setting the length would otherwise run laengeChange, which would write the second end point
  // back from the rounded length while the user is typing in it.
  updating_ = true;
  SetFieldNumber(laenge, std::hypot(bx - ax, ay - by), 3);
  ShowAngle(ax, ay, bx, by);
  updating_ = false;
}

// Shows the direction from a to b (user coordinates) in whole degrees, a
// full turn as 0, and remembers the exact one behind it.
void TLinieninformation::ShowAngle(double ax, double ay, double bx, double by) {
  const double exact = UserAngle(ax, ay, bx, by);
  // The remainder is taken after rounding: 359.7 rounds to 360 and shows as 0, while shownAngle_
  // keeps 359.7.
  shownAngle_ = ShowValue(winkel, QString::number(platform::Round(exact) % 360), exact);
}

// Keeps the first end point and moves the second along the direction of the line.
void TLinieninformation::laengeChange() {
  if (updating_) return;
  double ax, ay, l, w;
  if (!FieldNumber(x1, ax) || !FieldNumber(y1, ay) || !FieldNumber(laenge, l) || !FieldNumber(winkel, w))
    return;
  // A line from (0, 0) to (100, 50) runs at 26.565 degrees and shows 27. With a new length of 200
  // the exact angle gives (178.885, 89.443); the shown one would give (178.201, 90.798) and turn
  // the line.
  w = KeptValue(winkel, shownAngle_, w);
  updating_ = true;
  // A negative length puts the second point on the opposite side of the first. Under updating_ the
  // new x2 cannot start x1Change while y2 is still the old one.
  SetFieldNumber(x2, ax + l * std::cos(w * M_PI / 180.0), 3);
  SetFieldNumber(y2, ay + l * std::sin(w * M_PI / 180.0), 3);
  updating_ = false;
}

void TLinieninformation::LaengeExit() {
  const double m = 10000.0 * gUnitFactor * ActiveLayerScale();
  updating_ = true;
  NormaliseField(laenge, -m, m);
  updating_ = false;
  // The normalised text was written with updating_ set, so the end point has to be brought into
  // line here.
  laengeChange();
}

void TLinieninformation::WinkelExit() {
  updating_ = true;
  // Negative angles are accepted as well; -90 leads to the same end point as 270.
  NormaliseField(winkel, -360.0, 360.0);
  updating_ = false;
  laengeChange();
}

void TLinieninformation::BitBtn1Click() {
  // Stops before anything has been changed if a coordinate is not a number. Length and angle need
  // no check, since the end points are what gets stored.
  if (!CheckNumberFields({x1, y1, x2, y2})) return;
  double wx1, wy1, wx2, wy2;
  ReadPoint(x1, y1, shown1_, wx1, wy1);
  ReadPoint(x2, y2, shown2_, wx2, wy2);

  // Selects the object and makes the undo copy, so it precedes the Apply calls, which work on the
  // selection. The number it returns is the one to use from here on.
  InfoObject = BeginInformationEdit(InfoObject);
  ApplyInfoPen(StiftBox);
  const int item = LinienStilBox->currentIndex();
  // A construction line without a chosen item takes the first; item 2 with the endless button
  // checked becomes style 63. An ordinary line without a chosen item keeps its style.
  if (gInfoGuideVariant == 1)
    ApplyInfoLineStyle(GuideListItemToStyle(std::max(0, item), RadioButton2->isChecked()));
  else
    ApplyInfoLineStyle(item >= 0 ? ListItemToStyle(item) : gInfoLineStyle);
  ApplyInfoColour(ShapeColour(Shape1));
  ApplyInfoSubLayer(EbenenBox);
  SetLinePoints(InfoObject, wx1, wy1, wx2, wy2);
  // The reverse of the split in FormShow: slider position 1 gives 96, and with symbol 3 the stored
  // byte is 99.
  const uint8_t code = LineEndSizeCode(TrackBar1->value());
  // A symbol the lists do not hold stays as it was.
  const int start = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentIndex() : gInfoLineStart;
  const int end = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentIndex() : gInfoLineEnd;
  SetLineEnds(InfoObject, static_cast<uint8_t>(start + code), static_cast<uint8_t>(end + code));
  EndInformationEdit(InfoObject);
  accept();
}

// ---------------------------------------------------------------------------
// Show routines

namespace {

void ShowLine(bool guide) {
  const int32_t object = gCurrentObject;
  if (object <= 0) return;
  auto* dialog = CreateInformationDialog<TLinieninformation>("linieninformation");
  if (!dialog) return;
  // Set before the lists, the fields and FormShow, which choose their contents by it.
  gInfoGuideVariant = guide ? 1 : 0;
  if (guide) {
    GetLinePoints(object, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
    gObjLineZ1 = gObjLineZ2 = 0.0;
  } else {
    GetLinePoints3D(object, gPoint1X, gPoint1Y, gObjLineZ1, gPoint2X, gPoint2Y, gObjLineZ2);
  }
  // Working copies, because FormShow strips the size code from them.
  gInfoLineStart = gObjLineStart;
  gInfoLineEnd = gObjLineEnd;
  // Must come before FillFields, which shows the colour read here, and before FormShow, which
  // selects pen, style and sub-layer.
  ReadInfoAttributes(object);
  if (guide) dialog->setWindowTitle("Hilfslinieninformation");
  dialog->FillLists();
  if (!guide) dialog->setWindowTitle("Linieninformation");
  dialog->FillFields();
  RunInformationForm(dialog, object);
}

}  // namespace

void ShowLineInformation() { ShowLine(false); }

void ShowGuideLineInformation() { ShowLine(true); }
