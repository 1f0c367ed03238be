// The main window's side of the layer, sub-layer and sheet commands: the
// display-mode buttons, the marking buttons and the layer combos. The menus
// "&Ebenen", "&Unterebenen" and "Blätter" are rows of the menu table
// (fenster_menus.cpp); the commands themselves live in commands/.
#include <algorithm>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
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
  RefreshSheetMenuItems();

  // "Alle Ebenen und Unterebenen sichtbar": the view menu places it.
  auto* all = AddAction("Allesichtbar", QString::fromUtf8("Alle Ebenen und Unterebenen sichtbar"));
  all->setProperty("HelpContext", 10716);
  connect(all, &QAction::triggered, this, [all] {
    if (IsContextHelpMode()) {
      ShowHelpTopic(10716);
      EndContextHelpMode();
    } else {
      AllesichtbarClick();
    }
    // The check mark follows gShowAllLayers, also when the help test took the click.
    all->setChecked(gShowAllLayers == 1);
  });
  all->setCheckable(true);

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
      // Placed by FormResize beside the layer boxes: in the bar's layout a
      // show or hide of any sub-layer control would move it back to the end.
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
      // Placed by FormResize, as the buttons above.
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
