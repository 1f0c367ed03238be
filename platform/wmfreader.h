// A reader for Windows metafiles (placeable or plain): the drawing records
// that carry geometry, as primitives in millimetres with y growing downward.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct WmfPrimitive {
  enum Kind { Polyline, Polygon, Ellipse, Text } kind = Polyline;
  std::vector<double> xy;  // points; an ellipse gives its bounding box x1 y1 x2 y2; a text its position
  std::string text;        // a text's characters (UTF-8)
  double height = 0.0;     // a text's height
};

// Reads the file; returns false with an empty result for a file that is not
// a metafile or whose records are damaged.
bool ReadWmfFile(const std::string& fileName, std::vector<WmfPrimitive>& out);

}  // namespace platform
