// The pen table dialog and the refill of the main window's pen boxes.
#include "editing/pentable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "editing/objectinfo.h"
#include "kernel/host.h"
#include "kernel/texts.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/window.h"
#include "tools/toolwindow.h"

namespace {

// Pen boxes of the main window that show the current pen, and those that
// keep a pen of their own (walls and openings, sills, notes, freehand lines).
constexpr const char* kCurrentPenBoxes[] = {"ComboBox9", "ComboBox3", "ComboBox4", "ComboBox10",
                                            "ComboBox12"};
constexpr const char* kOwnPenBoxes[] = {"ComboBox15", "ComboBox19", "ComboBox29", "ComboBox34"};

// Gives nullptr both when there is no tool window and when the named control is missing or not a
// combo box, so callers have to test the result.
QComboBox* MainWindowCombo(const char* name) {
  TToolWindow* w = ToolWindow();
  return w ? qobject_cast<QComboBox*>(w->Control(name)) : nullptr;
}

// The width text of a pen field: the number as FloatToStr writes it.
QString WidthText(double mm) { return QString::fromStdString(platform::FloatToText(mm)); }

}  // namespace

std::string PenBoxItemText(int pen) {
  if (pen <= 0) return gLabelHairline.empty() ? std::string("Haarlinie") : gLabelHairline;
  const std::string word = gLabelPen.empty() ? std::string("Stift") : gLabelPen;
  return word + " " + std::to_string(pen) + "   " + platform::FloatToText(gPenWidths[pen] / 10000.0) +
         " mm";
}

void RefillMainWindowPenBoxes() {
  // The item index equals the pen number because the hairline is item 0. Qt selects the first item
  // added to an empty combo box by itself, so the index is set explicitly even when the result is
  // no choice (-1).
  auto refill = [](QComboBox* box, int item) {
    if (!box) return;
    box->clear();
    for (int pen = 0; pen <= 24; ++pen) box->addItem(QString::fromStdString(PenBoxItemText(pen)));
    box->setCurrentIndex(item >= 0 && item <= 24 ? item : -1);
  };
  for (const char* name : kCurrentPenBoxes) refill(MainWindowCombo(name), gCurrentPen);
  for (const char* name : kOwnPenBoxes) {
    QComboBox* box = MainWindowCombo(name);
    // The box's own choice is read as the argument, before the refill clears the list and loses
    // it.
    if (box) refill(box, box->currentIndex());
  }
}

TStifte::TStifte() {
  setObjectName("Stifte");
  setWindowTitle("Stiftbreiten");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(520, 420);
  for (int n = 1; n <= 24; ++n) {
    // Two columns of twelve: pen 13 gives column 1, row 0 and so starts at x 265, y 10.
    const int column = (n - 1) / 12, row = (n - 1) % 12;
    const int x = 10 + column * 255, y = 10 + row * 28;
    auto* label = new QLabel(QString("Stift %1:").arg(n), this);
    label->setGeometry(x, y, 60, 24);
    Edit[n] = new TFSpinEdit(this);
    Edit[n]->setObjectName(QString("edit%1").arg(n));
    Edit[n]->MinValue = 0;
    Edit[n]->MaxValue = 10;
    Edit[n]->Increment = 0.5f;
    Edit[n]->Precision = 2;
    Edit[n]->setGeometry(x + 62, y, 80, 24);
    // The clamp to 0..10 comes first, so the text is rewritten from the number the clamp left.
    Edit[n]->OnExit = [](TFSpinEdit* e) {
      NormaliseNumberInput(e, 0, 10);
      // Shown as the pen boxes show it, without trailing zeros.
      double v = 0;
      if (platform::TryStrToFloatAnySeparator(e->text().toStdString(), v)) e->setText(WidthText(v));
    };
    auto* mm = new QLabel("mm", this);
    mm->setGeometry(x + 146, y, 28, 24);
    Shape[n] = NewColourShape(this, QString("Shape%1").arg(n).toUtf8().constData(), 0);
    Shape[n]->setGeometry(x + 178, y + 2, 40, 20);
  }
  CheckBox1 = new QCheckBox("Normstifte", this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setToolTip("Setzt die Breite von Stift 1 bis 8 auf Werte nach DIN");
  CheckBox1->setGeometry(10, 350, 200, 24);
  BitBtn2 = new QPushButton("&OK", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setDefault(true);
  BitBtn2->setGeometry(250, 385, 80, 26);
  BitBtn3 = new QPushButton("A&bbrechen", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setGeometry(340, 385, 80, 26);
  BitBtn4 = new QPushButton("&Hilfe", this);
  BitBtn4->setObjectName("BitBtn4");
  BitBtn4->setGeometry(430, 385, 80, 26);
  Button1 = new QPushButton("als &Standard", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(10, 385, 100, 26);
  Button1->hide();

  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn4, &QPushButton::clicked, this, [] {
    // Calling an empty std::function would throw, so Help does nothing until a handler is
    // installed.
    if (gShowInfoHelp) gShowInfoHelp(kPenTableHelpTopic);
  });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Loads the pen table into the fields and has to run before the dialog is shown, since the
// constructor leaves the widths empty and the swatches at colour 0.
void TStifte::FormShow() {
  Host().clr();
  for (int n = 1; n <= 24; ++n) {
    Edit[n]->setText(WidthText(gPenWidths[n] / 10000.0));
    SetShapeColour(Shape[n], gPenColours[n]);
  }
  // setChecked does not emit clicked, so CheckBox1Click does not run here: the widths stay those
  // of the table, and the first eight fields must be locked separately.
  CheckBox1->setChecked(gPenNormWidth);
  for (int n = 1; n <= 8; ++n) Edit[n]->setEnabled(!gPenNormWidth);
  BitBtn2->setFocus();
}

// Ticking overwrites fields 1 to 8 and locks them; pen 3 takes entry 2, 0.35 mm. Unticking only
// unlocks them, and the widths typed before do not come back.
void TStifte::CheckBox1Click() {
  const bool on = CheckBox1->isChecked();
  for (int n = 1; n <= 8; ++n) {
    if (on) Edit[n]->setText(WidthText(kNormPenWidths[n - 1]));
    Edit[n]->setEnabled(!on);
  }
  // The pen table and its Normstifte switch change only on OK.
}

bool TStifte::NormPens() const { return CheckBox1->isChecked(); }

void TStifte::ReadBack() {
  for (int n = 1; n <= 24; ++n) {
    // Rounding matters because a product such as 0.35 * 10000 may fall just below the whole
    // number, and a bare cast would cut it down by one. The upper limit of 10 mm becomes 100000,
    // which needs more than 16 bits.
    gPenWidths[n] = static_cast<int32_t>(platform::Round(ReadEditNumber(Edit[n], 0, 10) * 10000));
    gPenColours[n] = ShapeColour(Shape[n]);
  }
}

// The old widths must be copied before ReadBack overwrites the table. Entry 0 is compared too but
// never differs, as ReadBack starts at 1. The boxes are refilled and the drawing redrawn last, so
// both follow the new table.
void TStifte::BitBtn2Click() {
  int32_t before[25];
  std::copy(gPenWidths, gPenWidths + 25, before);
  ReadBack();
  // The pen widths are kept in the drawing file as well.
  if (!std::equal(before, before + 25, gPenWidths)) gDrawingChanged = 1;
  gPenNormWidth = NormPens();
  try {
    SavePenWidths(gPenWidths, 24, gPenNormWidth, gPenColours);
  } catch (...) {
    // A settings file that cannot be written keeps the table in memory.
  }
  RefillMainWindowPenBoxes();
  accept();
  Host().Figurzeichnen();
}

void TStifte::Button1Click() {
  ReadBack();
  try {
    SavePenWidths(gPenWidths, 24, NormPens(), gPenColours);
  } catch (...) {
  }
}

// FormShow is an ordinary method that exec does not call, hence the explicit call first. A null
// result, from a failed creation or a form of another type, opens nothing. The dialog is not
// deleted here.
void ShowPenTableDialog() {
  auto* dialog = CreateInformationDialog<TStifte>("stifte");
  if (!dialog) return;
  dialog->FormShow();
  dialog->setModal(true);
  dialog->exec();
}
