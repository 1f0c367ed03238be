// Texts (kind 10), flow texts (kind 17) and dimensions (kind 7) from the
// object store to their painters.
#include "render/paintannotations.h"

#include <array>
#include <memory>
#include <string>

#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "platform/numbers.h"
#include "render/bandthreads.h"
#include "render/dimensions.h"
#include "render/flowtext.h"
#include "render/renderer.h"
#include "render/textfonts.h"
#include "render/titleblock.h"
#include "state/tools.h"

namespace {

constexpr int32_t kPaperWhite = 0xFFFFFF;

// The text tool's buffer is the painters' buffer too: while text is typed
// on the drawing, what the painters load is put back afterwards. Band
// threads paint from buffers of their own. The copy is made only then: a
// whole view paints hundreds of thousands of texts.
class TypedTextGuard {
 public:
  TypedTextGuard() {
    if (gTypingText == 0 || gBandCanvas) return;
    kept_ = std::make_unique<TKept>();
    for (int k = 0; k < 256; ++k) {
      kept_->lines[k] = gFlowTextLines[k];
      kept_->styles[k] = gFlowTextStyles[k];
    }
    kept_->count = gFlowTextLineCount;
  }
  ~TypedTextGuard() {
    if (!kept_) return;
    for (int k = 0; k < 256; ++k) {
      gFlowTextLines[k] = std::move(kept_->lines[k]);
      gFlowTextStyles[k] = std::move(kept_->styles[k]);
    }
    gFlowTextLineCount = kept_->count;
  }
  TypedTextGuard(const TypedTextGuard&) = delete;
  TypedTextGuard& operator=(const TypedTextGuard&) = delete;

 private:
  struct TKept {
    std::array<std::string, 256> lines;
    std::array<std::string, 256> styles;
    uint8_t count = 0;
  };
  std::unique_ptr<TKept> kept_;
};

void ToPixels(TPixelPoint box[4], const double xs[4], const double ys[4], double ox, double oy, double upp) {
  for (int k = 0; k < 4; ++k) box[k] = {(xs[k] - ox) / upp, (ys[k] - oy) / upp};
}

}  // namespace

void PaintFlowTextObject(platform::Canvas& canvas, int32_t i, double originX, double originY, double upp,
                         bool screen) {
  TypedTextGuard guard;
  double xs[4], ys[4];
  ComputeFlowTextBox(i, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3]);
  TPixelPoint box[4];
  ToPixels(box, xs, ys, originX, originY, upp);
  std::string face;
  float height = 0, boxWidth = 0, angle = 0;
  uint8_t alignment = 0, gradient = 0, direction = 0, depth = 0, spacing = 100;
  GetFlowTextAttributes(i, face, height, boxWidth, angle, alignment, gradient, direction, depth, spacing);
  double x = 0, y = 0;
  uint8_t count = 0;
  GetFlowTextLinesInto(i, x, y, count, PainterLines(), PainterStyles());
  int32_t c1 = 0, c2 = 0;
  if (screen) GetGradientDisplayColours(i, c1, c2);
  else GetGradientColours(i, c1, c2);
  gFlowTextLineSpacing = spacing;
  gFlowTextShadowDirection = direction;
  gFlowTextShadowDepth = depth;
  gFlowTextOriginX = x;
  gFlowTextOriginY = y;
  DrawTextObject(canvas, count, (x - originX) / upp, (y - originY) / upp, box, boxWidth / upp, alignment,
                 face, static_cast<float>(height / upp), angle, c1, c2, gradient);
}

void PaintTextObject(platform::Canvas& canvas, int32_t i, double originX, double originY, double upp,
                     bool screen) {
  TypedTextGuard guard;
  double x = 0, y = 0;
  std::string face;
  std::string& text = PainterLines()[1];
  text.clear();
  GetTextContent(i, x, y, text);
  float height = 0, second = 0, angle = 0;
  uint8_t bold = 0, italic = 0, underline = 0, s4 = 0, s5 = 0, s6 = 0;
  GetTextAttributes(i, face, height, second, angle, bold, italic, underline, s4, s5, s6);
  // A text is left aligned and has no gradient: the painter needs no box, and
  // none is measured (the band threads of a full redraw paint texts too).
  const TPixelPoint box[4] = {};
  int32_t colour = 0;
  if (screen) GetDisplayColour(i, colour);
  else GetObjectColour(i, colour);
  // One line in one style: the text's bold, italic and underline bits.
  const int code = (bold == 1 ? kStyleBold : 0) | (italic == 1 ? kStyleItalic : 0) |
                   (underline == 1 ? kStyleUnderline : 0);
  PainterStyles()[1].assign(CodePointCount(text), static_cast<char>('0' + code));
  gFlowTextLineSpacing = 100;
  gFlowTextShadowDirection = 0;
  gFlowTextShadowDepth = 0;
  gFlowTextOriginX = x;
  gFlowTextOriginY = y;
  DrawTextObject(canvas, 1, (x - originX) / upp, (y - originY) / upp, box, 0, 0, face,
                 static_cast<float>(height / upp), angle, colour, kPaperWhite, 0);
}

void PaintDimensionObject(platform::Canvas& canvas, int32_t i, double originX, double originY, double upp,
                          bool screen) {
  TDimensionCall call;
  call.canvas = &canvas;
  call.u = upp;
  call.scale = gDimensionScale;
  call.pen = GetPen(i);
  double x[4] = {}, y[4] = {};
  uint8_t kind = 0;
  // A typed value that is no number loads as typed (see GetDimensionData).
  GetDimensionData(i, originX, originY, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  call.subKind = kind;
  for (int k = 0; k < 4; ++k) {
    const bool sizeOnly = k == 3 && kind == kDimAngleSymbol;
    call.x[k] = sizeOnly ? x[k] / upp : (x[k] - originX) / upp;
    call.y[k] = sizeOnly ? y[k] / upp : (y[k] - originY) / upp;
  }
  gDimensionTextOffsetX = gDimPendingTextX / upp;
  gDimensionTextOffsetY = gDimPendingTextY / upp;
  int32_t colour = 0;
  gShownSelected = 0;
  gShownGrey = 0;
  if (screen) {
    GetDisplayColour(i, colour);
    gShownSelected = gSelectionColourUsed;
    gShownGrey = gGreyedColourUsed;
  } else {
    GetObjectColour(i, colour);
  }
  if (gEraseObjects == 1) colour = kPaperWhite;
  call.colour = colour;
  try {
    DrawDimension(call);
  } catch (...) {
    // A failing dimension is left as far as it was drawn.
  }
}
