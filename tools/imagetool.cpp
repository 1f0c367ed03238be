// The raster-image tools.
#include "tools/imagetool.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/canvas.h"
#include "settings/numberinput.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/pixelthreads.h"
#include "tools/rasterops.h"
#include "tools/rasterwindow.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 becomes 2 and 3.5 becomes
// 4.
int Rnd(double v) { return static_cast<int>(std::nearbyint(v)); }

// Both coordinates at -1 mean that no figure is on the screen. One of them alone at -1 still
// counts as a real position.
bool ImageFigureShown() { return !(gCrosshairX == -1.0 && gCrosshairY == -1.0); }

void ImageBackToPointOne() {
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
}

// Row and column directions of the picked object in drawing-area pixels.
void Directions(double& rx, double& ry, double& cx, double& cy) {
  // Only differences of corners are used, so dividing by the zoom is enough and no origin has to
  // be subtracted.
  rx = (gImagePlacement[2] - gImagePlacement[0]) / gZoom;
  ry = (gImagePlacement[3] - gImagePlacement[1]) / gZoom;
  cx = (gImagePlacement[4] - gImagePlacement[0]) / gZoom;
  cy = (gImagePlacement[5] - gImagePlacement[1]) / gZoom;
}

// The corners of the crop parallelogram with the diagonal a - b.
void CropCorners(double ax, double ay, double bx, double by, double& c1x, double& c1y, double& c2x,
                 double& c2y) {
  double rx, ry, cx, cy;
  Directions(rx, ry, cx, cy);
  // Corner c1 lies on the row through a and the column through b, c2 on the column through a and
  // the row through b. For an upright picture with a = (10, 20) and b = (50, 80), c1 is (50, 20)
  // and c2 is (10, 80).
  IntersectLines(c1x, c1y, ax, ay, ax + rx, ay + ry, bx, by, bx + cx, by + cy);
  IntersectLines(c2x, c2y, bx, by, bx + rx, by + ry, ax, ay, ax + cx, ay + cy);
}

void PointMarker(platform::Canvas& c, double x, double y) {
  const double px = Rnd(x), py = Rnd(y);
  FigureLine(c, px - 10, py, px + 10, py);
  FigureLine(c, px, py - 10, px, py + 10);
  FigureEllipse(c, px + 0.5, py + 0.5, 7.5, 7.5);
}

// The figure of point 2 of the current mode, with point 2 at (x, y).
void SecondPointFigure(double x, double y) {
  // The erase helpers call this same routine again with the stored crosshair position. Whatever is
  // drawn here must therefore depend on state that has not changed since the figure was put up.
  DrawCrosshairAt(x, y);
  PaintToolFigure([&](platform::Canvas& c) {
    switch (gDrawingMode) {
      case kModeImageMask:
      case kModeImageCropPolygon: {
        // The pointer position joins copies of the lists, so the preview never adds a point to the
        // polygon itself.
        std::vector<double> xs = gImagePolygonX, ys = gImagePolygonY;
        xs.push_back(x);
        ys.push_back(y);
        FigurePolyline(c, xs, ys);
        break;
      }
      case kModeImageRotate:
        FigureLine(c, gPoint1X, gPoint1Y, x, y);
        break;
      case kModeImageFit:
        PointMarker(c, gPoint1X, gPoint1Y);
        break;
      case kModeImageCrop: {
        double c1x, c1y, c2x, c2y;
        CropCorners(gPoint1X, gPoint1Y, x, y, c1x, c1y, c2x, c2y);
        // The order point 1, c1, point 2, c2, point 1 walks round the parallelogram and closes it.
        // Placing the two clicks side by side would make the outline cross itself.
        FigurePolyline(c, {gPoint1X, c1x, x, c2x, gPoint1X}, {gPoint1Y, c1y, y, c2y, gPoint1Y});
        break;
      }
      default:
        break;
    }
  });
}

void ThirdPointFigure(double x, double y) {
  DrawCrosshairAt(x, y);
  PaintToolFigure([&](platform::Canvas& c) {
    PointMarker(c, gPoint1X, gPoint1Y);
    PointMarker(c, gPoint2X, gPoint2Y);
    // This line joins point 1 to the target it will be moved to, see FitPlacement.
    FigureLine(c, gPoint1X, gPoint1Y, x, y);
  });
}

void FourthPointFigure(double x, double y) {
  DrawCrosshairAt(x, y);
  PaintToolFigure([&](platform::Canvas& c) {
    PointMarker(c, gPoint1X, gPoint1Y);
    PointMarker(c, gPoint2X, gPoint2Y);
    PointMarker(c, gPoint3X, gPoint3Y);
    FigureLine(c, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y);
    FigureLine(c, gPoint2X, gPoint2Y, x, y);
  });
}

void EraseImageToolCrosshair() {
  // Erasing is drawing the same figure once more at the place where it was last drawn. With no
  // figure shown this must be skipped, or the call would leave one behind.
  if (ImageFigureShown()) DrawCrosshairAt(gCrosshairX, gCrosshairY);
}
void EraseSecondPointPreview() {
  if (ImageFigureShown()) SecondPointFigure(gCrosshairX, gCrosshairY);
}
void EraseThirdPointPreview() {
  if (ImageFigureShown()) ThirdPointFigure(gCrosshairX, gCrosshairY);
}
void EraseFourthPointPreview() {
  if (ImageFigureShown()) FourthPointFigure(gCrosshairX, gCrosshairY);
}

// Opens the undo step that keeps the old state of the picked image.
int32_t KeepForUndo(int32_t image) { return CopyImageForUndo(image); }

QImage ReadPicture(int32_t image) {
  uint8_t transparency = 0;
  QImage bitmap;
  GetRasterImageBitmap(image, transparency, bitmap);
  // The transparency value is dropped here. Callers take a null picture as a reason to stop before
  // they open an undo step.
  return To24Bit(bitmap);
}

// A picture position (column, row) of a world point: its distances from the
// picture's left and top edges in pixels.
void PicturePosition(double x, double y, double sx, double sy, int& column, int& row) {
  const double* p = gImagePlacement;
  double fx, fy;
  // The column is the distance to the line P1-P3, the row the distance to P1-P2. At 0.5 world
  // units a pixel, a point 10 units from the left edge is in column 20. Distances carry no sign,
  // so the result is meaningful for points on the picture, not for points beyond its left or top
  // edge.
  PerpendicularFoot(fx, fy, p[0], p[1], p[4], p[5], x, y);
  column = sx > 0 ? Rnd(std::hypot(x - fx, y - fy) / sx) : 0;
  PerpendicularFoot(fx, fy, p[0], p[1], p[2], p[3], x, y);
  row = sy > 0 ? Rnd(std::hypot(x - fx, y - fy) / sy) : 0;
}

// World units a pixel along the rows and columns of a w x h picture.
void PixelScale(int w, int h, double& sx, double& sy) {
  const double* p = gImagePlacement;
  // A placement 200 units wide over 400 columns gives 0.5. The lower bound of 1 keeps an empty
  // picture from dividing by zero.
  sx = std::hypot(p[2] - p[0], p[3] - p[1]) / std::max(1, w);
  sy = std::hypot(p[4] - p[0], p[5] - p[1]) / std::max(1, h);
}

// A row of w pixels of N bytes in the reverse order.
template <int N>
void ReverseRow(uchar* to, const uchar* from, int w) {
  // Pixels change places but the bytes within each keep their order, so colours stay as they are.
  // The two rows must not overlap, since the source is read while the target is written.
  for (int x = 0; x < w; ++x)
    for (int c = 0; c < N; ++c) to[N * x + c] = from[N * (w - 1 - x) + c];
}

// The picture (or mask) mirrored in its own pixel format; a large one's
// rows are shared out to threads.
QImage Mirrored(const QImage& picture, bool horizontal) {
  // Formats whose pixels do not fill whole bytes, such as 1-bit pictures, are left to Qt, because
  // the row copies below address pixels by byte.
  if (picture.isNull() || picture.depth() % 8 != 0) return picture.mirrored(horizontal, !horizontal);
  QImage out = BlankLike(picture);
  if (out.isNull()) return out;  // no memory for it: nothing mirrored, as QImage::mirrored gives
  const int w = picture.width(), h = picture.height(), bytes = picture.depth() / 8;
  const uchar* from = picture.constBits();
  uchar* to = out.bits();
  // Rows may be padded and the two images need not share a stride, so each has its own and only
  // the w * bytes of real pixels are copied.
  const qsizetype fromStride = picture.bytesPerLine(), toStride = out.bytesPerLine();
  // Each call writes just its own target rows and only reads the source, so the threads need no
  // lock. The raw pointers are taken beforehand, because bits() may detach the image.
  RunRows(0, h, h, PixelThreads(static_cast<int64_t>(w) * h), nullptr, [&](int first, int end, int) {
    for (int y = first; y < end; ++y) {
      uchar* d = to + y * toStride;
      if (!horizontal) {
        // Row y takes row h - 1 - y: in a picture of 100 rows, row 0 receives row 99.
        std::memcpy(d, from + (h - 1 - y) * fromStride, static_cast<std::size_t>(w) * bytes);
        continue;
      }
      const uchar* s = from + y * fromStride;
      // The usual pixel sizes get loops with a fixed byte count; other sizes go through the
      // general copy.
      switch (bytes) {
        case 1: ReverseRow<1>(d, s, w); break;
        case 3: ReverseRow<3>(d, s, w); break;
        case 4: ReverseRow<4>(d, s, w); break;
        default:
          for (int x = 0; x < w; ++x)
            std::memcpy(d + static_cast<qsizetype>(x) * bytes, s + static_cast<qsizetype>(w - 1 - x) * bytes,
                        static_cast<std::size_t>(bytes));
      }
    }
  });
  return out;
}

void MirrorImage(int32_t image, bool horizontal) {
  const TPictureWorkScope busy;
  const QImage picture = ReadPicture(image);
  if (picture.isNull()) return;
  const QImage mirrored = Mirrored(picture, horizontal);
  QImage mask;
  // The mask is mirrored along with the picture, otherwise the transparent places would stay
  // behind while the pixels move.
  if (HasRasterMask(image)) mask = Mirrored(GetRasterMask(image), horizontal);
  // The pixel work comes first, so a picture that cannot be read returns without an undo step.
  // From here on the returned number is the one to change, and the current image must follow it.
  image = KeepForUndo(image);
  gCurrentRasterImage = image;
  SetRasterImageBitmap(image, mirrored);
  if (!mask.isNull()) SetRasterMask(image, &mask);
  RedrawDrawingArea();
}

void TurnImage(int32_t image) {
  float e = 0;
  SegmentAngle(e, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  const double a = ImageTurnAngle(e);
  // A line along an axis asks for no turn, so it leaves neither a changed image nor an undo step.
  if (a == 0) return;
  const TPictureWorkScope busy;
  const QImage picture = ReadPicture(image);
  if (picture.isNull()) return;
  const QImage turned = TurnPicture(picture, a);
  QImage mask;
  // TurnPicture leaves uncovered corners black, and black in a mask is transparent. In an image
  // with a mask the freed corners therefore vanish instead of showing black.
  if (HasRasterMask(image)) mask = TurnPicture(To24Bit(GetRasterMask(image)), a);
  image = KeepForUndo(image);
  gCurrentRasterImage = image;
  SetRasterImageBitmap(image, turned);
  if (!mask.isNull()) SetRasterMask(image, &mask);
  RedrawDrawingArea();
}

void CropImage(int32_t image) {
  double c1x, c1y, c2x, c2y;
  CropCorners(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, c1x, c1y, c2x, c2y);
  // The four corners in world units: 1 and 4 the clicks, 2 and 3 the others.
  double x[5] = {0, PixelToWorldX(gPoint1X), PixelToWorldX(c1x), PixelToWorldX(c2x), 0};
  double y[5] = {0, PixelToWorldY(gPoint1Y), PixelToWorldY(c1y), PixelToWorldY(c2y), 0};
  // The fourth corner follows from the other three as 2 - 1 + 3: with (0, 0), (50, 0) and (0, 30)
  // it is (50, 30).
  x[4] = x[2] - x[1] + x[3];
  y[4] = y[2] - y[1] + y[3];
  const TPictureWorkScope busy;
  const QImage picture = ReadPicture(image);
  if (picture.isNull()) return;
  double sx, sy;
  PixelScale(picture.width(), picture.height(), sx, sy);
  int c1, r1, c4, r4;
  PicturePosition(x[1], y[1], sx, sy, c1, r1);
  PicturePosition(x[4], y[4], sx, sy, c4, r4);
  // Corner 1 becomes the one at the smallest column and row.
  if (c1 > c4) {
    // Left and right are exchanged in both pairs, 1 with 2 and 3 with 4. That way 1-2 still runs
    // along the rows and 1-3 along the columns.
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
    std::swap(x[3], x[4]);
    std::swap(y[3], y[4]);
  }
  if (r1 > r4) {
    std::swap(x[1], x[3]);
    std::swap(y[1], y[3]);
    std::swap(x[2], x[4]);
    std::swap(y[2], y[4]);
  }
  // The numbers are sorted after the corners, since the corner swaps above test their original
  // order. Clicks in columns 300 and 120 end as c1 = 120 and c4 = 300, a crop 180 pixels wide.
  if (c1 > c4) std::swap(c1, c4);
  if (r1 > r4) std::swap(r1, r4);
  // A crop of no width or height would leave no picture: nothing happens.
  if (c4 - c1 < 1 || r4 - r1 < 1) return;
  QImage cropped(c4 - c1, r4 - r1, QImage::Format_RGB888);
  cropped.fill(Qt::white);
  {
    QPainter painter(&cropped);
    // The negative offset brings pixel (c1, r1) to the new origin; the painter clips what falls
    // outside. The end column c4 and end row r4 are not included.
    painter.drawImage(-c1, -r1, picture);
  }
  QImage mask;
  if (HasRasterMask(image)) {
    mask = QImage(c4 - c1, r4 - r1, QImage::Format_RGB888);
    // White is opaque in a mask, so any part the old mask does not cover stays visible.
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.drawImage(-c1, -r1, To24Bit(GetRasterMask(image)));
  }
  image = KeepForUndo(image);
  gCurrentRasterImage = image;
  SetRasterImageBitmap(image, cropped);
  // The placement has to shrink with the pixels, or the cropped part would be stretched over the
  // old area. Corner 4 is implied by the other three.
  SetRasterPlacement(image, x[1], y[1], x[2], y[2], x[3], y[3]);
  if (!mask.isNull()) SetRasterMask(image, &mask);
  RedrawDrawingArea();
}

void FitPlacement() {
  double fx = 1, fy = 1;
  // Each factor is the distance of points 1 and 2 divided by that of their targets 3 and 4.
  // Distances of 100 and 50 pixels give 2, which halves the size. An axis where either pair has no
  // extent keeps 1, which also avoids dividing by zero.
  if (gPoint2X - gPoint1X != 0 && gPoint4X - gPoint3X != 0)
    fx = std::fabs(gPoint2X - gPoint1X) / std::fabs(gPoint4X - gPoint3X);
  if (gPoint2Y - gPoint1Y != 0 && gPoint4Y - gPoint3Y != 0)
    fy = std::fabs(gPoint2Y - gPoint1Y) / std::fabs(gPoint4Y - gPoint3Y);
  if (fx == 1 && gPoint3X == gPoint2X && fy != 1)
    fx = fy;
  else if (fx != 1 && fy == 1 && gPoint3Y == gPoint2Y)
    fy = fx;
  double* p = gImagePlacement;
  double x1 = PixelToWorldX(gPoint1X), y1 = PixelToWorldY(gPoint1Y);
  const double x3 = PixelToWorldX(gPoint3X), y3 = PixelToWorldY(gPoint3Y);
  // The corners are scaled about P1, which stays in place until the shift below.
  p[2] = p[0] + (p[2] - p[0]) / fx;
  p[3] = p[1] + (p[3] - p[1]) / fy;
  p[4] = p[0] + (p[4] - p[0]) / fx;
  p[5] = p[1] + (p[5] - p[1]) / fy;
  // Point 1 is scaled with the picture before the shift is taken. With P1 at 0, point 1 at 40 and
  // a factor of 2 it moves to 20; if point 3 is at 100, all corners then shift by 80.
  x1 = p[0] + (x1 - p[0]) / fx;
  y1 = p[1] + (y1 - p[1]) / fy;
  for (int k = 0; k < 6; k += 2) {
    p[k] += x3 - x1;
    p[k + 1] += y3 - y1;
  }
  // The object was picked clicks ago, so it is checked again before it is changed. The first click
  // sets at most one of the two numbers.
  if (gCurrentRasterImage != 0 && ObjectExists(gCurrentRasterImage)) {
    gCurrentRasterImage = KeepForUndo(gCurrentRasterImage);
    SetRasterPlacement(gCurrentRasterImage, p[0], p[1], p[2], p[3], p[4], p[5]);
  } else if (gCurrentMetafile != 0 && ObjectExists(gCurrentMetafile)) {
    gCurrentMetafile = CopyImageForUndo(gCurrentMetafile);
    SetMetafilePlacement(gCurrentMetafile, p[0], p[1], p[2], p[3], p[4], p[5]);
  }
  RedrawDrawingArea();
}

// Fills the polygon of picture positions into the mask (even-odd, no outline).
void FillPositions(QImage& mask, const std::vector<QPointF>& points, int grey) {
  // Fewer than three points enclose no area, and the mask is left untouched.
  if (points.size() < 3) return;
  QImage canvas = mask.convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&canvas);
    // Without smoothing a pixel gets either the full grey or keeps its old value. ApplyPolygon
    // relies on this when it tests for exactly 0.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath path;
    // Where the outline crosses itself and encloses a part twice, that part is not filled.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    painter.fillPath(path, QColor(grey, grey, grey));
  }
  mask = canvas.convertToFormat(QImage::Format_RGB888);
}

void ApplyPolygon(int32_t image) {
  const TPictureWorkScope busy;
  const QImage picture = ReadPicture(image);
  if (picture.isNull()) return;
  double sx, sy;
  PixelScale(picture.width(), picture.height(), sx, sy);
  std::vector<QPointF> points;
  for (std::size_t k = 0; k < gImagePolygonX.size(); ++k) {
    int column = 0, row = 0;
    PicturePosition(PixelToWorldX(gImagePolygonX[k]), PixelToWorldY(gImagePolygonY[k]), sx, sy, column, row);
    points.emplace_back(column, row);
  }
  const int w = picture.width(), h = picture.height();
  QImage mask;
  const bool hadMask = HasRasterMask(image);
  if (hadMask) mask = To24Bit(GetRasterMask(image));
  // A mask of another size is replaced by a white one, because the polygon positions and the loop
  // below count in the picture's own pixels.
  if (mask.isNull() || mask.width() != w || mask.height() != h) mask = NewWhiteMask(w, h);
  if (gDrawingMode == kModeImageMask) {
    // The grey falls by 12.75 for each step of the track bar. Position 0 gives 256, capped to 255;
    // position 10 gives 128.5, rounded to 128.
    const int grey = std::min(255, Rnd(256 - 12.75 * RasterWindow().AlphaTrackBarPosition()));
    FillPositions(mask, points, grey);
  } else {
    QImage inside(w, h, QImage::Format_RGB888);
    inside.fill(Qt::black);
    FillPositions(inside, points, 255);
    // Inside the polygon the old mask values stay, outside it is transparent.
    for (int y = 0; y < h; ++y) {
      uint8_t* m = mask.scanLine(y);
      const uint8_t* in = inside.constScanLine(y);
      // The loop runs over the three bytes of each pixel and stops before any padding at the end
      // of the row.
      for (int k = 0; k < 3 * w; ++k)
        if (in[k] == 0) m[k] = 0;
    }
  }
  image = KeepForUndo(image);
  gCurrentRasterImage = image;
  SetRasterMask(image, &mask);
  RedrawDrawingArea();
}

}  // namespace

double ImageTurnAngle(double e) {
  // A line has no direction, so angles above 180 are folded back by half a turn: 200 is treated as
  // 20 and gives -20. The result brings the line to the nearer axis: 100 gives -10, 170 gives 10,
  // while 0, 90 and 180 give 0.
  if (e > 180) e -= 180;
  double a = 0;
  if (e > 0 && e <= 45)
    a = -e;
  else if (e > 45 && e < 90)
    a = 90 - e;
  else if (e > 90 && e <= 135)
    a = -(e - 90);
  else if (e > 135 && e < 180)
    a = 180 - e;
  return a;
}

QImage TurnPicture(const QImage& picture, double a) {
  const int w = picture.width(), h = picture.height();
  const double s = SinDeg(a), c = CosDeg(a);
  const double cx = w / 2.0, cy = h / 2.0;
  auto turn = [&](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    // With y running downwards, a positive angle turns anti-clockwise on the screen: at 90 degrees
    // the upper left corner of a square picture lands at the lower left. Corners are rounded to
    // whole pixels.
    return QPointF(Rnd(cx + dx * c + dy * s), Rnd(cy + dy * c - dx * s));
  };
  const QPointF ul = turn(0, 0), ur = turn(w, 0), ll = turn(0, h);
  // The parallelogram blit onto the three corners.
  const QTransform map((ur.x() - ul.x()) / w, (ur.y() - ul.y()) / w, (ll.x() - ul.x()) / h,
                       (ll.y() - ul.y()) / h, ul.x(), ul.y());
  // The target keeps the old size, so parts turned beyond its edges are cut off.
  QImage target(w, h, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter painter(&target);
    // Pixels are taken over unmixed, so a turned mask holds no grey values that the old one did
    // not have, apart from the black fill.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setTransform(map);
    painter.drawImage(0, 0, picture);
  }
  return target.convertToFormat(QImage::Format_RGB888);
}

void ImageToolMouseDown(QObject*, int X, int Y) {
  // The old crosshair has to go first, while its stored position still matches the screen.
  EraseImageToolCrosshair();
  gExpectPoint2 = 1;
  gExpectPoint1 = 0;
  gCurrentMetafile = 0;
  int32_t image = 0;
  PickRasterImageAt(X, Y, image);
  // The pick can return a metafile, which has no pixels for these tools. The fit mode looks for
  // metafiles separately below.
  if (image != 0 && gObjectKind[image] == kKindMetafile) image = 0;
  gCurrentRasterImage = image;
  if (image != 0) {
    GetRasterPlacement(image, gImagePlacement[0], gImagePlacement[1], gImagePlacement[2],
                       gImagePlacement[3], gImagePlacement[4], gImagePlacement[5]);
    switch (gDrawingMode) {
      case kModeImageMirrorX:
      case kModeImageMirrorY:
        // Mirroring needs no further point, so it happens at this click and the tool waits for
        // point 1 again.
        MirrorImage(image, gDrawingMode == kModeImageMirrorX);
        ImageBackToPointOne();
        break;
      case kModeImageRotate:
      case kModeImageMask:
      case kModeImageCropPolygon:
        // assign starts a fresh list with the first click as its only point and drops any points
        // left from an earlier polygon.
        gImagePolygonX.assign(1, gPoint1X);
        gImagePolygonY.assign(1, gPoint1Y);
        gPointCount = 1;
        break;
      default:
        break;
    }
  } else {
    int32_t metafile = 0;
    if (gDrawingMode == kModeImageFit) PickMetafileAt(X, Y, metafile);
    gCurrentMetafile = metafile;
    if (metafile != 0)
      GetMetafilePlacement(metafile, gImagePlacement[0], gImagePlacement[1], gImagePlacement[2],
                           gImagePlacement[3], gImagePlacement[4], gImagePlacement[5]);
    else
      ImageBackToPointOne();
  }
  ForgetToolFigure();
  ToolCursorClip(true);
}

void ImageToolMouseMove(QObject*, int X, int Y) {
  // A typed point must not be overwritten by the pointer position.
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  EraseImageToolCrosshair();
  if (!gCursorClipped) ToolCursorClip(true);
  if (PointerInsideDrawingArea(X, Y)) {
    DrawCrosshairAt(gPoint1X, gPoint1Y);
    // The position just drawn is kept, because the next move erases at exactly this place. Outside
    // the drawing area the figure is forgotten instead, so that no later erase draws one.
    gCrosshairX = gPoint1X;
    gCrosshairY = gPoint1Y;
  } else {
    ForgetToolFigure();
  }
  ShowToolCoordinates();
}

void ImageToolTrackSecondPoint(QObject*, int X, int Y) {
  // The snapped point goes into locals first, as it becomes point 2 only if the test below accepts
  // it.
  double px = gPoint2X, py = gPoint2Y;
  if (!gPointTyped) SnapPoint(X, Y, px, py);
  EraseSecondPointPreview();
  // The point stays on the picked object.
  const double* p = gImagePlacement;
  // The corners go into slots 1 to 4 in the order P1, P2, P4, P3, round the outline. These slots
  // are shared, which is why the clicked polygon is kept in lists of its own.
  gPointX[1] = p[0];
  gPointY[1] = p[1];
  gPointX[2] = p[2];
  gPointY[2] = p[3];
  gPointX[3] = p[2] - p[0] + p[4];
  gPointY[3] = p[3] - p[1] + p[5];
  gPointX[4] = p[4];
  gPointY[4] = p[5];
  // The pointer itself is tested, not the snapped point. Once the pointer leaves the object, point
  // 2 keeps its last accepted place and the figure is drawn there.
  if (IsPointInBufferPolygon(4, X, Y)) {
    gPoint2X = px;
    gPoint2Y = py;
  }
  SecondPointFigure(gPoint2X, gPoint2Y);
  ShowToolCoordinates();
  gCrosshairX = gPoint2X;
  gCrosshairY = gPoint2Y;
}

void ImageToolSecondClick(QObject*, int, int) {
  EraseSecondPointPreview();
  gExpectPoint1 = 0;
  gExpectPoint2 = 0;
  // Point 3 is assumed next, which holds for fitting alone; the other cases below set the flags
  // again.
  gExpectPoint3 = 1;
  ForgetToolFigure();
  switch (gDrawingMode) {
    case kModeImageFit:
      break;
    case kModeImageMask:
    case kModeImageCropPolygon:
      // At the limit a click adds nothing, but the tool goes on waiting and the polygon can still
      // be closed.
      if (gImagePolygonX.size() < kImagePolygonLimit) {
        gImagePolygonX.push_back(gPoint2X);
        gImagePolygonY.push_back(gPoint2Y);
      }
      gPointCount = static_cast<int32_t>(gImagePolygonX.size());
      // The polygon modes keep asking for point 2, click after click, until EndImageTool closes
      // the outline.
      gExpectPoint3 = 0;
      gExpectPoint2 = 1;
      break;
    case kModeImageRotate:
      // The image is checked again, since it was picked at an earlier click.
      if (IsPixelImage(gCurrentRasterImage)) TurnImage(gCurrentRasterImage);
      ImageBackToPointOne();
      break;
    case kModeImageCrop:
      if (IsPixelImage(gCurrentRasterImage)) CropImage(gCurrentRasterImage);
      ImageBackToPointOne();
      break;
    default:
      ImageBackToPointOne();
      break;
  }
}

void ImageToolThirdClick(QObject*, int, int) {
  // Point 3 was already stored by the tracking routine; the click just ends that phase and moves
  // on to point 4.
  EraseThirdPointPreview();
  gExpectPoint4 = 1;
  gExpectPoint1 = gExpectPoint2 = gExpectPoint3 = 0;
  ForgetToolFigure();
}

void ImageToolTrackThirdPoint(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint3X, gPoint3Y);
  // Point 3 may already hold its new value here. Erasing still hits the old figure, as it takes
  // the end of the line from the stored crosshair position.
  EraseThirdPointPreview();
  ThirdPointFigure(gPoint3X, gPoint3Y);
  ShowToolCoordinates();
  gCrosshairX = gPoint3X;
  gCrosshairY = gPoint3Y;
}

void ImageToolTrackFourthPoint(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint4X, gPoint4Y);
  EraseFourthPointPreview();
  FourthPointFigure(gPoint4X, gPoint4Y);
  ShowToolCoordinates();
  gCrosshairX = gPoint4X;
  gCrosshairY = gPoint4Y;
}

void ImageToolFourthClick(QObject*, int, int) {
  // The preview is removed and forgotten before FitPlacement redraws the drawing area. Resetting
  // the flags leaves points 1 to 4 intact for it.
  EraseFourthPointPreview();
  ImageBackToPointOne();
  ForgetToolFigure();
  FitPlacement();
}

void EndImageTool() {
  const bool polygonMode = gDrawingMode == kModeImageMask || gDrawingMode == kModeImageCropPolygon;
  // With an open polygon, ending applies it and returns with the tool still active and the pointer
  // still confined. A second call then finds no points and leaves the tool.
  if (polygonMode && gExpectPoint2 == 1 && !gImagePolygonX.empty()) {
    EraseSecondPointPreview();
    ForgetToolFigure();
    // The lists are cleared after this call, because ApplyPolygon reads the clicked points from
    // them.
    if (IsPixelImage(gCurrentRasterImage)) ApplyPolygon(gCurrentRasterImage);
    gImagePolygonX.clear();
    gImagePolygonY.clear();
    ImageBackToPointOne();
    return;
  }
  // Each phase has its own figure, so the one still awaited tells which must be drawn again to
  // erase it. This has to precede the reset of the flags.
  if (gExpectPoint1 == 1)
    EraseImageToolCrosshair();
  else if (gExpectPoint2 == 1)
    EraseSecondPointPreview();
  else if (gExpectPoint3 == 1)
    EraseThirdPointPreview();
  else if (gExpectPoint4 == 1)
    EraseFourthPointPreview();
  ImageBackToPointOne();
  ForgetToolFigure();
  ToolCursorClip(false);
  gPointCount = 0;
  gImagePolygonX.clear();
  gImagePolygonY.clear();
}
