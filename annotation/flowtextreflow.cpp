// The reflow of a flow text. Every line is a run of whole words of the joined
// text, and its width is the sum of its style runs, each measured in its
// font. A line takes words while it stays narrower than the wrap width; since
// a line never gets narrower when a word is added, that is the longest run of
// words that fits. The number of words is first guessed from the widths of
// the single characters (kerning left out) and then settled by measuring the
// whole line, usually twice: at the guess and one word longer. Only the
// measured widths decide, so a line breaks exactly where measuring the line
// word by word would break it.
#include "annotation/flowtextreflow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "annotation/flowtextstyles.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "platform/numbers.h"
#include "render/textfonts.h"

namespace {

constexpr int kMaxLines = 255;
constexpr int kCodes = 129;  // style codes 0..128

// The style code of one style character, as DecodeStyleCodeChar reads it
// from its UTF-8 text (the code taken as a byte).
int StyleCodeOf(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  const auto code = static_cast<uint8_t>(c - 55);
  return code >= 10 && code <= 128 ? code : 0;
}

// Measures ranges of the joined text, each style run in its font, and the
// single characters the guesses are made from.
class TRangeMeasurer {
 public:
  TRangeMeasurer(const std::u32string& text, const std::vector<uint8_t>& codes,
                 const std::string& face)
      : text_(text), codes_(codes), face_(face) {}

  // The width of the characters [from, to) as one line: its runs of equal
  // style code measured and added up, widened by 2 % and rounded.
  int32_t Line(size_t from, size_t to) {
    double sum = 0.0;
    size_t k = from;
    while (k < to) {
      const int code = codes_[k];
      run_.clear();
      for (; k < to && codes_[k] == code; ++k)
        if (text_[k] != U'\r') run_.push_back(text_[k]);
      if (!run_.empty()) sum += MeasureText(Font(code), FromCodePoints(run_)).cx;
    }
    return static_cast<int32_t>(platform::Round(sum * 1.02));
  }

  // The width of character k alone in its font; a carriage return takes none.
  double Character(size_t k) {
    const char32_t c = text_[k];
    if (c == U'\r') return 0.0;
    const int code = codes_[k];
    if (c < kSmallCharacters) {
      auto& table = small_[static_cast<size_t>(code)];
      if (!table) {
        table = std::make_unique<std::array<int, kSmallCharacters>>();
        table->fill(-1);
      }
      int& width = (*table)[c];
      if (width < 0) width = Alone(code, c);
      return width;
    }
    const auto [it, added] = large_.try_emplace((static_cast<uint64_t>(code) << 32) | c, 0);
    if (added) it->second = Alone(code, c);
    return it->second;
  }

 private:
  static constexpr char32_t kSmallCharacters = 0x400;

  int Alone(int code, char32_t c) {
    return MeasureText(Font(code), FromCodePoints(std::u32string(1, c))).cx;
  }

  const platform::FontSpec& Font(int code) {
    std::optional<platform::FontSpec>& font = fonts_[static_cast<size_t>(code)];
    if (!font) font = StyleFont(face_, code);
    return *font;
  }

  const std::u32string& text_;
  const std::vector<uint8_t>& codes_;
  std::string face_;
  std::u32string run_;
  std::array<std::optional<platform::FontSpec>, kCodes> fonts_;
  std::array<std::unique_ptr<std::array<int, kSmallCharacters>>, kCodes> small_;
  std::unordered_map<uint64_t, int> large_;
};

}  // namespace

void ReflowTypedText(int16_t fontHeight, const std::string& face) {
  // 1. Join the lines; each style string is fitted to its line so that the
  // styles stay with their characters.
  std::u32string text, styles;
  const int count = std::min<int>(gFlowTextLineCount, kMaxLines);
  for (int k = 1; k <= count; ++k) {
    const std::u32string line = ToCodePoints(gFlowTextLines[k]);
    std::u32string style = ToCodePoints(gFlowTextStyles[k]);
    style.resize(line.size(), U'0');
    text += line;
    styles += style;
  }
  for (int k = 1; k <= kMaxLines; ++k) {
    gFlowTextLines[k].clear();
    gFlowTextStyles[k].clear();
  }

  // 2. The font.
  gTextFontHeight = static_cast<uint16_t>(std::abs(static_cast<int>(fontHeight)));
  gTypedTextFaceName = face.substr(0, 128);

  std::vector<uint8_t> codes(styles.size());
  for (size_t k = 0; k < styles.size(); ++k)
    codes[k] = static_cast<uint8_t>(StyleCodeOf(styles[k]));
  TRangeMeasurer measure(text, codes, gTypedTextFaceName);
  // guess[k]: the width of the characters before k, each measured alone.
  std::vector<double> guess(text.size() + 1, 0.0);
  for (size_t k = 0; k < text.size(); ++k) guess[k + 1] = guess[k] + measure.Character(k);

  // 3. Paragraphs: each but the last ends in its carriage return.
  struct TParagraph {
    size_t from, to;
  };
  std::vector<TParagraph> paragraphs;
  size_t start = 0;
  for (size_t cr = text.find(U'\r'); cr != std::u32string::npos; cr = text.find(U'\r', start)) {
    paragraphs.push_back({start, cr + 1});
    start = cr + 1;
  }
  if (start < text.size() || paragraphs.empty()) paragraphs.push_back({start, text.size()});

  // 4. and 5. Fill the lines. The line being filled is [lineStart, its end)
  // of the joined text.
  gFlowTextLineCount = 1;
  int line = 1;
  size_t lineStart = 0;
  auto store = [&](size_t end) {
    const std::u32string_view all(text), allStyles(styles);
    gFlowTextLines[line] = FromCodePoints(all.substr(lineStart, end - lineStart));
    gFlowTextStyles[line] = FromCodePoints(allStyles.substr(lineStart, end - lineStart));
  };
  auto nextLine = [&](size_t end) {
    store(end);
    ++line;
    gFlowTextLineCount = static_cast<uint8_t>(line);
    lineStart = end;
  };
  std::vector<size_t> wordEnds;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const TParagraph& para = paragraphs[p];
    if (para.to > para.from) {
      // Each word takes the blank after it.
      wordEnds.clear();
      for (size_t k = para.from; k < para.to; ++k)
        if (text[k] == U' ') wordEnds.push_back(k + 1);
      if (wordEnds.empty() || wordEnds.back() < para.to) wordEnds.push_back(para.to);

      // A new line starts at word `first`; the last line takes the rest.
      size_t first = 0;
      while (first < wordEnds.size() && line < kMaxLines) {
        const size_t left = wordEnds.size() - first;
        auto width = [&](size_t words) {
          return measure.Line(lineStart, wordEnds[first + words - 1]);
        };
        // The guess: the most words whose characters alone stay narrower.
        size_t words = 1;
        while (words < left && platform::Round((guess[wordEnds[first + words]] - guess[lineStart]) *
                                               1.02) < gFlowTextWidth)
          ++words;
        // A word alone stays on its line however wide it is.
        if (words > 1 && width(words) >= gFlowTextWidth) {
          do --words;
          while (words > 1 && width(words) >= gFlowTextWidth);
        } else {
          while (words < left && width(words + 1) < gFlowTextWidth) ++words;
        }
        first += words;
        if (first == wordEnds.size()) break;
        nextLine(wordEnds[first - 1]);
      }
      store(para.to);
    }
    if (p + 1 < paragraphs.size() && line < kMaxLines) nextLine(para.to);
  }
}
