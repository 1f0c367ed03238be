// Builds the option panels of optionpanels.h, and the window's lock while a
// transform panel is open or a macro runs.
#include "mainwindow/Fenster_Unit.h"

#include "settings/spinfield.h"
#include "state/tools.h"
#include "mainwindow/info_Unit.h"
#include "mainwindow/optionpanels.h"

bool WindowAlive(const TFenster& w) { return Fenster == &w; }

void BuildOptionPanels(TFenster& w) {
  BuildTransformPanels(w);
  BuildTextPanel(w);
  BuildConstructionPanels(w);
  BuildOriginAndToolControls(w);
  BuildArchitecturePanel(w);
  RegisterInfoDialog();
  BuildStatusLights(w);
  // The other numeric option fields share the entering and leaving behaviour.
  for (const char* name : {"FSpinEdit11", "FSpinEdit16", "FSpinEdit17", "FSpinEdit19"}) {
    auto* field = w.HasControl(name) ? qobject_cast<TFSpinEdit*>(w.Control(name)) : nullptr;
    if (!field) continue;
    WatchOptionFieldEntry(w, field);
    auto own = field->OnExit;
    field->OnExit = [&w, own](TFSpinEdit* f) {
      if (!WindowAlive(w)) return;
      w.shortcutsein();
      gOptionFieldEditing = 0;
      if (own) own(f);
    };
  }
}

void TFenster::panelmodusein() { PanelModeOn(*this); }
void TFenster::panelmodusaus() { PanelModeOff(*this); }
