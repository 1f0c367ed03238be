// Value texts of dimensions and measurements.
#pragma once
#include <cstdint>
#include <string>

// A length in the current unit as a fixed-point value (ten-thousandths of the
// unit) in imperial notation: a whole number with a reduced fraction whose
// denominator DimensionWorkingSet.Decimals chooses (0: 4, 1: 16, 2: 64, 3: 256), or feet,
// "'-", inches, fraction and the inch sign for the unit feet (gUnitIndex 6).
// A value below one unit starts with a blank before its fraction; zero and
// negative values give "0".
std::string FormatLengthFraction(int64_t value);
