// The sheet's border, drawing frame and folding marks (see sheetframe.h).
#include "render/sheetframe.h"
#include "kernel/viewcoords.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/numbers.h"

std::vector<float> FoldingMarkOffsets(int32_t length) {
  const float last = static_cast<float>(length) - 190.0f;
  if (length >= 950 && length < 1330) return {210, 400, 590, 780, last, (780.0f + last) / 2.0f};
  if (length >= 610 && length < 950) return {210, 400, last, (400.0f + last) / 2.0f};
  if (length > 430 && length < 610) return {210, 402};
  if (length >= 320 && length <= 430) return {125, 230};
  return {};
}

bool FilingMarginOnLeft(int32_t sheetWidth, int32_t sheetHeight, uint8_t filingMarginLeft) {
  const bool small = sheetWidth < 300 && sheetHeight < 300;
  const bool landscape = sheetWidth > sheetHeight;
  const bool q = small && sheetHeight <= sheetWidth && filingMarginLeft != 0;
  return (landscape != small) != q;
}

std::vector<TSheetLine> ScreenSheetBorderLines(int32_t left, int32_t top, int32_t width,
                                               int32_t height, uint8_t filingMarginLeft) {
  const double l = left, t = top, r = left + width, b = top + height;
  std::vector<TSheetLine> lines;
  // The frame, as a closed line.
  const bool marginLeft = FilingMarginOnLeft(width, height, filingMarginLeft);
  const double fl = marginLeft ? l + 20 : l + 5;
  const double ft = marginLeft ? t + 5 : t + 20;
  // A sheet smaller than its margins (a traced or plotted drawing of a few
  // millimetres) has no room for a frame, which would lie outside it; such a
  // sheet is too small for folding marks as well.
  if (!(fl < r - 5 && ft < b - 5)) return lines;
  lines.push_back({fl, ft, fl, b - 5});
  lines.push_back({fl, b - 5, r - 5, b - 5});
  lines.push_back({r - 5, b - 5, r - 5, ft});
  lines.push_back({r - 5, ft, fl, ft});

  if (width > height) {
    for (float x : FoldingMarkOffsets(width)) {
      lines.push_back({l + x, t, l + x, t + 5});
      lines.push_back({l + x, b, l + x, b - 5});
    }
    if (height > 300)
      for (int k = 1;; ++k) {
        const float y = static_cast<float>(b) - 297.0f * static_cast<float>(k);
        if (!(y > t)) break;
        lines.push_back({l, y, l + 20, y});
        lines.push_back({r, y, r - 5, y});
      }
  } else if (width < height) {
    for (float y : FoldingMarkOffsets(height)) {
      lines.push_back({l, t + y, l + 5, t + y});
      lines.push_back({r, t + y, r - 5, t + y});
    }
    if (width > 300)
      for (int k = 1;; ++k) {
        const float x = static_cast<float>(r) - 297.0f * static_cast<float>(k);
        if (!(x > l)) break;
        lines.push_back({x, t, x, t + 20});
        lines.push_back({x, b, x, b - 5});
      }
  }
  return lines;
}

namespace {

// Pixel positions far outside any drawing area are held in range.
int ToPixel(double world, double origin, double unitsPerPixel) {
  return RoundPixel((world - origin) / unitsPerPixel);
}

}  // namespace

void DrawScreenSheetBorder(platform::Canvas& canvas, int32_t left, int32_t top, int32_t width,
                           int32_t height, uint8_t filingMarginLeft, double unitsPerPixel,
                           double originX, double originY) {
  if (!(unitsPerPixel > 0)) return;
  const int pen = static_cast<int>(platform::Round(std::min(0.25 / unitsPerPixel, 1.0e4)));
  canvas.SetPen(0, pen, platform::PenStyle::Solid);
  const std::vector<TSheetLine> lines =
      ScreenSheetBorderLines(left, top, width, height, filingMarginLeft);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TSheetLine& s = lines[i];
    // The four sides of the frame form one line through five points.
    if (i == 0 || i >= 4)
      canvas.MoveTo(ToPixel(s.X1, originX, unitsPerPixel), ToPixel(s.Y1, originY, unitsPerPixel));
    canvas.LineTo(ToPixel(s.X2, originX, unitsPerPixel), ToPixel(s.Y2, originY, unitsPerPixel));
  }
}
