// A GDI-like drawing surface: the only way the renderer and the tools draw.
// It paints with QPainter on a QImage (off-screen bitmap, screen buffer,
// previews) or on any other QPaintDevice (printer, PDF writer, picture).
//
// Coordinates are device pixels. Colours are Windows colour values
// 0x00BBGGRR (the top byte is ignored). The rules follow GDI:
//  - Pens: width 0 or 1 is a one-pixel pen that may be styled (dash 18-6,
//    dot 3-3, dash-dot 9-6-3-6, dash-dot-dot 9-3-3-3-3-3 pixels); a wider
//    pen is always solid, with round ends and joins.
//  - MoveTo/LineTo and Polyline leave out the last pixel of a line; with a
//    one-pixel pen every pixel from the start up to the end is set exactly
//    once (on images; other devices draw the line as it is).
//  - Rectangle, Ellipse, Pie and Chord fill and frame the box from left/top
//    up to right-1/bottom-1; without a pen the fill is one pixel smaller, as
//    in GDI. Arc, Pie and Chord run counter-clockwise from the start radial
//    to the end radial; equal radials give the whole ellipse.
//  - Polygon fills by the alternate or winding rule with the pixels of
//    platform::Region (left and top edges inside), then frames.
//  - Pen modes Copy, Xor, NotXor and White act on pens and brushes, not on
//    text, FillRect, SetPixel or blits. On 32-bit images Xor and NotXor
//    really combine pixel values, and every pixel of one call is combined
//    once (a self-crossing polyline does not cancel itself), so drawing a
//    figure twice leaves the image as it was. Antialiasing is off.
//  - Background mode Opaque fills the gaps of styled pens and hatch brushes
//    and the cell of text with the background colour.
//  - Defaults as in a fresh device context: black one-pixel solid pen, white
//    solid brush, Copy, alternate fill, opaque white background, black text.
// The canvas holds a QPainter on the device while it lives; nothing else may
// paint on the device meanwhile.
//
// One-pixel lines in Copy and White mode on 32-bit images (RGB32, ARGB32,
// ARGB32 premultiplied) are written straight into the image's scan lines
// rather than handed to QPainter: the same pixels, without the cost of a
// QPainter call per line. So are lines of wider pens (up to 64 pixels), as
// near QPainter's round-capped strokes as makes no difference.
#pragma once
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "platform/region.h"

class QPaintDevice;
class QPainter;

namespace platform {

// A Windows colour value 0x00BBGGRR.
using ColourRef = uint32_t;
inline constexpr ColourRef kInvalidColour = 0xFFFFFFFF;  // GetPixel outside

constexpr ColourRef MakeColour(uint8_t r, uint8_t g, uint8_t b) {
  return ColourRef(r) | (ColourRef(g) << 8) | (ColourRef(b) << 16);
}
QColor ToQColor(ColourRef c);
ColourRef FromQColor(const QColor& c);

// A point between device pixels (curve control points).
struct PointF {
  double x = 0;
  double y = 0;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class PenMode { Copy, Xor, NotXor, White };
// GDI's hatch styles HS_HORIZONTAL .. HS_DIAGCROSS, in their order.
enum class HatchStyle { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class BrushStyle { Solid, Clear, Hatch, Pattern };
enum class BkMode { Transparent, Opaque };

class Canvas {
 public:
  // Draws on the image, which must outlive the canvas.
  explicit Canvas(QImage& image);
  // Draws on any paint device (printer, PDF writer, QPicture).
  explicit Canvas(QPaintDevice& device);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // False when the device could not be painted on (then nothing happens).
  bool IsActive() const;
  // The image the canvas paints on, for code that mixes pixels in its rows
  // (transparent fills); null on other devices.
  QImage* Image();
  int Width() const;
  int Height() const;

  // --- pen, brush, modes --------------------------------------------------
  void SetPen(ColourRef colour, int width = 1, PenStyle style = PenStyle::Solid);
  void SetPenColour(ColourRef colour);
  void SetPenWidth(int width);
  void SetPenStyle(PenStyle style);
  void SetPenMode(PenMode mode);
  PenMode GetPenMode() const;
  void SetBrushSolid(ColourRef colour);
  void SetBrushClear();
  void SetBrushHatch(HatchStyle hatch, ColourRef colour);
  // A pattern brush, tiled from the device origin. A one-bit image draws its
  // 0 bits in the text colour and its 1 bits in the background colour.
  void SetBrushPattern(const QImage& pattern);
  void SetPolyFillMode(FillMode mode);
  void SetBkMode(BkMode mode);
  void SetBkColour(ColourRef colour);
  void SetTextColour(ColourRef colour);
  void SetFont(const FontSpec& font);
  const FontSpec& Font() const;

  // --- figures ----------------------------------------------------------
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point CurrentPosition() const;
  void Polyline(const Point* points, size_t count);
  void Polyline(const std::vector<Point>& points) { Polyline(points.data(), points.size()); }
  void Polygon(const Point* points, size_t count);
  void Polygon(const std::vector<Point>& points) { Polygon(points.data(), points.size()); }
  // A run of polygons each painted over by the next where they overlap (the
  // steps of a gradient shrinking towards its centre). Until the run ends,
  // a polygon filled and framed straight into the image (solid brush, solid
  // one-pixel pen or none) is held back and painted when the next polygon
  // comes, only where that one's fill does not go. The image ends exactly as
  // if every polygon had been painted in turn; any other figure, a pixel
  // read, handing out the image, the end of the run or of the canvas paints
  // what is held first.
  void BeginOverlaidRun();
  void EndOverlaidRun();
  // Whether the device keeps curves as curves (the PDF writer), so that a
  // curve sent through PolyBezier costs a few numbers instead of a chord
  // every few pixels.
  bool KeepsCurves() const;
  // Strokes cubic Bezier curves with the pen, as GDI's PolyBezier: points[0]
  // is where they begin, each three points after it are two control points
  // and the end of one curve. Leaves the current position alone.
  void PolyBezier(const PointF* points, size_t count);
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  void Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  // Fills left..right-1, top..bottom-1 with the current brush, or a colour.
  void FillRect(int left, int top, int right, int bottom);
  void FillRect(int left, int top, int right, int bottom, ColourRef colour);
  void SetPixel(int x, int y, ColourRef colour);
  // kInvalidColour outside the image or the clip, and on other devices.
  ColourRef GetPixel(int x, int y) const;

  // --- text ---------------------------------------------------------------
  // (x, y) is the top left of the text cell, turned by the escapement.
  void TextOut(int x, int y, std::string_view utf8);
  TextSize TextExtent(std::string_view utf8) const;
  // Where the letters of TextOut(x, y, utf8) can reach on the device: the
  // turned cell grown by what leaning letters and their smoothed edges add.
  QRectF TextReach(int x, int y, std::string_view utf8) const;
  // From now on draws each text as the box its letters may reach, less the
  // edge pixels of the letters, filled without an outline: for a device that
  // only notes where the drawing lands, and spares the letters' shaping.
  void DrawTextsAsBoxes();

  // --- clipping and state ------------------------------------------------
  void SetClipRect(int left, int top, int right, int bottom);
  void IntersectClipRect(int left, int top, int right, int bottom);
  void SetClipRegion(const Region& region);
  void IntersectClipRegion(const Region& region);
  void ClearClip();
  bool HasClip() const;
  // The device pixels a figure may land on: the device's rectangle within
  // the clip and the rows the canvas is limited to. For code that writes
  // pixels itself.
  QRegion PaintableRegion() const;
  // Keeps every later figure within rows top..bottom-1, whatever clip is set,
  // cleared or restored afterwards: a band of a draw shared out among threads.
  void LimitToRows(int top, int bottom);
  // Takes pen, brush, modes, colours, font and position of another canvas,
  // and with withClip its clip too (within the rows this one is limited to).
  void TakeStateOf(const Canvas& other, bool withClip);
  // Saves pen, brush, modes, colours, font, position and clip; Restore
  // brings back the last saved state (nothing when none is saved).
  void Save();
  void Restore();

  // --- blits -----------------------------------------------------------------
  // The image as it is (its alpha ignored).
  void DrawImage(int x, int y, const QImage& image);
  // Stretched into left..right-1, top..bottom-1 without smoothing; a box
  // given right to left or bottom to top mirrors the image.
  void StretchDraw(int left, int top, int right, int bottom, const QImage& image);
  // Blended into the box with a constant alpha (0..255), and with the
  // image's own alpha when useImageAlpha is true.
  void DrawImageAlpha(int left, int top, int right, int bottom, const QImage& image, int constantAlpha,
                      bool useImageAlpha);
  // Parallelogram blit: the image's top-left corner goes to p0, its top-right
  // corner to p1 and its bottom-left corner to p2 (scaled, turned, sheared or
  // mirrored), without smoothing and with its alpha ignored. On an image
  // each pixel whose centre falls within the parallelogram takes the
  // image's pixel under that centre (platform/parallelogram.h).
  void PlgBlt(const QImage& image, Point p0, Point p1, Point p2);

 private:
  struct State;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
