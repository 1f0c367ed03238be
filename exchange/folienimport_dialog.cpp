// The dialog of the Orlek layer import and the menu command around it.
#include "exchange/folienimport_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "exchange/converter.h"
#include "exchange/qzvstream.h"
#include "kernel/host.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "settings/dialogkit.h"
#include "platform/codepage.h"
#include "state/files.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

constexpr int kHelpTopic = 10117;
// Side of the square preview in pixels. Zooming moves between these two bounds in steps of 1.41,
// so two steps about double the side: 277 gives 391, then 551.
constexpr int kPreviewMin = 277;
constexpr int kPreviewMax = 4000;

// Node data: (layer index, sub-layer index or -1 for a layer node).
constexpr int kLayerRole = Qt::UserRole;
constexpr int kSubRole = Qt::UserRole + 1;

}  // namespace

// The paint box of the preview.
class TPreviewBox : public QWidget {
 public:
  explicit TPreviewBox(TFolienimport* owner) : QWidget(nullptr), owner_(owner) {
    setFixedSize(kPreviewMin, kPreviewMin);
  }

 protected:
  // Recomputes the preview from the model and the current ticks on each paint; nothing is cached,
  // so an update() is enough after a change. The height serves as the side because the box is
  // always resized as a square.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    if (owner_->previewAllowed && owner_->previewActive->isChecked()) {
      const TPreviewResult r = PaintLayerImportPreview(owner_->qzvObject_Src, owner_->CurrentTicks(), height(), &p);
      if (!r.ok) {
        // The painter is ended first, so that it no longer holds the widget while the messages are
        // up and the reset runs.
        p.end();
        for (const std::string& m : r.messages) platform::ShowMessage(platform::MsgType::Error, m);
        // The reset drops the broken model and clears previewAllowed, so the next paint draws only
        // the empty frame instead of reporting the same record again.
        owner_->ResetImportDialog();
      }
    }
  }

 private:
  TFolienimport* owner_;
};

// Builds the widgets first, connects them next and resets last. Filling the boxes and setting the
// default ticks therefore runs no handler, and the reset finds the groups, buttons and tree it
// works on.
TFolienimport::TFolienimport(QWidget* parent) : QDialog(parent) {
  using namespace dialogkit;
  setObjectName("Folienimport");
  setWindowTitle(U("Orlek - Folien importieren"));
  auto* top = new QVBoxLayout(this);

  importGroup = Group(this, "ImportGroup", " Import ");
  auto* ig = new QHBoxLayout(importGroup);
  ig->addWidget(Label(importGroup, "ProjektLabel", "Projekt :"));
  fileLabel = Label(importGroup, "FileLabel", "");
  fileLabel->setFrameShape(QFrame::Panel);
  fileLabel->setMinimumWidth(200);
  ig->addWidget(fileLabel, 1);
  browseButton = Button(importGroup, "Button1", "&Durchsuchen...");
  ig->addWidget(browseButton);
  ignoreSheet = Check(importGroup, "BlattformatIgnorieren", "Blattformat ignorieren");
  ignoreSheet->setChecked(true);
  ig->addWidget(ignoreSheet);
  top->addWidget(importGroup);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(Label(this, "EbenenLabel", "Verfügbare Ebenen:"));
  planteile_tree = Named(new QTreeWidget(this), "planteile_tree");
  planteile_tree->setHeaderHidden(true);
  left->addWidget(planteile_tree, 1);
  selectAllButton = Button(this, "Btn_AllesAuswaehlen", "&Alles aus-/abwählen");
  deleteEmptyButton = Button(this, "ButtLeerLoesch", "&Leere Ebenen löschen");
  mergeButton = Button(this, "ButtonZusammenfassen", "&Ebenen zusammenfassen");
  left->addWidget(selectAllButton);
  left->addWidget(deleteEmptyButton);
  left->addWidget(mergeButton);
  middle->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  propertiesGroup = Group(this, "PropertiesGroup", " Eigenschaften von Unterebenen");
  auto* pg = new QVBoxLayout(propertiesGroup);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Label(propertiesGroup, "NameLabel", "Name:"));
  subNameLabel = Label(propertiesGroup, "SubNameLabel", "");
  nameRow->addWidget(subNameLabel, 1);
  pg->addLayout(nameRow);
  pg->addWidget(Label(propertiesGroup, "StiftLabel", "Stift:"));
  StiftBox = Named(new QComboBox(propertiesGroup), "StiftBox");
  // The item index is the pen number itself, 0 to 24, and is stored unchanged.
  for (int p = 0; p <= 24; ++p) StiftBox->addItem(U("Stift ") + QString::number(p));
  pg->addWidget(StiftBox);
  pg->addWidget(Label(propertiesGroup, "LinienstilLabel", "Linienstil:"));
  LinienStilBox = Named(new QComboBox(propertiesGroup), "LinienStilBox");
  // The styles start at 1, so the item index is the style minus 1: "Linienstil 5" is item 4.
  // SetMappingStyle gets the index plus 1, and ShowMappingEntry takes the 1 off again.
  for (int s = 1; s <= 31; ++s) LinienStilBox->addItem(U("Linienstil ") + QString::number(s));
  pg->addWidget(LinienStilBox);
  pg->addWidget(Label(propertiesGroup, "FarbeLabel", "Stiftfarbe:"));
  colourButton = Button(propertiesGroup, "Shape1", "");
  colourButton->setFixedSize(40, 20);
  PaintPanel(colourButton, 0);
  pg->addWidget(colourButton);
  applyBox = Check(propertiesGroup, "Anwenden", " anwenden");
  pg->addWidget(applyBox);
  right->addWidget(propertiesGroup);

  auto* previewGroup = Group(this, "PreviewGroup", " Vorschau ");
  auto* vg = new QVBoxLayout(previewGroup);
  auto* zoomRow = new QHBoxLayout;
  auto* zoomIn = Button(previewGroup, "SpeedButton1", "+");
  auto* zoomOut = Button(previewGroup, "SpeedButton2", "-");
  auto* zoomReset = Button(previewGroup, "SpeedButton3", "1:1");
  zoomRow->addWidget(zoomIn);
  zoomRow->addWidget(zoomOut);
  zoomRow->addWidget(zoomReset);
  vg->addLayout(zoomRow);
  scrollBox = new QScrollArea(previewGroup);
  vorschau_paintbox = new TPreviewBox(this);
  scrollBox->setWidget(vorschau_paintbox);
  // The scroll area keeps this size while the box inside it grows, so an enlarged preview is
  // scrolled and the dialog keeps its layout.
  scrollBox->setFixedSize(kPreviewMin + 4, kPreviewMin + 4);
  vg->addWidget(scrollBox);
  previewActive = Check(previewGroup, "VorschauAktiv", "Vorschau aktiv");
  previewActive->setChecked(true);
  vg->addWidget(previewActive);
  right->addWidget(previewGroup);
  middle->addLayout(right);
  top->addLayout(middle, 1);

  auto* buttons = new QHBoxLayout;
  okButton = Button(this, "OKButton", "&OK");
  okButton->setDefault(true);
  cancelButton = Button(this, "BitBtn2", "A&bbrechen");
  helpButton = Button(this, "BitBtn3", "&Hilfe");
  // "Vorschau" repaints the preview; both it and "als &Standard", which has
  // no action, stay out of sight.
  auto* previewButton = Button(this, "Button2", "Vorschau");
  previewButton->hide();
  standardButton = Button(this, "StandardButton", "als &Standard");
  standardButton->hide();
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  buttons->addWidget(helpButton);
  top->addLayout(buttons);

  connect(browseButton, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(selectAllButton, &QPushButton::clicked, this, [this] { Btn_AllesAuswaehlenClick(); });
  connect(deleteEmptyButton, &QPushButton::clicked, this, [this] { ButtLeerLoeschClick(); });
  connect(mergeButton, &QPushButton::clicked, this, [this] { ButtonZusammenfassenClick(); });
  connect(okButton, &QPushButton::clicked, this, [this] { OKButtonClickNew(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(helpButton, &QPushButton::clicked, this, [] { ShowDialogHelp(kHelpTopic); });
  connect(previewButton, &QPushButton::clicked, this, [this] { RepaintPreview(); });
  // Qt sends itemChanged for changes made by the program too; buildingTree tells TreeItemChanged
  // which of them to ignore.
  connect(planteile_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { TreeItemChanged(item); });
  connect(planteile_tree, &QTreeWidget::itemSelectionChanged, this, [this] { TreeSelectionChanged(); });
  // Connected only after the box was filled: the first item added to an empty box becomes the
  // current one and would have set the pen of the current mapping entry to 0. An index of -1 means
  // no selection and is skipped.
  connect(StiftBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) SetMappingPen(i);
  });
  connect(LinienStilBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) SetMappingStyle(i + 1);
  });
  // The dialog works on a copy of the colour, so a cancelled choice leaves the entry as it was.
  // The button is painted from the entry either way.
  connect(colourButton, &QPushButton::clicked, this, [this] {
    auto& e = gImportFolienLinien[static_cast<std::size_t>(currentMapping)];
    int32_t c = e.Colour;
    if (ChooseColour(c, this)) e.Colour = c;
    PaintPanel(colourButton, e.Colour);
  });
  connect(previewActive, &QCheckBox::toggled, this, [this] { vorschau_paintbox->update(); });
  auto resize = [this](int side) {
    vorschau_paintbox->setFixedSize(side, side);
  };
  // Rounds to whole pixels and stops at the bounds. One step in from 277 gives 390.57, so 391; one
  // step out from there gives 277.3, so 277 again.
  connect(zoomIn, &QPushButton::clicked, this,
          [this, resize] { resize(std::min(kPreviewMax, static_cast<int>(std::lround(vorschau_paintbox->width() * 1.41)))); });
  connect(zoomOut, &QPushButton::clicked, this,
          [this, resize] { resize(std::max(kPreviewMin, static_cast<int>(std::lround(vorschau_paintbox->width() / 1.41)))); });
  connect(zoomReset, &QPushButton::clicked, this, [resize] { resize(kPreviewMin); });
  // currentMapping is used as an index into this table without a check, so the table must hold at
  // least one entry, even before a sub-layer has been selected.
  if (gImportFolienLinien.empty()) gImportFolienLinien.resize(21);
  ResetImportDialog();
}

// RunOrlekLayerImport uses one dialog for all its runs, so what the last run left in the tree, the
// labels and ImportReady is cleared here when the dialog is shown.
void TFolienimport::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The reset clears the file named on the command line: it is kept for the load.
  const std::string commandLineFile = CommandLineFile;
  ClearLayerTree();
  fileLabel->clear();
  applyBox->setChecked(false);
  currentMapping = 0;
  ImportReady = false;
  ResetImportDialog();
  okButton->setFocus();
  CommandLineFile = commandLineFile;
  // The tree is empty at this point, so Button1Click neither asks for confirmation nor opens the
  // file dialog; it takes the name from CommandLineFile.
  if (!CommandLineFile.empty()) Button1Click();
}

void TFolienimport::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
    Btn_AllesAuswaehlenClick();
    return;
  }
  // All other keys must reach QDialog, which handles Enter and Escape.
  QDialog::keyPressEvent(e);
}

void TFolienimport::closeEvent(QCloseEvent* e) {
  // Closing the window without OK counts as cancelling and clears the model. After OK the result
  // is Accepted and this is skipped, so that ImportReady stays set for the caller.
  if (result() != QDialog::Accepted) BitBtn2Click();
  QDialog::closeEvent(e);
}

// Sets the state on every descendant by itself, not just on the groups. A widget disabled this way
// stays disabled when only its parent is enabled again, so code that reopens a group has to enable
// its children as well.
void TFolienimport::EnableImportControls(bool on) {
  for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(on);
}

// Returns to the state without a project: the model and tree are empty, and only the import group
// and the bottom buttons can be used. It also forgets CommandLineFile, so a caller that still
// needs the name has to keep a copy.
void TFolienimport::ResetImportDialog() {
  qzvObject_Src.ClearAll();
  CommandLineFile.clear();
  EnableImportControls(false);
  for (QWidget* w : {static_cast<QWidget*>(importGroup), static_cast<QWidget*>(browseButton),
                     static_cast<QWidget*>(okButton), static_cast<QWidget*>(cancelButton),
                     static_cast<QWidget*>(helpButton), static_cast<QWidget*>(standardButton)})
    w->setEnabled(true);
  // These were disabled one by one above; enabling the group alone would leave them grey.
  for (QWidget* w : importGroup->findChildren<QWidget*>()) w->setEnabled(true);
  previewAllowed = false;
  ClearLayerTree();
}

void TFolienimport::ClearLayerTree() {
  buildingTree = true;
  planteile_tree->clear();
  buildingTree = false;
  if (vorschau_paintbox) vorschau_paintbox->update();
}

// Creates the nodes in the order of the model, so that a node's position equals its layer or
// sub-layer index. CurrentTicks and SetNodeTick rely on this, so the tree must be rebuilt whenever
// layers or sub-layers are removed or merged. A rebuild unticks everything.
void TFolienimport::BuildLayerTree() {
  buildingTree = true;
  planteile_tree->clear();
  for (int l = 0; l < qzvObject_Src.PlanteileCount(); ++l) {
    const tqzvPlanteil* p = qzvObject_Src.Planteil(l);
    auto* node = new QTreeWidgetItem(planteile_tree, {QString::fromStdString(platform::Cp1252ToUtf8(p->Name))});
    node->setData(0, kLayerRole, l);
    node->setData(0, kSubRole, -1);
    node->setCheckState(0, Qt::Unchecked);
    for (int f = 0; f < p->FolienCount(); ++f) {
      auto* child = new QTreeWidgetItem(node, {QString::fromStdString(platform::Cp1252ToUtf8(p->Folie(f)->Name))});
      child->setData(0, kLayerRole, l);
      child->setData(0, kSubRole, f);
      child->setCheckState(0, Qt::Unchecked);
    }
  }
  planteile_tree->expandAll();
  buildingTree = false;
  // Merging needs at least two layers. This has to come after any EnableImportControls(true),
  // which would switch the button on regardless.
  mergeButton->setEnabled(qzvObject_Src.PlanteileCount() >= 2);
  vorschau_paintbox->update();
}

// Sets layers and sub-layers directly with the change handler held off, so the preview is not
// repainted for each node; the caller asks for one repaint afterwards.
void TFolienimport::SetAllTreeStates(bool tick) {
  buildingTree = true;
  for (int l = 0; l < planteile_tree->topLevelItemCount(); ++l) {
    QTreeWidgetItem* node = planteile_tree->topLevelItem(l);
    node->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    for (int f = 0; f < node->childCount(); ++f) node->child(f)->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
  }
  buildingTree = false;
}

// Reads the ticks from the tree, which is the only place that holds them. For a layer with
// sub-layers only the sub-layers' ticks count, not its own; a layer without any uses slot 0.
// Sub-layer 3 of layer 2 lands at 2 x 64 + 3 = 131, and indices from 64 on are dropped by
// SetImportTick.
TImportTicks TFolienimport::CurrentTicks() const {
  TImportTicks t = NewImportTicks();
  for (int l = 0; l < planteile_tree->topLevelItemCount(); ++l) {
    QTreeWidgetItem* node = planteile_tree->topLevelItem(l);
    if (node->childCount() == 0) {
      if (node->checkState(0) == Qt::Checked) SetImportTick(t, l, 0, true);
      continue;
    }
    for (int f = 0; f < node->childCount(); ++f)
      if (node->child(f)->checkState(0) == Qt::Checked) SetImportTick(t, l, f, true);
  }
  return t;
}

// Acts like a click by the user: buildingTree is not set, so TreeItemChanged runs and a layer
// passes its new state on to its sub-layers. A negative sub means the layer node itself; an index
// outside the tree does nothing.
void TFolienimport::SetNodeTick(int layer, int sub, bool on) {
  QTreeWidgetItem* node = planteile_tree->topLevelItem(layer);
  if (!node) return;
  QTreeWidgetItem* item = sub < 0 ? node : node->child(sub);
  if (item) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Handles ticks set outside the bulk changes. Unticking a single sub-layer leaves the tick of its
// layer as it is, which does no harm to the result because CurrentTicks ignores that one.
void TFolienimport::TreeItemChanged(QTreeWidgetItem* item) {
  if (buildingTree || !item) return;
  if (item->data(0, kSubRole).toInt() < 0) {
    // A layer ticks or unticks all its sub-layers.
    buildingTree = true;
    for (int f = 0; f < item->childCount(); ++f) item->child(f)->setCheckState(0, item->checkState(0));
    buildingTree = false;
    EnablePropertyControls(false);
  }
  vorschau_paintbox->update();
}

// Pen, style and colour belong to sub-layers, so selecting a layer closes the property group. An
// empty selection, as after the tree is cleared, changes nothing.
void TFolienimport::TreeSelectionChanged() {
  const auto items = planteile_tree->selectedItems();
  if (items.isEmpty()) return;
  QTreeWidgetItem* item = items.front();
  if (item->data(0, kSubRole).toInt() < 0) {
    EnablePropertyControls(false);
    return;
  }
  SelectSubLayerNode(item->data(0, kLayerRole).toInt(), item->data(0, kSubRole).toInt());
}

void TFolienimport::SelectSubLayerNode(int layer, int sub) {
  const tqzvPlanteil* p = qzvObject_Src.Planteil(layer);
  const tqzvFolie* f = p ? p->Folie(sub) : nullptr;
  if (!f) return;
  subNameLabel->setText(QString::fromStdString(platform::Cp1252ToUtf8(f->Name)));
  EnablePropertyControls(true);
  // Looks the entry up by the name as the model holds it, in code page 1252, not by the converted
  // text of the label. Entries go by name, so sub-layers of the same name in different layers
  // share one.
  currentMapping = SelectMappingEntry(f->Name);
  ShowMappingEntry(currentMapping);
}

void TFolienimport::ShowMappingEntry(int index) {
  const TImportFolienLinien e = gImportFolienLinien[static_cast<std::size_t>(index)];
  // Without the blockers, setting the boxes would run SetMappingPen and SetMappingStyle and write
  // the clamped values back. A LineStyle of 40 is shown as the last item, "Linienstil 31", but
  // stays 40 in the entry.
  const QSignalBlocker b1(StiftBox), b2(LinienStilBox);
  StiftBox->setCurrentIndex(std::clamp<int>(e.Pen, 0, StiftBox->count() - 1));
  LinienStilBox->setCurrentIndex(std::clamp<int>(e.LineStyle - 1, 0, LinienStilBox->count() - 1));
  dialogkit::PaintPanel(colourButton, e.Colour);
}

// Changes only the table, which outlives the dialog. The model gets the values in
// OKButtonClickNew, and only if "anwenden" is ticked.
void TFolienimport::SetMappingPen(int pen) {
  gImportFolienLinien[static_cast<std::size_t>(currentMapping)].Pen = static_cast<uint8_t>(pen);
}

void TFolienimport::SetMappingStyle(int style) {
  gImportFolienLinien[static_cast<std::size_t>(currentMapping)].LineStyle = static_cast<int8_t>(style);
}

void TFolienimport::SetApply(bool on) { applyBox->setChecked(on); }

bool TFolienimport::BlattformatIgnorieren() const { return ignoreSheet->isChecked(); }

void TFolienimport::EnablePropertyControls(bool on) {
  propertiesGroup->setEnabled(on);
  // The children are set as well, because EnableImportControls(false) disables each of them
  // separately.
  for (QWidget* w : propertiesGroup->findChildren<QWidget*>()) w->setEnabled(on);
}

bool TFolienimport::ConfirmNewProject() {
  return platform::ShowMessage(platform::MsgType::Information,
                               "Die erneute Auswahl eines Projekts löscht die bisherige Eingabe!\n"
                               "Wollen Sie fortfahren?",
                               platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

void TFolienimport::Button1Click() {
  unknownSubLayers = 0;
  if (planteile_tree->topLevelItemCount() > 0) {
    if (!ConfirmNewProject()) {
      EnableImportControls(true);
      return;
    }
    qzvObject_Src.ClearAll();
    ClearLayerTree();
  }
  // The command line's file is loaded once; "&Durchsuchen..." asks after that.
  std::string file = std::exchange(CommandLineFile, std::string());
  if (file.empty()) {
    platform::FileDialogRequest req;
    req.title = "QZV-Datei öffnen";
    req.folder = lastFolder;
    req.filter = "QZV-Dateien (*.QZV)|*.qzv";
    if (!platform::AskFileName(req, file)) {
      // By now a confirmed new selection has already cleared the old project, so cancelling the
      // file dialog leaves the dialog empty rather than going back to it.
      ResetImportDialog();
      return;
    }
  }
  // Remembered before loading, so the next file dialog opens in this folder even if the file
  // cannot be read.
  lastFolder = QFileInfo(QString::fromStdString(file)).absolutePath().toStdString();
  LoadProjectFile(file);
}

bool TFolienimport::LoadProjectFile(const std::string& path) {
  // Set before loading, so that it receives the errors of this load. Code 4 is only counted; every
  // other code shows its message at once.
  qzvObject_Src.OnErrorFileLoad = [this](const std::string&, int code) {
    if (code == 4) {
      ++unknownSubLayers;
      return;
    }
    platform::ShowMessage(platform::MsgType::Error, QzvLoadErrorText(code));
  };
  Host().ShowWaitCursor(true);
  EnableImportControls(false);
  // Upper case makes "plan.qzv" and "PLAN.QZV" equal. A file with any other extension than the two
  // below is not loaded and ends in the reset.
  const std::string ext = QFileInfo(QString::fromStdString(path)).suffix().toUpper().toStdString();
  bool loaded = false;
  if (ext == "QZV") {
    qzvObject_Src.ClearAll();
    loaded = qzvObject_Src.LoadQzvObjectFile(path);
    if (loaded) CommandLineFile.clear();
  } else if (ext == "WMF") {
    Host().SetStatusText("Konverter aktiv, bitte warten.");
    const std::string temp = (std::filesystem::current_path() / "TMPWMF00.QZV").string();
    qzvObject_Src.ClearAll();
    // The temporary file is read only if the conversion succeeded, and it is removed below
    // whatever the outcome. The error_code form of remove reports a failure without throwing.
    loaded = ConvertWmfToQzv(path, temp) && qzvObject_Src.LoadQzvObjectFile(temp);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    Host().SetStatusText("");
  }
  Host().ShowWaitCursor(false);
  if (!loaded) {
    ResetImportDialog();
    return false;
  }
  fileLabel->setText(QFileInfo(QString::fromStdString(path)).fileName());
  previewAllowed = true;
  // The order matters: this enables everything, then BuildLayerTree switches merging off for fewer
  // than two layers, and the last call closes the property group until a sub-layer is selected.
  EnableImportControls(true);
  BuildLayerTree();
  EnablePropertyControls(false);
  return true;
}

void TFolienimport::Btn_AllesAuswaehlenClick() {
  // The toggle holds the state the next click will set; it does not look at the ticks in the tree.
  SetAllTreeStates(selectAllToggle);
  selectAllToggle = !selectAllToggle;
  vorschau_paintbox->update();
}

void TFolienimport::ButtLeerLoeschClick() {
  if (DeleteEmptySubLayers(qzvObject_Src) > 0) {
    BuildLayerTree();
    // Stays off until EnableImportControls(true) runs again, as it does after the next load.
    deleteEmptyButton->setEnabled(false);
  }
}

// Tries the preview without a painter first, so that a broken record is reported here and not in
// the middle of a paint event. If it succeeds, the paint box computes it again when it draws.
// Returns true as well when the preview is off.
bool TFolienimport::RepaintPreview() {
  if (!previewAllowed || !previewActive->isChecked()) return true;
  const TPreviewResult r = PaintLayerImportPreview(qzvObject_Src, CurrentTicks(), vorschau_paintbox->height(), nullptr);
  if (r.ok) {
    vorschau_paintbox->update();
    return true;
  }
  for (const std::string& m : r.messages) platform::ShowMessage(platform::MsgType::Error, m);
  ResetImportDialog();
  return false;
}

namespace {

// "Ebenen zusammenfassen": pick the layers to merge; the first one picked
// is the target.
class Tplanaddition : public QDialog {
 public:
  Tplanaddition(TqzvObject& model, QWidget* parent) : QDialog(parent), model_(model) {
    using namespace dialogkit;
    setWindowTitle(U("Ebenen zusammenfassen"));
    auto* top = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* l = new QVBoxLayout;
    l->addWidget(Label(this, "EbenenLabel", "Ebenen"));
    original_ = Named(new QListWidget(this), "Planteile_original");
    original_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int k = 0; k < model.PlanteileCount(); ++k)
      original_->addItem(QString::fromStdString(platform::Cp1252ToUtf8(model.Planteil(k)->Name)));
    l->addWidget(original_);
    lists->addLayout(l);
    auto* move = Button(this, "MoveButton", "-> zusammenfassen ->");
    lists->addWidget(move);
    auto* r = new QVBoxLayout;
    r->addWidget(Label(this, "ZusammenLabel", "Ebenen werden zu einer Ebene"));
    together_ = Named(new QListWidget(this), "Planteile_zusammen");
    r->addWidget(together_);
    lists->addLayout(r);
    top->addLayout(lists);
    auto* row = new QHBoxLayout;
    auto* ok = Button(this, "OKButton", "&OK");
    auto* cancel = Button(this, "CancelButton", "A&bbrechen");
    auto* help = Button(this, "HelpButton", "&Hilfe");
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    top->addLayout(row);
    connect(move, &QPushButton::clicked, this, [this] {
      // selectedItems() returns a list of its own, so items can be deleted during the loop.
      // Deleting an item takes it out of the left list. Each press appends below the earlier ones,
      // so what was moved first stays on top and becomes the target.
      for (QListWidgetItem* item : original_->selectedItems()) {
        together_->addItem(item->text());
        delete item;
      }
    });
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowDialogHelp(kHelpTopic); });
  }

 private:
  void Ok() {
    // Fewer than two layers leave nothing to merge, so OK then acts as cancel and the model stays
    // unchanged.
    if (together_->count() <= 1) {
      reject();
      return;
    }
    QDialog ask(this);
    ask.setWindowTitle(dialogkit::U("Ebenen zusammenfassen"));
    auto* v = new QVBoxLayout(&ask);
    v->addWidget(new QLabel(dialogkit::U("Name für die neue Ebene: "), &ask));
    auto* edit = new QLineEdit(&ask);
    edit->setObjectName("name_neu");
    v->addWidget(edit);
    auto* box = new QDialogButtonBox(&ask);
    box->addButton(dialogkit::U("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(dialogkit::U("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    v->addWidget(box);
    // Cancelling the name returns to the two lists with the picked layers still in place.
    if (ask.exec() != QDialog::Accepted) return;
    std::vector<std::string> names;
    for (int k = 0; k < together_->count(); ++k)
      names.push_back(platform::Utf8ToCp1252(together_->item(k)->text().toStdString()));
    // The names go back to code page 1252, the encoding of the model, or names with umlauts would
    // not match.
    MergeLayers(model_, names, platform::Utf8ToCp1252(edit->text().toStdString()));
    accept();
  }
  // Refers to the caller's model, which is changed in place and has to outlive this dialog.
  TqzvObject& model_;
  QListWidget* original_;
  QListWidget* together_;
};

}  // namespace

void TFolienimport::ButtonZusammenfassenClick() {
  if (planteile_tree->topLevelItemCount() == 0) return;
  Tplanaddition merge(qzvObject_Src, this);
  if (merge.exec() == QDialog::Accepted) BuildLayerTree();
}

void TFolienimport::OKButtonClickNew() {
  if (applyBox->isChecked()) ApplySubLayerMappings(qzvObject_Src);
  ImportReady = false;
  if (planteile_tree->topLevelItemCount() == 0) {
    done(QDialog::Rejected);
    gRedrawPending = 1;
    return;
  }
  // The ticks are read here, before ClearLayerTree discards them. With nothing ticked, OK ends
  // like cancel.
  if (!KeepTickedSubLayers(qzvObject_Src, CurrentTicks())) {
    BitBtn2Click();
    return;
  }
  ClearLayerTree();
  ImportStream.clear();
  qzvObject_Src.SaveQzvObjectToStream(ImportStream);
  // Set before done(), because the caller checks it as soon as exec() returns. A model left
  // without layers is not passed on.
  ImportReady = qzvObject_Src.PlanteileCount() > 0;
  gQzvIgnoreSheetFormat = ignoreSheet->isChecked();
  gRedrawPending = 1;
  done(QDialog::Accepted);
}

// Also reached from closeEvent and from OK with nothing ticked. ImportStream is left alone here;
// RunOrlekLayerImport clears it after each run.
void TFolienimport::BitBtn2Click() {
  ClearLayerTree();
  qzvObject_Src.ClearAll();
  ImportReady = false;
  gRedrawPending = 1;
  done(QDialog::Rejected);
}

void RunOrlekLayerImport(QWidget* parent, const std::string& commandLineFile) {
  // Created on the first call and kept, so later calls reuse it with the first call's parent, and
  // the last folder and the zoom carry over.
  static TFolienimport* dialog = nullptr;
  if (!dialog) dialog = new TFolienimport(parent);
  gImportRunning = 1;
  dialog->setWindowTitle(dialogkit::U("QZV-Datei importieren"));
  dialog->ImportStream.clear();
  // Has to be set before exec(), since showEvent picks the name up and starts the load.
  dialog->CommandLineFile = commandLineFile;
  const std::string folder =
      gSaveDialogFileName.empty() ? std::string()
                                  : QFileInfo(QString::fromStdString(gSaveDialogFileName)).absolutePath().toStdString();
  // The stream is read only after the dialog has closed, while gImportRunning is still 1. The
  // folder is that of the save dialog's file name, or empty if there is none.
  if (dialog->exec() == QDialog::Accepted && dialog->ImportReady) ReadQzvStream(dialog->ImportStream, folder);
  dialog->ImportStream.clear();
  gImportRunning = 0;
}
