// Font descriptions from millimetre sizes and style bits, and the measuring
// of styled flow-text lines.
#include "render/textfonts.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "platform/numbers.h"
#include "render/bandthreads.h"

void PrepareLogFont(int height, int width, int escapement, int bold, int italic, int underline,
                    int strikeOut, std::string_view faceName) {
  gLogFont = TLogFont{};
  gLogFont.height = -height;
  gLogFont.width = width;
  gLogFont.escapement = escapement;
  gLogFont.orientation = escapement;
  gLogFont.weight = bold == 1 ? 700 : 400;
  gLogFont.italic = italic == 1 ? 1 : 0;
  gLogFont.underline = underline == 1 ? 1 : 0;
  gLogFont.strikeOut = strikeOut == 1 ? 1 : 0;
  gLogFont.clipPrecision = 2;
  gLogFont.quality = 2;
  gLogFont.pitchAndFamily = 2;
  const size_t n = std::min<size_t>(faceName.size(), sizeof(gLogFont.faceName) - 1);
  std::memcpy(gLogFont.faceName, faceName.data(), n);
  gLogFont.faceName[n] = '\0';
}

platform::FontSpec FontFromLogFont(const TLogFont& font) {
  platform::FontSpec fontSpec;
  fontSpec.face = font.faceName;
  fontSpec.height = font.height;
  fontSpec.weight = font.weight;
  fontSpec.italic = font.italic != 0;
  fontSpec.underline = font.underline != 0;
  fontSpec.strikeOut = font.strikeOut != 0;
  fontSpec.escapement = font.escapement;
  return fontSpec;
}

namespace {
thread_local std::string tBandLines[256], tBandStyles[256];
}  // namespace

std::string* PainterLines() { return gBandCanvas ? tBandLines : gFlowTextLines; }
std::string* PainterStyles() { return gBandCanvas ? tBandStyles : gFlowTextStyles; }

int DecodeStyleCodeChar(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  const int64_t code = static_cast<int64_t>(c) - 55;
  return code >= 10 && code <= 128 ? static_cast<int>(code) : 0;
}

std::u32string ToCodePoints(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

std::string FromCodePoints(std::u32string_view text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

int StyleCodeAt(const std::u32string& styles, size_t k) {
  return k < styles.size() ? DecodeStyleCodeChar(styles[k]) : 0;
}

int MeasureFlowTextLine(int line, const std::string& faceName, int height) {
  if (line < 1 || line > 255) return 0;
  const std::u32string text = ToCodePoints(PainterLines()[line]);
  if (text.empty()) return 0;
  const std::u32string styles = ToCodePoints(PainterStyles()[line]);
  double total = 0;
  std::u32string run;
  platform::FontSpec font;
  int current = -1;
  for (size_t k = 0; k < text.size(); ++k) {
    const int code = StyleCodeAt(styles, k);
    if (code != current) {
      if (!run.empty()) total += platform::ScaledTextExtent(font, FromCodePoints(run)).cx;
      run.clear();
      font.face = faceName;
      font.height = -height;
      font.weight = code & kStyleBold ? 700 : 400;
      font.italic = (code & kStyleItalic) != 0;
      current = code;
    }
    if (text[k] != U'\r') run += text[k];
  }
  if (!run.empty()) total += platform::ScaledTextExtent(font, FromCodePoints(run)).cx;
  return static_cast<int>(platform::Round(total));
}
