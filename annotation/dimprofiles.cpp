// Dimension profiles: the dimension style dialog's controls stored as a
// ".krb" file of the program folder, one value per line, and read back.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "annotation/dimstyledialog.h"
#include "kernel/dimensions_store.h"
#include "platform/safefile.h"
#include "platform/filedialog.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"
#include "state/drawing.h"
#include "state/folders.h"
#include "state/settings.h"
#include "tools/toolwindow.h"

namespace {

// Lines 1 to 13: the radio buttons, in file order.
const char* const kRadioLines[13] = {
    "RadioButton1", "RadioButton2",  "RadioButton3",  "RadioButton4",  "RadioButton5",
    "RadioButton6", "RadioButton7",  "RadioButton8",  "RadioButton9",  "RadioButton10",
    "RadioButton11", "RadioButton12", "RadioButton13"};
// Lines 14 to 25: the check boxes.
const char* const kCheckLines[12] = {"CheckBox1", "CheckBox2",  "CheckBox3",  "CheckBox4",
                                     "CheckBox5", "CheckBox6",  "CheckBox7",  "CheckBox8",
                                     "CheckBox9", "CheckBox10", "CheckBox11", "CheckBox12"};
// Lines 26 to 33: the number boxes with their ranges.
struct TNumberLine {
  // The object name that Edit looks up. Its spelling has to match the one Build gives the box,
  // upper and lower case included, because Qt compares object names exactly.
  const char* name;
  // laden clamps a value from the file into this range, so 0.5 on the line of edit5 becomes 1.
  // speichern writes the box's value without clamping it.
  double minimum, maximum;
};
const TNumberLine kNumberLines[8] = {{"edit1", 0, 25},        {"FSpinEdit2", 0, 25},
                                     {"edit2", 0, 25},        {"edit3", 0, 25},
                                     {"edit4", 0, 25},        {"edit5", 1, 25},
                                     {"mastexthoehe", 1, 25}, {"toleranztexthoehe", 1, 25}};
// The last four lines of a full profile, 53 to 56. StoreDimensionSettings turns the same boxes
// into the bits 1, 2, 4 and 16 of TextFlags.
const char* const kStyleLines[4] = {"CheckBox20", "CheckBox21", "CheckBox22", "CheckBox23"};

const char* const kProfileHint = "Bemaßungsprofile auswählen (wird autoamtisch geladen)";
const char* const kProfileExtension = ".krb";

// True is written as -1, but laden tests for a non-zero number, so a profile holding 1 loads the
// same way.
std::string Bool(bool on) { return on ? "-1" : "0"; }

// A number box's value as the box holds it: single precision.
std::string Real(const QLineEdit* edit) {
  double v = 0.0;
  if (edit) platform::TryStrToFloatAnySeparator(edit->text().toStdString(), v);
  return platform::FloatToText(static_cast<double>(static_cast<float>(v)));
}

// Profiles hold code page 1252 while Qt hands over UTF-8 here; TProfileLines::Text converts back
// on reading.
std::string Text(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

// The lines of a profile file as the reader checks them.
class TProfileLines {
 public:
  explicit TProfileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  size_t Count() const { return lines_.size(); }
  // Line n (1-based) as a whole number, a Boolean, a real or a text.
  std::optional<int64_t> Int(size_t n) const {
    // Line numbers start at 1; n - 1 would wrap around for 0. A line past the end and a line that
    // is no whole number both give nullopt, so laden tests presence and format in one call.
    int64_t v = 0;
    if (n > lines_.size() || !platform::TryStrToInt(lines_[n - 1], v)) return std::nullopt;
    return v;
  }
  std::optional<double> Real(size_t n) const {
    double v = 0.0;
    if (n > lines_.size() || !platform::TryStrToFloatAnySeparator(lines_[n - 1], v))
      return std::nullopt;
    return v;
  }
  QString Text(size_t n) const {
    return QString::fromStdString(platform::Cp1252ToUtf8(lines_[n - 1]));
  }
  bool Ints(size_t from, size_t to) const {
    // Both ends are included, so Ints(1, 25) tests 25 lines and stops at the first that fails.
    for (size_t n = from; n <= to; ++n)
      if (!Int(n)) return false;
    return true;
  }
  bool Reals(size_t from, size_t to) const {
    for (size_t n = from; n <= to; ++n)
      if (!Real(n)) return false;
    return true;
  }

 private:
  std::vector<std::string> lines_;
};

std::optional<std::vector<std::string>> ReadLines(const std::string& fileName) {
  // A file that cannot be opened is tried a second time before nullopt is returned. An empty file
  // opens and gives an empty list, which laden refuses by its line count.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::ifstream in(std::filesystem::path(fileName), std::ios::binary);
    if (!in) continue;
    std::vector<std::string> lines;
    std::string line;
    // The final line break adds no extra entry: the 56 lines speichern writes come back as exactly
    // 56, which the length tests in laden depend on.
    while (std::getline(in, line)) {
      // Binary mode leaves the "\r" of the written line ends in place, and it would otherwise
      // become part of the texts. Lines ending in "\n" alone pass unchanged.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    // getline also stops on a read error; without this test a half-read file would pass for a
    // shorter one.
    if (in.bad()) return std::nullopt;
    return lines;
  }
  return std::nullopt;
}

void SetRadio(QRadioButton* r, bool on) {
  if (!r) return;
  // An exclusive QButtonGroup refuses to uncheck its checked button, so exclusivity is lifted for
  // the change. The other buttons keep their state, which is why laden sets all 13 from their own
  // lines.
  QButtonGroup* group = r->group();
  if (group) group->setExclusive(false);
  r->setChecked(on);
  if (group) group->setExclusive(true);
}

void SetCheck(QCheckBox* box, bool on) {
  if (!box) return;
  // Ends the three-state mode PrepareShow may have set, so the box counts as decided again.
  box->setTristate(false);
  box->setChecked(on);
}

}  // namespace

// A file that differs from the wanted name only in case is returned with its own spelling, so
// saving "plan" beside an existing "Plan.krb" replaces that file instead of adding a second one.
// Without a match, or when the folder cannot be opened, the wanted name itself is returned. The
// name is appended directly, so gProgramFolder has to end in a separator.
std::string DimensionProfilePath(const std::string& name) {
  const std::string wanted = name + kProfileExtension;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(gProgramFolder), error)) {
    const std::string file = entry.path().filename().string();
    if (platform::SameTextNoCase(file, wanted)) return gProgramFolder + file;
  }
  return gProgramFolder + wanted;
}

// The field is set first, so the colour is kept even without a frame to show it; a name other than
// "Shape1" goes to the second field. The low byte is red, then come green and blue: 255 gives
// #ff0000 and 16711680 gives #0000ff.
void TVermassung::SetShapeColour(const char* name, int32_t colour) {
  (name == std::string("Shape1") ? shape1Colour_ : shape2Colour_) = colour;
  if (auto* shape = findChild<QFrame*>(name))
    shape->setStyleSheet(QString("background-color: #%1%2%3")
                             .arg(colour & 0xFF, 2, 16, QChar('0'))
                             .arg((colour >> 8) & 0xFF, 2, 16, QChar('0'))
                             .arg((colour >> 16) & 0xFF, 2, 16, QChar('0')));
}

void TVermassung::BuildProfileControls(QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("Profilname:", this);
  auto* box = new QComboBox(this);
  box->setObjectName("ComboBox2");
  box->setEditable(true);
  box->setToolTip(QString::fromUtf8(kProfileHint));
  label->setBuddy(box);
  auto* save = new QPushButton("Speichern", this);
  save->setObjectName("Speicherbutton");
  save->setEnabled(false);
  row->addWidget(label);
  row->addWidget(box, 1);
  row->addWidget(save);
  layout->addLayout(row);
  connect(box, &QComboBox::editTextChanged, save,
          [save](const QString& text) { save->setEnabled(!text.isEmpty()); });
  // activated comes from a choice by the user and not from setCurrentIndex, so FillProfileBox and
  // SpeicherbuttonClick can change the box without loading a profile.
  connect(box, &QComboBox::activated, this, [this] { ComboBox2Click(); });
  connect(save, &QPushButton::clicked, this, [this] { SpeicherbuttonClick(); });
  // The file buttons exist but are not shown in the dialog.
  auto* loadFile = new QPushButton("Laden...", this);
  loadFile->setToolTip("Einstellungen laden");
  loadFile->hide();
  connect(loadFile, &QPushButton::clicked, this, [this] { LoadProfileFileClick(); });
  auto* saveFile = new QPushButton("Speichern...", this);
  saveFile->setToolTip("Einstellungen speichern");
  saveFile->hide();
  connect(saveFile, &QPushButton::clicked, this, [this] { SaveProfileFileClick(); });
}

// The order of the calls below is the file format, because laden addresses the lines by number; a
// new value can go at the end without moving the others. The text is built in memory and handed
// over in one call, whose result is returned.
bool TVermassung::speichern(const std::string& fileName) {
  std::ostringstream out;
  auto line = [&](const std::string& value) { out << value << "\r\n"; };
  // A greyed box is written as off, since the file has no third state.
  auto checked = [&](const char* name) {
    const QCheckBox* box = Check(name);
    return box && box->checkState() == Qt::Checked;
  };
  for (const char* name : kRadioLines) line(Bool(Radio(name) && Radio(name)->isChecked()));
  for (const char* name : kCheckLines) line(Bool(checked(name)));
  for (const TNumberLine& n : kNumberLines) line(Real(Edit(n.name)));
  line(Text(Edit("Edit7")->text()));
  line(Text(Edit("Edit8")->text()));
  line(std::to_string(shape1Colour_));
  line(std::to_string(shape2Colour_));
  line(std::to_string(Combo("ComboBox1")->currentIndex()));
  line(Text(Combo("ComboBox3")->currentText()));
  line(std::to_string(Combo("Combobox4")->currentIndex()));
  line(std::to_string(Combo("ComboBox7")->currentIndex()));
  line(Bool(checked("CheckBox13")));
  line(Bool(checked("CheckBox14")));
  line(Bool(checked("CheckBox16")));
  line(Bool(checked("CheckBox17")));
  line(Text(Edit("Edit9")->text()));
  line(Text(Edit("Edit10")->text()));
  line(Bool(checked("CheckBox18")));
  // With neither button checked, as PrepareShow leaves them for selected dimensions, -1 is
  // written, and laden then unchecks both.
  const int level = Radio("RadioGroup2Item0")->isChecked()   ? 0
                    : Radio("RadioGroup2Item1")->isChecked() ? 1
                                                             : -1;
  line(std::to_string(level));
  line(Bool(checked("CheckBox19")));
  line(Real(Edit("FSpinEdit4")));
  line(Real(Edit("FSpinEdit3")));
  for (const char* name : kStyleLines) line(Bool(checked(name)));

  return platform::WriteFileSafely(fileName, out.str());
}

// False stands for a missing, an unreadable and a malformed file alike; ReportUnreadableProfile
// tells the missing one apart. Terminator and TextRightWhenCramped of the current settings change
// here at once, while the other style values wait in the controls for StoreDimensionSettings.
bool TVermassung::laden(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(fileName), error)) return false;
  const auto read = ReadLines(fileName);
  if (!read) return false;
  const TProfileLines f(*read);
  // The whole file is checked first, so that a damaged one changes nothing.
  if (f.Count() < 43 || !f.Ints(1, 25) || !f.Reals(26, 33) || !f.Ints(36, 38) ||
      !f.Ints(40, 43))
    return false;
  const size_t n = f.Count();
  // The blocks were checked as units, so 43, 47, 49, 50 and 56 or more lines are accepted and the
  // lengths between are refused as cut off. With 48 lines texts holds but levels does not, so the
  // file fails; with 50 it loads without the style lines.
  const bool texts = n >= 47, levels = n >= 49, angle = n >= 50, styles = n >= 56;
  if ((n > 43 && !texts) || (n > 47 && !levels) || (n > 50 && !styles)) return false;
  if ((texts && !f.Ints(44, 45)) || (levels && !f.Ints(48, 49)) || (angle && !f.Ints(50, 50)) ||
      (styles && (!f.Reals(51, 52) || !f.Ints(53, 56))))
    return false;

  for (size_t k = 0; k < 13; ++k) {
    const bool on = *f.Int(k + 1) != 0;
    SetRadio(Radio(kRadioLines[k]), on);
    // A marker button sets the current marker at once, as its click does.
    if (on && k < 4) CurrentDimensionSettings.Terminator = static_cast<uint8_t>(k);
  }
  for (size_t k = 0; k < 12; ++k) SetCheck(Check(kCheckLines[k]), *f.Int(k + 14) != 0);
  for (size_t k = 0; k < 8; ++k) {
    const TNumberLine& box = kNumberLines[k];
    const double v = std::clamp(*f.Real(k + 26), box.minimum, box.maximum);
    Edit(box.name)->setText(QString::fromStdString(platform::FloatToText(v)));
  }
  Edit("Edit7")->setText(f.Text(34));
  Edit("Edit8")->setText(f.Text(35));
  SetShapeColour("Shape2", static_cast<int32_t>(*f.Int(37)));
  Combo("ComboBox1")->setCurrentIndex(static_cast<int>(*f.Int(38)));
  QComboBox* font = Combo("ComboBox3");
  if (const auto index = f.Int(39)) {
    font->setCurrentIndex(static_cast<int>(*index));
  } else {
    const int found = font->findText(f.Text(39));
    font->setCurrentIndex(found);
    if (found < 0) font->setEditText(f.Text(39));
  }
  Combo("Combobox4")->setCurrentIndex(static_cast<int>(*f.Int(40)));
  Combo("ComboBox7")->setCurrentIndex(static_cast<int>(*f.Int(41)));
  SetCheck(Check("CheckBox13"), *f.Int(42) != 0);
  SetCheck(Check("CheckBox14"), *f.Int(43) != 0);
  // Goes straight into the current settings as well as into the box; reject puts back the value
  // PrepareShow kept.
  CurrentDimensionSettings.TextRightWhenCramped = *f.Int(43) != 0 ? 1 : 0;
  if (texts) {
    SetCheck(Check("CheckBox16"), *f.Int(44) != 0);
    SetCheck(Check("CheckBox17"), *f.Int(45) != 0);
    Edit("Edit9")->setText(f.Text(46));
    Edit("Edit10")->setText(f.Text(47));
  }
  if (levels) {
    SetCheck(Check("CheckBox18"), *f.Int(48) != 0);
    const int64_t level = *f.Int(49);
    SetRadio(Radio("RadioGroup2Item0"), level == 0);
    SetRadio(Radio("RadioGroup2Item1"), level == 1);
  }
  if (angle) SetCheck(Check("CheckBox19"), *f.Int(50) != 0);
  if (styles) {
    Edit("FSpinEdit4")->setText(
        QString::fromStdString(platform::FloatToText(std::clamp(*f.Real(51), 1.0, 25.0))));
    Edit("FSpinEdit3")->setText(QString::fromStdString(platform::FloatToText(*f.Real(52))));
    for (size_t k = 0; k < 4; ++k) SetCheck(Check(kStyleLines[k]), *f.Int(53 + k) != 0);
  }
  return true;
}

namespace {

// The main window's profile box follows the dialog's list and choice.
void MirrorProfileBox(const QComboBox& box) {
  TToolWindow* w = ToolWindow();
  auto* main = w ? qobject_cast<QComboBox*>(w->Control("ComboBox21")) : nullptr;
  if (!main) return;
  main->clear();
  for (int i = 0; i < box.count(); ++i) main->addItem(box.itemText(i));
  main->setCurrentIndex(box.currentIndex());
}

}  // namespace

void TVermassung::FillProfileBox() {
  QComboBox* box = Combo("ComboBox2");
  box->clear();
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms do not throw, so a folder that cannot be read just leaves the list empty.
  std::filesystem::directory_iterator it(std::filesystem::path(gProgramFolder), error), end;
  for (; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    // More than four characters are required, so a file called just ".krb" gives no empty name;
    // "Plan.KRB" is listed as "Plan".
    if (file.size() > 4 && platform::SameTextNoCase(file.substr(file.size() - 4), kProfileExtension))
      names.push_back(file.substr(0, file.size() - 4));
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) box->addItem(QString::fromStdString(name));
  // Adding the first item to an empty box selects it. This takes the choice back, so no profile
  // appears to be in use.
  box->setCurrentIndex(-1);
}

void TVermassung::SpeicherbuttonClick() {
  QComboBox* box = Combo("ComboBox2");
  const QString name = box->currentText();
  if (name.isEmpty()) return;
  if (!speichern(DimensionProfilePath(name.toStdString()))) {
    platform::ShowMessage(platform::MsgType::Error, "Das Bemaßungsprofil \"" + name.toStdString() +
                          "\" konnte nicht gespeichert werden.");
    return;
  }
  // Compared without case, as DimensionProfilePath does: typing "plan" while "Plan" is listed
  // selects the existing entry, whose file was just written.
  int index = -1;
  for (int i = 0; i < box->count(); ++i)
    if (platform::SameTextNoCase(box->itemText(i).toStdString(), name.toStdString())) index = i;
  if (index < 0) {
    box->addItem(name);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
  MirrorProfileBox(*box);
}

void TVermassung::ComboBox2Click() {
  QComboBox* box = Combo("ComboBox2");
  if (box->currentText().isEmpty()) return;
  // A missing file is passed over; a damaged one is named, and the controls
  // keep their values.
  const std::string file = DimensionProfilePath(box->currentText().toStdString());
  if (!laden(file) && ReportUnreadableProfile(file)) return;
  MarkProfileDecided();
  if (auto* w = ToolWindow())
    if (auto* main = qobject_cast<QComboBox*>(w->Control("ComboBox21")))
      if (box->currentIndex() < main->count()) main->setCurrentIndex(box->currentIndex());
}

std::string DimensionProfileReadError(const std::string& fileName) {
  return "Die Bemaßungseinstellungen \"" + fileName + "\" konnten nicht gelesen werden.";
}

// For use after laden has failed: it tests existence alone and does not read the file. True means
// that the message was shown.
bool ReportUnreadableProfile(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(fileName), error)) return false;
  platform::ShowMessage(platform::MsgType::Error, DimensionProfileReadError(fileName));
  return true;
}

bool ApplyDimensionProfile(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(fileName), error)) return false;
  // The dialog does the work unseen: it reads the profile into its controls
  // and its "&OK" makes them the current settings and the user's defaults.
  TVermassung dialog;
  dialog.SetObjectMode(false, true);
  dialog.SetProfileDriven();
  // Has to run before laden, as it lists the fonts and fills the controls that a shorter profile
  // does not cover.
  dialog.PrepareShow();
  const std::string name = std::filesystem::path(fileName).stem().string();
  QComboBox* box = dialog.Combo("ComboBox2");
  // Setting the index in code does not emit activated, so the profile is read once, by laden
  // below.
  for (int i = 0; i < box->count(); ++i)
    if (platform::SameTextNoCase(box->itemText(i).toStdString(), name)) box->setCurrentIndex(i);
  if (!dialog.laden(fileName)) return false;
  dialog.Button1Click();
  return true;
}

// Lets the loaded numbers and tolerances count as entered, so a later transfer gives them to
// selected dimensions. The two text switches go grey instead and stay undecided until clicked.
// ApplyDimensionProfile does not come through here and keeps their states from the file.
void TVermassung::MarkProfileDecided() {
  for (const char* name : {"edit1", "edit2", "edit3", "edit4", "mastexthoehe", "toleranztexthoehe",
                           "edit5", "Edit7", "Edit8"})
    SetUndecided(Edit(name), false);
  for (const char* name : {"CheckBox16", "CheckBox17"}) {
    Check(name)->setTristate(true);
    Check(name)->setCheckState(Qt::PartiallyChecked);
  }
}

namespace {

platform::FileDialogRequest ProfileFileRequest(bool save) {
  platform::FileDialogRequest request;
  request.save = save;
  request.title = save ? "Bemaßungseinstellungen speichern" : "Bemaßungseinstellungen laden";
  request.folder = std::filesystem::path(gDimensionProfileFile).parent_path().string();
  if (save) request.folder = WritableSaveFolder(request.folder);
  request.filter = "Kelvora Bemaßungseinstellungen (*.krb)|*.krb";
  return request;
}

}  // namespace

void TVermassung::LoadProfileFileClick() {
  std::string chosen;
  if (!platform::AskFileName(ProfileFileRequest(false), chosen)) return;
  // "Plan" becomes "Plan.KRB", while "Plan.v2" already has an extension and stays as it is.
  if (std::filesystem::path(chosen).extension().empty()) chosen += ".KRB";
  // A missing file is reported here too, unlike in ComboBox2Click.
  if (!laden(chosen)) {
    platform::ShowMessage(platform::MsgType::Error, DimensionProfileReadError(chosen));
    return;
  }
  MarkProfileDecided();
}

void TVermassung::SaveProfileFileClick() {
  std::string chosen;
  if (!platform::AskFileName(ProfileFileRequest(true), chosen)) return;
  if (std::filesystem::path(chosen).extension().empty()) chosen += kProfileExtension;
  if (!speichern(chosen))
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Bemaßungseinstellungen \"" + chosen + "\" konnten nicht gespeichert werden.");
}
