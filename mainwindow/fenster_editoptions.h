// Two check boxes of the edit panel that editing commands read: "Gruppen mit
// Namen" (CheckBox18: "Gruppieren" asks for the group's name) and "Füllen mit
// doppelter Genauigkeit" (CheckBox16: the pixel-based fill renders at twice
// the screen resolution). Both start hidden; the edit panel shows them with
// the selection and with the fill tool.
#pragma once

class QToolBar;
class TFenster;

// Adds the boxes to the edit panel's tool bar, unless the window has them.
void AddEditPanelOptionBoxes(TFenster& w, QToolBar* bar);
