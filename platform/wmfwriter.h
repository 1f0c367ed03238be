// Writing Windows metafiles: a paint device that turns what a QPainter (or
// a platform::Canvas on it) draws into the records of a placeable Windows
// metafile. Lines, polylines and paths become Polyline records, filled
// figures Polygon records, ellipses Ellipse records (or polygons when the
// painter is turned), texts TextOut records with the font's height, and the
// pens, brushes and fonts they need are created, selected and deleted on
// the way. Upright raster pictures become StretchDIB records; turned ones
// cannot be held and are counted. The files are read back by
// ReadWmfBytes and played by PlayMetafile.
#pragma once
#include <QPaintDevice>
#include <memory>
#include <string>

namespace platform {

class WmfPaintEngine;

class WmfGenerator : public QPaintDevice {
 public:
  // A picture of width x height logical units (at most 32767 each) that
  // stands for widthMm x heightMm on paper; the painter draws in logical
  // units, y downward, with the picture's top-left corner at 0, 0.
  WmfGenerator(int width, int height, double widthMm, double heightMm);
  ~WmfGenerator() override;
  WmfGenerator(const WmfGenerator&) = delete;
  WmfGenerator& operator=(const WmfGenerator&) = delete;

  // The placeable metafile of what was painted so far (complete once the
  // painter has ended).
  std::string Bytes() const;
  // The turned raster pictures, which were not written.
  int SkippedPictures() const;
  // The logical units per inch the file states in its header.
  int UnitsPerInch() const { return unitsPerInch_; }

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int width_, height_;
  double widthMm_, heightMm_;
  int unitsPerInch_;
  std::unique_ptr<WmfPaintEngine> engine_;
};

}  // namespace platform
