// The raster-image, fill and metafile information dialog and its two show
// routines.
#include "editing/bitmapinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <cmath>
#include <numbers>

#include "editing/objectinfo.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/metafile.h"
#include "platform/numbers.h"
#include "render/rasterimages.h"
#include "settings/numberinput.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/view.h"

namespace {

// Fills one dialog from the selected object, keeps corners, side lengths and angles in step while
// the user types, and writes the result back on OK. The two show routines at the end load the
// placement and preview, call ShowPlacement and then run the dialog. After that the field texts
// are the working state: each handler reads them, computes the dependent fields and writes them as
// text. Handlers hang on signals that only user actions raise, so one handler writing a field does
// not start another. BitBtn1Click turns the texts back into corners and stores them inside one
// edit.
constexpr const char* kFillCaption = "Flächenfüllungsinformation";

double Rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Direction from (ax, ay) to (bx, by) in user coordinates (y upwards),
// counter-clockwise, 0 <= angle < 360, rounded to 1/1000; 360 shows as 0.
double Direction(double ax, double ay, double bx, double by) {
  double a = std::atan2(by - ay, bx - ax) * 180.0 / std::numbers::pi;
  // atan2 gives -180 to 180, so the lower half is shifted up: from (0, 0) to (0, -5) it gives -90,
  // which becomes 270.
  if (a < 0) a += 360.0;
  a = platform::Round(a * 1000.0) / 1000.0;
  // Rounding can reach the full circle: 359.9997 becomes 360.0 here and must show as 0 to stay
  // below 360.
  return a >= 360.0 ? 0.0 : a;
}

QString Fixed3(double v) { return QString::fromStdString(platform::FloatToTextFixed(v, 3)); }

// Drops the success flag of FieldNumber. A handler that must wait for a complete number calls
// FieldNumber itself, as winkel1Change does for the angle.
double FieldValue(const QLineEdit* field) {
  double v = 0;
  FieldNumber(field, v);
  return v;
}

// The preview: with a mask and the transparency switch on, the picture
// blended with its mask onto white; otherwise the picture as it is.
QPixmap PreviewOf(const QImage& picture, const QImage& mask, bool blend) {
  if (picture.isNull()) return QPixmap();
  if (!blend || mask.isNull()) return QPixmap::fromImage(picture);
  // The blend needs an opaque ground of the picture's size; the white shows wherever the mask lets
  // the picture fade out.
  QImage out(picture.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  platform::Canvas canvas(out);
  BlendBitmapWithMask(canvas, 0, 0, picture, mask);
  return QPixmap::fromImage(out);
}

}  // namespace

std::string ResolutionText(int width, int height) {
  return "Auflösung: " + std::to_string(width) + "*" + std::to_string(height) + " Pixel";
}

// Example: 2500 non-white pixels in a picture of 100*100, with s1 = 4 and s2 = 3, give 2500 * 12 /
// 10000 = 3.
int64_t EstimateFilledArea(const QImage& picture, double s1, double s2) {
  // An empty picture has no pixels to count, and the total below would be a zero divisor.
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return 0;
  // The rows are read as 32-bit pixels below, which is only valid once the picture has this
  // format, whatever its own colour depth is.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  int64_t white = 0, other = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Only the three colour bytes are compared; the top byte is not part of the colour in this
      // format.
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
        ++white;
      else
        ++other;
    }
  }
  // A black background pixel means the white part is the fill.
  if ((image.pixel(0, image.height() - 1) & 0xFFFFFF) == 0) std::swap(white, other);
  const int64_t total = white + other;
  return static_cast<int64_t>(platform::Round(static_cast<double>(other) * s1 * s2 / static_cast<double>(total)));
}

// Builds the widgets first and connects them afterwards. They are children of the dialog or its
// group boxes, so Qt deletes them with it. The object names matter: FormShow finds the unit labels
// and the OK button by them.
TBitmapinformation::TBitmapinformation() {
  setObjectName("Bitmapinformation");
  resize(640, 470);
  auto* coords = new QGroupBox(" Koordinaten ", this);
  coords->setGeometry(10, 10, 300, 130);
  auto label = [](QWidget* parent, const QString& text, int x, int y, int w = 30) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 24);
    return l;
  };
  auto field = [](QWidget* parent, const char* name, int x, int y) {
    auto* f = new TFSpinEdit(parent);
    f->setObjectName(name);
    f->Increment = 0.5f;
    f->Precision = 3;
    f->setGeometry(x, y, 90, 24);
    return f;
  };
  const char* names[6] = {"x1", "y1", "x2", "y2", "x3", "y3"};
  TFSpinEdit** fields[6] = {&x1, &y1, &x2, &y2, &x3, &y3};
  for (int k = 0; k < 6; ++k) {
    // Two fields to a row: k = 3 is y2, in row 1 and column 1, so its label stands at x = 155, y =
    // 56.
    const int row = k / 2, column = k % 2;
    const int x = 10 + column * 145, y = 22 + row * 34;
    label(coords, QString(names[k]).toUpper() + ":", x, y);
    *fields[k] = field(coords, names[k], x + 30, y);
    // Left empty here because the unit can change between shows; FormShow writes it into Unit1 to
    // Unit8.
    label(coords, "", x + 122, y, 22)->setObjectName(QString("Unit%1").arg(k + 1));
  }
  auto* sizes = new QGroupBox(QString::fromUtf8(" Maße "), this);
  sizes->setGeometry(10, 150, 300, 130);
  label(sizes, "Breite:", 10, 22, 50);
  breite = field(sizes, "breite", 62, 22);
  label(sizes, "", 156, 22, 30)->setObjectName("Unit7");
  label(sizes, QString::fromUtf8("Höhe:"), 10, 56, 50);
  hoehe = field(sizes, "hoehe", 62, 56);
  label(sizes, "", 156, 56, 30)->setObjectName("Unit8");
  label(sizes, "W1:", 10, 90, 30);
  winkel1 = field(sizes, "winkel1", 40, 90);
  label(sizes, QString::fromUtf8("°"), 132, 90, 10);
  label(sizes, "W2:", 150, 90, 30);
  winkel2 = field(sizes, "winkel2", 180, 90);
  label(sizes, QString::fromUtf8("°"), 272, 90, 10);
  // The angles have a fixed range, so it is set once here. The ranges of the lengths and
  // coordinates depend on the scale and are set in FormShow.
  for (TFSpinEdit* w : {winkel1, winkel2}) {
    w->MinValue = -100;
    w->MaxValue = 360;
  }
  CheckBox1 = new QCheckBox("Originalproportionen erhalten", this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(10, 288, 300, 24);
  label(this, "Unterebene:", 10, 318, 90);
  EbenenBox = new QComboBox(this);
  EbenenBox->setObjectName("EbenenBox");
  EbenenBox->setMaxVisibleItems(99);
  EbenenBox->setGeometry(100, 318, 210, 24);
  CheckBox2 = new QCheckBox("Hintergrundfarbe transparent darstellen", this);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setGeometry(10, 350, 300, 24);
  Label9 = label(this, "", 320, 10, 310);
  Label9->setObjectName("Label9");
  Label22 = label(this, "", 320, 36, 310);
  Label22->setObjectName("Label22");
  // Stays hidden unless flaecheschaetzen succeeds, so raster images and metafiles show no area.
  Label22->hide();
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setGeometry(320, 66, 310, 340);
  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  // The scroll area takes ownership of the label, which therefore has no parent of its own. It
  // does not resize the label either, so whoever sets a pixmap must also resize Image1.
  ScrollBox1->setWidget(Image1);
  // Must come before the lookup of BitBtn1 at the end of the constructor, which connects the OK
  // button only if it finds it.
  AddDialogButtons(this, 430, kBitmapInfoHelpTopic);

  for (TFSpinEdit* f : {x1, y1, x2, y2, x3, y3}) {
    // textEdited fires for typing but not for setText. With textChanged, the handlers would call
    // each other through the fields they write. The spin buttons need their own hook for the same
    // reason.
    connect(f, &QLineEdit::textEdited, this, [this] { x1Change(); });
    f->OnUpDownClick = [this](TFSpinEdit*) { x1Change(); };
  }
  connect(winkel1, &QLineEdit::textEdited, this, [this] { winkel1Change(); });
  connect(breite, &QLineEdit::textEdited, this, [this] { breiteChange(); });
  connect(hoehe, &QLineEdit::textEdited, this, [this] { hoeheChange(); });
  // The partner length follows on leaving the field rather than at each key, so a half-typed width
  // does not rewrite the height.
  breite->OnExit = [this](TFSpinEdit*) { breiteExit(); };
  hoehe->OnExit = [this](TFSpinEdit*) { hoeheExit(); };
  // The spin buttons: the field's own change, then the proportional partner.
  breite->OnUpDownClick = [this](TFSpinEdit*) {
    breiteChange();
    if (CheckBox1->isChecked()) breiteExit();
  };
  // Turning the width side places both corners; breiteExit then takes the height from the width
  // again and sets the third corner to match.
  winkel1->OnUpDownClick = [this](TFSpinEdit*) {
    winkel1Change();
    if (CheckBox1->isChecked()) breiteExit();
  };
  hoehe->OnUpDownClick = [this](TFSpinEdit*) {
    hoeheChange();
    if (CheckBox1->isChecked()) hoeheExit();
  };
  winkel2->OnUpDownClick = [this](TFSpinEdit*) {
    if (CheckBox1->isChecked()) hoeheExit();
  };
  // clicked reports the user's clicks only. ShowPlacement sets the box by code, and that must not
  // run CheckBox1Click, which moves corners.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
  if (auto* ok = findChild<QPushButton*>("BitBtn1"))
    connect(ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// The fields are in user units at the active layer's scale, as the
// corners are shown: their ranges are taken at the same scale.
double TBitmapinformation::Rx() const { return PositionRangeX(); }
double TBitmapinformation::Ry() const { return PositionRangeY(); }

// Sets what depends on the current scale, unit and sub-layer. It runs from RunPictureDialog, after
// the show routine has filled the fields and set gInfoSubLayer.
void TBitmapinformation::FormShow() {
  // The width shares the horizontal range and the height the vertical one, the same limits that
  // breiteExit and hoeheExit apply to typed values.
  for (TFSpinEdit* f : {x1, x2, x3, breite}) {
    f->MinValue = static_cast<float>(-Rx());
    f->MaxValue = static_cast<float>(Rx());
  }
  for (TFSpinEdit* f : {y1, y2, y3, hoehe}) {
    f->MinValue = static_cast<float>(-Ry());
    f->MaxValue = static_cast<float>(Ry());
  }
  for (int k = 1; k <= 8; ++k)
    if (auto* unit = findChild<QLabel*>(QString("Unit%1").arg(k)))
      unit->setText(QString::fromStdString(gUnitName));
  CopyMainWindowList(EbenenBox, "ComboBox8", "sublayers");
  EbenenBox->setEnabled(EbenenBox->count() > 1);
  // Sub-layers count from 1 and list entries from 0: sub-layer 3 selects entry 2. A number outside
  // the list selects nothing.
  EbenenBox->setCurrentIndex(gInfoSubLayer >= 1 && gInfoSubLayer <= EbenenBox->count() ? gInfoSubLayer - 1 : -1);
  if (auto* ok = findChild<QPushButton*>("BitBtn1")) ok->setFocus();
}

void TBitmapinformation::ShowPlacement(double p1x, double p1y, double p2x, double p2y, double p3x,
                                       double p3y) {
  // The returned values are kept for BitBtn1Click, where ReadPoint compares against them. The
  // three calls also fill the fields that Coordinates reads further down, so they must come first.
  shownCorners_[0] = ShowPoint(x1, y1, p1x, p1y);
  shownCorners_[1] = ShowPoint(x2, y2, p2x, p2y);
  shownCorners_[2] = ShowPoint(x3, y3, p3x, p3y);
  std::string length;
  // The lengths come from the exact world corners, not from the rounded texts.
  FormatLengthForInput(length, std::hypot(p2x - p1x, p2y - p1y));
  breite->setText(QString::fromStdString(length));
  FormatLengthForInput(length, std::hypot(p3x - p1x, p3y - p1y));
  hoehe->setText(QString::fromStdString(length));
  double u[6];
  // The angles need user coordinates with y upwards, so the corners are read back from the fields
  // just filled.
  Coordinates(u);
  const double w1 = Direction(u[0], u[1], u[2], u[3]);
  const double w2 = Direction(u[0], u[1], u[4], u[5]);
  winkel1->setText(QString::fromStdString(platform::FloatToText(w1)));
  winkel2->setText(QString::fromStdString(platform::FloatToText(w2)));
  // Perpendicular edges keep their proportions unless the user says otherwise.
  const double difference = platform::Round(std::fabs(w1 - w2));
  // The same right angle can give either difference because angles wrap at 360: 120 and 30 differ
  // by 90, but 30 and 300 by 270. The rounding above lets a deviation of less than half a degree
  // count as square.
  const bool square = difference == 90.0 || difference == 270.0;
  CheckBox1->setChecked(square);
  // Setting the box by code raises no click, so the fields have to be locked or freed here.
  proportionen(square);
}

// Reads the six corner fields in the order x1, y1, x2, y2, x3, y3 and returns false if at least
// one holds no number. The handlers then leave the other fields as they are.
bool TBitmapinformation::Coordinates(double u[6]) const {
  const TFSpinEdit* f[6] = {x1, y1, x2, y2, x3, y3};
  bool ok = true;
  for (int k = 0; k < 6; ++k) {
    u[k] = 0;
    // The call stands before "&& ok" so that a bad field does not stop the later ones from being
    // read.
    ok = FieldNumber(f[k], u[k]) && ok;
  }
  return ok;
}

// Changes the texts but not shownCorners_, which must go on describing what was first shown. Later
// steps read the corner back from these three decimals.
void TBitmapinformation::SetPoint(TFSpinEdit* fx, TFSpinEdit* fy, double x, double y) {
  fx->setText(Fixed3(x));
  fy->setText(Fixed3(y));
}

// With the proportions kept, the second and third corners and W2 follow from the first corner, W1
// and the lengths, so the user may not edit them directly.
void TBitmapinformation::proportionen(bool on) {
  for (TFSpinEdit* f : {x2, y2, x3, y3, winkel2}) f->setEnabled(!on);
}

// Derives lengths and angles from the corners, the reverse of the other change handlers. With P1
// at (0, 0) and P2 at (3, 4), the width becomes 5.000 and W1 53.130.
void TBitmapinformation::x1Change() {
  double u[6];
  if (!Coordinates(u)) return;
  breite->setText(Fixed3(std::hypot(u[2] - u[0], u[3] - u[1])));
  hoehe->setText(Fixed3(std::hypot(u[4] - u[0], u[5] - u[1])));
  winkel1->setText(Fixed3(Direction(u[0], u[1], u[2], u[3])));
  winkel2->setText(Fixed3(Direction(u[0], u[1], u[4], u[5])));
}

// Example with the proportions kept: from (10, 10) with b = 4, w1 = 90 and h = 2, the second
// corner goes to (10, 14), W2 to 0 and the third corner to (12, 10).
void TBitmapinformation::PlaceWidthSide(const double u[6], double b, double w1, double h) {
  SetPoint(x2, y2, u[0] + b * std::cos(Rad(w1)), u[1] + b * std::sin(Rad(w1)));
  if (CheckBox1->isChecked()) {
    double w2 = w1 - 90.0;
    // Keeps W2 in the range that Direction shows: W1 = 30 gives -60 and so 300.
    if (w2 < 0) w2 += 360.0;
    winkel2->setText(Fixed3(w2));
    SetPoint(x3, y3, u[0] + h * std::cos(Rad(w2)), u[1] + h * std::sin(Rad(w2)));
  }
}

// Turns the sides about the first corner and keeps both lengths.
void TBitmapinformation::winkel1Change() {
  double u[6], w1 = 0;
  if (!Coordinates(u) || !FieldNumber(winkel1, w1)) return;  // not a number yet: wait
  PlaceWidthSide(u, FieldValue(breite), w1, FieldValue(hoehe));
}

// Moves the second corner along W1. The height keeps its value until breiteExit adapts it.
void TBitmapinformation::breiteChange() {
  double u[6], b = 0;
  if (!Coordinates(u) || !FieldNumber(breite, b)) return;
  PlaceWidthSide(u, b, FieldValue(winkel1), FieldValue(hoehe));
}

// Moves the third corner along W2. breiteExit also calls this after writing a new height, so it
// has to work from the field texts alone.
void TBitmapinformation::hoeheChange() {
  double u[6], h = 0;
  if (!Coordinates(u) || !FieldNumber(hoehe, h)) return;
  const double w2 = FieldValue(winkel2);
  SetPoint(x3, y3, u[0] + h * std::cos(Rad(w2)), u[1] + h * std::sin(Rad(w2)));
  // The second corner is placed anew from the width and W1 shown, so that both corners agree with
  // the fields.
  if (CheckBox1->isChecked()) {
    const double b = FieldValue(breite), w1 = FieldValue(winkel1);
    SetPoint(x2, y2, u[0] + b * std::cos(Rad(w1)), u[1] + b * std::sin(Rad(w1)));
  }
}

// The width is brought into range first because the height is computed from its text. With Aspect
// = 1.5, a width of 6 gives a height of 4.000.
void TBitmapinformation::breiteExit() {
  NormaliseNumberInput(breite, -Rx(), Rx());
  // A zero Aspect, as from a metafile frame with height but no width, cannot be a divisor.
  if (!CheckBox1->isChecked() || Aspect == 0.0) return;
  hoehe->setText(Fixed3(FieldValue(breite) / Aspect));
  // The corner follows the height shown, so that OK writes what is seen.
  hoeheChange();
}

void TBitmapinformation::hoeheExit() {
  NormaliseNumberInput(hoehe, -Ry(), Ry());
  if (!CheckBox1->isChecked()) return;
  breite->setText(Fixed3(FieldValue(hoehe) * Aspect));
  // Calls breiteChange and not breiteExit, which would compute the height back from the rounded
  // width.
  breiteChange();
}

// Switching on forces a right angle and the picture's proportions, keeping the first corner, the
// width and W1. Switching off only frees the fields and moves nothing.
void TBitmapinformation::CheckBox1Click() {
  const bool on = CheckBox1->isChecked();
  proportionen(on);
  if (!on) return;
  double u[6];
  if (!Coordinates(u)) return;
  const double w1 = FieldValue(winkel1), b = FieldValue(breite);
  SetPoint(x2, y2, u[0] + b * std::cos(Rad(w1)), u[1] + b * std::sin(Rad(w1)));
  double w2 = w1 - 90.0;
  if (w2 < 0) w2 += 360.0;
  winkel2->setText(Fixed3(w2));
  // The width leads: 6 with Aspect = 1.5 gives a height of 4. Without a usable Aspect the height
  // shown stays.
  const double h = Aspect != 0.0 ? b / Aspect : FieldValue(hoehe);
  hoehe->setText(Fixed3(h));
  SetPoint(x3, y3, u[0] + h * std::cos(Rad(w2)), u[1] + h * std::sin(Rad(w2)));
}

// Renews the preview only; the object gets the switch on OK. Without a mask the picture looks the
// same in both states, because PreviewOf blends only with a mask.
void TBitmapinformation::CheckBox2Click() {
  const QPixmap preview = PreviewOf(Picture, Mask, CheckBox2->isChecked());
  Image1->setPixmap(preview);
  Image1->resize(preview.size());
}

void TBitmapinformation::flaecheschaetzen(double p1x, double p1y, double p2x, double p2y, double p3x,
                                          double p3y) {
  try {
    // Turns world lengths into user units at the object's scale, so InfoObject must be set before
    // this call.
    const double f = gUnitFactor * EffectiveScale(InfoObject);
    double fx = 0, fy = 0;
    PerpendicularFoot(fx, fy, p1x, p1y, p2x, p2y, p3x, p3y);
    const double s1 = std::hypot(p2x - p1x, p2y - p1y) * f;
    // The second factor is the height above the first side, not the length of the slanted edge.
    // For (0, 0), (4, 0) and (1, 3) the foot is (1, 0) and the height 3, so the area is 12.
    const double s2 = std::hypot(p3x - fx, p3y - fy) * f;
    // Goes to the handler below, which hides the label: a picture that could not be decoded gets
    // no estimate.
    if (Picture.isNull()) throw std::runtime_error("no picture");
    const int64_t area = EstimateFilledArea(Picture, s1, s2);
    Label22->setText(QString::fromUtf8("Fläche (geschätzt): ca. ") + QString::number(area) + " " +
                     QString::fromStdString(gUnitName) + QString::fromUtf8("²"));
    Label22->show();
  } catch (...) {
    Label22->hide();
  }
}

// Checks and reads everything before the edit begins, so that bad input leaves the object
// untouched and the dialog open.
void TBitmapinformation::BitBtn1Click() {
  if (!CheckNumberFields({x1, y1, x2, y2, x3, y3})) return;
  double p[6];
  try {
    ReadPoint(x1, y1, shownCorners_[0], p[0], p[1]);
    ReadPoint(x2, y2, shownCorners_[1], p[2], p[3]);
    ReadPoint(x3, y3, shownCorners_[2], p[4], p[5]);
  } catch (const std::exception& e) {
    platform::ShowMessage(platform::MsgType::Error, e.what());
    return;
  }
  // The writes below use the number returned here, not InfoObject, and must stay between this call
  // and EndInformationEdit to form one undo step.
  const int32_t object = BeginInformationEdit(InfoObject);
  const TObjectKind kind = GetObjectKind(object);
  if (kind == kKindMetafile) {
    SetMetafilePlacement(object, p[0], p[1], p[2], p[3], p[4], p[5]);
  } else {
    SetRasterPlacement(object, p[0], p[1], p[2], p[3], p[4], p[5]);
    // The switch is hidden for fills, so its state must not be written to them.
    if (kind == kKindRaster) SetRasterTransparentBackground(object, CheckBox2->isChecked() ? 1 : 0);
  }
  ApplyInfoSubLayer(EbenenBox);
  EndInformationEdit(object);
  accept();
}

// ---------------------------------------------------------------------------
// The show routines

namespace {

void RunPictureDialog(TBitmapinformation* dialog) {
  dialog->FormShow();
  RunInformationDialog(dialog);
  FinishInformationDialog();
}

}  // namespace

void ShowBitmapInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0 || object > gObjectCount) return;
  const TObjectKind kind = GetObjectKind(object);
  if (kind != kKindRaster && kind != kKindFill) return;
  auto* dialog = CreateInformationDialog<TBitmapinformation>("bitmapinfo");
  if (!dialog) return;
  gUndoCopyMade = 1;
  double p[6] = {};
  uint8_t transparency = 0;
  // The placement is read on its own first, so that p is filled even when decoding the picture
  // throws below.
  GetRasterPlacement(object, p[0], p[1], p[2], p[3], p[4], p[5]);
  try {
    GetRasterImage(object, p[0], p[1], p[2], p[3], p[4], p[5], transparency, dialog->Picture);
  } catch (const RasterDecodeError&) {
    // A picture that cannot be decoded still has its placement to edit.
    dialog->Picture = QImage();
  }
  const bool mask = HasRasterMask(object);
  if (mask) dialog->Mask = GetRasterMask(object);
  // FormShow selects the list entry from this value, so it must be set before the dialog runs.
  gInfoSubLayer = GetSubLayer(object);
  dialog->InfoObject = object;
  const bool fill = kind == kKindFill;
  dialog->setWindowTitle(QString::fromUtf8(fill ? kFillCaption : "Bitmapinformation"));
  dialog->setProperty("helpTopic", fill ? kFillInfoHelpTopic : kBitmapInfoHelpTopic);
  if (fill) {
    dialog->CheckBox2->hide();
  } else {
    // The same box serves two kinds of transparency: the mask where the image has one, otherwise
    // the background colour.
    dialog->CheckBox2->setText(mask ? "Alpha-Transparenz verwenden" : "Hintergrundfarbe transparent darstellen");
    dialog->CheckBox2->setChecked(transparency != 0);
    dialog->CheckBox2->show();
  }
  // Uses the stored flag rather than the box, which is hidden and not set for fills.
  const QPixmap preview = PreviewOf(dialog->Picture, dialog->Mask, mask && transparency != 0);
  dialog->Image1->setPixmap(preview);
  dialog->Image1->resize(preview.size());
  const int w = dialog->Picture.width(), h = dialog->Picture.height();
  dialog->Label9->setText(QString::fromStdString(ResolutionText(w, h)));
  // A picture of 640*480 gives 1.333. One that could not be decoded has height 0 and gets 1.0
  // instead of a division by zero.
  dialog->Aspect = h > 0 ? static_cast<double>(w) / h : 1.0;
  dialog->ShowPlacement(p[0], p[1], p[2], p[3], p[4], p[5]);
  if (fill) dialog->flaecheschaetzen(p[0], p[1], p[2], p[3], p[4], p[5]);
  RunPictureDialog(dialog);
}

void ShowMetafileInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0 || object > gObjectCount || GetObjectKind(object) != kKindMetafile) return;
  auto* dialog = CreateInformationDialog<TBitmapinformation>("bitmapinfo");
  if (!dialog) return;
  gUndoCopyMade = 1;
  double p[6] = {};
  std::string bytes;
  GetMetafile(object, p[0], p[1], p[2], p[3], p[4], p[5], bytes);
  gInfoSubLayer = GetSubLayer(object);
  dialog->InfoObject = object;
  dialog->setWindowTitle("Metafileinformation");
  dialog->setProperty("helpTopic", kBitmapInfoHelpTopic);
  dialog->CheckBox2->hide();
  // A metafile is not measured in pixels here, so the resolution line stays empty.
  dialog->Label9->setText("");
  // The metafile's own frame gives its proportions and the preview's size.
  std::vector<platform::WmfPrimitive> figures;
  platform::WmfFrame frame;
  double fw = 0, fh = 0;
  if (platform::ReadMetafileBytes(bytes, figures, frame) && frame.known) {
    // The frame's edges may run in either direction, so only the distance between them counts.
    fw = std::fabs(frame.right - frame.left);
    fh = std::fabs(frame.bottom - frame.top);
  }
  // Without a known frame both sizes are 0: the proportions count as square and no preview is
  // drawn.
  dialog->Aspect = fh > 0 ? fw / fh : 1.0;
  if (fw > 0 && fh > 0) {
    // Shrinks the longer side to 300 but never enlarges: 1200*600 gives a factor of 0.25 and a
    // preview of 300*150.
    const double shrink = std::min(1.0, 300.0 / std::max(fw, fh));
    // A very flat frame could be cut down to 0 pixels: 3000*5 shrinks to 300*0.5, so each side is
    // held at 1 or more.
    const int pw = std::max(1, static_cast<int>(fw * shrink)), ph = std::max(1, static_cast<int>(fh * shrink));
    QImage preview(pw, ph, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
      // The inner block ends the canvas before the image is turned into a pixmap.
      platform::Canvas canvas(preview);
      platform::PlayMetafile(canvas, bytes, 0, 0, pw, ph);
    }
    dialog->Image1->setPixmap(QPixmap::fromImage(preview));
    dialog->Image1->resize(pw, ph);
  }
  // Must come before the two angles are read back from the fields below.
  dialog->ShowPlacement(p[0], p[1], p[2], p[3], p[4], p[5]);
  // The metafile's edge directions as shown stay in the shared arc angles.
  gArcStartAngle = static_cast<float>(FieldValue(dialog->winkel1));
  gArcEndAngle = static_cast<float>(FieldValue(dialog->winkel2));
  RunPictureDialog(dialog);
}
