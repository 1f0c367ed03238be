// The print settings dialog (see druckeinstellungen_unit.h).
#include "render/druckeinstellungen_unit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/inifile.h"
#include "settings/settingsfile.h"
#include "state/settings.h"

namespace {

// The group box as parent makes its buttons exclude one another, since Qt's auto-exclusive radio
// buttons work among siblings. The layout only places them.
QRadioButton* Item(QGroupBox* group, QVBoxLayout* layout, const char* caption, const QString& name) {
  auto* item = new QRadioButton(QString::fromUtf8(caption), group);
  item->setObjectName(name);
  layout->addWidget(item);
  return item;
}

// Passes over null entries and gives the first checked position, so with only the third button
// checked the result is 2.
int Checked(QRadioButton* const (&items)[3]) {
  for (int i = 0; i < 3; ++i)
    if (items[i] && items[i]->isChecked()) return i;
  return -1;
}

// An index outside 0..2 leaves the group as it was: a stored 5 checks nothing new. Unlike Checked,
// this does no null test, so the buttons must exist first.
void Check(QRadioButton* const (&items)[3], int index) {
  if (index >= 0 && index < 3) items[index]->setChecked(true);
}

}  // namespace

// Builds and connects the controls but loads no values; that waits for FormShow. Each widget has a
// Qt parent, which deletes it.
TDruckeinstellungen::TDruckeinstellungen(QWidget* parent) : QDialog(parent) {
  setObjectName("Druckeinstellungen");
  setWindowTitle(QString::fromUtf8("Erweiterte Druckeinstellungen"));
  setModal(true);
  auto* main = new QVBoxLayout(this);

  RadioGroup1 = new QGroupBox(QString::fromUtf8("Druckmethode"), this);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1->setToolTip(QString::fromUtf8(
      "Rastern im Druckertreiber benötigt weniger Speicher und ist meistens schneller, allerdings "
      "unterstützen viele Druckertreiber nicht alle in Kelvora möglichen Effekte."));
  auto* methods = new QVBoxLayout(RadioGroup1);
  // The position in MethodItems is the number kept in gPrintMethod and written as "Funktion", so
  // reordering the buttons changes what stored settings mean.
  MethodItems[0] = Item(RadioGroup1, methods, "Automatisch auswählen", "RadioGroup1Item0");
  MethodItems[1] = Item(RadioGroup1, methods, "Rastern im Druckertreiber", "RadioGroup1Item1");
  MethodItems[2] = Item(RadioGroup1, methods, "Rastern in Kelvora", "RadioGroup1Item2");
  main->addWidget(RadioGroup1);
  // The clicked signal comes from the user's action and not from setChecked, which is why FormShow
  // has to call RadioGroup1Click itself.
  for (QRadioButton* item : MethodItems)
    connect(item, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });

  // Panel1 and Panel2 share one place: only one of them shows at a time.
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel1 = new QVBoxLayout(Panel1);
  panel1->setContentsMargins(0, 0, 0, 0);
  CheckBox3 = new QCheckBox(QString::fromUtf8("Texturen auf 64 KB begrenzen"), Panel1);
  CheckBox3->setObjectName("CheckBox3");
  CheckBox3->setToolTip(QString::fromUtf8(
      "Einige Druckertreiber unterstützen Texturen nur bis zu einer Größe von 64 KB, für größere "
      "Texturen bitte das  Rastern in Kelvora verwenden."));
  panel1->addWidget(CheckBox3);
  main->addWidget(Panel1);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  auto* panel2 = new QVBoxLayout(Panel2);
  panel2->setContentsMargins(0, 0, 0, 0);
  RadioGroup2 = new QGroupBox(QString::fromUtf8("Maximale Segmentgröße"), Panel2);
  RadioGroup2->setObjectName("RadioGroup2");
  RadioGroup2->setToolTip(QString::fromUtf8(
      "Maximale Größe eines Teilstücks, dass zum Drucker gesendet wird. Größere Stücke sind schneller, "
      "aber erfordern entsprechend viel Speicherplatz."));
  auto* bands = new QVBoxLayout(RadioGroup2);
  // Here too the position is the stored value: 0 stands for 256 MByte, 1 for 64 and 2 for 8.
  BandItems[0] = Item(RadioGroup2, bands, "256 MByte", "RadioGroup2Item0");
  BandItems[1] = Item(RadioGroup2, bands, "64 MByte", "RadioGroup2Item1");
  BandItems[2] = Item(RadioGroup2, bands, "8 MByte", "RadioGroup2Item2");
  panel2->addWidget(RadioGroup2);
  main->addWidget(Panel2);

  // The box is a child of the dialog, not of Panel2, so RadioGroup1Click has to switch its
  // visibility separately.
  CheckBox2 = new QCheckBox(QString::fromUtf8("Für PDF-Ausgabe optimieren"), this);
  CheckBox2->setObjectName("CheckBox2");
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
  main->addWidget(CheckBox2);
  CheckBox1 = new QCheckBox(QString::fromUtf8("Hilfslinien beim Drucken immer ausblenden"), this);
  CheckBox1->setObjectName("CheckBox1");
  main->addWidget(CheckBox1);

  // Created without a parent; addLayout below hands it to the main layout.
  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton(QString::fromUtf8("&OK"), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("A&bbrechen"), this);
  Button2->setObjectName("Button2");
  BitBtn3 = new QPushButton(QString::fromUtf8("&Hilfe"), this);
  BitBtn3->setObjectName("BitBtn3");
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(BitBtn3);
  main->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

// Clears the form variable only if it points to this instance, so destroying another instance
// leaves it intact.
TDruckeinstellungen::~TDruckeinstellungen() {
  if (Druckeinstellungen == this) Druckeinstellungen = nullptr;
}

int TDruckeinstellungen::MethodIndex() const { return Checked(MethodItems); }
int TDruckeinstellungen::BandSizeIndex() const { return Checked(BandItems); }

// Loads the controls before the base class handles the event.
void TDruckeinstellungen::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TDruckeinstellungen::FormShow() {
  Check(MethodItems, gPrintMethod);
  Check(BandItems, gPrintBandSize);
  CheckBox2->setChecked(gPrintForPdf);
  CheckBox1->setChecked(gHideConstructionLinesInPrint);
  CheckBox3->setChecked(gLimitTextures64K);
  // Must follow the Check of MethodItems, because it reads the checked button to choose the
  // panels.
  RadioGroup1Click();
}

// Method 1 shows the texture limit, method 2 the segment sizes and the PDF box; 0 or -1 hides all
// three. Hidden controls keep their state, and Button1Click still stores it.
void TDruckeinstellungen::RadioGroup1Click() {
  const int method = MethodIndex();
  Panel1->setVisible(method == 1);
  Panel2->setVisible(method == 2);
  CheckBox2->setVisible(method == 2);
}

void TDruckeinstellungen::CheckBox2Click() {
  // The PDF optimisation is taken over with the other values on OK, so that
  // "A&bbrechen" leaves it as it was.
}

// Updates the values in memory first, then the file. A group with nothing checked gives -1, and
// its old value stays.
void TDruckeinstellungen::Button1Click() {
  if (MethodIndex() >= 0) gPrintMethod = MethodIndex();
  if (BandSizeIndex() >= 0) gPrintBandSize = BandSizeIndex();
  gLimitTextures64K = CheckBox3->isChecked();
  gHideConstructionLinesInPrint = CheckBox1->isChecked();
  gPrintForPdf = CheckBox2->isChecked();
  // Each OK switches both stretch flags off, in memory here and in the section below.
  gPrintStretch0 = gPrintStretch1 = false;
  const std::string file = SettingsFileName();
  // With no settings file name, the new values last only in memory.
  if (!file.empty()) {
    try {
      platform::IniFile ini(file);
      ini.WriteInteger("Drucken", "Funktion", gPrintMethod);
      ini.WriteInteger("Drucken", "Segmente", gPrintBandSize);
      ini.WriteBool("Drucken", "Stretch0", false);
      ini.WriteBool("Drucken", "stretch1", false);
      ini.WriteBool("Drucken", "Texturgrenze", gLimitTextures64K);
      ini.WriteBool("Drucken", "Hilfslinien", gHideConstructionLinesInPrint);
      ini.WriteBool("Drucken", "PDFoptimieren", gPrintForPdf);
      WriteSettingsFile(ini, file);
    } catch (...) {
      // The values stay in memory; the file keeps what it held.
    }
  }
  // Reached after a failed write as well, so the dialog closes as accepted either way.
  accept();
}

// Touches no setting; edits left in the controls are overwritten by FormShow at the next showing.
void TDruckeinstellungen::Button2Click() { reject(); }

void TDruckeinstellungen::BitBtn3Click() {
  // Calling an empty std::function would throw, so without a handler the button does nothing.
  if (OnHelp) OnHelp(kPrintSettingsHelpTopic);
}
