// The hatch dialog and the name dialog (see schraffur_dlg.h).
#include "render/schraffur_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "kernel/editing.h"
#include "kernel/hatchnames.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "platform/safefile.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/hatchfill.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "settings/dialogkit.h"
#include "settings/numberinput.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/commands.h"
#include "state/folders.h"
#include "state/view.h"

using namespace dialogkit;

namespace {

// Side of the square preview in pixels. At the 0.2 mm per pixel that DrawHatchGroupPreview sets,
// 161 pixels show 32.2 mm of pattern.
constexpr int kPreviewSize = 161;
// Entry 0 is the hairline and entries 1..24 are numbered pens, so the list index is the value
// stored in THatchLine::Pen without conversion.
constexpr int kPenItems = 25;

// The responder lives in a function-local static, so it exists from the first use on. While it is
// empty, AskHatchName shows the real dialog.
TNameDialogResponder& NameResponder() {
  static TNameDialogResponder responder;
  return responder;
}

// Multiplies every distance of the six groups (a factor not above 0 counts as 1).
void ScaleHatchDistances(TQZSchraffur& p, double factor) {
  if (factor <= 0) factor = 1;
  for (THatchSubPattern& g : p.SubPatterns)
    for (THatchLine& l : g.Lines) l.Distance *= factor;
}

// The bare name of a full pattern name ("Ziegel()12345678" -> "Ziegel").
std::string BareName(const std::string& name) {
  // Ten characters are "()" plus a code of eight. They are cut from the end wherever "()" was
  // found, so the result is right only for codes of exactly eight characters. Names without "()"
  // or shorter than ten characters come back unchanged.
  if (name.find("()") != std::string::npos && name.size() >= 10) return name.substr(0, name.size() - 10);
  return name;
}

// Matches the whole name with letter case and returns -1 when there is none. The sorting, by
// contrast, ignores case.
int FindName(const QComboBox* list, const std::string& name) {
  return list->findText(QString::fromStdString(name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

// Inserts a name into the sorted list (letter case ignored) and returns its index.
int AddSorted(QComboBox* list, const QString& name) {
  // The scan stops at the first entry that is not smaller, so a name equal to an existing one goes
  // in before it. Duplicates are not refused.
  int at = 0;
  while (at < list->count() && list->itemText(at).compare(name, Qt::CaseInsensitive) < 0) ++at;
  list->insertItem(at, name);
  return at;
}

// The picture of a line style in the "Art" lists, as the main window's
// line-style lists show it: the style's line across the middle.
QIcon StylePicture(int style) {
  constexpr int kWidth = 112, kHeight = 12;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The canvas lives in its own block, so it is gone before the image is converted into an icon.
    platform::Canvas canvas(image);
    DrawStyledLine(canvas, kPreviewPen, 0, kHeight / 2, kWidth, kHeight / 2, style, 0);
  }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// Item and style numbers are both ordered but have gaps and one insertion: items 0..30 are styles
// 1..31, items 31..79 are styles 71..119, items 80 and 81 are styles 41 and 42, and from item 82
// on the styles continue at 120. HatchListItemOfStyle must stay the exact inverse, since a pattern
// passes through both when it is shown and stored.
int HatchListStyleOfItem(int item) {
  if (item <= 30) return item + 1;
  if (item <= 79) return item + 40;
  if (item == 80) return 41;
  if (item == 81) return 42;
  return item + 38;
}

// Inverse of HatchListStyleOfItem: style 71 gives item 31, style 119 item 79, style 120 item 82.
// Styles that have no item (below 1, 32..40 and 43..70) fall back to item 0, so storing the group
// afterwards turns them into style 1.
int HatchListItemOfStyle(int style) {
  if (style >= 1 && style <= 31) return style - 1;
  if (style == 41) return 80;
  if (style == 42) return 81;
  if (style >= 71 && style <= 119) return style - 40;
  if (style >= 120) return style - 38;
  return 0;
}

// ---------------------------------------------------------------------------
// Name dialog

void SetHatchNameResponder(TNameDialogResponder responder) { NameResponder() = std::move(responder); }

Tschraffur_name::Tschraffur_name(QWidget* parent) : QDialog(parent) {
  setObjectName("schraffur_name");
  setWindowTitle(U("Neue Schraffur"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  Label1 = Label(this, "Label1", "Name  für neue Schraffur:");
  schraffurname_neu = Named(new QLineEdit(this), "schraffurname_neu");
  main->addWidget(Label1);
  main->addWidget(schraffurname_neu);
  auto* row = new QHBoxLayout;
  Button1 = Button(this, "Button1", "&OK");
  Button1->setDefault(true);
  Abbrechen = Button(this, "Abbrechen", "Abbrechen");
  row->addWidget(Button1);
  row->addWidget(Abbrechen);
  main->addLayout(row);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Abbrechen, &QPushButton::clicked, this, [this] { reject(); });
}

void Tschraffur_name::showEvent(QShowEvent* event) {
  // The field is emptied only when the dialog appears, after AskHatchName has put its text in.
  // With clearField set, that preset text is therefore never seen.
  if (ClearOnShow) schraffurname_neu->clear();
  QDialog::showEvent(event);
}

// The name is cleaned in the field itself before accept(), because AskHatchName reads the result
// from there once exec() returns.
void Tschraffur_name::Button1Click() {
  schraffurname_neu->setText(
      QString::fromStdString(clrschraffurbezeichnung(schraffurname_neu->text().toStdString())));
  accept();
}

// Asks for a pattern name, either through the installed responder or with the dialog. Both ways
// end in a name that went through clrschraffurbezeichnung. A true result can still carry an empty
// name, which the caller has to check, and cancelling the dialog leaves name as it was.
bool AskHatchName(std::string& name, bool clearField, const std::string& caption, const std::string& label) {
  if (NameResponder()) {
    if (!NameResponder()(name)) return false;
    name = clrschraffurbezeichnung(name);
    return true;
  }
  Tschraffur_name d;
  d.ClearOnShow = clearField;
  d.schraffurname_neu->setText(QString::fromStdString(name));
  if (!caption.empty()) d.setWindowTitle(QString::fromStdString(caption));
  if (!label.empty()) d.Label1->setText(QString::fromStdString(label));
  if (d.exec() != QDialog::Accepted) return false;
  name = d.schraffurname_neu->text().toStdString();
  return true;
}

// ---------------------------------------------------------------------------
// The pattern and its list

TQZSchraffur* GetCurrentHatchPattern() {
  // Fetching the pattern here marks it as ready. The next FormShow then reloads this pattern by
  // its name instead of going back to the standard entry of the list.
  if (gCurrentHatchPattern) gHatchPatternReady = 1;
  return gCurrentHatchPattern;
}

// Does nothing while no dialog has been created.
void RefreshHatchList() {
  if (Schraffur_dlg) Schraffur_dlg->RefreshList();
}

// Rebuilds the name list from the pattern folder, then selects and loads the standard entry. The
// list holds bare names, so the "()" and the code have to be added again whenever a file is
// loaded.
void Tschraffur_dlg::RefreshList() {
  bezeichnung_combo->clear();
  QDir folder(QString::fromStdString(gHatchStandardFolder));
  QStringList names;
  // The last 14 characters are "()", eight characters of code and ".tsc". "Ziegel()12345678.tsc"
  // has 20 characters, so the first 6 remain: "Ziegel". The ending is compared without case
  // because CodeButtonClick writes it as ".TSC".
  for (const QString& f : folder.entryList(QDir::Files))
    if (f.endsWith(".tsc", Qt::CaseInsensitive) && f.size() >= 14) names << f.left(f.size() - 14);
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  bezeichnung_combo->addItems(names);
  defaultIndex_ = 0;
  const std::string file = SettingsFileName();
  if (!file.empty()) {
    // Settings that cannot be read must not keep the dialog from opening, so the first entry
    // becomes the standard.
    try {
      defaultIndex_ = platform::IniFile(file).ReadInteger("Schraffuren", "Standard", 0);
    } catch (...) {
      defaultIndex_ = 0;
    }
  }
  // A stored index outside the list selects nothing, and then no pattern is loaded either. This
  // also covers an empty folder.
  bezeichnung_combo->setCurrentIndex(defaultIndex_ >= 0 && defaultIndex_ < names.size() ? defaultIndex_ : -1);
  if (bezeichnung_combo->currentIndex() >= 0)
    pattern_->LoadFromTsc(bezeichnung_combo->currentText().toStdString() + "()" + gHatchCode);
  TabControl1->setCurrentIndex(0);
  // 0 means the first group here: StoreHatchGroup and ShowHatchGroup turn every number outside
  // 1..6 into 1.
  shownGroup_ = 0;
}

// ---------------------------------------------------------------------------
// The dialog

Tschraffur_dlg::Tschraffur_dlg(QWidget* parent) : QDialog(parent), pattern_(std::make_unique<TQZSchraffur>()) {
  setObjectName("schraffur_dlg");
  setWindowTitle(U("Schraffuren"));
  setModal(true);
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  QGroupBox* settings = Group(this, "GroupBox1", " Einstellungen ");
  auto* s = new QVBoxLayout(settings);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(U("Name:"), settings));
  bezeichnung_combo = Named(new QComboBox(settings), "bezeichnung_combo");
  nameRow->addWidget(bezeichnung_combo, 1);
  s->addLayout(nameRow);
  TabControl1 = Named(new QTabBar(settings), "TabControl1");
  for (int i = 1; i <= 6; ++i) TabControl1->addTab(QString("Muster %1").arg(i));
  s->addWidget(TabControl1);
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(new QLabel(U("Richtung"), settings));
  richtung_combo = Named(new QComboBox(settings), "richtung_combo");
  // Editable, so that angles between the offered steps of 15 degrees can be typed. StoreHatchGroup
  // checks that the text is an integer.
  richtung_combo->setEditable(true);
  for (int a = 0; a <= 165; a += 15) richtung_combo->addItem(QString::number(a));
  dirRow->addWidget(richtung_combo);
  dirRow->addWidget(new QLabel(U("Grad"), settings));
  s->addLayout(dirRow);
  QGroupBox* lines = Group(settings, "GroupBox2", " Linien ");
  auto* g = new QGridLayout(lines);
  g->addWidget(new QLabel(U("Abstand"), lines), 0, 1);
  g->addWidget(new QLabel(U("Art"), lines), 0, 3);
  g->addWidget(new QLabel(U("Stift"), lines), 0, 4);
  // The five lines offer the same styles: their pictures are drawn once.
  std::vector<QIcon> stylePictures;
  stylePictures.reserve(kHatchStyleItems);
  for (int i = 0; i < kHatchStyleItems; ++i)
    stylePictures.push_back(StylePicture(HatchListStyleOfItem(i)));
  for (int k = 0; k < 5; ++k) {
    const QString n = QString::number(k + 1);
    Linie[k] = new QCheckBox(QString("Linie %1").arg(k + 1), lines);
    Linie[k]->setObjectName("Linie" + n);
    abstand[k] = Spin(lines, ("abstand" + n).toUtf8().constData(), 0.1f, 10000, 1, 0.5f);
    UnitLabel[k] = new QLabel("mm", lines);
    UnitLabel[k]->setObjectName("Einheit" + n);
    Art[k] = new QComboBox(lines);
    Art[k]->setObjectName("Art" + n);
    Art[k]->setIconSize(QSize(112, 12));
    for (int i = 0; i < kHatchStyleItems; ++i) {
      // The picture shows the style; the number stays as the item's tip.
      Art[k]->addItem(stylePictures[i], QString());
      Art[k]->setItemData(i, HatchListStyleOfItem(i), Qt::ToolTipRole);
    }
    Stiftdicke[k] = new QComboBox(lines);
    Stiftdicke[k]->setObjectName("Stiftdicke" + n);
    g->addWidget(Linie[k], k + 1, 0);
    g->addWidget(abstand[k], k + 1, 1);
    g->addWidget(UnitLabel[k], k + 1, 2);
    g->addWidget(Art[k], k + 1, 3);
    g->addWidget(Stiftdicke[k], k + 1, 4);
    // clicked and activated are sent for user actions only, so ShowHatchGroup can set these
    // controls from code without triggering a store.
    connect(Linie[k], &QCheckBox::clicked, this, [this] { GroupChanged(); });
    connect(Art[k], qOverload<int>(&QComboBox::activated), this, [this] { GroupChanged(); });
    connect(Stiftdicke[k], qOverload<int>(&QComboBox::activated), this, [this] { GroupChanged(); });
    // The distance counts as typed, though the field shows one decimal.
    abstand[k]->OnExit = [this, k](TFSpinEdit* e) {
      // The typed value has to be read before the field is normalised, since the exact distance is
      // kept in distance_ and not in the field. GroupChanged then stores distance_, so it must
      // come last.
      distance_[k] = TypedValue(e, e->MinValue, e->MaxValue);
      NormaliseNumberInput(e, e->MinValue, e->MaxValue);
      GroupChanged();
    };
    abstand[k]->OnUpDownClick = [this, k](TFSpinEdit* e) {
      distance_[k] = e->Value();
      GroupChanged();
    };
  }
  s->addWidget(lines);
  CheckBox1 = Check(settings, "CheckBox1", "Linienabstände maßstabsabhängig");
  s->addWidget(CheckBox1);
  left->addWidget(settings);
  // Connected only now because adding the first angle to an empty list already changes the current
  // text. GroupChanged would then run before the line controls exist. Unlike the other controls,
  // this signal also fires when code sets the text, which is why ShowHatchGroup needs guard_.
  connect(richtung_combo, &QComboBox::currentTextChanged, this, [this] { GroupChanged(); });
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int i) { TabChanged(i); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(bezeichnung_combo, qOverload<int>(&QComboBox::activated), this, [this] { NameChosen(); });

  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(new QLabel(U("Individueller Schraffurcode:"), this));
  Edit1 = Named(new QLineEdit(this), "Edit1");
  Button2 = Button(this, "Button2", "Ändern");
  codeRow->addWidget(Edit1);
  codeRow->addWidget(Button2);
  left->addLayout(codeRow);
  connect(Button2, &QPushButton::clicked, this, [this] { CodeButtonClick(); });
  connect(Edit1, &QLineEdit::textChanged, this, [this] {
    // Only a code of exactly eight characters can be confirmed, as the name handling cuts fixed
    // lengths. Outside editing the button stays enabled, because it then serves to start the
    // editing.
    if (editingCode_) Button2->setEnabled(Edit1->text().size() == 8);
  });
  main->addLayout(left);

  auto* right = new QVBoxLayout;
  speichern_button = Button(this, "speichern_button", "Schraffur erstellen");
  speichern_button->setToolTip(U("Neue Schraffur erstellen"));
  Button1 = Button(this, "Button1", "Neu aus aktueller");
  Button1->setToolTip(U("Neue Schraffur aus aktueller Schraffur erstellen"));
  loeschen_button = Button(this, "loeschen_button", "Schraffur löschen...");
  ok_button = Button(this, "ok_button", "&OK");
  ok_button->setDefault(true);
  abbrechen_button = Button(this, "abbrechen_button", "A&bbrechen");
  hilfe_button = Button(this, "hilfe_button", "&Hilfe");
  standard_button = Button(this, "standard_button", "als &Standard");
  linien_button = Button(this, "linien_button", "Eigene Linien");
  standard_button->hide();
  linien_button->hide();
  for (QPushButton* b : {speichern_button, Button1, loeschen_button, ok_button, abbrechen_button, hilfe_button})
    right->addWidget(b);
  connect(speichern_button, &QPushButton::clicked, this, [this] { CreateClick(false); });
  connect(Button1, &QPushButton::clicked, this, [this] { CreateClick(true); });
  connect(loeschen_button, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(ok_button, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(abbrechen_button, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(hilfe_button, &QPushButton::clicked, this, [this] { HelpClick(); });
  vorschau_group = Group(this, "vorschau_group", " Vorschau  (1:1)");
  auto* v = new QVBoxLayout(vorschau_group);
  vorschau_paintbox = Named(new QLabel(vorschau_group), "vorschau_paintbox");
  vorschau_paintbox->setFixedSize(kPreviewSize, kPreviewSize);
  Kombination = Check(vorschau_group, "Kombination", "Muster kombiniert darstellen");
  connect(Kombination, &QCheckBox::clicked, this, [this] { DrawHatchGroupPreview(); });
  v->addWidget(vorschau_paintbox);
  v->addWidget(Kombination);
  right->addWidget(vorschau_group);
  main->addLayout(right);

  pattern_->SetLegacyIniPath(SettingsFolderFile(kLegacyHatchFileName));
  // The global only borrows the pattern; pattern_ owns it. The destructor withdraws the pointer
  // again.
  gCurrentHatchPattern = pattern_.get();
  Schraffur_dlg = this;
  // Must come last: it uses the name list, the tab bar and the pattern, and may already load a
  // file.
  RefreshList();
}

Tschraffur_dlg::~Tschraffur_dlg() {
  // Each global is cleared only if it still refers to this dialog, so another instance that has
  // registered itself meanwhile stays registered.
  if (Schraffur_dlg == this) Schraffur_dlg = nullptr;
  if (gCurrentHatchPattern == pattern_.get()) gCurrentHatchPattern = nullptr;
}

// Groups are numbered 1..6, tabs from 0.
int Tschraffur_dlg::SelectedGroup() const { return TabControl1->currentIndex() + 1; }

void Tschraffur_dlg::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Writes the pattern to its file, but first keeps the file's present text so that reject() can put
// it back. The copy must be taken before SaveToTsc replaces the text, and once a path has an entry
// later saves leave it alone. A file that does not exist yet gets no entry.
void Tschraffur_dlg::SaveCurrent() {
  const std::string path = HatchPatternPath(pattern_->Name, THatchFileUse::Write);
  if (!originals_.count(path)) {
    QFile file(QString::fromStdString(path));
    if (file.exists() && file.open(QIODevice::ReadOnly)) originals_[path] = file.readAll().toStdString();
  }
  // A failed save is reported here and not passed on, so the callers go on as after a successful
  // one.
  try {
    pattern_->SaveToTsc();
  } catch (const std::exception& e) {
    platform::ShowMessage(platform::MsgType::Error, e.what());
  }
}

// Puts the dialog into its start state at every showing, because RunHatchDialog keeps using the
// same instance and values of the last session would otherwise remain.
void Tschraffur_dlg::FormShow() {
  originals_.clear();
  editingCode_ = false;
  Edit1->setText(QString::fromStdString(gHatchCode));
  Edit1->setReadOnly(true);
  Button2->setText(U("Ändern"));
  Button2->setEnabled(true);
  for (QLabel* l : UnitLabel) l->setText("mm");
  ok_button->setFocus();
  // If the last session ended on another tab, going back to tab 0 sends currentChanged. Without
  // the guard, TabChanged would store the old controls into the pattern.
  guard_ = true;
  for (QComboBox* pens : Stiftdicke) {
    pens->clear();
    pens->addItem(U("Haarlinie"));
    for (int k = 1; k < kPenItems; ++k) pens->addItem(QString::number(k));
    pens->setCurrentIndex(2);
  }
  TabControl1->setCurrentIndex(0);
  guard_ = false;
  // A pattern marked ready is read again from its file and looked up by its bare name. Otherwise
  // the list is rebuilt and its standard entry loaded.
  if (gHatchPatternReady) {
    pattern_->LoadFromTsc(pattern_->Name);
    const int at = FindName(bezeichnung_combo, BareName(pattern_->Name));
    bezeichnung_combo->setCurrentIndex(at);
    if (at < 0) bezeichnung_combo->setEditText("");
  } else {
    RefreshList();
    gHatchPatternReady = 1;
  }
  shownGroup_ = 0;
  ShowHatchGroup(1, true);
  Kombination->setChecked(true);
  // Drawn again because setChecked sends no clicked signal, and the preview made by ShowHatchGroup
  // may have used the old state of the box.
  DrawHatchGroupPreview();
}

// Copies one group of the pattern into the controls; StoreHatchGroup is the way back. guard_ stays
// set meanwhile, since setting the angle text calls GroupChanged, which would overwrite the group
// with half-filled controls.
void Tschraffur_dlg::ShowHatchGroup(int group, bool enabled) {
  if (group < 1 || group > 6) group = 1;
  guard_ = true;
  const THatchSubPattern& g = pattern_->SubPatterns[group - 1];
  CheckBox1->setChecked(pattern_->ScaleDependent == 1);
  vorschau_group->setTitle(pattern_->ScaleDependent == 1 ? U(" Vorschau (1:100) ") : U(" Vorschau (1:1) "));
  CheckBox1->setEnabled(enabled);
  richtung_combo->setEnabled(enabled);
  richtung_combo->setEditText(QString::number(g.Angle));
  for (int k = 0; k < 5; ++k) {
    const THatchLine& l = g.Lines[k];
    Linie[k]->setChecked(l.Active == 1);
    // distance_ holds the full value in the unit of the field, while the field gets it only as a
    // float. StoreHatchGroup divides distance_ by the same factor, so showing and storing does not
    // round the pattern.
    distance_[k] = l.Distance * distanceFactor_;
    abstand[k]->SetValue(static_cast<float>(distance_[k]));
    // The pattern stores styles from 0, the list functions count from 1. A stored 70 is style 71
    // and selects item 31; storing turns item 31 back into 71 - 1 = 70.
    Art[k]->setCurrentIndex(HatchListItemOfStyle(l.Style + 1));
    // A pen beyond the list is shown as the last entry, and is stored as that one the next time.
    Stiftdicke[k]->setCurrentIndex(std::min<int>(l.Pen, Stiftdicke[k]->count() - 1));
    for (QWidget* w : {static_cast<QWidget*>(Linie[k]), static_cast<QWidget*>(abstand[k]),
                       static_cast<QWidget*>(Art[k]), static_cast<QWidget*>(Stiftdicke[k])})
      w->setEnabled(enabled);
  }
  guard_ = false;
  DrawHatchGroupPreview();
}

// Copies the controls into one group. The angle is checked before anything is written, so a text
// that is no integer gives a message and leaves the whole group unchanged.
bool Tschraffur_dlg::StoreHatchGroup(int group) {
  if (group < 1 || group > 6) group = 1;
  THatchSubPattern& g = pattern_->SubPatterns[group - 1];
  int64_t angle = 0;
  const std::string text = richtung_combo->currentText().toStdString();
  if (!platform::TryStrToInt(text, angle)) {
    platform::ShowMessage(platform::MsgType::Error, "'" + text + "' ist kein gültiger Integerwert");
    return false;
  }
  g.Angle = static_cast<int32_t>(angle);
  for (int k = 0; k < 5; ++k) {
    THatchLine& l = g.Lines[k];
    l.Active = Linie[k]->isChecked() ? 1 : 0;
    l.Distance = distance_[k] / distanceFactor_;
    // A list without a selection reports -1, which counts as item 0 and is stored as style 0.
    l.Style = static_cast<uint8_t>(HatchListStyleOfItem(std::max(0, Art[k]->currentIndex())) - 1);
    l.Pen = static_cast<uint8_t>(std::max(0, Stiftdicke[k]->currentIndex()));
  }
  return true;
}

void Tschraffur_dlg::GroupChanged() {
  if (guard_) return;
  StoreHatchGroup(SelectedGroup());
  DrawHatchGroupPreview();
}

// The bar already stands on the new tab while the controls still show the old group. That is why
// the old group is stored through shownGroup_ and not through SelectedGroup.
void Tschraffur_dlg::TabChanged(int index) {
  if (guard_) return;
  StoreHatchGroup(shownGroup_);
  shownGroup_ = index + 1;
  // Passes on the present enabled state, which DeleteClick may have switched off.
  ShowHatchGroup(shownGroup_, Linie[0]->isEnabled());
}

void Tschraffur_dlg::CheckBox1Click() {
  if (guard_) return;
  const bool on = CheckBox1->isChecked();
  vorschau_group->setTitle(on ? U(" Vorschau (1:100) ") : U(" Vorschau (1:1) "));
  pattern_->ScaleDependent = on ? 1 : 0;
  // Converts all six groups, not just the visible one: 5 mm become 500 when the box is ticked and
  // 5 again when it is cleared. The pattern is changed directly, so ShowHatchGroup has to refresh
  // distance_ afterwards, or the next store would bring the old distances back.
  ScaleHatchDistances(*pattern_, on ? 100 : 0.01);
  ShowHatchGroup(SelectedGroup(), Linie[0]->isEnabled());
}

void Tschraffur_dlg::NameChosen() {
  // The list already shows the new name, but pattern_ is still the previous pattern with its own
  // name. It has to be stored and saved before the load replaces it.
  StoreHatchGroup(shownGroup_);
  SaveCurrent();
  pattern_->LoadFromTsc(bezeichnung_combo->currentText().toStdString() + "()" + gHatchCode);
  guard_ = true;
  TabControl1->setCurrentIndex(0);
  guard_ = false;
  shownGroup_ = 0;
  ShowHatchGroup(1, true);
}

// Saves the pattern being edited, asks for a name and creates a file under it, either from the
// current settings or from a reset pattern. Cancelling or an empty name creates nothing, though
// the current pattern has been saved by then.
void Tschraffur_dlg::CreateClick(bool fromCurrent) {
  if (bezeichnung_combo->currentIndex() >= 0) {
    StoreHatchGroup(shownGroup_);
    SaveCurrent();
  }
  std::string name;
  if (!AskHatchName(name) || name.empty()) return;
  const int at = AddSorted(bezeichnung_combo, QString::fromStdString(name));
  // Selecting from code does not send activated, so NameChosen does not run and no load gets in
  // the way.
  bezeichnung_combo->setCurrentIndex(at);
  if (fromCurrent)
    pattern_->SetPatternName(name);
  else
    pattern_->ResetPattern(name);
  SaveCurrent();
  guard_ = true;
  TabControl1->setCurrentIndex(0);
  guard_ = false;
  shownGroup_ = 0;
  ShowHatchGroup(1, true);
  // The new file is already on disk. The flag and the name let reject() delete it again, and
  // OkClick clears the flag to keep it.
  gNewHatchPending = true;
  gNewHatchName = name;
}

void Tschraffur_dlg::DeleteClick() {
  const std::string selected = bezeichnung_combo->currentText().toStdString();
  // Names containing "Windows-Standard" are protected, except while a new pattern is pending, so
  // that reject() can withdraw one created under such a name.
  if (!gNewHatchPending && selected.find("Windows-Standard") != std::string::npos) {
    platform::ShowMessage(platform::MsgType::Warning, "Standard-Schraffuren können nicht gelöscht werden");
    return;
  }
  if (platform::ShowMessage(platform::MsgType::Confirmation,
                            "Soll die aktuelle Schraffur wirklich gelöscht werden?",
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  pattern_->DeleteTsc(selected);
  const int at = FindName(bezeichnung_combo, selected);
  if (at >= 0) bezeichnung_combo->removeItem(at);
  // Removing the last remaining selection can leave nothing selected; the first entry is taken
  // then, if there is one.
  if (bezeichnung_combo->currentIndex() < 0 && bezeichnung_combo->count() > 0) bezeichnung_combo->setCurrentIndex(0);
  if (bezeichnung_combo->currentIndex() >= 0) pattern_->LoadFromTsc(bezeichnung_combo->currentText().toStdString());
  guard_ = true;
  TabControl1->setCurrentIndex(0);
  guard_ = false;
  shownGroup_ = 0;
  const int index = bezeichnung_combo->currentIndex();
  ShowHatchGroup(1, index < 0 || index >= 6);
  gNewHatchPending = false;
}

void Tschraffur_dlg::OkClick() {
  StoreHatchGroup(shownGroup_);
  SaveCurrent();
  // From here on the saved files are final, and a later reject() has no old texts to write back.
  originals_.clear();
  gNewHatchPending = false;
  // An IsObjectInfoOpen that is not set counts as "not open". The selected objects get the pattern
  // only after it has been saved.
  if (gSelectionPresent && !(IsObjectInfoOpen && IsObjectInfoOpen())) ApplyHatchNameToSelection();
  if (OnCatalogue) {
    // The catalogue receives the names in list order, so the index passed along fits them; it is
    // -1 when nothing is selected.
    std::vector<std::string> names;
    for (int i = 0; i < bezeichnung_combo->count(); ++i) names.push_back(bezeichnung_combo->itemText(i).toStdString());
    OnCatalogue(names, bezeichnung_combo->currentIndex());
  }
  accept();
}

void Tschraffur_dlg::CancelClick() { reject(); }

// Escape and closing the window end here as well, not just the cancel button. The pending new
// pattern is withdrawn first, then the old file texts are written back, and only then is the
// current pattern read again, so that it gets the restored contents.
void Tschraffur_dlg::reject() {
  if (gNewHatchPending) {
    const int at = FindName(bezeichnung_combo, gNewHatchName);
    if (at >= 0) bezeichnung_combo->setCurrentIndex(at);
    DeleteClick();
  }
  // Patterns saved while the dialog was open (when another one was chosen)
  // get their old files back, and the current one is read again.
  for (const auto& [path, text] : originals_) platform::WriteFileOrReport(path, text);
  originals_.clear();
  pattern_->LoadFromTsc(pattern_->Name);
  QDialog::reject();
}

void Tschraffur_dlg::HelpClick() {
  ShowDialogHelp(kHatchHelpTopic);
  done(QDialog::Accepted);
}

// One button serves two steps. The first click unlocks the field and disables the button until an
// edit leaves eight characters; the second click takes over the code, writes it to the registry
// and renames the pattern files.
void Tschraffur_dlg::CodeButtonClick() {
  if (!editingCode_) {
    editingCode_ = true;
    Edit1->setReadOnly(false);
    Button2->setText(U("OK (Erfordert Neustart)"));
    Button2->setEnabled(false);
    return;
  }
  if (Edit1->text().size() != 8) return;
  editingCode_ = false;
  Edit1->setReadOnly(true);
  Button2->setText(U("Ändern"));
  gHatchCode = Edit1->text().toStdString();
  platform::RegistryWriteString(platform::RegistryRoot::CurrentUser, kHatchCodeKey, kHatchCodeValue, gHatchCode);
  QDir folder(QString::fromStdString(gHatchStandardFolder));
  // entryList returns a finished list, so renaming files inside the loop does not disturb the
  // walk.
  for (const QString& f : folder.entryList(QDir::Files)) {
    if (!f.contains("()") || f.size() < 12) continue;
    // Twelve characters are the code and the ending; the "()" stays in the front part. With the
    // new code ABCDEFGH, "Ziegel()12345678.tsc" becomes "Ziegel()" + "ABCDEFGH" + ".TSC".
    const QString renamed = f.left(f.size() - 12) + QString::fromStdString(gHatchCode) + ".TSC";
    if (renamed == f) continue;
    if (folder.exists(renamed)) folder.remove(renamed);
    folder.rename(f, renamed);  // a file that cannot be renamed is skipped
  }
  if (OnRestart) OnRestart();
}

// Paints a rectangle filled with the named pattern. A size below 2 pixels or a pattern that cannot
// be loaded gives a white image of at least 1 by 1 pixel. The hatch painter takes its polygon and
// target size from shared globals, so these are saved, set for the sample and put back.
QImage HatchSamplePicture(const std::string& name, int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  TQZSchraffur pattern;
  if (width < 2 || height < 2 || !pattern.LoadFromTsc(name)) return image;
  const double units = gRenderUnitsPerPixel, objScale = gObjHatchScale;
  const int32_t tw = gRenderTargetWidth, th = gRenderTargetHeight;
  const uint8_t pens = gShowPenWidthsAndColours;
  double savedX[6], savedY[6];
  std::copy(gPointX, gPointX + 6, savedX);
  std::copy(gPointY, gPointY + 6, savedY);
  const uint16_t savedCount = gPointCount;
  {
    platform::Canvas canvas(image);
    // The outline is closed: the fifth point repeats the first. Points are counted from 1, so
    // entries 1..5 are filled, and saving six entries covers them.
    const double xs[5] = {0, double(width), double(width), 0, 0}, ys[5] = {0, 0, double(height), double(height), 0};
    for (int i = 0; i < 5; ++i) {
      gPointX[i + 1] = xs[i];
      gPointY[i + 1] = ys[i];
    }
    gPointCount = 5;
    gRenderTargetWidth = width;
    gRenderTargetHeight = height;
    gShowPenWidthsAndColours = 1;
    gObjHatchScale = 0.0;
    gDrawingHatchCatalogue = 1;
    // The exception must stop here, as the shared state below would otherwise keep the values of
    // the sample.
    try {
      FillPolygonWithHatch(canvas, pattern, 5, 0);
    } catch (...) {
      // A pattern that cannot be drawn leaves the sample white.
    }
    gDrawingHatchCatalogue = 0;
  }
  std::copy(savedX, savedX + 6, gPointX);
  std::copy(savedY, savedY + 6, gPointY);
  gPointCount = savedCount;
  gRenderUnitsPerPixel = units;
  gRenderTargetWidth = tw;
  gRenderTargetHeight = th;
  gShowPenWidthsAndColours = pens;
  gObjHatchScale = objScale;
  return image;
}

// Draws the pattern as it stands in memory, saved or not, so callers store the controls first. As
// in HatchSamplePicture, the shared drawing state is borrowed and has to be put back completely,
// since the drawing itself uses it.
void Tschraffur_dlg::DrawHatchGroupPreview() {
  Preview = QImage(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
  const int W = Preview.width(), H = Preview.height();
  const double zoom = gZoom, units = gRenderUnitsPerPixel;
  const int32_t tw = gRenderTargetWidth, th = gRenderTargetHeight;
  const uint8_t pens = gShowPenWidthsAndColours;
  double savedX[6], savedY[6];
  std::copy(gPointX, gPointX + 6, savedX);
  std::copy(gPointY, gPointY + 6, savedY);
  const uint16_t savedCount = gPointCount;
  gZoom = 0.125;
  gShowPenWidthsAndColours = 1;
  {
    platform::Canvas canvas(Preview);
    canvas.FillRect(0, 0, W, H, 0xFFFFFF);
    canvas.SetPen(0);
    canvas.SetBrushClear();
    canvas.Rectangle(0, 0, W, H);
    const double xs[5] = {0, double(W), double(W), 0, 0}, ys[5] = {0, 0, double(H), double(H), 0};
    for (int i = 0; i < 5; ++i) {
      gPointX[i + 1] = xs[i];
      gPointY[i + 1] = ys[i];
    }
    gPointCount = 5;
    gRenderUnitsPerPixel = 0.2;
    gRenderTargetWidth = W;
    gRenderTargetHeight = H;
    // Points to a local canvas, so it must be cleared before this block ends. The catch below
    // makes sure that line is reached even when the filling fails.
    gHatchPreviewCanvas = &canvas;
    gHatchPreviewCombined = Kombination->isChecked() ? 1 : 0;
    gHatchPreviewGroup = SelectedGroup();
    try {
      FillPolygonWithHatch(canvas, *pattern_, 5, 0);
    } catch (...) {
      // A pattern that cannot be drawn leaves the box white.
    }
    gHatchPreviewCanvas = nullptr;
  }
  std::copy(savedX, savedX + 6, gPointX);
  std::copy(savedY, savedY + 6, gPointY);
  gPointCount = savedCount;
  gZoom = zoom;
  gRenderUnitsPerPixel = units;
  gRenderTargetWidth = tw;
  gRenderTargetHeight = th;
  gShowPenWidthsAndColours = pens;
  // The cast relies on the constructor, which creates vorschau_paintbox as a QLabel.
  static_cast<QLabel*>(vorschau_paintbox)->setPixmap(QPixmap::fromImage(Preview));
}

bool RunHatchDialog() {
  // The result of new is not assigned because the constructor enters itself in Schraffur_dlg.
  // Later calls reuse that instance, and FormShow resets it.
  if (!Schraffur_dlg) new Tschraffur_dlg;  // lives for the rest of the run
  return Schraffur_dlg->exec() == QDialog::Accepted;
}
