// The pictures of the main window's buttons and menu items: the table from
// object name to image, the drawing of the images at the sizes the window
// uses, and the pass that puts them on the buttons and items.
#include "mainwindow/commandicons.h"
#include "mainwindow/helpwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// Object name -> image name. One row per button or item; buttons and menu
// items of the same command share the image.
const std::map<std::string, const char*>& IconTable() {
  // Built once, on the first call, and kept until the program ends, so the reference handed out
  // and the literals it points to stay valid. Lookups compare the whole name with its case:
  // "Toolbutton9", "ToolButton7" and "toolbutton3" are three different spellings that must stay
  // exactly as the objects carry them. The image name is the file name without folder and ".svg";
  // nothing here checks that the file exists, which is left to HasIconImage.
  static const std::map<std::string, const char*> table = {
      // ---- Function groups
      {"Toolbutton158", "group-edit"},
      {"Toolbutton23", "group-zoom"},
      {"Toolbutton159", "group-origin"},
      {"Toolbutton160", "group-guide"},
      {"Toolbutton161", "group-draw"},
      {"Toolbutton163", "group-area"},
      {"Toolbutton165", "group-construct"},
      {"Toolbutton166", "group-modify"},
      {"Toolbutton164", "group-gradient"},
      {"Toolbutton35", "group-image"},
      {"Toolbutton162", "group-text"},
      {"Toolbutton167", "group-measure"},
      {"Toolbutton76", "group-architecture"},
      {"SpeedButton59", "group-freehand"},
      {"SpeedButton80", "freehand"},

      // ---- Drawing group
      {"ToolButton119", "line"},
      {"ToolButton20", "multiline"},
      {"ToolButton122", "polyline"},
      {"ToolButton49", "multipolyline-open"},
      {"ToolButton123", "multipolyline-closed"},
      {"ToolButton125", "rectangle"},
      {"ToolButton48", "regular-polygon"},
      {"ToolButton28", "circle-centre"},
      {"ToolButton29", "circle-2p"},
      {"ToolButton34", "circle-3p"},
      {"ToolButton33", "arc-ccw"},
      {"ToolButton30", "arc-cw"},
      {"ToolButton37", "arc-3p"},
      {"ToolButton52", "ellipse-centre"},
      {"ToolButton31", "ellipse-rect"},
      {"ToolButton81", "ellipse-arc-ccw"},
      {"ToolButton73", "ellipse-arc-cw"},
      {"ToolButton82", "bezier"},
      {"ToolButton85", "spline-control"},
      {"ToolButton184", "spline-through"},

      // ---- Area group
      {"ToolButton62", "area-polygon"},
      {"ToolButton63", "area-rectangle"},
      {"ToolButton112", "area-regular-polygon"},
      {"ToolButton64", "area-circle"},
      {"ToolButton66", "area-circle-3p"},
      {"ToolButton65", "area-sector"},
      {"ToolButton67", "area-sector-3p"},
      {"ToolButton114", "area-segment"},
      {"ToolButton68", "area-ellipse"},
      {"ToolButton79", "area-ellipse-arc"},
      {"ToolButton113", "area-ring"},
      {"ToolButton115", "area-ring-segment"},
      {"ToolButton126", "area-bezier"},
      {"ToolButton127", "area-spline-control"},
      {"ToolButton191", "area-spline-through"},

      // ---- Construction group
      {"ToolButton53", "perpendicular"},
      {"ToolButton121", "angle"},
      {"ToolButton54", "parallel"},
      {"ToolButton55", "parallel-distance"},
      {"ToolButton56", "parallelogram"},
      {"ToolButton116", "bisector"},
      {"ToolButton120", "centre-line"},
      {"ToolButton61", "concentric"},
      {"ToolButton183", "concentric-arc-distance"},
      {"ToolButton60", "arc-to-circle"},
      {"ToolButton57", "tangent-circle"},
      {"ToolButton58", "tangent-two-circles"},
      {"ToolButton59", "tangent-arc"},

      // ---- Modify group
      {"ToolButton88", "trim-first"},
      {"ToolButton89", "trim-both"},
      {"ToolButton172", "trim-multiple"},
      {"ToolButton95", "fillet-0"},
      {"ToolButton96", "fillet-1"},
      {"ToolButton97", "fillet-2"},
      {"ToolButton90", "chamfer-0"},
      {"ToolButton93", "chamfer-1"},
      {"ToolButton94", "chamfer-2"},
      {"ToolButton128", "trim-line-at-arc"},
      {"ToolButton129", "trim-arcs-first"},
      {"ToolButton130", "trim-arcs-both"},
      {"ToolButton5", "trim-arc-at-line"},
      {"ToolButton132", "divide-line"},
      {"ToolButton131", "edit-line-segment"},
      {"ToolButton133", "edit-arc-segment"},
      {"ToolButton173", "trim-line-at-curve"},

      // ---- Guide lines
      {"ToolButton40", "guide-free"},
      {"ToolButton38", "guide-vertical"},
      {"ToolButton39", "guide-horizontal"},
      {"ToolButton41", "guide-parallel"},
      {"ToolButton78", "guide-centre"},
      {"ToolButton43", "guide-perpendicular"},
      {"ToolButton51", "guide-angle"},
      {"ToolButton179", "guide-bisector"},
      {"ToolButton180", "guide-circle"},
      {"ToolButton181", "guide-concentric"},
      {"ToolButton42", "guide-parallel-distance"},
      {"ToolButton182", "guide-concentric-distance"},

      // ---- Measuring and dimensioning
      {"ToolButton92", "dim-length"},
      {"ToolButton186", "dim-manual-height"},
      {"ToolButton187", "dim-two-points"},
      {"ToolButton188", "dim-line-point"},
      {"ToolButton196", "dim-without-line"},
      {"ToolButton102", "dim-diameter"},
      {"ToolButton101", "dim-radius"},
      {"ToolButton69", "dim-arc-length"},
      {"ToolButton70", "arrow-length"},
      {"ToolButton71", "arrow-radius"},
      {"ToolButton80", "arrow-diameter"},
      {"ToolButton103", "dim-angle-symbol"},
      {"ToolButton98", "chain-horizontal"},
      {"ToolButton99", "chain-vertical"},
      {"ToolButton100", "chain-diagonal"},
      {"ToolButton32", "dim-multiple"},
      {"ToolButton156", "measure-area"},
      {"ToolButton170", "level-finished"},
      {"ToolButton171", "level-shell"},
      {"ToolButton198", "dim-add"},
      {"ToolButton201", "dim-auto-chain"},
      {"ToolButton202", "chain-reference"},
      {"ToolButton203", "dim-angle-arc"},

      // ---- Gradients
      {"ToolButton86", "gradient-linear"},
      {"ToolButton117", "gradient-rectangle"},
      {"ToolButton13", "gradient-corners"},
      {"ToolButton141", "gradient-polygon"},
      {"ToolButton149", "gradient-circle"},
      {"ToolButton150", "gradient-radial"},
      {"ToolButton151", "gradient-spline"},
      {"ToolButton197", "gradient-two-polygons"},

      // ---- Raster images
      {"ToolButton154", "image-fit"},
      {"ToolButton155", "image-crop"},
      {"ToolButton200", "image-crop-polygon"},
      {"ToolButton174", "image-mirror-h"},
      {"ToolButton175", "image-mirror-v"},
      {"ToolButton176", "image-rotate"},
      {"ToolButton177", "image-mask"},

      // ---- Texts
      {"ToolButton27", "text-flow"},
      {"ToolButton192", "text-flow-top"},
      {"ToolButton193", "text-flow-left"},
      {"ToolButton199", "text-note"},

      // ---- Origin
      {"ToolButton105", "origin-set"},
      {"ToolButton106", "grid-origin"},
      {"ToolButton108", "origin-and-grid"},
      {"ToolButton109", "reference-point"},
      {"ToolButton107", "rotate-coordinates"},
      {"ToolButton111", "rotate-grid-coordinates"},

      // ---- Architecture
      {"ToolButton135", "wall"},
      {"ToolButton145", "wall-chain"},
      {"ToolButton148", "wall-slot"},
      {"ToolButton147", "wall-niche"},
      {"ToolButton153", "door-right"},
      {"ToolButton157", "door-left"},
      {"ToolButton168", "window"},

      // ---- Edit bar
      {"Toolbutton9", "select"},
      {"SpeedButton44", "select-polygon"},
      {"SpeedButton57", "select-polygon-extend"},
      {"SpeedButton45", "transfer-properties"},
      {"SpeedButton58", "fill-area"},
      {"SpeedButton61", "parallel-rotate"},
      {"Toolbutton36", "move"},
      {"Toolbutton72", "scale"},
      {"Toolbutton77", "rotate"},
      {"Toolbutton146", "mirror"},
      {"Toolbutton144", "delete"},
      {"toolbutton124", "to-front"},
      {"Toolbutton134", "to-back"},
      {"Toolbutton136", "group"},
      {"Toolbutton137", "ungroup"},

      // ---- Zoom bar
      {"ToolButton7", "zoom-window"},
      {"ToolButton87", "zoom-centred"},
      {"ToolButton91", "zoom-in"},
      {"ToolButton104", "zoom-out"},
      {"ToolButton8", "zoom-sheet"},
      {"ToolButton75", "zoom-all"},

      // ---- Snap column: visibility, grid and snap switches
      {"ToolButton10", "rulers"},
      {"ToolButton12", "show-guides"},
      {"ToolButton14", "show-areas"},
      {"ToolButton15", "show-hatches"},
      {"ToolButton16", "show-texts"},
      {"ToolButton17", "show-dimensions"},
      {"ToolButton18", "show-images"},
      {"ToolButton19", "show-pens"},
      {"ToolButton84", "show-symbols"},
      {"ToolButton152", "show-gradients"},
      {"ToolButton178", "show-textures"},
      {"ToolButton11", "grid"},
      {"ToolButton185", "angle-grid"},
      {"ToolButton24", "snap-end"},
      {"ToolButton25", "snap-mid"},
      {"ToolButton26", "snap-quadrant"},
      {"ToolButton44", "snap-line-line"},
      {"ToolButton45", "snap-line-circle"},
      {"ToolButton46", "snap-circle-circle"},
      {"ToolButton194", "snap-line-polygon"},
      {"ToolButton195", "snap-polygon-polygon"},
      {"ToolButton47", "snap-edge"},

      // ---- Main tool bar
      {"ToolButton1", "new"},
      {"ToolButton2", "open"},
      {"toolbutton3", "save"},
      {"ToolButton4", "print"},
      {"ToolButton21", "undo"},
      {"ToolButton22", "redo"},
      {"ToolButton138", "cut"},
      {"ToolButton139", "copy"},
      {"ToolButton140", "paste"},
      // The edit buttons of the text editor.
      {"btnCut", "cut"},
      {"btnCopy", "copy"},
      {"btnPaste", "paste"},
      {"btnUndo", "undo"},
      {"ToolButton50", "context-help"},
      {"ToolButton83", "numeric-input"},

      // ---- Layer bar
      {"SpeedButton74", "layers-active-only"},
      {"SpeedButton76", "layers-all"},
      {"SpeedButton75", "layers-selected"},
      {"SpeedButton77", "sublayers-current"},
      {"SpeedButton79", "sublayers-all"},
      {"SpeedButton78", "sublayers-selected"},
      {"SpeedButton46", "layer-mark"},
      {"SpeedButton49", "sublayer-mark"},
      {"SpeedButton47", "layer-move"},
      {"SpeedButton48", "layer-delete"},
      {"SpeedButton50", "sublayer-move"},
      {"SpeedButton51", "sublayer-delete"},

      // ---- Palette
      {"SpeedButton3", "swap-colours"},
      {"SpeedButton1", "palette-load"},
      {"SpeedButton2", "palette-save"},

      // ---- Transform panels
      {"SpeedButton23", "ok"},
      {"SpeedButton25", "ok"},
      {"SpeedButton27", "ok"},
      {"SpeedButton29", "ok"},
      {"SpeedButton24", "cancel"},
      {"SpeedButton26", "cancel"},
      {"SpeedButton28", "cancel"},
      {"SpeedButton30", "cancel"},
      {"SpeedButton31", "keep-proportions"},

      // ---- Text bar
      {"fettcl", "text-bold"},
      {"kursivcl", "text-italic"},
      {"underlinecl", "text-underline"},

      // ---- Line-style sets of the option bars
      {"SpeedButton62", "line-styles-own"},
      {"SpeedButton64", "line-styles-own"},
      {"SpeedButton66", "line-styles-own"},
      {"SpeedButton68", "line-styles-own"},
      {"SpeedButton70", "line-styles-own"},
      {"SpeedButton72", "line-styles-own"},
      {"SpeedButton63", "line-styles-other"},
      {"SpeedButton65", "line-styles-other"},
      {"SpeedButton67", "line-styles-other"},
      {"SpeedButton69", "line-styles-other"},
      {"SpeedButton71", "line-styles-other"},
      {"SpeedButton73", "line-styles-other"},

      // ---- Symbol and texture catalogues
      {"SpeedButton32", "folder-choose"},
      {"SpeedButton33", "library-1"},
      {"SpeedButton34", "library-2"},
      {"SpeedButton35", "library-3"},
      {"SpeedButton40", "turn-quarter-left"},
      {"SpeedButton41", "turn-quarter-right"},
      {"SpeedButton42", "flip-left-right"},
      {"SpeedButton43", "flip-top-bottom"},
      {"SpeedButton52", "insert-centre"},
      {"SpeedButton53", "insert-top-left"},
      {"SpeedButton54", "insert-top-right"},
      {"SpeedButton55", "insert-bottom-right"},
      {"SpeedButton56", "insert-bottom-left"},
      {"SpeedButton4", "folder-choose"},
      {"SpeedButton36", "texture-library-1"},
      {"SpeedButton37", "texture-library-2"},
      {"SpeedButton38", "texture-library-3"},
      {"SpeedButton39", "assign-transparency"},

      // ---- File menu
      {"Datei1", "file-menu"},
      {"Neu1", "new"},
      {"ffnen1", "open"},
      {"PlanSchlieen1", "close-drawing"},
      {"Zuladen1", "add-drawing"},
      {"Importieren1", "import"},
      {"DXFDateien1", "import-graphics"},
      {"DXF3", "import-dxf"},
      {"DXFDWGalsBild1", "import-cad-picture"},
      {"HPGLPlotdatei1", "import-hpgl"},
      {"SVG1", "import-svg"},
      {"OrlekQZVFormat1", "import-qzv"},
      {"Exportieren1", "export"},
      {"DXF2", "export-dxf"},
      {"WMF3", "export-wmf"},
      {"Qzvexport", "export-qzv"},
      {"Sichern1", "save"},
      {"Sichernunter1", "save-as"},
      {"Projektoptionen1", "drawing-options"},
      {"Projektdatenbearbeiten1", "drawing-info"},
      {"Drucken1", "print"},
      {"Angepastdrucken1", "print-fitted"},
      {"AlsBildSpeichern1", "save-image"},
      {"DruckerInstallation1", "printer-setup"},
      {"Datei11", "recent-file"},
      {"Datei21", "recent-file"},
      {"Datei31", "recent-file"},
      {"Datei41", "recent-file"},
      {"Datei51", "recent-file"},
      {"Datei61", "recent-file"},
      {"Beenden1", "exit"},
      {"Reset1", "zoom-redraw"},

      // ---- Edit menu
      {"Bearbeiten1", "edit-menu"},
      {"Undo1", "undo"},
      {"Redo1", "redo"},
      {"Ausschneiden1", "cut"},
      {"Kopieren1", "copy"},
      {"Einfgen1", "paste"},
      {"MarkiertenBereich1", "delete"},
      {"Lschenaller1", "delete-visible"},
      {"Duplizieren1", "duplicate"},
      {"Aufreihen1", "multicopy"},
      {"Linear1", "multicopy-linear"},
      {"Matrix1", "multicopy-matrix"},
      {"Radial1", "multicopy-radial"},
      {"Rotieren2", "multicopy-rotation"},
      {"Ordnen1", "order"},
      {"Nachvornebringen1", "to-front"},
      {"Nachhintenbringen1", "to-back"},
      {"Ausrichten1", "align"},
      {"Links1", "align-left"},
      {"Oben1", "align-top"},
      {"Rechts1", "align-right"},
      {"Unten1", "align-bottom"},
      {"horizontalzentriert1", "align-hcentre"},
      {"vertikalzentriert1", "align-vcentre"},
      {"UmMittelpunktzentriert1", "align-centre"},
      {"Spiegeln1", "mirror"},
      {"MitKopie1", "mirror-copy"},
      {"OhneKopie1", "mirror-move"},
      {"Drehen1", "rotate"},
      {"Gruppieren2", "group"},
      {"Gruppeauflsen2", "ungroup"},
      {"GruppeauflseninklUntergruppen2", "ungroup-all"},
      {"Fixieren1", "fix"},
      {"Fixierunglsen1", "unfix"},
      {"Farbesuchen1", "pick-colour"},
      {"Eigenschaftenauswhlen1", "pick-properties"},
      {"Eigenschaftenersetzen1", "transfer-properties"},

      // ---- Selection menu
      {"Auswahl1", "select"},
      {"Alles1", "select-all"},
      {"Auswahlaufheben1", "deselect"},
      {"Auswahlumkehren1", "invert-selection"},
      {"AktiverPlanteil1", "select-layer"},
      {"AktiveEbene2", "select-sublayer"},
      {"Gruppe1", "group"},
      {"Auswahlaller1", "select-kind"},
      {"Wnde1", "select-walls"},
      {"Fenster1", "select-windows"},
      {"Tren1", "select-doors"},
      {"AuswahlnachEigenschaft1", "select-by-property"},
      {"AktuelleFarbe1", "select-colour"},
      {"AktuellerStift1", "select-pen"},
      {"AktuellerLinienstil1", "select-line-style"},
      {"Auswahlaufhebenfralle1", "deselect-kind"},
      {"Auswahlaufhebenauerfralle1", "keep-only-kind"},

      // ---- View menu
      {"Anzeige1", "view"},
      {"Vergrern1", "zoom-in"},
      {"Verkleinern1", "zoom-out"},
      {"GesamtesBlatt1", "zoom-sheet"},
      {"GesamteZeichnung2", "zoom-all"},
      {"Alleszeigen2", "zoom-all"},
      {"AllesZeigen1", "layers-active-only"},
      {"Ansichtmerken1", "view-store"},
      {"Ansichtaufrufen1", "view-recall"},
      {"Elemente1", "show-symbols"},
      {"Vermaung1", "show-dimensions"},
      {"Bitmaps1", "show-images"},
      {"Flchen1", "show-areas"},
      {"Schraffuren1", "show-hatches"},
      {"Details1", "show-symbols"},
      {"Beschriftungen1", "show-texts"},
      {"Texturen5", "show-textures"},
      {"Farbverlufe1", "show-gradients"},
      {"StiftbreitenFarben1", "show-pens"},
      {"Layoutansicht1", "sheet"},
      {"Normalansicht1", "view"},
      {"Zeichenhilfen1", "crosshair"},
      {"Raster3", "grid"},
      {"Lineal1", "rulers"},
      {"Blattrand1", "sheet"},
      {"Nullpunkt1", "origin-set"},
      {"Referenzpunkt1", "reference-point"},
      {"Fadenkreuz1", "crosshair"},
      {"Fadenkreuz2", "crosshair"},
      {"Hilfslinie1", "guide-free"},
      {"Hilfslinien2", "show-guides"},
      {"Koordinaten1", "coordinates"},
      {"Keine1", "coordinates"},
      {"Linien1", "line"},
      {"Projektdaten1", "drawing-info"},
      {"Bildschirmrefresh1", "zoom-redraw"},
      {"SchnellerRefresh1", "zoom-redraw"},
      {"LangsamerRefresh1", "zoom-redraw"},
      {"EditierteVermaung1", "edited-dimensions"},
      {"Symbolleiste1", "toolbar"},
      {"MoveBaseKey", "move"},
      {"Tastatureingabeanaus1", "numeric-input"},

      // ---- Layers, sub-layers, sheets
      {"Ebenensortieren1", "layer-sort"},
      {"Unterebenensortieren1", "sublayer-sort"},
      {"AktuellesBlattlschen1", "sheet-delete"},
      {"Allesichtbar", "layers-all"},
      {"AktuellenPlanteilbearbeiten1", "layer-edit"},
      {"SichtbarePlanteile1", "layers-selected"},
      {"AktuellenPlanteillschen1", "layer-delete"},
      {"AktuellenPlanteilverschieben1", "layer-move"},
      {"AktuellenPlanteilspeichern1", "export"},
      {"NeuerPlanteil1", "layer-new"},
      {"SichtbareFolien1", "sublayers-selected"},
      {"AktuelleFoliebearbeiten1", "sublayer-edit"},
      {"AktuelleFolielschen1", "sublayer-delete"},
      {"N52", "sublayer-move"},
      {"AktuelleFoliespeichern1", "export"},
      {"NeueFolie1", "sublayer-new"},
      {"Planteile1", "layer"},
      {"Folien1", "sublayer"},
      {"Bltter1", "sheet"},
      {"AktuellerPlanteil1", "layer"},
      {"Aktivieren1", "sublayer"},
      {"AktuellesBlatt1", "sheet"},
      {"NchsterPlanteil1", "layer-next"},
      {"VorherigerPlanteil1", "layer-previous"},
      {"Sichtbarkeitwechseln2", "layer-visibility"},
      {"Sichtbarkeitwechseln1", "sublayer-visibility"},
      {"AktuelleEbeneschtzen1", "layer-protect"},
      {"AktuelleUnterebeneschtzen1", "sublayer-protect"},
      {"Heftrand", "filing-margin"},
      {"Transparenz1", "transparency"},
      {"kar1", "coords-cartesian"},
      {"polar1", "coords-polar"},
      {"Grenangaben1", "sizes"},

      // ---- Symbols and bitmaps
      {"Symbole1", "symbol"},
      {"Symbolmanager1", "symbol-catalogue"},
      {"Laden1", "symbol-load"},
      {"Definieren1", "symbol-save"},
      {"Bitmap1", "image"},
      {"Bitmap2", "import-graphics"},

      // ---- Options menu
      {"Optionen1", "window-settings"},
      {"Schraffur1", "hatch-settings"},
      {"Fangen2", "snap-settings"},
      {"Raster2", "grid-settings"},
      {"Darstellung1", "display-settings"},
      {"Texturen1", "texture-settings"},
      {"Auswahl2", "selection-settings"},
      {"EigeneLinienstile1", "line-style-settings"},
      {"Mehrfachlinien1", "multiline-settings"},
      {"Zwischenablage1", "clipboard-settings"},
      {"Vermaung2", "dimension-settings"},
      {"Speichern1", "save-settings"},
      {"Fangeneinaus1", "snap-toggle"},
      {"Winkelraster1", "angle-grid"},
      {"Mauerseitewechsell1", "wall-side"},
      {"Wndeberechnen1", "walls-compute"},
      {"Linienstilbearbeiten1", "freehand-settings"},
      {"Drucken2", "print-settings"},
      {"Zeichenstifte1", "show-pens"},
      {"Texteigenschaften1", "text-flow"},

      // ---- Test menu
      {"Test1", "debugger"},
      {"NchstesObjektsuchen2", "next-object"},
      {"Debugger1", "debugger"},
      {"AlternativeDruckroutineeinschalten1", "print-settings"},

      // ---- Help menu
      {"Hilfe", "help-topics"},
      {"Hilfethemen1", "help-topics"},
      {"Tastenbelegung1", "keyboard"},
      {"NeuesindieserVersion1", "whats-new"},
      {"Zeichnungsstatistik1", "statistics"},
      {"Info1", "info"},
      {"Kontexthilfe1", "context-help"},

      // ---- Raster-image editing, scanning and import
      {"Scannen1", "scanner"},
      {"Scannerauswhlen1", "scanner-source"},
      {"OrlekSchriftfeld1", "title-block"},
      {"Pla1", "plan-import"},
      {"Farben1", "colours-edit"},
      // The colour steps take the picture of their colour property.
      {"N103", "brightness"},
      {"N110", "brightness"},
      {"N111", "brightness"},
      {"N102", "brightness"},
      {"N104", "hue"},
      {"N112", "hue"},
      {"N113", "hue"},
      {"N105", "hue"},
      {"N106", "saturation"},
      {"N114", "saturation"},
      {"N115", "saturation"},
      {"N107", "saturation"},
      {"N108", "channel-red"},
      {"N116", "channel-red"},
      {"N117", "channel-red"},
      {"N109", "channel-red"},
      {"N1051", "channel-green"},
      {"N118", "channel-green"},
      {"N119", "channel-green"},
      {"N1010", "channel-green"},
      {"N1011", "channel-blue"},
      {"N120", "channel-blue"},
      {"N121", "channel-blue"},
      {"N1012", "channel-blue"},
      // The layer manager's tool bar
      {"tbGrauPlan", "greyscale"},
      {"tbGrauFol", "sublayers-current"},
      {"tbHelp", "context-help"},
      {"tbTransparent", "transparency"},
      {"tbPin", "pin"},
      {"Helligkeit1", "brightness"},
      {"Farbton1", "hue"},
      {"Reinheit1", "saturation"},
      {"Rotanteil1", "channel-red"},
      {"Grnanteil1", "channel-green"},
      {"Blauanteil1", "channel-blue"},
      {"UmwandelninGraustufen1", "greyscale"},
      {"Stufenreduzieren1", "reduce-colours"},
      {"Invertieren1", "invert-colours"},
      {"Al1", "alpha"},
      {"N1013", "alpha-minus-10"},
      {"N122", "alpha-minus-1"},
      {"N123", "alpha-plus-1"},
      {"N1014", "alpha-plus-10"},
      {"Transparenzmaskelschen1", "alpha-mask-delete"},
      {"WeicherRand1", "soft-edge"},
      {"Schmal1", "soft-narrow"},
      {"Mittel1", "soft-medium"},
      {"Breit1", "soft-wide"},
      {"Aushhlen1", "areas-to-outlines"},
      {"Filtern1", "remove-stray-pixels"},
      {"auflsungndern1", "reduce-resolution"},
      {"N801", "resolution-80"},
      {"N751", "resolution-75"},
      {"N671", "resolution-67"},
      {"N501", "resolution-50"},
      {"N331", "resolution-33"},
      {"N251", "resolution-25"},
      {"N101", "resolution-20"},
      {"Vektorisieren1", "vectorise"},

      // ---- More edit, selection, symbol and option commands
      {"Eigenschaftenersetzen1", "replace-properties"},
      {"Gruppe1", "group-dialog"},
      {"Stckliste1", "parts-list"},
      {"Konvertieren1", "symbol-convert"},
      {"Einschalten1", "switch-on"},
      {"Zeichenstifte1", "pens"},
      {"Texteigenschaften1", "text-properties"},
      {"GesamterPlan1", "drawing-overview"},
      {"menPlanteilverwaltung", "layer-edit"},
      {"ToolButton143", "drawing-overview"},

      // ---- Macros and the user's own menus
      {"Makros1", "macro"},
      {"Editor1", "macro-editor"},
      {"Makroausfhren1", "macro-run"},
      {"AutostartMakros1", "macro-autostart"},
      {"Autostartmakroentfernen1", "macro-autostart-remove"},
      {"NeuesMenerstellen1", "menu-new"},
      {"Menspeichern1", "menu-save"},
      {"Menstrukturladen1", "menu-load"},
      {"M11", "user-menu"},
      {"M21", "user-menu"},
      {"M31", "user-menu"},
      {"M41", "user-menu"},
      {"M51", "user-menu"},
      {"DiesesMenentfernen1", "menu-remove"},
      {"DiesesMenentfernen2", "menu-remove"},
      {"DiesesMenentfernen3", "menu-remove"},
      {"DiesesMenentfernen4", "menu-remove"},
      {"DiesesMenentfernen5", "menu-remove"},
      {"NeueGruppeerstellen1", "submenu-new"},
      {"NeueGruppeerstellen2", "submenu-new"},
      {"NeueGruppeerstellen3", "submenu-new"},
      {"NeueGruppeerstellen4", "submenu-new"},
      {"NeueGruppeerstellen5", "submenu-new"},

      // ---- Context menus of the drawing area
      {"Ausschneiden2", "cut"},
      {"Kopieren2", "copy"},
      {"Ausschneiden3", "cut"},
      {"Kopieren3", "copy"},
      {"Ausschneiden4", "cut"},
      {"Kopieren4", "copy"},
      {"Rahmenheraustrennen1", "cut"},
      {"VerschiebenteilmarkierterObjekte1", "move"},
      {"Lschenallerdoppelten1", "duplicate"},
      {"DoppeltenLinien1", "line"},
      {"DoppeltenKreiseEllipsen1", "circle-centre"},
      {"DoppeltenPolygone1", "polyline"},
      {"IdentischenObjekte1", "duplicate"},
      {"NeuesBlatt1", "sheet-new"},
      {"AktuellesBlattbearbeiten1", "sheet-edit"},
      {"DXFDWG1", "import-dxf"},
      {"Importalt1", "import"},
      {"DXFimportieren1", "import-dxf"},
      {"DXFexportieren1", "export-dxf"},
      {"AlsBildKopieren1", "save-image"},
      {"Einfgen2", "paste"},
      {"Einfgen4", "paste"},
      {"Drehen3", "rotate"},
      {"SpiegelnmitKopie1", "mirror-copy"},
      {"SpiegelnohneKopie1", "mirror-move"},
      {"Duplizieren2", "duplicate"},
      {"Lschen2", "delete"},
      {"Information1", "info"},
      {"Zusatzinformationen1", "drawing-info"},
      {"Gruppieren1", "group"},
      {"Gruppeauflsen1", "ungroup"},
      {"GruppeauflseninklUntergruppen1", "ungroup-all"},
      {"Texteditieren1", "text-flow"},
  };
  return table;
}

// The numbered items of the layer, sub-layer, sheet and stored-view menus.
QString NumberedItemIcon(const std::string& name) {
  // Static, so the four expressions are compiled once and not for each of the many names. The
  // anchors make the whole name count: "Planteil12" gives "layer", while "Planteile1" fails at the
  // "e" and has to be a row of the table. "Ansicht3aufrufen1" gives "view-recall";
  // "Ansichtaufrufen1" lacks the first number and comes from the table as well.
  static const std::pair<QRegularExpression, const char*> kPatterns[] = {
      {QRegularExpression("^Planteil\\d+$"), "layer"},
      {QRegularExpression("^Folie\\d+$"), "sublayer"},
      {QRegularExpression("^Blatt\\d+$"), "sheet"},
      {QRegularExpression("^Ansicht\\d+aufrufen\\d+$"), "view-recall"},
  };
  const QString n = QString::fromStdString(name);
  // No name can fit two of the patterns, since each begins with a different word, so their order
  // has no effect on the result.
  for (const auto& [pattern, image] : kPatterns)
    if (pattern.match(n).hasMatch()) return QString::fromLatin1(image);
  // An empty result is an answer of its own: CommandIconName passes it on as "no image known", and
  // ApplyCommandIcons reads it as "not a numbered item" when it decides about the status tip.
  return {};
}

// The kind rows of the selection menus: a prefix and the stem of the kind.
QString KindRowIcon(const std::string& name) {
  // Each stem serves twice, as a part of the object name and, unchanged, as a part of the image
  // file name. Respelling one therefore breaks the match with the menu item and also asks for a
  // differently named picture.
  static const char* const kStems[] = {"Hilfslinien", "Linien",     "KreiseEllipsen", "SplinesBezierkurven",
                                       "Texte",       "Bemaungen",  "Bitmaps",        "Fllungen",
                                       "Metafiles",   "Verlufe",    "Schraffuren",    "Texturen",
                                       "Transparenzen", "Flchen"};
  // The first word is the start of the object name, the second the ending of the image name.
  // "Ausser" leads to "keeponly" without a hyphen, unlike the table's "keep-only-kind", and the
  // files have to follow that.
  static const std::pair<const char*, const char*> kPrefixes[] = {
      {"Sichtbar", "select"}, {"Aufheben", "deselect"}, {"Ausser", "keeponly"}, {"Loeschen", "delete"}};
  // Tries all 4 x 14 = 56 combinations and compares whole names, so "Linien" cannot be taken for
  // the end of "Hilfslinien". Example: "SichtbarTexte1" is "Sichtbar" + "Texte" + "1" and gives
  // "kind-Texte-select". A name with another number at the end, such as "SichtbarTexte2", finds
  // nothing.
  for (const auto& [prefix, what] : kPrefixes)
    for (const char* stem : kStems)
      if (name == std::string(prefix) + stem + "1")
        return QString("kind-%1-%2").arg(stem, what);
  return {};
}

// The angle buttons of the rotate panel and of the coordinate-angle panel
// set the angle their caption shows.
bool IsAngleButton(const QString& name) {
  // The 18 buttons SpeedButton5 to SpeedButton22. Being listed here takes a button out of the
  // whole button pass, through KeepsCaption: it gets no picture, no icon-only style and no status
  // tip, and MissingCommandIcons does not report it. A picture over the caption would hide the
  // angle the button sets.
  static const std::set<QString> names = {
      "SpeedButton14", "SpeedButton15", "SpeedButton16", "SpeedButton17", "SpeedButton18", "SpeedButton19",
      "SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton5",  "SpeedButton6",  "SpeedButton7",
      "SpeedButton8",  "SpeedButton9",  "SpeedButton10", "SpeedButton11", "SpeedButton12", "SpeedButton13"};
  return names.count(name) > 0;
}

// The picture IconImage falls back to when a name has no image file. Its own file is not checked
// before use; if it could not be loaded, the button would show an empty transparent picture.
const char* const kStandIn = "generic-command";

// Draws an SVG image at the size and scale a button or menu asks for, the
// first time it is asked, so that a window with hundreds of buttons does not
// draw pictures it never shows. A disabled picture is drawn paler.
class SvgIconEngine : public QIconEngine {
 public:
  // Only remembers the path. The file is first read in Image, when a size is really asked for.
  explicit SvgIconEngine(QString file) : file_(std::move(file)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The rectangle is in logical units, the picture has to be drawn in device pixels to stay
    // sharp. With a 20 x 20 rectangle on a screen of ratio 1.5, Image draws 30 x 30 pixels.
    // Without a device the ratio counts as 1.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap image = Image(rect.size() * scale, mode, state);
    // Tells Qt that the 30 pixels of the example cover 20 logical units. This changes only the
    // local copy: the pixmap detaches from the shared data, so the one kept in images_ stays at
    // ratio 1 and can serve other callers.
    image.setDevicePixelRatio(scale);
    painter->drawPixmap(rect, image);
  }
  // Takes the size as pixels and sets no device ratio on the result, in contrast to paint, which
  // multiplies by the ratio itself before it calls Image.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Image(size, mode, state);
  }
  // Vector pictures can be drawn at any size, so the requested size is accepted as it is instead
  // of being limited to sizes in stock.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  // QIcon calls this when a shared icon has to become separate, and it owns the new engine. The
  // copy takes the path only and starts with an empty cache, so it draws its pictures again when
  // they are needed.
  QIconEngine* clone() const override { return new SvgIconEngine(file_); }
  // Names the kind of engine, not the picture: two engines with different files return the same
  // key, so it must not be used to tell images apart.
  QString key() const override { return QStringLiteral("kelvora-svg"); }

 private:
  // Shared by paint and pixmap. The picture is drawn once for each pair of side and mode and then
  // served from images_. The on/off state is ignored, so a checked button has the same picture as
  // an unchecked one; the difference is made by the style of ShowCheckedToolButtons.
  QPixmap Image(const QSize& size, QIcon::Mode mode, QIcon::State) {
    // The result is a square with the shorter side, 20 x 20 for a request of 24 x 20. The lower
    // limit of 1 matters for an empty size, because a pixmap without pixels cannot be painted on.
    const int side = std::max(1, std::min(size.width(), size.height()));
    // Packs both parts of the key into one number: the side in the upper bits, the mode in the
    // lowest eight, where the few values of QIcon::Mode fit easily. Side 20 and Disabled (1) give
    // 20 * 256 + 1 = 5121, side 20 and Normal (0) give 5120.
    const quint64 slot = (static_cast<quint64>(side) << 8) | static_cast<quint64>(mode);
    if (auto it = images_.constFind(slot); it != images_.constEnd()) return *it;
    QPixmap image(side, side);
    // A new pixmap has undefined contents, and the SVG does not have to cover the whole square, so
    // the background is cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Only the disabled mode looks different. Active and selected are drawn like normal, though
    // each is stored under a key of its own. The opacity must be set before the renderer draws, as
    // it applies to what follows.
    if (mode == QIcon::Disabled) painter.setOpacity(0.35);
    // The renderer lives for this one statement and reads the file anew for each size and mode
    // that is not in the cache yet. When the file cannot be loaded, nothing is drawn and the
    // transparent square is stored and returned.
    QSvgRenderer(file_).render(&painter, QRectF(0, 0, side, side));
    // Drawing has to be finished before the pixmap is copied into the hash and returned: a pixmap
    // should not be copied while a painter is still active on it.
    painter.end();
    images_.insert(slot, image);
    return image;
  }
  QString file_;
  // Finished pictures by the key built in Image. Entries are never dropped while the engine lives;
  // there are as many as different sides and modes were asked for. IconImage hands the same icon
  // to all users of a name, so they share these pictures too.
  QHash<quint64, QPixmap> images_;
};

// Turns a caption as menus and buttons write it into plain text for the status bar. Example: "Cut
// && &Paste" becomes "Cut & Paste". The parameter is a copy, so the caption of the item itself is
// not touched.
QString PlainCaption(QString caption) {
  // "&&" stands for an ampersand, a single "&" marks the accelerator.
  caption.replace("&&", QChar(0x1));
  // Has to come after the pairs were put aside as character 1. Removing first would delete both
  // signs of "&&", and "Cut && Paste" would lose its ampersand.
  caption.remove('&');
  caption.replace(QChar(0x1), "&");
  return caption.trimmed();
}

// Buttons whose picture shows a state kept in one of their properties: the
// line button its second picture while Space switched the line tool to its
// right-angle variant ("ImageIndex" 21), the select button the red arrow
// while partly marked objects move along ("glyph" "pfeilrot"). "" for the
// other buttons.
QString StateImage(const QAbstractButton& b) {
  // A button that never got the property counts as 0 and shows "line". Every other number than 0
  // gives the right-angle picture, not just 21.
  if (b.objectName() == "ToolButton119") return b.property("ImageIndex").toInt() != 0 ? "line-ortho" : "line";
  if (b.objectName() == "Toolbutton9")
    return b.property("glyph").toString() == "pfeilrot" ? "select-partly" : "select";
  // Empty means that the picture of this button does not depend on a state. ApplyCommandIcons
  // relies on that to decide which buttons get a StateButtonImage, so a further button with a
  // state needs only its own case in this function.
  return {};
}

// Puts the picture of the state on such a button whenever a property changes.
class StateButtonImage : public QObject {
 public:
  using QObject::QObject;
  // Qt sends this event when setProperty changes a property the class does not declare, after the
  // new value is stored, so StateImage already reads the new state. It does not look at which
  // property changed; the picture is simply chosen again. setIcon changes no dynamic property and
  // so does not lead back here. The filter belongs only on buttons for which StateImage returns a
  // name, since an empty one would give the fallback picture.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DynamicPropertyChange)
      if (auto* b = qobject_cast<QAbstractButton*>(watched)) b->setIcon(IconImage(StateImage(*b)));
    // The event is only watched, not consumed, so the button and other filters still receive it.
    return false;
  }
};

// The buttons and menu items the pass looks at.
std::vector<QAbstractButton*> CommandButtons(QWidget& window) {
  // The type is the general button class, but only tool buttons at any depth below the window are
  // gathered; push buttons and check boxes get no picture from this pass. The pointers stay owned
  // by their parents, so the list is meant for immediate use and not for keeping.
  std::vector<QAbstractButton*> result;
  for (QToolButton* b : window.findChildren<QToolButton*>()) {
    // Qt's own buttons (tool-bar extension arrows, tab scrollers) have no
    // name or a "qt_" name; they are not commands.
    const QString name = b->objectName();
    // The name is the only key to the picture, so a button without one could not be looked up
    // anyway and would appear in MissingCommandIcons as an empty line.
    if (name.isEmpty() || name.startsWith("qt_")) continue;
    // The scroll arrows of a tab bar belong to the tab bar.
    if (qobject_cast<QTabBar*>(b->parentWidget())) continue;
    result.push_back(b);
  }
  return result;
}

// A menu of the bar made with a name on the menu but not on its item takes
// the menu's name for the item, so the item finds its picture.
void NameMenuItem(QAction* a) {
  // An item that has a name of its own keeps it. The new name stays on the item after the pass, so
  // later lookups by object name find it as well. An item without a submenu, or whose menu has no
  // name either, stays unnamed.
  if (a->objectName().isEmpty() && a->menu() && !a->menu()->objectName().isEmpty())
    a->setObjectName(a->menu()->objectName());
}

// Adds the named items of a menu and of all menus below it to `out`, each item before the contents
// of its submenu. It appends only, so the caller can collect several menus into one list.
void CollectMenuActions(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    // Must come before the test for an empty name. Otherwise an item named only through its menu
    // would be dropped together with all items below it.
    NameMenuItem(a);
    // An item that is still unnamed is passed over with its whole submenu, because the descent
    // further down is not reached for it.
    if (a->isSeparator() || a->objectName().isEmpty()) continue;
    out.push_back(a);
    if (a->menu()) CollectMenuActions(a->menu(), out);
  }
}

// Collects the items from three places: the menu bar, the menus directly below the window and the
// window's own actions. A window that is not a QMainWindow has just the last two. Like
// CollectMenuActions it may give unnamed items the name of their menu, so calling it can change
// the window's items, also when it is called from MissingCommandIcons.
std::vector<QAction*> CommandActions(QWidget& window) {
  std::vector<QAction*> result;
  if (auto* main = qobject_cast<QMainWindow*>(&window)) {
    for (QAction* top : main->menuBar()->actions()) {
      NameMenuItem(top);
      // The title of a menu is a command item too and goes into the list; without a name it is
      // left out here, and its menu is not entered from the bar.
      if (top->objectName().isEmpty()) continue;
      result.push_back(top);
      if (top->menu()) CollectMenuActions(top->menu(), result);
    }
  }
  // The context menus are children of the window, not of the menu bar.
  for (QMenu* menu : window.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    CollectMenuActions(menu, result);
  // The items that live on the window alone (their keys work without a menu).
  for (QAction* a : window.actions())
    if (!a->isSeparator() && !a->objectName().isEmpty()) result.push_back(a);
  // The same action can arrive by more than one way, for instance from a menu and from the
  // window's own actions. The set answers whether it was seen, the vector keeps the order of first
  // appearance; the set alone would sort by address and give a different order from run to run.
  std::vector<QAction*> unique;
  std::set<QAction*> seen;
  for (QAction* a : result)
    if (seen.insert(a).second) unique.push_back(a);
  return unique;
}

// Returns an empty name both when no image is assigned and when the assigned file does not exist.
// IconImage would cover both cases with the fallback picture, so the search for gaps must go
// through this function.
QString ImageFor(const std::string& name) {
  QString image = CommandIconName(name);
  return HasIconImage(image) ? image : QString();
}

}  // namespace

// Asks the table first, then the kind rows, then the numbered items, so a row in the table
// overrides a name built by rule. "Blatt2" is in neither of the first two and ends as "sheet". An
// unknown name gives an empty string, and a name that is returned does not yet mean that its file
// exists.
QString CommandIconName(const std::string& objectName) {
  const auto& table = IconTable();
  if (auto it = table.find(objectName); it != table.end()) return QString::fromLatin1(it->second);
  const QString kind = KindRowIcon(objectName);
  return kind.isEmpty() ? NumberedItemIcon(objectName) : kind;
}

// ":/icons/" is a path in Qt's resource system, so the pictures are part of the program and not
// files beside it. The check for an empty name comes first so that no file called just ".svg" is
// looked for.
bool HasIconImage(const QString& iconName) {
  return !iconName.isEmpty() && QFile::exists(":/icons/" + iconName + ".svg");
}

// Always returns an icon that has an engine, with the fallback picture for empty or unknown names.
// Both the cache and the pixmaps behind it are unprotected, so this belongs in the GUI thread,
// like all work with widgets.
QIcon IconImage(const QString& iconName) {
  static QHash<QString, QIcon> cache;
  // The name is settled before the cache is searched. In this way all names without a file share
  // the one entry of the fallback picture instead of filling the cache with equal icons.
  const QString name = HasIconImage(iconName) ? iconName : QString(kStandIn);
  if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
  // QIcon takes over the engine and deletes it with its last copy. The cache holds one of these
  // copies, so the engine and its drawn pictures outlive the buttons that show them.
  QIcon icon(new SvgIconEngine(":/icons/" + name + ".svg"));
  cache.insert(name, icon);
  return icon;
}

// Joins the two steps from object name to image name to icon. An unknown object therefore still
// gets a picture, the fallback one; use MissingCommandIcons to find such objects.
QIcon CommandIcon(const std::string& objectName) { return IconImage(CommandIconName(objectName)); }

// ApplyCommandIcons and MissingCommandIcons both ask this, so a button that is left without a
// picture on purpose is not reported as a gap.
bool KeepsCaption(const QAbstractButton& button) { return IsAngleButton(button.objectName()); }

// Handles the buttons first, then the menu items. Texts that are already set, such as accessible
// names and status tips, are kept, and the watcher for state pictures is installed once per
// button, so the pass can be repeated on the same window, for example after new buttons or items
// were added.
void ApplyCommandIcons(QWidget& window) {
  for (QAbstractButton* b : CommandButtons(window)) {
    if (KeepsCaption(*b)) continue;
    const std::string name = b->objectName().toStdString();
    b->setIcon(CommandIcon(name));
    // A button keeps its caption as the accessible name once its picture
    // replaces it on the screen.
    if (b->accessibleName().isEmpty() && !b->text().isEmpty()) b->setAccessibleName(b->text());
    // The cast succeeds for what CommandButtons gathers now, as these are all tool buttons. The
    // test keeps the block correct if the list should one day hold other kinds of buttons, which
    // have no tool-button style.
    auto* tool = qobject_cast<QToolButton*>(b);
    if (tool) {
      // The text stays stored in the button and is only no longer drawn, so code that reads text()
      // still gets the caption.
      tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
      // The picture fills the button but for a small margin.
      const int side = std::min(b->maximumWidth(), b->maximumHeight());
      // The limit is the button's maximum size, not its present one, so the result does not depend
      // on whether the window has been laid out. A maximum of 22 gives 22 - 4 = 18, a maximum of
      // 24 or more gives 20; a button without a set maximum has Qt's very large default and also
      // gets 20.
      const int iconSide = side < 24 ? side - 4 : 20;
      tool->setIconSize(QSize(iconSide, iconSide));
    }
    // Copies the tool tip as it is at this moment. Once the status tip is filled, a later pass
    // leaves it alone, so code that changes the tool tip afterwards has to change the status tip
    // itself.
    if (b->statusTip().isEmpty()) b->setStatusTip(b->toolTip());
    // Replaces the picture set above by the one that fits the present state, since the watcher
    // only reacts to changes still to come. For "Toolbutton9" with "glyph" at "pfeilrot" this
    // gives "select-partly", where the table has "select".
    if (const QString state = StateImage(*b); !state.isEmpty()) {
      b->setIcon(IconImage(state));
      // The mark lives on the button itself, so it is still there when the pass runs again.
      // Without it each run would add one more filter, and every property change would set the
      // picture several times.
      if (!b->property("StateImageWatched").toBool()) {
        // Setting the mark is itself a change of a dynamic property. Because it comes before the
        // filter is installed, the filter does not react to it.
        b->setProperty("StateImageWatched", true);
        // The button is the parent of the filter, so the filter is deleted together with it and
        // needs no other owner.
        b->installEventFilter(new StateButtonImage(b));
      }
    }
  }
  // The titles in the menu bar, kept apart because they get no picture below. The set stays empty
  // for a window that is not a QMainWindow, and then each collected item gets one.
  std::set<QAction*> barMenus;
  if (auto* main = qobject_cast<QMainWindow*>(&window))
    for (QAction* top : main->menuBar()->actions()) barMenus.insert(top);
  for (QAction* a : CommandActions(window)) {
    // The menu bar would show a picture in place of the menu's caption.
    if (!barMenus.count(a)) a->setIcon(CommandIcon(a->objectName().toStdString()));
    // Set on the item itself, which takes precedence over an application-wide setting that hides
    // pictures in menus.
    a->setIconVisibleInMenu(true);
    // Items whose caption changes with the drawing (layers, sheets, recent
    // files) keep showing their caption; the others say it in the status bar.
    const std::string name = a->objectName().toStdString();
    // The second test means "begins with Datei": it covers "Datei11" to "Datei61" of the recent
    // files and also "Datei1", the title of the file menu. For the layers NumberedItemIcon accepts
    // "Planteil3" but not "Planteile1", so the latter, with its fixed caption, does get a status
    // tip.
    const bool changingCaption = !NumberedItemIcon(name).isEmpty() || name.rfind("Datei", 0) == 0;
    // The caption is copied once and would not follow later changes, which is why items with a
    // changing caption are left out. PlainCaption is needed because the status bar would show the
    // "&" of the accelerator as a character.
    if (a->statusTip().isEmpty() && !changingCaption) a->setStatusTip(PlainCaption(a->text()));
  }
  InstallContextHelpGuards(window);
}

void ShowCheckedToolButtons(QWidget& bar) {
  // Needed because the pictures are the same for checked and unchecked buttons. The sheet set on
  // the bar also reaches the tool buttons inside it. setStyleSheet replaces the whole sheet the
  // bar had before, so further rules for this bar must be put into the same text.
  bar.setStyleSheet(
      "QToolButton:checked { background-color: #cfe3f7; border: 1px solid #1e6fc8; border-radius: 3px; }");
}

// Returns the object names of buttons and items that would show the fallback picture or have no
// image assigned, buttons first, then menu items. An empty list means that a file was found for
// each of them. Titles of the menu bar are checked too, although ApplyCommandIcons puts no picture
// on them. The names are not made unique: two objects with the same name and no image give two
// entries.
std::vector<std::string> MissingCommandIcons(QWidget& window) {
  std::vector<std::string> missing;
  for (QAbstractButton* b : CommandButtons(window))
    if (!KeepsCaption(*b) && ImageFor(b->objectName().toStdString()).isEmpty())
      missing.push_back(b->objectName().toStdString());
  for (QAction* a : CommandActions(window))
    if (ImageFor(a->objectName().toStdString()).isEmpty()) missing.push_back(a->objectName().toStdString());
  return missing;
}
