// Builds the option panels of optionpanels.h, and the window's lock while a
// transform panel is open or a macro runs.
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/info_Unit.h"
#include "mainwindow/optionpanels.h"

void BuildOptionPanels(TFenster& w) {
  BuildTransformPanels(w);
  BuildTextPanel(w);
  BuildConstructionPanels(w);
  BuildOriginAndToolControls(w);
  BuildArchitecturePanel(w);
  RegisterInfoDialog();
}

void TFenster::panelmodusein() { PanelModeOn(*this); }
void TFenster::panelmodusaus() { PanelModeOff(*this); }
