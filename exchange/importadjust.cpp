// The dialog "Import anpassen".
#include "exchange/importadjust.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "annotation/modal.h"
#include "kernel/geometry.h"
#include "kernel/selectionstate.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/sheets.h"

namespace {

// Lets the user choose the factor by which an imported drawing is scaled, with its resulting size
// and a preview beside the sheet. The constructor builds the widgets; FormShow must follow, since
// it takes the size of the selection and proposes a factor from the file's unit and the drawing
// scale. Buttons and fields feed one factor, kept in f for the preview and in edit2 for the sizes
// and the result. The outcome leaves through gImportScaleFactor, which is 1 unless the dialog is
// accepted.
const double kFactors[7] = {0.001, 0.01, 0.1, 1, 10, 100, 1000};
// The first seven texts belong to kFactors by index; index 7 has no fixed factor and opens the
// field for typing.
const char* const kFactorTexts[8] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000", "Eigener"};

// The radio button chosen last; the dialog keeps it from one use to the next.
int gChosenFactorButton = 3;

// Has no state of its own and passes painting on to the form, which holds the sizes. The form is
// its ancestor in the widget tree and so is there whenever it paints.
class PreviewBox : public QWidget {
 public:
  PreviewBox(Timportformat* form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override { form_->PaintPreview(this); }

 private:
  Timportformat* form_;
};

QString Fixed3Text(double v) { return QString::fromStdString(platform::FloatToTextFixed(v, 3)); }

}  // namespace

// Tries 1, 2, 5, 10, 20, 50 and so on, taking a step only if it is larger than the current scale
// and the span still does not fit. If the largest sheet were 1000 mm, a span of 340000 from scale
// 100 would go to 200 (1700 mm) and stop at 500 (680 mm). A start that is not positive and finite
// counts as 1, and a start that already fits is returned unchanged.
double RoundScaleHolding(double span, double from) {
  double scale = from > 0 && std::isfinite(from) ? from : 1.0;
  // An infinite span would fit at no scale, so the search is not begun.
  if (!std::isfinite(span)) return scale;
  const auto tooLarge = [&] { return std::ceil(span / scale) > kLargestSheetMm; };
  // The limit on decade ends the search for absurdly large spans; the last scale tried is then
  // returned.
  for (double decade = 1; tooLarge() && decade < 1e12; decade *= 10)
    for (const double step : {1.0, 2.0, 5.0})
      if (tooLarge() && step * decade > scale) scale = step * decade;
  return scale;
}

bool ComputeImportPreview(double width, double height, double factor, double sheetWidth, double sheetHeight,
                          int boxHeight, TImportPreview& out) {
  double S = std::max(sheetWidth, sheetHeight);
  if (width * factor > S)
    S = width * factor;
  else if (height * factor > S)
    S = height * factor;
  // Pixels per millimetre; the ten pixels taken off leave a margin of five on either side.
  double k = (boxHeight - 10) / S;
  // Written as a negated comparison so that a NaN is refused along with zero and negative sizes.
  if (!std::isfinite(k) || !(S > 0)) return false;
  const auto R = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  const int yb = R(std::max(sheetHeight * k, height * factor * k)) + 5;
  // A sheet whose width rounds to no pixels still gets a right edge at 10, five pixels from the
  // left one.
  const int sheetRight = R(sheetWidth * k) == 0 ? 10 : R(sheetWidth * k + 5);
  out.sheet = QRect(QPoint(5, R(yb - sheetHeight * k)), QPoint(sheetRight, yb));
  // A tiny import is still drawn at least five pixels wide.
  if (width * factor * k < 5 || height * factor * k < 5) {
    const double small = 5.0 / (width * factor);
    // An import of zero width makes the quotient infinite; k then keeps its former value.
    if (std::isfinite(small)) k = small;
  }
  out.import = QRect(QPoint(5, R(yb - height * factor * k)), QPoint(R(width * factor * k + 5), yb));
  return true;
}

Timportformat::Timportformat(QWidget* parent) : QDialog(parent) {
  setObjectName("importformat");
  setWindowTitle(QString::fromUtf8("Import anpassen"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(495, 416);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;

  // The column beside the preview is narrow: the factors stand in two
  // columns (the small ones, then the large ones and "Eigener") and the
  // rows close together, so that every caption is whole in the fixed window.
  auto* factors = new QGroupBox(QString::fromUtf8("Skalierungsfaktor"), this);
  auto* fl = new QGridLayout(factors);
  fl->setContentsMargins(6, 4, 6, 4);
  fl->setVerticalSpacing(0);
  for (int k = 0; k < 8; ++k) {
    RadioButtons[k] = new QRadioButton(QString::fromUtf8(kFactorTexts[k]), factors);
    RadioButtons[k]->setObjectName(QString("RadioButton%1").arg(k + 1));
    // Fills column by column: button 5 lands in row 1 of column 1. The entry field below takes row
    // 4 across both columns.
    fl->addWidget(RadioButtons[k], k % 4, k / 4);
    QObject::connect(RadioButtons[k], &QRadioButton::clicked, this, [this, k] { RadioButtonClick(k); });
  }
  edit2 = new TFSpinEdit(factors);
  edit2->setObjectName("edit2");
  edit2->MinValue = 0.0001f;
  edit2->MaxValue = 100000.0f;
  edit2->Increment = 0.1f;
  edit2->Precision = 4;
  // Set before the signal is connected below, because the handler refreshes fields and a preview
  // that do not exist yet. The scale field further down follows the same order.
  edit2->SetValue(1.0f);
  edit2->OnExit = [this](TFSpinEdit*) { edit2Exit(); };
  // A click on the arrows is treated like leaving the field, so the value is normalised and shown
  // at once.
  edit2->OnUpDownClick = [this](TFSpinEdit*) { edit2Exit(); };
  QObject::connect(edit2, &QLineEdit::textChanged, this, [this] { edit2Change(); });
  fl->addWidget(edit2, 4, 0, 1, 2);
  left->addWidget(factors);

  auto* dataBox = new QGroupBox(QString::fromUtf8("Importdaten"), this);
  auto* dl = new QGridLayout(dataBox);
  dl->setContentsMargins(6, 4, 6, 4);
  dl->setVerticalSpacing(2);
  dl->setHorizontalSpacing(4);
  dl->addWidget(new QLabel(QString::fromUtf8("Maßstab:"), dataBox), 0, 0);
  dl->addWidget(new QLabel("1:", dataBox), 0, 1);
  Planmass = new TFSpinEdit(dataBox);
  Planmass->setObjectName("Planmass");
  Planmass->MinValue = 1.0f;
  Planmass->MaxValue = 10000000.0f;
  Planmass->Increment = 1.0f;
  Planmass->Precision = 0;
  Planmass->SetValue(1.0f);
  QObject::connect(Planmass, &QLineEdit::textChanged, this, [this] { planmassChange(); });
  dl->addWidget(Planmass, 0, 2);
  const char* const kUnitNames[4] = {"breite_einheit", "hoehe_einheit", "ausbreite_einheit", "aushoehe_einheit"};
  QLineEdit** fields[4] = {&RealWidth, &RealHeight, &Edit3, &Edit4};
  const char* const kFieldNames[4] = {"RealWidth", "RealHeight", "Edit3", "Edit4"};
  dl->addWidget(new QLabel(QString::fromUtf8("Größe in der Realität"), dataBox), 1, 0, 1, 4);
  dl->addWidget(new QLabel(QString::fromUtf8("Größe auf dem Blatt"), dataBox), 4, 0, 1, 4);
  for (int k = 0; k < 4; ++k) {
    // Rows 1 and 4 hold the two captions, so the four fields go to rows 2, 3, 5 and 6.
    const int row = k < 2 ? 2 + k : 5 + (k - 2);
    dl->addWidget(new QLabel(QString::fromUtf8(k % 2 == 0 ? "Breite :" : "Höhe :"), dataBox), row, 0);
    *fields[k] = new QLineEdit(dataBox);
    (*fields[k])->setObjectName(kFieldNames[k]);
    (*fields[k])->setReadOnly(true);
    dl->addWidget(*fields[k], row, 1, 1, 2);
    UnitLabels[k] = new QLabel(dataBox);
    UnitLabels[k]->setObjectName(kUnitNames[k]);
    dl->addWidget(UnitLabels[k], row, 3);
  }
  left->addWidget(dataBox);
  top->addLayout(left);

  auto* previewGroup = new QGroupBox(QString::fromUtf8(" Vorschau "), this);
  auto* pl = new QVBoxLayout(previewGroup);
  pl->setContentsMargins(4, 4, 4, 4);
  vorschau = new PreviewBox(this, previewGroup);
  vorschau->setObjectName("vorschau");
  // The fixed height matters to the preview: less the margins it leaves 255 pixels for scaling.
  vorschau->setFixedSize(273, 265);
  pl->addWidget(vorschau);
  top->addWidget(previewGroup);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QString::fromUtf8("&OK"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  Cancel_Btn = new QPushButton(QString::fromUtf8("A&bbrechen"), this);
  Cancel_Btn->setObjectName("Cancel_Btn");
  Cancel_Btn->setProperty("Cancel", true);
  BitBtn3 = new QPushButton(QString::fromUtf8("&Hilfe"), this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setProperty("HelpTopic", 10116);
  Button2 = new QPushButton(QString::fromUtf8("als &Standard"), this);
  Button2->setObjectName("Button2");
  Button2->setVisible(false);
  for (QPushButton* b : {BitBtn1, Cancel_Btn, BitBtn3, Button2}) buttons->addWidget(b);
  QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  QObject::connect(Cancel_Btn, &QPushButton::clicked, this, [this] { Cancel_BtnClick(); });

  left->setSpacing(4);
  top->setSpacing(6);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  outer->setSpacing(4);
  outer->addLayout(top);
  outer->addLayout(buttons);
  RadioButtons[gChosenFactorButton]->setChecked(true);
  // Comes last because it may change edit2 and so reach widgets built above. It is called by hand
  // since setChecked does not emit clicked.
  RadioButtonClick(gChosenFactorButton);
}

// Expects the imported objects to be selected, because their size is taken from the selection
// extents. A unitMillimetres of zero or less means that the file names no unit.
void Timportformat::FormShow(double unitMillimetres) {
  W = gSelectionMaxX - gSelectionMinX;
  H = gSelectionMaxY - gSelectionMinY;
  Planmass->SetValue(static_cast<float>(gDrawingScale));
  for (QLabel* l : UnitLabels) l->setText(QString::fromStdString(gUnitName));
  f = 1;
  // A drawing unit of u millimetres lies u / scale millimetres on the
  // sheet (a drawing in metres at 1:100: factor 10); the button of that
  // factor is checked, "Eigener" for any other. A file without a unit keeps
  // the buttons as they were, and the field starts at 1 all the same.
  // A drawing too large for the largest sheet at that scale (a site plan of
  // hundreds of metres) takes the first round scale at which that sheet
  // holds it; one without a unit then counts its units as millimetres.
  double scale = Planmass->Value();
  const double span = std::max(W, H);
  // Tests the size the drawing would have on the sheet: 300 units of 1000 mm at 1:100 give 3000
  // mm. Without a unit the bare span is compared.
  const bool tooLarge = span * (unitMillimetres > 0 && scale > 0 ? unitMillimetres / scale : 1.0) > kLargestSheetMm;
  if (tooLarge) {
    const double unit = unitMillimetres > 0 ? unitMillimetres : 1.0;
    scale = RoundScaleHolding(span * unit, unitMillimetres > 0 ? scale : 1.0);
    Planmass->SetValue(static_cast<float>(scale));
    // Sets a missing unit to 1, so that the block below now runs for such a file too and derives
    // the factor from the new scale.
    unitMillimetres = unit;
  }
  if (unitMillimetres > 0 && scale > 0) {
    f = std::clamp(unitMillimetres / scale, 0.0001, 100000.0);
    int button = 7;
    // The comparison is relative to f, as a quotient seldom hits a decimal factor exactly. Metres
    // at 1:100 give 10 and button 4; at 1:50 they give 20, which matches none and leaves button 7.
    for (int k = 0; k < 7; ++k)
      if (std::fabs(kFactors[k] - f) <= 1e-9 * f) button = k;
    RadioButtons[button]->setChecked(true);
    RadioButtonClick(button);
  }
  // Signals are held back so that edit2Change does not replace f with the value read back from the
  // field, which is only a float.
  edit2->blockSignals(true);
  edit2->SetValue(static_cast<float>(f));
  edit2->blockSignals(false);
  Refresh(true);
  BitBtn1->setFocus();
}

// Remembers the button for the next use of the dialog, also when FormShow chose it. A fixed factor
// is written into edit2, whose change signal carries it on to f and the preview; the last button
// leaves the number alone and unlocks the field.
void Timportformat::RadioButtonClick(int index) {
  gChosenFactorButton = index;
  const bool own = index == 7;
  if (!own) edit2->SetValue(static_cast<float>(kFactors[index]));
  edit2->setReadOnly(!own);
  edit2->EditorEnabled = own;
  QPalette p = edit2->palette();
  p.setColor(QPalette::Base, own ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
  edit2->setPalette(p);
}

void Timportformat::edit2Change() {
  // While "0.5" is being typed the field passes through "0"; empty and zero are therefore ignored,
  // and f keeps its last usable value.
  if (edit2->text().isEmpty() || edit2->Value() == 0.0f) return;
  f = edit2->Value();
  Refresh(true);
}

// Runs when editing is finished, so here the text may be corrected, which would disturb the user
// during typing.
void Timportformat::edit2Exit() {
  NormaliseNumberInput(edit2, 0.00001, 100000);
  f = edit2->Value();
  Refresh(true);
}

void Timportformat::planmassChange() {
  if (Planmass->text().isEmpty()) return;
  // The scale alters only the sizes shown; the preview depends on the factor and need not be
  // repainted.
  Refresh(false);
}

// The sheet size is extent times unit factor times import factor, and the real size is that times
// the scale: W = 50, factors 1 and 10 and scale 100 give 500 on the sheet and 50000 in reality.
void Timportformat::Refresh(bool preview) {
  const double s = Planmass->Value(), factor = edit2->Value();
  Edit3->setText(Fixed3Text(W * gUnitFactor * factor));
  Edit4->setText(Fixed3Text(H * gUnitFactor * factor));
  RealWidth->setText(Fixed3Text(W * gUnitFactor * factor * s));
  RealHeight->setText(Fixed3Text(H * gUnitFactor * factor * s));
  if (preview) vorschau->update();
}

void Timportformat::PaintPreview(QWidget* box) {
  QPainter p(box);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::white);
  p.drawRect(box->rect());
  TImportPreview r;
  // The white ground is already painted, so without usable sizes the box simply stays blank.
  if (!ComputeImportPreview(W, H, f, gSheetWidth, gSheetHeight, box->height(), r)) return;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(r.sheet);
  p.setPen(QPen(Qt::red, 1));
  p.drawRect(r.import);
  p.drawLine(r.import.topLeft(), r.import.bottomRight());
  p.drawLine(r.import.bottomLeft(), r.import.topRight());
}

void Timportformat::BitBtn1Click() {
  gImportScaleFactor = edit2->Value();
  // The layer number is checked because it indexes gLayerScale; outside 1 to 64 the scale is not
  // stored, but the factor still is.
  if (gCurrentLayer >= 1 && gCurrentLayer <= 64) gLayerScale[gCurrentLayer] = Planmass->Value();
  accept();
}

void Timportformat::Cancel_BtnClick() {
  gImportScaleFactor = 1.0;
  reject();
}

void ShowImportAdjustment(double unitMillimetres) {
  Timportformat form;
  form.FormShow(unitMillimetres);
  gImportScaleFactor = 1.0;
  // Covers a dialog ended in another way than by its two buttons, such as Escape, which in Qt
  // rejects without a click on Cancel_Btn.
  if (RunModal(form) != QDialog::Accepted) gImportScaleFactor = 1.0;
}
