// The length units: the unit shown to the user turns sheet millimetres into
// user lengths (length in unit = length in mm x factor).
#pragma once
#include <cstdint>
#include <string>

// Length-unit code, one byte: 1 mm, 2 cm, 3 m, 4 km, 5 inch, 6 feet, 7 yard, 8 miles.
using TLengthUnit = uint8_t;
inline constexpr TLengthUnit kUnitMM = 1;
inline constexpr TLengthUnit kUnitCM = 2;
inline constexpr TLengthUnit kUnitM = 3;
inline constexpr TLengthUnit kUnitKM = 4;
inline constexpr TLengthUnit kUnitInch = 5;
inline constexpr TLengthUnit kUnitFeet = 6;
inline constexpr TLengthUnit kUnitYard = 7;
inline constexpr TLengthUnit kUnitMiles = 8;

struct TLengthUnitInfo {
  TLengthUnit Code;
  double Factor;          // unit per millimetre
  const char* ShortName;  // shown behind lengths ("m", "in", ...)
  const char* Caption;    // item text of the radio group "Maßeinheiten in"
  int RadioIndex;         // item index in that radio group (Yard comes before Feet)
};

// The eight units, indexed by code - 1. The imperial factors are the exact
// ones of the international definitions (1 in = 25.4 mm, 1 ft = 304.8 mm,
// 1 yd = 914.4 mm, 1 mile = 1609.344 m).
inline constexpr TLengthUnitInfo kLengthUnits[8] = {
    {kUnitMM, 1.0, "mm", "mm", 0},
    {kUnitCM, 0.1, "cm", "cm", 1},
    {kUnitM, 0.001, "m", "m", 2},
    {kUnitKM, 1e-06, "km", "km", 3},
    {kUnitInch, 1.0 / 25.4, "in", "Inch", 4},
    {kUnitFeet, 1.0 / 304.8, "ft", "Feet", 6},
    {kUnitYard, 1.0 / 914.4, "yd", "Yard", 5},
    {kUnitMiles, 1.0 / 1609344.0, "mls", "Miles", 7},
};

// The unit's entry, or nullptr for a code outside 1..8.
const TLengthUnitInfo* LengthUnitInfo(TLengthUnit code);
// Factor per millimetre; 0 for a code outside 1..8.
double LengthUnitFactor(TLengthUnit code);
// Short name; "" for a code outside 1..8.
std::string LengthUnitName(TLengthUnit code);
// The unit of an item of the radio group "Maßeinheiten in" (0..7), 0 for another index.
TLengthUnit LengthUnitFromRadioIndex(int index);
// The radio item of a unit, -1 for a code outside 1..8.
int LengthUnitRadioIndex(TLengthUnit code);
// Earlier versions stored rounded imperial factors (a mile was even a
// nautical mile). A stored factor equal to such an old value is replaced by
// the exact factor of its unit; every other factor is returned unchanged.
double UpgradeStoredUnitFactor(TLengthUnit code, double factor);
