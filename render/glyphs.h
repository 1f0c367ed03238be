// Glyph patterns of styled lines: rows of symbol cells (dots, ticks, squares,
// diamonds, circles, chevrons, crowns ...) placed along a segment. This module
// only computes the figures of each cell; the styled-line painter draws them.
// The same cells serve the arc painter along arcs.
#pragma once
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

// One figure of a glyph cell, in whole pixels.
struct TGlyphFigure {
  enum Kind : uint8_t {
    kDot,       // one pixel at points[0]
    kPolyline,  // an open polyline through points[0..count-1]
    kPolygon,   // a closed polygon, filled in the line colour when filled is set
    kCircle     // a circle of the given radius around points[0]
  };
  Kind kind = kPolyline;
  bool filled = false;
  double radius = 0;
  int count = 0;
  QPoint points[12];
};

// The cell pattern of a glyph style: 12 cell codes. User patterns (styles 12 to
// 32) have byte codes and look at no neighbour; built-in patterns (91 to 124)
// have 16-bit codes and look at the previous and the next cell.
struct TGlyphCodes {
  uint16_t code[12] = {};
  bool wordCodes = false;
};

// The cell size S in pixels. ownSize/sizeMm are a user pattern's own-size flag
// and size; penPixels is the stroke width already chosen for the segment;
// preview is set for the preview pen 99; zoom is the view's units per pixel.
int GlyphCellSize(int style, bool ownSize, double sizeMm, int penPixels, bool preview, double zoom);

// Appends the figures of every cell along the segment p1 -> p2 (whole pixels)
// to figures. Cells whose figures cannot reach visible are left out, but the
// pattern keeps the phase of a walk from p1.
void WalkGlyphs(QPoint p1, QPoint p2, int style, int cellSize, bool preview,
                const TGlyphCodes& codes, const QRect& visible, std::vector<TGlyphFigure>& figures);

// Appends the figures of one cell around centre C to figures: code is the
// cell code, prev and next the codes of the neighbouring cells (0 for user
// patterns), S the cell size and (fx, fy) the unit direction of travel on
// the screen. The arc and curve painters place cells along their paths with it.
void AppendGlyphCell(uint16_t code, uint16_t prev, uint16_t next, int S, double fx, double fy, int style,
                     QPoint C, std::vector<TGlyphFigure>& figures);
