// Stored views ("Ansicht"): up to 24 named views of the drawing, each with
// zoom, view origin, display switches, the layer display, the active layer
// and sub-layer and the sheet. Stored by the dialog "Ansicht definieren",
// called back from the menu "Ansicht auf&rufen", Shift+F1..F12 and the tabs
// below the drawing area.
#pragma once
#include <cstdint>

// Copies the current view into slot n (1..24).
void StoreCurrentView(int n);
// Makes view n current when it is defined; one full redraw.
void ActivateView(uint8_t n);
// Empties the description of view n (the view becomes undefined).
void ClearViewDescription(int n);
// Empties all 24 descriptions and rebuilds the tabs and menu items.
void ClearStoredViews();
// Rebuilds the tabs (tab 0 "Freie Ansicht", then one per defined view) and
// the 24 items of "Ansicht auf&rufen"; the tab panel shows only with a view.
void RefreshViewTabs();
