// The program folder and the hatch code check.
#include "mainwindow/programfolders.h"

#include <QRandomGenerator>

#include "platform/numbers.h"

// Swaps unusable hatch codes for random ones and empties the shared folder, file and
// clipboard-format globals. CheckedHatchCode leaves gHatchCode alone, so its caller has to store
// the result when changed is set.
std::string CheckedHatchCode(const std::string& stored, bool& changed) {
  changed = false;
  int64_t number = 0;
  const bool isNumber = platform::TryStrToInt(stored, number);
  // A drawn code lies in 10000000..98888887 and so passes this test unchanged next time; text that
  // is no number is kept.
  if (stored == "999999" || (isNumber && number > 99999999)) {
    // A fresh seed for every start: the code identifies this installation.
    const int64_t code = 10000000 + QRandomGenerator::securelySeeded().bounded(88888888);
    changed = true;
    return std::to_string(code);
  }
  return stored;
}

void ResetProgramFolders() {
  for (std::string* s :
       {&gSymbolInfoFolder, &gMultiLineFolder, &gHatchStandardFolder,
        &gHatchDrawingFolder, &gTextureFolder, &gSymbolCatalogueFolder, &gSymbolFolder,
        &gMenuStructureFile, &gMenuSupplementFile, &gDimensionProfileFile, &gLinePatternFile,
        &gHelpFile, &gTempFolder, &gClipboardTempFile, &gClipboardVizTempFile, &gTempPngFile,
        &gTempBmpFile, &gTempTifFile, &gKrcClipboardFormat, &gVizClipboardFormat, &gHatchCode})
    s->clear();
}
