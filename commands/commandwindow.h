// What the commands ask of the main window beyond the kernel's host: the
// recent-file items of the file menu, the zoom to the sheet, the tool state
// and the command states. The main window fills it in; without a window
// every call does nothing, so the commands run in tests without one.
#pragma once
#include <string>

class TCommandWindow {
 public:
  virtual ~TCommandWindow() = default;

  // Recent-file item k (1..6) shows caption and is made visible; with k = 1
  // also the separators around the list. Items are never hidden here.
  virtual void ShowRecentFileItem(int k, const std::string& caption) {}
  // Shows the whole sheet ("Vollbild").
  virtual void Vollbild() {}
  // Drawing mode 0: no tool armed.
  virtual void funktionaus() {}
  // The enabling of the layer commands after the drawing was replaced.
  virtual void fixstatus() {}
  // The file commands whose state follows the drawing ("Zeichnung
  // &speichern" follows gSaveCommandEnabled) are enabled anew.
  virtual void RefreshFileCommands() {}
  // The check box "Gruppen mit Namen" of the edit panel.
  virtual bool GroupsWithNames() { return false; }
  // Closes an open transform panel (rotate, move, scale, mirror) as its
  // cancel button does; onlyRotate closes only the rotate panel.
  virtual void CloseTransformPanel(bool onlyRotate) {}
  // Opens the rotate panel of the edit functions, as its speed button does.
  virtual void OpenRotatePanel() {}
  // Fills the symbol catalogue again from its folder while it is shown, so
  // that a symbol just saved appears there.
  virtual void RefreshShownSymbolCatalogue() {}
};

// The current command window; a silent default until one is installed.
TCommandWindow& CommandWindow();
// Installs a command window (nullptr restores the silent default). The caller keeps ownership.
void SetCommandWindow(TCommandWindow* window);
