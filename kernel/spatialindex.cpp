// The grid of the spatial index (see spatialindex.h for the design).
#include "kernel/spatialindex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "kernel/flagscan.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries_shapes.h"
#include "kernel/stepbytes.h"
#include "kernel/texts_store.h"
#include "kernel/trig.h"
#include "state/settings.h"
#include "state/view.h"

namespace {

// A box in float, rounded outward from the double coordinates, so that it
// always holds the exact box: 16 bytes per object.
struct TBox {
  float minX, minY, maxX, maxY;
};

// Where an object is found.
enum : uint8_t {
  kInGrid = 0,      // in the cells of its level as the grid was built
  kAdded = 1,       // in the cells added to since (taken up or measured anew)
  kEverywhere = 2,  // no box: every query takes it
  kMarker = 3,      // a group begin or end, or an entry that left the table
};

// Beyond this many objects changed in place the index is built anew.
constexpr std::size_t kChangedLimit = 65536;

// An object goes to the finest level of the grid on which it covers at most
// this many cells; every level has cells four times as wide and high as the
// one below, up to a single cell over the whole extent.
constexpr int64_t kMaxCellsPerObject = 16;
constexpr int kLevelShift = 2;

float FloatBelow(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}
float FloatAbove(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

struct TCells {
  int32_t x0, y0, x1, y1;
};

// One level: the cell lists of the build (in one array, with offsets) and
// the lists of the objects taken up since, by cell.
struct TLevel {
  int32_t nx = 1, ny = 1;
  std::vector<int32_t> cellStart;  // nx * ny + 1 offsets into cellItems
  std::vector<int32_t> cellItems;
  std::unordered_map<int64_t, std::vector<int32_t>> added;
};

// The levels of one kind of box. Dimensions and flow texts have their own:
// their labels and letters are drawn in whole pixels, so their reach grows
// with the zoom of the query.
struct TGrid {
  std::vector<TLevel> levels;
};

// Table entries start.. up to the next piece's start hold the objects of
// index numbers id, id + 1, ...; id 0: objects the index has not met.
struct TPiece {
  int64_t start;
  int64_t id;
};
// A piece of the map by index number: numbers id .. id + length - 1 lie at
// the entries from start on.
struct TPlace {
  int64_t id, start, length;
};

// What a dimension's label may add around its points, in heights of its
// font: its characters (the value's digits counted apart, since the scales
// and the unit of the drawing decide how many there are), the heights each
// of them may take along the label, and the text height of its font.
// Several dimensions' reaches merged are the reach of none wider than it.
struct TLabelReach {
  double perChar = 0.0;  // heights along the label per character
  double chars = 0.0;    // characters besides the value's digits, each at most a height wide
  double value = 0.0;    // the largest number the value is written from, before scaling
  double decimals = 0.0;
  bool unit = false;     // the unit's name follows the value
  float height = 0.0f;   // text height (the larger of the value's and the tolerances')
  void Merge(const TLabelReach& o) {
    perChar = std::max(perChar, o.perChar);
    chars = std::max(chars, o.chars);
    value = std::max(value, o.value);
    decimals = std::max(decimals, o.decimals);
    unit = unit || o.unit;
    height = std::max(height, o.height);
  }
  bool Holds(const TLabelReach& o) const {
    return perChar >= o.perChar && chars >= o.chars && value >= o.value && decimals >= o.decimals &&
           (unit || !o.unit) && height >= o.height;
  }
};

struct TExtent {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  void Add(double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  void Add(const TBox& b) {
    Add(b.minX, b.minY);
    Add(b.maxX, b.maxY);
  }
  void AddCircle(double cx, double cy, double r) {
    Add(cx - r, cy - r);
    Add(cx + r, cy + r);
  }
  void Grow(double d) {
    minX -= d, minY -= d;
    maxX += d, maxY += d;
  }
  // A box of finite numbers (a NaN point makes the whole box unknown).
  bool Finite() const {
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
  }
};

struct TIndex {
  bool valid = false;
  // The objects the index knows by their index numbers 1..idCount: a box and
  // a place each, and the numbers in the cell lists. A number stays with its
  // object while the object moves in the table.
  int32_t idCount = 0;
  int32_t knownTotal = 0;  // the table's entries at the last query
  std::vector<TBox> boxes;
  std::vector<uint8_t> where;
  TExtent extent;  // holds every box of the first grid; grows until the next build
  TGrid grids[2];  // [0] every object with a box in world units, [1] dimensions and flow texts
  std::vector<int32_t> everywhereIds;  // may hold objects that have a box by now, or left
  std::vector<int32_t> markerIds;
  std::vector<int32_t> markers;  // the group markers' entries, ascending, at the last query
  std::vector<int32_t> changed;  // index numbers of objects changed since the last query
  // Which index number each table entry holds: a few runs after a few moves
  // of entries, followed at a cost by the runs, not by the entries. The last
  // piece, of id 0, runs to the end. After many moves the map is kept as
  // one number per entry in `origin` instead (`materialized`), and the next
  // query renumbers the whole index in one pass.
  std::vector<TPiece> pieces;
  std::vector<TPlace> byId;  // the pieces with numbers, by number, as of the last query
  std::vector<TPlace> spareById;
  std::vector<TPiece> sparePieces;
  bool materialized = false;
  std::vector<int32_t> origin;
  bool moved = false;  // entries moved since the last query
  // Kept between the renumberings, so that they meet no fresh memory.
  std::vector<int32_t> renumber;
  std::vector<TBox> spareBoxes;
  std::vector<uint8_t> spareWhere;
  double x0 = 0, y0 = 0, invW = 1, invH = 1;
  int32_t nx = 1, ny = 1;
  std::size_t addedCount = 0;  // entries put into the added lists since the build
  int32_t gridCount = 0;       // objects in the grids when they were built
  // What the boxes of the second grid may grow by: pixels (the flow texts'
  // letters, the dimensions' pens), the labels of the dimensions drawn at
  // any zoom, and those of the dimensions whose labels the zoom may leave out.
  double pixels = 0.0;
  TLabelReach labels;
  TLabelReach hidingLabels;
  int64_t builds = 0;
  // Whether every number in the cell lists of the build still stands for an
  // object filed there as the grid was built (none measured anew, none gone),
  // so that a query takes the cells wholly inside it without reading where[].
  bool cellsCurrent = false;
};

TIndex& Index() {
  static TIndex index;
  return index;
}

int GridOf(TObjectKind k) { return k == kKindDimension || k == kKindFlowText ? 1 : 0; }

// What the terminators' and lines' pens and rounding add to a dimension's
// box in pixels, besides its label.
constexpr double kUnlabelledPixels = 16.0;

// The pixels an arc-length dimension's arc may lie off the arc of its
// stored points: the painter finds the centre where the two lines meet as
// rounded to pixels, which turns each line by about two pixels over its
// length and moves the point where they meet by that over the sine of their
// angle, and the arc's radius with it. Infinite for lines near parallel,
// whose rounded lines may meet anywhere.
double ArcShiftPixels(const tmessdaten& r, const queries::DimensionArc& arc) {
  const double ax = r.X2 - r.X1, ay = r.Y2 - r.Y1, bx = r.X4 - r.X3, by = r.Y4 - r.Y3;
  const double l1 = std::hypot(ax, ay), l2 = std::hypot(bx, by);
  const double sine = std::fabs(ax * by - ay * bx) / (l1 * l2);
  const double shift = 2.0 * (2.0 + std::hypot(r.X1 - arc.cx, r.Y1 - arc.cy) / l1 +
                              std::hypot(r.X3 - arc.cx, r.Y3 - arc.cy) / l2) / sine;
  return 2.0 * shift <= 64.0 ? 2.0 * shift : std::numeric_limits<double>::infinity();
}

// The pixels dimension r's box grows by besides its label.
double DimensionPixels(const tmessdaten& r) {
  if (r.DimKind != 11) return kUnlabelledPixels;
  queries::DimensionArc arc;
  arc.LoadArcLength(r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3, r.X4, r.Y4);
  return kUnlabelledPixels + ArcShiftPixels(r, arc);
}

// The reach of a dimension without its label: its definition points, the
// manual text place, the arcs of kinds 10, 11 and 14, widened by what its
// extension lines, terminators and level symbol (drawn 6 units wide when
// its size is 0) can add, and by the unit that the gap in a dimension line
// for a label on it is wider than the label. `pixels` receives the pens'
// and the rounding's pixels on top (DimensionPixels); the label is added at
// the zoom of the query (LabelReachAt). An arc-length dimension whose arc
// may lie anywhere has no box.
bool DimensionReach(int32_t slot, TExtent& e, double& pixels) {
  const tmessdaten* r = gDimensionPool.Find(slot);
  if (!r) return false;
  const bool manualText = r->TextX != 0.0 || r->TextY != 0.0;
  // The angle symbol stands at the text place, or at the view's origin without one.
  if (r->DimKind == 10 && !manualText) return false;
  e.Add(r->X1, r->Y1);
  e.Add(r->X2, r->Y2);
  e.Add(r->X3, r->Y3);
  e.Add(r->X4, r->Y4);
  if (manualText) e.Add(r->TextX, r->TextY);
  queries::DimensionArc arc;
  if (r->DimKind == 10) {
    e.AddCircle(r->TextX, r->TextY, std::fabs(r->X4));
  } else if (r->DimKind == 11) {
    arc.LoadArcLength(r->X1, r->Y1, r->X2, r->Y2, r->X3, r->Y3, r->X4, r->Y4);
    e.AddCircle(arc.cx, arc.cy, arc.radius);
  } else if (r->DimKind == 14) {
    arc.LoadAngleArc(r->X1, r->Y1, r->X2, r->Y2, r->X3, r->Y3, r->X4, r->Y4);
    e.AddCircle(arc.cx, arc.cy, arc.radius);
  }
  const TDimensionStyle& w = r->Style;
  e.Grow(2.0 * (std::fabs(w.TerminatorSize) + std::fabs(w.DimLineOverhang) + std::fabs(w.ExtLineOverhang) +
                std::fabs(w.ExtLineLength) + std::max(std::fabs(w.LevelSymbolSize), 6.0)) +
         1.0);
  pixels = DimensionPixels(*r);
  return e.Finite() && std::isfinite(pixels);
}

// The reach of dimension r's label (see TLabelReach). Its characters: the
// value's sign, digits, separator and decimals (ValueChars), the prefixes
// and signs the style adds and the spaces between the texts, none wider
// than the font's height, and the style's texts and a typed value, whose
// letters are taken up to two heights wide; a typed number written anew
// takes at most 22 characters. Along its line the label reaches 1.1 widths
// from its place, 2.1 beside an angle symbol (it may start a width away);
// across, with its tolerances, 5 heights more.
TLabelReach LabelReachOf(const tmessdaten& r) {
  const TDimensionStyle& w = r.Style;
  TLabelReach l;
  l.perChar = r.DimKind == 10 ? 2.1 : 1.1;
  const int signs = (w.ApproxSign != 0) + (w.PrefixM != 0) + (w.DiameterSymbol != 0) + (w.DiameterPrefixD != 0) +
                    (w.RadiusPrefixR != 0) + (w.DegreeSign != 0) + (w.PlusMinusSign != 0);
  const std::size_t texts =
      w.TextBefore.size() + w.TextAfter.size() + w.UpperTolerance.size() + w.LowerTolerance.size();
  l.chars = 3.0 + signs + 2.0 * static_cast<double>(texts);
  if (!r.ValueText.empty()) l.chars += 2.0 * static_cast<double>(r.ValueText.size()) + 22.0;
  if (r.DimKind == 10 || r.DimKind == 14) {
    l.chars += 3.0;  // up to 360 degrees, whatever the scales
  } else if (r.DimKind == 11) {
    // The arc about the point where the two lines meet, or about the middle
    // of their ends where they do not, and the distance of P1 and P2.
    queries::DimensionArc arc;
    arc.LoadArcLength(r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3, r.X4, r.Y4);
    l.value = 2.0 * 3.14159265358979323846 * (std::hypot(r.X1 - arc.cx, r.Y1 - arc.cy) + std::hypot(r.X3 - r.X1, r.Y3 - r.Y1)) +
              std::hypot(r.X2 - r.X1, r.Y2 - r.Y1);
  } else {
    // A length, or a level from its reference.
    l.value = std::hypot(r.X2 - r.X1, r.Y2 - r.Y1) + std::fabs(w.LevelReference);
  }
  l.decimals = w.Decimals;
  l.unit = w.ShowUnit != 0;
  l.height = std::max(std::fabs(w.TextHeight), std::fabs(w.ToleranceTextHeight));
  return l;
}

// The most characters of a value written from a number up to l.value in
// the drawing's unit at the largest of its scales: sign, digits (at most 20:
// the value is rounded to a whole 64-bit number of ten-thousandths),
// separator and decimals, the feet, inches and fraction of an imperial
// length, and the unit's name.
double ValueChars(const TLabelReach& l) {
  double scale = std::max(1.0, std::fabs(gDrawingScale));
  for (const double s : gLayerScale) scale = std::max(scale, std::fabs(s));
  const double v = l.value * std::max(1.0, std::fabs(gUnitFactor)) * scale;
  const double digits = v < 10.0 ? 1.0 : std::min(20.0, std::floor(std::log10(v)) + 1.0);
  const double fraction = l.decimals == 4 || gUnitIndex >= 5 ? 12.0 : 0.0;
  const double unit = l.unit ? static_cast<double>(gUnitName.size()) + 1.0 : 0.0;
  return 2.0 + digits + std::min(l.decimals, 18.0) + fraction + unit;
}

// The world units label l reaches at u world units per pixel: its font is
// DimensionFontPixels high, at least one pixel.
double LabelReachAt(const TLabelReach& l, double u) {
  if (l.perChar == 0.0) return 0.0;
  return (l.perChar * (l.chars + ValueChars(l)) + 5.0) * DimensionFontPixels(l.height, u) * u;
}

// Whether a flow text's first line names a title-block field (every name
// starts with "$"): it then shows the field's value, the date or the
// cursor's coordinates, whose width no record tells.
bool NamesField(const Tfliestextdaten& r) {
  if (r.LineCount < 1) return false;
  bool field = false;
  r.Lines.Visit(1, [&](std::string_view line, std::string_view) { field = !line.empty() && line[0] == '$'; });
  return field;
}

// The characters of a flow text's longest line.
std::size_t LongestLine(const Tfliestextdaten& r) {
  std::size_t chars = 0;
  r.Lines.Visit(r.LineCount, [&](std::string_view line, std::string_view) {
    // Characters, not bytes: the bytes that do not continue a UTF-8 sequence.
    std::size_t n = 0;
    for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    chars = std::max(chars, n);
  });
  return chars;
}

// The pixels a flow text's box grows by: each run of letters of one style
// starts at a position rounded to pixels, and a shadow takes at least two
// pixels.
double FlowTextPixels(const Tfliestextdaten& r) { return static_cast<double>(LongestLine(r)) + 8.0; }

// The reach of a flow text that names no field: the box of a rectangle
// about its origin, turned by the text's angle, that holds every line. A line
// starts up to its own length before the origin (right or centred in a box
// narrower than the line) and ends at most that length or the box width
// beyond it; no letter is taken wider than two letter heights (1.38 times
// the font height), the lines follow each other at 1.1 heights times the
// spacing, and raised or lowered letters and descenders reach two heights
// below the last line; the rectangle reaches as far on the other side of
// the origin, both along and across the lines. A shadow moves the letters by
// the font height times its depth in percent, in any direction. (A box about
// the circle through the rectangle's corners, as before, made a short text's
// box many times larger than the text: a window selection judged every flow
// text for a long way around it.)
bool FlowTextReach(int32_t slot, TExtent& e, double& pixels) {
  const Tfliestextdaten* r = gFlowTextPool.Find(slot);
  if (!r || NamesField(*r)) return false;
  const double h = 1.38 * std::fabs(static_cast<double>(r->FontHeight));
  const double spacing = r->LineSpacing == 0 ? 100.0 : r->LineSpacing;
  const double along = std::max(std::fabs(static_cast<double>(r->BoxWidth)),
                                2.0 * h * static_cast<double>(LongestLine(*r)));
  const double across = (1.1 * r->LineCount * spacing / 100.0 + 2.0) * h;
  const double shadow = std::fabs(static_cast<double>(r->FontHeight)) * r->Depth3D / 100.0;
  double sine = 0, cosine = 0;
  SinAndCosDeg(r->Angle, sine, cosine);
  if (sine == 0 && cosine == 0) {
    // An angle that is no number: at any angle.
    e.AddCircle(r->X, r->Y, along + across + shadow);
  } else {
    const double s = std::fabs(sine), c = std::fabs(cosine);
    const double halfX = along * c + across * s + shadow, halfY = along * s + across * c + shadow;
    e.Add(r->X - halfX, r->Y - halfY);
    e.Add(r->X + halfX, r->Y + halfY);
  }
  pixels = FlowTextPixels(*r);
  return e.Finite() && std::isfinite(pixels);
}

// Whether dimension r's label may be left out at some zoom (see
// LinearLabelHidden); it then reaches no further than its lines. A label
// on the dimension line is kept out of: the line's gap follows the label's
// width even where the label is not drawn.
bool LabelMayHide(const tmessdaten& r) {
  return r.DimKind <= 6 && r.Style.TextPosition != 1 && r.Style.UpperTolerance.empty() &&
         r.Style.LowerTolerance.empty();
}

// The world units the box of object i in the second grid grows by at the
// zoom of the query (see DimensionReach and FlowTextReach).
double Growth(int32_t i) {
  const double u = std::fabs(gZoom);
  if (gObjectKind[i] == kKindFlowText) {
    const Tfliestextdaten* r = gFlowTextPool.Find(gRecordIndex[i]);
    return r ? FlowTextPixels(*r) * u : 0.0;
  }
  const tmessdaten* r = gDimensionPool.Find(gRecordIndex[i]);
  if (!r) return 0.0;
  const bool hidden = LabelMayHide(*r) && LinearLabelHidden(r->DimKind, r->Style, u);
  return DimensionPixels(*r) * u + (hidden ? 0.0 : LabelReachAt(LabelReachOf(*r), u));
}

// The box of object i; false when it has none known ahead. `pixels` is what
// it grows by in pixels at the zoom of a query (dimensions and flow texts;
// a dimension's label comes on top, see Growth).
// A placed picture (raster image, fill or metafile record, or none): its
// three stored corners and the fourth they imply.
template <class TRecord>
bool PlacementReach(const TRecord* r, TExtent& e) {
  if (!r) return false;
  e.Add(r->P1X, r->P1Y);
  e.Add(r->P2X, r->P2Y);
  e.Add(r->P3X, r->P3Y);
  e.Add(r->P2X + r->P3X - r->P1X, r->P2Y + r->P3Y - r->P1Y);
  return e.Finite();
}

bool ComputeReach(int32_t i, TExtent& e, double& pixels) {
  pixels = 0.0;
  const TObjectKind kind = gObjectKind[i];
  const int32_t slot = gRecordIndex[i];
  if (IsLineKind(kind)) {
    const TLineRecord* r = gLinePool.Find(slot);
    // Construction lines of styles 60..69 run across the whole drawing area.
    if (!r || (r->LineStyle >= 60 && r->LineStyle <= 69)) return false;
    e.Add(r->X1, r->Y1);
    e.Add(r->X2, r->Y2);
    return e.Finite();
  }
  switch (kind) {
    case kKindArc: {
      const tbogendaten* r = gArcPool.Find(slot);
      if (!r) return false;
      // Every point of an arc or turned ellipse lies within its larger radius.
      e.AddCircle(r->CentreX, r->CentreY, std::max(std::fabs(r->Radius1), std::fabs(r->Radius2)));
      return e.Finite();
    }
    case kKindPolygon:
    case kKindGradient:
    case kKindSpline: {
      const Tpolygondaten* r = gPolygonPool.Find(slot);
      if (!r) return false;
      // A spline through its points may swing out of their box.
      if (kind == kKindSpline && r->SplineMode != 0) return false;
      const std::size_t stored = std::min(r->X.size(), r->Y.size());
      // Every point list the table hands out: the counted points (missing
      // ones read as 0) and, for gradients, the path points stored behind them.
      std::size_t count = r->PointCount;
      if (kind == kKindGradient) count = std::max(count, stored);
      for (std::size_t k = 0; k < count; ++k) {
        if (k < stored)
          e.Add(r->X[k], r->Y[k]);
        else
          e.Add(0.0, 0.0);
      }
      if (count == 0) e.Add(0.0, 0.0);
      return e.Finite();
    }
    case kKindBezier: {
      const Tbezierdaten* r = gBezierPool.Find(slot);
      if (!r) return false;
      // The curve lies within the hull of its four points.
      e.Add(r->X1, r->Y1);
      e.Add(r->X2, r->Y2);
      e.Add(r->X3, r->Y3);
      e.Add(r->X4, r->Y4);
      return e.Finite();
    }
    case kKindRaster:
    case kKindFill:
      return PlacementReach(gRasterPool.Find(slot), e);
    case kKindMetafile:
      return PlacementReach(gMetafilePool.Find(slot), e);
    case kKindText: {
      const Ttextdaten* r = gTextPool.Find(slot);
      if (!r) return false;
      // The box the queries test, measured once and kept, and the height of
      // the text around it for the glyphs that reach beyond it when drawn.
      // That box is measured in a font of the letters' cell rounded to whole
      // units (ComputeTextBox), the letters are drawn at the cell itself: a
      // small text is drawn up to half a unit of cell larger, and the box
      // grows by that share of its sides.
      const double cell = std::fabs(static_cast<double>(r->Height) * 1.38);
      const double measured = std::fabs(TextBoxMeasuringCell(r->Height));
      if (!(measured > 0)) return false;  // measured in no font of its own
      double x[4], y[4];
      queries::TextBoxCorners(i, x, y);
      for (int k = 0; k < 4; ++k) e.Add(x[k], y[k]);
      const double side = std::max(std::hypot(x[1] - x[0], y[1] - y[0]), std::hypot(x[2] - x[1], y[2] - y[1]));
      e.Grow(std::fabs(static_cast<double>(r->Height)) + side * std::max(0.0, cell / measured - 1.0));
      return e.Finite();
    }
    case kKindDimension:
      return DimensionReach(slot, e, pixels);
    case kKindFlowText:
      return FlowTextReach(slot, e, pixels);
    default:
      // Kinds without geometry.
      return false;
  }
}

TBox ToBox(const TExtent& e) {
  return {FloatBelow(e.minX), FloatBelow(e.minY), FloatAbove(e.maxX), FloatAbove(e.maxY)};
}

bool SameBox(const TBox& a, const TBox& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Meets(const TBox& b, const TBox& q) {
  return b.minX <= q.maxX && b.maxX >= q.minX && b.minY <= q.maxY && b.maxY >= q.minY;
}

// The cell of the finest level holding v, kept within the grid.
int32_t CellX(const TIndex& x, double v) {
  const double c = std::floor((v - x.x0) * x.invW);
  if (!(c > 0)) return 0;
  return c >= x.nx - 1 ? x.nx - 1 : static_cast<int32_t>(c);
}
int32_t CellY(const TIndex& x, double v) {
  const double c = std::floor((v - x.y0) * x.invH);
  if (!(c > 0)) return 0;
  return c >= x.ny - 1 ? x.ny - 1 : static_cast<int32_t>(c);
}

// The cells of the finest level a box covers.
TCells CellsOf(const TIndex& x, const TBox& b) {
  return {CellX(x, b.minX), CellY(x, b.minY), CellX(x, b.maxX), CellY(x, b.maxY)};
}
TCells AtLevel(const TCells& c, int level) {
  const int s = kLevelShift * level;
  return {c.x0 >> s, c.y0 >> s, c.x1 >> s, c.y1 >> s};
}
int64_t Span(const TCells& c) { return int64_t{c.x1 - c.x0 + 1} * (c.y1 - c.y0 + 1); }

// The finest level on which the box covers few enough cells.
int LevelOf(const TIndex& x, const TGrid& g, const TBox& b, TCells& cells) {
  const TCells fine = CellsOf(x, b);
  const int top = static_cast<int>(g.levels.size()) - 1;
  for (int level = 0;; ++level) {
    cells = AtLevel(fine, level);
    if (level == top || Span(cells) <= kMaxCellsPerObject) return level;
  }
}

// Measures object i and files its class (not its cells).
uint8_t Classify(int32_t i, TBox& box, double& pixels) {
  pixels = 0.0;
  if (IsGroupMarker(gObjectKind[i])) return kMarker;
  TExtent e;
  if (!ComputeReach(i, e, pixels)) return kEverywhere;
  box = ToBox(e);
  return kAdded;
}

// Notes what the object at entry p of the second grid, measured to grow by
// `pixels` and by its label (a dimension), may grow by.
void NoteGrowth(TIndex& x, int32_t p, double pixels) {
  x.pixels = std::max(x.pixels, pixels);
  if (gObjectKind[p] != kKindDimension) return;
  if (const tmessdaten* r = gDimensionPool.Find(gRecordIndex[p]))
    (LabelMayHide(*r) ? x.hidingLabels : x.labels).Merge(LabelReachOf(*r));
}

// Whether the growth of the object at entry p of the second grid is noted.
bool GrowthNoted(const TIndex& x, int32_t p, double pixels) {
  if (pixels > x.pixels) return false;
  const tmessdaten* r = gObjectKind[p] == kKindDimension ? gDimensionPool.Find(gRecordIndex[p]) : nullptr;
  return !r || (LabelMayHide(*r) ? x.hidingLabels : x.labels).Holds(LabelReachOf(*r));
}

// The most world units a box of the second grid grows by at the zoom of a
// query: where no label that may be left out is drawn, those labels add
// nothing.
double GrowthAtZoom(const TIndex& x) {
  const double u = std::fabs(gZoom);
  const bool shown = DimensionFontPixels(x.hidingLabels.height, u) > 3;
  return x.pixels * u + std::max(LabelReachAt(x.labels, u), shown ? LabelReachAt(x.hidingLabels, u) : 0.0);
}

// Files the object of table entry p, index number id, measured into
// boxes[id], in the added lists of its cells.
void AddToCells(TIndex& x, int32_t p, int32_t id, double pixels) {
  const int gi = GridOf(gObjectKind[p]);
  if (gi == 0) x.extent.Add(x.boxes[static_cast<std::size_t>(id)]);
  if (gi == 1) NoteGrowth(x, p, pixels);
  TGrid& g = x.grids[gi];
  TCells c{};
  TLevel& level =
      g.levels[static_cast<std::size_t>(LevelOf(x, g, x.boxes[static_cast<std::size_t>(id)], c))];
  for (int32_t cy = c.y0; cy <= c.y1; ++cy)
    for (int32_t cx = c.x0; cx <= c.x1; ++cx)
      level.added[int64_t{cy} * level.nx + cx].push_back(id);
  if (x.where[static_cast<std::size_t>(id)] == kInGrid) x.cellsCurrent = false;
  x.where[static_cast<std::size_t>(id)] = kAdded;
  ++x.addedCount;
}

// ---------------------------------------------------------------------------
// The map from table entries to index numbers

constexpr int64_t kEnd = std::numeric_limits<int64_t>::max() / 4;
// Beyond this many pieces the map is kept entry by entry.
constexpr std::size_t kMaxPieces = 4096;

bool Continues(const TPiece& a, const TPiece& b) {
  return a.id == 0 ? b.id == 0 : b.id == a.id + (b.start - a.start);
}

// The map that gives entries 1..total their own numbers.
void ResetMap(TIndex& x, int32_t total) {
  x.pieces.clear();
  if (total >= 1) x.pieces.push_back({1, 1});
  x.pieces.push_back({int64_t{total} + 1, 0});
  if (total < 1) x.pieces.front().start = 1;
  x.materialized = false;
  x.origin.clear();
  x.moved = false;
}

// The index number of table entry p (0: an object the index has not met).
int32_t IdAt(const TIndex& x, int32_t p) {
  if (p < 1) return 0;
  if (x.materialized)
    return static_cast<std::size_t>(p) < x.origin.size() ? x.origin[static_cast<std::size_t>(p)]
                                                         : 0;
  const std::vector<TPiece>& ps = x.pieces;
  const auto it = std::upper_bound(ps.begin(), ps.end(), int64_t{p},
                                   [](int64_t v, const TPiece& q) { return v < q.start; });
  if (it == ps.begin()) return 0;  // no map before the first build
  const TPiece& q = *(it - 1);
  return q.id == 0 ? 0 : static_cast<int32_t>(q.id + (p - q.start));
}

// The table entry of index number id at the last query (0: none).
int32_t PositionOf(const TIndex& x, int32_t id) {
  const std::vector<TPlace>& by = x.byId;
  const auto it = std::upper_bound(by.begin(), by.end(), int64_t{id},
                                   [](int64_t v, const TPlace& q) { return v < q.id; });
  if (it == by.begin()) return 0;
  const TPlace& q = *(it - 1);
  return id < q.id + q.length ? static_cast<int32_t>(q.start + (id - q.id)) : 0;
}

// byId made anew from the pieces. A table edited for a while has thousands
// of pieces, which every query after an edit needs by number: they are
// sorted by their numbers eleven bits at a time, in two passes for the
// numbers of a million objects.
void PlaceById(TIndex& x) {
  std::vector<TPlace>& by = x.byId;
  by.clear();
  int64_t top = 0;  // the highest number
  for (std::size_t k = 0; k + 1 < x.pieces.size(); ++k) {
    const TPiece& q = x.pieces[k];
    if (q.id == 0) continue;
    by.push_back({q.id, q.start, x.pieces[k + 1].start - q.start});
    top = std::max(top, q.id);
  }
  constexpr int kDigitBits = 11;
  constexpr int64_t kDigits = int64_t{1} << kDigitBits;
  std::vector<TPlace>& sorted = x.spareById;
  sorted.resize(by.size());
  std::vector<uint32_t> start(kDigits + 1);
  for (int shift = 0; by.size() > 1 && (top >> shift) > 0; shift += kDigitBits) {
    const auto digit = [shift](const TPlace& q) {
      return static_cast<std::size_t>((q.id >> shift) & (kDigits - 1));
    };
    std::fill(start.begin(), start.end(), 0u);
    for (const TPlace& q : by) ++start[digit(q) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const TPlace& q : by) sorted[start[digit(q)]++] = q;
    by.swap(sorted);
  }
}

// A stretch of the new map: entries a..b-1 take the numbers the entries
// a-shift.. held, or none.
struct TStretch {
  int64_t a, b, shift;
  bool none;
};

void Append(std::vector<TPiece>& out, const TPiece& q) {
  if (!out.empty() && out.back().start == q.start) out.pop_back();
  if (!out.empty() && Continues(out.back(), q)) return;
  out.push_back(q);
}

// The map rearranged by the stretches (disjoint); every entry outside them
// keeps its number. Only the pieces between the first stretch and the last
// are made anew.
void Remap(TIndex& x, std::vector<TStretch> stretches) {
  std::sort(stretches.begin(), stretches.end(),
            [](const TStretch& a, const TStretch& b) { return a.a < b.a; });
  std::vector<TPiece>& ps = x.pieces;
  auto startsAfter = [&](int64_t v) {
    return std::upper_bound(ps.begin(), ps.end(), v,
                            [](int64_t w, const TPiece& q) { return w < q.start; });
  };
  std::vector<TPiece>& mid = x.sparePieces;
  mid.clear();
  auto copy = [&](int64_t a, int64_t b, int64_t shift, bool none) {
    if (a >= b) return;
    if (none) {
      Append(mid, {a, 0});
      return;
    }
    for (auto it = startsAfter(a - shift) - 1; it != ps.end() && it->start < b - shift; ++it) {
      const int64_t from = std::max(it->start, a - shift);
      Append(mid, {from + shift, it->id == 0 ? 0 : it->id + (from - it->start)});
    }
  };
  const int64_t lo = stretches.front().a;
  int64_t at = lo;
  for (const TStretch& t : stretches) {
    copy(at, t.a, 0, false);
    copy(std::max(t.a, at), t.b, t.shift, t.none);
    at = std::max(at, t.b);
  }
  // From the last stretch's end on, the entries keep their numbers.
  copy(at, at + 1, 0, false);
  const auto first = static_cast<std::size_t>(
      std::lower_bound(ps.begin(), ps.end(), lo,
                       [](const TPiece& q, int64_t v) { return q.start < v; }) -
      ps.begin());
  const auto last = static_cast<std::size_t>(startsAfter(at) - ps.begin());
  ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(first),
           ps.begin() + static_cast<std::ptrdiff_t>(last));
  ps.insert(ps.begin() + static_cast<std::ptrdiff_t>(first), mid.begin(), mid.end());
  // Joined with the pieces on either side where the numbers run on.
  std::size_t k = first > 0 ? first - 1 : 0;
  std::size_t stop = std::min(ps.size() - 1, first + mid.size());
  while (k < stop) {
    if (Continues(ps[k], ps[k + 1])) {
      ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      --stop;
    } else {
      ++k;
    }
  }
}

// Keeps the map entry by entry from now on, for the entries up to the table's end.
void Materialize(TIndex& x) {
  if (x.materialized) return;
  const int64_t size = std::max<int64_t>(x.pieces.back().start, int64_t{gObjectTotal} + 1);
  x.origin.assign(static_cast<std::size_t>(size), 0);
  for (std::size_t k = 0; k + 1 < x.pieces.size(); ++k) {
    const TPiece& q = x.pieces[k];
    if (q.id == 0) continue;
    for (int64_t p = q.start; p < x.pieces[k + 1].start; ++p)
      x.origin[static_cast<std::size_t>(p)] = static_cast<int32_t>(q.id + (p - q.start));
  }
  x.materialized = true;
}

// ---------------------------------------------------------------------------

// Takes up the object at table entry p, unknown to the index so far, as
// index number id.
void TakeUp(TIndex& x, int32_t p, int32_t id) {
  TBox box{0, 0, 0, 0};
  double pixels = 0.0;
  const uint8_t w = Classify(p, box, pixels);
  const auto k = static_cast<std::size_t>(id);
  x.boxes[k] = box;
  x.where[k] = w;
  if (w == kAdded)
    AddToCells(x, p, id, pixels);
  else if (w == kEverywhere)
    x.everywhereIds.push_back(id);
  else
    x.markerIds.push_back(id);
}

// Measures the object of index number id again after a change in place.
void Remeasure(TIndex& x, int32_t id) {
  const int32_t i = PositionOf(x, id);
  if (i < 1 || i > gObjectTotal) return;
  const auto k = static_cast<std::size_t>(id);
  const uint8_t was = x.where[k];
  TBox box{0, 0, 0, 0};
  double pixels = 0.0;
  const uint8_t now = Classify(i, box, pixels);
  if (now == kMarker || was == kMarker) {
    // A kind changed to or from a group marker: the marker list is wrong.
    if (now != was) x.valid = false;
    return;
  }
  if (now == kEverywhere) {
    if (was != kEverywhere) {
      if (was == kInGrid) x.cellsCurrent = false;
      x.where[k] = kEverywhere;
      x.everywhereIds.push_back(id);
    }
    return;
  }
  // A dimension's label follows its style and value, which its box does not show.
  if (GridOf(gObjectKind[i]) == 1) NoteGrowth(x, i, pixels);
  if (was != kEverywhere && SameBox(box, x.boxes[k])) return;
  x.boxes[k] = box;
  AddToCells(x, i, id, pixels);
}

// The grid over the extent `all` of `bounded` boxes: about two objects per
// cell on the finest level, the cells as square as the extent allows.
void LayOut(TIndex& x, const TExtent& all, int32_t bounded) {
  x.x0 = bounded ? all.minX : 0.0;
  x.y0 = bounded ? all.minY : 0.0;
  const double w = bounded ? std::max(all.maxX - all.minX, 1e-9) : 1.0;
  const double h = bounded ? std::max(all.maxY - all.minY, 1e-9) : 1.0;
  const double cells = std::clamp(bounded / 2.0, 1.0, 4.0 * 1024 * 1024);
  double nx = std::ceil(std::sqrt(cells * w / h));
  nx = std::clamp(nx, 1.0, cells);
  double ny = std::clamp(std::ceil(cells / nx), 1.0, cells);
  x.nx = static_cast<int32_t>(nx);
  x.ny = static_cast<int32_t>(ny);
  x.invW = x.nx / w;
  x.invH = x.ny / h;
  for (TGrid& g : x.grids) {
    g.levels.clear();
    for (int level = 0;; ++level) {
      TLevel l;
      l.nx = ((x.nx - 1) >> (kLevelShift * level)) + 1;
      l.ny = ((x.ny - 1) >> (kLevelShift * level)) + 1;
      g.levels.push_back(std::move(l));
      if (g.levels.back().nx == 1 && g.levels.back().ny == 1) break;
    }
  }
}

// Sorts every object in the grids into the cells of its level: a count of
// every cell, the offsets, then the lists in table order.
void FillCells(TIndex& x) {
  const int32_t total = x.idCount;
  for (TGrid& g : x.grids)
    for (TLevel& l : g.levels) l.cellStart.assign(static_cast<std::size_t>(l.nx) * l.ny + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t i = 1; i <= total; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (x.where[k] != kInGrid) continue;
      TGrid& g = x.grids[GridOf(gObjectKind[i])];
      TCells c{};
      TLevel& l = g.levels[static_cast<std::size_t>(LevelOf(x, g, x.boxes[k], c))];
      for (int32_t cy = c.y0; cy <= c.y1; ++cy) {
        for (int32_t cx = c.x0; cx <= c.x1; ++cx) {
          const auto cell = static_cast<std::size_t>(cy) * l.nx + cx;
          if (pass == 0)
            ++l.cellStart[cell + 1];
          else
            l.cellItems[static_cast<std::size_t>(l.cellStart[cell]++)] = i;
        }
      }
    }
    for (TGrid& g : x.grids) {
      for (TLevel& l : g.levels) {
        if (pass == 0) {
          for (std::size_t c = 1; c < l.cellStart.size(); ++c) l.cellStart[c] += l.cellStart[c - 1];
          l.cellItems.assign(static_cast<std::size_t>(l.cellStart.back()), 0);
        } else {
          // The filling moved every offset to the start of the next cell.
          for (std::size_t c = l.cellStart.size() - 1; c > 0; --c)
            l.cellStart[c] = l.cellStart[c - 1];
          l.cellStart[0] = 0;
        }
      }
    }
  }
}

void Build(TIndex& x) {
  const int32_t total = gObjectTotal;
  const auto size = static_cast<std::size_t>(total) + 1;
  x.boxes.assign(size, TBox{0, 0, 0, 0});
  x.where.assign(size, kEverywhere);
  x.where[0] = kMarker;
  x.everywhereIds.clear();
  x.markers.clear();
  x.changed.clear();
  x.pixels = 0.0;
  x.labels = x.hidingLabels = TLabelReach{};
  x.extent = TExtent{};

  // The boxes, and the extent of all of them.
  TExtent all;
  int32_t bounded = 0;
  for (int32_t i = 1; i <= total; ++i) {
    TBox box{0, 0, 0, 0};
    double pixels = 0.0;
    const uint8_t w = Classify(i, box, pixels);
    const auto k = static_cast<std::size_t>(i);
    if (w == kAdded) {
      x.where[k] = kInGrid;
      x.boxes[k] = box;
      all.Add(box);
      if (GridOf(gObjectKind[i]) == 1)
        NoteGrowth(x, i, pixels);
      else
        x.extent.Add(box);
      ++bounded;
    } else {
      x.where[k] = w;
      (w == kEverywhere ? x.everywhereIds : x.markers).push_back(i);
    }
  }
  x.idCount = total;
  x.knownTotal = total;
  x.markerIds = x.markers;
  ResetMap(x, total);
  PlaceById(x);
  LayOut(x, all, bounded);
  FillCells(x);
  x.gridCount = bounded;
  x.addedCount = 0;
  ++x.builds;
  x.valid = true;
  x.cellsCurrent = true;
}

// Renumbers the whole index by the entry-by-entry map: the boxes and
// places go to the entries' numbers, the cell lists are renumbered, objects
// that left the table are dropped and the objects met for the first time
// are taken up. Nothing is measured again but what is new.
void RenumberAll(TIndex& x) {
  Materialize(x);
  const int32_t total = gObjectTotal;
  const auto size = static_cast<std::size_t>(total) + 1;
  std::vector<int32_t>& renumber = x.renumber;
  renumber.assign(static_cast<std::size_t>(x.idCount) + 1, 0);
  std::vector<int32_t> fresh;
  if (x.origin.size() < size) x.origin.resize(size, 0);
  for (int32_t j = 1; j <= total; ++j) {
    const int32_t o = x.origin[static_cast<std::size_t>(j)];
    if (o < 1 || o > x.idCount) {
      fresh.push_back(j);
      continue;
    }
    // Two entries cannot hold the same object: a move the index was not told of.
    if (renumber[static_cast<std::size_t>(o)] != 0) {
      x.valid = false;
      return;
    }
    renumber[static_cast<std::size_t>(o)] = j;
  }
  std::vector<TBox>& boxes = x.spareBoxes;
  std::vector<uint8_t>& where = x.spareWhere;
  boxes.assign(size, TBox{0, 0, 0, 0});
  where.assign(size, kEverywhere);
  where[0] = kMarker;
  for (int32_t j = 1; j <= total; ++j) {
    const auto o = static_cast<std::size_t>(x.origin[static_cast<std::size_t>(j)]);
    if (o < 1 || o > static_cast<std::size_t>(x.idCount)) continue;
    boxes[static_cast<std::size_t>(j)] = x.boxes[o];
    where[static_cast<std::size_t>(j)] = x.where[o];
  }
  x.boxes.swap(boxes);
  x.where.swap(where);
  auto follow = [&](auto& items) {
    for (int32_t& i : items) {
      i = renumber[static_cast<std::size_t>(i)];
      if (i == 0) x.cellsCurrent = false;  // an object that left the table
    }
  };
  for (TGrid& g : x.grids) {
    for (TLevel& l : g.levels) {
      follow(l.cellItems);
      for (auto& cell : l.added) follow(cell.second);
    }
  }
  for (int32_t& i : x.changed) i = renumber[static_cast<std::size_t>(i)];
  x.idCount = total;
  x.knownTotal = total;
  ResetMap(x, total);
  PlaceById(x);
  for (int32_t j : fresh) TakeUp(x, j, j);
  // The lists of the objects without a box and of the markers, ascending.
  x.everywhereIds.clear();
  x.markers.clear();
  for (int32_t j = 1; j <= total; ++j) {
    const uint8_t w = x.where[static_cast<std::size_t>(j)];
    if (w == kEverywhere)
      x.everywhereIds.push_back(j);
    else if (w == kMarker)
      x.markers.push_back(j);
  }
  x.markerIds = x.markers;
}

// The markers' entries from their numbers; objects that left drop out of
// the lists.
void PlaceLists(TIndex& x) {
  x.markers.clear();
  std::size_t kept = 0;
  for (int32_t id : x.markerIds) {
    const int32_t p = PositionOf(x, id);
    if (p < 1) continue;
    x.markerIds[kept++] = id;
    x.markers.push_back(p);
  }
  x.markerIds.resize(kept);
  std::sort(x.markers.begin(), x.markers.end());
  kept = 0;
  for (int32_t id : x.everywhereIds)
    if (PositionOf(x, id) >= 1) x.everywhereIds[kept++] = id;
  x.everywhereIds.resize(kept);
}

// Brings the index up to the table: a rebuild, or the moved entries, the
// new ones and the changed objects.
void Refresh(TIndex& x) {
  const int32_t total = gObjectTotal;
  if (x.valid && !x.moved && x.changed.empty() && total == x.knownTotal) return;
  if (x.valid && !x.moved && total < x.knownTotal) x.valid = false;
  // Many moves, or many numbers of objects gone: renumbered in one pass.
  if (x.valid && (x.materialized || x.idCount > 2 * std::max(total, 4096))) RenumberAll(x);
  if (!x.valid) {
    Build(x);
    return;
  }
  // Entries beyond the table's end hold nothing; the entries the index has
  // not met get numbers of their own and are measured.
  Remap(x, {{int64_t{total} + 1, kEnd, 0, true}});
  bool placed = x.moved;
  for (std::size_t k = 0; k < x.pieces.size() && x.pieces[k].start <= total; ++k) {
    if (x.pieces[k].id != 0) continue;
    const int64_t next = k + 1 < x.pieces.size() ? x.pieces[k + 1].start : kEnd;
    const int64_t end = std::min(next, int64_t{total} + 1);
    if (end < next)
      x.pieces.insert(x.pieces.begin() + static_cast<std::ptrdiff_t>(k) + 1, TPiece{end, 0});
    TPiece& q = x.pieces[k];
    q.id = int64_t{x.idCount} + 1;
    for (auto p = static_cast<int32_t>(q.start); p < end; ++p) {
      ++x.idCount;
      x.boxes.push_back(TBox{0, 0, 0, 0});
      x.where.push_back(kEverywhere);
      TakeUp(x, p, x.idCount);
    }
    placed = true;
  }
  if (placed) {
    std::vector<TPiece> joined;
    joined.reserve(x.pieces.size());
    for (const TPiece& q : x.pieces) Append(joined, q);
    x.pieces.swap(joined);
    PlaceById(x);
    PlaceLists(x);
  }
  x.knownTotal = total;
  x.moved = false;
  for (int32_t id : x.changed) Remeasure(x, id);
  x.changed.clear();
  // Many objects in the added lists make every query slower: sort them in again.
  const std::size_t limit = std::max<std::size_t>(4096, static_cast<std::size_t>(x.gridCount) / 8);
  if (!x.valid || x.addedCount > limit) Build(x);
}

// Developer checks from the environment: KELVORA_INDEX_FROM overrides the
// object count from which the index is used; KELVORA_INDEX_VERIFY=1 compares
// the whole index with the table at every query, reports the first object
// it has missed a change of on the error output and builds it anew.
struct TDeveloperChecks {
  int32_t from = -1;
  bool verify = false;
  TDeveloperChecks() {
    if (const char* v = std::getenv("KELVORA_INDEX_FROM")) from = std::atoi(v);
    if (const char* v = std::getenv("KELVORA_INDEX_VERIFY")) verify = v[0] == '1';
  }
};
const TDeveloperChecks& DeveloperChecks() {
  static const TDeveloperChecks checks;
  return checks;
}

// Whether the drawing is large enough for the index (see gSpatialIndexMinObjects).
bool IndexInUse() {
  const int32_t from =
      DeveloperChecks().from >= 0 ? DeveloperChecks().from : gSpatialIndexMinObjects;
  return gObjectCount >= from && gObjectCount >= 1;
}

bool Verify(const TIndex& x) {
  for (int32_t i = 1; i <= x.knownTotal; ++i) {
    const auto k = static_cast<std::size_t>(IdAt(x, i));
    TBox box{0, 0, 0, 0};
    double pixels = 0.0;
    const uint8_t w = Classify(i, box, pixels);
    const uint8_t stored = x.where[k] == kInGrid ? static_cast<uint8_t>(kAdded) : x.where[k];
    // Taken by every query, or found wherever it now lies: no query misses it.
    if (stored == kEverywhere && w != kMarker) continue;
    const TBox& b = x.boxes[k];
    if (w == stored &&
        (w != kAdded || (b.minX <= box.minX && b.minY <= box.minY && b.maxX >= box.maxX &&
                         b.maxY >= box.maxY && (GridOf(gObjectKind[i]) != 1 || GrowthNoted(x, i, pixels)))))
      continue;
    std::fprintf(stderr, "spatial index out of step at object %d of %d (kind %d)\n", i,
                 x.knownTotal, gObjectKind[i]);
    return false;
  }
  return true;
}

// Puts the object numbers 1..n into ascending order without repeats: a few
// are sorted, many are set as bits and read back in order.
void InTableOrder(std::vector<int32_t>& out, int32_t n) {
  if (out.size() < 2048) {
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return;
  }
  static thread_local std::vector<uint64_t> bits;
  const std::size_t words = static_cast<std::size_t>(n) / 64 + 1;
  if (bits.size() < words) bits.assign(words, 0);
  std::size_t low = words, high = 0;
  for (int32_t i : out) {
    const std::size_t w = static_cast<std::size_t>(i) >> 6;
    bits[w] |= uint64_t{1} << (i & 63);
    low = std::min(low, w);
    high = std::max(high, w);
  }
  out.clear();
  for (std::size_t w = low; w <= high; ++w) {
    uint64_t word = bits[w];
    bits[w] = 0;
    while (word != 0) {
      out.push_back(
          static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
      word &= word - 1;
    }
  }
}

}  // namespace

namespace {

// Object i's box in world units; with `grown`, also what it grows by in
// pixels at the current zoom.
bool ObjectBox(int32_t i, bool grown, double& minX, double& minY, double& maxX, double& maxY) {
  if (i < 1 || i > gObjectTotal || IsGroupMarker(gObjectKind[i])) return false;
  TExtent e;
  double pixels = 0.0;
  if (!ComputeReach(i, e, pixels)) return false;
  if (grown && pixels > 0.0) e.Grow(Growth(i));
  if (!e.Finite()) return false;
  minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
  return true;
}

}  // namespace

bool ObjectReachBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY) {
  return ObjectBox(i, true, minX, minY, maxX, maxY);
}

bool DimensionExtentsBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY) {
  const double u = gZoom;
  if (i < 1 || i > gObjectTotal || gObjectKind[i] != kKindDimension || !(u > 0.0) ||
      !std::isfinite(u))
    return false;
  TExtent e;
  double pixels = 0.0;
  if (!DimensionReach(gRecordIndex[i], e, pixels)) return false;
  const tmessdaten& r = *gDimensionPool.Find(gRecordIndex[i]);
  const TLabelReach l = LabelReachOf(r);
  // The extents measure a level mark's label in a font of whole millimetres.
  const bool levelMark = r.DimKind == 12 || r.DimKind == 13;
  e.Grow(pixels * u + std::max(LabelReachAt(l, u), levelMark ? LabelReachAt(l, 1.0) : 0.0));
  if (!e.Finite()) return false;
  minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
  return true;
}

bool ObjectWorldBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY) {
  return ObjectBox(i, false, minX, minY, maxX, maxY);
}

namespace {

// Whether the box b of the object at entry i meets q: for a dimension or
// flow text, grown by its pixels at the zoom of the query.
bool BoxMeets(const TBox& b, int32_t i, const TBox& q) {
  // Growing only widens the box: its growth is looked at only where it decides.
  if (Meets(b, q)) return true;
  if (GridOf(gObjectKind[i]) != 1) return false;
  const double grow = Growth(i);
  return FloatBelow(b.minX - grow) <= q.maxX && FloatAbove(b.maxX + grow) >= q.minX &&
         FloatBelow(b.minY - grow) <= q.maxY && FloatAbove(b.maxY + grow) >= q.minY;
}

// Adds the index numbers of the objects of grid g whose box meets q to
// `out`: the cells are those of `reach`, which holds q and what the grid's
// boxes may grow by.
void Collect(const TIndex& x, const TGrid& g, const TBox& q, const TBox& reach,
             std::vector<int32_t>& out) {
  const uint8_t* where = x.where.data();
  const TBox* boxes = x.boxes.data();
  const TCells fine = CellsOf(x, reach);
  const TCells fineInQuery = CellsOf(x, q);
  for (std::size_t level = 0; level < g.levels.size(); ++level) {
    const TLevel& l = g.levels[level];
    const TCells c = AtLevel(fine, static_cast<int>(level));
    const TCells inner = AtLevel(fineInQuery, static_cast<int>(level));
    // An object in several cells is reported by the first of them the query reads.
    auto take = [&](int32_t i, int32_t cx, int32_t cy) {
      const TBox& b = boxes[i];
      if (!Meets(b, reach)) return;
      // Of the object's own cells only the first column and row matter.
      const int shift = kLevelShift * static_cast<int>(level);
      if ((cx != c.x0 && (CellX(x, b.minX) >> shift) < cx) ||
          (cy != c.y0 && (CellY(x, b.minY) >> shift) < cy))
        return;
      if (&reach == &q) {
        out.push_back(i);
      } else {
        const int32_t p = PositionOf(x, i);
        if (p >= 1 && BoxMeets(b, p, q)) out.push_back(i);
      }
    };
    for (int32_t cy = c.y0; cy <= c.y1; ++cy) {
      for (int32_t cx = c.x0; cx <= c.x1; ++cx) {
        const auto cell = static_cast<std::size_t>(cy) * l.nx + cx;
        const int32_t* it = l.cellItems.data() + l.cellStart[cell];
        const int32_t* end = l.cellItems.data() + l.cellStart[cell + 1];
        if (cx > inner.x0 && cx < inner.x1 && cy > inner.y0 && cy < inner.y1) {
          // A cell between the query's border cells: the cells grow with the
          // coordinates, so every box filed in it meets the query, without
          // what a dimension's or flow text's box grows by. The boxes stay
          // unread; an object met in several cells is reported more than
          // once, and the caller's sort drops the repeats.
          if (x.cellsCurrent) {
            out.insert(out.end(), it, end);
            it = end;
          }
          for (; it != end; ++it)
            if (where[*it] == kInGrid) out.push_back(*it);
        }
        for (; it != end; ++it) {
          // The cell lists hold objects from all over the table: ask for the
          // box and the place of one a few steps ahead.
          constexpr std::ptrdiff_t kAhead = 8;
          if (end - it > kAhead) {
            __builtin_prefetch(boxes + it[kAhead]);
            __builtin_prefetch(where + it[kAhead]);
          }
          const int32_t i = *it;
          if (where[i] == kInGrid) take(i, cx, cy);
        }
        if (l.added.empty()) continue;
        const auto found = l.added.find(static_cast<int64_t>(cell));
        if (found == l.added.end()) continue;
        for (int32_t i : found->second)
          if (where[i] == kAdded) take(i, cx, cy);
      }
    }
  }
}

}  // namespace

bool ObjectsInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out) {
  out.clear();
  if (!IndexInUse()) return false;
  const int32_t n = gObjectCount;
  TIndex& x = Index();
  Refresh(x);
  if (DeveloperChecks().verify && !Verify(x)) Build(x);
  if (minX > maxX) std::swap(minX, maxX);
  if (minY > maxY) std::swap(minY, maxY);
  // Dimensions and flow texts are looked for in a box wider by the most
  // any of them grows by at this zoom.
  const double grow = GrowthAtZoom(x);
  const TBox q{FloatBelow(minX), FloatBelow(minY), FloatAbove(maxX), FloatAbove(maxY)};
  const TBox qd{FloatBelow(minX - grow), FloatBelow(minY - grow), FloatAbove(maxX + grow),
                FloatAbove(maxY + grow)};
  const bool nanQuery = std::isnan(minX) || std::isnan(minY) || std::isnan(maxX) ||
                        std::isnan(maxY) || std::isnan(grow);

  const TCells cells = CellsOf(x, q);
  const uint8_t* where = x.where.data();
  const TBox* boxes = x.boxes.data();
  // A query over a large part of the grid reads the boxes in table order.
  if (nanQuery || Span(cells) * 4 > int64_t{x.nx} * x.ny) {
    for (std::size_t k = 0; k + 1 < x.pieces.size() && x.pieces[k].start <= n; ++k) {
      const TPiece& piece = x.pieces[k];
      const auto end = static_cast<int32_t>(std::min<int64_t>(x.pieces[k + 1].start - 1, n));
      for (auto i = static_cast<int32_t>(piece.start); i <= end; ++i) {
        const auto id = static_cast<std::size_t>(piece.id + (i - piece.start));
        const uint8_t w = where[id];
        if (w == kEverywhere ||
            ((w == kInGrid || w == kAdded) && (nanQuery || BoxMeets(boxes[id], i, q))))
          out.push_back(i);
      }
    }
    return true;
  }
  Collect(x, x.grids[0], q, q, out);
  Collect(x, x.grids[1], q, qd, out);
  for (int32_t id : x.everywhereIds)
    if (where[id] == kEverywhere) out.push_back(id);
  // From index numbers to table entries, within the drawing.
  const bool own = x.pieces.size() <= 2 && x.pieces.front().id == 1;
  std::size_t kept = 0;
  for (int32_t id : out) {
    const int32_t p = own ? id : PositionOf(x, id);
    if (p >= 1 && p <= n) out[kept++] = p;
  }
  out.resize(kept);
  InTableOrder(out, n);
  return true;
}

bool EntriesInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out) {
  static thread_local std::vector<int32_t> objects;
  if (!ObjectsInWorldBox(minX, minY, maxX, maxY, objects)) {
    out.clear();
    return false;
  }
  const std::vector<int32_t>& markers = Index().markers;
  const auto last = std::upper_bound(markers.begin(), markers.end(), gObjectCount);
  out.resize(objects.size() + static_cast<std::size_t>(last - markers.begin()));
  std::merge(objects.begin(), objects.end(), markers.begin(), last, out.begin());
  return true;
}

bool WorldBoxesInside(double minX, double minY, double maxX, double maxY) {
  if (!IndexInUse()) return false;
  TIndex& x = Index();
  Refresh(x);
  const TExtent& e = x.extent;
  return e.minX >= minX && e.maxX <= maxX && e.minY >= minY && e.maxY <= maxY;
}

bool WorldBoxesExtent(double& minX, double& minY, double& maxX, double& maxY) {
  if (!IndexInUse()) return false;
  TIndex& x = Index();
  Refresh(x);
  const TExtent& e = x.extent;
  if (!(e.minX <= e.maxX && e.minY <= e.maxY)) return false;
  minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
  return true;
}

bool IndexedBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY) {
  const TIndex& x = Index();
  if (!x.valid || x.moved || x.materialized || !x.changed.empty() || i < 1 || i > x.knownTotal ||
      x.knownTotal != gObjectTotal || GridOf(gObjectKind[i]) != 0)
    return false;
  const auto k = static_cast<std::size_t>(IdAt(x, i));
  if (x.where[k] != kInGrid && x.where[k] != kAdded) return false;
  const TBox& b = x.boxes[k];
  minX = b.minX, minY = b.minY, maxX = b.maxX, maxY = b.maxY;
  return true;
}

bool IndexedBoxInside(int32_t i, double minX, double minY, double maxX, double maxY) {
  double bMinX = 0, bMinY = 0, bMaxX = 0, bMaxY = 0;
  return IndexedBox(i, bMinX, bMinY, bMaxX, bMaxY) && bMinX > minX && bMaxX < maxX && bMinY > minY &&
         bMaxY < maxY;
}

bool PixelReachToWorldBox(double x, double y, double reach, double& minX, double& minY,
                          double& maxX, double& maxY) {
  if (!(gZoom > 0.0) || !std::isfinite(gZoom) || !std::isfinite(reach)) return false;
  minX = (x - reach) * gZoom + gViewOriginX;
  maxX = (x + reach) * gZoom + gViewOriginX;
  minY = (y - reach) * gZoom + gViewOriginY;
  maxY = (y + reach) * gZoom + gViewOriginY;
  return std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY);
}

namespace {

// The start of the record and its layer, which every visibility test reads.
template <typename Rec>
void PrefetchIn(RecordPool<Rec>& pool, int32_t slot) {
  if (slot < 1 || slot > pool.Capacity()) return;
  __builtin_prefetch(&pool[slot]);
  __builtin_prefetch(&pool[slot].Layer);
}

}  // namespace

void PrefetchRecord(int32_t i) {
  const int32_t slot = gRecordIndex[i];
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    PrefetchIn(gLinePool, slot);
  } else if (kind == kKindArc) {
    PrefetchIn(gArcPool, slot);
  } else if (IsPolygonKind(kind)) {
    PrefetchIn(gPolygonPool, slot);
  } else if (kind == kKindText) {
    PrefetchIn(gTextPool, slot);
  } else if (kind == kKindDimension) {
    PrefetchIn(gDimensionPool, slot);
  }
}

void PrefetchEntries(const std::vector<int32_t>& entries) {
  const int32_t* recordSlots = gRecordIndex.data();
  const TObjectKind* kinds = gObjectKind.data();
  for (int32_t i : entries) {
    __builtin_prefetch(recordSlots + i);
    __builtin_prefetch(kinds + i);
  }
  for (int32_t i : entries) PrefetchRecord(i);
}

void PrefetchAhead(const std::vector<int32_t>& entries, std::size_t next) {
  // The flags first, the record (which needs the slot) when they are there.
  // Only the flags every judgement reads: the selection flags are written
  // for the few objects chosen and the deletion step is not read; asking
  // for them took room in the memory's queue from the lines that are.
  constexpr std::size_t kFlagsAhead = 48, kRecordAhead = 24;
  if (next + kFlagsAhead < entries.size()) {
    const int32_t i = entries[next + kFlagsAhead];
    __builtin_prefetch(gObjectKind.data() + i);
    __builtin_prefetch(gRecordIndex.data() + i);
    __builtin_prefetch(gCreatedStep.data() + i);
    __builtin_prefetch(gFixed.data() + i);
  }
  if (next + kRecordAhead < entries.size()) {
    const int32_t i = entries[next + kRecordAhead];
    PrefetchRecord(i);
    const TIndex& x = Index();
    const auto id = static_cast<std::size_t>(IdAt(x, i));
    if (id < x.boxes.size()) __builtin_prefetch(x.boxes.data() + id);
  }
}

const std::vector<int32_t>& GroupMarkersInTable() { return Index().markers; }

namespace {

// The index number of entry i for the list of changed objects (0: an object
// the index meets for the first time anyway).
void NoteChanged(TIndex& x, int32_t i) {
  if (x.changed.size() > kChangedLimit) {
    x.valid = false;
    return;
  }
  const int32_t id = IdAt(x, i);
  if (id > 0) x.changed.push_back(id);
}

// The origins of the entries first..last, within the table's size.
int32_t* OriginsFor(TIndex& x, int32_t last) {
  const auto need = static_cast<std::size_t>(std::max(last, gObjectTotal)) + 1;
  if (x.origin.size() < need) x.origin.resize(need, 0);
  return x.origin.data();
}

}  // namespace

void NoteObjectGeometryChanged(int32_t i) {
  TIndex& x = Index();
  if (x.valid) NoteChanged(x, i);
}

void NoteObjectTableReordered() {
  Index().valid = false;
  ++gStepBytesRearranged;
}

void NoteTableEntriesMoved(int32_t to, int32_t from, int32_t count) {
  ++gStepBytesRearranged;
  TIndex& x = Index();
  if (!x.valid || count <= 0 || to == from) return;
  x.moved = true;
  // The places the entries left and no other took hold nothing the index knows.
  const int32_t vacatedFrom = to > from ? from : std::max(from, to + count);
  const int32_t vacatedTo = to > from ? std::min(from + count, to) : from + count;
  if (!x.materialized) {
    Remap(x, {{to, int64_t{to} + count, int64_t{to} - from, false},
              {vacatedFrom, std::max(vacatedFrom, vacatedTo), 0, true}});
    if (x.pieces.size() <= kMaxPieces) return;
    Materialize(x);
    return;
  }
  int32_t* origin = OriginsFor(x, std::max(to, from) + count - 1);
  std::memmove(origin + to, origin + from, static_cast<std::size_t>(count) * sizeof(int32_t));
  if (vacatedTo > vacatedFrom)
    std::memset(origin + vacatedFrom, 0,
                static_cast<std::size_t>(vacatedTo - vacatedFrom) * sizeof(int32_t));
}

void NoteTableEntriesPermuted(const std::vector<int32_t>& order) {
  ++gStepBytesRearranged;
  TIndex& x = Index();
  if (!x.valid || order.empty()) return;
  Materialize(x);
  int32_t* origin = OriginsFor(x, static_cast<int32_t>(order.size()));
  const std::vector<int32_t> old(origin + 1, origin + 1 + order.size());
  for (std::size_t p = 0; p < order.size(); ++p)
    origin[p + 1] = old[static_cast<std::size_t>(order[p] - 1)];
  x.moved = true;
}

void NoteTableEntryLeft(int32_t i) {
  ++gStepBytesRearranged;
  TIndex& x = Index();
  if (!x.valid || i < 1) return;
  x.moved = true;
  if (x.materialized)
    OriginsFor(x, i)[i] = 0;
  else
    Remap(x, {{i, int64_t{i} + 1, 0, true}});
  if (x.pieces.size() > kMaxPieces) Materialize(x);
}

void NoteSelectionEdited() {
  TIndex& x = Index();
  if (!x.valid) return;
  // The objects selected now are the ones the edit changes; they are
  // measured again at the next query, whatever the selection is by then.
  const uint8_t* selected = gSelected.data();
  const int32_t total = gObjectTotal;
  for (int32_t i = FindNonZeroPair(selected, selected, 1, total); i <= total && x.valid;
       i = NextNonZeroPair(selected, selected, i + 1, total))
    NoteChanged(x, i);
}

void BuildSpatialIndex() { Build(Index()); }

void ResetSpatialIndex() {
  TIndex& x = Index();
  const int64_t builds = x.builds;
  x = TIndex{};
  x.builds = builds;
}

int64_t SpatialIndexBuilds() { return Index().builds; }

std::size_t SpatialIndexBytes() {
  const TIndex& x = Index();
  std::size_t items = x.everywhereIds.capacity() + x.markerIds.capacity() + x.markers.capacity() +
                      x.changed.capacity() + x.origin.capacity() + x.renumber.capacity();
  for (const TGrid& g : x.grids) {
    for (const TLevel& l : g.levels) {
      items += l.cellStart.capacity() + l.cellItems.capacity();
      for (const auto& cell : l.added) items += cell.second.capacity();
    }
  }
  return (x.boxes.capacity() + x.spareBoxes.capacity()) * sizeof(TBox) + x.where.capacity() +
         x.spareWhere.capacity() + items * sizeof(int32_t) + x.pieces.capacity() * sizeof(TPiece) +
         (x.byId.capacity() + x.spareById.capacity()) * sizeof(TPlace);
}
