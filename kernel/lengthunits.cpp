// Lookups in the table of length units.
#include "kernel/lengthunits.h"

// Looks up units by code or by radio index. Lookups by code pass through this range check, so an
// unknown code gives a neutral result instead of reading outside the table. Entries must stay in
// code order: code 5 reads index 4.
const TLengthUnitInfo* LengthUnitInfo(TLengthUnit code) {
  if (code < kUnitMM || code > kUnitMiles) return nullptr;
  return &kLengthUnits[code - 1];
}

double LengthUnitFactor(TLengthUnit code) {
  const TLengthUnitInfo* info = LengthUnitInfo(code);
  return info ? info->Factor : 0.0;
}

std::string LengthUnitName(TLengthUnit code) {
  const TLengthUnitInfo* info = LengthUnitInfo(code);
  return info ? info->ShortName : "";
}

TLengthUnit LengthUnitFromRadioIndex(int index) {
  // Searched, not indexed, because radio order differs from code order: index 5 gives yard, code
  // 7.
  for (const TLengthUnitInfo& info : kLengthUnits)
    if (info.RadioIndex == index) return info.Code;
  return 0;
}

int LengthUnitRadioIndex(TLengthUnit code) {
  const TLengthUnitInfo* info = LengthUnitInfo(code);
  return info ? info->RadioIndex : -1;
}

double UpgradeStoredUnitFactor(TLengthUnit code, double factor) {
  // The rounded factors earlier versions wrote for the imperial units.
  struct Old { TLengthUnit code; double factor; };
  static constexpr Old kOld[] = {
      {kUnitInch, 0.03937}, {kUnitFeet, 0.0032786}, {kUnitYard, 0.001094}, {kUnitMiles, 5.399568e-07}};
  // Unit and factor must both match exactly: 0.03937 becomes 1/25.4 for inches but stays unchanged
  // for feet.
  for (const Old& old : kOld)
    if (old.code == code && old.factor == factor) return LengthUnitFactor(code);
  return factor;
}
