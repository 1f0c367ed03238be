// The selection and the groups: clearing the selection, the selection
// commands (all objects, a layer or sub-layer, the families over the visible
// objects of one category, inversion), the point-in-polygon test of the
// pickers, and the groups with the drawing order (grouping, dissolving, group
// names and extents, selecting whole groups, bringing to the front and
// sending to the back).
//
// The selection is one flag per table entry (gSelected); its state lives in
// kernel/selectionstate.h. A group is the run of entries from a group begin
// (kind 8) to its matching group end (kind 9): membership is position in the
// table, and every walk counts the markers.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "kernel/selectionstate.h"

// ---------------------------------------------------------------------------
// Clearing the selection

// Clears every selection and mark flag, ends the layer-move mode and, when a
// selection was shown in the selection colour, redraws the area it covered.
void SelectionChanged();
// Clears every selection and mark flag without any redraw.
void DeselectAll();

// True when the screen point (x, y) lies inside the polygon of the first n
// points of gPointX/gPointY (world units): first within their box widened by
// gSnapRadius pixels, then inside the polygon in alternate fill mode.
bool IsPointInBufferPolygon(int32_t n, int32_t x, int32_t y);

// ---------------------------------------------------------------------------
// Selection commands

// "&Alles": every existing object, fixed and hidden layers included.
void SelectAllObjects();
// The objects of sub-layer s of the current layer (groups whole).
void SelectSubLayerObjects(uint8_t s);
// Adds the objects of layer l (groups whole); with shownOnly only those on
// displayed sub-layers.
void SelectLayerObjects(uint8_t l, uint8_t shownOnly);

// "A&uswahl aller sichtbaren" and "Auswahl nach Eigenschaft": the selection
// becomes the visible objects of one category.
void SelectVisibleDimensions();          // "&Bemaßungen"
void SelectVisibleRasterImages();        // "B&itmaps"
void SelectVisibleFilledAreas();         // "&Flächen"
void SelectVisibleFills();               // "F&üllungen"
void SelectVisibleConstructionLines();   // "&Hilfslinien"
void SelectVisibleArcs();                // "&Kreise && Ellipsen"
void SelectVisiblePlainLines();          // "&Linien"
void SelectVisibleMetafiles();           // "&Metafiles"
void SelectVisibleHatchedAreas();        // "&Schraffuren"
void SelectVisibleSplinesAndBeziers();   // "S&plines && Bezíerkurven"
void SelectVisibleTexts();               // "&Texte"
void SelectVisibleTexturedAreas();       // "Te&xturen"
void SelectVisibleTransparentObjects();  // "T&ransparenzen"
void SelectVisibleGradients();           // "&Verläufe"
void SelectVisibleByColour();            // "Aktuelle Farbe"
void SelectVisibleByPen();               // "Aktueller Stift"
void SelectVisibleByLineStyle();         // "Aktueller Linienstil"

// "Auswahl aufheben für alle": deselects the visible objects of one category.
void DeselectDimensions();          // "&Bemaßungen"
void DeselectRasterImages();        // "B&itmaps"
void DeselectFilledAreas();         // "&Flächen"
void DeselectFills();               // "F&üllungen"
void DeselectConstructionLines();   // "&Hilfslinien"
void DeselectArcs();                // "&Kreise && Ellipsen"
void DeselectLines();               // "&Linien"
void DeselectMetafiles();           // "&Metafiles"
void DeselectHatchedAreas();        // "&Schraffuren"
void DeselectSplinesAndBeziers();   // "S&plines && Bezíerkurven"
void DeselectTexts();               // "&Texte"
void DeselectTexturedAreas();       // "Te&xturen"
void DeselectTransparentObjects();  // "T&ransparenzen"
void DeselectGradients();           // "&Verläufe"

// "Auswahl aufheben außer für alle": deselects every entry not of one category.
void KeepOnlyDimensionsSelected();          // "&Bemaßungen"
void KeepOnlyRasterImagesSelected();        // "B&itmaps"
void KeepOnlyFilledAreasSelected();         // "&Flächen"
void KeepOnlyFillsSelected();               // "F&üllungen"
void KeepOnlyConstructionLinesSelected();   // "&Hilfslinien"
void KeepOnlyArcsSelected();                // "&Kreise && Ellipsen"
void KeepOnlyLinesSelected();               // "&Linien"
void KeepOnlyMetafilesSelected();           // "&Metafiles"
void KeepOnlyHatchedAreasSelected();        // "&Schaffuren"
void KeepOnlySplinesAndBeziersSelected();   // "S&plines && Bézierkurven"
void KeepOnlyTextsSelected();               // "&Texte"
void KeepOnlyTexturedAreasSelected();       // "Te&xturen"
void KeepOnlyTransparentObjectsSelected();  // "T&ransparenzen"
void KeepOnlyGradientsSelected();           // "&Verläufe"

// "Auswahl &umkehren": flips the selection of the visible objects, groups whole.
void InvertSelection();

// The items of the menus "A&uswahl aller sichtbaren" with "Auswahl nach
// Eigenschaft", "Auswahl aufheben für alle" and "Auswahl aufheben außer für
// alle": caption and routine, in menu order, for the main window to build them.
struct TSelectionCommand {
  const char* Caption;
  void (*Routine)();
};
extern const TSelectionCommand kSelectVisibleCommands[17];
extern const TSelectionCommand kDeselectCommands[14];
extern const TSelectionCommand kKeepOnlyCommands[14];

// ---------------------------------------------------------------------------
// Groups and drawing order

// The name of the group whose begin is object i ("" for any other object).
std::string GetGroupName(int32_t i);
void SetGroupName(int32_t i, const std::string& name);
// The stored extents of group begin i; its name goes to gCurrentGroupName.
void GetGroupExtents(int32_t i, double& x1, double& y1, double& x2, double& y2);
// Append a group begin (with the selection extents, the current layer and
// sub-layer and gNewGroupName) or a group end after object gObjectCount.
// The caller stamps the step bytes.
bool AddGroupBegin();
bool AddGroupEnd();
// "Gruppieren": the selected objects become one group at the table end.
void GroupSelection();
// "Gruppe auflösen" (inkl. Untergruppen while gDissolveSubgroups is 1).
void DissolveSelectedGroups();
// Sets the selection flag of every existing entry of the group that encloses
// object pos at nesting level depth to value; groupBegin receives that
// group's begin (it is left alone when the walk finds none).
void SetEnclosingGroupSelection(int32_t pos, int32_t depth, uint8_t value, int32_t& groupBegin);
// Selects the visible top-level groups of that name (blanks trimmed).
void SelectGroupsByName(const std::string& name);
// Selects the last existing object, a group whole.
void SelectLastObject();
// Recomputes the stored extents of the group whose end marker is object pos.
// A caller that knows that no selection or mark flag lies outside entries
// flaggedFrom..flaggedTo (a reader that deselected everything before it
// appended and selected its objects) names them, and only they are walked.
void UpdateGroupExtents(int32_t pos, int32_t flaggedFrom = 1,
                        int32_t flaggedTo = std::numeric_limits<int32_t>::max());
// True when the selection holds members of a top-level group whose begin is
// not selected: the drawing-order commands would cut that group apart.
bool SelectionSplitsGroup();
// Asks, when SelectionSplitsGroup is true, whether the drawing-order command
// shall run all the same. True when it may run (no split, or the answer Yes).
bool ConfirmSplittingGroups();
// "Nach &vorne bringen" and "Nach &hinten bringen".
void BringSelectionToFront();
void SendSelectionToBack();

// Puts the selection, group, picking and extents state back to its start values.
void ResetSelectionState();
