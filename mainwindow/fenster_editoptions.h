// Two check boxes of the edit panel that editing commands read: "Gruppen mit
// Namen" (CheckBox18: "Gruppieren" asks for the group's name) and "Füllen mit
// doppelter Genauigkeit" (CheckBox16: the pixel-based fill renders at twice
// the screen resolution). Both start hidden; the edit panel shows them with
// the selection and with the fill tool.
#pragma once

class QToolBar;
class TFenster;

// The transparency field of the selection ("Pfeiltransparenzpanel" with
// "Transparenz:" SpinEdit3 and "Neue Transparenz zuweisen" SpeedButton39)
// is there too, hidden until a selection with areas or gradients shows it.

// Adds the boxes and the field to the edit panel's tool bar, unless the window has them.
void AddEditPanelOptionBoxes(TFenster& w, QToolBar* bar);
// The field follows the selection: hidden without one (selectionShown
// false); shown for selected areas or gradients (of an area selection only
// while it is present; single says it is one picked object), otherwise left
// as it is; whenever a selection shows, its value starts again at 0.
void FollowSelectionWithTransparencyPanel(TFenster& w, bool selectionShown, bool single);
