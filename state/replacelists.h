// The lists of hatch names that the dialog "Eigenschaften ersetzen"
// (TEigenschaftendialog) offers and that replacing a hatch edits: the dialog
// and the drawing reader fill them, ReplaceHatch removes a missing hatch it
// has replaced from both.
#pragma once
#include <string>
#include <vector>

// The text that stands for solid fill (no hatch) in both hatch boxes.
inline constexpr const char* kSolidFillHatchText = "ohne Schraffur (massiv gefüllt)";

// ComboBox13, the hatches offered as the value to replace: the hatch dialog's
// pattern names, kSolidFillHatchText and the missing hatches.
inline std::vector<std::string> gReplaceHatchChoices;
// The list ListBox1 of the dialog "Fehlende Schraffuren" (Tschraffurfehler):
// the hatches the opened drawing uses whose definitions are missing (names
// without the user code).
inline std::vector<std::string> gMissingHatches;

inline void ResetReplaceDialogLists() {
  gReplaceHatchChoices.clear();
  gMissingHatches.clear();
}
