// Dimensions: the creator, the reader with its working set and the
// architectural value text, and the setters of the tools and the dialog.
#include "annotation/measuretool.h"
#include "render/dimensions.h"
#include "store_items_fixture.h"

namespace {

// The object number goes through gRecordIndex to a slot in the dimension pool, and the result is a
// reference into that pool. Tests therefore use it both to check stored fields and to overwrite
// them directly, past AddDimension and the setters.
tmessdaten& DimRecord(int32_t i) { return gDimensionPool[gRecordIndex[i]]; }

struct DimPoints {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  uint8_t kind = 0;
};
// The four points and the kind come back through reference parameters, while the value text, the
// pending text position and DimensionWorkingSet are left in globals. That is why many tests drop
// the result and check the globals after the call.
DimPoints Read(int32_t i, double originX = 0, double originY = 0) {
  DimPoints p;
  GetDimensionData(i, originX, originY, p.x1, p.y1, p.x2, p.y2, p.x3, p.y3, p.x4, p.y4, p.kind);
  return p;
}

// A dimension of the given kind from (0, 0) to (length, y2), at zoom 1,
// storing gDimValueText as its typed value.
int32_t Dimension(uint8_t kind, double length, double y2 = 0) {
  // Points 3 and 4 lie at y = 10, below the measured points, and the two trailing zeros leave the
  // text position unset. The check is an EXPECT because a fatal ASSERT cannot be used in a
  // function that returns a value; after a refused creation the helper would go on and return the
  // number of the previous object.
  EXPECT_TRUE(AddDimension(kind, 0, 0, 0, length, y2, 0, 10, length, 10, 0, 0));
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
  return gObjectCount;
}

}  // namespace

using DimensionTest = StoreItemsTest;

TEST_F(DimensionTest, AZeroLengthDimensionIsNotCreated) {
  // Points 1 and 2 coincide at (3, 4) in every case, so only point 4 varies. Kind 2 is refused
  // whatever its x4 is. Kind 12 is refused while x4 equals the x of point 1 (3) and accepted once
  // it differs (5).
  const struct {
    uint8_t kind;
    double x4;
    bool created;
  } cases[] = {{2, 3, false}, {2, 5, false}, {12, 3, false}, {12, 5, true}, {13, 5, true}};
  for (const auto& c : cases) {
    const int32_t before = gObjectCount;
    // Cleared for each case, since an accepted creation sets the flag and would otherwise hide a
    // refused one that sets it too.
    gDrawingChanged = 0;
    EXPECT_EQ(AddDimension(c.kind, 0, 3, 4, 3, 4, 0, 0, c.x4, 9, 0, 0), c.created) << int(c.kind);
    EXPECT_EQ(gObjectCount, before + (c.created ? 1 : 0));
    EXPECT_EQ(gDrawingChanged, c.created ? 1 : 0);
  }
}

TEST_F(DimensionTest, ANewDimensionTakesItsPointsAndTheCurrentStyle) {
  // Zoom and origin are chosen so that each stored coordinate shows its conversion: the value
  // times the zoom plus the origin. Point 1 at (1, 2) becomes 1 * 2 + 100 = 102 and 2 * 2 + 50 =
  // 54, and the text at (10, 20) becomes (120, 90).
  gZoom = 2;
  gViewOriginX = 100;
  gViewOriginY = 50;
  gCurrentLayer = 7;
  gDimPendingOffset = 4;
  gDimValueText = "1500";
  TDimensionStyle& s = CurrentDimensionSettings;
  s.FontName = "Times New Roman";
  s.TextHeight = 5;
  s.DimLinePen = 30;  // outside 0..24: repaired to 3, the setting itself too
  s.ExtLinePen = 7;
  s.UpperTolerance = "+1";
  s.LevelReference = 1000;
  s.LevelSymbolSize = 6;
  s.TextBefore = "ca.";
  ASSERT_TRUE(AddDimension(2, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 10, 20));
  const tmessdaten& r = DimRecord(1);
  EXPECT_EQ(r.X1, 102);
  EXPECT_EQ(r.Y1, 54);
  EXPECT_EQ(r.X4, 114);
  EXPECT_EQ(r.Y4, 66);
  EXPECT_EQ(r.TextX, 120);
  EXPECT_EQ(r.TextY, 90);
  // An offset is a distance, so it is scaled by the zoom but gets no origin: 4 * 2 = 8. Creation
  // uses the pending value up and sets it back to 0, so the next dimension does not inherit it.
  EXPECT_EQ(r.PendingOffset, 8);
  EXPECT_EQ(gDimPendingOffset, 0);
  EXPECT_EQ(r.ValueText, "1500");
  EXPECT_EQ(r.Style.FontName, "Times New Roman");
  EXPECT_EQ(r.Style.TextHeight, 5);
  EXPECT_EQ(r.Style.DimLinePen, 3);
  EXPECT_EQ(s.DimLinePen, 3);
  EXPECT_EQ(r.Style.ExtLinePen, 7);
  // The repaired pen is also what GetPen reports for the object, so a dimension's pen is that of
  // its dimension line, not the 7 of its extension lines.
  EXPECT_EQ(GetPen(1), 3);
  EXPECT_EQ(r.Style.UpperTolerance, "+1");
  EXPECT_EQ(r.Style.LevelReference, 0) << "only level marks take the reference";
  EXPECT_EQ(r.Style.LevelSymbolSize, 0);
  // The setting holds "ca.", yet creation does not copy it. The surrounding texts reach a record
  // through SetDimensionTexts or ApplyDimensionTextsToSelection.
  EXPECT_EQ(r.Style.TextBefore, "");
  EXPECT_EQ(r.Layer, 7);

  // An angle dimension keeps point 4 without the origin; a text position
  // needs both coordinates; a level mark takes the reference.
  ASSERT_TRUE(AddDimension(10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 20));
  // Only the zoom is applied here: 7 * 2 = 14 and 8 * 2 = 16, where the kind 2 dimension above got
  // 114 and 66.
  EXPECT_EQ(DimRecord(2).X4, 14);
  EXPECT_EQ(DimRecord(2).Y4, 16);
  // The call passed a text position of (0, 20). With x at 0 the whole position counts as not
  // given, so the y of 20 is dropped instead of being stored as 90.
  EXPECT_EQ(DimRecord(2).TextX, 0);
  EXPECT_EQ(DimRecord(2).TextY, 0);
  ASSERT_TRUE(AddDimension(12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0));
  EXPECT_EQ(DimRecord(3).Style.LevelReference, 1000);
  EXPECT_EQ(DimRecord(3).Style.LevelSymbolSize, 6);
}

TEST_F(DimensionTest, MultipleDimensionsAndOpeningHeightsGetTheirOwnFields) {
  gDrawingMode = 312;
  gDimMultipleCount = 0;
  // In drawing mode 312 each further dimension gets longer extension lines: the set length plus
  // the running count times the spacing. The first has 2.5 + 0 * 8 = 2.5 and the third 2.5 + 2 * 8
  // = 18.5, after which the count stands at 3.
  gDimMultipleSpacing = 8;
  CurrentDimensionSettings.ExtLineLength = 2.5f;
  CurrentDimensionSettings.LevelMarkStyle = 1;
  for (int k = 0; k < 3; ++k) Dimension(2, 100);
  EXPECT_EQ(DimRecord(1).Style.ExtLineLength, 2.5f);
  EXPECT_EQ(DimRecord(3).Style.ExtLineLength, 18.5f);
  EXPECT_EQ(gDimMultipleCount, 3);
  EXPECT_EQ(DimRecord(1).Style.LevelMarkStyle, 0) << "other kinds: only opening heights";
  gDrawingMode = 0;
  // With the flag up, a kind 2 dimension takes LevelMarkStyle from the settings; without it the
  // field stays 0, as in the first three. The flag is lowered again before the kind 13 dimension,
  // which must take the style without its help.
  gDimOpeningHeightPending = 1;
  Dimension(2, 100);
  gDimOpeningHeightPending = 0;
  EXPECT_EQ(DimRecord(4).Style.LevelMarkStyle, 1);
  Dimension(13, 100);
  EXPECT_EQ(DimRecord(5).Style.LevelMarkStyle, 1) << "level marks: the display setting";
}

TEST_F(DimensionTest, TheReaderLoadsTheWorkingSetAndTheTypedValue) {
  gUnitFactor = 0.001;
  gDrawingScale = 100;
  // The two scales differ so that the result shows which one was used. The stored 2000 becomes
  // 2000 * 50 * 0.001 = 100 with the layer's scale; the drawing scale of 100 would give 200.
  gLayerScale[1] = 50;
  CurrentDimensionSettings.TextHeight = 4.5f;
  gDimValueText = "2000";
  const int32_t d = Dimension(2, 300);
  SetDimensionPoint(d, 40, 60);

  // While this flag is 1 the reader hands out the typed value, converted in gDimValueText and as
  // stored in gDimValueTextRaw. Without it the same record reads as having no typed value,
  // although its text is still there.
  gHighlightEditedDimensions = 1;
  DimPoints p = Read(d, 10, 20);
  EXPECT_EQ(p.kind, 2);
  EXPECT_EQ(p.x2, 300);
  EXPECT_EQ(gDimTypedValue, "100");
  EXPECT_EQ(gDimValueText, "100");
  EXPECT_EQ(gDimValueTextRaw, "2000");
  EXPECT_EQ(gDimHasTypedValue, 1);
  EXPECT_EQ(gDimShowingEditedValue, 1);
  // The origin passed to the reader is taken off the stored text position: 40 - 10 = 30 and 60 -
  // 20 = 40. The second point above still comes back as 300 with the same origin.
  EXPECT_EQ(gDimPendingTextX, 30);
  EXPECT_EQ(gDimPendingTextY, 40);
  EXPECT_EQ(DimensionWorkingSet.TextHeight, 4.5f);
  EXPECT_EQ(gDrawingScale, 100) << "the layer's scale serves the call only";

  gHighlightEditedDimensions = 0;
  Read(d);
  EXPECT_EQ(gDimValueText, "");
  EXPECT_EQ(gDimTypedValue, "");
  EXPECT_EQ(gDimHasTypedValue, 0);
  // Raw mode brings the typed value back although highlighting is off. It must be switched off
  // again before the next step, or the opening height below would prove nothing.
  gDimRawMode = 1;
  Read(d);
  EXPECT_EQ(gDimValueText, "100");
  gDimRawMode = 0;

  // An opening height always shows its typed value.
  DimRecord(d).Style.LevelMarkStyle = 1;
  Read(d);
  EXPECT_EQ(gDimValueText, "100");
  // The typed value was shown without the flag being left raised, so a later read of an ordinary
  // dimension is not affected.
  EXPECT_EQ(gHighlightEditedDimensions, 0);
}

TEST_F(DimensionTest, AValueTextThatIsNoNumberLeavesTheScaleAsItWas) {
  gDrawingScale = 100;
  // The layer's scale again differs from the drawing scale, so a reader that swapped it in and
  // left by the exception without putting the old one back would leave 50 here instead of 100.
  gLayerScale[1] = 50;
  gHighlightEditedDimensions = 0;
  const int32_t d = Dimension(2, 300);
  DimRecord(d).ValueText = "zwölf";
  DimRecord(d).Style.LevelMarkStyle = 1;  // shown as typed: the text is read
  EXPECT_THROW(Read(d), platform::NumberFormatError);
  EXPECT_EQ(gDrawingScale, 100);
  EXPECT_EQ(gHighlightEditedDimensions, 0);

  // The same rule in the other direction: the dialog's entry is converted with the layer's scale
  // as well, and a failed conversion must not leave that scale behind.
  gDimTypedValue = "zwölf";
  EXPECT_THROW(ApplyDimensionDialogToObject(d), platform::NumberFormatError);
  EXPECT_EQ(gDrawingScale, 100);
}

TEST_F(DimensionTest, ArchitecturalValuesShowCentimetresWithARaisedFive) {
  // Four decimals select the architectural format. The value is rounded to half centimetres, and
  // the half goes into UpperTolerance as a raised "5": 1.234 m is 123.4 cm, rounded to 123.5,
  // hence "1.23" and "5". 1.238 m rounds up to 124.0 and has no raised digit. Below one metre bare
  // centimetres are shown, so 0.856 m gives "85" and "5".
  CurrentDimensionSettings.Decimals = 4;
  CurrentDimensionSettings.TextHeight = 4;
  const struct {
    double metres;
    const char* text;
    const char* raised;
  } cases[] = {
      {1.234, "1.23", "5"}, {1.238, "1.24", ""}, {0.856, "85", "5"}, {12, "12.00", ""},
      {3.5, "3.50", ""},    {0.004, "0", "5"},   {0.001, "0", ""},   {2.998, "3.00", ""},
  };
  // Reading a dimension leaves its value text in gDimValueText, which the
  // next creation would take as its typed value: cleared before each.
  const auto measured = [](uint8_t kind, double length, double y2 = 0) {
    gDimValueText.clear();
    return Dimension(kind, length, y2);
  };
  for (const auto& c : cases) {
    const int32_t d = measured(2, c.metres * 1000);
    Read(d);
    EXPECT_EQ(gDimValueText, c.text) << c.metres;
    EXPECT_EQ(DimensionWorkingSet.UpperTolerance, c.raised) << c.metres;
    // The raised digit is three quarters of the text height: 4 * 0.75 = 3.
    EXPECT_EQ(DimensionWorkingSet.ToleranceTextHeight, 3.0f);
  }

  // The separator is set for the whole platform layer, not for one dimension, so it is put back to
  // a point before the level marks are checked.
  platform::SetDecimalSeparator(',');
  Read(measured(2, 1234));
  EXPECT_EQ(gDimValueText, "1,23");
  Read(measured(2, 3500));
  EXPECT_EQ(gDimValueText, "3,50");

  // Level marks count from their reference: 0.25 m above a reference of 0.
  platform::SetDecimalSeparator('.');
  // Screen y grows downwards, so a second point at -250 lies above the first and gives a positive
  // height. Level marks also keep metres below one metre, where the other kinds change to
  // centimetres.
  Read(measured(12, 0, -250));
  EXPECT_EQ(gDimValueText, "+0.25");
  const int32_t below = measured(12, 0, 250);
  // The point lies 0.25 m below, and the reference of 1000 mm is added: -0.25 + 1.00 = +0.75.
  DimRecord(below).Style.LevelReference = 1000;
  Read(below);
  EXPECT_EQ(gDimValueText, "+0.75");
}

// A level mark in the architectural style shows its height as the other
// dimensions of that style do: metres with two decimals and a raised "5" for
// the half centimetre, against its reference and with its sign, below zero
// too. The painter writes that text, not the value again in four decimals.
TEST_F(DimensionTest, ALevelMarkShowsItsArchitecturalValue) {
  CurrentDimensionSettings.Decimals = 4;
  // Rounding works on the amount and the sign is put in front, so 2915 and -2915 give the same
  // digits. The reference is added first: -1234 + 1000 = -234 mm is 23.4 cm, rounded to 23.5,
  // hence "-0.23" and a raised "5".
  const struct {
    double rise;       // mm of point 2 above point 1
    double reference;  // mm
    const char* text;
    const char* raised;
  } cases[] = {
      {2915, 0, "+2.91", "5"},    {-2915, 0, "-2.91", "5"},   {-2938, 0, "-2.94", ""},
      {-2930, 0, "-2.93", ""},    {250, 1000, "+1.25", ""},   {-1234, 1000, "-0.23", "5"},
  };
  for (const auto& c : cases) {
    gDimValueText.clear();
    // The rise is negated because y grows downwards.
    const int32_t d = Dimension(12, 0, -c.rise);
    DimRecord(d).Style.LevelReference = c.reference;
    const DimPoints p = Read(d);
    // The call is filled by hand with the kind and points that Read returned, at scale 1. Read has
    // to come first, because it also loads the working set in which the raised digit is checked
    // afterwards.
    TDimensionCall call;
    call.subKind = p.kind;
    call.u = 1;
    call.scale = 1;
    const double xs[] = {p.x1, p.x2, p.x3, p.x4}, ys[] = {p.y1, p.y2, p.y3, p.y4};
    std::copy(std::begin(xs), std::end(xs), call.x);
    std::copy(std::begin(ys), std::end(ys), call.y);
    EXPECT_EQ(LevelMarkValueText(call), c.text) << c.rise;
    EXPECT_EQ(DimensionWorkingSet.UpperTolerance, c.raised) << c.rise;
  }
}

TEST_F(DimensionTest, ArchitecturalValuesOfTypedArcAndAngleDimensions) {
  CurrentDimensionSettings.Decimals = 4;
  gDrawingScale = 100;
  gHighlightEditedDimensions = 1;
  gDimValueText = "12.345";  // world mm: 1.2345 m at 1:100
  // The measured length is 10 mm, which would be 1.00 m at this scale. Seeing 1.23 therefore
  // proves that the typed value wins over the measured one.
  const int32_t typed = Dimension(2, 10);
  Read(typed);
  EXPECT_EQ(gDimValueText, "1.23");
  EXPECT_EQ(DimensionWorkingSet.UpperTolerance, "5");

  // An arc of radius 10 mm over 90 degrees at 1:100: 1.571 m.
  gDimValueText.clear();
  // The arc length is 10 * pi / 2 = 15.708 mm, times 100 gives 157.08 cm. That rounds to 157.0, so
  // the raised digit from the read before must be gone.
  ASSERT_TRUE(AddDimension(11, 0, 10, 0, 0, 0, 0, -10, 0, 0, 0, 0));
  Read(gObjectCount);
  EXPECT_EQ(gDimValueText, "1.57");
  EXPECT_EQ(DimensionWorkingSet.UpperTolerance, "");

  // Angle dimensions are formatted by the normal formatter with 2 decimals.
  gDimValueText.clear();
  ASSERT_TRUE(AddDimension(10, 0, 0, 0, 10, 0, 0, -10, 5, 0, 0, 0));
  Read(gObjectCount);
  // The settings still ask for four decimals; the reader lowers the working set to 2 for this kind
  // and leaves the value text empty.
  EXPECT_EQ(DimensionWorkingSet.Decimals, 2);
  EXPECT_EQ(gDimValueText, "");
}

TEST_F(DimensionTest, TheDialogsEntriesGoIntoTheObject) {
  gUnitFactor = 0.001;
  gLayerScale[1] = 50;
  CurrentDimensionSettings.UpperTolerance = "+2";
  CurrentDimensionSettings.LowerTolerance = "-1";
  const int32_t d = Dimension(2, 300);
  gDimPendingTextX = 12;
  gDimPendingTextY = 34;
  // The inverse of what the reader does: 100 / (50 * 0.001) = 2000 is stored, again with the
  // layer's scale.
  gDimTypedValue = "100";
  ApplyDimensionDialogToObject(d);
  EXPECT_EQ(DimRecord(d).ValueText, "2000");
  EXPECT_EQ(DimRecord(d).TextX, 12);
  EXPECT_EQ(DimRecord(d).TextY, 34);
  EXPECT_EQ(DimRecord(d).Style.UpperTolerance, "+2");
  EXPECT_EQ(DimRecord(d).Style.LowerTolerance, "-1");
  // A typed zero does not become a value of 0; it clears the stored text, and the dimension has no
  // typed value any more.
  gDimTypedValue = "0";
  ApplyDimensionDialogToObject(d);
  EXPECT_EQ(DimRecord(d).ValueText, "");

  // The two flags choose which text is written. The second is false, so "lang" is ignored and the
  // text after the value stays empty.
  SetDimensionTexts(d, "ca.", "lang", true, false);
  EXPECT_EQ(DimRecord(d).Style.TextBefore, "ca.");
  EXPECT_EQ(DimRecord(d).Style.TextAfter, "");
  // The per-object setters of the text position and texts serve dimensions only.
  Line(1);
  // Record numbers belong to one pool each. A setter that skipped the check of the kind would use
  // the line's number as a slot in the dimension pool.
  SetDimensionPoint(gObjectCount, 5, 5);
  SetDimensionTexts(gObjectCount, "x", "y", true, true);
  EXPECT_EQ(gLinePool[gRecordIndex[gObjectCount]].X1, 1);
}

TEST_F(DimensionTest, SelectionAppliesOnlyWhatTheDialogShowsDecided) {
  const int32_t a = Dimension(2, 100);
  const int32_t level = Dimension(12, 0, 10);
  const int32_t unselected = Dimension(2, 100);
  SetSelected(a, 1);
  SetSelected(level, 1);
  // Only the first argument is true in the calls below, so only bit 1 may change. The bits 2, 4
  // and 16 have to survive both setting and clearing it.
  DimRecord(a).Style.TextFlags = 2 | 4 | 16;
  DimRecord(level).Style.TextFlags = 1;

  CurrentDimensionSettings.TextFlags = 1;
  ApplyDimensionTextFlagsToSelection(true, false, false, false);
  EXPECT_EQ(DimRecord(a).Style.TextFlags, 1 | 2 | 4 | 16);
  CurrentDimensionSettings.TextFlags = 0;
  ApplyDimensionTextFlagsToSelection(true, false, false, false);
  EXPECT_EQ(DimRecord(a).Style.TextFlags, 2 | 4 | 16);
  EXPECT_EQ(DimRecord(level).Style.TextFlags, 0);

  CurrentDimensionSettings.LevelReference = 2500;
  CurrentDimensionSettings.LevelSymbolSize = 9;
  // Both calls go over the whole selection but write to level marks only; the selected kind 2
  // dimension keeps its reference of 0.
  ApplyLevelMarkReferenceToSelection();
  ApplyLevelMarkSymbolSizeToSelection();
  EXPECT_EQ(DimRecord(level).Style.LevelReference, 2500);
  EXPECT_EQ(DimRecord(level).Style.LevelSymbolSize, 9);
  EXPECT_EQ(DimRecord(a).Style.LevelReference, 0);

  // Every control undecided: only "bei Platzmangel nach rechts" is applied.
  const tmessdaten before = DimRecord(a);
  TDimensionStyle& s = CurrentDimensionSettings;
  // The settings now differ from the records in each field checked below, so a field applied by
  // mistake shows up.
  s = TDimensionStyle{};
  s.FontName = "Courier";
  s.TextHeight = 9;
  s.Decimals = 0;
  s.PrefixM = 1;
  s.UpperTolerance = "x";
  s.TextRightWhenCramped = 1;
  TDimensionDialogState undecided;
  // A flag of true means that the control is decided, and a freshly built state has these flags
  // set. They are cleared one by one through pointers; a new control that needs a flag has to be
  // added here too.
  for (bool* flag : {&undecided.FilledTerminators, &undecided.RadiusPrefixR,
                     &undecided.DiameterPrefixD, &undecided.PrefixM, &undecided.DiameterSymbol,
                     &undecided.ShowUnit, &undecided.DegreeSign, &undecided.PlusMinusSign,
                     &undecided.ToleranceNotRaised, &undecided.ApproxSign,
                     &undecided.ImperialDecimal, &undecided.NoTrailingZeros,
                     &undecided.LevelMarkStyle, &undecided.DimLinePen, &undecided.ExtLinePen,
                     &undecided.TerminatorPen, &undecided.FontName, &undecided.DimLineOverhang,
                     &undecided.TerminatorSize, &undecided.ExtLineOverhang,
                     &undecided.ExtLineLength, &undecided.TextHeight,
                     &undecided.ToleranceTextHeight, &undecided.AngleSymbolSize,
                     &undecided.UpperTolerance, &undecided.LowerTolerance})
    *flag = false;
  gDimDialogState = undecided;
  // Decimals has no flag in the list above. With all three arguments false it is left alone; the
  // later call with the first two true applies both Decimals and TextPosition.
  ApplyDimensionStyleToSelection(false, false, false);
  EXPECT_EQ(DimRecord(a).Style.TextRightWhenCramped, 1);
  EXPECT_EQ(DimRecord(a).Style.FontName, before.Style.FontName);
  EXPECT_EQ(DimRecord(a).Style.TextHeight, before.Style.TextHeight);
  EXPECT_EQ(DimRecord(a).Style.Decimals, before.Style.Decimals);
  EXPECT_EQ(DimRecord(a).Style.PrefixM, before.Style.PrefixM);
  EXPECT_EQ(DimRecord(a).Style.UpperTolerance, before.Style.UpperTolerance);

  // Decided fields are applied; a chosen text position clears a manual one
  // while "manuell positioniert" is off.
  gDimDialogState = TDimensionDialogState{};
  SetDimensionPoint(a, 30, 40);
  s.TextPosition = 2;
  gDimManualPosOff = 1;
  ApplyDimensionStyleToSelection(true, true, false);
  EXPECT_EQ(DimRecord(a).Style.FontName, "Courier");
  EXPECT_EQ(DimRecord(a).Style.Decimals, 0);
  EXPECT_EQ(DimRecord(a).Style.TextPosition, 2);
  EXPECT_EQ(DimRecord(a).TextX, 0);
  EXPECT_EQ(DimRecord(unselected).Style.FontName, "Arial");

  // A checked box writes its text, while a greyed one means that the selection is mixed, so each
  // object keeps its own text.
  gDimDialogState.TextBeforeChecked = true;
  gDimDialogState.TextBefore = "ca.";
  gDimDialogState.TextAfterGrayed = true;
  DimRecord(a).Style.TextAfter = "kept";
  ApplyDimensionTextsToSelection();
  EXPECT_EQ(DimRecord(a).Style.TextBefore, "ca.");
  EXPECT_EQ(DimRecord(a).Style.TextAfter, "kept");
}
