// The main window's side of the frame cut-out, the partly-marked switch, the
// duplicate search, the group choice and "Eigenschaften ersetzen...": what
// the menu rows call and the area popup menu.
#pragma once
#include "settings/smalldialogs.h"

class TFenster;

// "&Rahmen heraustrennen" > "&Ausschneiden" / "&Kopieren" and their twins in
// the area popup menu; they act only while "&Rahmen heraustrennen" is enabled.
void FrameCutOutFromMenu(TFenster& w, bool cut);
// "&Verschieben teilmarkierter Objekte" (Ctrl+F4): the check mark, the select
// button's arrow and "&Rahmen heraustrennen" follow the switch.
void PartlyMarkedFromMenu(TFenster& w);
// "Aktuelle Ebene verschieben" / "Aktuelle Unterebene verschieben": the layer
// moves as a whole, which ends the partly-marked switch, and its check mark
// and arrow with it.
void MoveCurrentLayerFromMenu(TFenster& w, bool subLayer);
// "Löschen aller doppelten" > "&Linien...", "&Kreise && Ellipsen...", "&Polygone...".
void DuplicatesFromMenu(TFenster& w, TDuplicateKind kind);
// "&Gruppe..." and "Eigenschaften ersetzen...".
// The items of the area popup menu and the check mark of the switch; run
// once after the menu bar is built.
void BuildFrameCommands(TFenster& w);
