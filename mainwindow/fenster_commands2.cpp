// The main window's side of the second group of commands: the layer
// maintenance buttons (their menu items are rows of the menu table), the
// clipboard buttons, the palette cells and the two colour panels.
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <utility>

#include "commands/clipboard.h"
#include "commands/importexport.h"
#include "commands/layercommands.h"
#include "commands/layermaintenance.h"
#include "mainwindow/editmenu.h"
#include "commands/palette.h"
#include "kernel/geometry.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow/texturepanel.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/window.h"

namespace {

// Set when a palette entry changed: the next refresh repaints the cells.
bool gPaletteRepaint = false;

QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t FromQColor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

// The group whose colours the palette sets now: the text or the dimension
// group while its button is down, else the drawing colours.
TPaletteGroup ActivePaletteGroup(const TFenster& window) {
  if (TToolButton* b = window.Button("Toolbutton162"); b && b->isChecked()) return TPaletteGroup::Text;
  if (TToolButton* b = window.Button("Toolbutton167"); b && b->isChecked()) return TPaletteGroup::Dimension;
  return TPaletteGroup::Drawing;
}

// Mouse presses on the palette cells and on the two colour panels.
class PaletteCells : public QObject {
 public:
  explicit PaletteCells(TFenster* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* cell = qobject_cast<QWidget*>(watched);
    if (!cell || !cell->isEnabled()) return false;
    const QString name = cell->objectName();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool picked = gSelectionPresent == 1 || gSingleObjectMode == 1;
    if (name == "Primaerfarbe" || name == "Sekundaerfarbe") {
      // A panel stands for the colour it shows: in the text and dimension
      // groups the colour of new texts or dimensions, else the drawing colour.
      const bool line = name == "Primaerfarbe";
      const TPaletteGroup group = ActivePaletteGroup(*window_);
      if (mouse->button() == Qt::RightButton) {
        int32_t& colour = line ? GroupLineColour(group) : GroupFillColour(group);
        const QColor chosen = QColorDialog::getColor(ToQColor(colour), window_);
        if (chosen.isValid()) colour = FromQColor(chosen);
        window_->ColourPanelsChanged();
      }
      if (picked) AssignColoursToSelection(line, !line, GroupLineColour(group), GroupFillColour(group));
      return true;
    }
    const bool fill = name.endsWith('b');
    const int n = name.mid(5, name.size() - 6).toInt();
    if (n == 41) return true;  // the hidden pair takes no clicks
    if (mouse->button() == Qt::RightButton) {
      // The entry itself is edited; with a selection the edited colour is assigned at once.
      const QColor chosen = QColorDialog::getColor(ToQColor(gPaletteColours[n]), window_);
      if (chosen.isValid()) {
        gPaletteColours[n] = FromQColor(chosen);
        // The palette is saved with the drawing.
        gDrawingChanged = 1;
      }
      gPaletteRepaint = true;
      window_->refreshpalette();
      if (!picked) return true;
    } else if (mouse->button() != Qt::LeftButton) {
      return true;
    }
    PaletteCellClick(n, fill, ActivePaletteGroup(*window_));
    // The status shows the click at once (undo counter, colour fields),
    // not only on the status timer's next tick.
    window_->Timer6Timer();
    window_->ColourPanelsChanged();
    return true;
  }

 private:
  TFenster* window_;
};

}  // namespace

void TFenster::refreshpalette(bool force) {
  static const char* const kGroups[] = {"Toolbutton158", "Toolbutton23",  "Toolbutton159", "Toolbutton160",
                                        "Toolbutton161", "SpeedButton59", "Toolbutton163", "Toolbutton165",
                                        "Toolbutton166", "Toolbutton164", "Toolbutton35",  "Toolbutton162",
                                        "Toolbutton167", "Toolbutton76"};
  static TPaletteState last{};
  static bool first = true;
  TPaletteState state = last;
  for (const char* name : kGroups) {
    TToolButton* b = Button(name);
    if (!b || !b->isChecked()) continue;
    const auto* border = qobject_cast<QCheckBox*>(Control("Randcheckbox"));
    const QWidget* box = Control("ComboBox1");
    const bool texture = box && box->property("currentIndex").toInt() == 2;
    PaletteStateForGroup(name, border && border->isChecked(), texture, state);
    break;
  }
  if (!first && !force && !gPaletteRepaint && state.line == last.line && state.fill == last.fill && state.group == last.group)
    return;
  first = false;
  gPaletteRepaint = false;
  last = state;
  const auto paint = [this](const std::string& name, bool on, int32_t colour) {
    QWidget* w = Control(name);
    if (!w) return;
    w->setEnabled(on);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, on ? QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)
                                    : w->palette().color(QPalette::Button));
    w->setPalette(p);
  };
  paint("Primaerfarbe", state.line, GroupLineColour(state.group));
  paint("Sekundaerfarbe", state.fill, GroupFillColour(state.group));
  for (int n = 1; n <= 45; ++n) {
    paint("color" + std::to_string(n) + "a", state.line, gPaletteColours[n]);
    paint("color" + std::to_string(n) + "b", state.fill, gPaletteColours[n]);
  }
}

void TFenster::SetColourBoxes() {
  // The panels show the colours of the active group; a panel its group
  // switched off keeps the button face refreshpalette gave it.
  const TPaletteGroup group = ActivePaletteGroup(*this);
  for (auto [name, colour] : {std::pair{"Primaerfarbe", GroupLineColour(group)},
                              std::pair{"Sekundaerfarbe", GroupFillColour(group)}}) {
    QWidget* panel = Control(name);
    if (!panel || !panel->isEnabledTo(panel->parentWidget())) continue;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    panel->update();
  }
}

void TFenster::ColourPanelsChanged() {
  SetColourBoxes();
  // The gradient bar previews the two colours.
  verlaufberechnen();
}

void TFenster::BuildCommandsII() {
  // The layer bar's buttons: move and delete the current layer or sub-layer.
  QWidget* bar = Control("ComboBox5") ? Control("ComboBox5")->parentWidget() : Control("Panel3");
  struct TLayerButton {
    const char* name;
    const char* hint;
    const char* label;
    int tag;
    std::function<void()> run;
  };
  const TLayerButton layerButtons[] = {
      {"SpeedButton47", "Aktuelle Ebene verschieben", "V", 10303, [this] { MoveCurrentLayerFromMenu(*this, false); }},
      {"SpeedButton48", "Aktuelle Ebene löschen", "X", 10302, [] { AktuellenPlanteillschen1Click(true); }},
      {"SpeedButton50", "Aktuelle Unterebene verschieben", "V", 10403, [this] { MoveCurrentLayerFromMenu(*this, true); }},
      {"SpeedButton51", "Aktuelle Unterebene löschen", "X", 10402, [] { AktuelleFolielschen1Click(true); }}};
  for (const TLayerButton& d : layerButtons) {
    TToolButton* b = Button(d.name);
    if (!b && bar) {
      b = new TToolButton(bar);
      b->setObjectName(d.name);
      b->setToolTip(QString::fromUtf8(d.hint));
      b->setText(QString::fromUtf8(d.label));
      b->setAutoRaise(true);
      b->setFixedSize(26, 26);
      // Placed by FormResize beside the layer boxes, not by the bar's layout.
      buttons_[d.name] = b;
    }
    if (!b) continue;
    b->Tag = d.tag;
    const auto run = d.run;
    connect(b, &QAbstractButton::clicked, this, [b, run] {
      if (IsContextHelpMode()) {
        gHelpContext = b->Tag;
        ShowHelpTopic(b->Tag);
        return;
      }
      run();
    });
  }

  // The clipboard buttons of the file tool bar.
  if (auto* main = qobject_cast<QToolBar*>(Control("ToolBar1"))) {
    const TLayerButton clipButtons[] = {{"ToolButton138", "Ausschneiden", "Aus", 10203, Ausschneiden1Click},
                                        {"ToolButton139", "Kopieren", "Kop", 10204, Kopieren1Click},
                                        {"ToolButton140", "Einfügen", "Ein", 10205, Einfgen1Click}};
    for (const TLayerButton& d : clipButtons) {
      if (Button(d.name)) continue;
      auto* b = new TToolButton(main);
      b->setObjectName(d.name);
      b->setToolTip(QString::fromUtf8(d.hint));
      b->setText(QString::fromUtf8(d.label));
      b->Tag = d.tag;
      b->setAutoRaise(true);
      b->setMinimumSize(26, 26);
      buttons_[d.name] = b;
      main->addWidget(b);
      b->installEventFilter(this);  // the right button (ToolButtonRightClick)
      const auto run = d.run;
      connect(b, &QAbstractButton::clicked, this, [b, run] {
        gHelpContext = b->Tag;
        if (IsContextHelpMode()) {
          ShowHelpTopic(b->Tag);
          return;
        }
        run();
      });
    }
  }

  // The palette: cells, the swap button and the file buttons.
  auto* cells = new PaletteCells(this);
  for (int n = 1; n <= 45; ++n)
    for (const char* column : {"a", "b"})
      if (QWidget* cell = Control("color" + std::to_string(n) + column)) cell->installEventFilter(cells);
  for (const char* name : {"Primaerfarbe", "Sekundaerfarbe"})
    if (QWidget* panel = Control(name)) panel->installEventFilter(cells);
  if (QWidget* farbPanel = Control("farbPanel")) {
    const TLayerButton paletteButtons[] = {{"SpeedButton3", "Farben tauschen", "<>", 4, [this] {
                                              SwapCurrentColours();
                                              ColourPanelsChanged();
                                            }},
                                           {"SpeedButton1", "Farbpalette laden", "L", 4, [this] {
                                              SpeedButton1Click();
                                              gPaletteRepaint = true;
                                              refreshpalette();
                                            }},
                                           {"SpeedButton2", "Farbpalette speichern", "S", 4, SpeedButton2Click}};
    QWidget* row = new QWidget(farbPanel->parentWidget());
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(2, 0, 2, 0);
    rowLayout->setSpacing(1);
    for (const TLayerButton& d : paletteButtons) {
      if (Button(d.name)) continue;
      auto* b = new TToolButton(row);
      b->setObjectName(d.name);
      b->setToolTip(QString::fromUtf8(d.hint));
      b->setText(QString::fromUtf8(d.label));
      b->Tag = d.tag;
      b->setAutoRaise(true);
      b->setFixedSize(18, 16);
      buttons_[d.name] = b;
      rowLayout->addWidget(b);
      const auto run = d.run;
      connect(b, &QAbstractButton::clicked, this, [b, run] {
        if (IsContextHelpMode()) {
          ShowHelpTopic(b->Tag);
          return;
        }
        run();
      });
    }
    if (auto* column = qobject_cast<QBoxLayout*>(farbPanel->parentWidget()->layout()))
      column->insertWidget(column->indexOf(farbPanel), row);
  }
  auto* paletteTimer = new QTimer(this);
  paletteTimer->setObjectName("PaletteTimer");
  paletteTimer->setInterval(100);
  connect(paletteTimer, &QTimer::timeout, this, [this] { refreshpalette(); });
  paletteTimer->start();
  refreshpalette();

  // The clipboard entries of the drawing area's context menu end with the
  // selection tool.
  const std::pair<const char*, void (*)()> contextEntries[] = {
      {"Ausschneiden4", Ausschneiden1Click}, {"Kopieren4", Kopieren1Click}, {"AlsBildKopieren1", AlsBildKopieren1Click}};
  for (const auto& [name, run] : contextEntries)
    if (QAction* a = Action(name))
      connect(a, &QAction::triggered, this, [this, run = run] {
        run();
        pfeilaktiv();
      });
  // The paste of the menu without a selection: a pasted object ends with the
  // selection tool by itself.
  if (QAction* a = Action("Einfgen4")) connect(a, &QAction::triggered, this, Einfgen1Click);

  BuildCatalogues();
  BuildTextureTurnField(*this);
  // In context-help mode the palette, the catalogues with their fields and
  // the selection's transparency field show their pages and change nothing.
  const std::pair<const char*, int> helpPanels[] = {{"farbPanel", 4},         {"Primaerfarbe", 4},
                                                     {"Sekundaerfarbe", 4},    {"Detailpanel", 10501},
                                                     {"Schraffurpanel", 528},  {"Texturpanel", 532},
                                                     {"Pfeiltransparenzpanel", 1101}};
  for (const auto& [name, topic] : helpPanels)
    if (HasControl(name)) GuardPanelHelp(*Control(name), topic);
  BuildLayerDialogCommands();
}
