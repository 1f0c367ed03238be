#include "platform/imagefiles.h"

#include <magick/api.h>

#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <cstring>

#include "platform/sharedlibrary.h"

namespace platform {

namespace {

// GraphicsMagick is opened when the first PCX, PSD or Photo CD picture is
// read, not with the program: linked, it and the two dozen libraries it
// brings would be loaded at every start (about a tenth of the time to the
// first picture) for a command few drawings use.
struct TMagickLibrary {
  decltype(&::InitializeMagick) initialize = nullptr;
  decltype(&::CloneImageInfo) cloneImageInfo = nullptr;
  decltype(&::DestroyImageInfo) destroyImageInfo = nullptr;
  decltype(&::GetExceptionInfo) getExceptionInfo = nullptr;
  decltype(&::DestroyExceptionInfo) destroyExceptionInfo = nullptr;
  decltype(&::ReadImage) readImage = nullptr;
  decltype(&::DispatchImage) dispatchImage = nullptr;
  decltype(&::DestroyImageList) destroyImageList = nullptr;
};

// The library's functions, or null when it cannot be loaded.
const TMagickLibrary* MagickLibrary() {
  static const TMagickLibrary* loaded = []() -> const TMagickLibrary* {
    static QLibrary library("GraphicsMagick-Q16", 3);
    static TMagickLibrary m;
    auto take = [](auto& function, const char* name) {
      return ResolveFunction(library, function, name);
    };
    if (!take(m.initialize, "InitializeMagick") || !take(m.cloneImageInfo, "CloneImageInfo") ||
        !take(m.destroyImageInfo, "DestroyImageInfo") ||
        !take(m.getExceptionInfo, "GetExceptionInfo") ||
        !take(m.destroyExceptionInfo, "DestroyExceptionInfo") || !take(m.readImage, "ReadImage") ||
        !take(m.dispatchImage, "DispatchImage") || !take(m.destroyImageList, "DestroyImageList"))
      return nullptr;
    m.initialize(nullptr);
    return &m;
  }();
  return loaded;
}

QImage ReadThroughGraphicsMagick(const std::string& path, const QString& ext) {
  const TMagickLibrary* gm = MagickLibrary();
  if (!gm || path.size() >= MaxTextExtent) return {};
  ImageInfo* info = gm->cloneImageInfo(nullptr);
  if (!info) return {};
  // A layered file brings its merged picture first; a Photo CD holds
  // five sizes, of which the third is the base size (768 x 512).
  info->subimage = ext == "pcd" ? 3 : 0;
  info->subrange = 1;
  std::strcpy(info->filename, path.c_str());
  ExceptionInfo exception;
  gm->getExceptionInfo(&exception);
  Image* image = gm->readImage(info, &exception);
  QImage out;
  if (image && image->columns > 0 && image->rows > 0 &&
      static_cast<double>(image->columns) * image->rows <= 1e9) {
    out = QImage(static_cast<int>(image->columns), static_cast<int>(image->rows),
                 QImage::Format_RGB888);
    // Row by row: a QImage's rows are padded to four bytes.
    for (unsigned long y = 0; !out.isNull() && y < image->rows; ++y)
      if (!gm->dispatchImage(image, 0, static_cast<long>(y), image->columns, 1, "RGB", CharPixel,
                             out.scanLine(static_cast<int>(y)), &exception))
        out = QImage();
    double perMetre = 0;
    if (image->units == PixelsPerInchResolution)
      perMetre = image->x_resolution / 0.0254;
    else if (image->units == PixelsPerCentimeterResolution)
      perMetre = image->x_resolution * 100;
    if (!out.isNull() && perMetre > 0 && std::isfinite(perMetre) && perMetre < 1e7) {
      out.setDotsPerMeterX(static_cast<int>(std::lround(perMetre)));
      out.setDotsPerMeterY(static_cast<int>(std::lround(perMetre)));
    }
  }
  if (image) gm->destroyImageList(image);
  gm->destroyExceptionInfo(&exception);
  gm->destroyImageInfo(info);
  return out;
}

}  // namespace

QImage ReadPictureFile(const std::string& path) {
  const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (ext == "pcx" || ext == "psd" || ext == "pcd") return ReadThroughGraphicsMagick(path, ext);
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(false);
  return reader.read();
}

}  // namespace platform
