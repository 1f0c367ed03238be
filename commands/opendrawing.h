// Opening a drawing by its file name: the reader is chosen by the extension.
#pragma once
#include <string>

// Opens the named file as the new drawing; after a good load the sheet is
// shown. Failures are reported to the user; gLoadFailed is cleared at the end.
// Returns true when the file was read without failure. An autosave copy of
// the drawing newer than its file, left by a run that ended badly, is then
// offered in its place (OfferNewerKeptCopy), unless gOpeningTemplate is set.
bool OpenDrawingByExtension(const std::string& path);
// Adds the named file to the open drawing ("Zuladen", gAddingDrawing set by
// the caller): native drawings and backups through the drawing-file reader,
// QZV files into a new layer, RUD and HRX drawings through their readers.
// The drawing keeps its title block, name and save state; a file no reader
// takes, or a damaged one, leaves it as it was, with a message. Returns true
// when the file was read.
bool AddDrawingByExtension(const std::string& path);
// The message for a file of an exchange format no reader takes yet.
std::string FormatNotReadableMessage(const std::string& extension);
// DXF, QZV, VIZ, RUD and WMF (upper case, no dot).
bool IsExchangeExtension(const std::string& extension);
