// The layer manager window.
#include "commands/layermanager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/layercommands.h"
#include "kernel/host.h"
#include "platform/inifile.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/window.h"
#include "settings/dialogkit.h"

namespace {

// Shows the layers and their sub-layers as a two-level tree in a floating tool window, where they
// can be shown, hidden, renamed and activated. FillLayerTree builds the tree from the global layer
// tables, and a row's position is its only link back to a layer number, so rows must stay in table
// order. Clicks reach TreeClick through an event filter on the tree's viewport; changes go
// straight into the global tables, while activation goes through the host's menu items. The flag
// filling_ separates changes made by the code from edits made by the user. Window place, opacity,
// pin and refresh choice are loaded on show and saved on hide.
constexpr int kStateRole = Qt::UserRole;
// Holds 2 for the active layer or sub-layer and 0 for the others; SetStateImage adds 1 or 2 to it
// to get the image number.
constexpr int kMarkerRole = Qt::UserRole + 1;
// Lower bound in percent for the opacity taken from the settings, so that the window cannot open
// practically invisible.
constexpr int kMinimumAlfa = 20;

// The four state images: a box filled when shown, framed red when active.
QIcon StateIcon(int image) {
  // Filled on first use, because a QPixmap can only be made once the application object exists.
  // Index 0 stays unused, so the image number is the index.
  static QIcon icons[5];
  if (image < 1 || image > 4) return {};
  if (icons[image].isNull()) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // 1 is shown, 2 hidden, 3 shown and active, 4 hidden and active.
    const bool shown = image == 1 || image == 3, active = image >= 3;
    p.setPen(QPen(active ? QColor(200, 0, 0) : QColor(60, 60, 60), active ? 2 : 1));
    p.setBrush(shown ? QColor(80, 160, 80) : QColor(255, 255, 255));
    p.drawRect(2, 2, 11, 11);
    icons[image] = QIcon(pixmap);
  }
  return icons[image];
}

using dialogkit::Q;

}  // namespace

// ---------------------------------------------------------------------------
// Settings

bool LoadLayerManagerSettings(TLayerManagerSettings& s, int defaultLeft, int defaultTop) {
  const std::string file = SettingsFileName();
  if (file.empty()) return false;
  const platform::IniFile ini(file);
  const char* section = kLayerManagerSection;
  s.Left = ini.ValueExists(section, "Left") ? ini.ReadInteger(section, "Left", defaultLeft) : defaultLeft;
  s.Top = ini.ValueExists(section, "Top") ? ini.ReadInteger(section, "Top", defaultTop) : defaultTop;
  s.Width = ini.ReadInteger(section, "Width", s.Width);
  s.Height = ini.ReadInteger(section, "Height", s.Height);
  s.Alfa = ini.ReadInteger(section, "Alfa", s.Alfa);
  s.Transparent = ini.ReadBool(section, "Transparent", s.Transparent);
  s.Pined = ini.ReadBool(section, "Pined", s.Pined);
  s.AutoRefresh = ini.ReadBool(section, "AutoRefresh", s.AutoRefresh);
  return true;
}

// False means either that there is no settings file name, in which case nothing is written, or
// that WriteSettingsFile reported failure.
bool SaveLayerManagerSettings(const TLayerManagerSettings& s) {
  const std::string file = SettingsFileName();
  if (file.empty()) return false;
  platform::IniFile ini(file);
  const char* section = kLayerManagerSection;
  ini.WriteInteger(section, "Left", s.Left);
  ini.WriteInteger(section, "Top", s.Top);
  ini.WriteBool(section, "Transparent", s.Transparent);
  ini.WriteBool(section, "Pined", s.Pined);
  ini.WriteInteger(section, "Width", s.Width);
  ini.WriteInteger(section, "Height", s.Height);
  ini.WriteInteger(section, "Alfa", s.Alfa);
  ini.WriteBool(section, "AutoRefresh", s.AutoRefresh);
  return WriteSettingsFile(ini, file);
}

// ---------------------------------------------------------------------------
// The window

TformRodidozovureze::TformRodidozovureze(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("formRodidozovureze");
  setWindowTitle("Ebenenmanager");
  resize(440, 606);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setIconSize(QSize(23, 23));
  // Fills the member passed by reference. ToolBar1 must exist already, as it becomes the parent.
  // The button's text is the first letter of its hint, so "Hilfe" gives "H".
  auto button = [this](QToolButton*& b, const char* name, const char* hint, bool checkable) {
    b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(hint).left(1));
    b->setCheckable(checkable);
    b->setFixedSize(30, 29);
    b->setAutoRaise(true);
  };
  button(tbGrauPlan, "tbGrauPlan", "Inaktive Planteile grau darstellen", true);
  button(tbGrauFol, "tbGrauFol", "Inaktive Folien grau darstellen", true);
  button(tbHelp, "tbHelp", "Hilfe", false);
  button(tbTransparent, "tbTransparent", "Transparentes Fenster", true);
  button(tbPin, "tbPin", "Fenster immer geöffnet", true);
  ToolBar1->addWidget(tbGrauPlan);
  ToolBar1->addWidget(tbGrauFol);
  ToolBar1->addSeparator();
  ToolBar1->addWidget(tbHelp);
  ToolBar1->addWidget(tbTransparent);
  ToolBar1->addWidget(tbPin);
  layout->addWidget(ToolBar1);

  tvPlanteile = new QTreeWidget(this);
  tvPlanteile->setObjectName("tvPlanteile");
  tvPlanteile->setHeaderHidden(true);
  tvPlanteile->setIndentation(19);
  tvPlanteile->setMouseTracking(true);
  tvPlanteile->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  tvPlanteile->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse events of an item view arrive at its viewport, so a filter on the tree widget itself
  // would not see the clicks.
  tvPlanteile->viewport()->installEventFilter(this);
  layout->addWidget(tvPlanteile, 1);

  auto* panel = new QWidget(this);
  auto* panelLayout = new QVBoxLayout(panel);
  bRefresh = new QPushButton("Pläne neu zeichnen", panel);
  bRefresh->setObjectName("bRefresh");
  panelLayout->addWidget(bRefresh);
  layout->addWidget(panel);

  MenuTransparenz = new QMenu(this);
  MenuTransparenz->setObjectName("MenuTransparenz");
  for (int percent : {90, 75, 60, 45, 20}) {
    QAction* a = MenuTransparenz->addAction(QString("%1%").arg(percent));
    a->setObjectName(QString("men_trans%1").arg(percent));
    a->setData(percent);
    // The percentage is captured by value, because the loop variable is gone by the time the
    // action is triggered.
    connect(a, &QAction::triggered, this, [this, percent] { MenTransClick(percent); });
  }
  tbTransparent->setMenu(MenuTransparenz);
  tbTransparent->setPopupMode(QToolButton::MenuButtonPopup);

  menuPlanTreeView = new QMenu(this);
  menuPlanTreeView->setObjectName("menuPlanTreeView");
  // The object name is the key by which Item() finds the action later, so it must match the names
  // used in the handlers. The action is returned so that the caller can make it checkable.
  auto item = [this](const char* name, const char* caption, auto handler) {
    QAction* a = menuPlanTreeView->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  // Separators get names as well, so that the context popup can hide one of them through Item().
  auto separator = [this](const char* name) { menuPlanTreeView->addSeparator()->setObjectName(name); };
  item("menAktPlan", "Planteil aktivieren", [this] { ActivateSelectedNode(); });
  item("menAktFol", "Folie aktivieren", [this] { ActivateSelectedNode(); });
  separator("menubreak1");
  item("menFolienEin", "Alle Folien des Planteils einblenden", [this] { menFolienClick(true); });
  item("menFolienAus", "Alle Folien des Planteils ausblenden", [this] { menFolienClick(false); });
  separator("menubreak2");
  item("menPlanteilgrau", "Inaktive Planteile grau darstellen", [this] { menPlanteilgrauClick(); })
      ->setCheckable(true);
  item("menFoliengrau", "Inaktive Folien grau darstellen", [this] { menFoliengrauClick(); })->setCheckable(true);
  separator("menubreak3");
  // An action group is exclusive by default: checking one of its three modes unchecks the other
  // two. Layers and sub-layers need separate groups, since each has its own mode.
  auto* layerModes = new QActionGroup(this);
  auto* subLayerModes = new QActionGroup(this);
  const char* layerNames[3] = {"menModeP0", "menModeP1", "menModeP2"};
  const char* layerCaptions[3] = {"nur aktuelles Planteil anzeigen", "alle Planteile anzeigen",
                                  "ausgewählte Planteile anzeigen"};
  const char* subNames[3] = {"menModeF0", "menModeF1", "menModeF2"};
  const char* subCaptions[3] = {"nur aktuelle Folie anzeigen", "alle Folien anzeigen", "ausgewählte Folien anzeigen"};
  for (int m = 0; m < 3; ++m) {
    QAction* a = item(layerNames[m], layerCaptions[m], [this, m] { menModePClick(m); });
    a->setCheckable(true);
    layerModes->addAction(a);
  }
  for (int m = 0; m < 3; ++m) {
    QAction* a = item(subNames[m], subCaptions[m], [this, m] { menModeFClick(m); });
    a->setCheckable(true);
    subLayerModes->addAction(a);
  }
  separator("menubreak4");
  item("menAutoRefresh", "Automatischer Refresh", [this] { menAutoRefreshClick(); })->setCheckable(true);

  connect(tbTransparent, &QToolButton::clicked, this, [this] { tbTransparentClick(); });
  connect(tbPin, &QToolButton::clicked, this, [this] { tbPinClick(); });
  connect(tbHelp, &QToolButton::clicked, this, [this] { tbHelpClick(); });
  connect(tbGrauPlan, &QToolButton::clicked, this, [this] { menPlanteilgrauClick(); });
  connect(tbGrauFol, &QToolButton::clicked, this, [this] { menFoliengrauClick(); });
  connect(bRefresh, &QPushButton::clicked, this, [this] { bRefreshClick(); });
  // itemChanged also fires when code sets a text, an icon or data. Without the filling_ test,
  // building the tree or changing a state image would be handled as a rename.
  connect(tvPlanteile, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
    if (!filling_) tvPlanteileEdited(node, node->text(0).toStdString());
  });
  connect(tvPlanteile, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The row under the pointer becomes current first, because both the popup preparation and the
    // menu handlers work on the current item. A click on empty space keeps the previous one.
    if (QTreeWidgetItem* node = tvPlanteile->itemAt(at)) tvPlanteile->setCurrentItem(node);
    tvPlanteileContextPopup();
    menuPlanTreeView->popup(tvPlanteile->viewport()->mapToGlobal(at));
  });
}

// Once the base class destructor runs, the overridden hideEvent is no longer reached, so a window
// that is still open saves here. A hidden one has saved already, and one never shown must not
// overwrite the stored settings.
TformRodidozovureze::~TformRodidozovureze() {
  if (isVisible()) SaveManagerSettings();
}

// Searches both menus by object name and gives nullptr for an unknown name. Most callers use the
// result without a test, so renaming an action means changing its name in the handlers too.
QAction* TformRodidozovureze::Item(const char* name) const {
  for (QMenu* menu : {menuPlanTreeView, MenuTransparenz})
    for (QAction* a : menu->actions())
      if (a->objectName() == name) return a;
  return nullptr;
}

void TformRodidozovureze::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example on minimizing and restoring. Only
  // a show requested by the program reloads the settings and the tree.
  if (!event->spontaneous()) FormShow();
}

void TformRodidozovureze::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

// Handles a left press before the tree sees it. Returning true swallows the press; otherwise the
// tree goes on with its own selection and editing.
bool TformRodidozovureze::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tvPlanteile->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    QTreeWidgetItem* node = tvPlanteile->itemAt(at);
    if (node && mouse->button() == Qt::LeftButton) {
      const QRect rect = tvPlanteile->visualItemRect(node);
      const bool onImage = at.x() < rect.left() + tvPlanteile->iconSize().width() + 4;
      // Must come before TreeClick, because activation reads the tree's current item and not the
      // node passed along.
      tvPlanteile->setCurrentItem(node);
      TreeClick(node, onImage);
      // A click on the image changes nothing else; the label click may start editing.
      if (onImage) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The settings come first, since the refresh button and the opacity depend on them. The grey
// switches are taken from the global flags instead. setChecked does not emit clicked or triggered,
// so none of the handlers run here.
void TformRodidozovureze::FormShow() {
  LoadManagerSettings();
  FillLayerTree();
  bRefresh->setVisible(!AutoRefresh);
  // A stored value of 5 becomes 20, while 75 stays 75.
  Alfa = std::max(Alfa, kMinimumAlfa);
  SetTransparency(tbTransparent->isChecked() ? Alfa : 100);
  Item("menPlanteilgrau")->setChecked(gGreyInactiveLayers == 1);
  Item("menFoliengrau")->setChecked(gGreyInactiveSubLayers == 1);
  tbGrauPlan->setChecked(gGreyInactiveLayers == 1);
  tbGrauFol->setChecked(gGreyInactiveSubLayers == 1);
}

void TformRodidozovureze::FormHide() { SaveManagerSettings(); }

void TformRodidozovureze::LoadManagerSettings() {
  TLayerManagerSettings s;
  int left = s.Left, top = s.Top;
  if (DefaultPlace) DefaultPlace(left, top, s.Width, s.Height);
  LoadLayerManagerSettings(s, left, top);
  // Width and height are raised to at least 1, so a zero or negative stored size still gives a
  // valid window.
  setGeometry(s.Left, s.Top, std::max(1, s.Width), std::max(1, s.Height));
  Alfa = s.Alfa;
  tbTransparent->setChecked(s.Transparent);
  tbPin->setChecked(s.Pined);
  AutoRefresh = s.AutoRefresh;
}

void TformRodidozovureze::SaveManagerSettings() {
  TLayerManagerSettings s;
  s.Left = x();
  s.Top = y();
  s.Width = width();
  s.Height = height();
  s.Alfa = Alfa;
  s.Transparent = tbTransparent->isChecked();
  s.Pined = tbPin->isChecked();
  s.AutoRefresh = AutoRefresh;
  SaveLayerManagerSettings(s);
}

// The percentage is opacity, not transparency: 100 is fully opaque and 75 sets a window opacity of
// 0.75.
int TformRodidozovureze::SetTransparency(int percent) {
  transparency_ = percent;
  setWindowOpacity(percent / 100.0);
  return percent;
}

int TformRodidozovureze::StateImage(const QTreeWidgetItem* node) { return node ? node->data(0, kStateRole).toInt() : 0; }
int TformRodidozovureze::Marker(const QTreeWidgetItem* node) { return node ? node->data(0, kMarkerRole).toInt() : 0; }

// The row position plus 1 is the layer number, so the third top-level row is layer 3. This holds
// because FillLayerTree adds layers from 1 upward without skipping any. A child gives the number
// of its parent's layer, and null gives 0.
int TformRodidozovureze::NodeLayer(const QTreeWidgetItem* node) {
  if (!node) return 0;
  const QTreeWidgetItem* root = node->parent() ? node->parent() : node;
  QTreeWidget* tree = root->treeWidget();
  return tree ? tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(root)) + 1 : 0;
}

// 0 marks a layer row, which callers use to tell the two levels apart. The second child of a layer
// gives 2.
int TformRodidozovureze::NodeSubLayer(const QTreeWidgetItem* node) {
  return node && node->parent() ? node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(node)) + 1 : 0;
}

// Changes only the look of the row; the shown flag is written by WriteShownFlag. An active row has
// marker 2, so hiding it gives image 4 and showing it gives image 3.
void TformRodidozovureze::SetStateImage(QTreeWidgetItem* node, bool shown) {
  const bool was = filling_;
  filling_ = true;
  const int image = Marker(node) + (shown ? 1 : 2);
  node->setData(0, kStateRole, image);
  node->setIcon(0, StateIcon(image));
  // Restores the earlier value and not false, because FillLayerTree calls this while its own fill
  // is still running.
  filling_ = was;
}

// Rebuilds everything from the tables; clear() deletes the old items, so node pointers kept from
// before are no longer valid.
void TformRodidozovureze::FillLayerTree() {
  const bool autoRefresh = AutoRefresh;
  AutoRefresh = false;
  filling_ = true;
  tvPlanteile->clear();
  // Stops at the first empty name instead of skipping it, which keeps row positions and layer
  // numbers in step.
  for (int l = 1; l <= 64 && !gLayerNames[l].empty(); ++l) {
    auto* root = new QTreeWidgetItem(tvPlanteile, QStringList(Q(gLayerNames[l])));
    root->setFlags(root->flags() | Qt::ItemIsEditable);
    // The marker has to be set before SetStateImage, which reads it to choose the image.
    root->setData(0, kMarkerRole, l == gCurrentLayer ? 2 : 0);
    SetStateImage(root, gLayerShown[l] == 1);
    // A layer without a second sub-layer shows no children.
    if (gSubLayerNames[l][2].empty()) continue;
    for (int s = 1; s <= 64 && !gSubLayerNames[l][s].empty(); ++s) {
      auto* child = new QTreeWidgetItem(root, QStringList(Q(gSubLayerNames[l][s])));
      child->setFlags(child->flags() | Qt::ItemIsEditable);
      child->setData(0, kMarkerRole, s == gActiveSubLayer[l] ? 2 : 0);
      SetStateImage(child, gSubLayerShown[l][s] == 1);
    }
  }
  filling_ = false;
  AutoRefresh = autoRefresh;
}

void TformRodidozovureze::WriteShownFlag(QTreeWidgetItem* node, bool shown) {
  const int l = NodeLayer(node), s = NodeSubLayer(node);
  if (l < 1 || l > 64) return;
  if (s == 0)
    gLayerShown[l] = shown ? 1 : 0;
  else if (s <= 64)
    gSubLayerShown[l][s] = shown ? 1 : 0;
}

// The image minus the marker is 1 for shown and 2 for hidden. Image 3 with marker 2 gives 1, so
// the row becomes hidden; image 2 with marker 0 gives 2, so it becomes shown.
void TformRodidozovureze::ToggleNodeShown(QTreeWidgetItem* node) {
  if (!node) return;
  const bool shown = StateImage(node) - Marker(node) != 1;
  SetStateImage(node, shown);
  WriteShownFlag(node, shown);
}

// Sets a given state instead of flipping it, so repeating the call changes nothing. Icon and table
// entry are updated together.
void TformRodidozovureze::SetNodeShown(QTreeWidgetItem* node, bool shown) {
  if (!node) return;
  SetStateImage(node, shown);
  WriteShownFlag(node, shown);
}

void TformRodidozovureze::TreeClick(QTreeWidgetItem* node, bool onStateImage) {
  if (!node) return;
  if (onStateImage) {
    ToggleNodeShown(node);
    // With automatic refresh off the drawing keeps its old look until the refresh button is
    // pressed.
    if (AutoRefresh) Host().Figurzeichnen();
    Host().ProcessPendingMessages();
  } else {
    ActivateSelectedNode();
  }
}

void TformRodidozovureze::ActivateSelectedNode() {
  QTreeWidgetItem* node = tvPlanteile->currentItem();
  if (!node) return;
  const int l = NodeLayer(node), s = NodeSubLayer(node);
  if (s == 0) {
    Host().ClickLayerMenuItem(l);
    return;
  }
  // A sub-layer of another layer: its own layer first, so that the sub-layer
  // the user chose is activated and not the one at its place in the current layer.
  if (l != gCurrentLayer) Host().ClickLayerMenuItem(l);
  // Tested again because the click on the layer's menu item may not have made it current. The
  // sub-layer item would then act on the wrong layer.
  if (l == gCurrentLayer) Host().ClickSubLayerMenuItem(s);
}

void TformRodidozovureze::tvPlanteileContextPopup() {
  Item("menModeP0")->setChecked(gLayerDisplayMode == 0);
  Item("menModeP1")->setChecked(gLayerDisplayMode == 1);
  Item("menModeP2")->setChecked(gLayerDisplayMode == 2);
  // The sub-layer mode shown is that of the current layer, even when the selected row belongs to
  // another one.
  const uint8_t subMode = gSubLayerDisplayMode[gCurrentLayer];
  Item("menModeF0")->setChecked(subMode == 0);
  Item("menModeF1")->setChecked(subMode == 1);
  Item("menModeF2")->setChecked(subMode == 2);
  if (QTreeWidgetItem* node = tvPlanteile->currentItem()) {
    // Layer rows offer the layer commands and modes, sub-layer rows those for sub-layers. Without
    // a current item the visibility from the last popup remains.
    const bool layer = node->parent() == nullptr;
    for (const char* name : {"menAktPlan", "menFolienEin", "menFolienAus", "menubreak2", "menModeP0", "menModeP1",
                             "menModeP2"})
      if (QAction* a = Item(name)) a->setVisible(layer);
    for (const char* name : {"menAktFol", "menModeF0", "menModeF1", "menModeF2"})
      if (QAction* a = Item(name)) a->setVisible(!layer);
  }
  Item("menAutoRefresh")->setChecked(AutoRefresh);
}

void TformRodidozovureze::tvPlanteileEdited(QTreeWidgetItem* node, const std::string& text) {
  if (!node) return;
  const int l = NodeLayer(node), s = NodeSubLayer(node);
  if (l < 1 || l > 64 || s > 64) return;
  std::string name = text;
  // An empty name would mark the slot as free and end the tree's listing there, so a numbered one
  // replaces it: clearing layer 3 gives "Ebene 3".
  if (name.empty()) name = (s == 0 ? "Ebene " : "Unterebene ") + std::to_string(s == 0 ? l : s);
  // Writing the text back emits itemChanged again; the flag keeps that from calling this method
  // once more.
  filling_ = true;
  node->setText(0, Q(name));
  filling_ = false;
  // The names are kept in the drawing file.
  std::string& stored = s == 0 ? gLayerNames[l] : gSubLayerNames[l][s];
  // Must be compared before the new name is stored. Confirming an edit without a change leaves the
  // drawing unmarked.
  if (stored != name) gDrawingChanged = 1;
  if (s == 0) {
    gLayerNames[l] = name;
    LayerMenuItem(l)->setText(Q(name));
    RefreshLayerCombo();
  } else {
    gSubLayerNames[l][s] = name;
    // The sub-layer menu items stand for the current layer's sub-layers, so a rename in another
    // layer must not touch them.
    if (l == gCurrentLayer) SubLayerMenuItem(s)->setText(Q(name));
    RefreshSubLayerCombo();
  }
}

void TformRodidozovureze::tbTransparentClick() { SetTransparency(tbTransparent->isChecked() ? Alfa : 100); }

void TformRodidozovureze::MenTransClick(int percent) {
  Alfa = percent;
  // Checking the button in code does not emit clicked, so the opacity has to be applied explicitly
  // afterwards.
  tbTransparent->setChecked(true);
  SetTransparency(Alfa);
}

void TformRodidozovureze::tbPinClick() {
  // The pin only changes its look; the state is stored with the settings.
  tbPin->setText(tbPin->isChecked() ? "P" : "F");
}

void TformRodidozovureze::tbHelpClick() {
  // The handler is optional; without one the help button does nothing.
  if (OnHelp) OnHelp(5019);
}

void TformRodidozovureze::bRefreshClick() { Host().Figurzeichnen(); }

// Works on the children of the current row. A layer with a single sub-layer has no children in the
// tree, so nothing changes there.
void TformRodidozovureze::menFolienClick(bool shown) {
  QTreeWidgetItem* node = tvPlanteile->currentItem();
  if (!node) return;
  for (int k = 0; k < node->childCount(); ++k) SetNodeShown(node->child(k), shown);
}

void TformRodidozovureze::menPlanteilgrauClick() {
  QAction* item = Item("menPlanteilgrau");
  // Serves both the menu item and the toolbar button. Qt has already flipped whichever was
  // clicked, so the new state is derived from the global flag, and both controls are then set to
  // match it.
  item->setChecked(!(gGreyInactiveLayers == 1));
  gGreyInactiveLayers = item->isChecked() ? 1 : 0;
  tbGrauPlan->setChecked(item->isChecked());
  Host().Figurzeichnen();
}

void TformRodidozovureze::menFoliengrauClick() {
  QAction* item = Item("menFoliengrau");
  // As for the layers, the global flag decides and not the check state of the control that was
  // clicked.
  item->setChecked(!(gGreyInactiveSubLayers == 1));
  gGreyInactiveSubLayers = item->isChecked() ? 1 : 0;
  tbGrauFol->setChecked(item->isChecked());
  Host().Figurzeichnen();
}

// mode is 0 for the current layer only, 1 for all and 2 for the selected ones. The check mark is
// set here too, so it is right however the method is called.
void TformRodidozovureze::menModePClick(int mode) {
  Item(mode == 0 ? "menModeP0" : mode == 1 ? "menModeP1" : "menModeP2")->setChecked(true);
  SetLayerDisplayMode(static_cast<uint8_t>(mode));
}

void TformRodidozovureze::menModeFClick(int mode) {
  Item(mode == 0 ? "menModeF0" : mode == 1 ? "menModeF1" : "menModeF2")->setChecked(true);
  SetSubLayerDisplayMode(static_cast<uint8_t>(mode));
}

void TformRodidozovureze::menAutoRefreshClick() {
  AutoRefresh = !AutoRefresh;
  Item("menAutoRefresh")->setChecked(AutoRefresh);
  // The manual refresh button is offered only while automatic refresh is off.
  bRefresh->setVisible(!AutoRefresh);
}
