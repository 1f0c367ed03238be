// The current-attribute controls of the option bars: how a box's item maps to
// the pen, the line style or the line-end marker that new objects take.
#pragma once
#include <cstdint>

class TFenster;

// The own style set (ComboBox6, 7, 11, 20): item i is style i + 1, and from
// item 31 on style i + 40 (item 31 is style 71).
int16_t OwnSetStyle(int item);
// The Orlek style set (ComboBox22 .. 25).
int16_t OrlekSetStyle(int item);
// The item that shows a style in the box of the own set or of the Orlek set;
// -1 when the set has no such style.
int OwnSetItem(int16_t style);
int OrlekSetItem(int16_t style);
// The selection tool's style box (ComboBox13): both sets in one list.
int16_t SelectionBoxStyle(int item);
// The item of that box that shows a style (the inverse of SelectionBoxStyle).
int SelectionBoxItem(int16_t style);
// The size offset of the line-end markers by the track bar position -2..2.
uint8_t MarkerSizeOffset(int position);
// The hint of the track bar "Größe der Linienenden" at a position.
const char* MarkerSizeHint(int position);

// Empties the layer and sub-layer names and the layer menus, before a drawing
// is read; scales, display modes and protection stay.
void ClearLayerTables();
// Shows the working area once a drawing exists; the scale display at the first call.
void ShowDrawingWorkspace();

// A key pressed in one of the pen boxes while the right mouse button is held
// opens the pen table (ComboBox9KeyDown); run once every pen box exists.
void WatchPenBoxKeys(TFenster& window);
