// The drawing options dialog (see projektoptionen_unit.h).
#include "settings/projektoptionen_unit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/lengthunits.h"
#include "platform/numbers.h"
#include "platform/printer.h"
#include "settings/dialogkit.h"
#include "settings/numberinput.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "state/display.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"

using namespace dialogkit;

namespace {

// Lets the user choose sheet size, drawing scale and length unit, and finds the printer's page
// size in mm. Showing the dialog runs FormShow, which copies the program-wide values and sets the
// controls from them; the handlers then write straight to those values. The sheet stays in whole
// mm and is multiplied by the unit factor for display. OK saves the values and closes confirmed;
// closing in another way ends in done too, which puts the copies back. The tables tie radio
// buttons to values by index, so button arrays, tables and handlers share one numbering.
struct TFormat {
  const char* name;
  const char* caption;
  int32_t width, height;
};
const TFormat kFormats[12] = {
    {"RadioButton19", "A5 Hochformat", 148, 210},  {"RadioButton20", "A5 Querformat", 210, 148},
    {"RadioButton5", "A4 Hochformat", 210, 297},   {"RadioButton6", "A4 Querformat", 297, 210},
    {"RadioButton7", "A3 Hochformat", 297, 420},   {"RadioButton8", "A3 Querformat", 420, 297},
    {"RadioButton9", "A2 Hochformat", 420, 594},   {"RadioButton10", "A2 Querformat", 594, 420},
    {"RadioButton11", "A1 Hochformat", 594, 841},  {"RadioButton12", "A1 Querformat", 841, 594},
    {"RadioButton16", "A0 Hochformat", 841, 1189}, {"RadioButton15", "A0 Querformat", 1189, 841},
};
constexpr int kPrinterFormat = 12, kAnyFormat = 13;

struct TScale {
  const char* name;
  const char* caption;
  double denominator;
};
// FormShow finds the current scale by exact comparison with these denominators; a scale such as
// 1:30 matches none and selects the free entry.
const TScale kScales[11] = {
    {"RadioButton17", "Maßstab 1:1", 1},       {"RadioButton18", "Maßstab 1:10", 10},
    {"RadioButton1", "Maßstab 1:20", 20},      {"RadioButton25", "Maßstab 1:25", 25},
    {"RadioButton2", "Maßstab 1:50", 50},      {"RadioButton26", "Maßstab 1:75", 75},
    {"RadioButton3", "Maßstab 1:100", 100},    {"RadioButton22", "Maßstab 1:200", 200},
    {"RadioButton23", "Maßstab 1:250", 250},   {"RadioButton24", "Maßstab 1:500", 500},
    {"RadioButton21", "Maßstab 1:1000", 1000},
};
constexpr int kAnyScale = 11;

// The size fields take 50 mm to 3000 mm in the shown unit.
constexpr double kMinSheetMm = 50, kMaxSheetMm = 3000;

// In the order of the unit radio items, whose numbers LengthUnitRadioIndex and
// LengthUnitFromRadioIndex translate.
const char* const kUnitCaptions[8] = {"mm", "cm", "m", "km", "Inch", "Yard", "Feet", "Miles"};

TPrinterPageSource& PageSource() {
  static TPrinterPageSource source;
  return source;
}

// Factor from mm to the shown unit; 0 counts as 1, because the size fields are divided by it.
double UnitFactor() { return gUnitFactor != 0 ? gUnitFactor : 1.0; }

int32_t RoundMm(double v) { return static_cast<int32_t>(platform::Round(v)); }

}  // namespace

void SetPrinterPageSource(TPrinterPageSource source) { PageSource() = std::move(source); }

// An installed source goes before the program's printer. An exception from the printer calls
// becomes false, so callers may use the sizes on true alone.
bool PrinterPageSizeMm(int32_t& width, int32_t& height) {
  if (PageSource()) return PageSource()(width, height);
  try {
    if (QPrinterInfo::availablePrinters().isEmpty()) return false;
    // The program's printer, with the paper and orientation chosen in
    // "Drucker einrichten...", not the system's default as it stands.
    platform::Printer& printer = platform::ProgramPrinter();
    const int dpi = printer.DpiX();
    if (dpi <= 0) return false;
    // The horizontal resolution serves for both axes.
    width = RoundMm(printer.PageWidth() / static_cast<double>(dpi) * 25.4) - 2;
    // Dots over dots per inch give inches, times 25.4 gives mm: 4961 dots at 600 dpi are 210.02
    // mm, rounded to 210, less 2 makes 208.
    height = RoundMm(printer.PageHeight() / static_cast<double>(dpi) * 25.4) - 2;
    return true;
  } catch (...) {
    return false;
  }
}

TProjektoptionen::TProjektoptionen(QWidget* parent) : QDialog(parent) {
  setObjectName("Projektoptionen");
  setWindowTitle(U("Zeichnungsoptionen"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  GroupBox1 = Group(this, "GroupBox1", "Blattformat");
  auto* formats = new QGridLayout(GroupBox1);
  for (int i = 0; i < 12; ++i) {
    Formats[i] = Radio(GroupBox1, kFormats[i].name, kFormats[i].caption);
    formats->addWidget(Formats[i], i / 2, i % 2);
  }
  Formats[kPrinterFormat] = Radio(GroupBox1, "RadioButton13", "vom Drucker vorgegeben");
  Formats[kAnyFormat] = Radio(GroupBox1, "RadioButton14", "beliebiges Format");
  formats->addWidget(Formats[kPrinterFormat], 6, 0, 1, 2);
  formats->addWidget(Formats[kAnyFormat], 7, 0, 1, 2);
  // Qt sends clicked for the user's clicks, not for setChecked, so FormShow can set buttons
  // without running the handlers.
  for (int i = 0; i < 14; ++i) connect(Formats[i], &QRadioButton::clicked, this, [this, i] { FormatClick(i); });
  edit2 = Spin(GroupBox1, "edit2", 0, 0, 2, 1);
  edit3 = Spin(GroupBox1, "edit3", 0, 0, 2, 1);
  edit2->OnExit = [this](TFSpinEdit*) { Edit2Exit(); };
  edit3->OnExit = [this](TFSpinEdit*) { Edit3Exit(); };
  WidthUnit = Label(GroupBox1, "Label1", "");
  HeightUnit = Label(GroupBox1, "Label2", "");
  formats->addWidget(new QLabel(U("Breite:"), GroupBox1), 8, 0);
  auto* w = new QHBoxLayout;
  w->addWidget(edit2);
  w->addWidget(WidthUnit);
  formats->addLayout(w, 8, 1);
  formats->addWidget(new QLabel(U("Höhe:"), GroupBox1), 9, 0);
  auto* h = new QHBoxLayout;
  h->addWidget(edit3);
  h->addWidget(HeightUnit);
  formats->addLayout(h, 9, 1);
  Button5 = Button(GroupBox1, "Button5", "Drucker einrichten...");
  formats->addWidget(Button5, 10, 0, 1, 2);
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  top->addWidget(GroupBox1);

  auto* right = new QVBoxLayout;
  GroupBox2 = Group(this, "GroupBox2", "Maßstab");
  auto* scales = new QGridLayout(GroupBox2);
  for (int i = 0; i < 11; ++i) {
    Scales[i] = Radio(GroupBox2, kScales[i].name, kScales[i].caption);
    scales->addWidget(Scales[i], i, 0, 1, 3);
  }
  Scales[kAnyScale] = Radio(GroupBox2, "RadioButton4", "beliebiger Maßstab");
  scales->addWidget(Scales[kAnyScale], 11, 0);
  scales->addWidget(new QLabel(U("1:"), GroupBox2), 11, 1);
  edit1 = Spin(GroupBox2, "edit1", 0, 0, 4, 1);
  scales->addWidget(edit1, 11, 2);
  for (int i = 0; i < 12; ++i) connect(Scales[i], &QRadioButton::clicked, this, [this, i] { ScaleClick(i); });
  // textEdited is sent for typing but not for setText, so filling the field leaves gDrawingScale
  // alone.
  connect(edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
  edit1->OnExit = [this](TFSpinEdit*) { Edit1Exit(); };
  right->addWidget(GroupBox2);

  RadioGroup1 = Group(this, "RadioGroup1", "Maßeinheiten in");
  auto* units = new QGridLayout(RadioGroup1);
  for (int i = 0; i < 8; ++i) {
    Units[i] = new QRadioButton(U(kUnitCaptions[i]), RadioGroup1);
    Units[i]->setObjectName(QString("RadioGroup1Item%1").arg(i));
    units->addWidget(Units[i], i / 4, i % 4);
    connect(Units[i], &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
  }
  right->addWidget(RadioGroup1);

  GroupBox3 = Group(this, "GroupBox3", "Name");
  auto* name = new QHBoxLayout(GroupBox3);
  Edit4 = Named(new QLineEdit(GroupBox3), "Edit4");
  name->addWidget(Edit4);
  right->addWidget(GroupBox3);
  top->addLayout(right);
  main->addLayout(top);

  auto* buttons = new QHBoxLayout;
  Button1 = Button(this, "Button1", "&OK");
  Button1->setDefault(true);
  Button2 = Button(this, "Button2", "A&bbrechen");
  Button4 = Button(this, "Button4", "&Hilfe");
  Button3 = Button(this, "Button3", "als &Standard");
  // Hidden, yet its handler is in use: Button1Click calls it to save the options.
  Button3->hide();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button4);
  buttons->addWidget(Button3);
  main->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [] { ShowDialogHelp(kDrawingOptionsHelpTopic); });
}

void TProjektoptionen::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// setChecked sends no clicked signal, so the handler is called here, and just when the button was
// not checked yet. FormShow therefore sets the enabled state of the fields itself afterwards.
void TProjektoptionen::CheckRunningClick(QRadioButton* button, const std::function<void()>& click) {
  const bool was = button->isChecked();
  button->setChecked(true);
  if (!was) click();
}

void TProjektoptionen::ShowSheetSize() {
  edit2->setText(QString::fromStdString(platform::FloatToText(gSheetWidth * UnitFactor())));
  edit3->setText(QString::fromStdString(platform::FloatToText(gSheetHeight * UnitFactor())));
}

// With a factor of 0.1 the limits are 5 and 300. They depend on gUnitFactor, so this must run
// again after a change of unit. Edit2Exit and Edit3Exit check against the unrounded limits.
void TProjektoptionen::SetSizeLimits() {
  for (TFSpinEdit* f : {edit2, edit3}) {
    f->MinValue = static_cast<float>(platform::Round(UnitFactor() * kMinSheetMm));
    f->MaxValue = static_cast<float>(platform::Round(UnitFactor() * kMaxSheetMm));
  }
}

void TProjektoptionen::FormShow() {
  confirmed_ = false;
  if (SheetMode) {
    setWindowTitle(U("Blattoptionen"));
    GroupBox2->hide();
    RadioGroup1->hide();
    GroupBox3->show();
  } else {
    setWindowTitle(U("Zeichnungsoptionen"));
    GroupBox3->hide();
    const bool all = RestrictionMode == 0;
    GroupBox2->setEnabled(all);
    RadioGroup1->setEnabled(all);
    GroupBox2->setVisible(all);
    RadioGroup1->setVisible(all);
  }
  Button1->setFocus();
  // Copies for Restore; they must be taken before the handlers run below, since these write to the
  // program-wide values.
  oldUnit_ = gUnitIndex;
  oldFactor_ = gUnitFactor;
  oldName_ = gUnitName;
  oldScale_ = gDrawingScale;
  oldWidth_ = gSheetWidth;
  oldHeight_ = gSheetHeight;

  const int unitItem = LengthUnitRadioIndex(gUnitIndex);
  if (unitItem >= 0) {
    Units[unitItem]->setChecked(true);
    WidthUnit->setText(U(kUnitCaptions[unitItem]));
    HeightUnit->setText(U(kUnitCaptions[unitItem]));
  }
  // Must come before the format is set: FormatClick for the free format reads the sheet size back
  // from these fields.
  ShowSheetSize();

  int scale = kAnyScale;
  for (int i = 0; i < 11; ++i)
    if (kScales[i].denominator == gDrawingScale) scale = i;
  CheckRunningClick(Scales[scale], [this, scale] { ScaleClick(scale); });
  edit1->setText(QString::fromStdString(platform::FloatToText(gDrawingScale)));
  SetFieldEnabled(edit1, scale == kAnyScale);

  SetSizeLimits();
  int32_t pw = -1, ph = -1;
  const bool printer = PrinterPageSizeMm(pw, ph);
  int format = kAnyFormat;
  // The printer's page goes before a table format of the same size.
  if (printer && gSheetWidth == pw && gSheetHeight == ph) {
    format = kPrinterFormat;
  } else {
    for (int i = 0; i < 12; ++i) {
      if (i < 2 && !gSheetBorderShown) continue;  // A5 only with the sheet border
      if (kFormats[i].width == gSheetWidth && kFormats[i].height == gSheetHeight) {
        format = i;
        break;
      }
    }
  }
  CheckRunningClick(Formats[format], [this, format] { FormatClick(format); });
  const bool any = format == kAnyFormat;
  SetFieldEnabled(edit2, any);
  SetFieldEnabled(edit3, any);
}

void TProjektoptionen::FormatClick(int index) {
  if (index < 12) {
    gSheetWidth = kFormats[index].width;
    gSheetHeight = kFormats[index].height;
    SetFieldEnabled(edit2, false);
    SetFieldEnabled(edit3, false);
    ShowSheetSize();
  } else if (index == kPrinterFormat) {
    SetFieldEnabled(edit2, false);
    SetFieldEnabled(edit3, false);
    int32_t w = 0, h = 0;
    // Without a printer page the sheet keeps its former size.
    if (PrinterPageSizeMm(w, h)) {
      gSheetWidth = w;
      gSheetHeight = h;
    }
    ShowSheetSize();
  } else {
    SetFieldEnabled(edit2, true);
    SetFieldEnabled(edit3, true);
    double w = 0, h = 0;
    // A field that holds no number leaves the sheet as it is.
    if (platform::TryStrToFloatAnySeparator(edit2->text().toStdString(), w) &&
        platform::TryStrToFloatAnySeparator(edit3->text().toStdString(), h)) {
      // Back to mm: 0.297 at a factor of 0.001 gives 297.
      gSheetWidth = RoundMm(w / UnitFactor());
      gSheetHeight = RoundMm(h / UnitFactor());
    }
  }
}

void TProjektoptionen::Edit2Exit() {
  NormaliseNumberInput(edit2, UnitFactor() * kMinSheetMm, UnitFactor() * kMaxSheetMm);
  gSheetWidth = RoundMm(FieldReal(edit2) / UnitFactor());
}

void TProjektoptionen::Edit3Exit() {
  NormaliseNumberInput(edit3, UnitFactor() * kMinSheetMm, UnitFactor() * kMaxSheetMm);
  gSheetHeight = RoundMm(FieldReal(edit3) / UnitFactor());
}

// Changes how lengths are shown, not the sheet: 297 mm becomes 29.7 at a factor of 0.1. The new
// factor must be in place before limits and texts are computed from it.
void TProjektoptionen::RadioGroup1Click() {
  int item = -1;
  for (int i = 0; i < 8; ++i)
    if (Units[i]->isChecked()) item = i;
  if (item < 0) return;
  const TLengthUnit unit = LengthUnitFromRadioIndex(item);
  gUnitIndex = unit;
  gUnitFactor = LengthUnitFactor(unit);
  WidthUnit->setText(U(kUnitCaptions[item]));
  HeightUnit->setText(U(kUnitCaptions[item]));
  // Lengths are named by the short name ("in" for the item "Inch").
  gUnitName = LengthUnitName(unit);
  SetSizeLimits();
  ShowSheetSize();
}

// The free entry keeps the current scale until edit1 is changed.
void TProjektoptionen::ScaleClick(int index) {
  if (index < 11) {
    gDrawingScale = kScales[index].denominator;
    SetFieldEnabled(edit1, false);
  } else {
    SetFieldEnabled(edit1, true);
  }
}

void TProjektoptionen::Edit1Change() {
  if (edit1->text().isEmpty()) return;
  const double v = ReadEditNumber(edit1, 0.0001, 1000000);
  // 0 is ignored during typing, as it comes up on the way to 0.5.
  if (v != 0) gDrawingScale = v;
}

void TProjektoptionen::Edit1Exit() {
  NormaliseNumberInput(edit1, 0.0001, 1000000);
  double v = FieldReal(edit1);
  // On leaving the field 0 does not stay: it becomes 1 in the field and in the scale.
  if (v == 0) {
    v = 1;
    edit1->setText("1");
  }
  gDrawingScale = v;
}

// Sets confirmed_ before done, which takes Accepted without it as a rejection.
void TProjektoptionen::Button1Click() {
  gSheetIsPrintablePage = Formats[kPrinterFormat]->isChecked() ? 1 : 0;
  Button3Click();
  confirmed_ = true;
  done(QDialog::Accepted);
}

void TProjektoptionen::Button2Click() { done(QDialog::Rejected); }

void TProjektoptionen::Button3Click() {
  TProjektopt options;
  options.SheetWidth = static_cast<int16_t>(gSheetWidth);
  options.SheetHeight = static_cast<int16_t>(gSheetHeight);
  options.Unit = gUnitIndex;
  options.UnitName = gUnitName;
  options.UnitFactor = gUnitFactor;
  options.DrawingScale = gDrawingScale;
  SaveDrawingOptions(options);
}

void TProjektoptionen::Button5Click() {
  if (OnPrinterSetup) OnPrinterSetup();
  // A new printer set-up changes the sheet just when the printer format is chosen.
  if (Formats[kPrinterFormat]->isChecked()) {
    int32_t w = 0, h = 0;
    if (PrinterPageSizeMm(w, h)) {
      gSheetWidth = w;
      gSheetHeight = h;
    }
    ShowSheetSize();
  }
}

void TProjektoptionen::Restore() {
  gUnitIndex = oldUnit_;
  gUnitFactor = oldFactor_;
  gUnitName = oldName_;
  gDrawingScale = oldScale_;
  gSheetWidth = oldWidth_;
  gSheetHeight = oldHeight_;
}

// QDialog::reject ends here too, so Escape and the window's close button restore the old values
// like "Abbrechen".
void TProjektoptionen::done(int result) {
  Host().Figurzeichnen();
  if (result == QDialog::Accepted && confirmed_) {
    // Centres the sheet in the workspace: a workspace 1000 wide and a sheet of 420 give a left
    // edge of 290.
    gSheetLeft = RoundMm(gWorkspaceWidth / 2.0 - gSheetWidth / 2.0);
    gSheetTop = RoundMm(gWorkspaceHeight / 2.0 - gSheetHeight / 2.0);
    if (!SheetMode && OnStoreSheet) OnStoreSheet();
    if (gDrawingScale != oldScale_ && OnScaleChanged) OnScaleChanged(oldScale_, gDrawingScale);
    if (OnConfirmed) OnConfirmed();
  } else {
    Restore();
    result = QDialog::Rejected;
  }
  // Cleared so that one confirmation does not carry over to a later closing.
  confirmed_ = false;
  QDialog::done(result);
}

bool RunSheetFormatDialog() {
  TProjektoptionen d;
  // Has to be set before exec, as FormShow reads it when the dialog is shown.
  d.RestrictionMode = 1;
  if (gConnectDrawingOptions) gConnectDrawingOptions(d);
  return d.exec() == QDialog::Accepted;
}
