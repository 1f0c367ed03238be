// The multi-line dialog (see parallelinfos.h).
#include "settings/parallelinfos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "kernel/geometry.h"
#include "platform/safefile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/dialogkit.h"
#include "settings/settingsfile.h"
#include "state/folders.h"
#include "state/settings.h"

using namespace dialogkit;

namespace {

const char* const kParallelRowNames[6] = {"Basisstrecke", "1. Parallele", "2. Parallele",
                                          "3. Parallele", "4. Parallele", "5. Parallele"};
// Both counts fill the lists and also limit the indices taken from the settings and from style
// files, so lists and limits change together.
constexpr int kStyleItems = 51;  // the main window's line-style list
constexpr int kPenItems = 25;    // "Haarlinie" and the 24 pens

// Distances are multiplied by this for display and divided by it when read back; a unit factor of
// 0 is replaced by 1 so that no division by zero can occur.
double Factor() { return gUnitFactor != 0 ? gUnitFactor : 1.0; }

// A real at full precision: the shortest text that reads back as the same
// double, with the system's decimal separator.
std::string ExactText(double v) {
  // The shortest form of a double needs far fewer than 64 characters. std::to_chars writes a "."
  // whatever the locale, which is why the separator is exchanged afterwards.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text)
    if (c == '.') c = platform::DecimalSeparator();
  return text;
}

// The style file of a name: an existing file whose name differs only in
// letter case is the same style.
QString StyleFilePath(const std::string& name) {
  const QString folder = QString::fromStdString(MultiLineFolder());
  const QString wanted = QString::fromStdString(name) + ".MLK";
  // A match returns the path in the spelling found on disk, so saving "wall" while "Wall.MLK"
  // exists overwrites that file instead of adding a second one. Without a match the path is that
  // of a new file. The folder must end in "/" because the name is simply appended.
  for (const QString& f : QDir(folder).entryList(QDir::Files))
    if (f.compare(wanted, Qt::CaseInsensitive) == 0) return folder + f;
  return folder + wanted;
}

}  // namespace

std::string MultiLineFolder() {
  if (!gMultiLineFolder.empty()) return gMultiLineFolder;
  return gProgramFolder + "Mehrfachlinien/";
}

// Builds the controls and their connections only; the values come from FormShow when the dialog is
// shown.
TParallelInfos::TParallelInfos(QWidget* parent) : QDialog(parent) {
  setObjectName("ParallelInfos");
  setWindowTitle(U("Eigenschaften für Mehrfachlinien"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    const QString n = QString::number(i);
    CheckBox[i] = new QCheckBox(U(kParallelRowNames[i]), this);
    CheckBox[i]->setObjectName("CheckBox" + n);
    Art[i] = new QComboBox(this);
    Art[i]->setObjectName("Art" + n);
    for (int k = 0; k < kStyleItems; ++k) Art[i]->addItem(QString::number(k < 30 ? k + 1 : k + 40));
    Stiftdicke[i] = new QComboBox(this);
    Stiftdicke[i]->setObjectName("Stiftdicke" + n);
    Stiftdicke[i]->addItem(U("Haarlinie"));
    for (int k = 1; k < kPenItems; ++k) Stiftdicke[i]->addItem(QString::number(k));
    farbe[i] = new QPushButton(this);
    farbe[i]->setObjectName("farbe" + n);
    farbe[i]->setFixedSize(32, 20);
    connect(farbe[i], &QPushButton::clicked, this, [this, i] { ColourClick(i); });
    grid->addWidget(CheckBox[i], i, 0);
    // The base line has no distance, so the field and unit label of row 0 stay null. SetDistance
    // and FieldEdited must therefore be called with 1 to 5 only.
    if (i > 0) {
      FSpinEdit[i] = Spin(this, ("FSpinEdit" + n).toUtf8().constData(), -100, 100, 2, 0.5f);
      UnitLabel[i] = new QLabel(this);
      UnitLabel[i]->setObjectName("Einheit" + n);
      // textChanged also fires when the program sets the field, which is why FieldEdited has to
      // check setting_.
      connect(FSpinEdit[i], &QLineEdit::textChanged, this, [this, i] { FieldEdited(i); });
      grid->addWidget(FSpinEdit[i], i, 1);
      grid->addWidget(UnitLabel[i], i, 2);
    }
    grid->addWidget(Art[i], i, 3);
    grid->addWidget(Stiftdicke[i], i, 4);
    grid->addWidget(farbe[i], i, 5);
  }
  main->addLayout(grid);
  auto* modes = new QHBoxLayout;
  RadioButton1 = Radio(this, "RadioButton1", "Abstände zur Basisstrecke");
  RadioButton2 = Radio(this, "RadioButton2", "Abstände zur Nachbarstrecke");
  modes->addWidget(RadioButton1);
  modes->addWidget(RadioButton2);
  main->addLayout(modes);
  // clicked comes from the user's action and not from setChecked, so FormShow and LoadStyleFile
  // can select a mode without having the distances converted.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
  auto* files = new QHBoxLayout;
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  ComboBox1->setEditable(true);
  Speicherbutton = Button(this, "Speicherbutton", "Speichern...");
  files->addWidget(ComboBox1, 1);
  files->addWidget(Speicherbutton);
  main->addLayout(files);
  connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });
  // activated is emitted only for a choice made by the user; filling the list in FormShow loads no
  // style file.
  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { ComboBox1Select(); });
  connect(Speicherbutton, &QPushButton::clicked, this, [this] { SpeicherbuttonClick(); });
  auto* buttons = new QHBoxLayout;
  OKButton = Button(this, "OKButton", "&OK");
  OKButton->setDefault(true);
  CancelButton = Button(this, "CancelButton", "A&bbrechen");
  StandardButton = Button(this, "StandardButton", "als &Standard");
  HilfeButton = Button(this, "HilfeButton", "&Hilfe");
  for (QPushButton* b : {OKButton, CancelButton, StandardButton, HilfeButton}) buttons->addWidget(b);
  main->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(StandardButton, &QPushButton::clicked, this, [this] { StandardButtonClick(); });
  connect(HilfeButton, &QPushButton::clicked, this, [] { ShowDialogHelp(kMultiLineHelpTopic); });
}

void TParallelInfos::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Takes millimetres and updates the kept value and the field together. With a factor of 0.001,
// 2500 mm shows as 2.5; 150000 mm would show as 150, is cut to the field's limit of 100, and
// 100000 mm is kept.
void TParallelInfos::SetDistance(int i, double mm) {
  // The field clamps to its range; the kept value follows the clamp.
  const double shown = FSpinEdit[i]->CheckValue(static_cast<float>(mm * Factor()));
  // Both sides are compared as float, so the precision lost in the conversion is not mistaken for
  // a clamp and the exact millimetres survive.
  if (shown != static_cast<float>(mm * Factor())) mm = shown / Factor();
  mm_[i] = mm;
  // Without the flag, the field's change signal would make FieldEdited replace the exact
  // millimetres by the rounded number on display.
  setting_ = true;
  FSpinEdit[i]->SetValue(static_cast<float>(mm * Factor()));
  setting_ = false;
}

void TParallelInfos::FieldEdited(int i) {
  if (setting_) return;
  // Only a field that was really edited takes its distance from the displayed number.
  mm_[i] = FieldReal(FSpinEdit[i]) / Factor();
}

void TParallelInfos::FormShow() {
  ComboBox1->clear();
  QDir folder(QString::fromStdString(MultiLineFolder()));
  for (const QString& f : folder.entryList(QDir::Files, QDir::Name))
    if (f.endsWith(".MLK", Qt::CaseInsensitive)) ComboBox1->addItem(f.left(f.size() - 4));
  // An empty combo box selects the first item added to it, so the selection and text are cleared
  // to avoid naming a style that was not loaded.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText("");
  (gMultiLineFromNeighbour ? RadioButton2 : RadioButton1)->setChecked(true);
  for (int i = 0; i < 6; ++i) {
    CheckBox[i]->setChecked(gMultiLineVisible[i]);
    if (i > 0) {
      UnitLabel[i]->setText(QString::fromStdString(gUnitName));
      SetDistance(i, gMultiLineDistance[i]);
    }
    Art[i]->setCurrentIndex(std::clamp(gMultiLineStyle[i] - 1, 0, kStyleItems - 1));
    Stiftdicke[i]->setCurrentIndex(std::clamp<int>(gMultiLinePen[i], 0, kPenItems - 1));
    colour_[i] = gMultiLineColour[i];
    PaintPanel(farbe[i], colour_[i]);
  }
  // The settings hold distances from the base line. In neighbour mode they are turned into gaps,
  // after all five have been set, because each gap needs the distance of the row before it.
  if (gMultiLineFromNeighbour)
    for (int i = 5; i >= 2; --i) SetDistance(i, mm_[i] - mm_[i - 1]);
  // Called directly because clearing text that was already empty sends no change signal, and the
  // save button still needs its state.
  ComboBox1Change();
}

void TParallelInfos::RadioButton2Click() {
  // Runs downwards so that row i - 1 still holds its distance from the base line: 10, 25, 45
  // become 10, 15, 20. Row 1 is the same in both modes, its neighbour being the base line.
  for (int i = 5; i >= 2; --i) SetDistance(i, mm_[i] - mm_[i - 1]);
}

void TParallelInfos::RadioButton1Click() {
  // The reverse of RadioButton2Click, running upwards because each sum needs the finished total of
  // the row before: 10, 15, 20 become 10, 25, 45.
  for (int i = 2; i <= 5; ++i) SetDistance(i, mm_[i] + mm_[i - 1]);
}

void TParallelInfos::ColourClick(int entry) {
  // The choice is made on a copy, so a cancelled colour dialog leaves the row's colour as it was.
  int32_t c = colour_[entry];
  if (!ChooseColour(c, this)) return;
  colour_[entry] = c;
  PaintPanel(farbe[entry], c);
}

void TParallelInfos::ComboBox1Change() { Speicherbutton->setEnabled(!ComboBox1->currentText().isEmpty()); }

void TParallelInfos::ComboBox1Select() {
  const std::string name = ComboBox1->currentText().toStdString();
  if (name.empty()) return;
  const QString path = StyleFilePath(name);
  if (QFile::exists(path)) LoadStyleFile(path.toStdString());
  ComboBox1Change();
}

// The order is fixed and LoadStyleFile reads by position: six visibility lines, the mode, five
// distances, then six styles, six pens, six colours and the unit. Styles and pens are list
// indices, and the distances are those of the selected mode, so they make sense only together with
// the mode line.
std::string TParallelInfos::StyleFileText() const {
  std::string text;
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  for (int i = 0; i < 6; ++i) line(CheckBox[i]->isChecked() ? "-1" : "0");
  line(RadioButton1->isChecked() ? "-1" : "0");
  for (int i = 1; i <= 5; ++i) line(ExactText(mm_[i]));
  for (int i = 0; i < 6; ++i) line(std::to_string(Art[i]->currentIndex()));
  for (int i = 0; i < 6; ++i) line(std::to_string(Stiftdicke[i]->currentIndex()));
  for (int i = 0; i < 6; ++i) line(std::to_string(colour_[i]));
  line("mm");
  return text;
}

bool TParallelInfos::LoadStyleFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  std::vector<std::string> lines;
  // Splitting at the line feed leaves the carriage return of each line, which is removed together
  // with trailing spaces so that the "mm" comparison matches.
  for (const QByteArray& l : file.readAll().split('\n')) {
    std::string s = l.toStdString();
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    lines.push_back(s);
  }
  // Files that state "mm" hold millimetres; older ones the numbers shown.
  const bool inMm = lines.size() > 30 && lines[30] == "mm";
  size_t at = 0;
  // Fails at the end of the lines as well as on text that is not a whole number; either one stops
  // the loading.
  auto next = [&](int64_t& v) { return at < lines.size() && platform::TryStrToInt(lines[at++], v); };
  int64_t v = 0;
  for (int i = 0; i < 6; ++i) {
    if (!next(v)) return false;
    CheckBox[i]->setChecked(v != 0);
  }
  // The distances that follow are already in the file's mode, so they are taken over without
  // conversion.
  if (!next(v)) return false;
  (v == -1 ? RadioButton1 : RadioButton2)->setChecked(true);
  for (int i = 1; i <= 5; ++i) {
    double d = 0;
    if (at >= lines.size() || !platform::TryStrToFloat(lines[at++], d)) return false;
    // With a factor of 0.001, a "2.5" from a file without the unit line becomes 2500 mm.
    SetDistance(i, inMm ? d : d / Factor());
  }
  for (int i = 0; i < 6; ++i) {
    if (!next(v)) return false;
    Art[i]->setCurrentIndex(std::clamp<int>(static_cast<int>(v), 0, kStyleItems - 1));
  }
  for (int i = 0; i < 6; ++i) {
    if (!next(v)) return false;
    Stiftdicke[i]->setCurrentIndex(std::clamp<int>(static_cast<int>(v), 0, kPenItems - 1));
  }
  for (int i = 0; i < 6; ++i) {
    if (!next(v)) return false;
    colour_[i] = static_cast<int32_t>(v);
    PaintPanel(farbe[i], colour_[i]);
  }
  return true;
}

void TParallelInfos::SpeicherbuttonClick() {
  const std::string name = ComboBox1->currentText().toStdString();
  if (name.empty()) return;
  QDir().mkpath(QString::fromStdString(MultiLineFolder()));
  const QString path = StyleFilePath(name);
  // A failed write leaves the list of names unchanged, so it gains no style that was not saved.
  if (!platform::WriteFileSafely(path.toStdString(), StyleFileText())) {
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei " + path.toStdString() + " kann nicht geschrieben werden.");
    return;
  }
  // Names are compared without regard to case, as in StyleFilePath, so overwriting a style adds no
  // second entry.
  for (int i = 0; i < ComboBox1->count(); ++i)
    if (ComboBox1->itemText(i).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return;
  ComboBox1->addItem(QString::fromStdString(name));
}

void TParallelInfos::OKButtonClick() {
  const bool neighbour = RadioButton2->isChecked();
  for (int i = 0; i < 6; ++i) {
    gMultiLineVisible[i] = CheckBox[i]->isChecked();
    gMultiLineStyle[i] = static_cast<int8_t>(Art[i]->currentIndex() + 1);
    gMultiLinePen[i] = static_cast<uint8_t>(Stiftdicke[i]->currentIndex());
    gMultiLineColour[i] = colour_[i];
    // The settings take distances from the base line in either mode. Going upwards, the previous
    // row's global is already a total, so gaps of 10, 15, 20 are stored as 10, 25, 45.
    if (i > 0) gMultiLineDistance[i] = mm_[i] + (neighbour && i >= 2 ? gMultiLineDistance[i - 1] : 0);
  }
  gMultiLineFromNeighbour = neighbour;
  SaveMultiLineSettings();
  accept();
}

void TParallelInfos::StandardButtonClick() { SaveMultiLineSettings(); }

bool RunMultiLineDialog() {
  TParallelInfos d;
  // OKButtonClick has already updated and saved the settings when this returns true.
  return d.exec() == QDialog::Accepted;
}
