// The menu bar: every item with its caption, shortcut and enabled state in
// the selection states, the file commands run from their items (new, save as,
// close, open from the recent list), the save question, undo and redo from
// items, buttons and keys, and the checked lookups by name.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <QMenu>
#include <QMenuBar>

#include "commands/filecommands.h"
#include "files/drawingfile.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "mainwindow/attributecontrols.h"
#include "platform/filedialog.h"
#include "render/titleblock.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/files.h"
#include "state/window.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

// The enabled state of an item in the three selection states, in this
// order: nothing selected, one group selected, two single objects selected.
// A hidden item counts as disabled.
struct ItemExpectation {
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* enabled;  // "1"/"0" per state
  bool visible;
};

// The kind items of the four kind submenus, by the stem of their names.
const char* const kKindStems[] = {"Hilfslinien", "Linien", "KreiseEllipsen", "SplinesBezierkurven",
                                  "Texte", "Bemaungen", "Bitmaps", "Fllungen", "Metafiles",
                                  "Verlufe", "Schraffuren", "Texturen", "Transparenzen", "Flchen"};
const char* const kKindCaptions[] = {"&Hilfslinien", "&Linien", "&Kreise && Ellipsen",
                                     "S&plines && Bezíerkurven", "&Texte", "&Bemaßungen",
                                     "B&itmaps", "F&üllungen", "&Metafiles", "&Verläufe",
                                     "&Schraffuren", "Te&xturen", "T&ransparenzen", "&Flächen"};

std::vector<ItemExpectation> Expectations() {
  std::vector<ItemExpectation> items = {
      {"Datei1", "&Datei", "", "111", true},
      {"Neu1", "&Neue Zeichnung ", "Ctrl+N", "111", true},
      {"ffnen1", "Zeichnung &öffnen...", "Ctrl+O", "111", true},
      {"PlanSchlieen1", "Zeichnung sch&ließen", "", "000", false},
      {"Zuladen1", "Zuladen...", "", "111", true},
      {"Importieren1", "&Importieren", "", "111", true},
      {"DXFDateien1", "&Grafiken...", "", "111", true},
      {"DXF3", "&DXF...", "", "111", true},
      {"DXFDWGalsBild1", "DXF/DWG als Bild...", "", "111", true},
      {"HPGLPlotdatei1", "HPGL-Plotdateien...", "", "111", true},
      {"SVG1", "SVG...", "", "111", true},
      {"Scannen1", "&TWAIN...", "", "111", true},
      {"Scannerauswhlen1", "TWAIN &Quelle auswählen...", "", "111", true},
      {"DXFDWG1", "DXF/DWG...", "", "000", false},
      {"Importalt1", "Import alt", "", "000", false},
      {"OrlekQZVFormat1", "&Orlek (QZV-Format)...", "", "111", true},
      {"OrlekSchriftfeld1", "Orlek Schriftfeld...", "", "111", true},
      {"Exportieren1", "E&xportieren als", "", "111", true},
      {"DXF2", "&DXF...", "", "111", true},
      {"WMF3", "&Windows Metafile...", "", "111", true},
      {"Qzvexport", "QZV...", "", "111", true},
      {"Pla1", "Plan...", "", "111", true},
      {"DXFimportieren1", "DXF importieren...", "", "000", false},
      {"DXFexportieren1", "DXF exportieren...", "", "000", false},
      {"Sichern1", "Zeichnung &speichern", "Ctrl+S", "000", true},
      {"Sichernunter1", "Zeichnung speichern &unter...", "", "111", true},
      {"Projektoptionen1", "&Zeichnungsoptionen...", "", "111", true},
      {"Projektdatenbearbeiten1", "Zeichnungsin&formationen...", "Ctrl+I", "111", true},
      {"Drucken1", "&Drucken...", "Ctrl+P", "111", true},
      {"Angepastdrucken1", "An&gepasst drucken...", "", "111", true},
      {"AlsBildSpeichern1", "&Als Bild oder für's Web speichern...", "", "111", true},
      {"DruckerInstallation1", "Drucker &einrichten...", "", "111", true},
      {"Datei11", "Datei1", "", "000", false},
      {"Datei21", "Datei2", "", "000", false},
      {"Datei31", "Datei3", "", "000", false},
      {"Datei41", "Datei4", "", "000", false},
      {"Datei51", "Datei5", "", "000", false},
      {"Datei61", "Datei6", "", "000", false},
      {"Beenden1", "&Beenden", "Alt+F4", "111", true},
      {"Bearbeiten1", "&Bearbeiten", "", "111", true},
      {"Undo1", "&Undo", "Ctrl+Z", "111", true},
      {"Redo1", "&Redo", "Ctrl+Y", "000", true},
      {"Ausschneiden1", "&Ausschneiden", "Ctrl+X", "011", true},
      {"Kopieren1", "&Kopieren", "Ctrl+C", "011", true},
      // Follows the clipboard's content, which the status timer looks at.
      {"Einfgen1", "&Einfügen", "Ctrl+V", "???", true},
      {"MarkiertenBereich1", "&Löschen", "Del", "011", true},
      {"Lschenaller1", "Löschen aller sichtbaren", "", "111", true},
      {"Lschenallerdoppelten1", "Löschen aller doppelten", "", "111", true},
      // Follow the kinds present in the drawing, which the status timer looks at.
      {"DoppeltenLinien1", "&Linien...", "", "???", true},
      {"DoppeltenKreiseEllipsen1", "&Kreise && Ellipsen...", "", "???", true},
      {"DoppeltenPolygone1", "&Polygone...", "", "111", true},
      {"IdentischenObjekte1", "&Identischen Objekte", "", "000", false},
      {"Duplizieren1", "D&uplizieren....", "Ctrl+D", "011", true},
      {"Aufreihen1", "&Mehrfachkopie", "", "011", true},
      {"Linear1", "&Linear...", "", "111", true},
      {"Matrix1", "&Matrix...", "", "111", true},
      {"Radial1", "&Radial...", "", "111", true},
      {"Rotieren2", "R&otation...", "", "111", true},
      {"Ordnen1", "&Ordnen", "", "011", true},
      {"Nachvornebringen1", "Nach &vorne bringen", "", "111", true},
      {"Nachhintenbringen1", "Nach &hinten bringen", "", "111", true},
      {"Ausrichten1", "Au&srichten", "", "011", true},
      {"Links1", "&Links", "", "111", true},
      {"Oben1", "&Oben", "", "111", true},
      {"Rechts1", "&Rechts", "", "111", true},
      {"Unten1", "&Unten", "", "111", true},
      {"horizontalzentriert1", "&Horizontal zentriert", "", "111", true},
      {"vertikalzentriert1", "&Vertikal zentriert", "", "111", true},
      {"UmMittelpunktzentriert1", "Um den &Mittelpunkt zentriert", "", "111", true},
      {"Spiegeln1", "S&piegeln", "", "011", true},
      {"MitKopie1", "&Mit Kopie", "", "111", true},
      {"OhneKopie1", "&Ohne Kopie", "", "111", true},
      {"Drehen1", "&Drehen", "", "011", true},
      {"Gruppieren2", "Gruppieren", "Ctrl+G", "001", true},
      {"Gruppeauflsen2", "Gruppe auflösen", "", "010", true},
      {"GruppeauflseninklUntergruppen2", "Gruppe auflösen inkl. Untergruppen", "", "010", true},
      {"Fixieren1", "&Fixieren", "", "011", true},
      {"Fixierunglsen1", "Fixierung auf&heben", "", "111", true},
      {"Farbesuchen1", "Farbe aus&wählen", "", "111", true},
      {"Eigenschaftenauswhlen1", "&Eigenschaften auswählen ", "", "111", true},
      {"Farben1", "Farben bearbeiten", "", "011", true},
      {"Helligkeit1", "Helligkeit", "", "111", true},
      {"N103", "-10%", "", "111", true},
      {"N110", "-1%", "", "111", true},
      {"N111", "+1%", "", "111", true},
      {"N102", "+10%", "", "111", true},
      {"Farbton1", "Farbton", "", "111", true},
      {"N104", "-10%", "", "111", true},
      {"N112", "-1%", "", "111", true},
      {"N113", "+1%", "", "111", true},
      {"N105", "+10%", "", "111", true},
      {"Reinheit1", "Reinheit", "", "111", true},
      {"N106", "-10%", "", "111", true},
      {"N114", "-1%", "", "111", true},
      {"N115", "+1%", "", "111", true},
      {"N107", "+10%", "", "111", true},
      {"Rotanteil1", "Rotanteil", "", "111", true},
      {"N108", "-10%", "", "111", true},
      {"N116", "-1%", "", "111", true},
      {"N117", "+1%", "", "111", true},
      {"N109", "+10%", "", "111", true},
      {"Grnanteil1", "Grünanteil", "", "111", true},
      {"N1051", "-10%", "", "111", true},
      {"N118", "-1%", "", "111", true},
      {"N119", "+1%", "", "111", true},
      {"N1010", "+10%", "", "111", true},
      {"Blauanteil1", "Blauanteil", "", "111", true},
      {"N1011", "-10%", "", "111", true},
      {"N120", "-1%", "", "111", true},
      {"N121", "+1%", "", "111", true},
      {"N1012", "+10%", "", "111", true},
      {"Eigenschaftenersetzen1", "Eigenschaften ersetzen...", "", "011", true},
      {"Auswahl1", "Auswahl", "", "111", true},
      {"Alles1", "&Alles", "Ctrl+A", "111", true},
      {"Auswahlaufheben1", "Auswahl auf&heben", "Ctrl+E", "011", true},
      {"Auswahlumkehren1", "Auswahl &umkehren", "Ctrl+U", "111", true},
      {"AktiverPlanteil1", "Aktive &Ebene", "", "111", true},
      {"AktiveEbene2", "A&ktive Unterebene", "", "000", false},  // hidden with the other sub-layer controls until sub-layers are shown
      {"Gruppe1", "&Gruppe...", "", "111", true},
      {"Auswahlaller1", "A&uswahl aller sichtbaren", "", "111", true},
      {"Wnde1", "&Wände", "", "???", true},
      {"Fenster1", "F&enster", "", "???", true},
      {"Tren1", "Türe&n", "", "???", true},
      {"AuswahlnachEigenschaft1", "Auswahl nach Eigenschaft", "", "111", true},
      {"AktuelleFarbe1", "Aktuelle Farbe", "", "111", true},
      {"AktuellerStift1", "Aktueller Stift", "", "111", true},
      {"AktuellerLinienstil1", "Aktueller Linienstil", "", "111", true},
      {"Auswahlaufhebenfralle1", "Auswahl aufheben für alle", "", "011", true},
      {"Auswahlaufhebenauerfralle1", "Auswahl aufheben außer für alle", "", "011", true},
      {"Test1", "Test", "", "000", false},
      {"NchstesObjektsuchen2", "Nächstes Objekt suchen", "F9", "111", true},
      {"Debugger1", "Debugger", "Ctrl+Shift+F7", "111", true},
      {"AlternativeDruckroutineeinschalten1", "Alternative Druckroutine einschalten", "Ctrl+Shift+F1", "111", true},
      {"Hilfe", "&Hilfe", "", "111", true},
      {"Hilfethemen1", "&Hilfethemen...", "", "111", true},
      {"Tastenbelegung1", "&Tastenbelegung...", "", "111", true},
      {"NeuesindieserVersion1", "&Neues in dieser Version...", "", "111", true},
      {"Zeichnungsstatistik1", "Zeichnungsstatistik...", "", "111", true},
      {"Info1", "&Info...", "", "111", true},
  };
  static std::vector<std::string> names;
  names.clear();
  names.reserve(64);
  for (const char* prefix : {"Sichtbar", "Aufheben", "Ausser", "Loeschen"})
    for (int k = 0; k < 14; ++k) {
      names.push_back(std::string(prefix) + kKindStems[k] + "1");
      const char* caption = kKindCaptions[k];
      if (std::string(prefix) == "Ausser" && k == 3) caption = "S&plines && Bézierkurven";
      if (std::string(prefix) == "Ausser" && k == 10) caption = "&Schaffuren";
      const bool ctrlQ = std::string(prefix) == "Loeschen" && k == 0;
      items.push_back({names.back().c_str(), caption, ctrlQ ? "Ctrl+Q" : "", "111", true});
    }
  return items;
}

// Every action of the menu bar, separators left out, submenus included.
void CollectActions(QMenu* menu, std::vector<QAction*>& out) {
  out.push_back(menu->menuAction());
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu())
      CollectActions(a->menu(), out);
    else
      out.push_back(a);
  }
}

class MenuBarTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // No real file dialog ever opens: unanswered ones are cancelled.
    AnswerFileDialogs({});
  }
  void TearDown() override {
    platform::SetFileDialogResponder(nullptr);
    gRecentFiles.clear();
    gTitleBlockTodayOverride = QDate();
    gMoveLayerMode = 0;
    MainWindowTest::TearDown();
  }

  static int32_t Line(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    EXPECT_TRUE(AddLine(gCurrentColour, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t Existing() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
  // Answers the next file dialogs with these names ("" cancels).
  void AnswerFileDialogs(std::vector<std::string> answers) {
    fileAnswers = std::move(answers);
    platform::SetFileDialogResponder([this](const platform::FileDialogRequest& r, std::string& chosen) {
      fileRequests.push_back(r);
      if (fileAnswers.empty()) return false;
      chosen = fileAnswers.front();
      fileAnswers.erase(fileAnswers.begin());
      return !chosen.empty();
    });
  }
  std::vector<std::string> fileAnswers;
  std::vector<platform::FileDialogRequest> fileRequests;
};

TEST_F(MenuBarTest, EveryItemHasItsCaptionShortcutAndStateInThreeSelectionStates) {
  TFenster& w = Start();
  // Two loose lines and a group of two.
  const int32_t a = Line(0, 0, 100, 0);
  const int32_t b = Line(0, 50, 100, 50);
  const int32_t c = Line(0, 100, 100, 100);
  const int32_t d = Line(0, 150, 100, 150);
  SetSelected(c, 1);
  SetSelected(d, 1);
  gSelectionPresent = 1;
  CopySelectionForUndo();
  ComputeSelectionExtents();
  GroupSelection();
  DeselectAll();

  // The menus of this table; the layer, sub-layer and sheet menus have their own test.
  std::vector<QAction*> actions;
  for (QAction* top : w.menuBar()->actions())
    if (std::string ours[] = {"Datei1", "Bearbeiten1", "Auswahl1", "Test1", "Hilfe"};
        std::find(std::begin(ours), std::end(ours), top->objectName().toStdString()) != std::end(ours))
      CollectActions(top->menu(), actions);
  // "&Hilfe" stays last.
  EXPECT_EQ(w.menuBar()->actions().back()->objectName(), "Hilfe");
  const std::vector<ItemExpectation> items = Expectations();
  // No item without a row, no row without an item.
  EXPECT_EQ(actions.size(), items.size());
  for (QAction* action : actions) {
    const std::string name = action->objectName().toStdString();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                            [&](const ItemExpectation& e) { return name == e.name; }))
        << "item without a row: " << name;
  }

  auto select = [&](int state) {
    DeselectAll();
    if (state == 1) {
      for (int32_t i = 1; i <= gObjectCount; ++i)
        if (ObjectExists(i) && i != a && i != b) SetSelected(i, 1);
      gSelectionPresent = 1;
      ComputeSelectionExtents();
    } else if (state == 2) {
      SetSelected(a, 1);
      SetSelected(b, 1);
      gSelectionPresent = 1;
      ComputeSelectionExtents();
    }
  };
  for (int state = 0; state < 3; ++state) {
    select(state);
    for (const ItemExpectation& e : items) {
      QAction& item = w.CheckedAction(e.name);
      if (state == 0) {
        EXPECT_EQ(item.text().toStdString(), e.caption) << e.name;
        EXPECT_EQ(item.shortcut().toString(QKeySequence::PortableText).toStdString(), e.shortcut)
            << e.name;
        EXPECT_EQ(item.isVisible(), e.visible) << e.name;
      }
      // "?": the item follows the kinds present in the drawing (walls, windows,
      // doors), which the status timer refreshes; its own test covers it.
      if (e.enabled[state] != '?') {
        EXPECT_EQ(item.isEnabled(), e.enabled[state] == '1') << e.name << " in state " << state;
      }
    }
  }
  // "Kontexthilfe" is a key of the window alone.
  EXPECT_EQ(w.CheckedAction("Kontexthilfe1").shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(w.actions().contains(&w.CheckedAction("Kontexthilfe1")));
  // The keys work while the menus are closed: every item with a key sits on the window too.
  for (const ItemExpectation& e : items) {
    if (e.shortcut[0] == '\0') continue;
    EXPECT_TRUE(w.actions().contains(&w.CheckedAction(e.name))) << e.name;
  }
}

TEST_F(MenuBarTest, TheFrameOfALayerMoveLeavesDeleteAmongTheEditCommands) {
  TFenster& w = Start();
  const int32_t a = Line(0, 0, 100, 0);
  const int32_t b = Line(0, 50, 100, 50);
  SetSelected(a, 1);
  SetSelected(b, 1);
  gSelectionPresent = 1;
  gMoveLayerMode = 1;
  w.bereichsfunktionen_aktiv();
  const std::pair<const char*, bool> states[] = {
      {"MarkiertenBereich1", true}, {"Auswahlumkehren1", true}, {"Duplizieren1", false},
      {"Ordnen1", false},           {"Ausrichten1", false},     {"Gruppieren2", false},
      {"Gruppeauflsen2", false},    {"Drehen1", false},         {"Spiegeln1", false},
      {"Fixieren1", false},         {"Auswahlaufheben1", false}};
  for (const auto& [name, enabled] : states) EXPECT_EQ(w.CheckedAction(name).isEnabled(), enabled) << name;
  // The transform buttons of the edit panel stay on.
  EXPECT_TRUE(w.CheckedButton("Toolbutton77").isEnabled());

  // Partly marked objects moving along switch the area commands off, but not "&Drehen".
  gMoveLayerMode = 0;
  gMovePartlyMarked = 1;
  w.bereichsfunktionen_aktiv();
  for (const char* name : {"MarkiertenBereich1", "Duplizieren1", "Gruppieren2", "Spiegeln1"})
    EXPECT_FALSE(w.CheckedAction(name).isEnabled()) << name;
  EXPECT_TRUE(w.CheckedAction("Drehen1").isEnabled());
  gMovePartlyMarked = 0;
}

// In help mode an item of "Löschen aller sichtbaren" shows the help's
// contents and deletes nothing; afterwards it deletes as always.
TEST_F(MenuBarTest, DeletingAllVisibleOfAKindShowsTheHelpInHelpMode) {
  TFenster& w = Start();
  const int32_t line = Line(0, 0, 100, 0);
  gLastHelpTopic = 0;
  w.CheckedButton("ToolButton50").click();  // "Kontextsensitive Hilfe"
  ASSERT_TRUE(IsContextHelpMode());
  w.CheckedAction("LoeschenLinien1").trigger();
  EXPECT_EQ(gLastHelpTopic, 1);
  EXPECT_FALSE(IsContextHelpMode());
  EXPECT_TRUE(ObjectExists(line));
  w.CheckedAction("LoeschenLinien1").trigger();
  EXPECT_FALSE(ObjectExists(line));
}

TEST_F(MenuBarTest, ClipboardButtonsAngleButtonsAndStyleBoxesFollowTheSelection) {
  TFenster& w = Start();
  auto enabled = [&w](const char* name) { return w.Control(name)->isEnabled(); };
  auto* angle = qobject_cast<QLineEdit*>(w.Control("FSpinEdit11"));
  auto* penBox = qobject_cast<QComboBox*>(w.Control("ComboBox12"));
  auto* styleBox = qobject_cast<QComboBox*>(w.Control("ComboBox13"));
  ASSERT_TRUE(angle && penBox && styleBox);
  // Nothing selected: the file tool bar's cut and copy buttons are off.
  EXPECT_FALSE(enabled("ToolButton138"));
  EXPECT_FALSE(enabled("ToolButton139"));

  gCurrentPen = 3;
  gCurrentLineStyle = 71;
  const int32_t a = Line(0, 0, 100, 0);
  gCurrentPen = 1;
  gCurrentLineStyle = 1;
  const int32_t b = Line(0, 50, 100, 50);
  SetSelected(a, 1);
  SetSelected(b, 1);
  gSelectionPresent = 1;
  penBox->setCurrentIndex(2);
  ComputeSelectionExtents();
  EXPECT_TRUE(enabled("ToolButton138"));
  EXPECT_TRUE(enabled("ToolButton139"));
  EXPECT_TRUE(enabled("SpeedButton16"));
  EXPECT_FALSE(angle->isReadOnly());
  // An area shows no pen or style of its own, also once the selection tool
  // is armed after the marking, as a paste does.
  EXPECT_EQ(penBox->currentIndex(), -1);
  EXPECT_EQ(styleBox->currentIndex(), -1);
  w.pfeilaktiv();
  EXPECT_EQ(penBox->currentIndex(), -1);

  // A metafile among the selection, or partly marked objects moving along:
  // no clipboard buttons and no quick angles, the angle field read-only.
  for (uint8_t* flag : {&gMetafileSelected, &gMovePartlyMarked}) {
    *flag = 1;
    w.bereichsfunktionen_aktiv();
    for (const char* name : {"ToolButton138", "ToolButton139", "SpeedButton16", "SpeedButton17",
                             "SpeedButton18", "SpeedButton19"})
      EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(angle->isReadOnly());
    EXPECT_TRUE(w.CheckedAction("Drehen1").isEnabled());
    *flag = 0;
    w.bereichsfunktionen_aktiv();
    EXPECT_TRUE(enabled("ToolButton138"));
    EXPECT_TRUE(enabled("SpeedButton19"));
    EXPECT_FALSE(angle->isReadOnly());
  }

  // The frame of a layer move keeps cut and copy on the buttons too.
  gMoveLayerMode = 1;
  w.bereichsfunktionen_aktiv();
  EXPECT_TRUE(enabled("ToolButton138"));
  EXPECT_TRUE(enabled("ToolButton139"));
  gMoveLayerMode = 0;

  // One object alone: the boxes show its pen and its style; a metafile keeps
  // it from being cut by the buttons.
  gCurrentObject = a;
  w.einzelelementfunktionen_aktiv();
  EXPECT_EQ(penBox->currentIndex(), 3);
  EXPECT_EQ(SelectionBoxStyle(styleBox->currentIndex()), 71);
  w.pfeilaktiv();
  EXPECT_EQ(penBox->currentIndex(), 3);
  EXPECT_TRUE(enabled("ToolButton138"));
  gMetafileSelected = 1;
  w.einzelelementfunktionen_aktiv();
  EXPECT_FALSE(enabled("ToolButton138"));
  EXPECT_FALSE(enabled("ToolButton139"));
  gMetafileSelected = 0;
  // A text alone has no pen and no line style: the boxes name none.
  ASSERT_TRUE(AddText("Kelvora", "Arial", 10, 10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  StampNewObject(gObjectCount);
  gCurrentObject = gObjectCount;
  w.einzelelementfunktionen_aktiv();
  EXPECT_EQ(penBox->currentIndex(), -1);
  EXPECT_EQ(styleBox->currentIndex(), -1);
  w.einzelelementfunktionen_inaktiv();
  EXPECT_FALSE(enabled("ToolButton138"));
}

TEST_F(MenuBarTest, NewDrawSaveAsCloseAndOpenFromTheRecentList) {
  TFenster& w = Start();
  gTitleBlockTodayOverride = QDate(2026, 3, 4);
  gDrawingChanged = 0;
  // An unchanged drawing: no question, and the date goes into "$ProjDatum".
  w.CheckedAction("Neu1").trigger();
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(gTitleBlockTable[10][1], "04.03.2026");
  EXPECT_EQ(gTitleBlockTable[10][0], "$ProjDatum");

  Line(10, 10, 200, 10);
  EXPECT_EQ(gDrawingChanged, 1);
  const std::string file = TestProgramFolder() + "erste.KRZ";
  QFile::remove(QString::fromStdString(file));
  AnswerFileDialogs({file});
  // "Zeichnung &speichern" of a new drawing asks for a name.
  EXPECT_FALSE(w.CheckedAction("Sichern1").isEnabled());
  w.CheckedAction("Sichernunter1").trigger();
  ASSERT_EQ(fileRequests.size(), 1u);
  EXPECT_TRUE(fileRequests[0].save);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
  EXPECT_TRUE(w.CheckedAction("Sichern1").isEnabled());
  EXPECT_EQ(gDrawingChanged, 0);
  QAction& recent = w.CheckedAction("Datei11");
  EXPECT_TRUE(recent.isVisible());
  EXPECT_EQ(recent.text().toStdString(), file);
  EXPECT_TRUE(w.CheckedAction("N2").isVisible());

  // Closing an unchanged drawing asks nothing and leaves a new, empty one.
  w.CheckedAction("PlanSchlieen1").trigger();
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Existing(), 0);
  EXPECT_FALSE(w.CheckedAction("Sichern1").isEnabled());

  w.CheckedAction("Datei11").trigger();
  EXPECT_EQ(Existing(), 1);
  EXPECT_EQ(gSaveDialogFileName, file);
  EXPECT_TRUE(w.CheckedAction("Sichern1").isEnabled());
  EXPECT_FALSE(w.CheckedAction("Undo1").isEnabled());
}

TEST_F(MenuBarTest, TheSaveQuestionKeepsTheDrawingOnCancelAndOnACancelledSaveAs) {
  TFenster& w = Start();
  Line(10, 10, 200, 10);
  const std::string autosave = TestProgramFolder() + "x_autosave.KRZ";
  QFile f(QString::fromStdString(autosave));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  gLastAutosaveFile = autosave;
  WriteTestSetting("Speichern", "Autosave loeschen", "1");

  struct Case {
    const char* item;
    platform::MsgResult answer;
  } cases[] = {{"PlanSchlieen1", platform::MsgResult::Cancel},
               {"ffnen1", platform::MsgResult::Cancel},
               {"Neu1", platform::MsgResult::Cancel},
               // Yes, but the name dialog is cancelled: the drawing was not saved.
               {"PlanSchlieen1", platform::MsgResult::Yes},
               {"Neu1", platform::MsgResult::Yes}};
  for (const Case& c : cases) {
    messages.Clear();
    AnswerFileDialogs({""});
    messages.Answer(c.answer);
    w.CheckedAction(c.item).trigger();
    ASSERT_EQ(messages.Messages().size(), 1u) << c.item;
    EXPECT_EQ(messages.Messages()[0].text, "Wollen Sie die aktuelle Zeichnung jetzt speichern?");
    EXPECT_EQ(messages.Messages()[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(Existing(), 1) << c.item;
    EXPECT_EQ(gDrawingChanged, 1) << c.item;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(autosave))) << c.item;
  }
  // No: the drawing is discarded without a second question, the autosave copy with it.
  messages.Clear();
  messages.Answer(platform::MsgResult::No);
  w.CheckedAction("PlanSchlieen1").trigger();
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(Existing(), 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(autosave)));
  gLastAutosaveFile.clear();
}

// A cancelled "Zuladen" adds nothing and leaves the drawing unchanged.
TEST_F(MenuBarTest, AddingAsksForADrawingAndACancelChangesNothing) {
  TFenster& w = Start();
  AnswerFileDialogs({""});
  w.CheckedAction("Zuladen1").trigger();
  ASSERT_EQ(fileRequests.size(), 1u);
  EXPECT_EQ(fileRequests[0].title, "Zuladen");
  EXPECT_EQ(fileRequests[0].filter, "Zeichnungen (*.KRZ)|*.KRZ");
  EXPECT_EQ(gDrawingChanged, 0);
  EXPECT_EQ(gAddingDrawing, 0);
}

TEST_F(MenuBarTest, RecentListTakesTheNewSpellingAndShowsItsItems) {
  TFenster& w = Start();
  using List = std::vector<std::string>;
  gRecentFiles = {"/p/a", "/p/B.KRZ", "/p/c", "", "", ""};
  ringspeicher("/p/b.krz");
  EXPECT_EQ(gRecentFiles, (List{"/p/b.krz", "/p/a", "/p/c", "", "", ""}));
  for (const char* name : {"/p/d", "/p/e", "/p/f", "/p/g"}) ringspeicher(name);
  EXPECT_EQ(gRecentFiles, (List{"/p/g", "/p/f", "/p/e", "/p/d", "/p/b.krz", "/p/a"}));
  // Case differences outside A to Z make another name.
  ringspeicher("/p/\xc3\x84.krz");
  ringspeicher("/p/\xc3\xa4.krz");
  EXPECT_EQ(gRecentFiles[0], "/p/\xc3\xa4.krz");
  EXPECT_EQ(gRecentFiles[1], "/p/\xc3\x84.krz");
  for (int k = 1; k <= 6; ++k) {
    QAction& item = w.CheckedAction("Datei" + std::to_string(k) + "1");
    EXPECT_TRUE(item.isVisible()) << k;
    EXPECT_EQ(item.text().toStdString(), gRecentFiles[static_cast<size_t>(k - 1)]) << k;
  }
}

TEST_F(MenuBarTest, UndoAndRedoRunFromTheirItemsButtonsAndKeys) {
  TFenster& w = Start();
  Line(10, 10, 200, 10);
  Line(10, 50, 200, 50);
  ASSERT_EQ(Existing(), 2);
  struct Way {
    const char* what;
    std::function<void()> undo, redo;
  } ways[] = {
      {"items", [&] { w.CheckedAction("Undo1").trigger(); }, [&] { w.CheckedAction("Redo1").trigger(); }},
      {"buttons", [&] { w.CheckedButton("ToolButton21").click(); },
       [&] { w.CheckedButton("ToolButton22").click(); }},
  };
  for (const Way& way : ways) {
    way.undo();
    EXPECT_EQ(Existing(), 1) << way.what;
    EXPECT_TRUE(w.CheckedAction("Redo1").isEnabled()) << way.what;
    way.redo();
    EXPECT_EQ(Existing(), 2) << way.what;
  }
  EXPECT_EQ(w.CheckedButton("ToolButton21").toolTip().toStdString(), "Schritt zurück");
  EXPECT_EQ(w.CheckedButton("ToolButton22").toolTip().toStdString(), "Schritt vor");
  // The keys: Ctrl+Z and Ctrl+Y are the items' shortcuts on the window.
  EXPECT_EQ(w.CheckedAction("Undo1").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(w.CheckedAction("Redo1").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_TRUE(w.actions().contains(&w.CheckedAction("Undo1")));

  // In context-help mode the button shows its topic and leaves the mode on.
  w.CheckedButton("ToolButton50").setChecked(true);
  w.CheckedButton("ToolButton21").click();
  EXPECT_EQ(gLastHelpTopic, 10201);
  EXPECT_TRUE(IsContextHelpMode());
  EXPECT_EQ(Existing(), 2);
  // The menu item shows it and ends the mode.
  gLastHelpTopic = 0;
  w.CheckedAction("Undo1").trigger();
  EXPECT_EQ(gLastHelpTopic, 10201);
  EXPECT_FALSE(IsContextHelpMode());
  EXPECT_EQ(Existing(), 2);
}

// A debug build stops at a missing name; a release build names it on stderr
// and goes on with a stand-in that belongs to nothing.
TEST_F(MenuBarTest, ALookupOfAMissingNameStops) {
  TFenster& w = Start();
  const struct {
    std::function<QObject&()> lookup;
    const char* said;
  } cases[] = {
      {[&]() -> QObject& { return w.CheckedAction("KeinMenuepunkt"); },
       "no QAction named \"KeinMenuepunkt\""},
      {[&]() -> QObject& { return w.CheckedControl("KeinFeld"); }, "no QWidget named \"KeinFeld\""},
      // A name of another kind of thing is no better than a missing one.
      {[&]() -> QObject& { return w.CheckedButton("Undo1"); }, "no TToolButton named \"Undo1\""},
  };
  for (const auto& c : cases) {
#ifdef NDEBUG
    testing::internal::CaptureStderr();
    QObject& standIn = c.lookup();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos) << c.said;
    EXPECT_TRUE(standIn.objectName().isEmpty()) << c.said;
    EXPECT_EQ(standIn.parent(), nullptr) << c.said;
#else
    EXPECT_DEATH(c.lookup(), c.said);
#endif
  }
  EXPECT_EQ(w.CheckedButton("ToolButton21").objectName(), "ToolButton21");
}

}  // namespace
