// Font descriptions from millimetre sizes and style bits, and the measuring
// of styled flow-text lines.
#include "render/textfonts.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "platform/codepage.h"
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

namespace {

// The UTF-8 of code points, each kept (FromCodePoints drops a leading
// byte order mark).
std::string CodePointsAsUtf8(std::u32string_view text) {
  std::string utf8;
  for (const char32_t c : text) platform::AppendUtf8(utf8, c);
  return utf8;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The code points of valid UTF-8: its bytes that start one.
size_t LeadBytes(std::string_view utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

bool IsPlainUtf8(std::string_view utf8) {
  // ASCII, as most texts are, at a byte's cost (a byte order mark is not).
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return true;
  if (utf8.starts_with(kByteOrderMark)) return false;
  for (size_t k = 0; k < utf8.size();)
    if (platform::NextCodePoint(utf8, k) == platform::kInvalidCodePoint) return false;
  return true;
}

size_t CodePointCount(std::string_view utf8) {
  if (!IsPlainUtf8(utf8)) return ToCodePoints(utf8).size();
  return LeadBytes(utf8);
}

TStyledRuns::TStyledRuns(std::string_view line, std::string_view styles)
    : line_(line), styles_(styles) {
  if (!IsPlainUtf8(line_)) line_ = ownLine_ = CodePointsAsUtf8(ToCodePoints(line));
  if (!IsPlainUtf8(styles_)) styles_ = ownStyles_ = CodePointsAsUtf8(ToCodePoints(styles));
}

int TStyledRuns::CodeHere() const {
  size_t k = styleAt_;
  return k < styles_.size() ? DecodeStyleCodeChar(platform::NextCodePoint(styles_, k)) : 0;
}

bool TStyledRuns::Next() {
  if (at_ >= line_.size()) return false;
  code_ = CodeHere();
  const size_t start = at_;
  // Most lines have one style for all their letters (a text always): with
  // one single-byte code left for every letter left of the line, the rest
  // of the line is the run, found without stepping through its letters.
  if (styleAt_ < styles_.size() && static_cast<unsigned char>(styles_[styleAt_]) < 0x80 &&
      styles_.find_first_not_of(styles_[styleAt_], styleAt_) == std::string_view::npos &&
      styles_.size() - styleAt_ >= LeadBytes(line_.substr(at_))) {
    at_ = line_.size();
    styleAt_ = styles_.size();
  } else {
    do {
      platform::NextCodePoint(line_, at_);
      if (styleAt_ < styles_.size()) platform::NextCodePoint(styles_, styleAt_);
    } while (at_ < line_.size() && CodeHere() == code_);
  }
  text_ = line_.substr(start, at_ - start);
  // A carriage return is one byte of its own in UTF-8.
  if (text_.find('\r') != std::string_view::npos) {
    withoutReturns_.clear();
    for (const char c : text_)
      if (c != '\r') withoutReturns_ += c;
    text_ = withoutReturns_;
  }
  // As FromCodePoints gives the run.
  if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  return true;
}

int MeasureFlowTextLine(int line, const std::string& faceName, int height) {
  if (line < 1 || line > 255) return 0;
  TStyledRuns runs(PainterLines()[line], PainterStyles()[line]);
  double total = 0;
  platform::FontSpec font;
  font.face = faceName;
  font.height = -height;
  while (runs.Next()) {
    if (runs.Text().empty()) continue;
    font.weight = runs.Code() & kStyleBold ? 700 : 400;
    font.italic = (runs.Code() & kStyleItalic) != 0;
    total += platform::ScaledTextExtent(font, runs.Text()).cx;
  }
  return static_cast<int>(platform::Round(total));
}
