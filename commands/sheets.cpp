// The sheet table's transfer to and from the active sheet.
#include "commands/sheets.h"

void getblatt() {
  if (gCurrentSheet < 1 || gCurrentSheet > kSheetTableSize) return;
  const TSheetRecord& s = gSheets[gCurrentSheet];
  gSheetLeft = s.Left;
  gSheetTop = s.Top;
  gSheetWidth = s.Width;
  gSheetHeight = s.Height;
}

void setblatt() {
  if (gCurrentSheet < 1 || gCurrentSheet > kSheetTableSize) return;
  gSheets[gCurrentSheet] = {gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight};
}
