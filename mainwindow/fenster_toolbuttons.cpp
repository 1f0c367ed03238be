// The tool buttons of the main window: the function-group buttons of the left
// column, which show a group's option bar and arm the tool the group
// remembers, the mode buttons on the option bars, which set the drawing mode
// and the variant settings of their tool, and the snap and grid buttons.
// The buttons are built from the tables below; a button's hint names its
// tool and its Tag is its help number.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "annotation/measuretool.h"
#include "commands/layercommands.h"
#include "commands/startupcommands.h"
#include "editing/selectiontool.h"
#include "state/commands.h"
#include "kernel/objectstore.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "state/attributes.h"
#include "mainwindow/dialogs.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "state/settings.h"
#include "state/drawingmodes.h"
#include "tools/areatool.h"
#include "tools/linetool.h"
#include "tools/modifytool.h"
#include "tools/snap.h"

namespace {

// The key that ties the tables together. A mode button names its group by this value, FindGroup
// turns it into the group's panel, tool bar and remembered tool, and GroupButtonClick and
// ModeButtonExtras branch on it. A value used in ModeButtons() needs an entry in Groups(), because
// BuildToolButtons uses the result of FindGroup without a test. The place of a button in the left
// column follows the order of Groups(), not the order here.
enum TGroup {
  kEdit, kZoom, kOrigin, kGuide, kDrawing, kArea, kConstruction, kModify, kGradient, kImage,
  kText, kMeasure, kArchitecture, kFreehand
};

// A function group: its button in the left column, its option bar and the
// tool bar on it, and the variable that remembers its last tool.
struct TGroupDef {
  TGroup group;
  // The object name, which is also the key in buttons_ and the name GroupButtonClick receives. The
  // comparison is case-sensitive, so "Toolbutton158" and "ToolButton158" would be two different
  // buttons.
  const char* button;
  const char* hint;
  int help;
  // Must also stand in kOptionPanels: the panels are created from that list, and the tool bar is
  // then put into the layout of the panel found under this name.
  const char* panel;
  const char* toolbar;
  // ToolButtonClick writes the armed mode through this pointer and GroupButtonClick reads it back
  // when the group is opened again.
  int32_t* lastTool;  // nullptr: the group arms a fixed mode
  // Read only when lastTool is null; the groups that remember a tool carry kModeNone here.
  TDrawingMode fixedMode;
};

// Built once on the first call and not changed afterwards, so the pointers FindGroup and
// FindGroupButton return into it stay valid. The order of the entries is the order in the left
// column, two to a row.
const std::vector<TGroupDef>& Groups() {
  static const std::vector<TGroupDef> groups = {
      {kEdit, "Toolbutton158", "Bearbeitungsfunktionen", 1100, "pfeilpanel", "ToolBar12_pfeil",
       nullptr, kModeSelect},
      {kZoom, "Toolbutton23", "Zoomfunktionen", 1150, "Lupenpanel", "ToolBar19_lupenfunktion",
       nullptr, kModeZoom},
      {kOrigin, "Toolbutton159", "Nullpunktfunktionen", 1200, "Nullpunktpanel",
       "ToolBar11_nullpunkt", &gLastOriginTool, kModeNone},
      {kGuide, "Toolbutton160", "Hilfslinienfunktionen", 1250, "Hilfslinienpanel",
       "ToolBar6_Hilfslinien", &gLastGuideLineTool, kModeNone},
      {kDrawing, "Toolbutton161", "Zeichenfunktionen", 1300, "Linienpanel", "ToolBar3_Linien",
       &gLastDrawingTool, kModeNone},
      {kArea, "Toolbutton163", "Flächenfunktionen", 1350, "Flaechen1panel", "ToolBar7_flaechen",
       &gLastAreaTool, kModeNone},
      {kConstruction, "Toolbutton165", "Konstruktionsfunktionen", 1400, "Konstruieren1panel",
       "ToolBar8_konstruieren", &gLastConstructionTool, kModeNone},
      {kModify, "Toolbutton166", "Werkzeugfunktionen", 1450, "werkzeug1panel",
       "ToolBar9_werkzeug", &gLastModifyTool, kModeNone},
      {kGradient, "Toolbutton164", "Farbverlaufsfunktionen", 1500, "Verlaufpanel",
       "ToolBar16_verlaeufe", &gLastGradientTool, kModeNone},
      {kImage, "Toolbutton35", "Bitmapfunktionen", 1550, "Bitmappanel", "ToolBar17_bitmap",
       &gLastImageTool, kModeNone},
      {kText, "Toolbutton162", "Textfunktionen", 1600, "Textpanel", "ToolBar4_text",
       &gLastTextTool, kModeNone},
      {kMeasure, "Toolbutton167", "Bemaßungsfunktionen", 1650, "Messen1panel", "ToolBar10_messen",
       &gLastMeasureTool, kModeNone},
      {kArchitecture, "Toolbutton76", "Architekturfunktionen", 1700, "Architekturpanel",
       "ToolBar3", &gLastArchitectureTool, kModeNone},
      {kFreehand, "SpeedButton59", "Freihandfunktionen", 1750, "Freihandpanel",
       "ToolBar_freihand", nullptr, kModeFreehand},
  };
  return groups;
}

// The option panels of the groups (and the macro bar) of which at most one shows.
const char* const kOptionPanels[] = {
    "pfeilpanel", "Lupenpanel", "Nullpunktpanel", "Hilfslinienpanel", "Linienpanel",
    "Flaechen1panel", "Konstruieren1panel", "werkzeug1panel", "Verlaufpanel", "Bitmappanel",
    "Textpanel", "Messen1panel", "Architekturpanel", "Freihandpanel", "Makro1panel"};

// Bits that are or-ed together in TModeButtonDef::flags and tested one by one in ToolButtonClick;
// 0 means the plain sequence of variant settings, mode, startparameter().
enum TButtonFlag : uint32_t {
  kClearBefore = 1,       // the previous tool is cleared before the mode changes
  kResetPoints = 2,       // gPointCount := 0 after arming
  // For tools whose startparameter() call has to run before gDrawingMode takes the new value;
  // without the bit the mode is set first.
  kArmThenMode = 4,       // armed while the previous mode is current, then the mode set
  // Looked at only inside the kArmThenMode branch, so it has no effect without that bit. The rows
  // that use it set both.
  kArmingOrigin = 8,      // armed with gArmingOriginTool 1
  // The help topic is shown first, then the mode ends; buttons without the bit show their topic
  // and leave context help switched on.
  kEndsContextHelp = 16,  // in context-help mode also ends the mode
};

// A mode button on a group's tool bar.
struct TModeButtonDef {
  TGroup group;
  const char* name;
  // Several buttons may carry the same mode and differ only in their variant settings, as the
  // three kModeFillet buttons do with gFilletTrim 0, 1 and 2. A search by mode alone therefore
  // does not identify a button.
  TDrawingMode mode;
  const char* hint;
  int help;
  uint32_t flags;
  // May be empty, so callers test it before the call. It runs on a press of the button before
  // startparameter(), and again from GroupButtonClick when the group is reopened with this button
  // checked, so it must be something that can be repeated without harm.
  std::function<void()> variants;            // the variant settings it writes
  std::function<void(TFenster&)> extras;     // the group's extra controls after arming
};

TFenster* W() { return Fenster; }

// Sets the visibility both ways, so one call with a condition shows the control for its own tool
// and hides it for the others. Without a main window, or when the name finds no control, nothing
// happens; a misspelt name therefore gives no message.
void Show(const char* name, bool visible) {
  if (!W()) return;
  if (QWidget* w = W()->Control(name)) w->setVisible(visible);
}

// Works like Show, but greys the control out and leaves it in its place.
void SetEnabled(const char* name, bool enabled) {
  if (!W()) return;
  if (QWidget* w = W()->Control(name)) w->setEnabled(enabled);
}

// Built once on the first call; FindModeButton hands out pointers into it. The order matters
// twice: buttons appear on their bar in this order, and where several share a mode,
// GroupButtonClick checks the first of them if none was pressed yet. The first variant of a shared
// mode must therefore match the settings the program starts with, as "Linie " with gMultiLine 0
// stands before "Mehrfachlinie".
const std::vector<TModeButtonDef>& ModeButtons() {
  static const std::vector<TModeButtonDef> buttons = {
      // Drawing group: line and curve tools.
      {kDrawing, "ToolButton119", kModeLine, "Linie ", 1301, kClearBefore, [] { gMultiLine = 0; },
       {}},
      {kDrawing, "ToolButton20", kModeLine, "Mehrfachlinie", 1317, kClearBefore,
       [] { gMultiLine = 1; }, {}},
      {kDrawing, "ToolButton122", kModePolyline, "Polygonzug ", 1302, kClearBefore,
       [] { gMultiLine = 0; gMultiplePolygonClosed = 0; }, {}},
      {kDrawing, "ToolButton49", kModePolyline, "Mehrfachpolygonzug offen", 1318, kClearBefore,
       [] { gMultiLine = 1; gMultiplePolygonClosed = 0; }, {}},
      {kDrawing, "ToolButton123", kModePolyline, "Mehrfachpolygonzug geschlossen", 1319,
       kClearBefore | kEndsContextHelp, [] { gMultiLine = 1; gMultiplePolygonClosed = 1; }, {}},
      {kDrawing, "ToolButton125", kModeRectangle, "Rechteck", 1303, kClearBefore, {}, {}},
      {kDrawing, "ToolButton48", kModeRegularPolygon, "Vieleck mit n Ecken ", 1304, kClearBefore,
       {}, {}},
      {kDrawing, "ToolButton28", kModeCircle, "Kreis über Mittelpunkt und Radius", 1305,
       kClearBefore, {}, {}},
      {kDrawing, "ToolButton29", kModeCircleTwoPoints, "Kreis über zwei Punkte", 1306, kClearBefore,
       {}, {}},
      {kDrawing, "ToolButton34", kModeCircleThreePoints, "Kreis durch drei Punkte", 1307,
       kClearBefore, {}, {}},
      {kDrawing, "ToolButton33", kModeArcCcw, "Kreisbogen im Gegenuhrzeigersinn", 1308,
       kClearBefore, {}, {}},
      {kDrawing, "ToolButton30", kModeArcCw, "Kreisbogen im Uhrzeigersinn", 1309, kClearBefore, {},
       {}},
      {kDrawing, "ToolButton37", kModeArcThreePoints, "Kreisbogen durch drei Punkte", 1310,
       kClearBefore, {}, {}},
      {kDrawing, "ToolButton52", kModeEllipse, "Ellipse über Mittelpunkt und Radien", 1311,
       kClearBefore, {}, {}},
      {kDrawing, "ToolButton31", kModeEllipseInRectangle, "Ellipse durch  umschreibendes Rechteck",
       1312, kClearBefore, {}, {}},
      {kDrawing, "ToolButton81", kModeEllipseArcCcw, "Ellipsenbogen im Gegenuhrzeigersinn", 1313, 0,
       {}, {}},
      {kDrawing, "ToolButton73", kModeEllipseArcCw, "Ellipsenbogen im Uhrzeigersinn", 1314, 0, {},
       {}},
      {kDrawing, "ToolButton82", kModeBezier, "Bézierkurve", 1315, kResetPoints, {}, {}},
      {kDrawing, "ToolButton85", kModeSpline, "Spline definiert über Steuerungspunkte", 1316,
       kResetPoints, [] { gMultiLine = 0; gSplineThroughPoints = 0; }, {}},
      {kDrawing, "ToolButton184", kModeSpline, "Spline durch Punkte", 1320, kResetPoints,
       [] { gMultiLine = 0; gSplineThroughPoints = 1; }, {}},

      // Area group.
      {kArea, "ToolButton62", kModeAreaPolygon, "Polygon", 1351, kResetPoints, {}, {}},
      {kArea, "ToolButton63", kModeAreaRectangle, "Rechteck", 1352, kResetPoints, {}, {}},
      {kArea, "ToolButton112", kModeAreaRegularPolygon, "Vieleck", 1353, kResetPoints, {}, {}},
      {kArea, "ToolButton64", kModeAreaCircle, "Vollkreis", 1354, kResetPoints, {}, {}},
      {kArea, "ToolButton66", kModeAreaCircleThreePoints, "Kreis durch drei Punkte", 1355,
       kResetPoints, {}, {}},
      {kArea, "ToolButton65", kModeAreaArc, "Bogen", 1356, kResetPoints, {}, {}},
      {kArea, "ToolButton67", kModeAreaArcThreePoints, "Bogen durch drei Punkte", 1357,
       kResetPoints, {}, {}},
      {kArea, "ToolButton114", kModeAreaCircleSegment, "Kreissegment durch drei Punkte", 1358,
       kResetPoints, {}, {}},
      {kArea, "ToolButton68", kModeAreaEllipse, "Ellipse", 1359, kResetPoints, {}, {}},
      {kArea, "ToolButton79", kModeAreaEllipseArc, "Ellipsenbogen", 1360, kResetPoints, {}, {}},
      {kArea, "ToolButton113", kModeAreaRing, "Ring", 1361, kResetPoints, {}, {}},
      {kArea, "ToolButton115", kModeAreaRingSegment, "Ringsegment", 1362, kResetPoints, {}, {}},
      {kArea, "ToolButton126", kModeAreaBezier, "Bézierkurve", 1363, kResetPoints, {}, {}},
      {kArea, "ToolButton127", kModeAreaSpline, "Spline definiert über  Steuerungspunkte ", 1364,
       kResetPoints, [] { gAreaSplineThroughPoints = 0; }, {}},
      {kArea, "ToolButton191", kModeAreaSpline, "Spline durch Punkte", 1365, kResetPoints,
       [] { gAreaSplineThroughPoints = 1; }, {}},

      // Construction group.
      {kConstruction, "ToolButton53", kModePerpendicular, "Lot fällen", 1401, 0, {}, {}},
      {kConstruction, "ToolButton121", kModeAngle, "Winkel konstruieren", 1402, 0, {}, {}},
      {kConstruction, "ToolButton54", kModeParallel, "Parallele zu einer Linie", 1403, 0, {}, {}},
      {kConstruction, "ToolButton55", kModeParallelAtDistance,
       "Parallele zu einer Linie (Abstand fest)", 1404, 0, {}, {}},
      {kConstruction, "ToolButton56", kModeParallelogram, "Linie zum Parallelogramm erweitern",
       1405, 0, {}, {}},
      {kConstruction, "ToolButton116", kModeBisector, "Winkelhalbierende konstruieren", 1406, 0, {},
       {}},
      {kConstruction, "ToolButton120", kModeCentreLines, "Mittige Linie konstruieren", 1407, 0, {},
       {}},
      {kConstruction, "ToolButton61", kModeConcentric, "Konzentrischer Kreis/Bogen", 1408, 0, {},
       {}},
      {kConstruction, "ToolButton183", kModeConcentricAtDistance,
       "Konzentrischer Bogen (Abstand fest)", 1413, 0, {}, {}},
      {kConstruction, "ToolButton60", kModeArcToCircle, "Bogen zum Vollkreis erweitern", 1409, 0,
       {}, {}},
      {kConstruction, "ToolButton57", kModeTangentToCircle, "Tangente an einen Kreis", 1410, 0, {},
       {}},
      {kConstruction, "ToolButton58", kModeTangentToTwoCircles, "Tangente an zwei Kreise", 1411, 0,
       {}, {}},
      {kConstruction, "ToolButton59", kModeTangentArc, "Tangentialer Bogen an zwei Kreise", 1412, 0,
       {}, {}},

      // Modify group.
      {kModify, "ToolButton88", kModeTrimLines, "Linien trimmen (erste)", 1451, 0,
       [] { gTrimBoth = 0; gModifyMultiple = 0; }, {}},
      {kModify, "ToolButton89", kModeTrimLines, "Linien trimmen (beide)", 1451, 0,
       [] { gTrimBoth = 1; gModifyMultiple = 0; }, {}},
      {kModify, "ToolButton172", kModeTrimLines, "Mehrere Linien trimmen", 1460, 0,
       [] { gTrimBoth = 0; gModifyMultiple = 1; gModifyObjectCount = 0; }, {}},
      {kModify, "ToolButton95", kModeFillet, "Abrunden, keine Linie trimmen", 1453, 0,
       [] { gFilletTrim = 0; }, {}},
      {kModify, "ToolButton96", kModeFillet, "Abrunden, erste Linie trimmen", 1453, 0,
       [] { gFilletTrim = 1; }, {}},
      {kModify, "ToolButton97", kModeFillet, "Abrunden, beide Linien trimmen", 1453, 0,
       [] { gFilletTrim = 2; }, {}},
      {kModify, "ToolButton90", kModeChamfer, "Befasen, keine Linie trimmen", 1452, 0,
       [] { gChamferTrim = 0; }, {}},
      {kModify, "ToolButton93", kModeChamfer, "Befasen, erste Linie trimmen", 1452, 0,
       [] { gChamferTrim = 1; }, {}},
      {kModify, "ToolButton94", kModeChamfer, "Befasen, beide Linien trimmen", 1452, 0,
       [] { gChamferTrim = 2; }, {}},
      {kModify, "ToolButton128", kModeTrimLineAtArc, "Linie an Kreis/Ellipse trimmen", 1456, 0, {},
       {}},
      {kModify, "ToolButton129", kModeTrimArcs, "Kreise trimmen (ersten)", 1457, 0,
       [] { gArcTrimBoth = 0; }, {}},
      {kModify, "ToolButton130", kModeTrimArcs, "Kreise trimmen (beide)", 1457, 0,
       [] { gArcTrimBoth = 1; }, {}},
      {kModify, "ToolButton5", kModeTrimArcAtLine, "Kreis/Ellipse an Linie trimmen", 1459, 0, {},
       {}},
      {kModify, "ToolButton132", kModeDivideLine, "Linie in gleiche Segmente teilen", 1455, 0, {},
       {}},
      {kModify, "ToolButton131", kModeEditLinePiece, "Teilstück aus einer Linie bearbeiten", 1454,
       0, {}, {}},
      {kModify, "ToolButton133", kModeEditArcPiece, "Kreisausschnitt bearbeiten", 1458, 0, {}, {}},
      {kModify, "ToolButton173", kModeTrimLineAtCurve, "Linie an Kurve trimmen", 1461, 0, {}, {}},

      // Guide-line group.
      {kGuide, "ToolButton40", kModeGuideFree, "Beliebige Hilfslinie ziehen", 1251, kClearBefore,
       {}, {}},
      {kGuide, "ToolButton38", kModeGuideVertical, "Vertikale Hilfslinie ziehen", 1252,
       kClearBefore, {}, {}},
      {kGuide, "ToolButton39", kModeGuideHorizontal, "Horizontale Hilfslinie ziehen", 1253,
       kClearBefore, {}, {}},
      {kGuide, "ToolButton41", kModeGuideParallel, "Parallele Hilfslinie ziehen", 1254,
       kClearBefore, {}, {}},
      {kGuide, "ToolButton42", kModeGuideParallelAtDistance,
       "Parallele Hilfslinie ziehen (Abstand fest)", 1255, kClearBefore, {}, {}},
      {kGuide, "ToolButton78", kModeGuideCentre, "Mittige Hilfslinie ziehen", 1256, kClearBefore,
       {}, {}},
      {kGuide, "ToolButton43", kModeGuidePerpendicular, "Senkrechte Hilfslinie ziehen", 1257,
       kClearBefore, {}, {}},
      {kGuide, "ToolButton51", kModeGuideAngle, "Winklige Hilfslinie ziehen", 1258, kClearBefore,
       {}, {}},
      {kGuide, "ToolButton179", kModeGuideBisector, "Winkelhalbierende Hilfslinie", 1259,
       kClearBefore, {}, {}},
      {kGuide, "ToolButton180", kModeGuideCircle, "Runde Hilfslinie", 1260, kClearBefore, {}, {}},
      {kGuide, "ToolButton181", kModeGuideConcentric, "Konzentrische  Hilfslinie", 1261,
       kClearBefore, {}, {}},
      {kGuide, "ToolButton182", kModeGuideConcentricAtDistance,
       "Konzentrische Hilfslinie (Abstand fest)", 1262, kClearBefore, {}, {}},

      // Dimensioning group.
      {kMeasure, "ToolButton92", kModeMeasureLength, "Strecken messen", 1651, 0,
       [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 0; gMeasureManualHeight = 0;
            // Written back to 0 because "Strecken messen ohne Maßlinie" sets it to 1 in the same
            // drawing mode, and the value would otherwise carry over to this button.
            gDimWithoutLine = 0; }, {}},
      {kMeasure, "ToolButton186", kModeMeasureLength, "Strecken messen mit manueller  Höhenangabe",
       1661, 0,
       [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 0; gMeasureManualHeight = 1;
            // This button differs from "Strecken messen" only in gMeasureManualHeight.
            // ModeButtonExtras also knows it by name and switches the display of edited dimensions
            // on for it.
            gDimWithoutLine = 0; },
       {}},
      {kMeasure, "ToolButton187", kModeMeasureLength, "Abstand zwischen zwei Punkten messen", 1662,
       0, [] { gMeasureTwoPoints = 1; gMeasureLinePoint = 0; gMeasureManualHeight = 0; }, {}},
      {kMeasure, "ToolButton188", kModeMeasureLength,
       "Abstand zwischen einer Geraden und einem  Punkt messen", 1663, 0,
       [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 1; gMeasureManualHeight = 0; }, {}},
      {kMeasure, "ToolButton196", kModeMeasureLength, "Strecken messen ohne Maßlinie", 1664, 0,
       [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 0; gMeasureManualHeight = 0;
            // The one row in this table that sets the switch to 1. The mode is the same as for
            // "Strecken messen", so this value alone tells the two tools apart.
            gDimWithoutLine = 1; }, {}},
      {kMeasure, "ToolButton102", kModeDimDiameter, "Durchmesserbemaßung", 1655, 0,
       [] { gDimWithoutLine = 0; }, {}},
      {kMeasure, "ToolButton101", kModeDimRadius, "Radiusbemaßung", 1654, 0,
       [] { gDimWithoutLine = 0; }, {}},
      {kMeasure, "ToolButton69", kModeMeasureArcLength, "Bogenlänge messen", 1656, 0, {}, {}},
      {kMeasure, "ToolButton70", kModeArrowLength, "Maßpfeil für Länge", 1657, 0, {}, {}},
      {kMeasure, "ToolButton71", kModeArrowRadius, "Maßpfeil für Radius", 1657, 0, {}, {}},
      {kMeasure, "ToolButton80", kModeArrowDiameter, "Maßpfeil für Durchmesser", 1657, 0, {}, {}},
      {kMeasure, "ToolButton103", kModeDimAngleSymbol, "Winkelbemaßung mit Symbol", 1658, 0, {},
       {}},
      {kMeasure, "ToolButton98", kModeDimChain, "Maßkette horizontal", 1652, 0,
       [] { gDimWithoutLine = 0; gChainHorizontal = 1; gChainVertical = 0; }, {}},
      {kMeasure, "ToolButton99", kModeDimChain, "Maßkette vertikal", 1652, 0,
       [] { gDimWithoutLine = 0; gChainHorizontal = 0; gChainVertical = 1; }, {}},
      {kMeasure, "ToolButton100", kModeDimChain, "Maßkette diagonal", 1652, 0,
       [] { gDimWithoutLine = 0; gChainHorizontal = 0; gChainVertical = 0; }, {}},
      {kMeasure, "ToolButton32", kModeMultipleDimension, "Mehrfachbemaßung", 1653, 0,
       [] { gDimWithoutLine = 0; }, {}},
      {kMeasure, "ToolButton156", kModeMeasureArea, "Flächen messen", 1659, 0, {}, {}},
      {kMeasure, "ToolButton170", kModeLevelFinished, "Höhe bemaßen (Fertigkonstruktion)", 1660, 0,
       {}, {}},
      {kMeasure, "ToolButton171", kModeLevelShell, "Höhe bemaßen (Rohbau)", 1660, 0, {}, {}},
      {kMeasure, "ToolButton198", kModeAddDimensions, "Maße addieren", 1665, 0,
       [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 0; gMeasureManualHeight = 0;
            // Adding dimensions starts from plain length measuring: the four switches are cleared
            // so that the choice of an earlier measuring button does not carry over.
            gDimWithoutLine = 0; }, {}},
      {kMeasure, "ToolButton201", kModeAutoChain, "Automatische Maßkette", 1667, 0,
       [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 0; gMeasureManualHeight = 0;
            gDimWithoutLine = 0; }, {}},
      {kMeasure, "ToolButton202", kModeChainToReference, "Maßkette senkrecht zur Referenzlinie",
       1066, 0, [] { gMeasureTwoPoints = 0; gMeasureLinePoint = 0; gMeasureManualHeight = 0; }, {}},
      {kMeasure, "ToolButton203", kModeDimAngleArc, "Winkelbemaßung mit Bogen", 1668, 0, {}, {}},

      // Gradient group.
      {kGradient, "ToolButton86", kModeGradientLinear, "Linearer Farbverlauf", 1501, kResetPoints,
       {}, {}},
      {kGradient, "ToolButton117", kModeGradientRectangle, "Rechteckiger Farbverlauf", 1502,
       kResetPoints, {}, {}},
      {kGradient, "ToolButton13", kModeGradientCorners, "Verlauf mit n Ecken", 1503, kResetPoints,
       {}, {}},
      {kGradient, "ToolButton141", kModeGradientPolygon, "Polygonförmiger Farbverlauf", 1504,
       kResetPoints, {}, {}},
      {kGradient, "ToolButton149", kModeGradientCircle, "Kreisförmiger Farbverlauf", 1505,
       kResetPoints, {}, {}},
      {kGradient, "ToolButton150", kModeGradientRadial, "Radialer Farbverlauf", 1506, kResetPoints,
       {}, {}},
      {kGradient, "ToolButton151", kModeGradientSpline, "Splineförmiger Farbverlauf", 1507,
       kResetPoints, {}, {}},
      {kGradient, "ToolButton197", kModeGradientTwoPolygons, "Farbverlauf über zwei Polygone", 1508,
       kResetPoints, {}, {}},

      // Raster-image group.
      {kImage, "ToolButton154", kModeImageFit, "Bitmap einpassen", 1551, kResetPoints, {}, {}},
      {kImage, "ToolButton155", kModeImageCrop, "Bitmap beschneiden", 1552, kResetPoints, {}, {}},
      {kImage, "ToolButton200", kModeImageCropPolygon, "Bitmap polygonal beschneiden", 1557,
       kResetPoints, {}, {}},
      {kImage, "ToolButton174", kModeImageMirrorX, "Bitmapinhalt horizontal spiegeln", 1553,
       kResetPoints, {}, {}},
      {kImage, "ToolButton175", kModeImageMirrorY, "Bitmapinhalt vertikal spiegeln", 1554,
       kResetPoints, {}, {}},
      {kImage, "ToolButton176", kModeImageRotate, "Bitmapinhalt drehen", 1555, kResetPoints, {},
       {}},
      {kImage, "ToolButton177", kModeImageMask, "Bitmapinhalt maskieren", 1556, kResetPoints, {},
       {}},

      // Text group.
      {kText, "ToolButton27", kModeFlowText, "Fließtext", 1601, kClearBefore, {}, {}},
      {kText, "ToolButton192", kModeFlowTextTop, "Fliestext oben ausgerichtet", 1602, kClearBefore,
       {}, {}},
      {kText, "ToolButton193", kModeFlowTextLeft, "Fliestext links ausgerichtet", 1603,
       kClearBefore, {}, {}},
      {kText, "ToolButton199", kModeNoteText, "Hinweistext", 1604, kClearBefore, {}, {}},

      // Origin group.
      {kOrigin, "ToolButton105", kModeSetOrigin, "Ursprung setzen", 1201, 0,
       [] { gSetCoordinateOrigin = 1; gSetGridOrigin = 0; }, {}},
      {kOrigin, "ToolButton106", kModeSetOrigin, "Rasterursprung setzen", 1202,
       kArmThenMode | kArmingOrigin, [] { gSetCoordinateOrigin = 0; gSetGridOrigin = 1; }, {}},
      {kOrigin, "ToolButton108", kModeSetOrigin, "Koordinaten- und Rasterursprung setzen", 1203,
       kArmThenMode | kArmingOrigin, [] { gSetCoordinateOrigin = 1; gSetGridOrigin = 1; }, {}},
      {kOrigin, "ToolButton109", kModeSetReferencePoint, "Referenzpunkt setzen", 1206,
       kArmThenMode | kArmingOrigin, [] { gSetCoordinateOrigin = 0; gSetGridOrigin = 0; }, {}},
      {kOrigin, "ToolButton107", kModeRotateCoordinates, "Koordinatensystem drehen", 1204, 0,
       [] { gRotateGridToo = 0; }, {}},
      {kOrigin, "ToolButton111", kModeRotateCoordinates, "Raster und Koordinatensystem drehen",
       1205, kArmThenMode, [] { gRotateGridToo = 1; }, {}},

      // Architecture group.
      {kArchitecture, "ToolButton135", kModeWall, "Einzelne Wand", 1701, 0, {}, {}},
      {kArchitecture, "ToolButton145", kModeWallChain, "Wandzug", 1702, 0, {}, {}},
      {kArchitecture, "ToolButton148", kModeWallSlot, "Wandschlitz", 1703, 0, {}, {}},
      {kArchitecture, "ToolButton147", kModeWallSlot, "Wandnische", 1704, 0, {}, {}},
      {kArchitecture, "ToolButton153", kModeDoor, "Tür rechts angeschlagen", 1705, 0, {}, {}},
      {kArchitecture, "ToolButton157", kModeDoor, "Tür links angeschlagen", 1705, 0, {}, {}},
      {kArchitecture, "ToolButton168", kModeWindow, "Fenster", 1706, 0, {}, {}},
  };
  return buttons;
}

// The edit bar's buttons (selection tool), the zoom buttons and the snap and
// grid buttons have their own handlers below.
struct TPlainButtonDef {
  // Case counts: ToolButtonClick compares these names literally, and the tables mix "Toolbutton",
  // "ToolButton" and "SpeedButton".
  const char* name;
  const char* hint;
  int help;
};

// These rows only create the buttons. What a press does is decided by name in ToolButtonClick, so
// a new row also needs a branch there; without one the press runs through to
// ViewSwitchButtonClick.
const TPlainButtonDef kEditButtons[] = {
    {"Toolbutton9", "Markieren", 1101},
    {"SpeedButton44", "Polygonförmig markieren", 1105},
    {"SpeedButton57", "Auswahl polygonförmig erweitern", 1107},
    {"SpeedButton45", "Eigenschaften übertragen", 1106},
    {"SpeedButton58", "Flächen füllen (pixelbasiert)", 1108},
    {"SpeedButton61", "Paralleldrehen zu Referenzlinie", 1109},
    {"Toolbutton36", "Verschieben", 1102},
    {"Toolbutton72", "Skalieren", 1103},
    {"Toolbutton77", "Drehen", 10206},
    {"Toolbutton146", "Spiegeln", 1104},
};

// The position in the table is the value stored in gZoomToolKind: 0 for "ToolButton7" up to 3 for
// "ToolButton104". Changing the order changes which zoom tool a button arms, and the loop in
// ToolButtonClick counts to a fixed 4.
const TPlainButtonDef kZoomButtons[] = {
    {"ToolButton7", "Auschnitt vergrößern", 1051},
    {"ToolButton87", "Ausschnitt zentriert vergrößern", 1052},
    {"ToolButton91", "Vergrößern", 1053},
    {"ToolButton104", "Verkleinern", 1054},
};

struct TSnapButtonDef {
  const char* name;
  const char* hint;
  // Points to the global switch itself, so a press changes the setting directly and no separate
  // copy has to be kept in step.
  uint8_t* sw;
};

// Used three times: to build the snap bar, to find the switch a left click flips, and to recognise
// the buttons whose right click opens "Fangen2". A new row is served by all three.
const TSnapButtonDef kSnapButtons[] = {
    {"ToolButton24", "Fangen auf Endpunkten", &gSnapEndPoints},
    {"ToolButton25", "Fangen auf Mittelpunkten", &gSnapMidPoints},
    {"ToolButton26", "Fangen auf Quadrantenpunkten", &gSnapQuadrantPoints},
    {"ToolButton44", "Fangen auf Schnittpunkten zwischen Linien", &gSnapLineLine},
    {"ToolButton45", "Fangen auf Schnittpunkten zwischen Linien und Kreisen", &gSnapLineCircle},
    {"ToolButton46", "Fangen auf Schnittpunkten zwischen Kreisen", &gSnapCircleCircle},
    {"ToolButton194", "Fangen auf Schnittpunkten zwischen Linien und Polygonkante",
     &gSnapLinePolygonEdge},
    {"ToolButton195", "Fangen auf Schnittpunkten zwischen Polygonkanten", &gSnapPolygonEdges},
    {"ToolButton47", "Fangen auf Kanten", &gSnapOnEdges},
};

// The visibility buttons of the snap column (their switches are the view menu's).
const TPlainButtonDef kVisibilityButtons[] = {
    {"ToolButton10", "Randlineale", 10712},
    {"ToolButton12", "Hilfslinien sichtbar", 10708},
    {"ToolButton14", "Flächen sichtbar", 10708},
    {"ToolButton15", "Schraffuren sichtbar", 10708},
    {"ToolButton16", "Text sichtbar", 10708},
    {"ToolButton17", "Bemaßung sichtbar", 10708},
    {"ToolButton18", "Grafiken sichtbar", 10708},
    {"ToolButton19", "Stifteigenschaften sichtbar", 10709},
    {"ToolButton84", "Symbole sichtbar", 10708},
    {"ToolButton152", "Verläufe sichtbar", 10708},
    {"ToolButton178", "Texturen sichtbar", 10708},
};

// A short label for a button without a picture: the initials of the words of
// its hint that start with a capital letter, or the hint's first letters.
QString ButtonLabel(const QString& hint) {
  // For example, "Kreis durch drei Punkte" gives K and P, so the label is "KP". "Fangen auf
  // Schnittpunkten zwischen Linien und Kreisen" stops after F, S and L. "Linie " gives a single L,
  // which is too short, and becomes "Lin".
  QString label;
  // Empty parts are skipped because some hints contain double or trailing blanks, and word[0]
  // needs a first character.
  for (const QString& word : hint.split(' ', Qt::SkipEmptyParts)) {
    // A word that starts with a bracket, such as "(Abstand", counts as neither capital nor digit
    // and adds nothing.
    if (word[0].isUpper() || word[0].isDigit()) label += word[0];
    if (label.size() == 3) break;
  }
  // One initial or none says too little, so the first three letters of the hint stand in; trimming
  // keeps a leading blank out of the label.
  if (label.size() < 2) label = hint.trimmed().left(3);
  return label;
}

// A linear search for the exact name. A null result tells ToolButtonClick that the button has no
// drawing mode in the table and belongs to the zoom, edit, snap, grid or visibility buttons.
const TModeButtonDef* FindModeButton(const std::string& name) {
  for (const TModeButtonDef& b : ModeButtons())
    if (name == b.name) return &b;
  return nullptr;
}

// Returns null for a group without an entry in Groups().
const TGroupDef* FindGroup(TGroup group) {
  for (const TGroupDef& g : Groups())
    if (g.group == group) return &g;
  return nullptr;
}

const TGroupDef* FindGroupButton(const std::string& name) {
  // This button sits on the freehand option bar and is not the group's button in the left column,
  // which is "SpeedButton59". Mapping it to the same definition lets GroupButtonClick arm the
  // freehand tool from either place.
  if (name == "SpeedButton80") return FindGroup(kFreehand);  // "Freihandlinie"
  for (const TGroupDef& g : Groups())
    if (name == g.button) return &g;
  return nullptr;
}

// Shows the group's extra controls after its button armed the tool.
void ModeButtonExtras(const TModeButtonDef& b) {
  // Called after the variant settings are written and the tool is armed, so the cases may read
  // those settings. The construction and modify groups have no extra controls and fall to the
  // default.
  switch (b.group) {
    case kDrawing: {
      Show("Eckenpanel1", b.mode == kModeRegularPolygon);
      // "Erzeugen als" belongs to the rectangle, the plain polyline and the regular polygon.
      const std::string n = b.name;
      // Tested by name and not by mode: the plain polyline and the two multiple polylines share
      // kModePolyline, and only "ToolButton122" of the three gets the radio group.
      Show("RadioGroup2", n == "ToolButton125" || n == "ToolButton122" || n == "ToolButton48");
      break;
    }
    case kArea:
      Show("Eckenpanel2", b.mode == kModeAreaRegularPolygon);
      break;
    case kGradient:
      Show("Eckenpanel3", b.mode == kModeGradientCorners);
      break;
    case kImage:
      // Three outcomes: masking shows the panel, the other image tools hide it, and fitting an
      // image leaves it as it stands.
      if (b.mode == kModeImageMask)
        Show("maskenpanel1", true);
      else if (b.mode != kModeImageFit)
        Show("maskenpanel1", false);
      break;
    case kText:
      Show("Panel25", b.mode == kModeNoteText);
      // Only the picture of the button changes: setChecked does not emit clicked, so no zoom tool
      // is armed and the text tool stays current.
      if (TToolButton* zoom = W()->Button("ToolButton7")) zoom->setChecked(true);
      break;
    case kMeasure:
      // The label and the display of the sum belong together and are shown only while dimensions
      // are being added.
      Show("maslabel", b.mode == kModeAddDimensions);
      Show("Masanzeige", b.mode == kModeAddDimensions);
      // Manual heights show as edited dimensions: their display is switched on.
      if (std::string(b.name) == "ToolButton186" && !gHighlightEditedDimensions) {
        // Runs only when the display was off, so pressing the button again causes no further
        // redraw. The menu item is checked as well, to agree with the switch.
        gHighlightEditedDimensions = 1;
        W()->Figurzeichnen();
        if (QAction* item = W()->Action("EditierteVermaung1")) item->setChecked(true);
      }
      break;
    case kGuide:
      // The comparison depends on the order of the TDrawingMode values: the guide modes up to
      // kModeGuideBisector keep the two radio buttons enabled, later ones disable them. A guide
      // mode added to the enumeration has to be placed with this in mind.
      SetEnabled("RadioButton1", b.mode <= kModeGuideBisector);
      SetEnabled("RadioButton2", b.mode <= kModeGuideBisector);
      break;
    case kArchitecture:
      // The name is passed and not the mode, because the two door buttons share kModeDoor, and
      // slot and niche share kModeWallSlot.
      ArchitectureToolChosen(*W(), b.name);
      break;
    case kOrigin:
      // The tooltip below follows gRotateGridToo, which the button's variant settings have already
      // written: "ToolButton107" gives "Koordinatenwinkel", "ToolButton111" gives "Koordinaten-
      // und Rasterwinkel".
      Show("kdrehpanel", b.mode == kModeRotateCoordinates);
      if (b.mode == kModeRotateCoordinates)
        if (QWidget* field = W()->Control("FSpinEdit4"))
          field->setToolTip(gRotateGridToo ? "Koordinaten- und Rasterwinkel" : "Koordinatenwinkel");
      // The coordinate entry panel is laid out anew for the mode when it is
      // shown: the buttons that arm before they set the mode laid it out for
      // the previous tool.
      W()->LayoutCoordinateInput();
      break;
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Building the buttons

void TFenster::BuildToolButtons() {
  // The containers "Optionsleiste", "Panel21", "Panel3" and "Fangenpanel" must exist with their
  // layouts before this runs, since their layouts are cast and used without a test. Within the
  // method the order counts too: panels come before their tool bars, tool bars before their
  // buttons, and the closing stretch of a panel after its last control.
  auto* optionRow = Control("Optionsleiste");
  auto* optionLayout = static_cast<QHBoxLayout*>(optionRow->layout());

  // Creates a button, enters it in buttons_ and lets the window filter its events, but does not
  // place it: the caller adds it to a bar or layout and connects the click. The parent owns the
  // button. Names must be unique, because a second button of the same name would replace the first
  // in buttons_.
  auto newButton = [this](QWidget* parent, const std::string& name, const QString& hint,
                          int help, bool checkable) {
    auto* b = new TToolButton(parent);
    b->setObjectName(QString::fromStdString(name));
    b->setToolTip(hint);
    b->setText(ButtonLabel(hint));
    // The click handlers copy this number into gHelpContext, and in context-help mode it selects
    // the topic.
    b->Tag = help;
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFixedSize(26, 26);
    QFont f = b->font();
    // The label is two points smaller than the normal font but not below 6: a 9 point font gives
    // 7, a 7 point font gives 6. A font set in pixels reports -1 as its point size and also ends
    // at 6.
    f.setPointSizeF(std::max(6.0, f.pointSizeF() - 2));
    b->setFont(f);
    buttons_[name] = b;
    b->installEventFilter(this);
    return b;
  };

  // Option panels, each with its tool bar.
  std::map<std::string, QToolBar*> toolbars;
  // Both maps are keyed by the name of the panel, not of the tool bar, so a button finds its bar
  // and its exclusive group through TGroupDef::panel. "Makro1panel" belongs to no group and gets
  // no entry in either.
  std::map<std::string, QButtonGroup*> toolbarGroups;
  for (const char* panelName : kOptionPanels) {
    auto* panel = new QFrame(optionRow);
    panel->setObjectName(panelName);
    // Registered by name so that Control() and the code further down can find the panel without a
    // member variable of its own.
    controls_[panelName] = panel;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    // The panels start hidden; ShowOptionPanel shows the one that belongs to the group pressed.
    panel->hide();
    optionLayout->addWidget(panel);
  }
  // The panels are already in the row, so the stretch takes the space to their right and the
  // visible panel stays at the left edge.
  optionLayout->addStretch(1);
  for (const TGroupDef& g : Groups()) {
    // The index operator would enter a null pointer for an unknown name, and the panel's layout is
    // used a few lines on. This is why the panel of each group has to be in kOptionPanels.
    QWidget* panel = controls_[g.panel];
    auto* bar = new QToolBar(panel);
    bar->setObjectName(g.toolbar);
    bar->setIconSize(QSize(20, 20));
    controls_[g.toolbar] = bar;
    static_cast<QHBoxLayout*>(panel->layout())->addWidget(bar);
    toolbars[g.panel] = bar;
    auto* group = new QButtonGroup(bar);
    // At most one tool of a bar is checked, and pressing the checked one again leaves it checked.
    // GroupButtonClick relies on this when it looks for the variant the bar shows.
    group->setExclusive(true);
    toolbarGroups[g.panel] = group;
  }

  // Mode buttons.
  for (const TModeButtonDef& d : ModeButtons()) {
    const TGroupDef* g = FindGroup(d.group);
    QToolBar* bar = toolbars[g->panel];
    TToolButton* b = newButton(bar, d.name, QString::fromUtf8(d.hint), d.help, true);
    // A button on a tool bar is shown and hidden through its bar action.
    b->setProperty("BarAction", QVariant::fromValue<QObject*>(bar->addWidget(b)));
    // Hooks the button into the exclusive group of its bar, so that buttons sharing a drawing mode
    // still uncheck one another.
    toolbarGroups[g->panel]->addButton(b);
    const std::string name = d.name;
    // Connected to clicked and not to toggled: code that only calls setChecked to update the
    // display does not arm a tool.
    connect(b, &QToolButton::clicked, this, [this, name] { ToolButtonClick(name); });
  }
  // The multiple-line buttons and three measuring variants show from the first show on.
  for (const char* name : {"ToolButton20", "ToolButton49", "ToolButton123", "ToolButton186",
                           "ToolButton187", "ToolButton188"})
    if (auto* action = qobject_cast<QAction*>(buttons_[name]->property("BarAction").value<QObject*>()))
      action->setVisible(false);

  // Edit bar and zoom bar.
  for (const TPlainButtonDef& d : kEditButtons) {
    QToolBar* bar = toolbars["pfeilpanel"];
    TToolButton* b = newButton(bar, d.name, QString::fromUtf8(d.hint), d.help, true);
    bar->addWidget(b);
    // The edit tools exclude one another like the mode buttons, although they come from a
    // different table.
    toolbarGroups["pfeilpanel"]->addButton(b);
    const std::string name = d.name;
    connect(b, &QToolButton::clicked, this, [this, name] { ToolButtonClick(name); });
  }
  for (const TPlainButtonDef& d : kZoomButtons) {
    QToolBar* bar = toolbars["Lupenpanel"];
    TToolButton* b = newButton(bar, d.name, QString::fromUtf8(d.hint), d.help, true);
    bar->addWidget(b);
    toolbarGroups["Lupenpanel"]->addButton(b);
    const std::string name = d.name;
    connect(b, &QToolButton::clicked, this, [this, name] { ToolButtonClick(name); });
  }
  // "Gesamtes Blatt zeigen" and "Alles Zeigen" change the view at once and arm no tool.
  {
    QToolBar* bar = toolbars["Lupenpanel"];
    // Neither checkable nor in the button group: the button acts once and the armed tool's button
    // keeps its checked state.
    TToolButton* sheet = newButton(bar, "ToolButton8", "Gesamtes Blatt zeigen", 10706, false);
    bar->addWidget(sheet);
    connect(sheet, &QToolButton::clicked, this, [this] { ToolButton8Click(); });
    TToolButton* all = newButton(bar, "ToolButton75", "Alles Zeigen", 10705, false);
    bar->addWidget(all);
    connect(all, &QToolButton::clicked, this, [this] { ToolButton75Click(); });
  }
  // "Zoomen über Mausrad" beside the zoom bar chooses whether the wheel
  // zooms or scrolls. It takes no focus: the wheel acts only while the
  // drawing area's own field has it.
  if (Mauszoom) {
    QWidget* zoomPanel = controls_["Lupenpanel"];
    // The box already exists and is moved here from its former parent; the panel owns it from now
    // on.
    Mauszoom->setParent(zoomPanel);
    Mauszoom->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(zoomPanel->layout())->addWidget(Mauszoom);
    // Changing the parent hides a widget, so it has to be shown again explicitly. It still appears
    // only together with its panel.
    Mauszoom->show();
    controls_["Mauszoom"] = Mauszoom;
  }
  // "Freihandlinie" on the freehand bar runs the group's handler.
  {
    QToolBar* bar = toolbars["Freihandpanel"];
    TToolButton* b = newButton(bar, "SpeedButton80", "Freihandlinie", 1751, true);
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this] { GroupButtonClick("SpeedButton80"); });
  }

  // Pen and line-style boxes of the option bars, filled by the settings pass.
  auto addCombo = [this](const char* panel, const char* name, const QString& hint, int width) {
    // The box is owned by its panel and placed behind what the panel already holds, so the order
    // of the calls below is the order on the bar. It is entered in controls_ too; where a member
    // such as ComboBox9 is assigned as well, both refer to the same box.
    auto* combo = new QComboBox(controls_[panel]);
    combo->setObjectName(name);
    combo->setToolTip(hint);
    combo->setFixedWidth(width);
    controls_[name] = combo;
    static_cast<QHBoxLayout*>(controls_[panel]->layout())->addWidget(combo);
    return combo;
  };
  // GroupButtonClick copies the entries of this pen box into the selection, note and freehand pen
  // boxes.
  ComboBox9 = addCombo("Linienpanel", "ComboBox9", "Aktueller Zeichenstift", 150);
  ComboBox6 = addCombo("Linienpanel", "ComboBox6", "Aktueller Linienstil", 130);
  ComboBox22 = addCombo("Linienpanel", "ComboBox22", "Aktueller Linienstil", 130);
  // Stands beside ComboBox6 with the same tooltip and starts hidden, so the drawing bar opens with
  // one line-style box.
  ComboBox22->hide();
  ComboBox1 = addCombo("Flaechen1panel", "ComboBox1", "Füllmodus", 130);
  // The order of the entries is used as a number: GroupButtonClick shows the hatch panel for index
  // 1 and the texture panel for index 2.
  ComboBox1->addItems({"einfarbig gefüllt", "mit Schraffur", "mit Textur", "transparent"});
  addCombo("Flaechen1panel", "ComboBox3", "Aktueller Zeichenstift", 150);
  addCombo("Flaechen1panel", "ComboBox20", "Aktueller Linienstil", 130);
  addCombo("Konstruieren1panel", "ComboBox4", "Aktueller Zeichenstift", 150);
  addCombo("werkzeug1panel", "ComboBox10", "Aktueller Zeichenstift", 150);
  addCombo("werkzeug1panel", "ComboBox11", "Aktueller Linienstil", 130);
  addCombo("pfeilpanel", "ComboBox12", "Zeichenstift ändern", 150);
  addCombo("pfeilpanel", "ComboBox13", "Linienstil ändern", 130);
  addCombo("Architekturpanel", "ComboBox15", "Wandstift", 150);
  addCombo("Architekturpanel", "ComboBox18", "Wandstil", 130);
  addCombo("Architekturpanel", "ComboBox19", "Aktueller Zeichenstift", 150);
  addCombo("Freihandpanel", "ComboBox34", "Freihandstift", 150);
  {
    // "glätten": a freehand stroke becomes a spline through its points
    // instead of a polygon; the switch is kept in the settings file.
    auto* smooth = new QCheckBox(QStringLiteral("glätten"), controls_["Freihandpanel"]);
    smooth->setObjectName("CheckBox25");
    // The initial state is set before the signal is connected, so building the box does not write
    // the setting.
    smooth->setChecked(gFreehandSmoothing);
    controls_["CheckBox25"] = smooth;
    static_cast<QHBoxLayout*>(controls_["Freihandpanel"]->layout())->addWidget(smooth);
    connect(smooth, &QCheckBox::toggled, this, [](bool on) { gFreehandSmoothing = on; });
  }
  FontlistCL = addCombo("Textpanel", "FontlistCL", "Schriftart", 160);
  TexthoeheCL = addCombo("Textpanel", "TexthoeheCL", "Texthöhe", 70);
  TexthoeheCL->setEditable(true);
  // Called before the loop over controls_, so boxes it registers under a "ComboBox" name receive
  // the same focus policy.
  BuildAreaGradientOptions();
  // The rfind call with position 0 tests for the prefix "ComboBox". With ClickFocus the boxes are
  // left out of the Tab order, and turning the wheel over one does not give it the focus.
  for (auto& [name, widget] : controls_)
    if (name.rfind("ComboBox", 0) == 0 || name == "FontlistCL" || name == "TexthoeheCL")
      if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->setFocusPolicy(Qt::ClickFocus);
  // Added after the controls above, so these are pushed to the left. A control appended to a panel
  // later would stand to the right of the stretch.
  for (const char* panel : kOptionPanels)
    static_cast<QHBoxLayout*>(controls_[panel]->layout())->addStretch(1);

  // Function-group buttons: one radio group in the left column.
  auto* panel21 = controls_["Panel21"];
  auto* groupGrid = static_cast<QGridLayout*>(panel21->layout());
  auto* radio = new QButtonGroup(panel21);
  // Only one group can be down at a time. The buttons of the option bars have exclusive groups of
  // their own, so a group and one of its tools can be down together.
  radio->setExclusive(true);
  int index = 0;
  for (const TGroupDef& g : Groups()) {
    TToolButton* b = newButton(panel21, g.button, QString::fromUtf8(g.hint), g.help, true);
    radio->addButton(b);
    // Two columns, filled row by row: the drawing group has index 4 and goes to row 2, column 0;
    // the area group with index 5 goes beside it. The 14 groups make 7 rows.
    groupGrid->addWidget(b, index / 2, index % 2);
    ++index;
    const std::string name = g.button;
    connect(b, &QToolButton::clicked, this, [this, name] { GroupButtonClick(name); });
  }

  // Main tool bar: the context-help button.
  auto* panel3 = controls_["Panel3"];
  auto* toolBar1 = new QToolBar(panel3);
  toolBar1->setObjectName("ToolBar1");
  controls_["ToolBar1"] = toolBar1;
  TToolButton* help = newButton(toolBar1, "ToolButton50", "Kontextsensitive Hilfe", 0, true);
  // Replaces the initials "KH" that ButtonLabel makes from the hint.
  help->setText("?");
  toolBar1->addWidget(help);
  connect(help, &QToolButton::clicked, this, [this] { ToolButton50Click(); });
  static_cast<QHBoxLayout*>(panel3->layout())->addWidget(toolBar1);
  static_cast<QHBoxLayout*>(panel3->layout())->addStretch(1);

  // Snap column: visibility buttons, grid buttons, snap buttons.
  auto* fangenpanel = controls_["Fangenpanel"];
  auto* snapLayout = static_cast<QVBoxLayout*>(fangenpanel->layout());
  // Each call puts the new vertical bar below what the column already holds, so the calls and the
  // spacers between them fix the arrangement from top to bottom.
  auto addColumnBar = [this, snapLayout, fangenpanel](const char* name) {
    auto* bar = new QToolBar(fangenpanel);
    bar->setObjectName(name);
    bar->setOrientation(Qt::Vertical);
    controls_[name] = bar;
    snapLayout->addWidget(bar);
    return bar;
  };
  // Spacers between the bars, shown only in windows at least 800 pixels high.
  auto addSpacer = [this, snapLayout, fangenpanel](const char* name) {
    auto* spacer = new QWidget(fangenpanel);
    spacer->setObjectName(name);
    spacer->setFixedHeight(12);
    // Registered by name like the bars, so that the spacer can be shown or hidden through
    // Control().
    controls_[name] = spacer;
    snapLayout->addWidget(spacer);
  };
  QToolBar* toolBar2 = addColumnBar("ToolBar2");
  for (const TPlainButtonDef& d : kVisibilityButtons) {
    TToolButton* b = newButton(toolBar2, d.name, QString::fromUtf8(d.hint), d.help, true);
    // These buttons start pressed. The state is set before the click is connected and changes no
    // view switch.
    b->setChecked(true);
    toolBar2->addWidget(b);
    const std::string name = d.name;
    connect(b, &QToolButton::clicked, this, [this, name] { ToolButtonClick(name); });
  }
  addSpacer("Panel2");
  QToolBar* rasterBar = addColumnBar("ToolBar2_raster");
  for (const TPlainButtonDef& d :
       {TPlainButtonDef{"ToolButton11", "Raster", 527},
        TPlainButtonDef{"ToolButton185", "Winkelraster", 527}}) {
    // The two grid buttons are not in an exclusive button group because both may be off;
    // ToolButtonClick itself keeps them from being on together.
    TToolButton* b = newButton(rasterBar, d.name, QString::fromUtf8(d.hint), d.help, true);
    rasterBar->addWidget(b);
    const std::string name = d.name;
    connect(b, &QToolButton::clicked, this, [this, name] { ToolButtonClick(name); });
  }
  addSpacer("Panel14");
  QToolBar* snapBar = addColumnBar("ToolBar5_fangen");
  for (const TSnapButtonDef& d : kSnapButtons) {
    // No button group here: the snap switches are independent, and several may be on at once.
    TToolButton* b = newButton(snapBar, d.name, QString::fromUtf8(d.hint), 507, true);
    snapBar->addWidget(b);
    const std::string name = d.name;
    connect(b, &QToolButton::clicked, this, [this, name] { ToolButtonClick(name); });
  }
  addSpacer("Panel4");
  // Takes the spare height below the last bar, so that the bars stay together at the top of the
  // column.
  snapLayout->addStretch(1);
}

// ---------------------------------------------------------------------------
// Group buttons

void TFenster::ShowOptionPanel(const std::string& panel, bool keepSidePanels) {
  // A name that is not in kOptionPanels hides them all. The panels are switched in one pass, so
  // two are not left showing side by side.
  for (const char* name : kOptionPanels)
    if (QWidget* w = Control(name)) w->setVisible(panel == name);
  // The option bars differ in height.
  FormResize();
  // The gradient and image groups pass true, so opening them leaves an open texture or hatch panel
  // in place. The resize above has been done in either case.
  if (keepSidePanels) return;
  for (const char* name : {"Texturpanel", "Schraffurpanel"}) {
    QWidget* w = Control(name);
    // Hiding a side panel lays the window out anew (the layouts do it here).
    if (w && w->isVisible()) w->hide();
  }
}

// Opens a group: remembers the help number, shows the option bar, prepares the group's controls,
// then clears the previous tool and arms the remembered or fixed mode. Finally the matching button
// on the bar is checked. The edit group leaves early because it arms its tool itself. A name that
// belongs to no group is ignored.
void TFenster::GroupButtonClick(const std::string& name) {
  const TGroupDef* g = FindGroupButton(name);
  if (!g) return;
  TToolButton* button = Button(name);
  gHelpContext = button ? button->Tag : g->help;
  // In context-help mode the press only shows the topic; the option bar and the armed tool stay as
  // they are.
  if (IsContextHelpMode()) {
    ShowHelpTopic(gHelpContext);
    return;
  }
  // Needed when the call does not come from the column button itself, as with "SpeedButton80" on
  // the freehand bar: the left column then still shows the open group.
  if (TToolButton* own = Button(g->button)) own->setChecked(true);
  // The edit group is left out because it makes the same call further down, once its mode is set.
  if (g->group != kText && g->group != kEdit) SetColourBoxes();
  // Hides the texture and hatch panels for most groups; the area group shows the fitting one again
  // in the switch below, so this call has to come first.
  ShowOptionPanel(g->panel, g->group == kGradient || g->group == kImage);

  switch (g->group) {
    case kEdit: {
      // Selection parameters: the pen list of the attribute bar, the note pen
      // and the freehand pen.
      // With a selection (a paste arms the tool after marking) the pen box
      // keeps what the selection rules gave it: none for an area, the
      // object's own pen for one object.
      auto* selectionPen = qobject_cast<QComboBox*>(Control("ComboBox12"));
      // Read before the loop, because clear() would lose the index. With a selection, an index of
      // -1 is kept as well, and the box goes on showing no pen; without one, the current pen is
      // taken.
      const int shownPen = selectionPen && gSelectionPresent == 1 ? selectionPen->currentIndex() : gCurrentPen;
      for (const char* box : {"ComboBox12", "ComboBox29", "ComboBox34"}) {
        auto* target = qobject_cast<QComboBox*>(Control(box));
        // Without ComboBox9 there is no list to copy, so a box is left as it was and not emptied.
        if (!target || !ComboBox9) continue;
        target->clear();
        for (int i = 0; i < ComboBox9->count(); ++i) target->addItem(ComboBox9->itemText(i));
      }
      // Refilling a box makes it choose an entry of its own, so the pen to be shown is set
      // afterwards.
      if (selectionPen) selectionPen->setCurrentIndex(shownPen);
      if (auto* c = qobject_cast<QComboBox*>(Control("ComboBox29"))) c->setCurrentIndex(gNotePen);
      if (auto* c = qobject_cast<QComboBox*>(Control("ComboBox34")))
        c->setCurrentIndex(gFreehandPen);
      // While a layer is being moved only the mode changes: clr() and startparameter() are left
      // out, so the state in progress is not reset.
      if (!gMoveLayerMode) {
        clr();
        gDrawingMode = kModeSelect;
        startparameter();
      } else {
        gDrawingMode = kModeSelect;
      }
      if (TToolButton* mark = Button("Toolbutton9")) mark->setChecked(true);
      Show("CheckBox16", false);
      SetColourBoxes();
      // The common arming below must not run as well: it would call clr() and startparameter()
      // even in the gMoveLayerMode case just excepted.
      return;
    }
    case kArea: {
      // The index follows the entries of ComboBox1: 1 is hatching, 2 is texture. For 0 and 3, or
      // without the box, both side panels are hidden.
      const int fill = ComboBox1 ? ComboBox1->currentIndex() : 0;
      if (QWidget* t = Control("Texturpanel")) t->setVisible(fill == 2);
      if (QWidget* s = Control("Schraffurpanel")) s->setVisible(fill == 1);
      break;
    }
    case kMeasure:
      gDimOpeningHeightPending = 0;
      refreshpalette();
      break;
    default:
      break;
  }

  // Called while gDrawingMode still names the previous tool, as the clean-up concerns that tool.
  // Setting the new mode first would reverse this.
  clr();
  // A group with a lastTool pointer resumes the tool used last; edit, zoom and freehand have none
  // and take their fixed mode.
  gDrawingMode = static_cast<uint16_t>(g->lastTool ? *g->lastTool : g->fixedMode);
  startparameter();
  // The bar shows which of its tools is armed, also when the group opens for
  // the first time. A mode that several buttons share stays shown by the
  // button pressed last; before any of them was pressed, the first of them
  // shows it: its variant settings are the ones the program starts with.
  if (g->lastTool) {
    // Holds the first button of the armed mode as a fallback until a checked one turns up. With
    // kModeLine armed and "Mehrfachlinie" checked, "Linie " is the fallback at first; then the
    // checked button is met, its settings put gMultiLine back to 1, and the fallback is dropped.
    TToolButton* armed = nullptr;
    for (const TModeButtonDef& d : ModeButtons()) {
      // The table has no row for kModeLineOrthogonal. If that mode was remembered, no row matches,
      // and the bar keeps the button that was already checked.
      if (d.group != g->group || d.mode != gDrawingMode) continue;
      TToolButton* b = Button(d.name);
      if (b && b->isChecked()) {
        // The variant this button shows is the one the tool draws with, also
        // where another group's tools changed its settings meanwhile (the
        // architecture tools switch multiple lines off).
        if (d.variants) d.variants();
        // Clearing the candidate keeps the line after the loop from checking a second button,
        // which would uncheck this one.
        armed = nullptr;
        break;
      }
      if (!armed) armed = b;
    }
    // This checks the button without writing its variant settings, since setChecked does not emit
    // clicked.
    if (armed) armed->setChecked(true);
  }
  // The same reset, after arming, that the kResetPoints flag gives when an area button is pressed
  // directly.
  if (g->group == kArea) gPointCount = 0;
  if (g->group == kArchitecture) ArchitectureGroupOpened(*this);
  // The text group's editor colour boxes come with the text editor.
}

// ---------------------------------------------------------------------------
// Mode, snap and grid buttons

void TFenster::ToolButtonClick(const std::string& name) {
  // Tries the kinds of button in turn: mode buttons from the table, then zoom, edit, snap and
  // grid, and last the visibility buttons. Each branch returns, so the first match decides. A name
  // without a button in buttons_ is ignored.
  TToolButton* button = Button(name);
  if (!button) return;
  gHelpContext = button->Tag;

  if (const TModeButtonDef* d = FindModeButton(name)) {
    if (IsContextHelpMode()) {
      ShowHelpTopic(gHelpContext);
      // The topic has been shown before the mode ends; the press does not arm the tool in either
      // case.
      if (d->flags & kEndsContextHelp) EndContextHelpMode();
      return;
    }
    // Must come before the variant settings and the new mode, so that the previous tool is cleared
    // in its own state.
    if (d->flags & kClearBefore) clr();
    // Written before both branches below, so that startparameter() already finds the settings of
    // the new variant, whichever order the mode follows.
    if (d->variants) d->variants();
    int mode = d->mode;
    // The line button arms the second line mode while it shows its second picture.
    if (name == "ToolButton119" && button->property("ImageIndex").toInt() != 0)
      mode = kModeLineOrthogonal;
    if (d->flags & kArmThenMode) {
      // Raised only for the length of the startparameter() call and cleared right after it, so
      // that later arming calls do not see it.
      if (d->flags & kArmingOrigin) gArmingOriginTool = 1;
      startparameter();
      gArmingOriginTool = 0;
      gDrawingMode = static_cast<uint16_t>(mode);
    } else {
      gDrawingMode = static_cast<uint16_t>(mode);
      startparameter();
    }
    // Stores the mode actually armed and not d->mode, so a line tool armed as kModeLineOrthogonal
    // is also resumed as that.
    if (const TGroupDef* g = FindGroup(d->group); g && g->lastTool) *g->lastTool = mode;
    ModeButtonExtras(*d);
    // After startparameter(), so that the new tool begins without points whatever arming left in
    // the counter.
    if (d->flags & kResetPoints) gPointCount = 0;
    if (d->extras) d->extras(*this);
    return;
  }

  if (IsContextHelpMode()) {
    ShowHelpTopic(gHelpContext);
    return;
  }

  // Zoom bar.
  for (int kind = 0; kind < 4; ++kind) {
    if (name != kZoomButtons[kind].name) continue;
    // Stays up across both clr() and startparameter(), which can then tell that a zoom tool is
    // being armed; it is lowered again as soon as they are done.
    gArmingZoomTool = 1;
    clr();
    gDrawingMode = kModeZoom;
    startparameter();
    gArmingZoomTool = 0;
    // The four buttons share kModeZoom, and only this number tells them apart. It is written after
    // arming, so startparameter() still sees the previous kind.
    gZoomToolKind = static_cast<uint8_t>(kind);
    return;
  }

  // Edit bar. An open transform panel is cancelled first.
  if (name == "Toolbutton9" || name == "SpeedButton44" || name == "SpeedButton57" ||
      name == "SpeedButton45" || name == "SpeedButton58" || name == "SpeedButton61")
    CancelTransformPanel(*this, false);
  if (name == "Toolbutton9") {
    clr();
    gDrawingMode = kModeSelect;
    startparameter();
    return;
  }
  if (name == "SpeedButton44" || name == "SpeedButton57") {
    clr();
    // Both polygon selection tools use kModeFenceSelect; the switch decides between a new
    // selection (0) and extending the present one (1).
    gExtendPolygonSelection = name == "SpeedButton57" ? 1 : 0;
    gDrawingMode = kModeFenceSelect;
    startparameter();
    return;
  }
  if (name == "SpeedButton45") {
    SelectionChanged();
    clr();
    gDrawingMode = kModeTransferAttributes;
    startparameter();
    // The hook may be unset, so it is tested before the call.
    if (gShowPipetteLoaded) gShowPipetteLoaded(false);  // a new source is picked first
    Show("CheckBox16", false);
    return;
  }
  if (name == "SpeedButton58") {
    ComputeSelectionExtents();
    SelectionChanged();
    rahmenloeschen();
    clr();
    bereichsfunktionen_inaktiv();
    Show("Parameterpanel", false);
    Show("CheckBox18", false);
    Show("Pfeiltransparenzpanel", false);
    gDrawingMode = kModePixelFill;
    startparameter();
    // "CheckBox16" goes with the pixel fill: opening the edit group and the attribute transfer
    // tool hide it, and it is shown here once the tool is armed.
    Show("CheckBox16", true);
    return;
  }
  if (name == "SpeedButton61") {
    ComputeSelectionExtents();
    // Only the mode changes here; clr() and startparameter() are not called, so the selection
    // whose extents were just computed is not reset by them.
    gDrawingMode = kModeRotateParallel;
    return;
  }
  // The names accepted here must agree with the choice below: its last branch, Mirror, takes what
  // the other three leave, which is "Toolbutton146". A fifth name added only here would open the
  // mirror panel.
  if (name == "Toolbutton77" || name == "Toolbutton36" || name == "Toolbutton72" ||
      name == "Toolbutton146") {
    // Rotate, move, scale and mirror open their numeric panels.
    OpenTransformPanel(*this, name == "Toolbutton77"   ? TTransformPanel::Rotate
                              : name == "Toolbutton36" ? TTransformPanel::Move
                              : name == "Toolbutton72" ? TTransformPanel::Scale
                                                       : TTransformPanel::Mirror);
    return;
  }

  // Snap buttons: each flips its switch.
  for (const TSnapButtonDef& d : kSnapButtons) {
    if (name != d.name) continue;
    *d.sw = *d.sw ? 0 : 1;
    // The picture is set from the switch and not left to the button's own toggling, so the two
    // agree again even if the switch was changed from elsewhere.
    button->setChecked(*d.sw != 0);
    return;
  }

  // Grid buttons: "Raster" is the view menu's grid switch.
  if (name == "ToolButton11") {
    // The button is passed on to the menu's handler, so the grid has one place where it is
    // switched.
    Raster3Click(button);
    return;
  }
  if (name == "ToolButton185") {
    gAngleGridOn = gAngleGridOn ? 0 : 1;
    button->setChecked(gAngleGridOn != 0);
    // Equal states mean both on or both off. Angle grid just switched on with the normal grid on:
    // the normal grid goes off, its menu item and button are unchecked, and the drawing is
    // redrawn. Angle grid just switched off with the normal grid off: the same lines only confirm
    // that state and redraw. If the states differ, nothing more is done here. The two grids are
    // thus not left on together.
    if ((gSnapToGrid != 0) == (gAngleGridOn != 0)) {
      gSnapToGrid = 0;
      if (QAction* item = Action("Raster3")) item->setChecked(false);
      if (TToolButton* grid = Button("ToolButton11")) grid->setChecked(false);
      Figurzeichnen();
    }
    return;
  }
  // Visibility buttons: each runs the view switch of its menu item.
  if (name == "ToolButton12") {
    Hilfslinien2Click(button);
    return;
  }
  if (name == "ToolButton10") {
    Lineal1Click(button);
    return;
  }
  // Takes whatever was not matched above, which includes the remaining buttons of
  // kVisibilityButtons.
  ViewSwitchButtonClick(name);
}

// Chooses by the button's name and arms no tool. Names are compared with case, as in
// "toolbutton3", and some belong to buttons that do not come from the tables above. A button
// without a case here does nothing.
void TFenster::ToolButtonRightClick(const std::string& name) {
  if (name == "ToolButton4") {
    DruckerInstallation1Click();
    return;
  }
  // The right button on "Neue Zeichnung" and "Speichern" opens the options
  // that belong to them: the drawing options and the save options.
  if (name == "ToolButton1" || name == "toolbutton3") {
    CheckedAction(name == "ToolButton1" ? "Projektoptionen1" : "Speichern1").trigger();
    return;
  }
  // The right button on a clipboard button opens the clipboard settings.
  if (name == "ToolButton138" || name == "ToolButton139" || name == "ToolButton140") {
    CheckedAction("Zwischenablage1").trigger();
    return;
  }
  // The three multiple-line buttons share one settings dialog. It is taken from TransientDialog
  // only after CreateDialogByName reports success, and exec() holds the call until the dialog is
  // closed.
  if (name == "ToolButton20" || name == "ToolButton49" || name == "ToolButton123") {
    if (CreateDialogByName("parallelinfos"))
      if (auto* dialog = qobject_cast<QDialog*>(TransientDialog)) dialog->exec();
    return;
  }
  // The grid, snap, selection and dimension buttons open the settings of
  // their menu items.
  const char* item = nullptr;
  // Only the name of the menu action is chosen here, and the action is triggered once at the end.
  // Both grid buttons lead to the same settings, and so do the edit group button and "Markieren".
  if (name == "ToolButton11" || name == "ToolButton185") item = "Raster2";
  else if (name == "Toolbutton158" || name == "Toolbutton9") item = "Auswahl2";
  else if (name == "Toolbutton167") item = "Vermaung2";
  for (const TSnapButtonDef& d : kSnapButtons)
    if (name == d.name) item = "Fangen2";
  // The item stays null for buttons without settings of their own; a missing action is passed over
  // as well.
  if (item)
    if (QAction* action = Action(item)) action->trigger();
}
