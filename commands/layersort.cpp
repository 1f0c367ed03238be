// Swapping two layers or two sub-layers, and the dialogs that sort layers,
// ask whether marked objects go along to another layer, and choose a list entry.
#include "commands/layersort.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "commands/layercommands.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/recordvisit.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/window.h"

namespace {

// Marks that no real layer or sub-layer carries (they are 1..64): the
// entries of the first number wear the first mark, those of the second the
// other, and a second pass gives each its new number. An entry whose record
// another entry shares sees the final number on its turn and is left alone.
constexpr uint8_t kMarkP = 255;
constexpr uint8_t kMarkQ = 254;

// Both swaps start with this check. The numbers index tables and are later narrowed to a byte, so
// anything outside 1..64 is refused, and so are equal numbers, which leave nothing to exchange.
bool ValidNumbers(int p, int q) { return p >= 1 && p <= 64 && q >= 1 && q <= 64 && p != q; }

// Exchanges p and q in every table entry whose record passes `take`; `get`
// and `set` reach the byte (layer or sub-layer).
template <typename Take, typename Byte>
void SwapEntryBytes(uint8_t p, uint8_t q, Take take, Byte byte) {
  // Kept between calls: a swap in a large drawing marks many entries, and
  // fresh memory for them every time would cost more than the marking.
  static std::vector<int32_t> marked;
  marked.clear();
  // The walk goes up to the larger of the two totals, so that entries past the smaller one get
  // their new number as well.
  const int32_t total = std::max(gObjectTotal, gObjectCount);
  for (int32_t i = 1; i <= total; ++i) {
    VisitRecord(i, [&](auto& r) {
      if (!take(r)) return;
      // b refers to the byte inside the record, so a mark written here is at once visible through
      // every other entry that shares the record.
      uint8_t& b = byte(r);
      // With p = 3 and q = 5, let entries 7 and 9 share a record holding 3. Entry 7 turns it into
      // 255; entry 9 then sees neither 3 nor 5 and is not listed. Writing 5 directly would make
      // entry 9 turn it back into 3.
      if (b == p) {
        b = kMarkP;
        marked.push_back(i);
      } else if (b == q) {
        b = kMarkQ;
        marked.push_back(i);
      }
    });
  }
  // The condition `take` is not asked again: a mark stands only in records that passed it in the
  // first pass.
  for (int32_t i : marked) {
    VisitRecord(i, [&](auto& r) {
      uint8_t& b = byte(r);
      if (b == kMarkP) b = q;
      else if (b == kMarkQ) b = p;
    });
  }
}

// Call this after the names have been exchanged: each menu item takes the name that now stands
// under its number in the current layer. An empty name means an unused sub-layer, whose item is
// hidden.
void SwapSubLayerItemCaptions(int p, int q) {
  for (int k : {p, q}) {
    QAction* item = SubLayerMenuItem(k);
    const std::string& name = gSubLayerNames[gCurrentLayer][k];
    item->setText(QString::fromStdString(name));
    item->setVisible(!name.empty());
  }
}

}  // namespace

void SwapLayers(int p, int q) {
  if (!ValidNumbers(p, q)) return;
  std::swap(gLayerNames[p], gLayerNames[q]);
  std::swap(gLayerScale[p], gLayerScale[q]);
  std::swap(gActiveSubLayer[p], gActiveSubLayer[q]);
  std::swap(gLayerShown[p], gLayerShown[q]);
  std::swap(gLayerProtected[p], gLayerProtected[q]);
  // The sub-layer display mode belongs to the layer as much as its shown set.
  std::swap(gSubLayerDisplayMode[p], gSubLayerDisplayMode[q]);
  // The same layer stays current under its new number. This has to come before the lines below
  // that use gCurrentLayer as an index: with p = 2, q = 5 and layer 2 current, it becomes 5, and
  // the tables at 5 already hold what stood at 2.
  if (gCurrentLayer == p) gCurrentLayer = static_cast<uint8_t>(q);
  else if (gCurrentLayer == q) gCurrentLayer = static_cast<uint8_t>(p);
  // Sub-layers keep their own numbers and move with their layer as whole rows.
  for (int s = 1; s <= 64; ++s) {
    std::swap(gSubLayerNames[p][s], gSubLayerNames[q][s]);
    std::swap(gSubLayerShown[p][s], gSubLayerShown[q][s]);
    std::swap(gSubLayerProtected[p][s], gSubLayerProtected[q][s]);
  }
  RefreshLayerMenuItems();
  // An active sub-layer of 0 stands for none chosen yet and falls back to 1. The result is written
  // back, so that the table and gCurrentSubLayer agree before the sub-layer menu is rebuilt.
  gCurrentSubLayer = gActiveSubLayer[gCurrentLayer] == 0 ? 1 : gActiveSubLayer[gCurrentLayer];
  gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
  RebuildSubLayerMenuItems();

  const auto pb = static_cast<uint8_t>(p), qb = static_cast<uint8_t>(q);
  // Every record passes here, whatever its sub-layer; only its Layer byte is exchanged.
  SwapEntryBytes(pb, qb, [](auto&) { return true; }, [](auto& r) -> uint8_t& { return r.Layer; });

  // The arrays of a stored view count layers from 0, so layer p sits at p - 1. CurrentLayer holds
  // the number itself and is compared with p and q directly.
  for (int v = 1; v <= kViewSlots; ++v) {
    TViewRecord& view = gViews[v];
    std::swap(view.LayerShown[p - 1], view.LayerShown[q - 1]);
    for (int s = 0; s < 64; ++s) std::swap(view.SubLayerShown[p - 1][s], view.SubLayerShown[q - 1][s]);
    std::swap(view.SubLayerDisplayMode[p - 1], view.SubLayerDisplayMode[q - 1]);
    std::swap(view.ActiveSubLayer[p - 1], view.ActiveSubLayer[q - 1]);
    if (view.CurrentLayer == pb) view.CurrentLayer = qb;
    else if (view.CurrentLayer == qb) view.CurrentLayer = pb;
  }
  // The numbers the drawing file stores have changed: closing must ask.
  gDrawingChanged = 1;
  RefreshLayerCombo();
  RefreshSubLayerCombo();
}

// Works on the current layer only; sub-layers with the same numbers in other layers stay as they
// are. Flags and names change places in the tables, while variables that hold a sub-layer number
// are mapped from p to q and back.
void SwapSubLayers(int p, int q) {
  if (!ValidNumbers(p, q)) return;
  const int L = gCurrentLayer;
  // L indexes the tables here and, as L - 1, the arrays of the views, so an invalid current layer
  // ends the swap before anything has changed.
  if (L < 1 || L > 64) return;
  std::swap(gSubLayerNames[L][p], gSubLayerNames[L][q]);
  std::swap(gSubLayerShown[L][p], gSubLayerShown[L][q]);
  std::swap(gSubLayerProtected[L][p], gSubLayerProtected[L][q]);
  SwapSubLayerItemCaptions(p, q);
  const auto pb = static_cast<uint8_t>(p), qb = static_cast<uint8_t>(q);
  // The sub-layer that was current stays current under its new number; the same goes for the
  // layer's remembered active sub-layer below.
  if (gCurrentSubLayer == pb) gCurrentSubLayer = qb;
  else if (gCurrentSubLayer == qb) gCurrentSubLayer = pb;
  if (gActiveSubLayer[L] == pb) gActiveSubLayer[L] = qb;
  else if (gActiveSubLayer[L] == qb) gActiveSubLayer[L] = pb;
  // All 64 items are set anew, which moves the check mark along with the current sub-layer. It
  // needs the number already mapped above.
  for (int k = 1; k <= 64; ++k) SubLayerMenuItem(k)->setChecked(k == gCurrentSubLayer);

  const auto layer = static_cast<uint8_t>(L);
  // The record's layer decides whether it takes part. With layer 2 current, an entry on layer 4,
  // sub-layer p keeps its number.
  SwapEntryBytes(pb, qb, [layer](auto& r) { return r.Layer == layer; },
                 [](auto& r) -> uint8_t& { return r.SubLayer; });

  for (int v = 1; v <= kViewSlots; ++v) {
    TViewRecord& view = gViews[v];
    std::swap(view.SubLayerShown[L - 1][p - 1], view.SubLayerShown[L - 1][q - 1]);
    uint8_t& active = view.ActiveSubLayer[L - 1];
    if (active == pb) active = qb;
    else if (active == qb) active = pb;
    // A view's current sub-layer number refers to that view's own current layer. It is mapped only
    // if that is the layer being changed; in a view standing on another layer the same number
    // means a different sub-layer.
    if (view.CurrentLayer == layer) {
      if (view.CurrentSubLayer == pb) view.CurrentSubLayer = qb;
      else if (view.CurrentSubLayer == qb) view.CurrentSubLayer = pb;
    }
  }
  gDrawingChanged = 1;
  RefreshLayerCombo();
  RefreshSubLayerCombo();
}

// ---------------------------------------------------------------------------
// The sorting dialogs

TLayerSortDialog::TLayerSortDialog(const QString& title, int helpTopic) {
  setWindowTitle(title);
  auto* layout = new QHBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  // Extended selection lets the user mark the two entries that "&Tauschen" needs.
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(ListBox1);
  auto* column = new QVBoxLayout;
  layout->addLayout(column);
  auto button = [this, column](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    column->addWidget(b);
    return b;
  };
  Button4 = button("Button4", "&Tauschen", "Ausgewählte Ebenen tauschen");
  Button5 = button("Button5", "Nach &oben", "Ausgewählte Ebene eine Position nach oben schieben");
  Button6 = button("Button6", "Nach &unten", "Ausgewählte Ebene eien Position nach unten schieben");
  column->addStretch();
  Button1 = button("Button1", "&Schließen", nullptr);
  Button2 = button("Button2", "&Hilfe", nullptr);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->hide();
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label2->hide();
  // The selection signal also covers changes made with the keyboard, so the buttons follow these
  // as well as mouse clicks.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  // Each swap takes effect at its button click, so closing has nothing left to apply and there is
  // no cancel button.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  // helpTopic is captured by value because the constructor's parameter is gone by the time the
  // button is clicked. Without a help handler the click does nothing.
  connect(Button2, &QPushButton::clicked, this, [helpTopic] {
    if (gShowHelpTopic) gShowHelpTopic(helpTopic);
  });
}

void TLayerSortDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list is filled on showing and not in the constructor, because EntryName is pure virtual
  // there: the derived part does not exist yet.
  FormShow();
}

void TLayerSortDialog::FormShow() {
  // Clearing the list could otherwise report selection changes while it is half built. The buttons
  // are set once at the end by the direct call of ListBox1Click.
  const QSignalBlocker block(ListBox1);
  ListBox1->clear();
  count_ = 0;
  for (int k = 1; k <= 64; ++k) {
    const std::string name = EntryName(k);
    if (name.empty()) continue;
    ListBox1->addItem(QString::fromStdString(name));
    ++count_;
  }
  ListBox1Click();
}

// Sets which buttons fit the selection: swapping needs exactly two entries, moving exactly one
// that has a neighbour on that side. In a list of five, position 5 alone enables "Nach &oben"
// only; positions 2 and 4 together enable "&Tauschen" only.
void TLayerSortDialog::ListBox1Click() {
  std::vector<int> chosen;
  for (int r = 0; r < ListBox1->count(); ++r)
    if (ListBox1->item(r)->isSelected()) chosen.push_back(r + 1);
  Button4->setEnabled(chosen.size() == 2);
  const bool one = chosen.size() == 1;
  Button5->setEnabled(one && chosen[0] > 1);
  Button6->setEnabled(one && chosen[0] < ListBox1->count());
}

// Positions count from 1. One outside the list has no item and is skipped.
void TLayerSortDialog::SelectPositions(std::initializer_list<int> positions) {
  {
    // The inner block ends the blocking before ListBox1Click runs, so the buttons are updated once
    // for the finished selection instead of at each step.
    const QSignalBlocker block(ListBox1);
    ListBox1->clearSelection();
    for (int p : positions)
      if (QListWidgetItem* item = ListBox1->item(p - 1)) item->setSelected(true);
  }
  ListBox1Click();
}

void TLayerSortDialog::Button4Click() {
  int p = 0, q = 0;
  for (int r = 0; r < ListBox1->count(); ++r) {
    if (!ListBox1->item(r)->isSelected()) continue;
    // p keeps the first selected position and q ends as the last: with rows 1 and 3 selected they
    // become 2 and 4. A single selected entry gives p == q, and no selection leaves p at 0; both
    // end the click below.
    if (p == 0) p = r + 1;
    q = r + 1;
  }
  if (p == 0 || p == q) return;
  Label1->setText(QString::number(p));
  Label2->setText(QString::number(q));
  tauschen(p, q);
  // Refilling shows the names in their new order but drops the selection. Selecting both positions
  // again lets a second click undo the swap.
  FormShow();
  SelectPositions({p, q});
}

void TLayerSortDialog::Button5Click() {
  int p = 0;
  for (int r = 0; r < ListBox1->count(); ++r)
    if (ListBox1->item(r)->isSelected()) p = r + 1;
  // Covers both no selection (0) and the top entry (1), which has no neighbour above.
  if (p < 2) return;
  tauschen(p - 1, p);
  FormShow();
  // The selection follows the moved entry, so repeated clicks carry it on: from position 4 to 3,
  // then to 2.
  SelectPositions({p - 1});
}

void TLayerSortDialog::Button6Click() {
  int p = 0;
  for (int r = 0; r < ListBox1->count(); ++r)
    if (ListBox1->item(r)->isSelected()) p = r + 1;
  // Without a selection, or on the last entry, there is no neighbour below to swap with.
  if (p < 1 || p >= ListBox1->count()) return;
  tauschen(p, p + 1);
  FormShow();
  SelectPositions({p + 1});
}

TEbenensortieren::TEbenensortieren() : TLayerSortDialog("Ebenen sortieren", 10305) {
  setObjectName("Ebenensortieren");
}

std::string TEbenensortieren::EntryName(int k) const { return gLayerNames[k]; }

void TEbenensortieren::tauschen(int p, int q) { SwapLayers(p, q); }

TUnterebenensortieren::TUnterebenensortieren()
    : TLayerSortDialog("Unterebenen sortieren", 10405) {
  setObjectName("Unterebenensortieren");
}

std::string TUnterebenensortieren::EntryName(int k) const {
  // Without a valid current layer every name comes back empty, and the list stays empty.
  return gCurrentLayer >= 1 && gCurrentLayer <= 64 ? gSubLayerNames[gCurrentLayer][k] : std::string();
}

void TUnterebenensortieren::tauschen(int p, int q) { SwapSubLayers(p, q); }

void Ebenensortieren1Click() {
  TEbenensortieren dialog;
  dialog.exec();
}

void Unterebenensortieren1Click() {
  TUnterebenensortieren dialog;
  dialog.exec();
}

// ---------------------------------------------------------------------------
// "Ebene aktivieren"

TPlanteilaktivieren::TPlanteilaktivieren() {
  setObjectName("Planteilaktivieren");
  setWindowTitle("Ebene aktivieren");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(
      QString::fromUtf8("Sollen die markierten Objekte auf die aktivierte Ebene übertragen werden?"),
      this);
  group->setObjectName("RadioGroup1");
  auto* groupLayout = new QVBoxLayout(group);
  // The order matters: an item's index is the value that Button2Click hands on as
  // gLayerTransferMode and stores in the settings.
  const char* items[3] = {"Ja, auf die aktive Unterebene der gewählten Ebene",
                          "Ja, auf gleichnamige Unterebenen der gewählten Ebene", "Nein"};
  for (int k = 0; k < 3; ++k) {
    RadioButtons[k] = new QRadioButton(QString::fromUtf8(items[k]), group);
    RadioButtons[k]->setObjectName(QString("RadioGroup1Item%1").arg(k));
    groupLayout->addWidget(RadioButtons[k]);
  }
  layout->addWidget(group);
  CheckBox1 = new QCheckBox(QString::fromUtf8("Objekte auf neuen Ebenenmaßstab skalieren"), this);
  CheckBox1->setObjectName("CheckBox1");
  layout->addWidget(CheckBox1);
  CheckBox2 =
      new QCheckBox(QString::fromUtf8("Objekte duplizieren und nur die Duplikate übertragen"), this);
  CheckBox2->setObjectName("CheckBox2");
  layout->addWidget(CheckBox2);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  Button2 = new QPushButton("&OK", this);
  Button2->setObjectName("Button2");
  Button2->setDefault(true);
  Button1 = new QPushButton("A&bbrechen", this);
  Button1->setObjectName("Button1");
  Button3 = new QPushButton("&Hilfe", this);
  Button3->setObjectName("Button3");
  for (QPushButton* b : {Button2, Button1, Button3}) buttons->addWidget(b);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button3, &QPushButton::clicked, this, [] {
    if (gShowHelpTopic) gShowHelpTopic(10301);
  });
}

void TPlanteilaktivieren::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Loads the stored options on each showing, so changes dropped by cancelling do not reappear. A
// stored choice outside 0..2 matches none of the buttons.
void TPlanteilaktivieren::FormShow() {
  LoadLayerActivationOptions();
  for (int k = 0; k < 3; ++k) RadioButtons[k]->setChecked(k == gLayerActivationTransfer);
  CheckBox1->setChecked(gLayerActivationRescale);
  CheckBox2->setChecked(gLayerActivationCopy);
}

int TPlanteilaktivieren::ItemIndex() const {
  for (int k = 0; k < 3; ++k)
    if (RadioButtons[k]->isChecked()) return k;
  return -1;
}

void TPlanteilaktivieren::Button2Click() {
  const int index = ItemIndex();
  // Without a checked item the mode keeps the 3 that AskLayerTransfer set beforehand, which
  // transfers nothing, while the stored option falls back to 0. With the second item checked both
  // become 1.
  if (index >= 0 && index < 3) gLayerTransferMode = static_cast<uint8_t>(index);
  gLayerActivationTransfer = index < 0 ? 0 : index;
  gLayerActivationRescale = CheckBox1->isChecked();
  gLayerActivationCopy = CheckBox2->isChecked();
  SaveLayerActivationOptions();
  accept();
}

void TPlanteilaktivieren::Button1Click() {
  // 3 means cancelled and differs from 2, the answer "Nein". The options are not saved on this way
  // out.
  gLayerTransferMode = 3;
  reject();
}

uint8_t AskLayerTransfer() {
  // Closing the dialog any other way than with "&OK" transfers nothing.
  gLayerTransferMode = 3;
  TPlanteilaktivieren dialog;
  dialog.exec();
  return gLayerTransferMode;
}

// ---------------------------------------------------------------------------
// "Unterebene"

TEbenendialog::TEbenendialog() {
  setObjectName("Ebenendialog");
  setWindowTitle("Unterebene");
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  layout->addWidget(ListBox1);
  BitBtn1 = new QPushButton("&OK", this);
  BitBtn1->setObjectName("BitBtn1");
  layout->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TEbenendialog::BitBtn1Click() {
  const int row = ListBox1->currentRow();
  // Turns the row, counted from 0, into a position from 1. No current row (-1) gives 0, and so
  // does a row above 254, whose position would not fit into the byte; row 254 still gives 255.
  gListChoice = static_cast<uint8_t>(row < 0 || row > 254 ? 0 : row + 1);
  accept();
}

void TEbenendialog::closeEvent(QCloseEvent* event) {
  gRedrawPending = 1;
  QDialog::closeEvent(event);
}

// accept() and reject() both end here, so the OK button and the Escape key are covered as well as
// the window's close button.
void TEbenendialog::done(int result) {
  // Drawing-area clicks wait for the next redraw, however the dialog closes.
  gRedrawPending = 1;
  QDialog::done(result);
}
