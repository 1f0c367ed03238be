// The sheets of the drawing: the sheet table, the active sheet and the sheet
// menu's commands that the main window calls.
#pragma once
#include <cstdint>
#include <string>

#include "state/sheets.h"

// Copies position and size of the current sheet from the table into gSheetLeft .. gSheetHeight.
void getblatt();
// Stores gSheetLeft .. gSheetHeight into the current sheet's entry and sets
// that sheet's menu caption.
void setblatt();
