// Flags that the drawing, symbol and exchange file readers and writers set
// while they run, and that the object store and the main window read.
#pragma once
#include <cstdint>
#include <string>

// 1 while a drawing, symbol or exchange file is read or written.
inline uint8_t gFileTransferActive = 0;
// Set by a reader before it creates a picture fill: the next raster object is a fill.
inline uint8_t gNextRasterIsFill = 0;
// 1 while a symbol file (with its preview) is written.
inline uint8_t gSavingSymbol = 0;

// The file name held by the main window's save dialog (SaveDialog1): the
// current drawing's path. The drawing writer saves under this name; the save
// commands and the emergency save set it before they call the writer.
inline std::string gSaveDialogFileName;

// Set by the emergency save; nothing clears it (the program is ending). The
// drawing writer then renders no preview, and with undo step 0 writes every
// table entry.
inline uint8_t gEmergencySave = 0;

// Outcome of the last drawing load, for the file dispatch:
// gLoadFailed: the file was no drawing, could not be read, its group balance
// ended negative, or the user discarded it.
inline uint8_t gLoadFailed = 0;
// The user chose "Alles Folgende verwerfen" while a drawing was read.
inline uint8_t gLoadStopRest = 0;
// The user chose "Alles verwerfen", or the reader has reported the failure
// itself: the dispatch shows no message of its own.
inline uint8_t gLoadDiscardAll = 0;
// The last load skipped damaged records or stopped before the end of the
// data (the reader has said so): the drawing then counts as changed, and a
// save asks for a name instead of overwriting the file with less.
inline uint8_t gLoadDamaged = 0;
// Set when the drawing was opened from a damaged file: saving it must ask
// for a file name instead of writing over gSaveDialogFileName.
inline uint8_t gSaveNeedsName = 0;
// Set by the caller before LoadDrawingFile: 1 adds the file to the current
// drawing ("Zuladen"), 0 opens it.
inline uint8_t gAddingDrawing = 0;
// 1 while a drawing file is read (selecting all objects then stays quiet).
inline uint8_t gLoadingDrawing = 0;
// The system-kernel debugger's switch "Laden im Fehlerfall abbrechen": the
// reader stops at the first damaged record.
inline uint8_t gAbortLoadOnError = 0;
// The caption of the main window's hidden label Label30: the milliseconds the
// last drawing file took to read or write.
inline std::string gLabel30Caption;

// "Zeichnung &speichern" may write over the drawing's file: off for a new
// drawing and for a backup (.BAK), which must be saved under a new name.
inline uint8_t gSaveCommandEnabled = 0;
// Set by the autosave around its save: the drawing is written to its
// "_autosave" copy and keeps its own name.
inline uint8_t gAutosaveRunning = 0;
// The autosave copy written last, a backup made of an autosave copy, and the
// number of autosaves; the main window deletes the copies on closing.
inline std::string gLastAutosaveFile;
inline std::string gLastAutosaveBackup;
inline int32_t gAutosaveCount = 0;
// Set by "Zeichnung speichern unter" when the user cancels its dialog;
// the close query clears it first and refuses to close when it is set.
inline uint8_t gSaveCancelled = 0;

// Puts every value above back to its start value (a new run: no file open,
// no transfer, no autosave copy).
inline void ResetFileState() {
  gFileTransferActive = gNextRasterIsFill = gSavingSymbol = 0;
  gSaveDialogFileName.clear();
  gEmergencySave = 0;
  gLoadFailed = gLoadStopRest = gLoadDiscardAll = gLoadDamaged = 0;
  gSaveNeedsName = gAddingDrawing = gLoadingDrawing = gAbortLoadOnError = 0;
  gLabel30Caption.clear();
  gSaveCommandEnabled = gAutosaveRunning = 0;
  gLastAutosaveFile.clear();
  gLastAutosaveBackup.clear();
  gAutosaveCount = 0;
  gSaveCancelled = 0;
}
