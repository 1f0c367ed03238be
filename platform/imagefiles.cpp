#include "platform/imagefiles.h"

#include <Magick++.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// The largest picture ImageMagick reads, as the system's policy sets it on
// Debian: no side over 16,384 pixels and no more than 128 million pixels.
constexpr std::int64_t kMagickMaxSide = 16384;
constexpr std::int64_t kMagickMaxArea = 128'000'000;

// ImageMagick may use its PSD, PCX and Photo CD readers and nothing else:
// no other coder (SVG, MVG, MSL, TEXT, EPHEMERAL, URL, ...), no delegate
// (another program it would run) and no file list read through "@file". The
// rules come after those of the system's policy files, and of two rules on
// the same thing the later one holds.
constexpr const char* kMagickPolicy = R"(<policymap>
  <policy domain="delegate" rights="none" pattern="*"/>
  <policy domain="path" rights="none" pattern="@*"/>
  <policy domain="coder" rights="none" pattern="*"/>
  <policy domain="coder" rights="read" pattern="{PSD,PCX,PCD}"/>
</policymap>)";

// Starts ImageMagick under the program's policy, once, before its first
// use; false when the policy could not be set, and then ImageMagick reads
// nothing.
bool StartMagick() {
  static const bool started = [] {
    Magick::InitializeMagick(nullptr);
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::SetMagickSecurityPolicy(kMagickPolicy, exception);
    MagickCore::DestroyExceptionInfo(exception);
    Magick::ResourceLimits::width(kMagickMaxSide);
    Magick::ResourceLimits::height(kMagickMaxSide);
    Magick::ResourceLimits::area(kMagickMaxArea);
    using namespace MagickCore;
    return IsRightsAuthorized(CoderPolicyDomain, ReadPolicyRights, "SVG") == MagickFalse &&
           IsRightsAuthorized(CoderPolicyDomain, ReadPolicyRights, "PSD") == MagickTrue;
  }();
  return started;
}

std::int64_t BigEndianAt(const QByteArray& b, int at, int n) {
  std::int64_t v = 0;
  for (int k = 0; k < n; ++k) v = (v << 8) | static_cast<std::uint8_t>(b[at + k]);
  return v;
}

std::int64_t LittleEndianAt(const QByteArray& b, int at, int n) {
  std::int64_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | static_cast<std::uint8_t>(b[at + k]);
  return v;
}

// True when the file begins as one of the format `ext` does (the marks
// ImageMagick's readers look for); `size` gets the picture's size from the
// header, empty for Photo CD, whose sizes are fixed.
bool IsMagickKind(const QByteArray& b, const QString& ext, QSize& size) {
  if (ext == "psd") {
    if (b.size() < 26 || !b.startsWith("8BPS")) return false;
    size = QSize(static_cast<int>(std::min<std::int64_t>(BigEndianAt(b, 18, 4), INT32_MAX)),
                 static_cast<int>(std::min<std::int64_t>(BigEndianAt(b, 14, 4), INT32_MAX)));
    return true;
  }
  if (ext == "pcx") {
    const int version = b.size() > 1 ? static_cast<std::uint8_t>(b[1]) : -1;
    if (b.size() < 128 || static_cast<std::uint8_t>(b[0]) != 0x0A || version > 5 || version == 1)
      return false;
    size = QSize(static_cast<int>(LittleEndianAt(b, 8, 2) - LittleEndianAt(b, 4, 2) + 1),
                 static_cast<int>(LittleEndianAt(b, 10, 2) - LittleEndianAt(b, 6, 2) + 1));
    return true;
  }
  // Photo CD: an image pack, or an overview pack of a whole disc.
  return b.mid(2048, 7) == "PCD_IPI" || b.startsWith("PCD_OPA");
}

PictureRead ReadThroughMagick(const QString& path, const QString& ext) {
  PictureRead r;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    r.fault = PictureFault::kUnreadable;
    return r;
  }
  const QByteArray bytes = file.readAll();
  if (!IsMagickKind(bytes, ext, r.size)) {
    r.fault = PictureFault::kOtherKind;
    return r;
  }
  if (r.size.width() > kMagickMaxSide || r.size.height() > kMagickMaxSide ||
      static_cast<std::int64_t>(r.size.width()) * r.size.height() > kMagickMaxArea) {
    r.fault = PictureFault::kTooLarge;
    return r;
  }
  if (!StartMagick()) {
    r.fault = PictureFault::kUnreadable;
    return r;
  }
  try {
    Magick::Image image;
    // A warning (an unknown tag, say) does not make a picture unreadable.
    image.quiet(true);
    // The coder is named, so ImageMagick never picks one by the content.
    image.magick(ext.toUpper().toStdString());
    // A layered file brings its merged picture first; a Photo CD holds
    // five sizes, of which the third is the base size (768 x 512).
    image.subImage(ext == "pcd" ? 3 : 0);
    image.subRange(1);
    // Read from memory: no file name for ImageMagick to interpret, and no
    // link or copy of the file in the temporary folder.
    image.read(Magick::Blob(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A Photo CD picture comes in its own colour space (YCC), a PSD may come
    // in CMYK: the pixels are taken as RGB.
    if (image.colorSpace() != Magick::sRGBColorspace) image.colorSpace(Magick::sRGBColorspace);
    const std::size_t w = image.columns(), h = image.rows();
    r.size = QSize(static_cast<int>(w), static_cast<int>(h));
    if (w == 0 || h == 0) {
      r.fault = PictureFault::kUnreadable;
      return r;
    }
    QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
    if (out.isNull()) {
      r.fault = PictureFault::kTooLarge;
      return r;
    }
    for (std::size_t y = 0; y < h; ++y)
      image.write(0, static_cast<ssize_t>(y), w, 1, "RGB", Magick::CharPixel,
                  out.scanLine(static_cast<int>(y)));
    double perMetre = 0;
    if (image.resolutionUnits() == Magick::PixelsPerInchResolution)
      perMetre = image.xResolution() / 0.0254;
    else if (image.resolutionUnits() == Magick::PixelsPerCentimeterResolution)
      perMetre = image.xResolution() * 100;
    if (perMetre > 0 && std::isfinite(perMetre) && perMetre < 1e7) {
      out.setDotsPerMeterX(static_cast<int>(std::lround(perMetre)));
      out.setDotsPerMeterY(static_cast<int>(std::lround(perMetre)));
    }
    r.picture = out;
  } catch (const Magick::ErrorResourceLimit&) {
    r.fault = PictureFault::kTooLarge;
  } catch (const Magick::ErrorCache&) {
    // The pixel cache could not be had: more memory than ImageMagick may take.
    r.fault = PictureFault::kTooLarge;
  } catch (const std::exception&) {
    r.fault = PictureFault::kUnreadable;
  }
  return r;
}

// True when the picture has more pixels than a picture read through Qt may have.
bool TooLargeForQt(QSize size) {
  return size.isValid() && std::int64_t{size.width()} * size.height() > PictureMaxPixels();
}

// The limits named to the user when a picture of the file is too large.
std::string PictureLimitText(const QString& ext) {
  if (ext == "pcx" || ext == "psd" || ext == "pcd")
    return "Grafiken dieses Formats werden bis " + std::to_string(kMagickMaxArea / 1'000'000) +
           " Megapixel und " + std::to_string(kMagickMaxSide) + " Bildpunkte je Seite gelesen.";
  return "Grafiken werden bis " + std::to_string(PictureMaxPixels() / 1'000'000) +
         " Megapixel gelesen.";
}

// A JPEG ends with its end marker after the data of its last scan; a file
// cut short lacks it, and Qt's reader then fills the rest of the picture
// grey without a word. (The marker's bytes never occur inside scan data.)
bool JpegHasItsEnd(const QByteArray& b) {
  const qsizetype lastScan = b.lastIndexOf("\xFF\xDA");
  return lastScan >= 0 && b.indexOf("\xFF\xD9", lastScan) >= 0;
}

}  // namespace

JpegScans CountJpegScans(QByteArrayView b) {
  JpegScans scans;
  const auto byte = [&](qsizetype at) { return static_cast<int>(static_cast<std::uint8_t>(b[at])); };
  // For each component (by its number) and coefficient the last bit it got; -1: none yet.
  std::array<std::array<std::int8_t, 64>, 256> got;
  for (auto& component : got) component.fill(-1);
  bool progressive = false;
  qsizetype at = 2;
  while (at + 1 < b.size()) {
    // Between the segments lies the data of the scans, in which a marker
    // byte is followed by 0 (a data byte) or a restart number.
    const int marker = byte(at) == 0xFF ? byte(at + 1) : -1;
    if (marker < 0 || marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || at + 4 > b.size()) break;  // the end of the picture
    const qsizetype segment = at + 4, end = at + 2 + (byte(at + 2) << 8 | byte(at + 3));
    if (end < segment || end > b.size()) break;
    if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) progressive = true;
    if (marker == 0xDA) {
      const int count = segment < end ? byte(segment) : 0;
      const qsizetype tail = segment + 1 + 2 * qsizetype{count};
      if (tail + 3 > end) break;
      // A sequential scan sends its components' coefficients whole.
      const int first = progressive ? byte(tail) : 0;
      const int last = progressive ? std::min(byte(tail + 1), 63) : 63;
      const int high = progressive ? byte(tail + 2) >> 4 : 0, low = progressive ? byte(tail + 2) & 0xF : 0;
      bool adds = false;
      for (int c = 0; c < count; ++c) {
        auto& component = got[static_cast<std::size_t>(byte(segment + 1 + 2 * c))];
        for (int k = first; k <= last; ++k) {
          std::int8_t& had = component[static_cast<std::size_t>(k)];
          if ((high == 0 && had < 0) || (high > 0 && had == high && low < high)) {
            had = static_cast<std::int8_t>(low);
            adds = true;
          }
        }
      }
      ++scans.all;
      if (adds) ++scans.needed;
    }
    at = end;
  }
  return scans;
}

std::int64_t PictureMaxPixels() {
  static const std::int64_t most = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const std::int64_t memory = pages > 0 && pageSize > 0 ? std::int64_t{pages} * pageSize : 0;
    return std::clamp<std::int64_t>(memory / 8 / 4, 128'000'000, 512'000'000);
  }();
  return most;
}

void AllowLargePictures() {
  const std::int64_t megabytes = PictureMaxPixels() * 8 / (1024 * 1024) + 1;
  QImageReader::setAllocationLimit(static_cast<int>(megabytes));
}

PictureRead ReadPictureBytes(QByteArrayView view, const QByteArray& qtFormat) {
  PictureRead r;
  // The bytes are read where they are, not copied.
  const QByteArray bytes = QByteArray::fromRawData(view.data(), view.size());
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, qtFormat);
  // The format named and no other: no guess from the content, which would
  // hand an SVG to Qt's SVG reader and let it fetch the files it names.
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(false);
  if (qtFormat.isEmpty() || !reader.canRead()) {
    r.fault = PictureFault::kOtherKind;
    return r;
  }
  // The pages are counted before the size is asked: Qt's TIFF reader
  // counts none after it.
  const int count = reader.imageCount();
  r.size = reader.size();
  if (TooLargeForQt(r.size)) {
    r.fault = PictureFault::kTooLarge;
    return r;
  }
  if (qtFormat == "jpeg") {
    const JpegScans scans = CountJpegScans(view);
    if (scans.all > scans.needed) {
      r.fault = PictureFault::kNeedlessScans;
      r.scans = scans.all;
      r.neededScans = scans.needed;
      return r;
    }
  }
  r.picture = reader.read();
  if (r.picture.isNull()) {
    r.fault = PictureFault::kUnreadable;
    return r;
  }
  if (count > 1) r.morePictures = count - 1;
  r.incomplete = qtFormat == "jpeg" && !JpegHasItsEnd(bytes);
  return r;
}

QByteArray QtPictureFormat(const std::string& path) {
  const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (ext == "bmp" || ext == "gif" || ext == "png") return ext.toLatin1();
  if (ext == "jpg" || ext == "jpeg") return "jpeg";
  if (ext == "tif" || ext == "tiff") return "tiff";
  return {};
}

PictureRead ReadPictureFile(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == "pcx" || ext == "psd" || ext == "pcd") return ReadThroughMagick(file, ext);
  const QByteArray format = QtPictureFormat(path);
  QFile in(file);
  if (!format.isEmpty() && !in.open(QIODevice::ReadOnly)) {
    PictureRead r;
    r.fault = PictureFault::kUnreadable;
    return r;
  }
  return ReadPictureBytes(in.isOpen() ? in.readAll() : QByteArray(), format);
}

QSize PictureFileSize(const std::string& path) {
  const QByteArray format = QtPictureFormat(path);
  if (format.isEmpty()) return ReadPictureFile(path).picture.size();
  QImageReader reader(QString::fromStdString(path), format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  return reader.canRead() ? reader.size() : QSize();
}

std::string PictureNote(const std::string& path, const PictureRead& read) {
  const QFileInfo info(QString::fromStdString(path));
  const std::string name = info.fileName().toStdString();
  std::string kind = info.suffix().toUpper().toStdString();
  if (kind == "JPG") kind = "JPEG";
  if (kind == "TIF") kind = "TIFF";
  switch (read.fault) {
    case PictureFault::kOtherKind:
      return "Die Datei " + name + " ist keine " + kind + "-Grafik.";
    case PictureFault::kTooLarge:
      if (read.size.isValid())
        return "Die Grafik der Datei " + name + " ist mit " + std::to_string(read.size.width()) +
               " × " + std::to_string(read.size.height()) + " Bildpunkten zu groß. " +
               PictureLimitText(info.suffix().toLower());
      return "Die Grafik der Datei " + name + " ist zu groß. " +
             PictureLimitText(info.suffix().toLower());
    case PictureFault::kUnreadable:
      return "Die Grafikdatei " + name + " kann nicht gelesen werden.";
    case PictureFault::kNeedlessScans:
      return "Die JPEG-Datei " + name + " ist beschädigt: Sie bringt ihr Bild in " +
             std::to_string(read.scans) + " Durchläufen, von denen " +
             std::to_string(read.scans - read.neededScans) +
             " nichts hinzufügen. Sie wird nicht gelesen.";
    case PictureFault::kNone:
      break;
  }
  if (read.incomplete)
    return "Die Datei " + name + " ist unvollständig; der fehlende Teil des Bildes bleibt grau.";
  return {};
}

}  // namespace platform
