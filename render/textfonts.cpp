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

namespace {

// The byte length of the UTF-8 character that starts with byte b.
size_t Utf8CharLength(char b) {
  const auto u = static_cast<unsigned char>(b);
  return u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
}

// The character of well-formed UTF-8 that starts at byte k.
char32_t Utf8CharAt(std::string_view s, size_t k) {
  const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (Utf8CharLength(s[k])) {
    case 1: return byte(k);
    case 2: return (byte(k) & 0x1F) << 6 | (byte(k + 1) & 0x3F);
    case 3: return (byte(k) & 0x0F) << 12 | (byte(k + 1) & 0x3F) << 6 | (byte(k + 2) & 0x3F);
    default:
      return (byte(k) & 0x07) << 18 | (byte(k + 1) & 0x3F) << 12 | (byte(k + 2) & 0x3F) << 6 | (byte(k + 3) & 0x3F);
  }
}

// The UTF-8 of code points, each kept (FromCodePoints drops a leading
// byte order mark).
std::string CodePointsAsUtf8(std::u32string_view text) {
  std::string utf8;
  for (const char32_t c : text) {
    const auto byte = [&](char32_t v) { utf8 += static_cast<char>(v); };
    if (c < 0x80) {
      byte(c);
    } else if (c < 0x800) {
      byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    } else {
      byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool IsPlainUtf8(std::string_view utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  if (utf8.starts_with(kByteOrderMark)) return false;
  for (size_t k = 0; k < n;) {
    const unsigned char b = s[k];
    if (b < 0x80) {
      ++k;
      continue;
    }
    // The lead byte gives the length and the range of the second byte, which
    // shuts out overlong forms, surrogates and code points beyond U+10FFFF.
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b == 0xE0) length = 3, low = 0xA0;
    else if (b == 0xED) length = 3, high = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF) length = 3;
    else if (b == 0xF0) length = 4, low = 0x90;
    else if (b == 0xF4) length = 4, high = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3) length = 4;
    else return false;
    if (n - k < length || s[k + 1] < low || s[k + 1] > high) return false;
    for (size_t i = 2; i < length; ++i)
      if ((s[k + i] & 0xC0) != 0x80) return false;
    k += length;
  }
  return true;
}

size_t CodePointCount(std::string_view utf8) {
  if (!IsPlainUtf8(utf8)) return ToCodePoints(utf8).size();
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TStyledRuns::TStyledRuns(std::string_view line, std::string_view styles) : line_(line), styles_(styles) {
  if (!IsPlainUtf8(line_)) line_ = ownLine_ = CodePointsAsUtf8(ToCodePoints(line));
  if (!IsPlainUtf8(styles_)) styles_ = ownStyles_ = CodePointsAsUtf8(ToCodePoints(styles));
}

int TStyledRuns::CodeHere() const {
  return styleAt_ < styles_.size() ? DecodeStyleCodeChar(Utf8CharAt(styles_, styleAt_)) : 0;
}

bool TStyledRuns::Next() {
  if (at_ >= line_.size()) return false;
  code_ = CodeHere();
  const size_t start = at_;
  do {
    at_ += Utf8CharLength(line_[at_]);
    if (styleAt_ < styles_.size()) styleAt_ += Utf8CharLength(styles_[styleAt_]);
  } while (at_ < line_.size() && CodeHere() == code_);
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
