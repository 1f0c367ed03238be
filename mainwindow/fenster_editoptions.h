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

// "Mit Hintergrund" (CheckBox24, three states) and "Hintergrundfarbe"
// (hfpanel2, "X" until a colour is chosen) give the selected hatched polygons
// a background or its colour. They show with an area selection that holds a
// hatched polygon, undecided and without colour, and hide without a selection
// (areaShown false); a single picked object leaves them as they are.
void FollowSelectionWithHatchBackground(TFenster& w, bool areaShown, bool noSelection);
