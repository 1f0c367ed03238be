// The native drawing file (.KRZ, also .ZEI, .PLA, .BAK): writing the whole
// drawing in one piece and reading it back, opened or added to the current
// drawing. The flags both sides set and read are in state/files.h.
#pragma once
#include <string>

#include "state/files.h"

class QObject;

// Writes the drawing to gSaveDialogFileName: the objects that exist at
// gCurrentUndoStep (every table entry during an emergency save at step 0).
// The file is built in memory and written through platform::SafeFileWriter:
// an existing file is replaced only by the complete new one, and with a
// backup name it becomes that backup in the same step. Any failure leaves
// the file and the backup as they were and is shown to the user, naming the
// file and the reason. Returns true only when the complete drawing is on
// disk; the caller clears gDrawingChanged only then.
bool SaveDrawingFile(const std::string& backup = {});
// Lets the kernel's emergency save write through SaveDrawingFile.
void InstallDrawingFileWriter();

// Reads a native drawing file of any generation into the drawing: opens it
// (the caller has cleared the drawing) or, while gAddingDrawing is 1, adds
// it. The outcome is in gLoadFailed, gLoadDiscardAll and gLoadStopRest.
// Sender is passed on to the menu handlers the reader runs.
void LoadDrawingFile(QObject* Sender, const std::string& path);
