// The main window's side of the layer, sub-layer and sheet commands: the
// menus "&Ebenen", "&Unterebenen" and "Blätter" with their run-time items,
// the hidden items that carry keys, the display-mode buttons and the layer
// combos. The commands themselves live in commands/.
#include <algorithm>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "commands/layercommands.h"
#include "commands/layersort.h"
#include "commands/sheets.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/storedviews.h"
#include "mainwindow/dialogs.h"
#include "state/display.h"
#include "state/tools.h"

namespace {

// The sheet dialog: the drawing-options dialog created by name acts as
// "Blattoptionen" (gSheetDialogMode is set by the command).
bool RunSheetOptionsDialog(std::string& name) {
  if (!CreateDialogByName("projektoptionen") || !Fenster) return false;
  auto* dialog = qobject_cast<QDialog*>(Fenster->TransientDialog.data());
  if (!dialog) return false;
  auto* field = dialog->findChild<QLineEdit*>("Edit4");
  if (field) field->setText(QString::fromStdString(name));
  if (dialog->exec() != QDialog::Accepted) return false;
  if (field) name = field->text().toStdString();
  return true;
}

}  // namespace

void TFenster::ClickLayerMenuItem(int layer) {
  if (QAction* item = LayerMenuItem(layer)) item->trigger();
}

void TFenster::ClickSubLayerMenuItem(int subLayer) {
  if (QAction* item = SubLayerMenuItem(subLayer)) item->trigger();
}

void TFenster::DrawingFileLoaded(bool hatchFilesRecreated) {
  ShowDrawingWorkspace();
  ShowLayerAndSheetTables();
  // The reader has put the drawing's stored views into their slots.
  RefreshViewTabs();
}

void TFenster::BuildLayerCommands() {
  // Through the window variable, which the window empties when it goes.
  gMenuItemLookup = [](const std::string& name) { return Fenster ? Fenster->Action(name) : nullptr; };
  gShowHelpTopic = ShowHelpTopic;
  gSheetOptionsDialog = RunSheetOptionsDialog;
  CreateLayerMenuItems(this);
  CreateSheetMenuItems(this);

  // A command: in context-help mode it shows its topic (when it has one)
  // and ends the mode instead of running.
  auto command = [this](const char* name, const QString& caption, int topic,
                        std::function<void()> run) {
    QAction* a = AddAction(name, caption);
    a->setProperty("HelpContext", std::max(topic, 0));
    connect(a, &QAction::triggered, this, [topic, run] {
      if (topic >= 0 && IsContextHelpMode()) {
        if (topic > 0) ShowHelpTopic(topic);
        EndContextHelpMode();
        return;
      }
      run();
    });
    return a;
  };
  // A hidden item: no menu shows it, the window carries its key.
  auto hidden = [this, &command](const char* name, const QString& caption, int topic,
                                 const QKeySequence& key, std::function<void()> run) {
    QAction* a = command(name, caption, topic, std::move(run));
    a->setShortcut(key);
    addAction(a);
    return a;
  };
  auto submenu = [](QMenu* parent, const char* title, auto item) {
    QMenu* menu = parent->addMenu(title);
    for (int k = 1; k <= 64; ++k) menu->addAction(item(k));
    return menu;
  };

  // The layer menus stand before "&Symbole" in the menu bar.
  QAction* symbols = HasAction("Symbole1") ? Action("Symbole1") : nullptr;
  auto barMenu = [this, symbols](const char* title) {
    auto* menu = new QMenu(QString::fromUtf8(title), this);
    menuBar()->insertMenu(symbols, menu);
    return menu;
  };
  QMenu* ebenen = barMenu("&Ebenen");
  ebenen->setObjectName("Planteile1");
  // "&Ebenenmanager..." and the separator after it are in the menu but not shown.
  QAction* manager = command("menPlanteilverwaltung", QString::fromUtf8("&Ebenenmanager..."), 0,
                             [this] { menPlanteilverwaltungClick(); });
  ebenen->addAction(manager);
  manager->setVisible(false);
  ebenen->addSeparator()->setVisible(false);
  QMenu* layers = submenu(ebenen, "&Aktuelle Ebene", LayerMenuItem);
  layers->menuAction()->setObjectName("AktuellerPlanteil1");
  actions_["AktuellerPlanteil1"] = layers->menuAction();
  ebenen->addSeparator();
  ebenen->addAction(command("Ebenensortieren1", "Ebenen s&ortieren...", 10305, Ebenensortieren1Click));
  hidden("NchsterPlanteil1", "Nächster Ebene", 1, QKeySequence(Qt::Key_PageUp), NchsterPlanteil1Click);
  hidden("VorherigerPlanteil1", "Vorherige Ebene", 1, QKeySequence(Qt::Key_PageDown),
         VorherigerPlanteil1Click);
  hidden("Sichtbarkeitwechseln2", "Sichtbarkeit wechseln", 1, QKeySequence("Ctrl+H"),
         Sichtbarkeitwechseln2Click);
  hidden("AktuelleEbeneschtzen1", "Aktuelle Ebene schützen", -1, QKeySequence("Ctrl+Alt+E"),
         AktuelleEbeneschtzen1Click);

  QMenu* unterebenen = barMenu("&Unterebenen");
  unterebenen->setObjectName("Folien1");
  QMenu* subLayers = submenu(unterebenen, "&Aktuelle Unterebene", SubLayerMenuItem);
  subLayers->menuAction()->setObjectName("Aktivieren1");
  actions_["Aktivieren1"] = subLayers->menuAction();
  unterebenen->addSeparator();
  unterebenen->addAction(
      command("Unterebenensortieren1", "Unterebenen sortieren...", 10405, Unterebenensortieren1Click));
  hidden("Sichtbarkeitwechseln1", "Sichtbarkeit wechseln ", 1, QKeySequence("Ctrl+J"),
         Sichtbarkeitwechseln1Click);
  hidden("AktuelleUnterebeneschtzen1", "Aktuelle Unterebene schützen", -1,
         QKeySequence("Ctrl+Alt+U"), AktuelleUnterebeneschtzen1Click);

  QMenu* blaetter = barMenu("Blätter");
  blaetter->setObjectName("Bltter1");
  blaetter->addAction(command("NeuesBlatt1", "&Neues Blatt...", 10750, NeuesBlatt1Click));
  QMenu* sheets = submenu(blaetter, "&Aktuelles Blatt", SheetMenuItem);
  sheets->menuAction()->setObjectName("AktuellesBlatt1");
  actions_["AktuellesBlatt1"] = sheets->menuAction();
  blaetter->addAction(
      command("AktuellesBlattlschen1", "Aktuelles Blatt &löschen", 10752, AktuellesBlattlschen1Click));
  blaetter->addAction(command("AktuellesBlattbearbeiten1", "Aktuelles Blatt &bearbeiten", 10753,
                              AktuellesBlattbearbeiten1Click));
  RefreshSheetMenuItems();

  QAction* all = command("Allesichtbar", "Alle Ebenen und Unterebenen sichtbar", 10716,
                         AllesichtbarClick);
  all->setCheckable(true);
  // The handler sets the check mark from gShowAllLayers itself.
  connect(all, &QAction::triggered, this, [all] { all->setChecked(gShowAllLayers == 1); });

  // The display-mode buttons of the layer bar (unless the bar already has them).
  QWidget* bar = Control("ComboBox5") ? Control("ComboBox5")->parentWidget() : Control("Panel3");
  struct ModeButton {
    const char* name;
    const char* hint;
    int help;
    bool subLayer;
    uint8_t mode;
  };
  const ModeButton modeButtons[] = {
      {"SpeedButton74", "Nur aktive Ebene sichtbar", 520, false, 0},
      {"SpeedButton76", "Alle Ebenen sichtbar", 520, false, 1},
      {"SpeedButton75", "Ausgewählte Ebenen sichtbar", 520, false, 2},
      {"SpeedButton77", "Aktuelle Unterebene sichtbar", 509, true, 0},
      {"SpeedButton79", "Alle Unterebenen sichtbar", 509, true, 1},
      {"SpeedButton78", "Ausgewählte Unterebenen sichtbar", 509, true, 2}};
  auto* layerGroup = new QButtonGroup(this);
  auto* subLayerGroup = new QButtonGroup(this);
  for (const ModeButton& m : modeButtons) {
    TToolButton* b = Button(m.name);
    if (!b && bar) {
      b = new TToolButton(bar);
      b->setObjectName(m.name);
      b->setToolTip(QString::fromUtf8(m.hint));
      b->setText(QString::number(m.mode));
      b->setAutoRaise(true);
      b->setFixedSize(26, 26);
      if (bar->layout()) bar->layout()->addWidget(b);
      buttons_[m.name] = b;
    }
    if (!b) continue;
    b->Tag = m.help;
    b->setCheckable(true);
    (m.subLayer ? subLayerGroup : layerGroup)->addButton(b);
    connect(b, &QAbstractButton::clicked, this, [b, m] {
      if (IsContextHelpMode()) {
        gHelpContext = b->Tag;
        ShowHelpTopic(b->Tag);
        return;
      }
      if (m.subLayer) SetSubLayerDisplayMode(m.mode);
      else SetLayerDisplayMode(m.mode);
    });
  }

  // "Aktuelle Ebene markieren" and "Aktuelle Unterebene markieren" run the
  // selection commands "Aktive &Ebene" and "A&ktive Unterebene".
  const std::pair<const char*, const char*> markButtons[] = {
      {"SpeedButton46", "AktiverPlanteil1"}, {"SpeedButton49", "AktiveEbene2"}};
  for (const auto& [name, target] : markButtons) {
    QAction* selectCommand = Action(target);
    if (!selectCommand) continue;
    TToolButton* b = Button(name);
    if (!b && bar) {
      b = new TToolButton(bar);
      b->setObjectName(name);
      b->setToolTip(std::string(name) == "SpeedButton46" ? "Aktuelle Ebene markieren"
                                                          : "Aktuelle Unterebene markieren");
      b->setText("M");
      b->setAutoRaise(true);
      b->setFixedSize(26, 26);
      if (bar->layout()) bar->layout()->addWidget(b);
      buttons_[name] = b;
    }
    if (b) connect(b, &QAbstractButton::clicked, selectCommand, &QAction::trigger);
  }

  // The layer combos: a choice clicks the item of its layer or sub-layer.
  if (auto* box = qobject_cast<QComboBox*>(Control("ComboBox5")))
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [](int p) { ComboBox5Change(p); });
  if (auto* box = qobject_cast<QComboBox*>(Control("ComboBox8")))
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [](int p) { ComboBox8Change(p); });

  ShowLayerAndSheetTables();
}
