// The drawing information dialog and the title-block table's set-up.
#include "files/projektdaten_unit.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kernel/host.h"
#include "kernel/texts_store.h"
#include "state/display.h"
#include "state/window.h"
#include "render/titleblock.h"
#include "settings/dialogkit.h"

// Edits the drawing's title-block values, with column 1 of gTitleBlockTable as the store and the
// hidden grid as a copy of the table. The kFields table ties each row to one control, which
// MakeField creates and Field later finds by object name. FormShow fills the controls from the
// table, locks names already entered and opens the next change group; Button1Click writes the
// controls back, dates new changes and marks the drawing changed. InitTitleBlock and
// ClearTitleBlock work on the table alone, so they can run without the dialog.
void InitTitleBlock() {
  for (int row = 0; row < kTitleBlockRows; ++row) {
    gTitleBlockTable[row][0] = kTitleBlockNames[row];
    gTitleBlockTable[row][2] = kTitleBlockMeanings[row];
  }
  gTitleBlockTable[kRowMacroVersion][1] = kMacroLanguageVersion;
}

// Empties the value column only; names and meanings stay, and so do the values from row
// kTitleBlockDrawingRows on, among them those that belong to the program rather than to one
// drawing.
void ClearTitleBlock() {
  for (int row = 0; row < kTitleBlockDrawingRows; ++row) gTitleBlockTable[row][1].clear();
}

namespace {

enum class FieldKind { None, Edit, Memo, Combo, Label };
// The name becomes the widget's object name and is also the key Field searches for, so it must be
// unique among the rows that have a control.
struct FieldDef {
  FieldKind kind;
  const char* name;
};

// The control that shows or edits each row 0..46.
constexpr FieldDef kFields[kTitleBlockDrawingRows] = {
    {FieldKind::Edit, "Edit9"},      {FieldKind::Combo, "ComboBox1"}, {FieldKind::Edit, "Edit10"},
    {FieldKind::Edit, "Edit11"},     {FieldKind::Edit, "Edit12"},     {FieldKind::Edit, "Edit13"},
    {FieldKind::Edit, "Edit14"},     {FieldKind::Edit, "Edit15"},     {FieldKind::Memo, "Edit16"},
    {FieldKind::Edit, "Edit1"},      {FieldKind::Label, "Label11"},   {FieldKind::Label, "Label30"},
    {FieldKind::Edit, "Edit2"},      {FieldKind::Edit, "Edit3"},      {FieldKind::Edit, "Edit4"},
    {FieldKind::Edit, "Edit5"},      {FieldKind::Edit, "Edit6"},      {FieldKind::Edit, "Edit7"},
    {FieldKind::Memo, "Edit8"},      {FieldKind::Edit, "Edit17"},     {FieldKind::Combo, "ComboBox2"},
    {FieldKind::Edit, "Edit18"},     {FieldKind::Edit, "Edit19"},     {FieldKind::Edit, "Edit20"},
    {FieldKind::Edit, "Edit21"},     {FieldKind::Edit, "Edit22"},     {FieldKind::Edit, "Edit23"},
    {FieldKind::Memo, "Edit24"},     {FieldKind::None, ""},           {FieldKind::None, ""},
    {FieldKind::None, ""},           {FieldKind::None, ""},           {FieldKind::None, ""},
    {FieldKind::None, ""},           {FieldKind::None, ""},           {FieldKind::Edit, "Edit25"},
    {FieldKind::Combo, "ComboBox3"}, {FieldKind::Label, "Label39"},   {FieldKind::Edit, "Edit26"},
    {FieldKind::Combo, "ComboBox4"}, {FieldKind::Label, "Label43"},   {FieldKind::Edit, "Edit27"},
    {FieldKind::Combo, "ComboBox5"}, {FieldKind::Label, "Label47"},   {FieldKind::Edit, "Edit28"},
    {FieldKind::Combo, "ComboBox6"}, {FieldKind::Label, "Label49"}};

constexpr int kAuthorNameRow = 19;
// Each change record takes three rows in a row: name, salutation, date. The first is 35, 36 and
// 37, and the code reaches the other two as name row + 1 and + 2.
constexpr int kChangeNameRows[4] = {35, 38, 41, 44};
constexpr int kGrey = 12632256;  // the colour of a locked name field

using dialogkit::Q;

// Creates the control without a parent; the form layout it is added to in BuildControls takes it
// over. Rows of kind None give nullptr and must not be put into a layout.
QWidget* MakeField(const FieldDef& f) {
  QWidget* w = nullptr;
  switch (f.kind) {
    case FieldKind::Edit: w = new QLineEdit; break;
    case FieldKind::Memo: w = new QPlainTextEdit; break;
    case FieldKind::Combo: {
      auto* c = new QComboBox;
      // Editable, so that a stored salutation outside the three items can be shown too; a fixed
      // list would ignore such a text in setCurrentText.
      c->setEditable(true);
      c->addItems({"Frau", "Herr", "Firma"});
      c->setCurrentText("Frau");
      w = c;
      break;
    }
    case FieldKind::Label: w = new QLabel; break;
    case FieldKind::None: return nullptr;
  }
  w->setObjectName(f.name);
  return w;
}

}  // namespace

TProjektdaten::TProjektdaten(QWidget* parent) : QDialog(parent) {
  setObjectName("Projektdaten");
  setWindowTitle("Zeichnungsinformationen");
  BuildControls();
}

TProjektdaten::~TProjektdaten() {
  // Clears the global pointer only if it refers to this dialog, so destroying a second instance
  // leaves it alone.
  if (Projektdaten == this) Projektdaten = nullptr;
}

void TProjektdaten::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  layout->addWidget(PageControl1);

  // Indexed by table row, so the pages below can pick their controls by row number.
  std::vector<QWidget*> fields(kTitleBlockDrawingRows, nullptr);
  for (int row = 0; row < kTitleBlockDrawingRows; ++row) fields[row] = MakeField(kFields[row]);

  // A page of name, salutation, address, additions and remark.
  auto personPage = [&](const char* caption, int nameRow, int salutationRow, int dateRow, int fileRow) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow("Name:", fields[nameRow]);
    // A row of -1 means the page has no such line.
    if (salutationRow >= 0) form->addRow("Anrede:", fields[salutationRow]);
    if (dateRow >= 0) form->addRow("erstellt am:", fields[dateRow]);
    if (fileRow >= 0) form->addRow("Dateiname:", fields[fileRow]);
    // For the project, name row 9 gives first = 12: address 12 to 14, additions 15 to 17, remark
    // 18. For the client, name row 0 gives first = 2 and the remark in row 8.
    const int first = nameRow + (nameRow == 9 ? 3 : 2);  // the project's address follows its file name
    auto* address = new QGroupBox("Adresse");
    auto* af = new QFormLayout(address);
    af->addRow("Straße:", fields[first]);
    af->addRow("Ort:", fields[first + 1]);
    af->addRow("Land:", fields[first + 2]);
    form->addRow(address);
    auto* extra = new QGroupBox("Zusatz");
    auto* ef = new QFormLayout(extra);
    ef->addRow("1:", fields[first + 3]);
    ef->addRow("2:", fields[first + 4]);
    ef->addRow("3:", fields[first + 5]);
    form->addRow(extra);
    form->addRow("Bemerkung:", fields[first + 6]);
    // Adding the page makes its controls descendants of the dialog, which findChild in Field
    // depends on.
    PageControl1->addTab(page, caption);
  };
  personPage("Projektdaten:", 9, -1, 10, 11);
  personPage("Auftrag vergeben von:", 0, 1, -1, -1);
  personPage("Erstellt von:", 19, 20, -1, -1);

  auto* changes = new QWidget;
  auto* cl = new QVBoxLayout(changes);
  for (int k = 0; k < 4; ++k) {
    auto* group = new QGroupBox(QString("%1. Änderung").arg(k + 1));
    group->setObjectName(QString("GroupBoxAenderung%1").arg(k + 1));
    auto* gf = new QFormLayout(group);
    gf->addRow("Name:", fields[kChangeNameRows[k]]);
    gf->addRow("Anrede:", fields[kChangeNameRows[k] + 1]);
    gf->addRow("Datum:", fields[kChangeNameRows[k] + 2]);
    cl->addWidget(group);
    ChangeGroups[k] = group;
    // Only the first change group starts visible; FormShow opens the others as the records before
    // them are filled.
    if (k > 0) group->setVisible(false);
  }
  cl->addStretch();
  PageControl1->addTab(changes, "Geändert von:");

  StringGrid1 = new QTableWidget(kTitleBlockRows, 3, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setHorizontalHeaderLabels({"Variable", "aktueller Wert", "Bedeutung"});
  StringGrid1->setVisible(false);
  layout->addWidget(StringGrid1);

  auto* buttons = new QHBoxLayout;
  // Builds a button whose click calls the given member function, and returns it so that the caller
  // can make it the default button.
  auto button = [&](const char* name, const char* caption, void (TProjektdaten::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    buttons->addWidget(b);
    return b;
  };
  button("Button1", "&OK", &TProjektdaten::Button1Click)->setDefault(true);
  button("Button2", "A&bbrechen", &TProjektdaten::Button2Click);
  button("Button3", "Hilfe", &TProjektdaten::Button3Click);
  layout->addLayout(buttons);
}

// The row is checked before kFields is indexed. Out-of-range rows and rows without a control give
// nullptr, which the callers below accept.
QWidget* TProjektdaten::Field(int row) const {
  if (row < 0 || row >= kTitleBlockDrawingRows || kFields[row].kind == FieldKind::None) return nullptr;
  return findChild<QWidget*>(kFields[row].name);
}

// Tries the control types in turn; qobject_cast of nullptr is nullptr, so a row without a control
// falls through to the empty string.
std::string TProjektdaten::FieldText(int row) const {
  QWidget* w = Field(row);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  return {};
}

// The counterpart of FieldText: the same four types, and no effect on a row without a control.
void TProjektdaten::SetFieldText(int row, const std::string& text) {
  QWidget* w = Field(row);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(text));
  else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(Q(text));
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(Q(text));
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(Q(text));
}

// Sets the enabled state, colour and weight in both directions, so a call with false fully undoes
// an earlier lock when another drawing is shown.
void TProjektdaten::Lock(QLineEdit* edit, bool locked) {
  if (!edit) return;
  edit->setEnabled(!locked);
  QPalette pal = edit->palette();
  // The grey is split into its three bytes, lowest first as red; each is 192.
  pal.setColor(QPalette::Base, locked ? QColor(kGrey & 0xFF, (kGrey >> 8) & 0xFF, (kGrey >> 16) & 0xFF)
                                      : QColor(Qt::white));
  edit->setPalette(pal);
  QFont font = edit->font();
  font.setBold(locked);
  edit->setFont(font);
}

// Replaces the items of all cells. The table widget owns its items and deletes the previous one in
// setItem, so this can be repeated freely.
void TProjektdaten::SyncGridFromTable() {
  for (int row = 0; row < kTitleBlockRows; ++row)
    for (int col = 0; col < 3; ++col)
      StringGrid1->setItem(row, col, new QTableWidgetItem(Q(gTitleBlockTable[row][col])));
}

void TProjektdaten::SyncTableFromGrid() {
  for (int row = 0; row < kTitleBlockRows; ++row)
    if (QTableWidgetItem* item = StringGrid1->item(row, 1)) gTitleBlockTable[row][1] = item->text().toStdString();
}

void TProjektdaten::init() {
  InitTitleBlock();
  SyncGridFromTable();
}

// The table is emptied first because the grid is then copied from it. The controls follow at the
// next FormShow.
void TProjektdaten::clear() {
  ClearTitleBlock();
  SyncGridFromTable();
}

// Refills the controls before the dialog appears, so it shows the table as it is now and not as it
// was when the dialog was built.
void TProjektdaten::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TProjektdaten::FormShow() {
  SyncGridFromTable();
  for (int row = 0; row < kTitleBlockDrawingRows; ++row) {
    const std::string& value = gTitleBlockTable[row][1];
    const FieldKind kind = kFields[row].kind;
    if (kind == FieldKind::None) continue;
    // The salutations of client and author keep their text while the value is empty.
    if ((row == 1 || row == 20) && value.empty()) continue;
    SetFieldText(row, value);
  }
  // Today's date for the last change, written without touching the locale.
  gTitleBlockTable[kRowLastChangeDate][1] = TitleBlockDateText(TitleBlockToday());
  // The grid was filled before the date was set, so this one cell is written again.
  StringGrid1->setItem(kRowLastChangeDate, 1, new QTableWidgetItem(Q(gTitleBlockTable[kRowLastChangeDate][1])));

  // A filled name is locked; each filled change record shows the next group.
  auto nameEdit = [this](int row) { return qobject_cast<QLineEdit*>(Field(row)); };
  // Looks at the stored value, not at the control, so a name typed but not yet confirmed does not
  // lock anything.
  auto filled = [](int row) { return !gTitleBlockTable[row][1].empty(); };
  Lock(nameEdit(kAuthorNameRow), filled(kAuthorNameRow));
  Lock(nameEdit(kChangeNameRows[0]), filled(kChangeNameRows[0]));
  // Starts from hidden so that groups opened for an earlier drawing do not remain.
  for (int k = 1; k < 4; ++k) ChangeGroups[k]->setVisible(false);
  ChangeGroups[1]->setVisible(filled(kChangeNameRows[0]));
  for (int k = 1; k < 4; ++k) {
    // isHidden asks for the group's own flag; isVisible would also be false while its tab is not
    // the one shown. With rows 35 and 38 filled and 41 empty, groups 1 to 3 are shown, the first
    // two names are locked and the third is open for input.
    if (ChangeGroups[k]->isHidden()) break;
    Lock(nameEdit(kChangeNameRows[k]), filled(kChangeNameRows[k]));
    if (k < 3) ChangeGroups[k + 1]->setVisible(filled(kChangeNameRows[k]));
  }
}

void TProjektdaten::Button1Click() {
  // Rows 0 to 27 are the three person tabs; the change records are handled separately below.
  for (int row = 0; row < 28; ++row) {
    if (row == 10 || row == 11) continue;  // shown only
    gTitleBlockTable[row][1] = FieldText(row);
  }
  // Rows 28..34 keep their values: the computed rows are computed when
  // drawn, and the free text and the version belong to the macros.
  const std::string today = TitleBlockDateText(TitleBlockToday());
  for (int k = 0; k < 4; ++k) {
    const int nameRow = kChangeNameRows[k], dateRow = nameRow + 2;
    const std::string name = FieldText(nameRow);
    // A name is stored only together with a new date. Once the date in nameRow + 2 is set, the
    // stored name stays as it is, whereas the salutation is taken over each time.
    if (!name.empty() && gTitleBlockTable[dateRow][1].empty()) {
      gTitleBlockTable[nameRow][1] = name;
      gTitleBlockTable[dateRow][1] = today;
    }
    gTitleBlockTable[nameRow + 1][1] = FieldText(nameRow + 1);
  }
  SyncGridFromTable();
  // The drawing information is saved with the drawing.
  gDrawingChanged = 1;
  // Comes after the table is complete, so the redraw works with the new values.
  if (gSubstitutePlaceholders == 1) Host().Figurzeichnen();
  accept();
}

// Nothing needs undoing for the typed text, because only OK copies the controls into the table.
void TProjektdaten::Button2Click() { reject(); }

void TProjektdaten::Button3Click() {
  // The handler may be unset, and calling an empty std::function would throw.
  if (OnHelp) OnHelp(kDrawingInformationHelpTopic);
}
