// Attribute accessors (layer, sub-layer, pen, line style, colour, fill block,
// gradient attributes) with their dispatch on the object's kind, and the
// colour rules by which objects are shown: selection colour, own or pen
// colour, and grey for objects outside the current layer or sub-layer.
#include <cstdlib>

#include "state/commands.h"
#include "kernel/hatchnames.h"
#include "state/layers.h"
#include "state/editing.h"
#include "state/export.h"
#include "state/files.h"
#include "kernel/spatialindex.h"
#include "kernel/objectstore.h"
#include "kernel/recordvisit.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/window.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/pens.h"
#include "state/drawingmodes.h"

namespace {

// Kind groups served by the accessors.
bool IsAreaKind(TObjectKind k) { return k == kKindPolygon || k == kKindSpline; }  // "P"

// The kind is tested before the pool is asked, because gRecordIndex holds a slot in the pool of
// the object's own kind. Without the test the same slot number could fetch some other object's
// record. The record helpers below follow the same rule, and their callers take null as "not this
// kind".
TLineRecord* LineRecord(int32_t i) {
  return IsLineKind(gObjectKind[i]) ? gLinePool.Find(gRecordIndex[i]) : nullptr;
}
tbogendaten* ArcRecord(int32_t i) {
  return gObjectKind[i] == kKindArc ? gArcPool.Find(gRecordIndex[i]) : nullptr;
}
Tbezierdaten* BezierRecord(int32_t i) {
  return gObjectKind[i] == kKindBezier ? gBezierPool.Find(gRecordIndex[i]) : nullptr;
}
// Polygons and splines (not gradients).
Tpolygondaten* AreaRecord(int32_t i) {
  return IsAreaKind(gObjectKind[i]) ? gPolygonPool.Find(gRecordIndex[i]) : nullptr;
}
// Gradients lie in gPolygonPool beside polygons and splines but have their own helper. That keeps
// them out of FillBlock, GetPen and the transfer functions, which go through AreaRecord.
Tpolygondaten* GradientRecord(int32_t i) {
  return gObjectKind[i] == kKindGradient ? gPolygonPool.Find(gRecordIndex[i]) : nullptr;
}
tmessdaten* DimensionRecord(int32_t i) {
  return gObjectKind[i] == kKindDimension ? gDimensionPool.Find(gRecordIndex[i]) : nullptr;
}
Ttextdaten* TextRecord(int32_t i) {
  return gObjectKind[i] == kKindText ? gTextPool.Find(gRecordIndex[i]) : nullptr;
}
Tfliestextdaten* FlowTextRecord(int32_t i) {
  return gObjectKind[i] == kKindFlowText ? gFlowTextPool.Find(gRecordIndex[i]) : nullptr;
}


// The fill block of polygons, splines, arcs and Bézier curves.
TFillBlock* FillBlock(int32_t i) {
  // The pointer leads into the pool record itself, so a write through it changes the object.
  // Gradients, lines, texts and dimensions end at null.
  if (Tpolygondaten* r = AreaRecord(i)) return &r->Fill;
  if (tbogendaten* r = ArcRecord(i)) return &r->Fill;
  if (Tbezierdaten* r = BezierRecord(i)) return &r->Fill;
  return nullptr;
}

// The stored line style of lines, arcs, Bézier curves, polygons and splines.
bool StoredLineStyle(int32_t i, int16_t& style) {
  // When no branch matches, style keeps the value the caller gave it. GetLineStyle relies on this
  // for its default of 1.
  if (TLineRecord* r = LineRecord(i)) {
    style = r->LineStyle;
  } else if (tbogendaten* a = ArcRecord(i)) {
    style = a->LineStyle;
  } else if (Tbezierdaten* b = BezierRecord(i)) {
    style = b->LineStyle;
  } else if (Tpolygondaten* p = AreaRecord(i)) {
    style = p->LineStyle;
  } else {
    return false;
  }
  return true;
}

// Construction lines (styles 50..69) keep colour, pen and style when the
// selection's attributes change. Judged by the stored number.
bool IsConstructionLine(const TLineRecord& r) { return r.LineStyle >= 50 && r.LineStyle <= 69; }

// The object's own colour: line colour of lines, arcs, polygons, splines,
// gradients (first colour), Bézier curves and dimensions; text colour of
// texts and flow texts. Other kinds leave the colour alone.
void OwnColour(int32_t i, int32_t& colour) {
  // An object whose record is not found leaves colour untouched as well, so the caller must give
  // it a starting value.
  const int32_t slot = gRecordIndex[i];
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    if (auto* r = gLinePool.Find(slot)) colour = r->Colour;
  } else if (IsPolygonKind(kind)) {
    if (auto* r = gPolygonPool.Find(slot)) colour = r->Colour;
  } else if (kind == kKindArc) {
    if (auto* r = gArcPool.Find(slot)) colour = r->Colour;
  } else if (kind == kKindBezier) {
    if (auto* r = gBezierPool.Find(slot)) colour = r->Colour;
  } else if (kind == kKindText) {
    if (auto* r = gTextPool.Find(slot)) colour = r->Colour;
  } else if (kind == kKindFlowText) {
    if (auto* r = gFlowTextPool.Find(slot)) colour = r->TextColour;
  } else if (kind == kKindDimension) {
    if (auto* r = gDimensionPool.Find(slot)) colour = r->Colour;
  }
}

// The red byte is the lowest, so 0x0000FF is red and 0xFF0000 is blue. Callers check that
// gSelectionColourChoice is at most 2 before indexing; with a larger choice selected objects keep
// their ordinary colours.
constexpr int32_t kSelectionColours[3] = {0x0000FF, 0x008000, 0xFF0000};  // red, green, blue

// Selected, or marked while marked objects count as selected.
bool ShownAsSelected(int32_t i) {
  return gSelected[i] != 0 || (gPartialMarking == 1 && gMarked[i] != 0);
}

// Own colours (else the pen's colour) while pen widths and colours are shown,
// and in drawing mode 120 outside the main window's redraws.
bool OwnColoursShown() {
  return gShowPenWidthsAndColours == 1 ||
         (gDrawingMode == kModeDoubleClick && gMainWindowDrawing == 0);
}

void PenColour(int32_t i, int32_t& colour) {
  // GetPen gives 1 for kinds without a pen, so texts take the colour of pen 1 here. With a pen
  // above 24 the colour stays as it was passed in.
  const uint8_t pen = GetPen(i);
  if (pen <= 24) colour = gPenColours[pen];
}

bool LayerHasSubLayers(uint8_t layer) {
  // A layer counts as divided once entry 2 of its sub-layer names is filled. The bound is tested
  // first, so that a layer number above 64 does not index the table.
  return layer <= 64 && !gSubLayerNames[layer][2].empty();
}

// Grey for the lines and texts of inactive layers and sub-layers.
bool GreyForLines(int32_t i) {
  if (!(gGreyInactiveLayers == 1 || gGreyInactiveSubLayers == 1)) return false;
  // Printing and DXF export keep the real colours, whatever the two greying switches say.
  if (gPrinting != 0 || gDxfExportMode != 0) return false;
  const uint8_t layer = GetLayer(i);
  const uint8_t subLayer = GetSubLayer(i);
  if (layer != gCurrentLayer && gGreyInactiveLayers == 1) return true;
  if (LayerHasSubLayers(layer)) {
    // On another layer the object is compared with that layer's own active sub-layer, on the
    // current layer with gCurrentSubLayer. Example: the current layer is 3 and only sub-layer
    // greying is on. An object on layer 5, sub-layer 1, turns grey if gActiveSubLayer[5] is 2,
    // while one on sub-layer 2 keeps its colour.
    if (layer != gCurrentLayer && subLayer != gActiveSubLayer[layer] && gGreyInactiveSubLayers == 1)
      return true;
    if (layer == gCurrentLayer && subLayer != gCurrentSubLayer && gGreyInactiveSubLayers == 1)
      return true;
  }
  return false;
}

// Grey for fills and gradients: not while printing; another layer with
// sub-layers is grey whatever its active sub-layer.
bool GreyForFills(int32_t i) {
  if (!(gGreyInactiveLayers == 1 || gGreyInactiveSubLayers == 1)) return false;
  if (gPrinting != 0) return false;
  const uint8_t layer = GetLayer(i);
  const uint8_t subLayer = GetSubLayer(i);
  if (layer != gCurrentLayer && gGreyInactiveLayers == 1) return true;
  if (LayerHasSubLayers(layer)) {
    if (layer != gCurrentLayer && gGreyInactiveSubLayers == 1) return true;
    if (layer == gCurrentLayer && subLayer != gCurrentSubLayer && gGreyInactiveSubLayers == 1)
      return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Layer and sub-layer

uint8_t GetLayer(int32_t i) {
  uint8_t layer = gCurrentLayer;
  // The current layer stands in when no record is visited, so such an object is not greyed as
  // lying on another layer. A stored 0 is read as layer 1.
  VisitRecord(i, [&](auto& r) { layer = r.Layer; });
  return layer == 0 ? 1 : layer;
}

uint8_t GetSubLayer(int32_t i) {
  uint8_t subLayer = gCurrentSubLayer;
  VisitRecord(i, [&](auto& r) { subLayer = r.SubLayer; });
  return subLayer == 0 ? 1 : subLayer;
}

void SetLayer(int32_t i, uint8_t layer) {
  // The number is stored as given, without a range check; a 0 written here reads back as 1 through
  // GetLayer.
  VisitRecord(i, [&](auto& r) { r.Layer = layer; });
}

void SetObjectSubLayer(int32_t i, uint8_t subLayer) {
  if (gObjectCount <= 0) return;
  VisitRecord(i, [&](auto& r) { r.SubLayer = subLayer; });
}

// ---------------------------------------------------------------------------
// Line style and pen

bool LineStylesRenumbered() { return gUndoCopyMade == 1 && gRendererDrawing == 0; }

int16_t GetLineStyle(int32_t i) {
  int16_t style = 1;
  StoredLineStyle(i, style);
  // The result can differ from the stored number, since LineStyleAsListed may renumber it. Code
  // that needs the stored number must go through StoredLineStyle or the record.
  return LineStyleAsListed(style, LineStylesRenumbered());
}

bool IsConstructionLineStyle(int32_t i) {
  // This tests the number as listed, whereas TransferPen, TransferLineStyle and TransferColour
  // test the stored one through IsConstructionLine. The two answers need not agree while styles
  // are renumbered.
  const int16_t style = GetLineStyle(i);
  return style >= 50 && style <= 69;
}

uint8_t GetPen(int32_t i) {
  if (TLineRecord* r = LineRecord(i)) return r->Pen;
  if (tbogendaten* r = ArcRecord(i)) return r->Pen;
  if (Tbezierdaten* r = BezierRecord(i)) return r->Pen;
  if (Tpolygondaten* r = AreaRecord(i)) return r->Pen;
  // A dimension has several pens; the one of its dimension line stands for the whole object.
  // TransferPen has no branch for dimensions, so it leaves this pen alone.
  if (tmessdaten* r = DimensionRecord(i)) return r->Style.DimLinePen;
  return 1;
}

void TransferPen(int32_t i, uint8_t pen) {
  if (gObjectCount <= 0) return;
  if (TLineRecord* r = LineRecord(i)) {
    if (!IsConstructionLine(*r)) r->Pen = pen;
  } else if (tbogendaten* a = ArcRecord(i)) {
    // Pens from 128 upwards stay as they are on arcs, areas and Bézier curves. Lines are held back
    // by their construction style instead.
    if (a->Pen < 128) a->Pen = pen;
  } else if (Tpolygondaten* p = AreaRecord(i)) {
    if (p->Pen < 128) p->Pen = pen;
  } else if (Tbezierdaten* b = BezierRecord(i)) {
    if (b->Pen < 128) b->Pen = pen;
  }
}

void TransferLineStyle(int32_t i, int16_t style) {
  if (gObjectCount <= 0) return;
  // Closed shapes keep a filled style, except in drawing modes 120 and 140.
  const bool anyStyle = gDrawingMode == kModeDoubleClick || gDrawingMode == kModeTransferAttributes;
  if (TLineRecord* r = LineRecord(i)) {
    // A negative style is dropped for lines, while the shapes below store it as passed.
    if (!IsConstructionLine(*r) && style >= 0) r->LineStyle = style;
  } else if (tbogendaten* a = ArcRecord(i)) {
    if (a->LineStyle >= 1 || anyStyle) a->LineStyle = style;
  } else if (Tpolygondaten* p = AreaRecord(i)) {
    if (p->LineStyle >= 1 || anyStyle) p->LineStyle = style;
  } else if (Tbezierdaten* b = BezierRecord(i)) {
    if (b->LineStyle >= 1 || anyStyle) b->LineStyle = style;
  }
  // A line may have become an infinite construction line.
  NoteObjectGeometryChanged(i);
}

// ---------------------------------------------------------------------------
// Colour

void GetObjectColour(int32_t i, int32_t& colour) {
  // The colour fetched here is the stored one, so the flag must not keep a 1 from an earlier
  // GetDisplayColour call.
  gSelectionColourUsed = 0;
  OwnColour(i, colour);
}

void TransferColour(int32_t i, int32_t colour) {
  if (TLineRecord* r = LineRecord(i)) {
    // Construction lines keep their colour, also when the call comes through SetObjectColour.
    // Gradients match no branch here, although OwnColour reads their first colour;
    // SetGradientColours writes them.
    if (!IsConstructionLine(*r)) r->Colour = colour;
  } else if (tbogendaten* a = ArcRecord(i)) {
    a->Colour = colour;
  } else if (Tpolygondaten* p = AreaRecord(i)) {
    p->Colour = colour;
  } else if (Tbezierdaten* b = BezierRecord(i)) {
    b->Colour = colour;
  } else if (Ttextdaten* t = TextRecord(i)) {
    t->Colour = colour;
  } else if (Tfliestextdaten* f = FlowTextRecord(i)) {
    f->TextColour = colour;
  } else if (tmessdaten* d = DimensionRecord(i)) {
    d->Colour = colour;
  }
}

void SetObjectColour(int32_t i, int32_t colour) {
  if (gObjectCount <= 0) return;
  TransferColour(i, colour);
}

// ---------------------------------------------------------------------------
// Fill block

void SetHatchName(int32_t i, const std::string& name) {
  TFillBlock* fill = FillBlock(i);
  if (!fill) return;
  // The drawing's list gets the name as stored in the record, after conversion, so that the two
  // entries match.
  fill->HatchName = clrschraffurbezeichnung(name);
  AddDrawingHatchName(fill->HatchName);
}

std::string HatchNameWithoutCode(const std::string& name) {
  // The bracket only decides whether to cut; the cut itself is the last ten characters.
  // "Stone(1234).hat" has 15 characters and becomes "Stone". A name without a bracket, or starting
  // with one, is returned whole, and a bracketed name of ten characters or fewer, such as
  // "A(1).hat", becomes empty.
  const auto bracket = name.find('(');
  if (bracket == std::string::npos || bracket == 0) return name;
  return name.size() > 10 ? name.substr(0, name.size() - 10) : std::string();
}

void GetHatchName(int32_t i, std::string& name) {
  TFillBlock* fill = FillBlock(i);
  // The caller's name survives when the object has no fill block, so it should be set beforehand.
  if (!fill) return;
  name = fill->HatchName;
  // Exports drop the bracketed suffix of user hatch files with the extension.
  if (gExportRunning == 1) name = HatchNameWithoutCode(name);
}

void SetHatchAngle(int32_t i, float angle) {
  if (TFillBlock* fill = FillBlock(i)) fill->HatchAngle = angle;
}

void GetHatchAngle(int32_t i, float& angle) {
  if (TFillBlock* fill = FillBlock(i)) angle = fill->HatchAngle;
}

void SetOutlineFlag(int32_t i, uint8_t flag) {
  if (TFillBlock* fill = FillBlock(i)) fill->Outline = flag;
}

uint8_t GetOutlineFlag(int32_t i) {
  TFillBlock* fill = FillBlock(i);
  // 0 stands both for a cleared flag and for an object without a fill block.
  return fill ? fill->Outline : 0;
}

void SetFillColour(int32_t i, int32_t colour) {
  if (TFillBlock* fill = FillBlock(i)) fill->FillColour = colour;
}

int32_t GetFillColour(int32_t i) {
  TFillBlock* fill = FillBlock(i);
  return fill ? fill->FillColour : 0;
}

void SetTexture(int32_t i, int16_t number, uint8_t size, int16_t rotation) {
  TFillBlock* fill = FillBlock(i);
  if (!fill) return;
  // A negative number and a size of 0 mean "keep the stored value". The rotation has no such mark
  // and is overwritten on each call.
  if (number >= 0) fill->TextureNumber = number;
  if (size > 0) fill->TextureSize = size;
  fill->TextureRotation = rotation;
}

void GetTexture(int32_t i, int16_t& number, uint8_t& size, int16_t& rotation) {
  TFillBlock* fill = FillBlock(i);
  if (!fill) return;
  number = fill->TextureNumber;
  // A stored size of 0 reads as 100. SetTexture does not write a 0, so this covers blocks whose
  // size was not set through it.
  size = fill->TextureSize == 0 ? 100 : fill->TextureSize;
  rotation = fill->TextureRotation;
}

void SetTransparency(int32_t i, uint8_t alpha) {
  if (TFillBlock* fill = FillBlock(i)) {
    fill->Alpha = alpha;
  } else if (Tpolygondaten* g = GradientRecord(i)) {
    // FillBlock gives null for gradients, so their alpha needs this second path into the same kind
    // of block.
    g->Fill.Alpha = alpha;
  }
}

uint8_t GetTransparency(int32_t i) {
  if (TFillBlock* fill = FillBlock(i)) return fill->Alpha;
  if (Tpolygondaten* g = GradientRecord(i)) return g->Fill.Alpha;
  return 0;
}

// ---------------------------------------------------------------------------
// Gradients

void GetGradientColours(int32_t i, int32_t& colour1, int32_t& colour2) {
  // Flow texts carry two colours as well and share this accessor. For other kinds both arguments
  // keep the caller's values.
  if (Tpolygondaten* g = GradientRecord(i)) {
    colour1 = g->Colour;
    colour2 = g->SecondColour;
  } else if (Tfliestextdaten* f = FlowTextRecord(i)) {
    colour1 = f->TextColour;
    colour2 = f->SecondColour;
  }
}

void SetGradientColours(int32_t i, int32_t colour1, int32_t colour2) {
  if (Tpolygondaten* g = GradientRecord(i)) {
    g->Colour = colour1;
    g->SecondColour = colour2;
  } else if (Tfliestextdaten* f = FlowTextRecord(i)) {
    f->TextColour = colour1;
    f->SecondColour = colour2;
  }
}

void GetGradientType(int32_t i, uint8_t& type, uint8_t& hls, uint8_t& counterClockwise) {
  Tpolygondaten* g = GradientRecord(i);
  if (!g) return;
  const uint8_t b = g->GradientType;
  // One byte holds the type and both flags: 50 is added for hls and a further 100 for
  // counterClockwise. So 3 is plain type 3, 53 is type 3 with hls, and 153 has both. The larger
  // limit must be tested first, because 153 is also above 50.
  if (b > 150) {
    hls = 1;
    counterClockwise = 1;
    type = static_cast<uint8_t>(b - 150);
  } else if (b > 50) {
    hls = 1;
    counterClockwise = 0;
    type = static_cast<uint8_t>(b - 50);
  } else {
    hls = 0;
    counterClockwise = 0;
    type = b;
  }
}

void SetGradientType(int32_t i, uint8_t type, uint8_t hls, uint8_t counterClockwise) {
  Tpolygondaten* g = GradientRecord(i);
  if (!g) return;
  uint8_t code = type;
  // This is the reverse of GetGradientType. Types 1 to 50 come back unchanged; outside that range
  // the sums run into the neighbouring group. counterClockwise is stored only together with hls,
  // since the byte has no code for it alone.
  if (hls == 1) code = static_cast<uint8_t>(code + 50);
  if (hls == 1 && counterClockwise == 1) code = static_cast<uint8_t>(code + 100);
  g->GradientType = code;
}

// ---------------------------------------------------------------------------
// Display colours

void GetDisplayColour(int32_t i, int32_t& colour) {
  // Besides the colour, the call leaves two flags for its callers: gSelectionColourUsed and
  // gGreyedColourUsed. Both are set anew each time, so they describe the latest object asked
  // about.
  gGreyedColourUsed = 0;
  if (ShownAsSelected(i) && gDimensionLabelPicked == 0 && gDxfExportMode == 0 &&
      gSavingSymbol == 0 && gSelectionColourChoice <= 2) {
    colour = kSelectionColours[gSelectionColourChoice];
    gSelectionColourUsed = 1;
  } else {
    gSelectionColourUsed = 0;
    if (OwnColoursShown()) {
      OwnColour(i, colour);
    } else {
      PenColour(i, colour);
    }
    if (GreyForLines(i)) colour = kGreyColour;
    // The comparison is with the final colour, so an object whose own or pen colour equals
    // kGreyColour sets the flag too.
    if (colour == kGreyColour) gGreyedColourUsed = 1;
  }
  // The tool highlight comes last and so wins over selection colour and grey. The two flags keep
  // what was decided before it.
  if (gToolHighlightActive == 1) colour = gToolHighlightColour;
}

int32_t GetFillDisplayColour(int32_t i) {
  // The selection test is the same as in GetDisplayColour, but the flags and the tool highlight
  // are left out of it. Asking for a fill colour therefore does not disturb the flags of a
  // preceding GetDisplayColour.
  if (ShownAsSelected(i) && gDimensionLabelPicked == 0 && gDxfExportMode == 0 &&
      gSavingSymbol == 0 && gSelectionColourChoice <= 2)
    return kSelectionColours[gSelectionColourChoice];
  int32_t colour = 0;
  if (OwnColoursShown()) {
    // Without a fill block the colour stays 0, unless greying replaces it below.
    if (TFillBlock* fill = FillBlock(i)) colour = fill->FillColour;
  } else {
    PenColour(i, colour);
  }
  if (GreyForFills(i)) colour = kGreyColour;
  return colour;
}

void GetGradientDisplayColours(int32_t i, int32_t& colour1, int32_t& colour2) {
  if (ShownAsSelected(i) && gDimensionLabelPicked == 0 && gSelectionColourChoice <= 2) {
    // Both ends get the same colour, so a selected gradient shows as one even area.
    colour1 = kSelectionColours[gSelectionColourChoice];
    colour2 = colour1;
    return;
  }
  // Gradients show their own two colours even while other objects show pen colours;
  // OwnColoursShown is not asked.
  GetGradientColours(i, colour1, colour2);
  if (GreyForFills(i)) {
    colour1 = kGreyColour;
    colour2 = kGreyColour;
  }
}

void UpdateTransparencyNeeded(const std::function<bool(int32_t)>& shouldDraw) {
  // The flag is cleared before the early return, so it stays 0 while transparency is not shown.
  gTransparencyNeeded = 0;
  if (gShowTransparency != 1) return;
  // Few objects are transparent: that is asked first, and only of those
  // whether they are drawn.
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const TObjectKind kind = gObjectKind[i];
    bool transparent = false;
    if (kind == kKindRaster || kind == kKindFill) {
      // These kinds keep a switch in the raster pool, where 1 means transparent. Other kinds hold
      // an alpha, and any value but 0 counts.
      if (TRasterRecord* r = gRasterPool.Find(gRecordIndex[i])) transparent = r->Transparency == 1;
    } else {
      transparent = GetTransparency(i) != 0;
    }
    // The first transparent object that is drawn settles the answer, so the search stops there.
    if (transparent && shouldDraw(i)) {
      gTransparencyNeeded = 1;
      return;
    }
  }
}
