// A reader for Windows metafiles (placeable or plain): the drawing records
// that carry geometry, as primitives in millimetres with y growing downward.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WmfPrimitive {
  enum Kind { Polyline, Polygon, Ellipse, Text } kind = Polyline;
  std::vector<double> xy;  // points; an ellipse gives its bounding box x1 y1 x2 y2; a text its position
  std::string text;        // a text's characters (UTF-8)
  double height = 0.0;     // a text's height
  // The pen and brush selected when the figure was drawn (Windows colour
  // values 0x00BBGGRR); a figure without pen or fill has the flag off.
  bool stroked = true;
  uint32_t penColour = 0;
  double penWidth = 0.0;   // millimetres; 0 the thinnest line
  bool filled = false;     // polygons and ellipses only
  uint32_t brushColour = 0xFFFFFF;
};

// The picture's frame in the primitives' coordinates (the placeable header's
// box or the window's extent); known is false when the file names neither.
struct WmfFrame {
  bool known = false;
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Reads the file; returns false with an empty result for a file that is not
// a metafile or whose records are damaged.
bool ReadWmfFile(const std::string& fileName, std::vector<WmfPrimitive>& out);
// The same for metafile bytes held in memory.
bool ReadWmfBytes(const std::string& bytes, std::vector<WmfPrimitive>& out, WmfFrame* frame = nullptr);

}  // namespace platform
