// The view menu "A&nsicht": zoom, stored views, the visible elements, the
// sheet view, the drawing aids and the coordinate display. The items are
// made by their own services (zoom, stored views, view switches, layers)
// when the window is built; this puts them into the menu, in the order the
// user sees them.

#include <QMenu>
#include <QMenuBar>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"

namespace {

// A submenu that in context-help mode shows its topic and ends the mode.
QMenu* HelpSubmenu(QMenu* parent, const char* name, const char* caption, int topic) {
  QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [topic] {
    if (IsContextHelpMode()) {
      ShowHelpTopic(topic);
      EndContextHelpMode();
    }
  });
  return menu;
}

}  // namespace

void TFenster::PlaceViewMenu() {
  QAction* top = HasAction("Anzeige1") ? Action("Anzeige1") : nullptr;
  QMenu* view = top ? top->menu() : nullptr;
  if (!view) return;
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (HasAction(name)) menu->addAction(Action(name));
  };
  add(view, {"Vergrern1", "Verkleinern1", "GesamtesBlatt1", "GesamteZeichnung2", "Alleszeigen2",
             "AllesZeigen1"});
  view->addSeparator();
  // The redraw commands. "Langsamer Refresh" (painting without the off-screen
  // bitmap) is a hidden item, reached by its key alone: it stays out of the
  // menu, since a hidden action's key does not work.
  add(view, {"Bildschirmrefresh1", "SchnellerRefresh1"});
  view->addSeparator();
  add(view, {"Ansichtmerken1", "Ansichtaufrufen1", "GesamterPlan1"});
  view->addSeparator();
  QMenu* elements = HelpSubmenu(view, "Elemente1", "Sichtbare &Elemente", 10708);
  actions_["Elemente1"] = elements->menuAction();
  add(elements, {"Vermaung1", "Bitmaps1", "Flchen1", "Hilfslinien2", "Linien1", "Schraffuren1",
                 "Details1", "Beschriftungen1", "Texturen5", "Farbverlufe1"});
  elements->addSeparator();
  add(elements, {"StiftbreitenFarben1", "Transparenz1", "EditierteVermaung1", "Projektdaten1"});
  add(view, {"Allesichtbar"});
  view->addSeparator();
  add(view, {"Layoutansicht1", "Normalansicht1", "Blattrand1", "Heftrand"});
  view->addSeparator();
  QMenu* aids = HelpSubmenu(view, "Zeichenhilfen1", "Zeichen&hilfen", 10712);
  actions_["Zeichenhilfen1"] = aids->menuAction();
  add(aids, {"Raster3", "Lineal1", "Fadenkreuz1", "Nullpunkt1", "Referenzpunkt1"});
  QMenu* coordinates = HelpSubmenu(view, "Koordinaten1", "&Koordinaten", 0);
  actions_["Koordinaten1"] = coordinates->menuAction();
  add(coordinates, {"Keine1", "kar1", "polar1"});
  add(view, {"Grenangaben1"});
  view->addSeparator();
  add(view, {"Symbolleiste1"});
  top->setVisible(true);
}
