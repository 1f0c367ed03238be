// Stored views: the view record in and out of the program's state, the view
// tabs below the drawing area and the items of "Ansicht auf&rufen".
#include <QAction>
#include <QMenu>
#include <QTabBar>

#include "commands/layercommands.h"
#include "commands/sheets.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/selection.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/projektmanager_unit.h"
#include "mainwindow/storedviews.h"
#include "platform/numbers.h"
#include "settings/viewfit.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/layers.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "state/view.h"

namespace {

// The name alone marks a slot as used: a record in gViews counts only once gViewNames[n] is
// filled. Slots run from 1, and the range is tested before the array is read.
bool Defined(int n) { return n >= 1 && n <= kViewSlots && !gViewNames[n].empty(); }

// The menu item of view n under "Ansicht auf&rufen".
std::string ViewItemName(int n) {
  // The first three names don't follow the later pattern: view 2 gives "Ansicht1aufrufen2", view 4
  // gives "Ansicht4aufrufen1". Building and refreshing the items both look them up through here,
  // so the names must stay in step.
  switch (n) {
    case 1: return "Ansicht1aufrufen1";
    case 2: return "Ansicht1aufrufen2";
    case 3: return "Ansicht1aufrufen3";
    default: return "Ansicht" + std::to_string(n) + "aufrufen1";
  }
}

// setChecked emits toggled but not triggered, so a handler connected to triggered does not run
// when the mark merely follows the state.
void CheckViewItem(const char* name, bool on) {
  if (Fenster)
    if (QAction* a = Fenster->Action(name)) a->setChecked(on);
}

void Down(const char* name, bool on) {
  if (Fenster)
    if (TToolButton* b = Fenster->Button(name)) b->setChecked(on);
}

// A space of 1000 and a size of 400 give 300. A size larger than the space gives a negative edge:
// 400 and 1000 give -300.
int32_t Centred(int32_t space, int32_t size) {
  return static_cast<int32_t>(platform::Round(space / 2.0 - size / 2.0));
}

// The current sheet is put into the middle of the drawing space, and the
// drawing with every origin, view and sheet moves along.
void CentreCurrentSheet() {
  // dx and dy tell how far the sheet lies off its centred place, so everything moves by their
  // negative. With a left edge of 350, a space of 1000 and a width of 400, dx is 50 and all moves
  // 50 to the left.
  const double dx = gSheetLeft - Centred(gWorkspaceWidth, gSheetWidth);
  const double dy = gSheetTop - Centred(gWorkspaceHeight, gSheetHeight);
  if (dx == 0 && dy == 0) return;
  // The move works on the selection, so the user's own is put aside while the whole drawing is
  // selected, and brought back afterwards.
  SaveSelection();
  SelectAllObjects();
  MoveSelection(-dx, -dy);
  RestoreSelection();
  gUserOriginX -= dx;
  gUserOriginY -= dy;
  gGridOriginX -= dx;
  gGridOriginY -= dy;
  // Stored origins shift with the drawing, so that each defined view still shows the same part of
  // it.
  for (int v = 1; v <= kViewSlots; ++v) {
    if (!Defined(v)) continue;
    gViews[v].OriginX = static_cast<int32_t>(platform::Round(gViews[v].OriginX - dx));
    gViews[v].OriginY = static_cast<int32_t>(platform::Round(gViews[v].OriginY - dy));
  }
  for (int s = 1; s <= kSheetTableSize; ++s) {
    gSheets[s].Left = static_cast<int32_t>(platform::Round(gSheets[s].Left - dx));
    gSheets[s].Top = static_cast<int32_t>(platform::Round(gSheets[s].Top - dy));
  }
  getblatt();
}

}  // namespace

// The counterpart of ActivateView: a field added here must also be restored there. The name is not
// set here, so an unnamed slot stays undefined even after its record is filled.
void StoreCurrentView(int n) {
  if (n < 1 || n > kViewSlots) return;
  TViewRecord& v = gViews[n];
  v.OriginX = static_cast<int32_t>(platform::Round(gViewOriginX));
  v.OriginY = static_cast<int32_t>(platform::Round(gViewOriginY));
  v.Zoom = gZoom;
  v.ShowAreas = gShowFills;
  v.ShowHatches = gShowHatches;
  v.ShowTexts = gShowTexts;
  v.ShowDimensions = gShowDimensions;
  v.ShowRasterImages = gShowBitmaps;
  v.ShowGradients = gShowGradients;
  v.SheetBorderShown = gSheetBorderShown;
  v.ShowPenStyles = gShowPenWidthsAndColours;
  v.ShowConstructionLines = gShowConstructionLines;
  v.HighlightEditedDimensions = gHighlightEditedDimensions;
  v.SubstitutePlaceholders = gSubstitutePlaceholders;
  // The state counts layers and sublayers from 1, the record from 0: layer 64 goes into element
  // 63.
  for (int L = 1; L <= 64; ++L) {
    v.LayerShown[L - 1] = gLayerShown[L];
    for (int S = 1; S <= 64; ++S) v.SubLayerShown[L - 1][S - 1] = gSubLayerShown[L][S];
    v.ActiveSubLayer[L - 1] = gActiveSubLayer[L];
    v.SubLayerDisplayMode[L - 1] = gSubLayerDisplayMode[L];
  }
  v.LayerDisplayMode = gLayerDisplayMode;
  v.CurrentSubLayer = gCurrentSubLayer;
  v.CurrentLayer = gCurrentLayer;
  // A current sheet of 0 is stored as sheet 1, since activation accepts sheet numbers from 1 only.
  v.Sheet = static_cast<uint8_t>(gCurrentSheet == 0 ? 1 : gCurrentSheet);
  v.FilingMarginLeft = gFilingMarginLeft;
}

void ActivateView(uint8_t n) {
  gViewActivating = 1;
  // An empty slot leaves the whole state as it was; the flag must be taken back before returning,
  // or tab changes would stay without effect.
  if (!Defined(n)) {
    gViewActivating = 0;
    return;
  }
  // A tool in the middle of its input keeps its points where they lie in the
  // drawing, as on every other change of view.
  const TToolInputCarry carry = CarryToolInputToWorld();
  try {
    // This must stay a reference: CentreCurrentSheet may shift the origin in this very record, and
    // the shifted value is read further down.
    const TViewRecord& v = gViews[n];
    // Tabs are found by their data, since empty slots have no tab: with only views 2 and 5
    // defined, view 5 sits at index 2.
    if (Fenster && Fenster->ansichtencontrol)
      for (int t = 0; t < Fenster->ansichtencontrol->count(); ++t)
        if (Fenster->ansichtencontrol->tabData(t).toInt() == n)
          Fenster->ansichtencontrol->setCurrentIndex(t);
    gZoom = v.Zoom;
    UpdateScrollBars();

    gShowFills = v.ShowAreas;
    gShowHatches = v.ShowHatches;
    gShowTexts = v.ShowTexts;
    gShowDimensions = v.ShowDimensions;
    gShowBitmaps = v.ShowRasterImages;
    gShowGradients = v.ShowGradients;
    gSheetBorderShown = v.SheetBorderShown;
    gShowPenWidthsAndColours = v.ShowPenStyles;
    gShowConstructionLines = v.ShowConstructionLines;
    gHighlightEditedDimensions = v.HighlightEditedDimensions;
    gSubstitutePlaceholders = v.SubstitutePlaceholders;
    gFilingMarginLeft = v.FilingMarginLeft;
    CheckViewItem("Heftrand", gFilingMarginLeft == 1);

    for (int L = 1; L <= 64; ++L) {
      gLayerShown[L] = v.LayerShown[L - 1];
      for (int S = 1; S <= 64; ++S) gSubLayerShown[L][S] = v.SubLayerShown[L - 1][S - 1];
      // A sublayer without a name is not made active; the layer then keeps its present one.
      const uint8_t active = v.ActiveSubLayer[L - 1];
      if (active >= 1 && active <= 64 && !gSubLayerNames[L][active].empty())
        gActiveSubLayer[L] = active;
      gSubLayerDisplayMode[L] = v.SubLayerDisplayMode[L - 1];
    }
    gLayerDisplayMode = v.LayerDisplayMode;
    Down("SpeedButton74", gLayerDisplayMode == 0);
    Down("SpeedButton76", gLayerDisplayMode == 1);
    Down("SpeedButton75", gLayerDisplayMode == 2);

    // The sublayer is tested against the layer just taken over. If the stored layer has no name,
    // both current values stay.
    if (v.CurrentLayer >= 1 && v.CurrentLayer <= 64 && !gLayerNames[v.CurrentLayer].empty()) {
      gCurrentLayer = v.CurrentLayer;
      if (v.CurrentSubLayer >= 1 && v.CurrentSubLayer <= 64 &&
          !gSubLayerNames[gCurrentLayer][v.CurrentSubLayer].empty())
        gCurrentSubLayer = v.CurrentSubLayer;
    }

    // A stored sheet beyond gSheetCount is passed over: with three sheets, a view stored on sheet
    // 5 keeps the current sheet.
    if (gSheetCount > 1 && v.Sheet != gCurrentSheet && v.Sheet >= 1 && v.Sheet <= gSheetCount) {
      gCurrentSheet = v.Sheet;
      if (Fenster)
        for (int s = 1; s <= kSheetTableSize; ++s)
          if (QAction* item = Fenster->Action("Blatt" + std::to_string(s)))
            item->setChecked(s == gCurrentSheet);
      // getblatt follows the change of gCurrentSheet and comes before the centring, which reckons
      // with the current sheet's position and size.
      getblatt();
      CentreCurrentSheet();
    }

    // Read only after the centring, which may have moved the stored origin along with the drawing.
    gViewOriginX = v.OriginX;
    gViewOriginY = v.OriginY;

    const std::pair<const char*, uint8_t> marks[] = {
        {"Flchen1", gShowFills},          {"Schraffuren1", gShowHatches},
        {"Beschriftungen1", gShowTexts},  {"Vermaung1", gShowDimensions},
        {"Bitmaps1", gShowBitmaps},       {"Blattrand1", gSheetBorderShown},
        {"Heftrand", gFilingMarginLeft},  {"StiftbreitenFarben1", gShowPenWidthsAndColours},
        {"Hilfslinien2", gShowConstructionLines},
        {"EditierteVermaung1", gHighlightEditedDimensions},
        {"Farbverlufe1", gShowGradients}};
    for (const auto& [name, on] : marks) CheckViewItem(name, on == 1);
    // This mark runs the other way round: it is set while placeholders are not substituted.
    CheckViewItem("Projektdaten1", gSubstitutePlaceholders == 0);
    // gShowSymbols is not part of the view record; its button just shows the present state again.
    const std::pair<const char*, uint8_t> buttons[] = {
        {"ToolButton14", gShowFills},         {"ToolButton15", gShowHatches},
        {"ToolButton16", gShowTexts},         {"ToolButton17", gShowDimensions},
        {"ToolButton18", gShowBitmaps},       {"ToolButton19", gShowPenWidthsAndColours},
        {"ToolButton12", gShowConstructionLines}, {"ToolButton152", gShowGradients},
        {"ToolButton84", gShowSymbols}};
    for (const auto& [name, on] : buttons) Down(name, on == 1);

    RefreshLayerCombo();
    RefreshSubLayerCombo();
    CarryToolInputBack(carry);
    // The scroll bars follow the view's origin before the one redraw.
    UpdateScrollBars();
    if (Fenster) Fenster->Figurzeichnen();
  } catch (...) {
  }
  // Reached after an exception too, so that the tabs react again.
  gViewActivating = 0;
}

// Emptying the name frees the slot; the record stays but is no longer used. Tabs and menu items
// follow only at the next RefreshViewTabs.
void ClearViewDescription(int n) {
  if (n >= 1 && n <= kViewSlots) gViewNames[n].clear();
}

void ClearStoredViews() {
  for (int n = 1; n <= kViewSlots; ++n) ClearViewDescription(n);
  RefreshViewTabs();
}

void RefreshViewTabs() {
  TFenster* w = Fenster;
  if (!w || !w->ansichtencontrol) return;
  QTabBar* tabs = w->ansichtencontrol;
  QWidget* panel = w->Control("Ansichtenpanel");
  {
    // Rebuilding the tabs activates no view.
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0) tabs->removeTab(0);
    // The first tab carries 0, which stands for no stored view, so choosing it activates nothing.
    tabs->addTab(QStringLiteral("Freie Ansicht"));
    tabs->setTabData(0, 0);
    for (int n = 1; n <= kViewSlots; ++n) {
      if (!Defined(n)) continue;
      const int t = tabs->addTab(QString::fromStdString(gViewNames[n]));
      tabs->setTabData(t, n);
    }
    tabs->setCurrentIndex(0);
  }
  // Showing or hiding the panel lays the window out anew.
  if (panel) panel->setVisible(tabs->count() > 1);
  // The items exist for every slot; only text and visibility change. Hiding an item also puts its
  // shortcut out of use.
  for (int n = 1; n <= kViewSlots; ++n)
    if (QAction* item = w->Action(ViewItemName(n))) {
      item->setText(QString::fromStdString(Defined(n) ? gViewNames[n]
                                                      : "Ansicht " + std::to_string(n) + " aufrufen"));
      item->setVisible(Defined(n));
    }
}

// ---------------------------------------------------------------------------
// The window's side

void TFenster::BuildViewCommands() {
  // The dialog is a window of its own (kept above the main window), made
  // once and freed with the main window.
  auto* dialog = new TProjektmanager(nullptr);
  Projektmanager = dialog;
  // The dialog has no parent, so Qt does not free it with the window. The QPointer turns null if
  // the dialog has gone before, and deleting null does nothing.
  connect(this, &QObject::destroyed, [kept = QPointer<TProjektmanager>(dialog)] { delete kept.data(); });
  QAction* define = AddAction("Ansichtmerken1", "Ansicht &definieren...");
  define->setCheckable(true);
  connect(define, &QAction::triggered, this, [this] { Ansichtmerken1Click(this); });
  QAction* call = AddAction("Ansichtaufrufen1", "Ansicht auf&rufen");
  auto* menu = new QMenu(this);
  menu->setObjectName("AnsichtaufrufenMenu");
  call->setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this] {
    if (IsContextHelpMode()) {
      ShowHelpTopic(10701);
      EndContextHelpMode();
    }
  });
  for (int n = 1; n <= kViewSlots; ++n) {
    QAction* item = AddAction(ViewItemName(n), QString("Ansicht %1 aufrufen").arg(n));
    // Views 1 to 12 get Shift+F1 to Shift+F12, so view 3 is on Shift+F3; later ones have no key.
    if (n <= 12) item->setShortcut(QKeySequence(Qt::SHIFT | (Qt::Key_F1 + n - 1)));
    item->setVisible(false);
    menu->addAction(item);
    // The shortcuts work while the menu is not open.
    addAction(item);
    connect(item, &QAction::triggered, this, [n] { ActivateView(static_cast<uint8_t>(n)); });
  }
  connect(ansichtencontrol, &QTabBar::currentChanged, this, [this] { ansichtencontrolChange(this); });
}

void TFenster::Ansichtmerken1Click(QObject*) {
  if (IsContextHelpMode()) {
    ShowHelpTopic(525);
    EndContextHelpMode();
    return;
  }
  // A click toggles a checkable item, so a second click would take the mark away; it is set again
  // here.
  if (QAction* item = Action("Ansichtmerken1")) item->setChecked(true);
  Projektmanager->show();
  Projektmanager->raise();
}

void TFenster::ansichtencontrolChange(QObject*) {
  // An activation selects its own tab; that selection activates nothing more.
  if (gViewActivating) return;
  const int t = ansichtencontrol->currentIndex();
  // Index 0 is the free view and -1 means no tab at all; both give 0 and activate nothing.
  const int n = t >= 1 ? ansichtencontrol->tabData(t).toInt() : 0;
  if (n >= 1 && Defined(n)) ActivateView(static_cast<uint8_t>(n));
}

// The leading :: picks the free function; without it the method would call itself without end.
void TFenster::ClearStoredViews() { ::ClearStoredViews(); }
