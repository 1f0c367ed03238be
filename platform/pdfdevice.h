// A PDF file as a paint device: what QPainter draws on it (lines, polygons,
// paths with their curves, solid, hatched and tiled fills, pens with their
// width, caps, joins and dashes, clipping, transforms, images with their
// alpha, and texts as the outlines of their glyphs) goes straight into the
// page's content stream, without the detours of a general-purpose writer:
// numbers are written by std::to_chars, pen and fill state only when it
// changes, the content is compressed at zlib's fastest level, and pictures
// of few colours go as indices into their palette, in runs.
//
// Coordinates are device pixels at the given resolution with y downwards;
// the printable page's corner (0, 0) lies at the given offset on the paper.
#pragma once
#include <QPaintDevice>
#include <memory>
#include <string>

class QPaintEngine;

namespace platform {

class PdfEngine;

struct PdfPageGeometry {
  double paperWidthPt = 595.0;  // the paper in points (1/72 inch)
  double paperHeightPt = 842.0;
  double offsetXPt = 0;  // the printable page's corner on the paper, in points
  double offsetYPt = 0;
  int width = 0;  // the printable page in device pixels
  int height = 0;
  int dpi = 72;
};

class PdfDevice : public QPaintDevice {
 public:
  // zlib level of the content streams and pictures: 0 stores them unpacked.
  static constexpr int kDefaultCompression = 1;

  PdfDevice(const std::string& fileName, const PdfPageGeometry& geometry, const std::string& title,
            int compression = kDefaultCompression);
  ~PdfDevice() override;
  PdfDevice(const PdfDevice&) = delete;
  PdfDevice& operator=(const PdfDevice&) = delete;

  // False when the file could not be created.
  bool IsOpen() const;
  // Ends the page drawn so far and begins the next.
  bool NewPage();
  // Ends the last page and completes the file; false when writing failed.
  // The file takes its name only when it is whole: until then, and after a
  // failure or an abort, a file of that name stays as it was. Painting must
  // have ended.
  bool Finish();
  // Ends unfinished: nothing is written.
  void Abort();
  // Why the file could not be created or written (German), "" otherwise.
  const std::string& FailureReason() const;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  std::unique_ptr<PdfEngine> engine_;
  PdfPageGeometry geometry_;
};

}  // namespace platform
