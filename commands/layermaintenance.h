// Creating and editing layers and sub-layers (what their dialogs write on
// OK), the shown-layer choices, and moving and exporting the current layer
// or sub-layer as a whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// "Neue Ebene erstellen": the name (empty gives "Ebene " + number), the scale
// (0: the drawing scale applies), the names of sub-layers 1..8 and which of
// 2..8 are checked (sub-layer 1 is always made; an empty name gives
// "Unterebene " + number).
struct TNewLayerValues {
  std::string name;
  double scale = 0.0;
  std::string subLayerNames[9];
  bool subLayerChecked[9] = {};
};
// The first free layer slot, 0 when all 64 are used.
int FirstFreeLayer();
int FirstFreeSubLayer();
// Creates the layer in the first free slot and makes it current with its
// sub-layer 1. Returns its number, 0 when no slot is free.
int CreateLayer(const TNewLayerValues& v);

// "Ebene bearbeiten" for the current layer: name, scale (the value the dialog
// shows), "Zeichnungsmaßstab" and protection. A changed effective scale
// rescales the layer's objects about the user origin so that their real size
// stays (every entry of the layer, construction lines and the hidden undo
// copies included, so that no later undo brings back an object at the old size).
struct TEditLayerValues {
  std::string name;
  double scale = 0.0;
  bool drawingScale = false;
  bool protect = false;
};
void EditCurrentLayer(const TEditLayerValues& v);

// "Neue Unterebene erstellen" in the current layer: returns the number, 0 when
// no slot is free. "Unterebene bearbeiten": an empty name keeps the old one.
int CreateSubLayer(const std::string& name);
void EditCurrentSubLayer(const std::string& name, bool protect);

// "Ebenen" and "Unterebenen": the display mode, the shown flag of each listed
// entry (list position p is entry p + 1) and the grey display of the rest.
void ApplyShownLayers(uint8_t mode, const std::vector<bool>& shown, bool grey);
void ApplyShownSubLayers(uint8_t mode, const std::vector<bool>& shown, bool grey);

// "Aktuelle Ebene &verschieben" (subLayer false) and "Aktuelle Unterebene
// &verschieben": selects the layer's (sub-layer's) objects and arms the
// selection tool so that a drag moves every object of it.
void MoveCurrentLayerCommand(bool subLayer);

// "Aktuelle Ebene e&xportieren..." and "Aktuelle Unterebene exportieren...":
// writes only the current layer (sub-layer) to path, as DXF or, for a ".QZV"
// name, as QZV. False when nothing was written.
bool ExportCurrentLayerCommand(bool subLayer, const std::string& path);
