// The layer manager "Ebenenmanager": a tool window beside the drawing that
// shows the layers and their sub-layers as a tree. The user marks entries as
// shown or not (the sets display mode 2 uses), activates and renames them,
// sets the display modes and the grey display, and may make the window
// translucent. Its place, size and options are kept per user in the
// settings file, section "Ebenenmanager"; each missing value takes its default.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The settings of the window; the defaults are those of a missing value.
struct TLayerManagerSettings {
  int Left = 300;
  int Top = 200;
  int Width = 220;
  int Height = 480;
  int Alfa = 75;
  bool Transparent = false;
  bool Pined = false;
  bool AutoRefresh = true;
};
// The section of the settings file.
inline constexpr const char* kLayerManagerSection = "Ebenenmanager";
// Reads the settings; a missing or unreadable value keeps its default, and
// a missing "Left" or "Top" takes defaultLeft/defaultTop (the bottom right
// of the drawing area). False when there is no settings file name.
bool LoadLayerManagerSettings(TLayerManagerSettings& settings, int defaultLeft, int defaultTop);
// Writes all eight values. False when the file could not be written.
bool SaveLayerManagerSettings(const TLayerManagerSettings& settings);

class TformRodidozovureze : public QWidget {
 public:
  explicit TformRodidozovureze(QWidget* parent = nullptr);
  // A window still open when it goes stores its settings.
  ~TformRodidozovureze() override;

  // Showing: settings, tree, refresh button, translucency, grey switches.
  void FormShow();
  // Hiding: the settings are stored.
  void FormHide();
  // Rebuilds the tree from the layer tables.
  void FillLayerTree();
  void LoadManagerSettings();
  void SaveManagerSettings();
  // The window's opacity in percent (100 opaque); returns the percentage set.
  int SetTransparency(int percent);
  int Transparency() const { return transparency_; }

  // A left click on a node: on its state image the shown flag toggles (and
  // the drawing is redrawn with AutoRefresh), on its label it is activated.
  void TreeClick(QTreeWidgetItem* node, bool onStateImage);
  void ToggleNodeShown(QTreeWidgetItem* node);
  void SetNodeShown(QTreeWidgetItem* node, bool shown);
  void ActivateSelectedNode();
  // The tree menu is about to show: items and checks for the selected node.
  void tvPlanteileContextPopup();
  // The label of a node was edited to text.
  void tvPlanteileEdited(QTreeWidgetItem* node, const std::string& text);

  void tbTransparentClick();
  void MenTransClick(int percent);
  void tbPinClick();
  void tbHelpClick();
  void bRefreshClick();
  void menFolienClick(bool shown);
  void menPlanteilgrauClick();
  void menFoliengrauClick();
  void menModePClick(int mode);
  void menModeFClick(int mode);
  void menAutoRefreshClick();

  // The state image of a node: 1 shown, 2 not shown, 3 shown and active,
  // 4 not shown and active; its marker 2 for the active entry, else 0.
  static int StateImage(const QTreeWidgetItem* node);
  static int Marker(const QTreeWidgetItem* node);
  // Layer and sub-layer number of a node (sub-layer 0 for a layer node).
  static int NodeLayer(const QTreeWidgetItem* node);
  static int NodeSubLayer(const QTreeWidgetItem* node);

  int Alfa = 75;
  bool AutoRefresh = true;

  QToolBar* ToolBar1 = nullptr;
  QToolButton* tbGrauPlan = nullptr;
  QToolButton* tbGrauFol = nullptr;
  QToolButton* tbHelp = nullptr;
  QToolButton* tbTransparent = nullptr;
  QToolButton* tbPin = nullptr;
  QTreeWidget* tvPlanteile = nullptr;
  QPushButton* bRefresh = nullptr;
  QMenu* MenuTransparenz = nullptr;
  QMenu* menuPlanTreeView = nullptr;
  // The items of both menus by component name.
  QAction* Item(const char* name) const;

  // Help topic 5019 goes through this.
  std::function<void(int)> OnHelp;
  // Where the window goes when no place is stored: the bottom right of the
  // drawing area, given the window's own client size.
  std::function<void(int& left, int& top, int width, int height)> DefaultPlace;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetStateImage(QTreeWidgetItem* node, bool shown);
  void WriteShownFlag(QTreeWidgetItem* node, bool shown);
  int transparency_ = 100;
  bool filling_ = false;
};

// The window made at start-up (null before).
inline QPointer<TformRodidozovureze> formRodidozovureze;
