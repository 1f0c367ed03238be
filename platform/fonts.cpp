// Fonts from LOGFONT-like descriptions and their metrics.
#include "platform/fonts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// A face and style at the reference size: every text of it is measured
// here whatever its height, so that a drawing of texts of many heights
// loads one font per face and style for measuring, not one per height.
struct ReferenceFace {
  std::unique_ptr<QFontMetricsF> metrics;
  double cellPerEm = 1.15;  // ascent + descent per pixel of em size
  // The advances of the texts measured so far, at the reference size (each
  // measure shapes the text anew).
  ByText<double> advances;
};

// Beyond this many texts a face forgets its advances and starts again.
constexpr std::size_t kAdvancesKept = 1 << 16;

// Kept per thread (texts are measured on the band threads of a full redraw
// too); the main thread's go before the font system does.
thread_local std::unordered_map<std::string, ReferenceFace> tReferenceFaces;

// The faces met last on this thread by the requested face name, weight and italic,
// so that measuring a text does not build a font to find its face: a whole
// view of a large drawing measures hundreds of thousands of labels in a few
// faces. Emptied with the faces they point to.
struct TKnownFace {
  std::string face;
  int weight = 0;
  bool italic = false;
  ReferenceFace* reference = nullptr;
};
constexpr std::size_t kKnownFacesKept = 16;
thread_local std::vector<TKnownFace> tKnownFaces;

void ForgetFaces() {
  tKnownFaces.clear();
  tReferenceFaces.clear();
}

void ForgetMainThreadFaces() { ForgetFaces(); }

ReferenceFace& ReferenceOf(const QFont& font) {
  std::string key = font.family().toStdString();
  key += '|';
  key += std::to_string(font.weight());
  if (font.italic()) key += "|i";
  auto it = tReferenceFaces.find(key);
  if (it != tReferenceFaces.end()) return it->second;
  static const bool registered = [] {
    qAddPostRoutine(ForgetMainThreadFaces);
    return true;
  }();
  (void)registered;
  QFont probe(font);
  probe.setUnderline(false);
  probe.setStrikeOut(false);
  probe.setPixelSize(kReferencePixels);
  ReferenceFace face;
  face.metrics = std::make_unique<QFontMetricsF>(probe);
  const double ratio = (face.metrics->ascent() + face.metrics->descent()) / kReferencePixels;
  if (ratio > 0.1 && ratio < 10) face.cellPerEm = ratio;  // else a font without sensible metrics
  return tReferenceFaces.emplace(std::move(key), std::move(face)).first->second;
}

// The pixel size of the em of a requested font: its height negated, or its cell
// height (16 when 0) over the face's cell per em; at least 1.
int EmPixels(const FontSpec& fs, double cellPerEm) {
  if (fs.height < 0) return std::max(1, -fs.height);
  const int cell = fs.height == 0 ? kDefaultCellHeight : fs.height;
  return std::max(1, static_cast<int>(std::lround(cell / cellPerEm)));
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
  font.setPixelSize(fs.height < 0 ? EmPixels(fs, 0) : EmPixels(fs, ReferenceOf(font).cellPerEm));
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

TextSizeF ScaledTextExtent(const FontSpec& fs, std::string_view utf8) {
  auto known = std::find_if(tKnownFaces.begin(), tKnownFaces.end(), [&](const TKnownFace& k) {
    return k.weight == fs.weight && k.italic == fs.italic && k.face == fs.face;
  });
  if (known == tKnownFaces.end()) {
    if (tKnownFaces.size() >= kKnownFacesKept) tKnownFaces.clear();
    known = tKnownFaces.insert(tKnownFaces.end(), {fs.face, fs.weight, fs.italic, &ReferenceOf(MakeFont(fs))});
  }
  ReferenceFace& ref = *known->reference;
  const double em = EmPixels(fs, ref.cellPerEm);
  const double advance = KnownOrMeasured(ref.advances, kAdvancesKept, utf8, [&] {
    return ref.metrics->horizontalAdvance(QString::fromUtf8(utf8));
  });
  return {advance * em / kReferencePixels, ref.cellPerEm * em};
}

int ReferenceFacesKept() { return static_cast<int>(tReferenceFaces.size()); }

void ForgetReferenceFaces() { ForgetFaces(); }

}  // namespace platform
