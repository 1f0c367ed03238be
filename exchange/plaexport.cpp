// The plan export (".PLA", "VX1.00" format 2).
#include "exchange/plaexport.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <vector>

#include "exchange/hrx.h"
#include "files/IO_Funktionen.h"
#include "kernel/dimensions_store.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/texts_store.h"
#include "platform/binstream.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "settings/linestyles.h"
#include "state/attributes.h"
#include "state/window.h"
#include "kernel/undostate.h"
#include "kernel/geometry.h"
#include "kernel/texts.h"
#include "state/drawing.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/safefile.h"

namespace {


void Separator(platform::BinaryWriter& w) { w.WriteBytes(kSeparator, 3); }

// The count goes first, so that a reader knows how many coordinate pairs follow. X and Y must hold
// at least PointCount values.
void Points(platform::BinaryWriter& w, const Tpolygondaten& p) {
  w.WriteU16(p.PointCount);
  for (int q = 0; q < p.PointCount; ++q) {
    w.WriteDouble(p.X[static_cast<size_t>(q)]);
    w.WriteDouble(p.Y[static_cast<size_t>(q)]);
  }
}

// Belongs only in records whose letter announces a fill, so callers ask Filled first.
void FillBlock(platform::BinaryWriter& w, const TFillBlock& f) {
  // A plan names hatches as the QZV export does, without the user's code.
  w.WriteShortString(HatchNameWithoutCode(f.HatchName));
  w.WriteU8(f.Outline);
  w.WriteI32(f.FillColour);
}

// An outline without a hatch name counts as filled too. The answer picks both the record's letter
// and whether FillBlock follows; the two must agree or everything after the record is misread.
bool Filled(const TFillBlock& f) { return !f.HatchName.empty() || f.Outline != 0; }

// The file lists only the named layers, one after the other, and the reader
// numbers them by that order: layer numbers are written as positions in it,
// so that no object lands on another layer when a layer before has no name.
struct TLayerPositions {
  // 0 marks a layer without a name, which has no place in the file.
  uint8_t of[65] = {};
  // With names on layers 1, 3 and 7 only, of[1] is 1, of[3] is 2 and of[7] is 3. The test for a
  // name must stay the same as in the layer list ExportPlaFile writes, or the positions no longer
  // fit it.
  TLayerPositions() {
    uint8_t n = 0;
    for (int l = 1; l <= 64; ++l)
      if (!gLayerNames[l].empty()) of[l] = ++n;
  }
  // Unnamed layers and numbers outside 1 to 64 fall back to position 1, so the result lies between
  // 1 and 64 whatever is passed.
  uint8_t operator()(int l) const { return l >= 1 && l <= 64 && of[l] != 0 ? of[l] : 1; }
};

// A stored view with its layer tables and current layer moved to the
// layers' positions in the file, so it shows the same layers read back.
TViewRecord ViewInLayerPositions(const TViewRecord& v, const TLayerPositions& layers) {
  TViewRecord out = v;
  // The copy still holds the old order. Without clearing, positions behind the last named layer
  // would keep the entries of layers that have moved forward.
  std::memset(out.LayerShown, 0, sizeof out.LayerShown);
  std::memset(out.SubLayerShown, 0, sizeof out.SubLayerShown);
  std::memset(out.SubLayerDisplayMode, 0, sizeof out.SubLayerDisplayMode);
  std::memset(out.ActiveSubLayer, 0, sizeof out.ActiveSubLayer);
  for (int l = 1; l <= 64; ++l) {
    if (layers.of[l] == 0) continue;
    // The view's tables count from 0 while layers and positions count from 1: layer 7 at position
    // 3 moves from index 6 to index 2.
    const int from = l - 1, to = layers.of[l] - 1;
    out.LayerShown[to] = v.LayerShown[from];
    std::memcpy(out.SubLayerShown[to], v.SubLayerShown[from], sizeof out.SubLayerShown[to]);
    out.SubLayerDisplayMode[to] = v.SubLayerDisplayMode[from];
    out.ActiveSubLayer[to] = v.ActiveSubLayer[from];
  }
  out.CurrentLayer = layers(v.CurrentLayer);
  return out;
}

// The attributes as a reader has them after the records so far; StateRecords compares each object
// with them and writes only what differs. Layer 0 is no valid position, so the first object other
// than a group end always gets its layer record.
struct TState {
  uint8_t fixed = 0;
  int32_t colour = -1;
  int layer = 0, sub = 0, pen = 127;
  int style = 127;  // the sign-extended byte last written
};

// The object's kind record (and its separator); false for kinds without one.
void KindRecord(platform::BinaryWriter& w, int32_t i) {
  const TObjectKind k = GetObjectKind(i);
  // The object's index within the pool of its own kind; it means nothing without the kind, so each
  // case below must read the pool that belongs to it.
  const auto slot = gRecordIndex[static_cast<std::size_t>(i)];
  switch (k) {
    case kKindLine: case kKindHatchLine: case kKindWallLine: case kKindWallOutline: {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      w.WriteU8(k == kKindLine ? 'L' : k == kKindHatchLine ? 'R' : k == kKindWallLine ? 'W' : 'O');
      for (double v : {x1, y1, x2, y2}) w.WriteDouble(v);
      return;
    }
    case kKindArc: {
      const tbogendaten& a = gArcPool[slot];
      const bool filled = Filled(a.Fill);
      // In this and the other fillable kinds a small letter announces a fill block and a capital
      // says there is none. The alpha byte after it is written in both cases.
      w.WriteU8(filled ? 'b' : 'B');
      for (double v : {a.CentreX, a.CentreY, a.Radius1, a.Radius2}) w.WriteDouble(v);
      w.WriteFloat(a.StartAngle);
      w.WriteFloat(a.EndAngle);
      w.WriteFloat(a.Rotation);
      if (filled) FillBlock(w, a.Fill);
      w.WriteU8(a.Fill.Alpha);
      return;
    }
    case kKindPolygon: case kKindSpline: {
      const Tpolygondaten& p = gPolygonPool[slot];
      const bool filled = Filled(p.Fill);
      w.WriteU8(k == kKindPolygon ? (filled ? 'f' : 'F') : (filled ? 'a' : 'A'));
      Points(w, p);
      if (filled) FillBlock(w, p.Fill);
      w.WriteU8(p.Fill.Alpha);
      return;
    }
    case kKindBezier: {
      const Tbezierdaten& b = gBezierPool[slot];
      const bool filled = Filled(b.Fill);
      w.WriteU8(filled ? 'k' : 'K');
      // In the order in which the curve keeps its points.
      for (double v : {b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3, b.X4, b.Y4}) w.WriteDouble(v);
      if (filled) FillBlock(w, b.Fill);
      w.WriteU8(b.Fill.Alpha);
      return;
    }
    case kKindGradient: {
      const Tpolygondaten& p = gPolygonPool[slot];
      w.WriteU8('V');
      // Points cannot be used here, because the type and the two colours stand between the count
      // and the coordinates.
      w.WriteU16(p.PointCount);
      // Takes off the offset of 150 or 50, the larger tested first: 152 gives 2, 53 gives 3, and 7
      // stays 7.
      const int type = p.GradientType >= 150 ? p.GradientType - 150 : p.GradientType >= 50 ? p.GradientType - 50
                                                                                             : p.GradientType;
      w.WriteU8(static_cast<uint8_t>(type));
      w.WriteI32(p.Colour);
      w.WriteI32(p.SecondColour);
      for (int q = 0; q < p.PointCount; ++q) {
        w.WriteDouble(p.X[static_cast<size_t>(q)]);
        w.WriteDouble(p.Y[static_cast<size_t>(q)]);
      }
      return;
    }
    case kKindDimension: {
      const tmessdaten& d = gDimensionPool[slot];
      uint8_t decimals = d.Style.Decimals;
      w.WriteU8('m');
      // Decimals of 5 and more are split over two records: 7 is written as 5 here and as 2 in the
      // 'M' record, while 3 is written as 0 and 3. The small 'm' record comes first and has its
      // own separator.
      w.WriteU8(decimals >= 5 ? 5 : 0);
      Separator(w);
      if (decimals >= 5) decimals = static_cast<uint8_t>(decimals - 5);
      w.WriteU8('M');
      for (double v : {d.X1, d.Y1, d.X2, d.Y2, d.X3, d.Y3, d.X4, d.Y4}) w.WriteDouble(v);
      w.WriteU8(d.DimKind);
      w.WriteDouble(d.TextX);
      w.WriteDouble(d.TextY);
      w.WriteShortString(d.ValueText);
      w.WriteU8(d.Style.Terminator);
      w.WriteU8(d.Style.TextPosition);
      w.WriteShortString(d.Style.FontName);
      w.WriteFloat(d.Style.TextHeight);
      w.WriteU8(decimals);
      w.WriteFloat(d.Style.TerminatorSize);
      w.WriteU8(d.Style.TerminatorPen);
      w.WriteFloat(d.Style.DimLineOverhang);
      w.WriteFloat(d.Style.ExtLineOverhang);
      w.WriteFloat(d.Style.ExtLineLength);
      return;
    }
    case kKindText: {
      const Ttextdaten& t = gTextPool[slot];
      w.WriteU8('T');
      w.WriteDouble(t.X);
      w.WriteDouble(t.Y);
      w.WriteFloat(t.Height);
      w.WriteFloat(t.SecondSize);
      w.WriteFloat(t.Angle);
      for (uint8_t b : {t.Bold, t.Italic, t.Underline, t.Style4, t.Style5, t.Style6}) w.WriteU8(b);
      w.WriteShortString(t.Text);
      w.WriteShortString(t.FontName);
      return;
    }
    case kKindFlowText: {
      const Tfliestextdaten& t = gFlowTextPool[slot];
      w.WriteU8('D');
      w.WriteDouble(t.X);
      w.WriteDouble(t.Y);
      w.WriteFloat(t.FontHeight);
      w.WriteFloat(t.BoxWidth);
      w.WriteFloat(t.Angle);
      WriteFlowTextLines(w, t);
      return;
    }
    case kKindGroupBegin: WriteGroupBeginRecord(w, gGroupPool[slot]); return;
    case kKindGroupEnd: w.WriteU8('Y'); return;
    case kKindMetafile: {
      const TMetafileRecord& m = gMetafilePool[slot];
      w.WriteU8('J');
      for (double v : {m.P1X, m.P1Y, m.P2X, m.P2Y}) w.WriteDouble(v);
      // The size stands before the raw bytes, so that a reader can find the end of the picture
      // whatever bytes it contains.
      w.WriteU32(static_cast<uint32_t>(m.Picture.size()));
      w.WriteBytes(m.Picture.data(), m.Picture.size());
      return;
    }
    case kKindRaster: {
      const TRasterRecord& r = gRasterPool[slot];
      w.WriteU8('I');
      // The last value is the y of the third point, whereas the metafile above takes both
      // coordinates from its second.
      for (double v : {r.P1X, r.P1Y, r.P2X, r.P3Y}) w.WriteDouble(v);
      w.WriteU32(static_cast<uint32_t>(r.Image.size()));
      w.WriteBytes(r.Image.data(), r.Image.size());
      return;
    }
    default: return;  // kinds 15 and 39 (and others) have no kind record
  }
}

// Must run before the object's KindRecord, as the attributes hold for the records after them.
// Three objects coloured 5, 5 and 9 give two 'C' records, before the first and the third.
void StateRecords(platform::BinaryWriter& w, TState& s, const TLayerPositions& layers, int32_t i) {
  const TObjectKind k = GetObjectKind(i);
  const uint8_t fixed = GetFixed(i);
  if (fixed != s.fixed) {
    w.WriteU8('N');
    w.WriteU8(fixed);
    s.fixed = fixed;
  }
  // A group end carries no attributes of its own. Leaving the state as it is lets the next object
  // be compared with what was really written last.
  if (k == kKindGroupEnd) return;
  int32_t colour = 0;
  GetObjectColour(i, colour);
  if (colour != s.colour) {
    w.WriteU8('C');
    w.WriteI32(colour);
    s.colour = colour;
  }
  // Compared as a position, not as a layer number, since the position is what the file holds.
  const uint8_t layer = layers(GetLayer(i));
  if (layer != s.layer) {
    w.WriteU8('H');
    w.WriteU8(layer);
    s.layer = layer;
  }
  if (GetSubLayer(i) != s.sub) {
    w.WriteU8('E');
    w.WriteU8(GetSubLayer(i));
    s.sub = GetSubLayer(i);
  }
  if (GetPen(i) != s.pen) {
    w.WriteU8('P');
    w.WriteU8(GetPen(i));
    s.pen = GetPen(i);
  }
  const int16_t style = GetLineStyle(i);
  if (style != s.style) {
    // Only the low byte goes into the file. The state keeps the byte as written, so a style
    // outside -128 to 127 differs from it every time and gets a record for each object.
    const int8_t low = static_cast<int8_t>(style & 0xFF);
    w.WriteU8('S');
    w.WriteI8(low);
    s.style = low;
  }
}

}  // namespace

// Builds the whole plan in memory in a fixed order: head, tables, views, title block, protection,
// palette, then the objects. Blocks without a letter are known by their place alone, so nothing
// may be moved or inserted among them. Returns whether the file could be written.
bool ExportPlaFile(const std::string& path) {
  platform::BinaryWriter w;
  // A string of length 6 padded with two zero bytes, nine bytes in all.
  const uint8_t tag[9] = {6, 'V', 'X', '1', '.', '0', '0', 0, 0};
  w.WriteBytes(tag, 9);
  w.WriteU16(2);
  w.WriteU8(gSheetFrameShown);
  w.WriteU16(static_cast<uint16_t>(gSheetWidth));
  w.WriteU16(static_cast<uint16_t>(gSheetHeight));
  w.WriteU8(24);
  // Pen widths are kept as whole numbers and written as a ten-thousandth: 2500 becomes 0.25.
  for (int p = 1; p <= 24; ++p) w.WriteDouble(gPenWidths[p] / 10000.0);
  // Without a preview not even a size is written; the separator then follows the pen widths
  // directly.
  if (gEmergencySave == 0) {
    const std::vector<uint8_t> preview = DrawingPreviewBitmap();
    if (!preview.empty()) {
      w.WriteU32(static_cast<uint32_t>(preview.size()));
      w.WriteBytes(preview.data(), preview.size());
    }
  }
  Separator(w);
  // The palette is spread over the file: 1 to 12 here, 13 to 30 behind the layers, and all 45 once
  // more in the 'c' record.
  for (int c = 1; c <= 12; ++c) w.WriteI32(gPaletteColours[c]);
  w.WriteU8(1);
  w.WriteU8(IsFreehandOverhangRelative() ? 1 : 0);
  w.WriteI32(static_cast<int32_t>(std::lround(GetFreehandDeflectionFactor())));
  w.WriteI32(static_cast<int32_t>(std::lround(GetFreehandDeflectionCount())));
  w.WriteDouble(GetFreehandOverhang());
  w.WriteU8(gFreehandFastDisplay != 0 ? 1 : 0);
  for (int k = 1; k <= 31; ++k) {
    w.WriteDouble(gDashTable[k].TotalLength);
    w.WriteDouble(gDashTable[k].DashCount);
    // The format keeps the first six of the twelve dash lengths.
    for (int d = 0; d < 6; ++d) w.WriteDouble(gDashTable[k].Dashes[d]);
  }
  Separator(w);
  for (int k = 1; k <= 20; ++k) w.WriteShortString(UserStyleNames[k]);
  Separator(w);
  w.WriteU8(gLayerDisplayMode);
  for (int l = 1; l <= 64; ++l) {
    // An empty name would be written as a single 0 byte, which is the mark that ends the list, so
    // unnamed layers have to be left out.
    if (gLayerNames[l].empty()) continue;
    w.WriteShortString(gLayerNames[l]);
    w.WriteU8(gLayerShown[l]);
    w.WriteDouble(gLayerScale[l]);
    w.WriteU8(gSubLayerDisplayMode[l]);
    w.WriteU8(gActiveSubLayer[l]);
    for (int s = 1; s <= 64; ++s) {
      if (gSubLayerNames[l][s].empty()) continue;
      w.WriteShortString(gSubLayerNames[l][s]);
      w.WriteU8(gSubLayerShown[l][s]);
    }
    // An empty name ends this layer's sub-layers; the one behind the loop ends the layer list
    // itself.
    w.WriteU8(0);
  }
  w.WriteU8(0);
  // Built from the same names as the list just written; from here on every layer number goes
  // through it.
  const TLayerPositions layers;
  w.WriteU8(layers(gCurrentLayer));
  w.WriteU8(gCurrentSubLayer);
  Separator(w);
  for (int c = 13; c <= 30; ++c) w.WriteI32(gPaletteColours[c]);
  w.WriteU8(gUnitIndex);
  w.WriteDouble(gUnitFactor);
  const TDimensionStyle& d = CurrentDimensionSettings;
  w.WriteU8(d.PlusMinusSign);
  w.WriteU8(d.ToleranceNotRaised);
  w.WriteU8(d.ApproxSign);
  w.WriteDouble(gDrawingScale);
  w.WriteU16(0);
  for (uint8_t s : {d.ShowUnit, d.ImperialDecimal, d.RadiusPrefixR, d.DiameterPrefixD, d.DiameterSymbol, d.DegreeSign})
    w.WriteU8(s);
  w.WriteU8(d.TerminatorPen);
  w.WriteFloat(d.DimLineOverhang);
  w.WriteFloat(d.ExtLineLength);
  w.WriteFloat(d.ExtLineOverhang);
  w.WriteFloat(d.TerminatorSize);
  w.WriteDouble(gDimAngleSymbolSize);
  w.WriteU8(d.DimLinePen);
  w.WriteFloat(d.TextHeight);
  w.WriteShortString(d.FontName);
  Separator(w);
  Host().SetStatusText("  Zeichnung speichern... ");
  Host().ShowFileProgress(0, 0);
  for (int v = 1; v <= 12; ++v) {
    // Only views with a name are written, each with its own letter, so none to twelve of these
    // records can follow.
    if (gViewNames[v].empty()) continue;
    w.WriteU8('Q');
    w.WriteShortString(gViewNames[v]);
    w.WriteU32(kViewRecordSize);
    const TViewRecord view = ViewInLayerPositions(gViews[v], layers);
    // The record's memory goes out as it is: any change to the fields or the layout of TViewRecord
    // changes the file format.
    w.WriteBytes(&view, kViewRecordSize);
    Separator(w);
  }
  w.WriteU8('p');
  // Only column 1 of the table is written, all 35 rows, empty ones included, since a row is known
  // by its place.
  for (int row = 0; row <= 34; ++row) w.WriteLongString(gTitleBlockTable[row][1]);
  Separator(w);
  w.WriteU8('U');
  // Runs over positions, not layers, and always writes 64 entries of 65 bytes each: the layer's
  // flag and those of its 64 sub-layers.
  for (int pos = 1; pos <= 64; ++pos) {
    int l = 0;
    // Looks up the layer at this position. With layers 1, 3 and 7 named, position 2 finds layer 3,
    // while position 4 finds none and gets zeros.
    for (int k = 1; k <= 64 && l == 0; ++k)
      if (layers.of[k] == pos) l = k;
    const uint8_t none[64] = {};
    w.WriteU8(l != 0 ? gLayerProtected[l] : 0);
    // Starts at index 1, because slot 0 of the table is no sub-layer of the file.
    w.WriteBytes(l != 0 ? &gSubLayerProtected[l][1] : none, 64);
  }
  Separator(w);
  w.WriteU8('c');
  w.WriteU8(45);
  for (int c = 1; c <= 45; ++c) w.WriteI32(gPaletteColours[c]);
  Separator(w);
  // Starts afresh with each export and must outlive the loop, as each object is compared with the
  // one written before it.
  TState state;
  int lastPercent = -1;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const int8_t created = GetCreatedStep(i);
    // Objects whose created step lies behind the current undo step are left out: at step 4 an
    // object created in step 5 gets no records.
    if (created >= 1 && created <= gCurrentUndoStep) {
      const int percent = static_cast<int>(std::lround(100.0 * i / gObjectCount));
      // Reports only when the whole percentage changes, so a large drawing does not call the host
      // for each object. The start value -1 lets 0 percent through.
      if (percent != lastPercent) {
        lastPercent = percent;
        Host().ShowFileProgress(percent, i);
      }
      StateRecords(w, state, layers, i);
      KindRecord(w, i);
    }
    // Stands outside the test on purpose: an object left out still leaves its separator, so each
    // object number has its place in the file.
    Separator(w);
  }
  w.WriteU8('Z');
  if (gInputPointGripsShown == 0) ComputeSelectionExtents();
  Host().SetStatusText("");
  Host().HideFileProgress();

  // The disk is touched only from here on, in a single write of the finished bytes.
  const auto bytes = w.Data();
  return platform::WriteFileOrReport(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ExportPlan(QWidget*) {
  platform::FileDialogRequest req;
  req.save = true;
  req.title = "Als Plan exportieren";
  req.filter = std::string("Plan (*.PLA)|*.PLA|") + kHrxFilter + "|*.HRX";
  std::string file;
  if (!platform::AskFileName(req, file)) return;
  // The extension of the chosen name picks the format, not the filter set in the dialog; upper
  // case makes ".pla" and ".PLA" the same.
  const std::string ext = QFileInfo(QString::fromStdString(file)).suffix().toUpper().toStdString();
  if (ext == "HRX")
    WriteHrxFile(file);
  else if (ext == "PLA")
    ExportPlaFile(file);
}
