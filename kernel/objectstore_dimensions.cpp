// Dimensions: the creator, the reader that loads the working style and makes
// the architectural value text, and the setters of the measuring tool, the
// dimension dialog and the selection tool.
#include <cmath>
#include <numbers>

#include "state/tools.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/numbers.h"
#include "state/drawingmodes.h"

namespace {

// The functions below test the result for null before they touch it, so calling them on another
// kind of object changes nothing.
tmessdaten* Dimension(int32_t i) { return RecordOfKind(gDimensionPool, i, kKindDimension); }

bool IsLevelMark(uint8_t dimKind) { return dimKind == 12 || dimKind == 13; }

// Puts gDrawingScale (and gHighlightEditedDimensions) back when it leaves its
// scope, also when a value text turns out to be no number.
class ScaleScope {
 public:
  // Sets gDrawingScale to the scale of the object's layer unless that is 0.
  explicit ScaleScope(int32_t object)
      : scale_(gDrawingScale), showEdited_(gHighlightEditedDimensions) {
    // A layer number above 64 takes the scale of layer 1, which keeps the index inside the range
    // used here.
    const double layerScale = gLayerScale[GetLayer(object) <= 64 ? GetLayer(object) : 1];
    if (layerScale != 0.0) gDrawingScale = layerScale;
  }
  ~ScaleScope() {
    gDrawingScale = scale_;
    gHighlightEditedDimensions = showEdited_;
  }
  // A copy would put the saved values back a second time, at the end of its own life.
  ScaleScope(const ScaleScope&) = delete;
  ScaleScope& operator=(const ScaleScope&) = delete;

 private:
  double scale_;
  uint8_t showEdited_;
};

double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// The architectural value text of a dimension (metres with centimetres, a
// half centimetre shown as a raised "5" in the upper tolerance), into
// gDimValueText. Reads the working set GetDimensionData has loaded; scale is
// the scale of the dimension's layer, showEdited whether a typed value is
// shown.
void MakeArchitecturalValueText(const tmessdaten& r, double scale, bool showEdited) {
  TDimensionStyle& w = DimensionWorkingSet;
  // Three quarters of the text height: 4.0 gives 3.0. This changes the working set, and the record
  // keeps its own tolerance height.
  w.ToleranceTextHeight = w.TextHeight / 4.0f * 3.0f;
  double v;
  if (!gDimValueText.empty() && showEdited) {
    // gDimValueText still holds the record's unscaled text here, because GetDimensionData does not
    // replace it when Decimals is 4. A typed 50 at scale 100 gives 50 * 100 * 0.001 = 5 metres.
    // Larger results are capped at one million.
    v = ParseFloatAnySeparator(gDimValueText) * scale * 0.001;
    if (v > 1000000.0) v = 1000000.0;
  } else if (r.DimKind == 11) {
    // Arc length about the crossing of the two radial lines.
    double cx = 0.0, cy = 0.0;
    ArcLengthCentre(cx, cy, r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3, r.X4, r.Y4);
    float a1 = 0.0f, a2 = 0.0f;
    SegmentAngleUnrotated(a1, cx, cy, r.X1, r.Y1);
    SegmentAngleUnrotated(a2, cx, cy, r.X3, r.Y3);
    // The arc may pass through the zero direction. With a1 = 350 and a2 = 10, a2 becomes 370 and
    // the arc spans 20 degrees instead of minus 340.
    if (a2 < a1) a2 += 360.0f;
    const double radius = Distance(cx, cy, r.X1, r.Y1);
    v = (a2 - a1) * (2.0 * std::numbers::pi * radius / 360.0) * 0.001 * scale;
  } else {
    v = Distance(r.X1, r.Y1, r.X2, r.Y2) * scale * 0.001;
  }
  // Rounding to whole millimetres comes first, so that noise in the last digits does not decide
  // between the half-centimetre cases below.
  v = std::nearbyint(v * 1000.0) / 1000.0;

  const char separator = platform::DecimalSeparator();
  // GetDimensionData sets Decimals to 2 for kind 14 and so does not send it here, which leaves the
  // level marks 12 and 13.
  const bool levelMark = r.DimKind > 11;
  std::string text;
  // Amounts below one metre are written in centimetres by the other branch. Level marks stay in
  // metres however small they are.
  if (std::fabs(v) >= 1.0 || levelMark) {
    if (levelMark) {
      // Below point 1 on the sheet is below the reference level.
      v = r.Y2 > r.Y1 ? w.LevelReference * 0.001 - v : w.LevelReference * 0.001 + v;
    }
    // The centimetres of the amount, the sign set after: a level below zero
    // shows its half centimetre and rounds as one above it.
    const double cm = std::fabs(v) * 100.0;
    const double f = cm - std::trunc(cm);
    double value = std::trunc(cm) / 100.0;
    // The fraction of a centimetre has three outcomes: below 0.25 it is dropped, up to 0.75 it
    // becomes the raised "5", and from there it rounds up. So 2.375 m is 237.5 cm and shows 2.37
    // with a "5", while 2.378 m shows 2.38 without one.
    w.UpperTolerance = f >= 0.25 && f < 0.75 ? "5" : "";
    if (f >= 0.75) value += 0.01;
    if (v < 0.0) value = -value;
    value += 0.0;  // no "-0"
    text = platform::FloatToText(value);
    const std::size_t at = text.find(separator);
    // Metres are shown with two decimals, which FloatToText does not fill up by itself: "3"
    // becomes "3.00" and "2.5" becomes "2.50", with the platform's own separator.
    if (at == std::string::npos)
      text += std::string(1, separator) + "00";
    else if (text.size() - at - 1 < 2)
      text += "0";
  } else {
    const double cm = v * 100.0;
    const double f = cm - std::trunc(cm);
    double value = std::trunc(cm) + 0.0;
    // The same three outcomes, now in whole centimetres: 0.875 m shows 87 with a raised "5", and
    // 0.878 m shows 88.
    w.UpperTolerance = f >= 0.25 && f < 0.75 ? "5" : "";
    if (f >= 0.75 && f < 1.0) value += 1.0;
    text = platform::FloatToText(value);
  }
  if (levelMark && v >= 0.0) text = "+" + text;
  gDimValueText = text;
}

void ForSelectedDimensions(const std::function<void(tmessdaten&)>& apply) {
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    // Objects are numbered from 1. The record is handed over by reference, so apply changes the
    // stored dimension directly.
    if (gSelected[i] != 1) continue;
    if (tmessdaten* r = Dimension(i)) apply(*r);
  }
}

// A pen setting outside 0..24 is repaired to pen 3.
void RepairPen(uint8_t& pen) {
  if (pen > 24) pen = 3;
}

}  // namespace

void ResetDimensionState() {
  // Dimensions already stored are not affected, since AddDimension gives each record its own copy
  // of the style.
  CurrentDimensionSettings = TDimensionStyle{};
  DimensionWorkingSet = TDimensionStyle{};
  gDimValueText.clear();
  gDimPendingOffset = 0.0;
  gDimMultipleCount = 0;
  gDimMultipleSpacing = 0.0;
  gDimAngleSymbolSize = 20.0;
  gDimPendingTextX = 0.0;
  gDimPendingTextY = 0.0;
  gDimValueTextRaw.clear();
  gDimTypedValue.clear();
  gDimHasTypedValue = 0;
  gDimShowingEditedValue = 0;
  gDimRawMode = 0;
  gHorizontalAngleText = 0;
  gDimDialogState = TDimensionDialogState{};
  gDimManualPosOff = 0;
}

// The points arrive in pixels and are stored in world coordinates. The rest comes from shared
// state, which the caller must set first: gDimValueText, gDimPendingOffset and
// CurrentDimensionSettings, besides the current layer and sub-layer. A false result leaves all of
// that as it was.
bool AddDimension(uint8_t kind, int32_t colour, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4, double x5, double y5) {
  // A zero-length dimension is never stored; a level mark needs only its
  // point 4 beside point 1.
  if (x1 == x2 && y1 == y2 && !(IsLevelMark(kind) && x4 != x1)) return false;

  tmessdaten& r = InsertRecordEntry(gDimensionPool, kKindDimension);
  r.X1 = PixelToWorldX(x1);
  r.Y1 = PixelToWorldY(y1);
  r.X2 = PixelToWorldX(x2);
  r.Y2 = PixelToWorldY(y2);
  r.X3 = PixelToWorldX(x3);
  r.Y3 = PixelToWorldY(y3);
  if (kind == 10) {
    // For kind 10, X4 is a size and not a position; ApplyDimensionStyleToSelection fills it from
    // gDimAngleSymbolSize. It is therefore only scaled by the zoom.
    r.X4 = x4 * gZoom;
    r.Y4 = y4 * gZoom;
  } else {
    r.X4 = PixelToWorldX(x4);
    r.Y4 = PixelToWorldY(y4);
  }
  r.PendingOffset = kind == 10 || kind == 11 ? gDimPendingOffset : gDimPendingOffset * gZoom;
  gDimPendingOffset = 0.0;
  // Both coordinates must differ from 0 to count as a text position. Otherwise 0, 0 is stored,
  // which GetDimensionData treats as "no position".
  if (x5 != 0.0 && y5 != 0.0) {
    r.TextX = PixelToWorldX(x5);
    r.TextY = PixelToWorldY(y5);
  } else {
    r.TextX = 0.0;
    r.TextY = 0.0;
  }
  r.DimKind = kind;
  r.Colour = colour;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  r.ValueText = gDimValueText;

  TDimensionStyle& s = CurrentDimensionSettings;
  // The repair works on the shared settings themselves, so later dimensions start from the
  // corrected pens too.
  RepairPen(s.TerminatorPen);
  RepairPen(s.DimLinePen);
  RepairPen(s.ExtLinePen);
  r.Style = s;
  if (gDrawingMode == kModeMultipleDimension) {
    // Each further dimension of the series gets a longer extension line. With a length of 5 and a
    // spacing of 8 they measure 5, 13 and 21. The shared setting stays at 5, and the count rises
    // only when a dimension was really stored.
    r.Style.ExtLineLength =
        static_cast<float>(gDimMultipleCount * gDimMultipleSpacing + s.ExtLineLength);
    ++gDimMultipleCount;
  }
  // For kinds up to 11 this field marks an opening height instead of a level mark style;
  // GetDimensionData looks for it on kind 2.
  if (kind <= 11) r.Style.LevelMarkStyle = gDimOpeningHeightPending == 1 ? 1 : 0;
  if (!IsLevelMark(kind)) {
    r.Style.LevelReference = 0.0;
    r.Style.LevelSymbolSize = 0.0;
  }
  // Texts before and after the value are not inherited from the settings. They are given to the
  // stored object afterwards, as by SetDimensionTexts.
  r.Style.TextBefore.clear();
  r.Style.TextAfter.clear();
  gDimPendingOffset = 0.0;
  gDrawingChanged = 1;
  return true;
}

// Loads a dimension into the arguments and into the shared working state: DimensionWorkingSet, the
// value texts and the text position. The points are returned as stored, and only the text position
// is shifted by the origin. If index is no dimension, the arguments and the shared state keep
// their previous contents, so callers must not take them for this object's data.
void GetDimensionData(int32_t index, double originX, double originY, double& x1, double& y1,
                      double& x2, double& y2, double& x3, double& y3, double& x4, double& y4,
                      uint8_t& kind) {
  tmessdaten* found = Dimension(index);
  if (!found) return;
  const tmessdaten& r = *found;
  // The scale of the dimension's layer and whether typed values show, kept
  // to this call: texts painted on other threads meanwhile read the
  // program-wide scale.
  const double layerScale = gLayerScale[GetLayer(index) <= 64 ? GetLayer(index) : 1];
  const double scale = layerScale != 0.0 ? layerScale : gDrawingScale;
  // An opening height always shows its typed value.
  const bool openingHeight = r.DimKind == 2 && r.Style.LevelMarkStyle == 1;
  bool showEdited = gHighlightEditedDimensions == 1 || openingHeight;
  // A typed value that is no number: the dimension loads as if typed values
  // were hidden, and its text then shows as it was typed. Every caller (the
  // queries as well as the painter) can read it.
  bool shownAsTyped = false;
  if (showEdited && !openingHeight && gDimRawMode == 0 && !r.ValueText.empty()) {
    try {
      // The result is thrown away; the call only finds out whether the text is a number. This has
      // to happen before the parse further down, which has no handler around it.
      ParseFloatAnySeparator(r.ValueText);
    } catch (const platform::NumberFormatError&) {
      showEdited = false;
      shownAsTyped = true;
    }
  }

  x1 = r.X1;
  y1 = r.Y1;
  x2 = r.X2;
  y2 = r.Y2;
  x3 = r.X3;
  y3 = r.Y3;
  x4 = r.X4;
  y4 = r.Y4;
  kind = r.DimKind;
  gDimPendingOffset = 0.0;

  gDimPendingTextX = r.TextX;
  gDimPendingTextY = r.TextY;
  // 0, 0 means that no text position is set. Shifting it by the origin would turn it into a real
  // one.
  if (gDimPendingTextX != 0.0 || gDimPendingTextY != 0.0) {
    gDimPendingTextX -= originX;
    gDimPendingTextY -= originY;
  }
  gDimValueText = r.ValueText;
  gDimValueTextRaw = r.ValueText;
  // gDimValueTextRaw keeps the typed text even when it is hidden. gDimHasTypedValue is taken after
  // this step, so it tells whether a typed value is in use, not whether the record has one.
  if (gDimRawMode == 0 && !showEdited) gDimValueText.clear();
  gDimHasTypedValue = gDimValueText.empty() ? 0 : 1;

  // This is a copy, so the changes made below to Decimals and the tolerances do not reach the
  // record.
  DimensionWorkingSet = r.Style;

  if (!gDimValueText.empty()) {
    // The record holds the value without unit and scale. A stored 12.5 with unit factor 0.1 and
    // scale 100 shows as 125. ApplyDimensionDialogToObject divides by the same two factors.
    const double v = ParseFloatAnySeparator(r.ValueText);
    gDimTypedValue =
        platform::FloatToText(std::nearbyint(v * gUnitFactor * scale * 10000.0) / 10000.0);
    // With Decimals 4 the unscaled text has to stay, because MakeArchitecturalValueText applies
    // the scale itself.
    if (!(DimensionWorkingSet.Decimals == 4 && gDimRawMode == 0)) gDimValueText = gDimTypedValue;
  } else {
    gDimTypedValue.clear();
  }
  gDimShowingEditedValue = !gDimValueText.empty() && showEdited ? 1 : 0;

  // Decimals 4 selects the architectural text. Kinds 10 and 14 do not use it and fall back to two
  // decimals, in the working set only.
  if ((r.DimKind == 10 || r.DimKind == 14) && DimensionWorkingSet.Decimals == 4)
    DimensionWorkingSet.Decimals = 2;
  if (DimensionWorkingSet.Decimals == 4 && gDimRawMode == 0)
    MakeArchitecturalValueText(r, scale, showEdited);
  // This must follow the architectural text, which would otherwise overwrite what was typed.
  if (shownAsTyped) {
    gDimValueText = gDimValueTextRaw;
    gDimShowingEditedValue = 1;
  }
}

uint8_t GetDimensionKind(int32_t index) {
  tmessdaten* r = Dimension(index);
  return r ? r->DimKind : 0;
}

void SetDimensionPoints(int32_t index, double x1, double y1, double x2, double y2, double x3,
                        double y3, double x4, double y4) {
  tmessdaten* r = Dimension(index);
  if (!r) return;
  // The points are stored as given, without the pixel conversion of AddDimension, so they must
  // already be world coordinates. The text position does not move with them.
  r->X1 = x1;
  r->Y1 = y1;
  r->X2 = x2;
  r->Y2 = y2;
  r->X3 = x3;
  r->Y3 = y3;
  r->X4 = x4;
  r->Y4 = y4;
}

void SetDimensionPoint(int32_t index, double x, double y) {
  tmessdaten* r = Dimension(index);
  if (!r) return;
  // This sets the text position, not one of the points 1 to 4. Passing 0, 0 removes it.
  r->TextX = x;
  r->TextY = y;
}

void SetDimensionTexts(int32_t index, const std::string& textBefore, const std::string& textAfter,
                       bool useBefore, bool useAfter) {
  tmessdaten* r = Dimension(index);
  if (!r) return;
  // A text that is not used is cleared, not left as it was.
  r->Style.TextBefore = useBefore ? textBefore : std::string();
  r->Style.TextAfter = useAfter ? textAfter : std::string();
}

void ApplyDimensionDialogToObject(int32_t index) {
  tmessdaten* r = Dimension(index);
  if (!r) return;
  // The division below reads gDrawingScale, which must be the scale of the object's layer for that
  // moment. The scope also restores it if the typed text cannot be parsed.
  ScaleScope scope(index);
  r->TextX = gDimPendingTextX;
  r->TextY = gDimPendingTextY;
  // An empty entry or "0" removes the typed value, and the dimension goes back to its measured
  // length.
  if (!gDimTypedValue.empty() && gDimTypedValue != "0") {
    const double typed = ParseFloatAnySeparator(gDimTypedValue);
    r->ValueText = platform::FloatToText(typed / gUnitFactor / gDrawingScale);
  } else {
    r->ValueText.clear();
  }
  r->Style.UpperTolerance = CurrentDimensionSettings.UpperTolerance;
  r->Style.LowerTolerance = CurrentDimensionSettings.LowerTolerance;
}

void SetDimensionValueText(int32_t index, const std::string& text) {
  // The text is stored without conversion. GetDimensionData multiplies by unit factor and scale
  // when reading, so the value must be given without them.
  if (tmessdaten* r = Dimension(index)) r->ValueText = text;
}

void SetDimensionTextFlags(int32_t index, uint8_t flags) {
  if (tmessdaten* r = Dimension(index)) r->Style.TextFlags = flags;
}

void SetLevelMarkReference(int32_t index, double value) {
  // The kind is not checked here, unlike in the selection version below. The value counts in
  // thousandths of a metre: 2500 is read as 2.5 m.
  if (tmessdaten* r = Dimension(index)) r->Style.LevelReference = value;
}

void SetLevelMarkSymbolSize(int32_t index, double value) {
  if (tmessdaten* r = Dimension(index)) r->Style.LevelSymbolSize = value;
}

void ApplyLevelMarkReferenceToSelection() {
  ForSelectedDimensions([](tmessdaten& r) {
    if (IsLevelMark(r.DimKind)) r.Style.LevelReference = CurrentDimensionSettings.LevelReference;
  });
}

void ApplyLevelMarkSymbolSizeToSelection() {
  ForSelectedDimensions([](tmessdaten& r) {
    if (IsLevelMark(r.DimKind)) r.Style.LevelSymbolSize = CurrentDimensionSettings.LevelSymbolSize;
  });
}

void ApplyDimensionTextFlagsToSelection(bool boldDecided, bool italicDecided,
                                        bool underlineDecided, bool backgroundDecided) {
  const uint8_t current = CurrentDimensionSettings.TextFlags;
  ForSelectedDimensions([&](tmessdaten& r) {
    // The flags are rebuilt from zero, each bit coming from the settings if decided and from the
    // record if not. With settings 5, record 2 and only underline decided, the result is 2 + 4 =
    // 6. Bits other than 1, 2, 4 and 16 end up cleared.
    uint8_t flags = 0;
    const auto bit = [&](uint8_t mask, bool decided) {
      flags |= static_cast<uint8_t>((decided ? current : r.Style.TextFlags) & mask);
    };
    bit(1, boldDecided);
    bit(2, italicDecided);
    bit(4, underlineDecided);
    bit(16, backgroundDecided);
    r.Style.TextFlags = flags;
  });
}

void ApplyDimensionStyleToSelection(bool textPositionChosen, bool decimalsChosen,
                                    bool terminatorChosen) {
  const TDimensionStyle& s = CurrentDimensionSettings;
  const TDimensionDialogState& d = gDimDialogState;
  ForSelectedDimensions([&](tmessdaten& r) {
    TDimensionStyle& st = r.Style;
    // Three choices arrive as arguments, the others as switches in gDimDialogState. A field whose
    // switch is off keeps each dimension's own value, so a mixed selection stays mixed there.
    if (textPositionChosen) {
      st.TextPosition = s.TextPosition;
      // A text placed by hand loses its position only when gDimManualPosOff asks for it.
      if (gDimManualPosOff == 1) {
        r.TextX = 0.0;
        r.TextY = 0.0;
      }
    }
    if (decimalsChosen) st.Decimals = s.Decimals;
    if (terminatorChosen) st.Terminator = s.Terminator;
    if (d.FilledTerminators) st.FilledTerminators = s.FilledTerminators;
    if (d.RadiusPrefixR) st.RadiusPrefixR = s.RadiusPrefixR;
    if (d.DiameterPrefixD) st.DiameterPrefixD = s.DiameterPrefixD;
    if (d.PrefixM) st.PrefixM = s.PrefixM;
    if (d.DiameterSymbol) st.DiameterSymbol = s.DiameterSymbol;
    if (d.ShowUnit) st.ShowUnit = s.ShowUnit;
    if (d.DegreeSign) st.DegreeSign = s.DegreeSign;
    if (d.PlusMinusSign) st.PlusMinusSign = s.PlusMinusSign;
    if (d.ToleranceNotRaised) st.ToleranceNotRaised = s.ToleranceNotRaised;
    if (d.ApproxSign) st.ApproxSign = s.ApproxSign;
    if (d.ImperialDecimal) st.ImperialDecimal = s.ImperialDecimal;
    if (d.NoTrailingZeros) st.NoTrailingZeros = s.NoTrailingZeros;
    if (d.LevelMarkStyle) st.LevelMarkStyle = s.LevelMarkStyle;
    if (d.DimLinePen) st.DimLinePen = s.DimLinePen;
    if (d.ExtLinePen) st.ExtLinePen = s.ExtLinePen;
    if (d.TerminatorPen) st.TerminatorPen = s.TerminatorPen;
    if (d.FontName) st.FontName = s.FontName;
    if (d.DimLineOverhang) st.DimLineOverhang = s.DimLineOverhang;
    if (d.TerminatorSize) st.TerminatorSize = s.TerminatorSize;
    if (d.ExtLineOverhang) st.ExtLineOverhang = s.ExtLineOverhang;
    if (d.ExtLineLength) st.ExtLineLength = s.ExtLineLength;
    if (d.TextHeight) st.TextHeight = s.TextHeight;
    if (d.ToleranceTextHeight) st.ToleranceTextHeight = s.ToleranceTextHeight;
    // The kind must be checked because X4 is the symbol size for kind 10 alone; for the others it
    // is a coordinate, and writing a size there would move point 4.
    if (d.AngleSymbolSize && r.DimKind == 10) r.X4 = gDimAngleSymbolSize;
    if (d.UpperTolerance) st.UpperTolerance = s.UpperTolerance;
    if (d.LowerTolerance) st.LowerTolerance = s.LowerTolerance;
    if (d.TextRightWhenCramped) st.TextRightWhenCramped = s.TextRightWhenCramped;
  });
}

void ApplyDimensionTextsToSelection() {
  const TDimensionDialogState& d = gDimDialogState;
  ForSelectedDimensions([&](tmessdaten& r) {
    // A grayed box leaves each dimension's text as it is. Otherwise a checked box sets the
    // dialog's text and an unchecked one clears it.
    if (!d.TextBeforeGrayed) r.Style.TextBefore = d.TextBeforeChecked ? d.TextBefore : std::string();
    if (!d.TextAfterGrayed) r.Style.TextAfter = d.TextAfterChecked ? d.TextAfter : std::string();
  });
}
