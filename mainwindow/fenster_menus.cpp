// The main window's menu bar: one table gives every menu and item with its
// component name, caption, shortcut, help topic, handler and the rule by
// which the selection enables it. Building the menus and switching the
// commands by the selection both walk the table. Also here: the command
// buttons of the tool bars, the checked lookups by name and what the
// commands ask of the window.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "annotation/dimstyledialog.h"
#include "commands/editcommands.h"
#include "commands/clipboard.h"
#include "commands/filecommands.h"
#include "commands/importexport.h"
#include "commands/multicopy.h"
#include "commands/layercommands.h"
#include "commands/layermaintenance.h"
#include "commands/layersort.h"
#include "commands/sheets.h"
#include "macro/macromenus.h"
#include "commands/selectioncommands.h"
#include "commands/rastercommands.h"
#include "commands/scanning.h"
#include "editing/groupdialogs.h"
#include "editing/pentable.h"
#include "editing/replaceproperties.h"
#include "editing/textproperties.h"
#include "commands/exchangecommands.h"
#include "files/projektdaten_unit.h"
#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/fenster_editoptions.h"
#include "mainwindow/editmenu.h"
#include "mainwindow/settingsdialogs.h"
#include "mainwindow/fenster_filedialogs.h"
#include "mainwindow/panelwindows.h"
#include "settings/freehand.h"
#include "state/commands.h"
#include "state/drawingmodes.h"
#include "state/files.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// The five selection states of the command enabling, in this order in a
// row's rule: an area (A), the frame of a layer move (F), nothing (I), one
// object with its grips (S), the end of that (T).
enum TSelectionState { kStateArea, kStateFrame, kStateNone, kStateSingle, kStateSingleEnd };

// A row's rule has one letter per state:
//   '1' enabled, '0' disabled, '-' left as it is;
//   'p' enabled, but disabled while partly marked objects move along with a
//       selection that is not a single object;
//   'g' "Gruppieren": more than one item selected (and not partly marked);
//   'u' "Gruppe auflösen": exactly one item, a group (and not partly marked);
//   'm' enabled unless a metafile is selected or partly marked objects move along;
//   's' enabled unless a metafile is selected;
//   'f' enabled while the dragged marking frame is shown.
// An empty rule: the selection does not switch the item.
struct TMenuRow {
  int level;             // 0: a menu of the bar, 1: its item, 2: an item of a submenu, 3: of a sub-submenu
  const char* name;      // component name; nullptr: a separator
  const char* caption;   // nullptr for a separator
  const char* shortcut;  // portable key text ("Ctrl+N"), "" for none
  int help;              // topic of the context-help mode, 0: no help test
  void (*run)(TFenster&);
  const char* rule;      // "AFIST" as above, "" for none
  unsigned flags;
};

// Flags of a row.
constexpr unsigned kHidden = 1;        // not shown, and so without a working key: use kKeyOnly for a key
constexpr unsigned kKeepHelpMode = 2;  // the help test leaves the help mode on
constexpr unsigned kKeyOnly = 8;       // an item (or submenu) on the window only: keys, no menu entry
constexpr unsigned kItemList = 16;     // a submenu whose items are made at run time (ListItems)

// The submenus whose items the commands make and name at run time: one
// item per layer, sub-layer or sheet, hidden while unused.
struct TItemList {
  const char* name;
  QAction* (*item)(int k);
  int count;
};
const TItemList kItemLists[] = {
    {"AktuellerPlanteil1", LayerMenuItem, 64},
    {"Aktivieren1", SubLayerMenuItem, 64},
    {"AktuellesBlatt1", SheetMenuItem, kUserSheetLimit},
};

// The menu rows of the selection-kind submenus, made from the kind table.
std::vector<TMenuRow> KindRows(int which) {
  std::vector<TMenuRow> rows;
  for (int k = 0; k < kSelectionKindCount; ++k) {
    const TSelectionKind& kind = kSelectionKinds[k];
    static std::vector<std::string> names;  // the rows keep pointers into it
    names.reserve(4 * kSelectionKindCount);
    const char* prefix[] = {"Sichtbar", "Aufheben", "Ausser", "Loeschen"};
    names.push_back(std::string(prefix[which]) + kind.stem + "1");
    const char* name = names.back().c_str();
    switch (which) {
      case 0:
        rows.push_back({2, name, kind.selectCaption, "", 0, nullptr, "", 0});
        break;
      case 1:
        rows.push_back({2, name, kind.deselectCaption, "", 0, nullptr, "", 0});
        break;
      case 2:
        rows.push_back({2, name, kind.keepOnlyCaption, "", 0, nullptr, "", 0});
        break;
      default:
        // In help mode the delete shows the help's contents instead of deleting.
        rows.push_back({2, name, kind.deleteCaption, k == 0 ? "Ctrl+Q" : "", 1, nullptr, "", 0});
        break;
    }
  }
  return rows;
}

// The kind routine of a row made by KindRows, by its name.
void RunKindRow(const std::string& name) {
  for (const TSelectionKind& kind : kSelectionKinds) {
    const std::string stem = std::string(kind.stem) + "1";
    if (name == "Sichtbar" + stem) SelectVisibleCommand(kind.selectVisible);
    if (name == "Aufheben" + stem) ChangeSelectionByKindCommand(kind.deselect);
    if (name == "Ausser" + stem) ChangeSelectionByKindCommand(kind.keepOnly);
    if (name == "Loeschen" + stem) DeleteVisibleCommand(kind.selectVisible);
  }
}

// Group: the speed button and the menu item close a transform panel first,
// group (asking for a name where "Gruppen mit Namen" says so) and end with
// the selection tool.
void GroupFromMenu(TFenster& w) {
  w.CloseTransformPanel(false);
  GroupSelectionCommand();
  w.pfeilaktiv();
}

void UngroupFromMenu(TFenster& w, bool subgroups) {
  w.CloseTransformPanel(false);
  UngroupCommand(subgroups);
  w.pfeilaktiv();
}

// "Farbe auswählen" and "Eigenschaften auswählen": the current tool ends and
// the selection tool waits for the object to take over from.
void ArmTakeOverMode(TFenster& w, uint16_t mode) {
  w.funktionaus();
  gDrawingMode = mode;
  w.startparameter();
}

void RecentFile(int k) { OpenRecentFileCommand(k); }

// The table, in the order of the bar. The view menu gets its items from
// PlaceViewMenu; the user macro menus fill themselves at run time.
const std::vector<TMenuRow>& MenuRows() {
  static const std::vector<TMenuRow> rows = [] {
    std::vector<TMenuRow> r = {
        // ---- File
        {0, "Datei1", "&Datei", "", 0, nullptr, "", 0},
        {1, "Neu1", "&Neue Zeichnung ", "Ctrl+N", 10101, [](TFenster&) { NewDrawingWithAutostart(); }, "", 0},
        {1, "ffnen1", "Zeichnung &öffnen...", "Ctrl+O", 10102, [](TFenster&) { OpenCommand(); }, "", 0},
        {1, "PlanSchlieen1", "Zeichnung sch&ließen", "", 10103, [](TFenster&) { CloseCommand(); }, "",
         kHidden},
        {1, "Zuladen1", "Zuladen...", "", 10123, [](TFenster&) { AddDrawingCommand(); }, "", 0},
        // Import and export
        {1, "Importieren1", "&Importieren", "", 0, nullptr, "", 0},
        {2, "DXFDateien1", "&Grafiken...", "", 10106, [](TFenster&) { Bitmap2Click(); }, "", 0},
        {2, "DXF3", "&DXF...", "", 10107, [](TFenster&) { DXFDWG1Click(); }, "", 0},
        // CAD drawings as one picture each
        {2, "DXFDWGalsBild1", "DXF/DWG als Bild...", "", 10124, [](TFenster&) { DXFDWGalsBild1Click(); }, "", 0},
        {2, "HPGLPlotdatei1", "HPGL-Plotdateien...", "", 10121, [](TFenster&) { HPGLPlotdatei1Click(); }, "", 0},
        {2, "SVG1", "SVG...", "", 10122, [](TFenster&) { SVG1Click(); }, "", 0},
        // Scanning (through SANE)
        {2, "Scannen1", "&TWAIN...", "", 10108, [](TFenster&) { ScanCommand(); }, "", 0},
        {2, "Scannerauswhlen1", "TWAIN &Quelle auswählen...", "", 10109,
         [](TFenster&) { ChooseScannerCommand(); }, "", 0},
        {2, "DXFDWG1", "DXF/DWG...", "", 10107, [](TFenster&) { DXFDWG1Click(); }, "", kHidden},
        {2, "Importalt1", "Import alt", "", 0, [](TFenster&) { Importalt1Click(); }, "", kHidden},
        {2, "OrlekQZVFormat1", "&Orlek (QZV-Format)...", "", 10117, [](TFenster&) { OrlekQZVFormat1Click(); },
         "", 0},
        {2, "OrlekSchriftfeld1", "Orlek Schriftfeld...", "", 10118, [](TFenster&) { OrlekSchriftfeld1Click(); },
         "", 0},
        {1, "Exportieren1", "E&xportieren als", "", 0, nullptr, "", 0},
        {2, "DXF2", "&DXF...", "", 10110, [](TFenster&) { DXF2Click(); }, "", 0},
        {2, "WMF3", "&Windows Metafile...", "", 10111, [](TFenster&) { WMF3Click(); }, "", 0},
        {2, "Qzvexport", "QZV...", "", 10119, [](TFenster&) { QzvexportClick(); }, "", 0},
        {2, "Pla1", "Plan...", "", 10120, [](TFenster&) { Pla1Click(); }, "", 0},
        {1, "DXFimportieren1", "DXF importieren...", "", 0, [](TFenster&) { DXFDWG1Click(); }, "", kHidden},
        {1, "DXFexportieren1", "DXF exportieren...", "", 10110, [](TFenster&) { DXF2Click(); }, "", kHidden},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Sichern1", "Zeichnung &speichern", "Ctrl+S", 10104, [](TFenster&) { SaveCommand(); }, "", 0},
        {1, "Sichernunter1", "Zeichnung speichern &unter...", "", 10105,
         [](TFenster&) { SaveAsCommand(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Projektoptionen1", "&Zeichnungsoptionen...", "", 526, [](TFenster& w) { DrawingOptionsCommand(w); },
         "", 0},
        {1, "Projektdatenbearbeiten1", "Zeichnungsin&formationen...", "Ctrl+I", 524,
         [](TFenster&) {
           if (Projektdaten) Projektdaten->exec();
         },
         "", 0},
        {1, "Drucken1", "&Drucken...", "Ctrl+P", 10112, [](TFenster& w) { w.Drucken1Click(false); },
         "", 0},
        {1, "Angepastdrucken1", "An&gepasst drucken...", "", 10115,
         [](TFenster& w) { w.Drucken1Click(true); }, "", 0},
        {1, "AlsBildSpeichern1", "&Als Bild oder für's Web speichern...", "", 502,
         [](TFenster&) { AlsBildSpeichern1Click(); }, "", 0},
        {1, "DruckerInstallation1", "Drucker &einrichten...", "", 10113,
         [](TFenster& w) { w.DruckerInstallation1Click(); }, "", 0},
        {1, "N2", nullptr, "", 0, nullptr, "", kHidden},
        {1, "Datei11", "Datei1", "", 18000, [](TFenster&) { RecentFile(1); }, "", kHidden},
        {1, "Datei21", "Datei2", "", 18000, [](TFenster&) { RecentFile(2); }, "", kHidden},
        {1, "Datei31", "Datei3", "", 18000, [](TFenster&) { RecentFile(3); }, "", kHidden},
        {1, "Datei41", "Datei4", "", 18000, [](TFenster&) { RecentFile(4); }, "", kHidden},
        {1, "Datei51", "Datei5", "", 18000, [](TFenster&) { RecentFile(5); }, "", kHidden},
        {1, "Datei61", "Datei6", "", 18000, [](TFenster&) { RecentFile(6); }, "", kHidden},
        {1, "N14", nullptr, "", 0, nullptr, "", kHidden},
        {1, "Beenden1", "&Beenden", "Alt+F4", 0, [](TFenster& w) { w.Beenden1Click(&w); }, "", 0},

        // ---- Edit
        {0, "Bearbeiten1", "&Bearbeiten", "", 0, nullptr, "", 0},
        {1, "Undo1", "&Undo", "Ctrl+Z", 10201, [](TFenster& w) { w.ToolButton21Click(); }, "", 0},
        {1, "Redo1", "&Redo", "Ctrl+Y", 10202, [](TFenster& w) { w.ToolButton22Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        // Clipboard
        {1, "Ausschneiden1", "&Ausschneiden", "Ctrl+X", 10203, [](TFenster&) { Ausschneiden1Click(); }, "m10s0", 0},
        {1, "Kopieren1", "&Kopieren", "Ctrl+C", 10204, [](TFenster&) { Kopieren1Click(); }, "p1010", 0},
        {1, "Einfgen1", "&Einfügen", "Ctrl+V", 10205, [](TFenster&) { Einfgen1Click(); }, "", 0},
        // The frame cut-out: the submenu is shown nowhere, its keys work. In
        // context-help mode the keys show the page of the switch that
        // prepares the frame instead of cutting.
        {1, "Rahmenheraustrennen1", "&Rahmen heraustrennen", "", 0, nullptr, "f00--", kKeyOnly},
        {2, "Ausschneiden2", "&Ausschneiden", "Ctrl+F5", 30300, [](TFenster& w) { FrameCutOutFromMenu(w, true); },
         "", 0},
        {2, "Kopieren2", "&Kopieren", "Ctrl+F6", 30300, [](TFenster& w) { FrameCutOutFromMenu(w, false); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "MarkiertenBereich1", "&Löschen", "Del", 10209, [](TFenster&) { DeleteCommand(); }, "p1010", 0},
        {1, "Lschenaller1", "Löschen aller sichtbaren", "", 10210, nullptr, "", 0},
        // (the kind rows of "Löschen aller sichtbaren" are inserted here)
        {1, "Lschenallerdoppelten1", "Löschen aller doppelten", "", 0, nullptr, "", 0},
        {2, "DoppeltenLinien1", "&Linien...", "", 10210,
         [](TFenster& w) { DuplicatesFromMenu(w, TDuplicateKind::Lines); }, "", 0},
        {2, "DoppeltenKreiseEllipsen1", "&Kreise && Ellipsen...", "", 10210,
         [](TFenster& w) { DuplicatesFromMenu(w, TDuplicateKind::Arcs); }, "", 0},
        {2, "DoppeltenPolygone1", "&Polygone...", "", 10210,
         [](TFenster& w) { DuplicatesFromMenu(w, TDuplicateKind::Polygons); }, "", 0},
        {2, "IdentischenObjekte1", "&Identischen Objekte", "", 0, [](TFenster&) { FindIdenticalObjects(); }, "",
         kHidden},
        {1, "Duplizieren1", "D&uplizieren....", "Ctrl+D", 10208, [](TFenster&) { DuplicateCommand(); },
         "p0010", 0},
        // Multiple copies
        {1, "Aufreihen1", "&Mehrfachkopie", "", 0, nullptr, "p0010", 0},
        {2, "Linear1", "&Linear...", "", 515, [](TFenster&) { Linear1Click(); }, "", 0},
        {2, "Matrix1", "&Matrix...", "", 517, [](TFenster&) { Matrix1Click(); }, "", 0},
        {2, "Radial1", "&Radial...", "", 535, [](TFenster&) { Radial1Click(); }, "", 0},
        {2, "Rotieren2", "R&otation...", "", 535, [](TFenster&) { Rotieren2Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Ordnen1", "&Ordnen", "", 10214, nullptr, "p0010", 0},
        {2, "Nachvornebringen1", "Nach &vorne bringen", "", 0, [](TFenster&) { ReorderCommand(true); }, "", 0},
        {2, "Nachhintenbringen1", "Nach &hinten bringen", "", 0, [](TFenster&) { ReorderCommand(false); },
         "", 0},
        {1, "Ausrichten1", "Au&srichten", "", 10213, nullptr, "p0000", 0},
        {2, "Links1", "&Links", "", 0, [](TFenster&) { AlignCommand(1); }, "", 0},
        {2, "Oben1", "&Oben", "", 0, [](TFenster&) { AlignCommand(2); }, "", 0},
        {2, "Rechts1", "&Rechts", "", 0, [](TFenster&) { AlignCommand(3); }, "", 0},
        {2, "Unten1", "&Unten", "", 0, [](TFenster&) { AlignCommand(4); }, "", 0},
        {2, "horizontalzentriert1", "&Horizontal zentriert", "", 0, [](TFenster&) { AlignCommand(5); }, "", 0},
        {2, "vertikalzentriert1", "&Vertikal zentriert", "", 0, [](TFenster&) { AlignCommand(6); }, "", 0},
        {2, "UmMittelpunktzentriert1", "Um den &Mittelpunkt zentriert", "", 0,
         [](TFenster&) { AlignCommand(7); }, "", 0},
        {1, "Spiegeln1", "S&piegeln", "", 10207, nullptr, "m00s0", kKeepHelpMode},
        {2, "MitKopie1", "&Mit Kopie", "", 1, [](TFenster&) { MirrorCommand(true); }, "", 0},
        {2, "OhneKopie1", "&Ohne Kopie", "", 1, [](TFenster&) { MirrorCommand(false); }, "", 0},
        {1, "Drehen1", "&Drehen", "", 10206, [](TFenster& w) { w.OpenRotatePanel(); }, "100s0", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Gruppieren2", "Gruppieren", "Ctrl+G", 10211, GroupFromMenu, "g0000", 0},
        {1, "Gruppeauflsen2", "Gruppe auflösen", "", 10212,
         [](TFenster& w) { UngroupFromMenu(w, false); }, "u0000", 0},
        {1, "GruppeauflseninklUntergruppen2", "Gruppe auflösen inkl. Untergruppen", "", 10212,
         [](TFenster&) { UngroupCommand(true); }, "u0000", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Fixieren1", "&Fixieren", "", 10216, [](TFenster&) { FixCommand(); }, "p0010", 0},
        {1, "Fixierunglsen1", "Fixierung auf&heben", "", 10217, [](TFenster&) { ReleaseFixingsCommand(); },
         "", 0},
        // Colour
        {1, "Farbesuchen1", "Farbe aus&wählen", "", 10215,
         [](TFenster& w) { ArmTakeOverMode(w, kModePickColour); }, "", 0},
        {1, "Eigenschaftenauswhlen1", "&Eigenschaften auswählen ", "", 10218,
         [](TFenster& w) { ArmTakeOverMode(w, kModePickProperties); }, "", 0},
        // Colour steps of the selection
        {1, "Farben1", "Farben bearbeiten", "", 10804, nullptr, "11010", 0},
        {2, "Helligkeit1", "Helligkeit", "", 0, nullptr, "", 0},
        {3, "N103", "-10%", "", 0, [](TFenster&) { ColourHlsCommand(0, -25.5f, 0); }, "", 0},
        {3, "N110", "-1%", "", 0, [](TFenster&) { ColourHlsCommand(0, -2.55f, 0); }, "", 0},
        {3, "N111", "+1%", "", 0, [](TFenster&) { ColourHlsCommand(0, 2.55f, 0); }, "", 0},
        {3, "N102", "+10%", "", 0, [](TFenster&) { ColourHlsCommand(0, 25.5f, 0); }, "", 0},
        {2, "Farbton1", "Farbton", "", 0, nullptr, "", 0},
        {3, "N104", "-10%", "", 0, [](TFenster&) { ColourHlsCommand(-36.0f, 0, 0); }, "", 0},
        {3, "N112", "-1%", "", 0, [](TFenster&) { ColourHlsCommand(-3.6f, 0, 0); }, "", 0},
        {3, "N113", "+1%", "", 0, [](TFenster&) { ColourHlsCommand(3.6f, 0, 0); }, "", 0},
        {3, "N105", "+10%", "", 0, [](TFenster&) { ColourHlsCommand(36.0f, 0, 0); }, "", 0},
        {2, "Reinheit1", "Reinheit", "", 0, nullptr, "", 0},
        {3, "N106", "-10%", "", 0, [](TFenster&) { ColourHlsCommand(0, 0, -25.5f); }, "", 0},
        {3, "N114", "-1%", "", 0, [](TFenster&) { ColourHlsCommand(0, 0, -2.55f); }, "", 0},
        {3, "N115", "+1%", "", 0, [](TFenster&) { ColourHlsCommand(0, 0, 2.55f); }, "", 0},
        {3, "N107", "+10%", "", 0, [](TFenster&) { ColourHlsCommand(0, 0, 25.5f); }, "", 0},
        {2, "Rotanteil1", "Rotanteil", "", 0, nullptr, "", 0},
        {3, "N108", "-10%", "", 0, [](TFenster&) { ColourRgbCommand(-25.5f, 0, 0); }, "", 0},
        {3, "N116", "-1%", "", 0, [](TFenster&) { ColourRgbCommand(-2.55f, 0, 0); }, "", 0},
        {3, "N117", "+1%", "", 0, [](TFenster&) { ColourRgbCommand(2.55f, 0, 0); }, "", 0},
        {3, "N109", "+10%", "", 0, [](TFenster&) { ColourRgbCommand(25.5f, 0, 0); }, "", 0},
        {2, "Grnanteil1", "Grünanteil", "", 0, nullptr, "", 0},
        {3, "N1051", "-10%", "", 0, [](TFenster&) { ColourRgbCommand(0, -25.5f, 0); }, "", 0},
        {3, "N118", "-1%", "", 0, [](TFenster&) { ColourRgbCommand(0, -2.55f, 0); }, "", 0},
        {3, "N119", "+1%", "", 0, [](TFenster&) { ColourRgbCommand(0, 2.55f, 0); }, "", 0},
        {3, "N1010", "+10%", "", 0, [](TFenster&) { ColourRgbCommand(0, 25.5f, 0); }, "", 0},
        {2, "Blauanteil1", "Blauanteil", "", 0, nullptr, "", 0},
        {3, "N1011", "-10%", "", 0, [](TFenster&) { ColourRgbCommand(0, 0, -25.5f); }, "", 0},
        {3, "N120", "-1%", "", 0, [](TFenster&) { ColourRgbCommand(0, 0, -2.55f); }, "", 0},
        {3, "N121", "+1%", "", 0, [](TFenster&) { ColourRgbCommand(0, 0, 2.55f); }, "", 0},
        {3, "N1012", "+10%", "", 0, [](TFenster&) { ColourRgbCommand(0, 0, 25.5f); }, "", 0},
        // Replacing properties in the selection (editing/replaceproperties.h).
        {1, "Eigenschaftenersetzen1", "Eigenschaften ersetzen...", "", 506,
         [](TFenster&) { ShowReplacePropertiesDialog(); }, "p0010", 0},

        // ---- Selection
        {0, "Auswahl1", "Auswahl", "", 0, nullptr, "", 0},
        {1, "Alles1", "&Alles", "Ctrl+A", 10601, [](TFenster&) { SelectAllCommand(); }, "", 0},
        {1, "Auswahlaufheben1", "Auswahl auf&heben", "Ctrl+E", 10602, [](TFenster&) { DeselectCommand(); },
         "10010", 0},
        {1, "Auswahlumkehren1", "Auswahl &umkehren", "Ctrl+U", 10603,
         [](TFenster&) { InvertSelectionCommand(); }, "11-0-", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "AktiverPlanteil1", "Aktive &Ebene", "", 10604, [](TFenster&) { SelectActiveLayerCommand(); }, "",
         0},
        {1, "AktiveEbene2", "A&ktive Unterebene", "", 10605,
         [](TFenster&) { SelectActiveSubLayerCommand(); }, "", 0},
        // Groups chosen by name (editing/groupdialogs.h).
        {1, "Gruppe1", "&Gruppe...", "", 513, [](TFenster&) { SelectGroupByNameCommand(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Auswahlaller1", "A&uswahl aller sichtbaren", "", 10606, nullptr, "", 0},
        {2, "Wnde1", "&Wände", "", 513, [](TFenster&) { SelectGroupsNamedCommand("Mauerlinien"); }, "", 0},
        {2, "Fenster1", "F&enster", "", 513, [](TFenster&) { SelectGroupsNamedCommand("Fenster"); }, "", 0},
        {2, "Tren1", "Türe&n", "", 513, [](TFenster&) { SelectGroupsNamedCommand("Tür"); }, "", 0},
        // (the kind rows of "A&uswahl aller sichtbaren" are inserted here)
        {1, "AuswahlnachEigenschaft1", "Auswahl nach Eigenschaft", "", 10609, nullptr, "", 0},
        {2, "AktuelleFarbe1", "Aktuelle Farbe", "", 0, [](TFenster&) { SelectVisibleCommand(SelectVisibleByColour); },
         "", 0},
        {2, "AktuellerStift1", "Aktueller Stift", "", 0, [](TFenster&) { SelectVisibleCommand(SelectVisibleByPen); },
         "", 0},
        {2, "AktuellerLinienstil1", "Aktueller Linienstil", "", 0,
         [](TFenster&) { SelectVisibleCommand(SelectVisibleByLineStyle); }, "", 0},
        {1, "Auswahlaufhebenfralle1", "Auswahl aufheben für alle", "", 10608, nullptr, "10010", 0},
        // (the kind rows of "Auswahl aufheben für alle" are inserted here)
        {1, "Auswahlaufhebenauerfralle1", "Auswahl aufheben außer für alle", "", 10610, nullptr, "10010", 0},
        // (the kind rows of "Auswahl aufheben außer für alle" are inserted here)
        {1, "VerschiebenteilmarkierterObjekte1", "&Verschieben teilmarkierter Objekte", "Ctrl+F4", 30300,
         PartlyMarkedFromMenu, "", kKeyOnly},

        // ---- View. A menu that has no item yet is not shown; the view
        // menu gets its items from PlaceViewMenu.
        {0, "Anzeige1", "A&nsicht", "", 0, nullptr, "", 0},

        // ---- Layers. The current-layer list holds one item per layer (the
        // layer commands name and show them); the hidden items carry keys.
        {0, "Planteile1", "&Ebenen", "", 0, nullptr, "", 0},
        // The layer manager: in context-help mode it has no topic and only ends the mode.
        {1, "menPlanteilverwaltung", "&Ebenenmanager...", "", 0,
         [](TFenster& w) {
           if (IsContextHelpMode())
             EndContextHelpMode();
           else
             w.menPlanteilverwaltungClick();
         },
         "", kHidden},
        {1, nullptr, nullptr, "", 0, nullptr, "", kHidden},
        {1, "NeuerPlanteil1", "&Neue Ebene...", "", 521, [](TFenster& w) { w.RunLayerDialog("planteilneu"); },
         "", 0},
        {1, "AktuellerPlanteil1", "&Aktuelle Ebene", "", 0, nullptr, "", kItemList},
        {1, "SichtbarePlanteile1", "&Sichtbare Ebenen...", "Ctrl+B", 520,
         [](TFenster& w) { w.RunLayerDialog("planteile"); }, "", 0},
        {1, "AktuellenPlanteilbearbeiten1", "Aktuelle Ebene &bearbeiten...", "", 519,
         [](TFenster& w) { w.RunLayerDialog("planteilneu1"); }, "", 0},
        {1, "AktuelleEbeneschtzen1", "Aktuelle Ebene schützen", "Ctrl+Alt+E", 0,
         [](TFenster&) { AktuelleEbeneschtzen1Click(); }, "", 0},
        {1, "AktuellenPlanteillschen1", "Aktuelle Ebene &löschen", "", 10302,
         [](TFenster&) { AktuellenPlanteillschen1Click(true); }, "", 0},
        {1, "AktuellenPlanteilverschieben1", "Aktuelle Ebene &verschieben", "Ctrl+T", 10303,
         [](TFenster& w) { MoveCurrentLayerFromMenu(w, false); }, "", 0},
        {1, "AktuellenPlanteilspeichern1", "Aktuelle Ebene e&xportieren...", "", 10304,
         [](TFenster&) { AktuellenPlanteilspeichern1Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Ebenensortieren1", "Ebenen s&ortieren...", "", 10305, [](TFenster&) { Ebenensortieren1Click(); },
         "", 0},
        {1, "NchsterPlanteil1", "Nächste Ebene", "PgUp", 1, [](TFenster&) { NchsterPlanteil1Click(); }, "",
         kKeyOnly},
        {1, "VorherigerPlanteil1", "Vorherige Ebene", "PgDown", 1, [](TFenster&) { VorherigerPlanteil1Click(); },
         "", kKeyOnly},
        {1, "Sichtbarkeitwechseln2", "Sichtbarkeit wechseln", "Ctrl+H", 1,
         [](TFenster&) { Sichtbarkeitwechseln2Click(); }, "", kKeyOnly},

        // ---- Sub-layers: the list holds the current layer's sub-layers.
        {0, "Folien1", "&Unterebenen", "", 0, nullptr, "", 0},
        {1, "NeueFolie1", "&Neue Unterebene...", "", 510, [](TFenster& w) { w.RunLayerDialog("folieneu"); }, "",
         0},
        {1, "Aktivieren1", "&Aktuelle Unterebene", "", 0, nullptr, "", kItemList},
        {1, "SichtbareFolien1", "&Sichtbare Unterebenen...", "Ctrl+F", 509,
         [](TFenster& w) { w.RunLayerDialog("folien"); }, "", 0},
        {1, "AktuelleFoliebearbeiten1", "Aktuelle Unterebene &bearbeiten...", "", 508,
         [](TFenster& w) { w.RunLayerDialog("folieneu1"); }, "", 0},
        {1, "AktuelleFolielschen1", "Aktuelle Unterebene &löschen", "", 10402,
         [](TFenster&) { AktuelleFolielschen1Click(true); }, "", 0},
        {1, "N52", "Aktuelle Unterebene &verschieben", "Ctrl+K", 10403,
         [](TFenster& w) { MoveCurrentLayerFromMenu(w, true); }, "", 0},
        {1, "AktuelleFoliespeichern1", "Aktuelle Unterebene exportieren...", "", 10404,
         [](TFenster&) { AktuelleFoliespeichern1Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Unterebenensortieren1", "Unterebenen sortieren...", "", 10405,
         [](TFenster&) { Unterebenensortieren1Click(); }, "", 0},
        {1, "Sichtbarkeitwechseln1", "Sichtbarkeit wechseln ", "Ctrl+J", 1,
         [](TFenster&) { Sichtbarkeitwechseln1Click(); }, "", kKeyOnly},
        {1, "AktuelleUnterebeneschtzen1", "Aktuelle Unterebene schützen", "Ctrl+Alt+U", 0,
         [](TFenster&) { AktuelleUnterebeneschtzen1Click(); }, "", kKeyOnly},

        // ---- Sheets: the list holds the drawing's sheets.
        {0, "Bltter1", "Blätter", "", 0, nullptr, "", 0},
        {1, "NeuesBlatt1", "&Neues Blatt...", "", 10750, [](TFenster&) { NeuesBlatt1Click(); }, "", 0},
        {1, "AktuellesBlatt1", "&Aktuelles Blatt", "", 0, nullptr, "", kItemList},
        {1, "AktuellesBlattlschen1", "Aktuelles Blatt &löschen", "", 10752,
         [](TFenster&) { AktuellesBlattlschen1Click(); }, "", 0},
        {1, "AktuellesBlattbearbeiten1", "Aktuelles Blatt &bearbeiten", "", 10753,
         [](TFenster&) { AktuellesBlattbearbeiten1Click(); }, "", 0},

        // ---- Symbols, bitmaps and options
        {0, "Symbole1", "&Symbole", "", 0, nullptr, "", 0},
        // Symbols
        {1, "Symbolmanager1", "&Katalog...", "F12", 10501, [](TFenster& w) { w.Symbolmanager1Click(); }, "", 0},
        {1, "Laden1", "&Laden...", "", 1, [](TFenster&) { Laden1Click(); }, "", 0},
        {1, "Definieren1", "&Speichern...", "", 10502, [](TFenster&) { Definieren1Click(); }, "p0010", 0},
        {1, "Stckliste1", "Stückliste...", "", 540, [](TFenster&) { ShowBillOfMaterials(); }, "", 0},
        // The converter stays hidden until "Einschalten" reveals it.
        {1, "N60", nullptr, "", 0, nullptr, "", kHidden},
        {1, "Konvertieren1", "Konvertieren...", "", 10503, [](TFenster&) { Konvertieren1Click(); }, "", kHidden},
        {1, "Einschalten1", "Einschalten", "Ctrl+Shift+F9", 0,
         [](TFenster& w) {
           w.Action("N60")->setVisible(true);
           w.Action("Konvertieren1")->setVisible(true);
         },
         "", kKeyOnly},
        {0, "Bitmap1", "B&itmaps", "", 0, nullptr, "", 0},
        // Bitmaps
        {1, "Bitmap2", "&Importieren...", "", 10106, [](TFenster&) { Bitmap2Click(); }, "", 0},
        // The raster commands, enabled for one selected raster image or fill
        // (TFenster::bitmapfunktionen_aktiv).
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "UmwandelninGraustufen1", "Umwandeln in &Graustufen", "", 1, [](TFenster&) { GreyscaleCommand(); },
         "", 0},
        {1, "Stufenreduzieren1", "Farbanzahl &reduzieren", "", 10802,
         [](TFenster&) { ReduceColourLevelsCommand(); }, "", 0},
        {1, "Invertieren1", "Farben &invertieren", "", 10803, [](TFenster&) { InvertCommand(); }, "", 0},
        {1, "Al1", "Alphatransparenz bearbeiten", "", 10809, nullptr, "", 0},
        {2, "N1013", "-10%", "", 0, [](TFenster&) { AdjustAlphaCommand(25.5f); }, "", 0},
        {2, "N122", "-1%", "", 0, [](TFenster&) { AdjustAlphaCommand(2.55f); }, "", 0},
        {2, "N123", "+1%", "", 0, [](TFenster&) { AdjustAlphaCommand(-2.55f); }, "", 0},
        {2, "N1014", "+10%", "", 0, [](TFenster&) { AdjustAlphaCommand(-25.5f); }, "", 0},
        {2, "Transparenzmaskelschen1", "Transparenzmaske löschen", "", 0,
         [](TFenster&) { AdjustAlphaCommand(255.0f); }, "", 0},
        {1, "WeicherRand1", "Weicher Rand", "", 10810, nullptr, "", 0},
        {2, "Schmal1", "Schmal", "", 0, [](TFenster&) { SoftEdgeCommand(25); }, "", 0},
        {2, "Mittel1", "Mittel", "", 0, [](TFenster&) { SoftEdgeCommand(128); }, "", 0},
        {2, "Breit1", "Breit", "", 0, [](TFenster&) { SoftEdgeCommand(255); }, "", 0},
        {1, "Aushhlen1", "&Flächen in Umrisse umwandeln", "", 10805,
         [](TFenster&) { AreasToOutlinesCommand(); }, "", 0},
        {1, "Filtern1", "Einzelpixel &entfernen", "", 10806, [](TFenster&) { RemoveSinglePixelsCommand(); },
         "", 0},
        {1, "auflsungndern1", "Auflösung reduzieren", "", 10807, nullptr, "", 0},
        {2, "N801", "80% (4/5)", "", 0, [](TFenster&) { ReduceResolutionCommand(80); }, "", 0},
        {2, "N751", "75% (3/4)", "", 0, [](TFenster&) { ReduceResolutionCommand(75); }, "", 0},
        {2, "N671", "67% (2/3)", "", 0, [](TFenster&) { ReduceResolutionCommand(67); }, "", 0},
        {2, "N501", "50% (1/2)", "", 0, [](TFenster&) { ReduceResolutionCommand(50); }, "", 0},
        {2, "N331", "33% (1/3)", "", 0, [](TFenster&) { ReduceResolutionCommand(33); }, "", 0},
        {2, "N251", "25% (1/4)", "", 0, [](TFenster&) { ReduceResolutionCommand(25); }, "", 0},
        {2, "N101", "20% (1/5)", "", 0, [](TFenster&) { ReduceResolutionCommand(20); }, "", 0},
        {1, "Vektorisieren1", "In &Vektoren umwandeln", "", 10808, [](TFenster&) { VectoriseCommand(); }, "",
         0},
        {0, "Optionen1", "&Optionen", "", 0, nullptr, "", 0},
        // The settings and style dialogs (mainwindow/settingsdialogs.h).
        {1, "Schraffur1", "Sch&raffuren...", "", 528, [](TFenster& w) { HatchSettingsCommand(w); }, "", 0},
        {1, "Fangen2", "&Fangen...", "", 507, [](TFenster& w) { SnapSettingsCommand(w); }, "", 0},
        {1, "Raster2", "&Raster...", "", 527, [](TFenster& w) { GridSettingsCommand(w); }, "", 0},
        {1, "Darstellung1", "B&ildschirmdarstellung...", "", 505,
         [](TFenster& w) { DisplaySettingsCommand(w); }, "", 0},
        {1, "Texturen1", "Te&xturen...", "", 532, [](TFenster& w) { TextureSettingsCommand(w); }, "11010", 0},
        {1, "Auswahl2", "Aus&wahl...", "", 539, [](TFenster& w) { SelectionScopeCommand(w); }, "", 0},
        {1, "EigeneLinienstile1", "&Eigene Linienstile...", "", 541,
         [](TFenster& w) { LineStyleSettingsCommand(w); }, "", 0},
        {1, "Mehrfachlinien1", "&Mehrfachlinien...", "", 542, [](TFenster& w) { MultiLineSettingsCommand(w); },
         "", 0},
        {1, "Zwischenablage1", "Zwischen&ablage...", "", 536,
         [](TFenster& w) { ClipboardSettingsCommand(w); }, "", 0},
        {1, "Vermaung2", "&Bemaßung...", "", 534, [](TFenster&) { ShowDimensionSettings(); }, "", 0},
        {1, "Speichern1", "&Speichern...", "", 529, [](TFenster&) { Speichern1Click(); }, "", 0},
        // The option switches of snapping and the angle grid, and the wall commands.
        {1, "Fangeneinaus1", "Fangen ein/aus", "", 0, [](TFenster& w) { Fangeneinaus1Click(w); }, "", 0},
        {1, "Winkelraster1", "Winkelraster", "", 0, [](TFenster& w) { Winkelraster1Click(w); }, "", 0},
        {1, "Mauerseitewechsell1", "Mauerseite wechseln", "Ctrl+M", 0,
         [](TFenster& w) { Mauerseitewechsell1Click(w); }, "", 0},
        {1, "Wndeberechnen1", "Wände berechnen", "", 0, [](TFenster& w) { Wndeberechnen1Click(w); }, "", 0},
        {1, "Linienstilbearbeiten1", "&Freihandlinien...", "", 511,
         [](TFenster& w) {
           ShowFreehandOptionsDialog();
           w.Figurzeichnen();
         },
         "", 0},
        {1, "Drucken2", "&Drucken...", "", 545, [](TFenster& w) { w.Drucken2Click(); }, "", 0},
        // The pen table and the text properties of the selection (editing/).
        {1, "Zeichenstifte1", "&Stifte...", "", 530, [](TFenster&) { ShowPenTableDialog(); }, "", 0},
        {1, "Texteigenschaften1", "&Texteigenschaften...", "", 543,
         [](TFenster&) { EditSelectedTextProperties(); }, "100--", 0},

        // ---- Macros: the editor, running a macro, the autostart macro and
        // the user's own macro menus M1..M5 (shown while in use)
        {0, "Makros1", "&Makros", "", 0, nullptr, "", 0},
        {1, "Editor1", "&Editor...", "", 19999, [](TFenster&) { Editor1Click(); }, "", 0},
        {1, "Makroausfhren1", "Makro ausführen...", "", 19995, [](TFenster&) { Makroausfhren1Click(); },
         "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "AutostartMakros1", "Autostart Makro...", "", 19996, [](TFenster&) { AutostartMakros1Click(); },
         "", 0},
        {1, "Autostartmakroentfernen1", "Autostart Makro entfernen", "", 19993,
         [](TFenster&) { Autostartmakroentfernen1Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "NeuesMenerstellen1", "Neues Menü erstellen...", "", 19998,
         [](TFenster&) { NeuesMenerstellen1Click(); }, "", 0},
        {1, "Menspeichern1", "Menüstruktur speichern", "", 0, [](TFenster&) { ::Menspeichern1Click(); },
         "", kHidden},
        {1, "Menstrukturladen1", "Menüstruktur laden", "", 0, [](TFenster&) { Menstrukturladen1Click(); },
         "", kHidden},
        {0, "M11", "M1", "", 0, nullptr, "", kHidden},
        {1, "DiesesMenentfernen1", "Dieses Menü entfernen", "", 19992,
         [](TFenster&) { DiesesMenentfernenClick(1); }, "", 0},
        {1, "NeueGruppeerstellen1", "Neues Untermenü erstellen...", "", 19998,
         [](TFenster&) { NeueGruppeerstellenClick(1); }, "", 0},
        {0, "M21", "M2", "", 0, nullptr, "", kHidden},
        {1, "DiesesMenentfernen2", "Dieses Menü entfernen", "", 19992,
         [](TFenster&) { DiesesMenentfernenClick(2); }, "", 0},
        {1, "NeueGruppeerstellen2", "Neues Untermenü erstellen...", "", 19998,
         [](TFenster&) { NeueGruppeerstellenClick(2); }, "", 0},
        {0, "M31", "M3", "", 0, nullptr, "", kHidden},
        {1, "DiesesMenentfernen3", "Dieses Menü entfernen", "", 19992,
         [](TFenster&) { DiesesMenentfernenClick(3); }, "", 0},
        {1, "NeueGruppeerstellen3", "Neues Untermenü erstellen...", "", 19998,
         [](TFenster&) { NeueGruppeerstellenClick(3); }, "", 0},
        {0, "M41", "M4", "", 0, nullptr, "", kHidden},
        {1, "DiesesMenentfernen4", "Dieses Menü entfernen", "", 19992,
         [](TFenster&) { DiesesMenentfernenClick(4); }, "", 0},
        {1, "NeueGruppeerstellen4", "Neues Untermenü erstellen...", "", 19998,
         [](TFenster&) { NeueGruppeerstellenClick(4); }, "", 0},
        {0, "M51", "M5", "", 0, nullptr, "", kHidden},
        {1, "DiesesMenentfernen5", "Dieses Menü entfernen", "", 19992,
         [](TFenster&) { DiesesMenentfernenClick(5); }, "", 0},
        {1, "NeueGruppeerstellen5", "Neues Untermenü erstellen...", "", 19998,
         [](TFenster&) { NeueGruppeerstellenClick(5); }, "", 0},

        // ---- Hidden test menu: its keys work all the same
        {0, "Test1", "Test", "", 0, nullptr, "", kHidden},
        {1, "NchstesObjektsuchen2", "Nächstes Objekt suchen", "F9", 0, [](TFenster&) { NextObjectCommand(); },
         "", 0},
        {1, "Debugger1", "Debugger", "Ctrl+Shift+F7", 0, [](TFenster& w) { Debugger1Click(w); }, "", 0},
        {1, "AlternativeDruckroutineeinschalten1", "Alternative Druckroutine einschalten", "Ctrl+Shift+F1", 0,
         [](TFenster& w) { w.AlternativeDruckroutineeinschalten1Click(); }, "", 0},

        // ---- Help
        {0, "Hilfe", "&Hilfe", "", 0, nullptr, "", 0},
        {1, "Hilfethemen1", "&Hilfethemen...", "", 0, [](TFenster& w) { w.Hilfethemen1Click(); }, "", 0},
        {1, "Tastenbelegung1", "&Tastenbelegung...", "", 0, [](TFenster& w) { w.Tastenbelegung1Click(); }, "",
         0},
        {1, "NeuesindieserVersion1", "&Neues in dieser Version...", "", 0,
         [](TFenster& w) { w.NeuesindieserVersion1Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Zeichnungsstatistik1", "Zeichnungsstatistik...", "", 0,
         [](TFenster& w) { w.Zeichnungsstatistik1Click(); }, "", 0},
        {1, nullptr, nullptr, "", 0, nullptr, "", 0},
        {1, "Info1", "&Info...", "", 0, [](TFenster& w) { w.Info1Click(); }, "", 0},
        {1, "Kontexthilfe1", "Kontexthilfe", "F1", 0, [](TFenster& w) { w.Kontexthilfe1Click(); }, "", kKeyOnly},
    };
    // The kind submenus follow their parents.
    auto insertAfter = [&r](const char* parent, int which, const char* before) {
      auto at = std::find_if(r.begin(), r.end(), [&](const TMenuRow& row) {
        return row.name && std::string(row.name) == (before ? before : parent);
      });
      if (!before) {
        ++at;
        while (at != r.end() && at->level == 2) ++at;
      }
      const std::vector<TMenuRow> kinds = KindRows(which);
      r.insert(at, kinds.begin(), kinds.end());
    };
    insertAfter("Auswahlaller1", 0, "AuswahlnachEigenschaft1");
    insertAfter("Auswahlaufhebenfralle1", 1, nullptr);
    insertAfter("Auswahlaufhebenauerfralle1", 2, nullptr);
    insertAfter("Lschenaller1", 3, nullptr);
    return r;
  }();
  return rows;
}

const TMenuRow* FindRow(const std::string& name) {
  for (const TMenuRow& row : MenuRows())
    if (row.name && name == row.name) return &row;
  return nullptr;
}

// The help test of a menu item: in context-help mode the item shows its
// topic (and ends the mode) instead of running.
bool HelpTestShown(const TMenuRow& row) {
  if (row.help == 0 || !IsContextHelpMode()) return false;
  ShowHelpTopic(row.help);
  if (!(row.flags & kKeepHelpMode)) EndContextHelpMode();
  return true;
}

// What the selection state makes of a rule letter: 1 on, 0 off, -1 unchanged.
int RuleValue(char letter) {
  const bool partly = gMovePartlyMarked == 1 && gSingleObjectMode != 1;
  switch (letter) {
    case '1': return 1;
    case '0': return 0;
    case 'p': return partly ? 0 : 1;
    case 'g': return !partly && gSelectedTopLevelCount > 1 ? 1 : 0;
    case 'u': return !partly && gSelectedGroupCount == 1 && gSelectedTopLevelCount == 1 ? 1 : 0;
    case 'm': return gMetafileSelected == 1 || gMovePartlyMarked == 1 ? 0 : 1;
    case 's': return gMetafileSelected == 1 ? 0 : 1;
    case 'f': return gPartialMarking == 1 ? 1 : 0;
    default: return -1;
  }
}

// The commands of the drawing area's context menu (its items are made with
// the menu itself; they make no help test).
struct TContextCommand {
  const char* name;
  void (*run)(TFenster&);
};
const TContextCommand kContextCommands[] = {
    {"Lschen2", [](TFenster&) { DeleteCommand(); }},
    {"Duplizieren2", [](TFenster&) { DuplicateCommand(); }},
    {"SpiegelnmitKopie1", [](TFenster&) { MirrorCommand(true); }},
    {"SpiegelnohneKopie1", [](TFenster&) { MirrorCommand(false); }},
    {"Drehen3", [](TFenster& w) { w.OpenRotatePanel(); }},
    {"Gruppieren1", [](TFenster&) { GroupSelectionCommand(); }},
    {"Gruppeauflsen1", [](TFenster&) { UngroupCommand(false); }},
    {"GruppeauflseninklUntergruppen1", [](TFenster&) { UngroupCommand(true); }},
};

// The speed buttons of the edit panel that follow the selection: on in the
// area, frame and single-object states, off in the others.
const char* const kEditPanelButtons[] = {
    "Toolbutton36", "Toolbutton72", "Toolbutton77", "Toolbutton146", "SpeedButton61",
    "Toolbutton144", "toolbutton124", "Toolbutton134", "Toolbutton136", "Toolbutton137"};

}  // namespace

// ---------------------------------------------------------------------------
// Checked lookups

QObject& TFenster::CheckedNamed(const std::string& name, const QMetaObject& kind) const {
  QObject* found = nullptr;
  if (auto a = actions_.find(name); a != actions_.end())
    found = a->second;
  else if (auto b = buttons_.find(name); b != buttons_.end())
    found = b->second;
  else if (auto c = controls_.find(name); c != controls_.end())
    found = c->second;
  if (found && kind.cast(found)) return *found;
  std::fprintf(stderr, "Kelvora: no %s named \"%s\" in the main window\n", kind.className(),
               name.c_str());
#ifndef NDEBUG
  std::abort();
#else
  // The stand-ins of a release build: the command that asked does nothing visible.
  static QAction* action = new QAction(nullptr);
  static QWidget* widget = nullptr;
  static TToolButton* button = nullptr;
  if (&kind == &QAction::staticMetaObject) return *action;
  if (&kind == &TToolButton::staticMetaObject) {
    if (!button) button = new TToolButton;
    return *button;
  }
  if (!widget) widget = new QWidget;
  return *widget;
#endif
}

QAction& TFenster::CheckedAction(const std::string& name) const {
  return static_cast<QAction&>(CheckedNamed(name, QAction::staticMetaObject));
}

TToolButton& TFenster::CheckedButton(const std::string& name) const {
  return static_cast<TToolButton&>(CheckedNamed(name, TToolButton::staticMetaObject));
}

QWidget& TFenster::CheckedControl(const std::string& name) const {
  return static_cast<QWidget&>(CheckedNamed(name, QWidget::staticMetaObject));
}

// ---------------------------------------------------------------------------
// Building

namespace {
// The property of a menu item that holds the item of its menu of the bar.
constexpr const char* kBarMenuProperty = "barMenu";
}  // namespace

bool TFenster::InDisabledBarMenu(const QAction& item) const {
  const auto* bar = qobject_cast<const QAction*>(item.property(kBarMenuProperty).value<QObject*>());
  // A hidden menu of the bar (an empty user menu) is off in Qt's sense
  // only: the keys of its items stay as they are.
  return bar && bar->isVisible() && !bar->isEnabled();
}

void TFenster::BuildMenuBar() {
  SetCommandWindow(this);
  // The run-time items of the layer, sub-layer and sheet lists belong to the window.
  CreateLayerMenuItems(this);
  CreateSheetMenuItems(this);
  QMenu* menus[4] = {nullptr, nullptr, nullptr, nullptr};
  for (const TMenuRow& row : MenuRows()) {
    QMenu* parent = row.level > 0 ? menus[row.level - 1] : nullptr;
    if (!row.caption) {  // a separator
      QAction* sep = parent->addSeparator();
      if (row.name) {
        sep->setObjectName(row.name);
        actions_[row.name] = sep;
      }
      if (row.flags & kHidden) sep->setVisible(false);
      continue;
    }
    const bool isMenu = row.level == 0 || (row.flags & kItemList) ||
                        (!row.run && row.level < 3 && (&row + 1 != MenuRows().data() + MenuRows().size()) &&
                         (&row + 1)->level > row.level);
    if (isMenu) {
      // A key-only submenu stands in no menu: its items are reached by their keys.
      QMenu* menu = row.level == 0            ? menuBar()->addMenu(QString::fromUtf8(row.caption))
                    : (row.flags & kKeyOnly) ? new QMenu(QString::fromUtf8(row.caption), this)
                                             : parent->addMenu(QString::fromUtf8(row.caption));
      menus[row.level] = menu;
      menu->setObjectName(row.name);
      menu->menuAction()->setObjectName(row.name);
      menu->menuAction()->setProperty("HelpContext", row.help);
      actions_[row.name] = menu->menuAction();
      if (row.flags & kHidden) menu->menuAction()->setVisible(false);
      // A submenu parent shows its help topic in context-help mode.
      if (row.help != 0) {
        const TMenuRow* r = &row;
        connect(menu, &QMenu::aboutToShow, this, [r] { HelpTestShown(*r); });
      }
      if (row.flags & kItemList)
        for (const TItemList& list : kItemLists)
          if (std::string(list.name) == row.name)
            for (int k = 1; k <= list.count; ++k) menu->addAction(list.item(k));
      if (row.level == 0 && std::string(row.name) == "Datei1")
        connect(menu, &QMenu::aboutToShow, this, [this] { RefreshFileCommands(); });
      continue;
    }
    // An item the window made before keeps its object; the table gives the rest.
    QAction* a = HasAction(row.name) ? Action(row.name) : nullptr;
    if (a)
      QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    else
      a = AddAction(row.name, QString());
    a->setText(QString::fromUtf8(row.caption));
    a->setProperty("HelpContext", row.help);
    // Its menu of the bar, which locks its key too (InDisabledBarMenu).
    a->setProperty(kBarMenuProperty,
                   QVariant::fromValue(static_cast<QObject*>(menus[0]->menuAction())));
    a->installEventFilter(this);
    a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
    // Keys reach the item also while its menu is hidden or closed. A hidden
    // item is disabled as well (Qt's rule), so a key of a hidden command
    // lives on the window alone.
    if (!(row.flags & kKeyOnly)) parent->addAction(a);
    if (!a->shortcut().isEmpty()) addAction(a);
    if (row.flags & kHidden) a->setVisible(false);
    const std::string name = row.name;
    connect(a, &QAction::triggered, this, [this, name] { RunMenuItem(name); });
  }
  for (QAction* top : menuBar()->actions())
    if (top->menu() && top->menu()->actions().isEmpty()) top->setVisible(false);
  // The delete item's shortcut may be set by the settings (SetDeleteItemShortcut).
  MarkiertenBereich1 = Action("MarkiertenBereich1");
  BuildFrameCommands(*this);
  bereichsfunktionen_inaktiv();
  RefreshFileCommands();
  // A drawing may get its name outside the menus (the command line, a
  // macro): the save item follows within 100 ms, so that its key works.
  auto* statusTimer = new QTimer(this);
  statusTimer->setObjectName("Statustimer");
  statusTimer->setInterval(100);
  connect(statusTimer, &QTimer::timeout, this, [this] { RefreshFileCommands(); });
  statusTimer->start();
}

void TFenster::RunMenuItem(const std::string& name) {
  const TMenuRow* row = FindRow(name);
  if (!row) {
    // Only the table's rows are connected to this: a wrong name is the caller's fault.
    CheckedAction(name);
    return;
  }
  if (HelpTestShown(*row)) return;
  if (row->run)
    row->run(*this);
  else
    RunKindRow(name);
}

void TFenster::BuildCommandButtons() {
  auto newButton = [this](QToolBar* bar, const char* name, const char* hint, const char* label,
                          int tag) {
    auto* b = new TToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(label));
    b->Tag = tag;
    b->setAutoRaise(true);
    b->setMinimumSize(26, 26);
    buttons_[name] = b;
    bar->addWidget(b);
    return b;
  };
  // The file and undo buttons of the main tool bar.
  auto* main = qobject_cast<QToolBar*>(&CheckedControl("ToolBar1"));
  struct TButtonDef {
    const char* name;
    const char* hint;
    const char* label;
    int tag;
    void (*run)(TFenster&);
  };
  const TButtonDef mainButtons[] = {
      {"ToolButton1", "Neue Zeichnung", "Neu", 10101, [](TFenster&) { NewDrawingWithAutostart(); }},
      {"ToolButton2", "Laden", "Laden", 10102, [](TFenster&) { OpenCommand(); }},
      {"toolbutton3", "Speichern", "Speichern", 10104, [](TFenster&) { SaveCommand(); }},
      {"ToolButton4", "Drucken", "Drucken", 10112, [](TFenster& w) { w.Drucken1Click(false); }},
      {"ToolButton21", "Schritt zurück", "Zurück", 10201, [](TFenster& w) { w.ToolButton21Click(); }},
      {"ToolButton22", "Schritt vor", "Vor", 10202, [](TFenster& w) { w.ToolButton22Click(); }},
  };
  for (const TButtonDef& d : mainButtons) {
    TToolButton* b = newButton(main, d.name, d.hint, d.label, d.tag);
    b->installEventFilter(this);  // the right button (ToolButtonRightClick)
    const auto run = d.run;
    connect(b, &QToolButton::clicked, this, [this, b, run] {
      // Tool-bar buttons leave the help mode on; undo and redo test it themselves.
      gHelpContext = b->Tag;
      if (b->Tag != 10201 && b->Tag != 10202 && IsContextHelpMode()) {
        ShowHelpTopic(b->Tag);
        return;
      }
      run(*this);
    });
  }
  // "Speichern" saves under the name when it can, else asks for one: SaveCommand does both.
  // The edit panel's delete, order and group buttons.
  auto* edit = qobject_cast<QToolBar*>(CheckedControl("pfeilpanel").findChild<QToolBar*>());
  if (!edit) return;
  const TButtonDef editButtons[] = {
      {"Toolbutton144", "Löschen", "Lö", 10209,
       [](TFenster& w) {
         w.CloseTransformPanel(false);
         DeleteCommand();
       }},
      {"toolbutton124", "Nach vorne bringen", "Vo", 10214,
       [](TFenster& w) {
         w.CloseTransformPanel(false);
         ReorderCommand(true);
       }},
      {"Toolbutton134", "Nach hinten bringen", "Hi", 10214,
       [](TFenster& w) {
         w.CloseTransformPanel(false);
         ReorderCommand(false);
       }},
      {"Toolbutton136", "Gruppieren", "Gr", 10211, GroupFromMenu},
      {"Toolbutton137", "Gruppe auflösen", "Au", 10212,
       [](TFenster& w) { UngroupFromMenu(w, false); }},
  };
  for (const TButtonDef& d : editButtons) {
    TToolButton* b = newButton(edit, d.name, d.hint, d.label, d.tag);
    const auto run = d.run;
    connect(b, &QToolButton::clicked, this, [this, b, run] {
      gHelpContext = b->Tag;
      if (IsContextHelpMode()) {
        ShowHelpTopic(b->Tag);
        return;
      }
      run(*this);
    });
  }
  AddEditPanelOptionBoxes(*this, edit);
  // The menus the other command groups add after the table's stand before "&Hilfe".
  QAction& help = CheckedAction("Hilfe");
  menuBar()->removeAction(&help);
  menuBar()->addAction(&help);
  // The context menu's edit items, where the window has made them.
  for (const TContextCommand& c : kContextCommands) {
    if (!HasAction(c.name)) continue;
    const auto run = c.run;
    connect(&CheckedAction(c.name), &QAction::triggered, this, [this, run] { run(*this); });
  }
  bereichsfunktionen_inaktiv();
}

// ---------------------------------------------------------------------------
// Undo and redo

void TFenster::ToolButton21Click() {
  gHelpContext = 10201;
  if (IsContextHelpMode()) {
    ShowHelpTopic(10201);
    return;
  }
  if (gDrawingMode == kModeRotatePanel) CloseTransformPanel(true);
  Undo1Click();
}

void TFenster::ToolButton22Click() {
  gHelpContext = 10202;
  if (IsContextHelpMode()) {
    ShowHelpTopic(10202);
    return;
  }
  if (gDrawingMode == kModeRotatePanel) CloseTransformPanel(true);
  Redo1Click();
}

// ---------------------------------------------------------------------------
// Availability

namespace {

void ApplyRules(TFenster& w, TSelectionState state) {
  for (const TMenuRow& row : MenuRows()) {
    if (!row.name || row.rule[0] == '\0') continue;
    const int value = RuleValue(row.rule[state]);
    if (value >= 0) SetCommandEnabled(&w.CheckedAction(row.name), value == 1);
  }
  const bool buttonsOn = state != kStateNone && state != kStateSingleEnd;
  // The buttons come after the menus when the window is built.
  for (const char* name : kEditPanelButtons)
    if (w.HasControl(name)) w.CheckedButton(name).setEnabled(buttonsOn);
  // The clipboard buttons of the file tool bar cut and copy as "&Ausschneiden" does.
  const bool cutOn = CommandEnabled(&w.CheckedAction("Ausschneiden1"));
  for (const char* name : {"ToolButton138", "ToolButton139"})
    if (w.HasControl(name)) SetCommandEnabled(&w.CheckedButton(name), cutOn);
  if (state == kStateArea) {
    // A metafile or partly marked objects turn only by the rotate panel's own
    // angle: the quick angles are off and the angle field is read-only.
    const bool quickTurns = gMetafileSelected != 1 && gMovePartlyMarked != 1;
    for (const char* name : {"SpeedButton16", "SpeedButton17", "SpeedButton18", "SpeedButton19"})
      if (QWidget* b = w.Control(name)) b->setEnabled(quickTurns);
    if (auto* angle = qobject_cast<QLineEdit*>(w.Control("FSpinEdit11"))) angle->setReadOnly(!quickTurns);
  }
  // The pen and style boxes show nothing for an area, and the object's own
  // pen and style for one object worked on alone.
  auto* penBox = qobject_cast<QComboBox*>(w.Control("ComboBox12"));
  auto* styleBox = qobject_cast<QComboBox*>(w.Control("ComboBox13"));
  if (penBox && styleBox && (state == kStateArea || state == kStateFrame)) {
    penBox->setCurrentIndex(-1);
    styleBox->setCurrentIndex(-1);
  }
  if (penBox && styleBox && state == kStateSingle && gCurrentObject >= 1 && gCurrentObject <= gObjectTotal) {
    // A text, a gradient or a picture has no pen and no line style: the boxes
    // name none rather than the defaults the object store answers with.
    const TObjectKind kind = GetObjectKind(gCurrentObject);
    const bool drawn = IsLineKind(kind) || kind == kKindArc || kind == kKindBezier ||
                       kind == kKindPolygon || kind == kKindSpline;
    penBox->setCurrentIndex(drawn || kind == kKindDimension ? GetPen(gCurrentObject) : -1);
    styleBox->setCurrentIndex(drawn ? SelectionBoxItem(GetLineStyle(gCurrentObject)) : -1);
  }
  FollowSelectionWithTransparencyPanel(w, buttonsOn, state == kStateSingle);
  // The selection's pen, style and group-name options show with a selection.
  for (const char* name : {"Parameterpanel", "CheckBox18"})
    if (w.HasControl(name)) w.CheckedControl(name).setVisible(buttonsOn);
  FollowSelectionWithHatchBackground(w, state == kStateArea || state == kStateFrame,
                                     state == kStateNone);
  // The symbol panel offers the quick turns for a selection it can turn and
  // the insertion points otherwise; the two rows share their place.
  const bool turns = state == kStateArea || state == kStateSingle;
  for (const char* name : {"SpeedButton40", "SpeedButton41", "SpeedButton42", "SpeedButton43"})
    if (w.HasControl(name)) w.CheckedButton(name).setVisible(turns);
  for (const char* name : {"SpeedButton52", "SpeedButton53", "SpeedButton54", "SpeedButton55", "SpeedButton56"})
    if (w.HasControl(name)) w.CheckedButton(name).setVisible(!turns);
}

}  // namespace

void TFenster::bereichsfunktionen_aktiv() {
  if (gMoveLayerMode == 1) {
    // Column F: the state of nothing selected, then cut, copy and delete on.
    ApplyRules(*this, kStateFrame);
    return;
  }
  ApplyRules(*this, kStateArea);
}

void TFenster::bereichsfunktionen_inaktiv() { ApplyRules(*this, kStateNone); }
void TFenster::einzelelementfunktionen_aktiv() { ApplyRules(*this, kStateSingle); }
void TFenster::einzelelementfunktionen_inaktiv() { ApplyRules(*this, kStateSingleEnd); }

// ---------------------------------------------------------------------------
// What the commands ask of the window

void TFenster::ShowRecentFileItem(int k, const std::string& caption) {
  if (k < 1 || k > 6) return;
  QAction& item = CheckedAction("Datei" + std::to_string(k) + "1");
  item.setText(QString::fromStdString(caption));
  item.setVisible(true);
  if (k == 1) {
    CheckedAction("N2").setVisible(true);
    CheckedAction("N14").setVisible(true);
  }
}

void TFenster::fixstatus() { ::fixstatus(); }

void TFenster::RefreshFileCommands() {
  SetCommandEnabled(&CheckedAction("Sichern1"), gSaveCommandEnabled == 1);
}

bool TFenster::GroupsWithNames() { return false; }

void TFenster::CloseTransformPanel(bool onlyRotate) {
  const bool open = gDrawingMode == kModeRotatePanel ||
                    (!onlyRotate && (gDrawingMode == kModeMovePanel || gDrawingMode == kModeScalePanel ||
                                     gDrawingMode == kModeMirrorPanel));
  if (!open) return;
  CancelTransformPanel(*this, false);
}

void TFenster::OpenRotatePanel() {
  QWidget& panel = CheckedControl("pfeilpanel");
  if (panel.isHidden()) {
    CheckedControl("Lupenpanel").hide();
    CheckedButton("Toolbutton158").setChecked(true);
    GroupButtonClick("Toolbutton158");
  }
  CheckedButton("Toolbutton77").setChecked(true);
  ToolButtonClick("Toolbutton77");
}
