// Loads the fixed program texts into their globals.
#include "kernel/texts.h"

#include "resources/stringtable.h"

// Fills the program's text globals from the string table by fixed ids, and puts the start of the
// first simple line pattern back to its built-in bytes. The two routines share no state. The
// globals start out empty, so a text read before the load has run is an empty string.
void LoadSystemTexts() {
  // Each id must match the one noted beside its global in texts.h. The numbers have gaps (60001 is
  // followed by 60003), so an id cannot be worked out from its place in the list.
  gMsgAskSaveDrawing = LoadStringById(60000);
  gMsgAskMoveToSubLayer = LoadStringById(60001);
  gMsgPrintPagesStart = LoadStringById(60003);
  gMsgPrintPagesEnd = LoadStringById(60004);
  gMsgAskDeleteStart = LoadStringById(60007);
  gMsgCurrentSubLayer = LoadStringById(60008);
  gMsgCurrentLayer = LoadStringById(60009);
  gMsgAskDeleteEnd = LoadStringById(60010);
  gMsgAskDeleteHatch = LoadStringById(60011);
  gMsgQzvUnsupported = LoadStringById(60023);
  gLabelSelectSubLayer = LoadStringById(60031);
  gLabelLayerPrefix = LoadStringById(60042);
  gLabelSubLayerPrefix = LoadStringById(60043);
  gLabelPen = LoadStringById(60044);
  gLabelHairline = LoadStringById(60045);
  gLabelLength = LoadStringById(60048);
  gLabelAngle = LoadStringById(60049);
  gLabelWidth = LoadStringById(60050);
  gLabelHeight = LoadStringById(60051);
  gLabelDistance = LoadStringById(60052);
  gLabelRadius = LoadStringById(60054);
  gLabelStartAngle = LoadStringById(60055);
  gLabelEndAngle = LoadStringById(60056);
  gLabelObjectsSuffix = LoadStringById(60057);
  gLabelMultiCopyRotation = LoadStringById(60062);
  gLabelMultiCopyRadial = LoadStringById(60063);
  gStatusMultiCopyLinear = LoadStringById(60073);
  gStatusMultiCopyMatrix = LoadStringById(60074);
  gStatusMultiCopyRadial = LoadStringById(60075);
  gStatusMultiCopyRotation = LoadStringById(60076);
  gStatusOpening = LoadStringById(60077);
  gStatusSaving = LoadStringById(60078);
  gStatusImporting = LoadStringById(60082);
  gStatusExporting = LoadStringById(60083);
  gStatusConvertBitmap = LoadStringById(60084);
  gStatusOptimiseImage = LoadStringById(60085);
  gStatusCreateVectors = LoadStringById(60087);
  gStatusConverterBusy = LoadStringById(60090);
  gMsgParallelLines = LoadStringById(60100);
  gMsgFileDefective = LoadStringById(60103);
  gMsgExchangeFileDefective = LoadStringById(60104);
  gMsgFileMissing = LoadStringById(60105);
  gMsgProgramEnds = LoadStringById(60106);
  gMsgBitmapOutOfMemory = LoadStringById(64003);
  gMsgInvalidPalette = LoadStringById(64004);
  gMsgInvalidTitleBlock = LoadStringById(64005);
  gTitleProgram = "Kelvora";
  // Built from the name set just above, so that assignment has to come first; a later change of
  // gTitleProgram alone does not reach this copy.
  gTitleUntitled = gTitleProgram + " - <Neue Zeichnung>";
}

void ResetDrawingGlobals() {
  static const uint8_t kFirstPattern[6] = {26, 2, 26, 2, 26, 2};
  // Indexes count from 0 but patterns and bytes from 1: i = 0..5 writes bytes 1 to 6 of pattern 1,
  // while its bytes 7 to 12 and the other 19 patterns keep their values.
  for (int i = 0; i < 6; ++i) gSimpleLinePatternDashes[0][i] = kFirstPattern[i];
}
