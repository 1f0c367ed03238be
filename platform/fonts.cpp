// Fonts from LOGFONT-like descriptions and their metrics.
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/codepage.h"

namespace platform {

namespace {

struct FaceMap {
  const char* windows;
  const char* standIn;
};
constexpr FaceMap kFaces[] = {
    {"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},   {"Arial Narrow", "Nimbus Sans Narrow"},
    {"Helvetica", "Nimbus Sans"},         {"Times", "Nimbus Roman"},
    {"Courier", "Nimbus Mono PS"},
};

constexpr int kDefaultCellHeight = 16;
constexpr int kReferencePixels = 1000;

// Cell height (ascent + descent) per pixel of em size, per face and style;
// measured once at a large size, kept per thread (texts are drawn on the
// band threads of a full redraw too).
double CellPerEm(const QFont& font) {
  static thread_local std::map<std::string, double> cache;
  const std::string key = font.family().toStdString() + "|" + std::to_string(font.weight()) + "|" +
                          (font.italic() ? "i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont probe(font);
  probe.setPixelSize(kReferencePixels);
  const QFontMetricsF m(probe);
  double ratio = (m.ascent() + m.descent()) / kReferencePixels;
  if (!(ratio > 0.1 && ratio < 10)) ratio = 1.15;  // a font without sensible metrics
  cache.emplace(key, ratio);
  return ratio;
}

}  // namespace

std::string MapFontFace(std::string_view face) {
  for (const FaceMap& f : kFaces)
    if (SameTextNoCase(face, f.windows)) return f.standIn;
  return std::string(face);
}

QFont MakeFont(const FontSpec& fs) {
  QFont font(QString::fromStdString(MapFontFace(fs.face.empty() ? std::string("Arial") : fs.face)));
  font.setStyleStrategy(QFont::PreferMatch);
  const int weight = fs.weight <= 0 ? 400 : std::clamp(fs.weight, 100, 900);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(fs.italic);
  font.setUnderline(fs.underline);
  font.setStrikeOut(fs.strikeOut);
  font.setKerning(false);  // GDI's TextOut does not kern
  int em;
  if (fs.height < 0) {
    em = -fs.height;
  } else {
    const int cell = fs.height == 0 ? kDefaultCellHeight : fs.height;
    em = static_cast<int>(std::lround(cell / CellPerEm(font)));
  }
  font.setPixelSize(std::max(1, em));
  return font;
}

TextSize TextExtent(const FontSpec& fs, std::string_view utf8) {
  const QFontMetrics m(MakeFont(fs));
  return {m.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))),
          m.ascent() + m.descent()};
}

TextMetrics GetTextMetrics(const FontSpec& fs) {
  const QFont font = MakeFont(fs);
  const QFontMetrics m(font);
  TextMetrics t;
  t.ascent = m.ascent();
  t.descent = m.descent();
  t.height = t.ascent + t.descent;
  t.internalLeading = std::max(0, t.height - font.pixelSize());
  t.externalLeading = std::max(0, m.leading());
  t.aveCharWidth = m.averageCharWidth();
  t.maxCharWidth = m.maxWidth();
  return t;
}

}  // namespace platform
