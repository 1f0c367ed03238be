// The windows beside the drawing area as the menu commands reach them
// (fenster_panelwindows.cpp).
#pragma once

// "Stückliste...": shows the bill of materials, restored and in front.
void ShowBillOfMaterials();
// The symbol information dialog for gSymbolInfoFile, modally.
void ShowSymbolInformationDialog();
