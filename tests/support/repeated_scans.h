// A JPEG that sends a part of its picture again and again: a progressive
// picture written by Qt with its last scan repeated. Each repeat adds
// nothing to the picture, and costs a reader a pass over the whole picture.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

// The picture (a colour gradient) with its last scan sent `repeats` more
// times; progressive, or sequential with one scan.
inline QByteArray JpegWithRepeatedScan(QSize size, int repeats, bool progressive = true) {
  QImage picture(size, QImage::Format_RGB888);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      picture.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  writer.write(picture);
  buffer.close();
  const qsizetype scan = bytes.lastIndexOf("\xFF\xDA"), end = bytes.lastIndexOf("\xFF\xD9");
  if (scan < 0 || end < scan) return {};
  bytes.insert(end, bytes.mid(scan, end - scan).repeated(repeats));
  return bytes;
}
