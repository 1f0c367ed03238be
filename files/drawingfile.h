// The native drawing file (.KRZ, also .ZEI, .PLA, .BAK): writing the whole
// drawing in one piece and reading it back, opened or added to the current
// drawing. The flags both sides set and read are in state/files.h.
#pragma once
#include <string>

#include "state/files.h"

class QObject;

// Writes the drawing to gSaveDialogFileName: the objects that exist at
// gCurrentUndoStep (every table entry during an emergency save at step 0).
// The file is built in memory, written to a temporary file beside the target
// and renamed over it, so an existing file is never left cut off. Failures
// are shown to the user. Returns true only when the complete drawing is on
// disk; the caller clears gDrawingChanged only then.
bool SaveDrawingFile();
// Lets the kernel's emergency save write through SaveDrawingFile.
void InstallDrawingFileWriter();

// Reads a native drawing file of any generation into the drawing: opens it
// (the caller has cleared the drawing) or, while gAddingDrawing is 1, adds
// it. The outcome is in gLoadFailed, gLoadDiscardAll and gLoadStopRest.
// Sender is passed on to the menu handlers the reader runs.
void LoadDrawingFile(QObject* Sender, const std::string& path);
