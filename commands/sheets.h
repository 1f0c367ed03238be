// The sheets of the drawing: the sheet table, the active sheet and the sheet
// menu's commands that the main window calls.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "state/sheets.h"

class QAction;
class QObject;

// The drawing-options dialog acts as the sheet dialog "Blattoptionen" while
// this is 1; the drawing-options command clears it.
inline uint8_t gSheetDialogMode = 0;
// The most sheets the user can make; adding a drawing may bring more.
inline constexpr int kUserSheetLimit = 64;

// Runs the sheet dialog modally with its name field preset to `name`; on OK
// it has set gSheetWidth, gSheetHeight and the centred gSheetLeft, gSheetTop,
// leaves the typed name in `name` and returns true. The main window installs
// it; without it the sheet commands that need the dialog do nothing.
inline std::function<bool(std::string& name)> gSheetOptionsDialog;

// Copies position and size of the current sheet from the table into gSheetLeft .. gSheetHeight.
void getblatt();
// Stores gSheetLeft .. gSheetHeight into the current sheet's entry and sets
// that sheet's menu caption.
void setblatt();

// The caption of sheet k's menu item: its name, five blanks, width " * " height.
std::string SheetCaption(int k);
// The 64 items under "&Aktuelles Blatt" (index 1..64), made on first use;
// triggering item k activates sheet k.
QAction* SheetMenuItem(int k);
void CreateSheetMenuItems(QObject* owner);
// Captions, visibility and checks of the items and the enabling of the sheet
// commands from the table (after a drawing was read or reset).
void RefreshSheetMenuItems();

// Activating sheet k: it becomes current, and when it is not centred in the
// workspace the whole drawing (every table entry, hidden undo copies too),
// the user and grid origins, the stored views and all sheets move so that it is.
void blattaktivierenClick(int k);
// "&Neues Blatt...", "Aktuelles Blatt &bearbeiten", "Aktuelles Blatt &löschen".
void NeuesBlatt1Click();
void AktuellesBlattbearbeiten1Click();
void AktuellesBlattlschen1Click();
