// Dimensions and texts in the drawing file: the dimension settings of the
// header (section 5 and the "&" record), the dimension records with their
// four small attribute records, the text record and the flow-text records.
//
// A dimension carries its whole style. The reader does not hand the style to
// the creator: it sets the current dimension settings from the record and
// appends the dimension, which copies them. Loading a drawing therefore
// changes the current settings; the reader puts the ones the user works with
// back afterwards (NoteDimensionSettings..., RestoreDimensionSettings).
#include <cmath>
#include <utility>

#include "annotation/measuretool.h"
#include "files/IO_Funktionen.h"
#include "state/drawing.h"
#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/texts_store.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/numbers.h"

using platform::BinaryWriter;

// ===========================================================================
// Header settings

void WriteSection5DimensionHead(BinaryWriter& w) {
  // These bytes carry no tag or separator here, so their order is the format:
  // ReadSection5DimensionHead takes them back in exactly this sequence.
  const TDimensionStyle& d = CurrentDimensionSettings;
  w.WriteU8(d.PlusMinusSign);
  w.WriteU8(d.ToleranceNotRaised);
  w.WriteU8(d.ApproxSign);
}

// Must stay in step, field by field, with ReadSection5DimensionTail. The extension-line length
// comes before its overhang here, while the "e" record stores the overhang first; the two layouts
// cannot share one routine.
void WriteSection5DimensionTail(BinaryWriter& w) {
  const TDimensionStyle& d = CurrentDimensionSettings;
  w.WriteU8(d.ShowUnit);
  w.WriteU8(d.ImperialDecimal);
  w.WriteU8(d.RadiusPrefixR);
  w.WriteU8(d.DiameterPrefixD);
  w.WriteU8(d.DiameterSymbol);
  w.WriteU8(d.DegreeSign);
  w.WriteU8(d.TerminatorPen);
  w.WriteFloat(d.DimLineOverhang);
  w.WriteFloat(d.ExtLineLength);
  w.WriteFloat(d.ExtLineOverhang);
  w.WriteFloat(d.TerminatorSize);
  w.WriteDouble(gDimAngleSymbolSize);
  w.WriteU8(d.DimLinePen);
  // The height goes out rounded to two decimals: 2.504 becomes 250.4, then 250, then 2.5. The "e"
  // record of a dimension stores its height unrounded.
  w.WriteFloat(static_cast<float>(platform::Round(d.TextHeight * 100.0) / 100.0));
  WriteShortText(w, d.FontName);
  // Written without a condition because the writer's format numbers are 8 and 9; the reader
  // expects this byte from format 8 on.
  w.WriteU8(gHorizontalAngleText);
}

// Writes the tag but no closing separator. ReadDimensionSettingsRecord starts behind the tag and
// checks for no separator either.
void WriteDimensionSettingsRecord(BinaryWriter& w) {
  w.WriteU8('&');
  w.WriteI32(gDimEditedColour);
  w.WriteU8(gFilingMarginLeft);
  w.WriteDouble(CurrentDimensionSettings.LevelSymbolSize);
}

// The bytes go into locals first, so that data ending within the three leaves the current settings
// untouched.
void ReadSection5DimensionHead(TDrawingReader& r) {
  TDimensionStyle& d = CurrentDimensionSettings;
  const uint8_t plusMinus = r.in.ReadU8(), notRaised = r.in.ReadU8(), approx = r.in.ReadU8();
  if (!r.in.ok()) return;
  d.PlusMinusSign = plusMinus;
  d.ToleranceNotRaised = notRaised;
  d.ApproxSign = approx;
}

// The six display switches, and unless the file is of the two oldest
// generations the rest through the font (and the horizontal angle values
// from format 8 on).
void ReadSection5DimensionTail(TDrawingReader& r) {
  // Works on copies and takes them over only at the end: a short or refused tail changes none of
  // these settings, while the values of the head, read before, stay.
  TDimensionStyle d = CurrentDimensionSettings;
  double angleSymbol = gDimAngleSymbolSize;
  uint8_t horizontal = gHorizontalAngleText;
  d.ShowUnit = r.in.ReadU8();
  d.ImperialDecimal = r.in.ReadU8();
  d.RadiusPrefixR = r.in.ReadU8();
  d.DiameterPrefixD = r.in.ReadU8();
  d.DiameterSymbol = r.in.ReadU8();
  d.DegreeSign = r.in.ReadU8();
  // Files of the two oldest generations end this part after the six switches. The copies then keep
  // the values the program had, and those are written back unchanged.
  if (r.tag != TFileTag::Dorvik && r.tag != TFileTag::dOrvik) {
    d.TerminatorPen = r.in.ReadU8();
    d.DimLineOverhang = r.ReadSize();
    d.ExtLineLength = r.ReadSize();
    d.ExtLineOverhang = r.ReadSize();
    d.TerminatorSize = r.ReadSize();
    angleSymbol = r.ReadSizeDouble();
    d.DimLinePen = r.in.ReadU8();
    d.TextHeight = r.ReadSize();
    // An empty font name keeps the current font; a dimension record with an empty name falls back
    // to "Arial" instead.
    const std::string font = r.in.ReadShortString();
    if (!font.empty()) d.FontName = font;
    // Below format 8 the byte does not exist, and reading it would swallow the first byte of
    // whatever follows.
    if (r.WithFormat(8)) horizontal = r.in.ReadU8();
  }
  // One value beyond its limit, such as an overhang of 2e6, rejects the whole tail. The refused
  // flag is not cleared here, so it must be false when the section begins.
  if (!r.in.ok() || r.refused) return;
  CurrentDimensionSettings = d;
  gDimAngleSymbolSize = angleSymbol;
  gHorizontalAngleText = horizontal;
}

// The symbol size is parked in the reader instead of the current settings, because each "6" record
// read later overwrites LevelSymbolSize there. RestoreDimensionSettings puts the parked value in
// place at the end.
void ReadDimensionSettingsRecord(TDrawingReader& r) {
  const int32_t colour = r.in.ReadI32();
  const uint8_t margin = r.in.ReadU8();
  const double size = r.ReadSizeDouble();
  if (!r.in.ok() || r.refused) return;
  gDimEditedColour = colour;
  gFilingMarginLeft = margin;
  r.haveLevelSymbolSize = true;
  r.levelSymbolSize = size;
}

// ---------------------------------------------------------------------------
// What a load changes of the current settings and puts back.

namespace {

// One pair of notes serves the whole program, so a second load must not start between noting and
// restoring.
TDimensionStyle gNotedAtStart;
TDimensionStyle gNotedAfterSection5;

}  // namespace

// Fills both notes, so that a load that never gets as far as the second note still restores the
// settings from before it.
void NoteDimensionSettingsAtStart() {
  gNotedAtStart = CurrentDimensionSettings;
  gNotedAfterSection5 = CurrentDimensionSettings;
}

// Has to run before the first dimension record is read, since those records overwrite the same
// fields.
void NoteDimensionSettingsAfterSection5() { gNotedAfterSection5 = CurrentDimensionSettings; }

// Puts the settings together from three sources: the note taken after section 5, the symbol size
// of the "&" record, and the note from the start for values that section 5 does not carry. A new
// style field that dimension records change needs a line here, or the last dimension read decides
// its value.
void RestoreDimensionSettings(const TDrawingReader& r) {
  TDimensionStyle& d = CurrentDimensionSettings;
  const TDimensionStyle& s5 = gNotedAfterSection5;
  d.TextPosition = s5.TextPosition;
  d.Terminator = s5.Terminator;
  d.FontName = s5.FontName;
  d.TextHeight = s5.TextHeight;
  d.Decimals = s5.Decimals;
  d.DimLineOverhang = s5.DimLineOverhang;
  d.ExtLineOverhang = s5.ExtLineOverhang;
  d.ExtLineLength = s5.ExtLineLength;
  d.TerminatorSize = s5.TerminatorSize;
  d.TerminatorPen = s5.TerminatorPen;
  // The rest of section 5, which dimension records change as well: opening
  // and saving a drawing keeps its section 5 as it was.
  d.PlusMinusSign = s5.PlusMinusSign;
  d.ToleranceNotRaised = s5.ToleranceNotRaised;
  d.ApproxSign = s5.ApproxSign;
  d.ShowUnit = s5.ShowUnit;
  d.ImperialDecimal = s5.ImperialDecimal;
  d.RadiusPrefixR = s5.RadiusPrefixR;
  d.DiameterPrefixD = s5.DiameterPrefixD;
  d.DiameterSymbol = s5.DiameterSymbol;
  d.DegreeSign = s5.DegreeSign;
  d.DimLinePen = s5.DimLinePen;
  // With an "&" record holding 5.0 the setting becomes 5.0; without one, or when it was refused,
  // the size from before the load returns.
  d.LevelSymbolSize = r.haveLevelSymbolSize ? r.levelSymbolSize : gNotedAtStart.LevelSymbolSize;
  const TDimensionStyle& s = gNotedAtStart;
  d.NoTrailingZeros = s.NoTrailingZeros;
  d.NoDimLine = s.NoDimLine;
  d.LevelMarkStyle = s.LevelMarkStyle;
  d.LevelReference = s.LevelReference;
  d.TextFlags = s.TextFlags;
}

// ===========================================================================
// Object records: writer

namespace {

void WriteDimPoint(BinaryWriter& w, double x, double y) {
  w.WriteDouble(x);
  w.WriteDouble(y);
}

}  // namespace

// Object i must be a dimension, as its record is used without a test. The small records come first
// because the reader collects their values and applies them to the next "e" record. Each closes
// itself with a separator; the "e" record does not, as WriteObjectRecord adds that one.
void WriteDimensionObject(BinaryWriter& w, TWriterState& s, int32_t i) {
  const tmessdaten& d = *RecordOfKind(gDimensionPool, i, kKindDimension);
  const TDimensionStyle& st = d.Style;
  // The state starts with 0, 0 and 0, so a first dimension with a symbol size of 4.0 writes a "6"
  // record, and a second one with the same three values writes none.
  if (st.LevelReference != s.levelReference || st.TextFlags != s.textFlags ||
      st.LevelSymbolSize != s.levelSymbolSize) {
    w.WriteU8('6');
    w.WriteDouble(st.LevelReference);
    w.WriteU8(st.TextFlags);
    w.WriteDouble(st.LevelSymbolSize);
    WriteSeparator(w);
    s.levelReference = st.LevelReference;
    s.textFlags = st.TextFlags;
    s.levelSymbolSize = st.LevelSymbolSize;
  }
  // The reader drops the held texts once a dimension has taken them, so a dimension without texts
  // needs no empty record to clear them.
  if (!st.TextBefore.empty() || !st.TextAfter.empty()) {
    w.WriteU8(0xFC);
    WriteShortText(w, st.TextBefore);
    WriteShortText(w, st.TextAfter);
    WriteSeparator(w);
  }
  // These three records are written for each dimension without comparing against the state, so
  // none inherits the values of the one before it.
  w.WriteU8(0xE4);
  w.WriteU8(st.PrefixM);
  WriteSeparator(w);
  w.WriteU8(0xC4);
  w.WriteU8(st.TextRightWhenCramped);
  WriteSeparator(w);
  w.WriteU8('l');
  w.WriteU8(st.DimLinePen);
  w.WriteU8(st.ExtLinePen);
  WriteSeparator(w);

  // The field order is the one ReadDimension expects with full set. The style values missing here,
  // such as DimLinePen and PrefixM, travel in the small records above.
  w.WriteU8('e');
  WriteDimPoint(w, d.X1, d.Y1);
  WriteDimPoint(w, d.X2, d.Y2);
  WriteDimPoint(w, d.X3, d.Y3);
  WriteDimPoint(w, d.X4, d.Y4);
  w.WriteU8(d.DimKind);
  WriteDimPoint(w, d.TextX, d.TextY);
  WriteShortText(w, d.ValueText);
  w.WriteU8(st.Terminator);
  w.WriteU8(st.TextPosition);
  WriteShortText(w, st.FontName);
  w.WriteFloat(st.TextHeight);
  w.WriteU8(st.Decimals);
  w.WriteFloat(st.TerminatorSize);
  w.WriteU8(st.TerminatorPen);
  w.WriteFloat(st.DimLineOverhang);
  w.WriteFloat(st.ExtLineOverhang);
  w.WriteFloat(st.ExtLineLength);
  WriteShortText(w, st.UpperTolerance);
  WriteShortText(w, st.LowerTolerance);
  w.WriteFloat(st.ToleranceTextHeight);
  // The last three of these thirteen bytes exist only from format 8 on; the reader takes the first
  // ten from any "e" record. New switches belong at the end, behind a higher format number.
  for (uint8_t b : {st.FilledTerminators, st.RadiusPrefixR, st.DiameterPrefixD, st.DiameterSymbol,
                    st.ShowUnit, st.DegreeSign, st.PlusMinusSign, st.ToleranceNotRaised, st.ApproxSign,
                    st.ImperialDecimal, st.NoTrailingZeros, st.NoDimLine, st.LevelMarkStyle})
    w.WriteU8(b);
}

// Leaves the closing separator to WriteObjectRecord. The six style bytes are passed to AddText by
// position when read, so their order must not change.
void WriteTextObject(BinaryWriter& w, int32_t i) {
  const Ttextdaten& t = *RecordOfKind(gTextPool, i, kKindText);
  w.WriteU8('T');
  WriteDimPoint(w, t.X, t.Y);
  w.WriteFloat(t.Height);
  w.WriteFloat(t.SecondSize);
  w.WriteFloat(t.Angle);
  for (uint8_t b : {t.Bold, t.Italic, t.Underline, t.Style4, t.Style5, t.Style6}) w.WriteU8(b);
  WriteShortText(w, t.Text);
  WriteShortText(w, t.FontName);
}

// The "d" record must precede "D": the reader keeps its colour, format bytes and spacing and
// applies them when the text itself arrives.
void WriteFlowTextObject(BinaryWriter& w, int32_t i) {
  const Tfliestextdaten& f = *RecordOfKind(gFlowTextPool, i, kKindFlowText);
  w.WriteU8('d');
  w.WriteI32(f.SecondColour);
  w.WriteU8(f.Gradient);
  w.WriteU8(f.Direction3D);
  w.WriteU8(f.Depth3D);
  // A spacing of 0 is stored as 100, so a file from this writer never hands the reader a 0.
  w.WriteU8(f.LineSpacing == 0 ? 100 : f.LineSpacing);
  WriteSeparator(w);

  w.WriteU8('D');
  WriteDimPoint(w, f.X, f.Y);
  w.WriteFloat(f.FontHeight);
  w.WriteFloat(f.BoxWidth);
  w.WriteFloat(f.Angle);
  w.WriteU8(f.Alignment);
  // Only the lines the record holds are written, whatever the count says.
  const uint8_t count = static_cast<uint8_t>(std::min<int>(f.LineCount, f.Lines.Held()));
  // The count stands before the font name although the lines follow it; ReadFlowText relies on
  // that order.
  w.WriteU8(count);
  WriteShortText(w, f.FontName);
  // Each line is a pair, its text and then its style string, and the reader fetches as many pairs
  // as the count byte says.
  f.Lines.Visit(count, [&](std::string_view line, std::string_view style) {
    WriteShortText(w, line);
    WriteShortText(w, style);
  });
}

// ===========================================================================
// Object records: reader

namespace {

struct TPoint {
  double x = 0, y = 0;
};

// Two separate statements fix the order x, then y. A refused coordinate becomes 0 and only sets
// the reader's flag, so reading goes on in step to the end of the record.
TPoint ReadPoint(TDrawingReader& r) {
  TPoint p;
  p.x = r.ReadCoordinate();
  p.y = r.ReadCoordinate();
  return p;
}

// "e" (with the whole style) and "M" (older files: the style through the
// extension-line length).
TRecordResult ReadDimension(TDrawingReader& r, bool full) {
  TPoint p[4];
  for (TPoint& q : p) q = ReadPoint(r);
  const uint8_t kind = r.in.ReadU8();
  const TPoint p5 = ReadPoint(r);
  const std::string valueText = r.in.ReadShortString();
  // Starting from the current settings brings in what the small records have just set and, for
  // "M", also the tolerances and switches that record does not hold. Being a copy, it can be
  // dropped when the record turns out damaged.
  TDimensionStyle d = CurrentDimensionSettings;
  d.Terminator = r.in.ReadU8();
  d.TextPosition = r.in.ReadU8();
  d.FontName = r.in.ReadShortString();
  if (d.FontName.empty()) d.FontName = "Arial";
  d.TextHeight = r.ReadSize();
  d.Decimals = r.in.ReadU8();
  d.TerminatorSize = r.ReadSize();
  d.TerminatorPen = r.in.ReadU8();
  d.DimLineOverhang = r.ReadSize();
  d.ExtLineOverhang = r.ReadSize();
  d.ExtLineLength = r.ReadSize();
  if (full) {
    d.UpperTolerance = r.in.ReadShortString();
    d.LowerTolerance = r.in.ReadShortString();
    d.ToleranceTextHeight = r.ReadSize();
    // Same order as the first ten bytes of the list in WriteDimensionObject.
    for (uint8_t* b : {&d.FilledTerminators, &d.RadiusPrefixR, &d.DiameterPrefixD,
                       &d.DiameterSymbol, &d.ShowUnit, &d.DegreeSign, &d.PlusMinusSign,
                       &d.ToleranceNotRaised, &d.ApproxSign, &d.ImperialDecimal})
      *b = r.in.ReadU8();
    if (r.WithFormat(8)) {
      d.NoTrailingZeros = r.in.ReadU8();
      d.NoDimLine = r.in.ReadU8();
      d.LevelMarkStyle = r.in.ReadU8();
    } else {
      // Without these zeros the values of the current settings, perhaps from the user's own work,
      // would leak into a dimension of an older file.
      d.NoTrailingZeros = 0;
      d.NoDimLine = 0;
      d.LevelMarkStyle = 0;
    }
  }
  // Up to here no program setting has changed, so a damaged or refused record leaves no trace.
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  CurrentDimensionSettings = std::move(d);

  // A dimension of sub-kind 2 keeps a display byte of 1 (opening heights).
  const uint8_t savedOpening = gDimOpeningHeightPending;
  // Set just for the AddDimension call below: an "e" record of kind 2 with level mark style 1
  // gives 1, an "M" record gives 0.
  gDimOpeningHeightPending = full && d.LevelMarkStyle == 1 && kind == 2 ? 1 : 0;
  // The value text reaches AddDimension through this global. The old text is kept and must come
  // back on both ways out, the normal one and the exception.
  std::string savedValueText = std::exchange(gDimValueText, valueText);
  gDimPendingOffset = 0.0;
  // The offset is in file units and is therefore added before dividing by the zoom: x = 30 with an
  // offset of 10 and a zoom of 2 gives 20.
  const auto sx = [&](double x) { return (x + r.offsetX) / gZoom; };
  const auto sy = [&](double y) { return (y + r.offsetY) / gZoom; };
  bool created = false;
  try {
    created = AddDimension(kind, gCurrentColour, sx(p[0].x), sy(p[0].y), sx(p[1].x), sy(p[1].y),
                           sx(p[2].x), sy(p[2].y), sx(p[3].x), sy(p[3].y), p5.x / gZoom,
                           p5.y / gZoom);
  } catch (...) {
    gDimOpeningHeightPending = savedOpening;
    gDimValueText = std::move(savedValueText);
    throw;
  }
  gDimOpeningHeightPending = savedOpening;
  gDimValueText = std::move(savedValueText);
  if (created) {
    // Relies on the new dimension being the last object, number gObjectCount. The held texts are
    // cleared afterwards, so that the next dimension does not get them too.
    SetDimensionTexts(gObjectCount, r.heldTextBefore, r.heldTextAfter, true, true);
    r.heldTextBefore.clear();
    r.heldTextAfter.clear();
  }
  return TRecordResult::Ok;
}

// The record holds no colour; the text takes gCurrentColour as it stands when the record is read.
TRecordResult ReadText(TDrawingReader& r) {
  const TPoint p = ReadPoint(r);
  const float height = r.ReadSize(), second = r.ReadSize(), angle = r.ReadSize();
  uint8_t style[6];
  r.in.ReadBytes(style, sizeof style);
  const std::string text = r.in.ReadShortString();
  const std::string font = r.in.ReadShortString();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  AddText(text, font, (p.x + r.offsetX) / gZoom, (p.y + r.offsetY) / gZoom, height, second, angle,
          style[0], style[1], style[2], style[3], style[4], style[5], gCurrentColour);
  return TRecordResult::Ok;
}

TRecordResult ReadFlowText(TDrawingReader& r) {
  const TPoint p = ReadPoint(r);
  const float fontHeight = r.ReadSize(), width = r.ReadSize(), angle = r.ReadSize();
  uint8_t alignment = r.in.ReadU8();
  const uint8_t count = r.in.ReadU8();
  const std::string font = r.in.ReadShortString();
  // Checked before the loop, so that a record already cut short does not overwrite the shared line
  // arrays.
  if (!r.in.ok()) return TRecordResult::Damaged;
  // Lines count from 1. The count is one byte, so the arrays have to reach index 255.
  for (int k = 1; k <= count; ++k) {
    gFlowTextLines[k] = r.in.ReadShortString();
    gFlowTextStyles[k] = r.in.ReadShortString();
  }
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  // Format 4 with alignment 0 gives 4; from format 5 on, a stored 0 stays 0.
  if (r.format < 5 && alignment == 0) alignment = 4;
  gFlowTextLineCount = count;
  // The width comes before the font height here, the reverse of their order in the record. The
  // values of the last "d" record are not cleared, so they also apply to a following "D" that has
  // none of its own.
  AddFlowText(font, count, (p.x + r.offsetX) / gZoom, (p.y + r.offsetY) / gZoom, width,
              fontHeight, angle, alignment, gCurrentColour, r.flowColour2, r.flowFormat[0],
              r.flowFormat[1], r.flowFormat[2], r.flowSpacing);
  return TRecordResult::Ok;
}

}  // namespace

// Handles one record whose tag has been consumed. The small records store their values only after
// the record has passed its checks, for a later "e" or "D" to use.
TRecordResult ReadDimensionRecord(TDrawingReader& r, uint8_t tag) {
  switch (tag) {
    case '6': {
      const double reference = r.ReadCoordinate();
      const uint8_t flags = r.in.ReadU8();
      const size_t sizeAt = r.in.Position();
      // Read raw rather than through ReadSizeDouble: an odd value here may mean that the field is
      // absent, and must not mark the record as refused.
      double size = r.in.ReadDouble();
      if (!r.in.ok()) return TRecordResult::Damaged;
      // Older records hold only the first two fields: the 8 bytes belong to
      // what follows, which the loop then reads up to the separator.
      bool sizeStored = size >= 0.01 && size <= 100.0;
      if (!sizeStored) {
        size = 4.0;
        // A size out of range that is followed by the separator was stored
        // all the same (a size of 0 written before it had a value): it is
        // passed over, not taken for damage.
        uint8_t next = 0;
        // Goes back to look at the first of the eight bytes. If it is the separator's "{", the
        // size is absent. A stored 0.0 begins with a zero byte, so its eight bytes are skipped and
        // 4.0 is used.
        r.in.Seek(sizeAt);
        r.in.ReadBytes(&next, 1);
        sizeStored = r.separators && r.in.ok() && next != kSeparator[0];
        // Ends behind the size when it was stored, otherwise right behind the flags, where the
        // next reader finds the separator or, in files without separators, the next record.
        r.in.Seek(sizeAt + (sizeStored ? 8 : 0));
      }
      if (sizeStored && !r.CheckSeparator()) return TRecordResult::Damaged;
      // Only the reference can be refused here. The test follows the separator check so that the
      // stream already stands behind the record.
      if (r.refused) return TRecordResult::Refused;
      CurrentDimensionSettings.LevelReference = reference;
      CurrentDimensionSettings.TextFlags = flags;
      CurrentDimensionSettings.LevelSymbolSize = size;
      return TRecordResult::Ok;
    }
    case 0xFC: {
      std::string before = r.in.ReadShortString();
      std::string after = r.in.ReadShortString();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      // Replaces both texts together; they wait here until a dimension has been created.
      r.heldTextBefore = std::move(before);
      r.heldTextAfter = std::move(after);
      return TRecordResult::Ok;
    }
    case 0xE4:
    case 0xC4: {
      const uint8_t value = r.in.ReadU8();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      if (tag == 0xE4) CurrentDimensionSettings.PrefixM = value;
      else CurrentDimensionSettings.TextRightWhenCramped = value;
      return TRecordResult::Ok;
    }
    case 'l': {
      const uint8_t dimPen = r.in.ReadU8(), extPen = r.in.ReadU8();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      CurrentDimensionSettings.DimLinePen = dimPen;
      CurrentDimensionSettings.ExtLinePen = extPen;
      return TRecordResult::Ok;
    }
    case 'e': return ReadDimension(r, true);
    case 'M': return ReadDimension(r, false);
    case 'T': return ReadText(r);
    case 'd': {
      const int32_t colour2 = r.in.ReadI32();
      uint8_t values[4];
      r.in.ReadBytes(values, sizeof values);
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      r.flowColour2 = colour2;
      // Gradient, direction and depth in the order WriteFlowTextObject stores them; the fourth
      // byte is the line spacing.
      r.flowFormat[0] = values[0];
      r.flowFormat[1] = values[1];
      r.flowFormat[2] = values[2];
      r.flowSpacing = values[3];
      return TRecordResult::Ok;
    }
    case 'D': return ReadFlowText(r);
    default: return TRecordResult::Unknown;
  }
}
