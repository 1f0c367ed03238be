// Value texts of dimensions and measurements.
#pragma once
#include <cstdint>
#include <string>

// A length in the current unit as a fixed-point value (ten-thousandths of the
// unit) in imperial notation: a whole number with a reduced fraction whose
// denominator DimensionWorkingSet.Decimals chooses (0: 4, 1: 16, 2: 64, 3: 256), or feet,
// "'-", inches, fraction and the inch sign for the unit feet (gUnitIndex 6).
// A value below one unit starts with a blank before its fraction; zero gives
// "0". A negative value is the minus sign before the text of its magnitude
// (without that blank), and an inch count that rounds up to twelve carries
// into the feet.
std::string FormatLengthFraction(int64_t value);
// A fixed-point value (ten-thousandths) rounded to 0..3 decimals, halves to
// even; other decimals leave it as it is. Values at the ends of the 64-bit
// range (a damaged file's absurd lengths) saturate instead of overflowing.
int64_t RoundToDecimals(int64_t value, int decimals);
