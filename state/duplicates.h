// The settings of the dialog TDuplikate ("Doppelte Linien löschen" and its
// siblings for circles and polygons), which the duplicate finders read when
// they start. The dialog binds its controls to these values.
#pragma once
#include <cstdint>

// RadioGroup1, the search range: 0 "in der gesamten Zeichnung", 1 "in der
// aktuellen Ebene", 2 "in der aktuellen Unterebene". Item 0 when first shown.
inline uint8_t gDuplicateSearchRange = 0;
// CheckBox1 "Nur bei identischen Parametern löschen" (checked at first): two
// objects must also agree in their attributes to count as duplicates.
inline uint8_t gDuplicateIdenticalParametersOnly = 1;

inline void ResetDuplicateSettings() {
  gDuplicateSearchRange = 0;
  gDuplicateIdenticalParametersOnly = 1;
}
