// The bill-of-materials window.
#include "files/stueckliste.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "files/symbolinfo.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "state/files.h"
#include "settings/dialogkit.h"

namespace {

// Shows a bill of materials in a grid and exports it. Row 0 holds the headings, the entries
// follow, and an empty row closes the grid. FormShow fills the source box and passes to
// ComboBox1Change, which writes the headings, sizes the columns and calls FillList; activating the
// window repeats only that last step. The headings must be in place before the columns are sized,
// since an empty heading hides its column. Saving reads the rows back out of the grid cells
// instead of building the list again.
constexpr int kGridColumns = 13;
constexpr const char* kAllSymbols = "Alle Symbole";
constexpr const char* kNamedGroups = "Alle benannten Gruppen";

using dialogkit::Q;

// Creates the item on first use and afterwards only replaces its text. The grid owns the item; the
// row must already exist, so FillList sets the row count before it writes. The flags leave out
// editing.
void SetCell(QTableWidget& grid, int row, int column, const std::string& text) {
  QTableWidgetItem* item = grid.item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid.setItem(row, column, item);
  }
  item->setText(Q(text));
}

// A cell that never received an item reads as empty text, so callers need no null check.
std::string Cell(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text().toStdString() : std::string();
}

}  // namespace

TStueckliste::TStueckliste(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Stueckliste");
  setWindowTitle("Stückliste");
  resize(560, 400);
  QMenu* file = menuBar()->addMenu("&Datei");
  QAction* save = file->addAction("&Speichern...");
  save->setObjectName("Speichern1");
  QAction* quit = file->addAction("&Beenden");
  quit->setObjectName("Beenden1");
  QMenu* help = menuBar()->addMenu("&Hilfe");
  QAction* topic = help->addAction("Zur &Stückliste...");
  topic->setObjectName("ZurStckliste1");
  connect(save, &QAction::triggered, this, [this] { Speichern1Click(); });
  connect(quit, &QAction::triggered, this, [this] { Beenden1Click(); });
  connect(topic, &QAction::triggered, this, [this] {
    // Calling an empty std::function would throw, so the menu item does nothing until a handler is
    // set.
    if (OnHelp) OnHelp(540);
  });

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  // The single starting row lets FormShow write headings before any list has been built.
  StringGrid1 = new QTableWidget(1, kGridColumns, centre);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->horizontalHeader()->setMinimumSectionSize(0);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(16);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that is always present keeps the viewport width independent of the row count, so widths
  // computed before FillList still fit afterwards.
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(StringGrid1, 1);
  auto* panel = new QWidget(centre);
  panel->setObjectName("Panel1");
  auto* panelLayout = new QHBoxLayout(panel);
  ComboBox1 = new QComboBox(panel);
  ComboBox1->setObjectName("ComboBox1");
  panelLayout->addWidget(ComboBox1);
  panelLayout->addStretch(1);
  layout->addWidget(panel);
  setCentralWidget(centre);
  StatusBar1 = statusBar();
  StatusBar1->setObjectName("StatusBar1");

  // The activated signal comes only from user interaction; code that calls setCurrentIndex must
  // call ComboBox1Change itself.
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  // Pressing the cell that is already current raises no currentCellChanged, so this connection
  // brings its text back after FillList has cleared the status bar.
  connect(StringGrid1, &QTableWidget::cellPressed, this, [this] { ShowCurrentCell(); });
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { ShowCurrentCell(); });
}

void TStueckliste::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

void TStueckliste::hideEvent(QHideEvent* event) {
  // An empty box has index -1, which is stored as 0, the first source.
  RememberedSource = std::max(0, ComboBox1->currentIndex());
  QMainWindow::hideEvent(event);
}

void TStueckliste::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Losing the activation raises the same event, hence the second test. Headings and the mask list
  // are left as they are here.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FillList();
}

void TStueckliste::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  SetColumnWidths();
}

void TStueckliste::FormShow() {
  masks_ = ReadMaskList();
  ComboBox1->clear();
  ComboBox1->addItem(kAllSymbols);
  ComboBox1->addItem(kNamedGroups);
  for (const std::string& m : masks_) ComboBox1->addItem(Q(m));
  // Clearing the box dropped its selection. If the mask list has shrunk and the remembered index
  // no longer exists, the first source is taken.
  ComboBox1->setCurrentIndex(RememberedSource < ComboBox1->count() ? RememberedSource : 0);
  SetCell(*StringGrid1, 0, 0, "Anzahl");
  SetCell(*StringGrid1, 0, 1, "Dateiname");
  ComboBox1Change();
}

void TStueckliste::ComboBox1Change() {
  const int at = std::max(0, ComboBox1->currentIndex());
  // Index 0 and 1 are the fixed entries and everything from 2 on is a mask, so index 3 is the
  // second mask. FillList repeats this mapping and must stay in step with it.
  const TBomSource source = at == 0 ? TBomSource::AllSymbols : at == 1 ? TBomSource::NamedGroups : TBomSource::Mask;
  const std::string mask = at >= 2 ? ComboBox1->itemText(at).toStdString() : "";
  // This call supplies visibleColumns_, which SetColumnWidths divides by, so it has to come first.
  const TBomRow headings = BomHeadings(source, mask, visibleColumns_);
  for (int c = 0; c < kBomColumns; ++c) SetCell(*StringGrid1, 0, c, headings[c]);
  SetColumnWidths();
  FillList();
}

void TStueckliste::SetColumnWidths() {
  // With a viewport of 543 pixels and 5 visible columns, 108.6 rounds to 109 and each column gets
  // 108. The lower bound of 2 also rules out a division by zero.
  const int width = static_cast<int>(std::nearbyint(static_cast<double>(StringGrid1->viewport()->width()) /
                                                    std::max(2, visibleColumns_))) - 1;
  for (int c = 0; c < kGridColumns; ++c) {
    const bool shown = c < kBomColumns && (c == 0 || !Cell(*StringGrid1, 0, c).empty());
    StringGrid1->setColumnWidth(c, shown ? std::max(0, width) : 0);
    StringGrid1->setColumnHidden(c, !shown);
  }
}

void TStueckliste::FillList() {
  StatusBar1->showMessage("Stückliste erzeugen...");
  const int at = std::max(0, ComboBox1->currentIndex());
  const TBomSource source = at == 0 ? TBomSource::AllSymbols : at == 1 ? TBomSource::NamedGroups : TBomSource::Mask;
  const std::string mask = at >= 2 ? ComboBox1->itemText(at).toStdString() : "";
  const TBillOfMaterials list = BuildBillOfMaterials(source, mask);
  // The headings row stays; every filled row follows, then the empty last row.
  StringGrid1->setRowCount(static_cast<int>(list.Rows.size()) + 1);
  // After a shorter list this row may still hold an old entry. Going from 6 rows to 4 leaves a
  // grid of 5, whose row 4 was filled before.
  for (int c = 0; c < kBomColumns; ++c) SetCell(*StringGrid1, static_cast<int>(list.Rows.size()), c, "");
  // Starts at 1 because grid row 0 keeps the headings written by ComboBox1Change.
  for (size_t r = 1; r < list.Rows.size(); ++r)
    for (int c = 0; c < kBomColumns; ++c) SetCell(*StringGrid1, static_cast<int>(r), c, list.Rows[r][c]);
  StatusBar1->clearMessage();
}

std::vector<TBomRow> TStueckliste::FilledRows() const {
  std::vector<TBomRow> rows;
  // Leaves out the empty last row but includes row 0, so the export gets its headings: a grid of 5
  // rows gives rows 0 to 3. A grid of one row still gives that row.
  const int end = std::max(1, StringGrid1->rowCount() - 1);
  for (int r = 0; r < end; ++r) {
    TBomRow row;
    for (int c = 0; c < kBomColumns; ++c) row[c] = Cell(*StringGrid1, r, c);
    rows.push_back(std::move(row));
  }
  return rows;
}

void TStueckliste::Speichern1Click() {
  int filter = 1;
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Stückliste Speichern";
  request.filter = "HTML-Datei (*.htm)|*.htm|CSV-Datei (*.csv)|*csv";
  request.chosenFilter = &filter;
  std::string chosen;
  if (!platform::AskFileName(request, chosen) || chosen.empty()) return;
  // The filter index counts from 1 and 2 is the CSV entry; any other value gives HTML.
  const bool html = filter != 2;
  const std::string path = BomExportFileName(chosen, html);
  if (!WriteBillOfMaterials(path, FilledRows(), html, gSaveDialogFileName))
    platform::ShowMessage(platform::MsgType::Error, "Die Stückliste konnte nicht gespeichert werden:\n" + path);
}

void TStueckliste::Beenden1Click() { close(); }

bool TStueckliste::ChooseKind(const std::string& kind) {
  // Fills the box first, because the names to compare, masks included, are taken from its items.
  FormShow();
  const QString wanted = Q(kind).toUpper();
  int found = -1;
  for (int i = 0; i < ComboBox1->count(); ++i)
    if (ComboBox1->itemText(i).toUpper() == wanted) found = i;
  if (found < 0) return false;
  ComboBox1->setCurrentIndex(found);
  ComboBox1Change();
  // A hidden window does not pass through its hide handler: the choice is
  // kept here for the next showing.
  RememberedSource = found;
  Beenden1Click();
  return true;
}

void TStueckliste::ShowCurrentCell() {
  const int r = StringGrid1->currentRow(), c = StringGrid1->currentColumn();
  // Row and column are -1 while no cell is current; the status bar then stays unchanged.
  if (r >= 0 && c >= 0) StatusBar1->showMessage(Q(Cell(*StringGrid1, r, c)));
}
