// A reader for Windows metafiles (placeable or plain): the drawing records
// that carry geometry, as primitives in millimetres with y growing downward.
#pragma once
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WmfPrimitive {
  enum Kind { Polyline, Polygon, Ellipse, Text, Bitmap, Point } kind = Polyline;
  // Points; an ellipse and a bitmap give their box x1 y1 x2 y2, a text and
  // a point (a pixel set, in the pen colour) their position.
  std::vector<double> xy;
  // A polygon of several outlines (holes): the point count of each; empty
  // for a polygon of one outline.
  std::vector<int> rings;
  QImage image;         // a bitmap's picture
  std::string text;     // a text's characters (UTF-8)
  double height = 0.0;  // a text's height
  // A text's point is the start of its baseline (the file's text alignment
  // says so), not the top-left corner of its line.
  bool onBaseline = false;
  // The pen and brush selected when the figure was drawn (Windows colour
  // values 0x00BBGGRR); a figure without pen or fill has the flag off.
  bool stroked = true;
  uint32_t penColour = 0;
  double penWidth = 0.0;   // millimetres; 0 the thinnest line
  bool filled = false;     // polygons and ellipses only
  uint32_t brushColour = 0xFFFFFF;
};

// A rectangle (as a polygon of its four corners) or an ellipse, given by two
// corners of its box; both metafile formats draw them so.
inline WmfPrimitive BoxPrimitive(bool ellipse, double x1, double y1, double x2, double y2) {
  WmfPrimitive l;
  if (ellipse) {
    l.kind = WmfPrimitive::Ellipse;
    l.xy = {x1, y1, x2, y2};
  } else {
    l.kind = WmfPrimitive::Polygon;
    l.xy = {x1, y1, x2, y1, x2, y2, x1, y2};
  }
  return l;
}

// The picture's frame in the primitives' coordinates (the placeable header's
// box or the window's extent); known is false when the file names neither.
struct WmfFrame {
  bool known = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  double originX = 0, originY = 0;  // the window origin in logical units, the primitives' (0, 0)
};

// Drawing records the reader cannot take over, counted by kind, named in
// the singular and plural for the user's message.
struct WmfLeftOut {
  std::string singular, plural;
  int count = 0;
};

// Where a damaged metafile's records went wrong. A record whose parameters
// do not fit its size is skipped and the next read, as is a record whose
// size cannot be (below three words, or past the end of the file) when its
// kind tells its size, and an end record where the header's size says more
// records follow; a record of a size that cannot be and of no such kind
// ends the reading there, as does the end of a file without its end record.
struct WmfDamage {
  int skipped = 0;            // records skipped
  std::size_t stoppedAt = 0;  // the byte of the record that ended the reading; 0: none did
  bool noEnd = false;         // the file ends without its end record
  bool Any() const { return skipped > 0 || stoppedAt > 0 || noEnd; }
};

// Reads the file; returns false with an empty result for a file that is not
// a metafile or whose records are damaged. With damage given, a damaged
// file gives the figures of its readable records, and damage says what was
// not read.
bool ReadWmfFile(const std::string& fileName, std::vector<WmfPrimitive>& out,
                 std::vector<WmfLeftOut>* leftOut = nullptr, WmfDamage* damage = nullptr);
// The same for metafile bytes held in memory.
bool ReadWmfBytes(const std::string& bytes, std::vector<WmfPrimitive>& out,
                  WmfFrame* frame = nullptr, std::vector<WmfLeftOut>* leftOut = nullptr,
                  WmfDamage* damage = nullptr);

// The box around the figures' points; not known when there are none.
WmfFrame FiguresFrame(const std::vector<WmfPrimitive>& figures);

// A plain metafile (without the placeable header) with that header put in
// front: its box is the window's extent, else the box around its figures,
// at 1440 units per inch, the scale the reader takes for a plain file.
// Empty when the bytes are no metafile, draw nothing or do not fit.
std::string PlaceableWmf(const std::string& plain);

}  // namespace platform
