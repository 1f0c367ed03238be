// The group name dialog, the group choice dialog and the two commands that
// open them.
#include "editing/groupdialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "architecture/wallmodel.h"
#include "editing/objectinfo.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolwindow.h"

namespace {

// The help hook may be unset; the request is then dropped.
void ShowHelp(int topic) {
  if (gShowInfoHelp) gShowInfoHelp(topic);
}

}  // namespace

// Compares whole strings with case: "Wand" is reserved, while "wand", "Wand 2" and the empty name
// are not. "Tür" matches as UTF-8 bytes, which is what toStdString delivers.
bool IsReservedGroupName(const std::string& name) {
  for (const char* reserved : {"Wand", "Mauerlinien", "Mauer", "Raum", "Fenster", "Tür", "Mauerdurchbruch"})
    if (name == reserved) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The input form and the group name dialog

Tmaseingabe::Tmaseingabe() {
  setObjectName("maseingabe");
  resize(360, 170);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(10, 10, 340, 60);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(10, 80, 340, 24);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn1->setGeometry(90, 130, 80, 26);
  BitBtn2 = new QPushButton("Abbrechen", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(180, 130, 80, 26);
  BitBtn3 = new QPushButton("&Hilfe", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setGeometry(270, 130, 80, 26);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void Tmaseingabe::FormShow() {
  if (TToolWindow* w = ToolWindow()) w->cursorclip(false);
}

void Tmaseingabe::BitBtn3Click() { ShowHelp(kGroupNameBaseHelpTopic); }

TGruppendialog::TGruppendialog() {
  setObjectName("Gruppendialog");
  setWindowTitle("Gruppieren von Objekten");
  Label1->setText(QString::fromUtf8(
      "In das  untenstehende Eingabefeld können  Sie  einen  Namen für die zu erzeugende Gruppe "
      "eingeben, über den Sie die Gruppe später selektieren können."));
  BitBtn1->setText("&OK");
  BitBtn3->setText("Hilfe");
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TGruppendialog::FormShow() {
  Edit1->setFocus();
  Tmaseingabe::FormShow();
}

// Sends two requests, the base form's topic first and then its own.
void TGruppendialog::BitBtn3Click() {
  Tmaseingabe::BitBtn3Click();
  ShowHelp(kGroupNameHelpTopic);
}

// Runs on each change of the text, so OK is locked only while the whole name is reserved: "Wand"
// locks it and "Wand2" frees it again.
void TGruppendialog::Edit1Change() {
  BitBtn1->setEnabled(!IsReservedGroupName(Edit1->text().toStdString()));
}

void TGruppendialog::BitBtn1Click() {
  // Enter reaches the default button even while it is disabled.
  if (!BitBtn1->isEnabled()) return;
  // GroupSelection takes no argument, so the name has to be in its global before the call. The
  // undo copy comes between them, while the selection is still ungrouped.
  gNewGroupName = Edit1->text().toStdString();
  CopySelectionForUndo();
  GroupSelection();
  SelectionChanged();
  Host().rahmenloeschen();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  accept();
}

// ---------------------------------------------------------------------------
// The group choice dialog

std::vector<std::string> TopLevelGroupNames() {
  // Walks the object list once and uses the nesting depth to tell top-level groups. For begin A,
  // begin B, end, end, begin C the depth runs 1, 2, 1, 0, 1, and A and C are listed because they
  // begin at depth 0.
  std::vector<std::string> names;
  int32_t depth = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    const TObjectKind kind = GetObjectKind(i);
    if (kind == kKindGroupEnd) {
      // An end without a begin is ignored; a negative depth would hide the top-level groups after
      // it.
      if (depth > 0) --depth;
      continue;
    }
    if (kind != kKindGroupBegin) continue;
    if (depth == 0 && IsObjectLayerVisible(i)) {
      std::string name = GetGroupName(i);
      // Renamed before the search for repeats, so that many wall groups, and a group really called
      // "Wand", give a single row.
      if (name == kWallGroupName) name = kWallShownName;
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    }
    // Hidden, unnamed and repeated groups count as well, or the groups inside them would pass for
    // top-level ones.
    ++depth;
  }
  return names;
}

Tgruppenauswahl::Tgruppenauswahl() {
  setObjectName("gruppenauswahl");
  resize(300, 320);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(10, 10, 280, 250);
  BitBtn1 = new QPushButton("&OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn1->setGeometry(10, 280, 85, 26);
  BitBtn2 = new QPushButton("A&bbrechen", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(105, 280, 85, 26);
  Button1 = new QPushButton("&Hilfe", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(200, 280, 85, 26);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(Button1, &QPushButton::clicked, this, [] { ShowHelp(kGroupChoiceHelpTopic); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { BitBtn1Click(); });
}

void Tgruppenauswahl::FormShow() {
  // Emptied first, so that showing the dialog again does not list the names twice.
  ListBox1->clear();
  for (const std::string& name : TopLevelGroupNames()) ListBox1->addItem(QString::fromStdString(name));
}

void Tgruppenauswahl::BitBtn1Click() {
  // Without a chosen row nothing is chosen: a name from an earlier use of
  // the dialog is never taken again unasked.
  const QListWidgetItem* row = ListBox1->currentRow() >= 0 ? ListBox1->currentItem() : nullptr;
  // The row's text is stored as shown: for wall groups that is kWallShownName and not
  // kWallGroupName, which whoever reads gChosenGroupName has to allow for. A row can be current
  // without being selected, hence the second test.
  gChosenGroupName = row && row->isSelected() ? row->text().toStdString() : std::string();
  accept();
}

void Tgruppenauswahl::BitBtn2Click() {
  gChosenGroupName.clear();
  reject();
}

// QDialog's accept and reject both end here, and closing the window rejects, so this one place
// covers OK, Cancel and the title bar.
void Tgruppenauswahl::done(int result) {
  gRedrawPending = 1;
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// The commands

void GroupWithNameDialog() {
  auto* dialog = CreateInformationDialog<TGruppendialog>("gruppendialog");
  if (!dialog) return;
  dialog->Edit1->clear();
  // Clearing a field that is already empty sends no textChanged, so the state of OK is set here
  // explicitly.
  dialog->Edit1Change();
  dialog->FormShow();
  dialog->setModal(true);
  dialog->exec();
}

