// The rows-noting canvas (see paintedrows.h): a paint device whose engine
// widens a range of rows by the box of everything drawn, in device pixels.
#include "render/paintedrows.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <algorithm>
#include <cmath>

#include "platform/canvas.h"

namespace {

// Pixels added around every shape: a rounded end point, a stroke's
// outermost pixel and the smoothing of a letter's edge.
constexpr double kRowsSlack = 3.0;

class TRowsEngine : public QPaintEngine {
 public:
  TRowsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& s) override {
    if (s.state() & QPaintEngine::DirtyTransform) transform_ = s.transform();
    if (s.state() & QPaintEngine::DirtyPen) penWidth_ = std::max(1.0, s.pen().widthF());
  }

  void drawRects(const QRect* rects, int n) override {
    for (int k = 0; k < n; ++k) Note(QRectF(rects[k]), penWidth_);
  }
  void drawRects(const QRectF* rects, int n) override {
    for (int k = 0; k < n; ++k) Note(rects[k], penWidth_);
  }
  void drawLines(const QLine* lines, int n) override {
    for (int k = 0; k < n; ++k) Note(QRectF(lines[k].p1(), lines[k].p2()).normalized(), penWidth_);
  }
  void drawLines(const QLineF* lines, int n) override {
    for (int k = 0; k < n; ++k) Note(QRectF(lines[k].p1(), lines[k].p2()).normalized(), penWidth_);
  }
  void drawEllipse(const QRectF& r) override { Note(r.normalized(), penWidth_); }
  void drawEllipse(const QRect& r) override { Note(QRectF(r).normalized(), penWidth_); }
  void drawPath(const QPainterPath& path) override { Note(path.controlPointRect(), penWidth_); }
  void drawPoints(const QPointF* points, int n) override { NotePoints(points, n); }
  void drawPoints(const QPoint* points, int n) override { NotePoints(points, n); }
  void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override { NotePoints(points, n); }
  void drawPolygon(const QPoint* points, int n, PolygonDrawMode) override { NotePoints(points, n); }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Note(r, 0); }
  void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Note(r, 0); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    Note(r, 0);
  }
  // The run's advance box from the ascent above the base line to the
  // descent below it, widened by a quarter of its height on every side for
  // the letters that lean or reach beyond their cell.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const double ascent = item.ascent(), descent = item.descent();
    const double margin = 0.25 * (ascent + descent);
    Note(QRectF(p.x() - margin, p.y() - ascent - margin, item.width() + 2 * margin,
                ascent + descent + 2 * margin),
         0);
  }

  void Clear() { noted_ = false; }
  bool Rows(double& top, double& bottom) const {
    if (!noted_) return false;
    top = top_;
    bottom = bottom_;
    return true;
  }

 private:
  template <class TPoint>
  void NotePoints(const TPoint* points, int n) {
    if (n <= 0) return;
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (int k = 1; k < n; ++k) {
      minX = std::min<double>(minX, points[k].x()), maxX = std::max<double>(maxX, points[k].x());
      minY = std::min<double>(minY, points[k].y()), maxY = std::max<double>(maxY, points[k].y());
    }
    Note(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)), penWidth_);
  }
  // Widens the rows by a box in the painter's coordinates with a stroke of
  // the given width around it.
  void Note(const QRectF& box, double stroke) {
    const QRectF r = transform_.mapRect(box);
    const double grow = stroke / 2 + kRowsSlack;
    const double top = r.top() - grow, bottom = r.bottom() + grow;
    if (!std::isfinite(top) || !std::isfinite(bottom)) {
      top_ = -1e9, bottom_ = 1e9;  // anywhere
    } else if (!noted_) {
      top_ = top, bottom_ = bottom;
    } else {
      top_ = std::min(top_, top), bottom_ = std::max(bottom_, bottom);
    }
    noted_ = true;
  }

  QTransform transform_;
  double penWidth_ = 1.0;
  bool noted_ = false;
  double top_ = 0, bottom_ = 0;
};

// An image whose measures (resolution, depth) the rows device takes over,
// so that fonts resolve on it as on the target.
class TRowsProbeImage : public QImage {
 public:
  TRowsProbeImage() : QImage(1, 1, QImage::Format_RGB32) {}
  int Metric(PaintDeviceMetric m) const { return metric(m); }
};

class TRowsDevice : public QPaintDevice {
 public:
  TRowsDevice(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}
  ~TRowsDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }
  TRowsEngine& Engine() { return engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return static_cast<int>(std::lround(width_ * 25.4 / probe_.Metric(PdmDpiX)));
      case PdmHeightMM: return static_cast<int>(std::lround(height_ * 25.4 / probe_.Metric(PdmDpiY)));
      default: return probe_.Metric(m);
    }
  }

 private:
  int width_, height_;
  TRowsProbeImage probe_;
  mutable TRowsEngine engine_;
};

}  // namespace

struct TPaintedRows::Impl {
  Impl(int width, int height) : device(width, height), canvas(device) {}
  TRowsDevice device;
  platform::Canvas canvas;
};

TPaintedRows::TPaintedRows(int width, int height) : d_(std::make_unique<Impl>(width, height)) {}
TPaintedRows::~TPaintedRows() = default;

int TPaintedRows::Width() const { return d_->device.width(); }
int TPaintedRows::Height() const { return d_->device.height(); }
platform::Canvas& TPaintedRows::Canvas() { return d_->canvas; }
void TPaintedRows::Clear() { d_->device.Engine().Clear(); }
bool TPaintedRows::Rows(double& top, double& bottom) const { return d_->device.Engine().Rows(top, bottom); }
