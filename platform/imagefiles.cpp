#include "platform/imagefiles.h"

#include <Magick++.h>

#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

QImage ReadThroughMagick(const std::string& path, const QString& ext) {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
  try {
    Magick::Image image;
    // A warning (an unknown tag, say) does not make a picture unreadable.
    image.quiet(true);
    // A layered file brings its merged picture first; a Photo CD holds
    // five sizes, of which the third is the base size (768 x 512).
    image.subImage(ext == "pcd" ? 3 : 0);
    image.subRange(1);
    image.read(path);
    const unsigned w = image.columns(), h = image.rows();
    if (w == 0 || h == 0 || static_cast<double>(w) * h > 1e9) return {};
    Magick::Blob blob;
    image.write(&blob, "RGB", 8);
    if (blob.length() < static_cast<std::size_t>(w) * h * 3) return {};
    QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
    if (out.isNull()) return {};
    const auto* data = static_cast<const uchar*>(blob.data());
    for (unsigned y = 0; y < h; ++y)
      std::memcpy(out.scanLine(static_cast<int>(y)), data + std::size_t{y} * w * 3, w * 3);
    double perMetre = 0;
    if (image.resolutionUnits() == Magick::PixelsPerInchResolution)
      perMetre = image.xResolution() / 0.0254;
    else if (image.resolutionUnits() == Magick::PixelsPerCentimeterResolution)
      perMetre = image.xResolution() * 100;
    if (perMetre > 0 && std::isfinite(perMetre) && perMetre < 1e7) {
      out.setDotsPerMeterX(static_cast<int>(std::lround(perMetre)));
      out.setDotsPerMeterY(static_cast<int>(std::lround(perMetre)));
    }
    return out;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

QImage ReadPictureFile(const std::string& path, int* morePictures) {
  if (morePictures) *morePictures = 0;
  const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (ext == "pcx" || ext == "psd" || ext == "pcd") return ReadThroughMagick(path, ext);
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(false);
  const int count = reader.imageCount();
  QImage picture = reader.read();
  if (morePictures && !picture.isNull() && count > 1) *morePictures = count - 1;
  return picture;
}

}  // namespace platform
