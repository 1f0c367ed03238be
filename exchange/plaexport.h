// The plan export: the open drawing as a plan file (".PLA") in the previous
// version of the native drawing format (tag "VX1.00", format number 2),
// which the drawing reader opens like its own files.
#pragma once
#include <string>

// Writes the drawing to path; the drawing is not changed. The file is built
// in memory and written to a temporary file that replaces the target only
// when complete, so a failed export never leaves a cut-off plan. False, with
// "Fehler beim Speichern aufgetreten!", when it cannot be written.
bool ExportPlaFile(const std::string& path);

// "Als Plan exportieren" of the file menu: asks for a ".PLA" or ".HRX" file
// and writes it.
class QWidget;
void ExportPlan(QWidget* parent);
