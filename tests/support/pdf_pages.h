// Reading PDF files back for tests: a page rendered by pdftoppm, and a
// comparison of two renderings that allows for the readers' anti-aliasing.
#pragma once
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pdfpages {

inline std::string Tool(const char* name) {
  const QString path = QStandardPaths::findExecutable(name);
  EXPECT_FALSE(path.isEmpty()) << name << " (poppler-utils) is not installed; scripts/deps installs it";
  return path.toStdString();
}

struct Rendered {
  QImage page;
  QString errors;  // what the reader complained of
};

inline Rendered Render(const std::string& pdf, int page, int dpi) {
  const QString prefix = QString::fromStdString(pdf) + ".page";
  QProcess p;
  p.start(QString::fromStdString(Tool("pdftoppm")),
          {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
           "-png", QString::fromStdString(pdf), prefix});
  if (!p.waitForFinished(120000)) return {};
  return {QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32), QString::fromUtf8(p.readAllStandardError())};
}

// Every pixel of a within area, outside leftOut, must find a pixel of b at
// most slack pixels away whose channels are each within tolerance: the
// readers' anti-aliasing of an edge differs by a pixel, nothing more may.
inline int PixelsWithoutMatch(const QImage& a, const QImage& b, QRect area, const QRect& leftOut, int slack) {
  constexpr int kTolerance = 48;  // levels a channel: the tint of an anti-aliased edge pixel
  int misses = 0;
  area = area.intersected(a.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (leftOut.contains(x, y)) continue;
      const QRgb p = a.pixel(x, y);
      bool found = false;
      for (int dy = -slack; dy <= slack && !found; ++dy)
        for (int dx = -slack; dx <= slack && !found; ++dx) {
          if (!b.valid(x + dx, y + dy)) continue;
          const QRgb q = b.pixel(x + dx, y + dy);
          found = std::abs(qRed(p) - qRed(q)) <= kTolerance && std::abs(qGreen(p) - qGreen(q)) <= kTolerance &&
                  std::abs(qBlue(p) - qBlue(q)) <= kTolerance;
        }
      misses += !found;
    }
  }
  return misses;
}

}  // namespace pdfpages
