// The renderer frame's preparation of texts, flow texts and dimensions:
// each reads its object, converts it to target pixels and calls its painter.
#pragma once
#include <cstdint>

namespace platform {
class Canvas;
}

// World point (x, y) becomes pixel ((x - originX) / upp, (y - originY) / upp).
// screen: the target is one of the screen canvases (display colours).
void PaintFlowTextObject(platform::Canvas& canvas, int32_t i, double originX, double originY, double upp,
                         bool screen);
void PaintTextObject(platform::Canvas& canvas, int32_t i, double originX, double originY, double upp,
                     bool screen);
void PaintDimensionObject(platform::Canvas& canvas, int32_t i, double originX, double originY, double upp,
                          bool screen);
