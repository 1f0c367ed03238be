// The layer and selection-state commands of the main window that other
// subsystems call: the layer display and the enabling of the commands that
// need a selection or a raster image.
#pragma once

// Shows the layer, sub-layer and sheet tables in the main window: menus,
// combos and display buttons (after a drawing was read or started).
void ebenenanzeige();
// Enable the commands that need a selection or a single object.
void bereichsfunktionen_aktiv();
void einzelelementfunktionen_aktiv();
// Disable the selection-dependent and the raster-image commands.
void bereichsfunktionen_inaktiv();
void bitmapfunktionen_inaktiv();

// ---------------------------------------------------------------------------
// Layers and sub-layers as the main window shows and activates them: the
// run-time menu items, the two combo boxes, activation with the optional
// transfer of the selection, display modes, protection and the enabling of
// the layer commands.

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QComboBox;
class QObject;

// Answer of "Ebene aktivieren": 0 transfer to the active sub-layer of the new
// layer, 1 to the sub-layers of the same name, 2 no transfer, 3 cancelled.
inline uint8_t gLayerTransferMode = 2;
// "Alle Ebenen und Unterebenen sichtbar" is gShowAllLayers (state/display.h).

// What the commands need of the main window that no lower layer offers: its
// menu items by component name, the help topics, and whether a full redraw
// may run. The window installs them; without them the commands act on the
// tables alone.
inline std::function<QAction*(const std::string&)> gMenuItemLookup;
inline std::function<void(int)> gShowHelpTopic;

// The 64 layer items under "&Aktuelle Ebene" and the 64 sub-layer items
// under "&Aktuelle Unterebene" (index 1..64), made on first use; the window
// puts them into its menus. Triggering item k activates layer (sub-layer) k.
QAction* LayerMenuItem(int k);
QAction* SubLayerMenuItem(int k);
// Makes the 128 items now, owned by owner (the window).
void CreateLayerMenuItems(QObject* owner);
// Caption, visibility and check of every layer item and of the sub-layer
// items of the current layer, from the tables (after a drawing was read).
void RefreshLayerMenuItems();
// The sub-layer items from the current layer's names: each unchecked, shown
// with its name when named, else hidden and empty; the current one checked.
void RebuildSubLayerMenuItems();

// The effective scale of a layer: its own, or gDrawingScale when that is 0.
double EffectiveLayerScale(int layer);

// Activating a layer (the layer item's click): with a selection the dialog
// "Ebene aktivieren" decides whether and how the selected objects go along,
// as one undo step. skipRedraw leaves out the full redraw at the end unless
// inactive layers are drawn grey.
void PlanteilaktivierenClick(int layer, bool skipRedraw = false);
// Activating a sub-layer of the current layer (the sub-layer item's click).
void folieaktivierenClick(int subLayer);
// "Nächste Ebene" (Page Up) and "Vorherige Ebene" (Page Down).
void NchsterPlanteil1Click();
void VorherigerPlanteil1Click();

// Display modes: 0 only the current (sub-)layer, 1 all, 2 the selected ones;
// each sets the matching button down and redraws in full.
void SetLayerDisplayMode(uint8_t mode);
void SetSubLayerDisplayMode(uint8_t mode);
// "Sichtbarkeit wechseln" (Ctrl+H) and "Sichtbarkeit wechseln " (Ctrl+J): the mode 0, 1, 2, 0.
void Sichtbarkeitwechseln2Click();
void Sichtbarkeitwechseln1Click();
// "Alle Ebenen und Unterebenen sichtbar": toggles gShowAllLayers.
void AllesichtbarClick();
// "Aktuelle Ebene schützen" (Ctrl+Alt+E) and "Aktuelle Unterebene schützen" (Ctrl+Alt+U).
void AktuelleEbeneschtzen1Click();
void AktuelleUnterebeneschtzen1Click();

// The display-mode buttons down for gLayerDisplayMode and the current
// layer's sub-layer mode.
void SetLayerDisplayButtons();
// Menu items, combos, mode buttons and the sheet list from the tables, after
// a drawing was read or started.
void ShowLayerAndSheetTables();

// Enables the layer and sub-layer commands by protection.
void fixstatus();
// Show and hide the sub-layer controls (combo, menu items, buttons).
void unterebenen_ein();
void unterebenen_aus();

// The combo boxes ComboBox5 (layers) and ComboBox8 (sub-layers of the current
// layer): refilled with the named entries in number order, the current one
// chosen. The window's controls are found by name; a combo given directly is
// filled instead (the dimension dialog copies the sub-layer box).
void RefreshLayerCombo();
void RefreshSubLayerCombo();
void FillLayerCombo(QComboBox& box);
void FillSubLayerCombo(QComboBox& box);
// Text and colour (Windows colour value) of one combo entry as it is drawn.
std::string LayerComboText(int layer);
int32_t LayerComboColour(int layer);
int32_t SubLayerComboColour(int subLayer);
// The combos' change: the item of the chosen position + 1 is clicked.
void ComboBox5Change(int position);
void ComboBox8Change(int position);

// "Aktuelle Ebene &löschen" and "Aktuelle Unterebene &löschen": with ask,
// only after "Wollen Sie die aktuelle Ebene wirklich löschen?" (Unterebene)
// is answered Yes. The objects of the layer (sub-layer) and their hidden undo
// copies leave the table for good, no undo step; every later number moves
// down by one in the objects, the tables, the menus and the stored views.
// The only layer (sub-layer) of its kind is never deleted.
void AktuellenPlanteillschen1Click(bool ask);
void AktuelleFolielschen1Click(bool ask);

// Rescales every entry of a layer, hidden undo copies included, from the old
// to the new scale about the user origin, so that the real sizes stay and a
// later undo brings back objects of the same size. No undo step.
void RescaleLayerObjects(uint8_t layer, double oldScale, double newScale);

// Clears the selection flag of every selected entry whose record an earlier
// selected entry already holds, so that an operation over the selection
// changes each record once.
void KeepOneEntryPerRecord();
// True when entry i is the first in a walk over the table whose record it
// holds (entries of drawings from older files may share one); restart
// begins a new walk.
bool FirstEntryOfRecord(int32_t i, bool restart);

// The start values of the state above (tables of the drawing excepted).
void ResetLayerCommandState();
