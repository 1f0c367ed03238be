// The view switches of the menu "A&nsicht" and of the visibility tool bar:
// which kinds of objects are drawn, the sheet view, the drawing aids and the
// coordinate display. Each switch is a byte; the menu item's check mark and
// the mirrored tool button always follow the byte.
#include <QAction>
#include <QWidget>

#include "commands/sheets.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// A plain switch: menu item, byte, mirrored button, help number, caption.
struct TViewSwitch {
  const char* item;
  // Points at the global byte itself, so a flip here is what other code reading that global sees;
  // the handlers write 0 or 1 and compare with 1 for the check mark.
  uint8_t* value;
  // Null where the switch has no mirrored button; test it before comparing or looking up, since a
  // std::string must not be compared with a null pointer.
  const char* button;
  int help;
  const char* caption;
};

// One row is enough for a plain switch: BuildViewSwitchCommands makes and connects its item from
// here, and both click handlers find it by name. Switches with side effects beyond a redraw have
// their own handlers below.
const TViewSwitch kPlainSwitches[] = {
    {"Vermaung1", &gShowDimensions, "ToolButton17", 14, "&Bemaßungen"},
    {"Bitmaps1", &gShowBitmaps, "ToolButton18", 12, "B&itmaps"},
    {"Flchen1", &gShowFills, "ToolButton14", 17, "&Flächen"},
    {"Schraffuren1", &gShowHatches, "ToolButton15", 18, "&Schraffuren"},
    {"Details1", &gShowSymbols, "ToolButton84", 5008, "S&ymbole "},
    {"Beschriftungen1", &gShowTexts, "ToolButton16", 13, "&Texte"},
    {"Texturen5", &gShowTextures, "ToolButton178", 0, "T&exturen"},
    {"Farbverlufe1", &gShowGradients, "ToolButton152", 5007, "&Verläufe"},
    {"StiftbreitenFarben1", &gShowPenWidthsAndColours, "ToolButton19", 10709,
     "Stiftbrei&ten && Farben"},
    {"Transparenz1", &gShowTransparency, nullptr, 10714, "Transparen&z"},
    {"EditierteVermaung1", &gHighlightEditedDimensions, nullptr, 10710, "&Editierte Bemaßung"},
    {"Nullpunkt1", &gOriginMarkerShown, nullptr, 14100, "&Nullpunkt"},
};

// Searches the table in order and accepts either the item name or the button name, so both click
// paths share it. An unknown name gives null, which callers must test.
const TViewSwitch* FindSwitch(const std::string& itemOrButton) {
  for (const TViewSwitch& s : kPlainSwitches)
    if (itemOrButton == s.item || (s.button && itemOrButton == s.button)) return &s;
  return nullptr;
}

// True means the click was spent on showing help, and the handler must return before it changes
// any state. The mode ends with the one topic shown, so the next click switches again.
bool MenuHelp(int topic) {
  if (!IsContextHelpMode()) return false;
  ShowHelpTopic(topic);
  EndContextHelpMode();
  return true;
}

// Offset that leaves equal room on both sides: a size of 300 in a space of 1000 gives 500 - 150 =
// 350. A size larger than the space gives a negative offset, 300 in 200 giving -50.
int32_t CentredIn(int32_t space, int32_t size) {
  return static_cast<int32_t>(platform::Round(space / 2.0 - size / 2.0));
}

}  // namespace

// setChecked does not emit triggered, the signal the handlers are connected to, so setting a mark
// from inside a handler cannot start it again. An item that does not exist is passed over.
void TFenster::SetViewCheck(const char* item, bool on) {
  if (QAction* a = Action(item)) a->setChecked(on);
}

void TFenster::ViewSwitchClick(const std::string& item) {
  const TViewSwitch* s = FindSwitch(item);
  if (!s) return;
  if (MenuHelp(s->help)) return;
  *s->value = *s->value ? 0 : 1;
  // Comes after the flip, so that the redraw works with the new value.
  Figurzeichnen();
  SetViewCheck(s->item, *s->value == 1);
  if (s->button)
    if (TToolButton* b = Button(s->button)) b->setChecked(*s->value == 1);
}

// Returns false for a name that is no plain switch's button, leaving the click for the caller to
// handle. FindSwitch also matches item names, hence the extra comparison with the button name.
bool TFenster::ViewSwitchButtonClick(const std::string& button) {
  const TViewSwitch* s = FindSwitch(button);
  if (!s || !s->button || button != s->button) return false;
  // The button's own help was shown by the caller in context-help mode.
  *s->value = *s->value ? 0 : 1;
  Figurzeichnen();
  SetViewCheck(s->item, *s->value == 1);
  if (TToolButton* b = Button(s->button)) b->setChecked(*s->value == 1);
  return true;
}

void TFenster::Hilfslinien2Click(QObject*) {
  // With Toolbutton160 checked, a byte of 1 goes to 0 here and back to 1 below, so the click
  // leaves the lines shown; the mark and button are then set from the final value.
  gShowConstructionLines = gShowConstructionLines ? 0 : 1;
  // Guide lines cannot be hidden while the guide-line tools are chosen.
  if (TToolButton* group = Button("Toolbutton160"); group && group->isChecked())
    gShowConstructionLines = 1;
  Figurzeichnen();
  SetViewCheck("Hilfslinien2", gShowConstructionLines == 1);
  if (TToolButton* b = Button("ToolButton12")) b->setChecked(gShowConstructionLines == 1);
}

// Handler of the hidden F7 item. It has no visible mark of its own, so it updates the mark of
// Hilfslinien2 and the same tool button.
void TFenster::Hilfslinie1Click(QObject*) {
  gShowConstructionLines = gShowConstructionLines ? 0 : 1;
  Figurzeichnen();
  SetViewCheck("Hilfslinien2", gShowConstructionLines == 1);
  if (TToolButton* b = Button("ToolButton12")) b->setChecked(gShowConstructionLines == 1);
}

void TFenster::Linien1Click(QObject*) {
  if (MenuHelp(16)) return;
  gShowLines = gShowLines ? 0 : 1;
  Figurzeichnen();
  SetViewCheck("Linien1", gShowLines == 1);
}

void TFenster::Projektdaten1Click(QObject*) {
  if (MenuHelp(10711)) return;
  gSubstitutePlaceholders = gSubstitutePlaceholders ? 0 : 1;
  Figurzeichnen();
  // The mark is the inverse of the byte: the item is checked while placeholders are not
  // substituted. BuildViewSwitchCommands uses the same inversion for the initial state.
  SetViewCheck("Projektdaten1", gSubstitutePlaceholders == 0);
}

void TFenster::SheetView(bool on, bool fromNormalItem) {
  gSheetFrameShown = on ? 1 : 0;
  SetViewCheck("Layoutansicht1", on);
  // Qt flips a checkable item before triggered arrives, so choosing the normal view twice running
  // would clear its mark; this sets it again.
  if (!on && fromNormalItem) SetViewCheck("Normalansicht1", true);
  SheetViewItems(on);
  Figurzeichnen();
}

// Keeps the two "show whole" items opposite: the sheet item is enabled in the sheet view, the
// drawing item outside it. Call it with the new state whenever the sheet view changes, as it also
// moves the Home key.
void TFenster::SheetViewItems(bool on) {
  if (QAction* sheet = Action("GesamtesBlatt1")) sheet->setEnabled(on);
  if (QAction* drawing = Action("GesamteZeichnung2")) drawing->setEnabled(!on);
  if (TToolButton* b = Button("ToolButton8")) b->setEnabled(on);
  if (QAction* sheets = Action("Bltter1")) sheets->setEnabled(on);
  SheetViewHomeKey(on);
}

void TFenster::SheetViewHomeKey(bool on) {
  // The Home key shows the sheet in the sheet view and the drawing outside it.
  const QKeySequence home(Qt::Key_Home);
  // Home must belong to one of the two actions at a time; Qt treats a key shared by two active
  // actions as ambiguous and triggers neither.
  if (QAction* sheet = Action("GesamtesBlatt1")) sheet->setShortcut(on ? home : QKeySequence());
  if (QAction* drawing = Action("GesamteZeichnung2")) drawing->setShortcut(on ? QKeySequence() : home);
}

void TFenster::Layoutansicht1Click(QObject*) {
  if (MenuHelp(10702)) return;
  SheetView(gSheetFrameShown == 0, false);
}

void TFenster::Normalansicht1Click(QObject*) {
  if (MenuHelp(1)) return;
  SheetView(false, true);
}

void TFenster::Blattrand1Click(QObject*) {
  if (MenuHelp(10717)) return;
  gSheetBorderShown = gSheetBorderShown ? 0 : 1;
  SetViewCheck("Blattrand1", gSheetBorderShown == 1);
  // The sheet is centred in the workspace again on each click, before setblatt() runs with the new
  // position.
  gSheetLeft = CentredIn(gWorkspaceWidth, gSheetWidth);
  gSheetTop = CentredIn(gWorkspaceHeight, gSheetHeight);
  setblatt();
  // The filing margin item is offered for landscape sheets narrower than 300 with the border on:
  // 297 by 210 qualifies, 210 by 297 and 420 by 297 do not. Hiding the item leaves
  // gFilingMarginLeft as it was.
  if (QAction* margin = Action("Heftrand"))
    margin->setVisible(gSheetWidth < 300 && gSheetWidth > gSheetHeight && gSheetBorderShown == 1);
  if (gSheetFrameShown == 1) Figurzeichnen();
}

void TFenster::HeftrandClick(QObject*) {
  gFilingMarginLeft = gFilingMarginLeft ? 0 : 1;
  SetViewCheck("Heftrand", gFilingMarginLeft == 1);
  if (gSheetFrameShown == 1) Figurzeichnen();
}

void TFenster::Raster3Click(QObject*) {
  if (MenuHelp(11)) return;
  gSnapToGrid = gSnapToGrid ? 0 : 1;
  if (TToolButton* b = Button("ToolButton11")) b->setChecked(gSnapToGrid == 1);
  // Grid snap and angle grid exclude each other here: switching the grid on clears the angle
  // grid's byte and button. Switching it off does not bring the angle grid back.
  if (gSnapToGrid == 1 && gAngleGridOn == 1) {
    gAngleGridOn = 0;
    if (TToolButton* b = Button("ToolButton185")) b->setChecked(false);
  }
  SetViewCheck("Raster3", gSnapToGrid == 1);
  // Switching the grid on draws it on top of the picture; off needs a full redraw.
  Figurzeichnen();
  // Set after the redraw, so the canvas is left with a thin xor pen and no fill; in xor mode,
  // drawing the same figure a second time removes it.
  platform::Canvas& canvas = PaintBoxCanvas();
  canvas.SetPenMode(platform::PenMode::Xor);
  canvas.SetPenWidth(1);
  canvas.SetBrushClear();
}

void TFenster::Lineal1Click(QObject*) {
  if (MenuHelp(10)) return;
  gRulersShown = gRulersShown ? 0 : 1;
  SetViewCheck("Lineal1", gRulersShown == 1);
  if (TToolButton* b = Button("ToolButton10")) b->setChecked(gRulersShown == 1);
  // The panels are updated from the new byte before FormResize runs, so that the layout is worked
  // out with them in their new state.
  ShowRulerPanels();
  FormResize();
}

void TFenster::Fadenkreuz1Click(QObject*) {
  if (MenuHelp(14000)) return;
  // Runs before the flip, while the byte still describes the crosshair as it was.
  clr();
  gCrosshairOption = gCrosshairOption ? 0 : 1;
  SetViewCheck("Fadenkreuz1", gCrosshairOption == 1);
}

void TFenster::Fadenkreuz2Click(QObject*) {
  clr();
  gCrosshairOption = gCrosshairOption ? 0 : 1;
  SetViewCheck("Fadenkreuz1", gCrosshairOption == 1);
  gKeepToolOnRelease = 1;
  // Switching off while the cursor is clipped: cursorclip(false) is called with the option briefly
  // back at 1, then the option returns to 0. gCursorClipped is set to 1 afterwards, whatever the
  // call left in it.
  if (gCursorClipped == 1 && gCrosshairOption == 0) {
    gCrosshairOption = 1;
    cursorclip(false);
    gCrosshairOption = 0;
    gCursorClipped = 1;
  } else if (gCrosshairOption == 1) {
    // Cleared before the call, so cursorclip(true) starts from the unclipped state even if the
    // branch above left a 1 on the previous key press.
    gCursorClipped = 0;
    cursorclip(true);
  }
}

void TFenster::Referenzpunkt1Click(QObject*) {
  if (MenuHelp(0)) return;
  // The marker is toggled once under the old byte and once under the new one, so the flip must
  // stay between the two calls.
  ToggleReferencePointMarker();
  gShowReferencePoint = gShowReferencePoint ? 0 : 1;
  SetViewCheck("Referenzpunkt1", gShowReferencePoint == 1);
  ToggleReferencePointMarker();
}

void TFenster::CoordinateDisplayClick(uint8_t mode) {
  if (MenuHelp(mode == 1 ? 13650 : mode == 2 ? 13700 : 13800)) return;
  gCoordinateDisplayMode = mode;
  // The three items act as a radio group without a QActionGroup, so each click sets all three
  // marks. Clicking the current mode again also restores the mark that Qt has just cleared.
  SetViewCheck("kar1", mode == 1);
  SetViewCheck("polar1", mode == 2);
  SetViewCheck("Keine1", mode == 0);
}

void TFenster::Grenangaben1Click(QObject*) {
  if (MenuHelp(13900)) return;
  gShowSizes = gShowSizes ? 0 : 1;
  SetViewCheck("Grenangaben1", gShowSizes == 1);
}

// Meant to run once: a second run would find the existing actions and connect them again, and each
// click would then flip its byte twice.
void TFenster::BuildViewSwitchCommands() {
  auto connectItem = [this](const char* name, const QString& caption, auto handler) {
    QAction* a = Action(name);
    if (!a) a = AddAction(name, caption);
    a->setText(caption);
    a->setCheckable(true);
    // The handlers set the check mark themselves from the byte.
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  for (const TViewSwitch& s : kPlainSwitches) {
    // The handler keeps its own copy of the name and looks the row up at each click, so it holds
    // no reference to the loop variable.
    const std::string item = s.item;
    QAction* a = connectItem(s.item, QString::fromUtf8(s.caption), [this, item] { ViewSwitchClick(item); });
    a->setChecked(*s.value == 1);
  }
  connectItem("Hilfslinien2", QString::fromUtf8("&Hilfslinien                      F7"),
              [this] { Hilfslinien2Click(this); })
      ->setChecked(gShowConstructionLines == 1);
  connectItem("Linien1", "&Linien", [this] { Linien1Click(this); })->setVisible(false);
  connectItem("Projektdaten1", "&Platzhalter", [this] { Projektdaten1Click(this); })
      ->setChecked(gSubstitutePlaceholders == 0);
  connectItem("Layoutansicht1", "&Blatt darstellen", [this] { Layoutansicht1Click(this); })
      ->setChecked(gSheetFrameShown == 1);
  connectItem("Normalansicht1", "&Normalansicht", [this] { Normalansicht1Click(this); })
      ->setVisible(false);
  connectItem("Blattrand1", "Blatt&rand", [this] { Blattrand1Click(this); })
      ->setChecked(gSheetBorderShown == 1);
  connectItem("Heftrand", "Heftrand links", [this] { HeftrandClick(this); })
      ->setChecked(gFilingMarginLeft == 1);
  QAction* grid = connectItem("Raster3", "&Raster", [this] { Raster3Click(this); });
  grid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  grid->setChecked(gSnapToGrid == 1);
  QAction* rulers = connectItem("Lineal1", "&Lineal", [this] { Lineal1Click(this); });
  rulers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  connectItem("Fadenkreuz1", "&Fadenkreuz                 F6", [this] { Fadenkreuz1Click(this); })
      ->setChecked(gCrosshairOption == 1);
  connectItem("Referenzpunkt1", "Referenzpunkt", [this] { Referenzpunkt1Click(this); })
      ->setChecked(gShowReferencePoint == 1);
  connectItem("kar1", "&Kartesisch", [this] { CoordinateDisplayClick(1); });
  connectItem("polar1", "&Polar", [this] { CoordinateDisplayClick(2); });
  connectItem("Keine1", "K&eine", [this] { CoordinateDisplayClick(0); });
  connectItem("Grenangaben1", QString::fromUtf8("&Größenangaben"), [this] { Grenangaben1Click(this); })
      ->setChecked(gShowSizes == 1);

  // The hidden items that carry F6 and F7.
  QAction* crosshair = AddAction("Fadenkreuz2", "Fadenkreuz");
  // The "F6" in the caption of Fadenkreuz1 is mere text; the key is bound here, so it runs
  // Fadenkreuz2Click with its cursor clipping, while the menu item runs Fadenkreuz1Click.
  crosshair->setShortcut(QKeySequence(Qt::Key_F6));
  // A Qt shortcut works once its action belongs to a widget, so the window itself takes the
  // action.
  addAction(crosshair);
  connect(crosshair, &QAction::triggered, this, [this] { Fadenkreuz2Click(this); });
  QAction* guides = AddAction("Hilfslinie1", "Hilfslinie");
  guides->setShortcut(QKeySequence(Qt::Key_F7));
  addAction(guides);
  connect(guides, &QAction::triggered, this, [this] { Hilfslinie1Click(this); });
  // Ctrl+R and Ctrl+L work without the menu bar.
  addAction(grid);
  addAction(rulers);
}
