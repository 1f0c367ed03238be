// The reflow of a flow text: words are placed one after another and each
// line is measured as it grows. The width of a line is the sum of its style
// runs, so only the run a word extends and the runs it adds are measured
// again; the fonts themselves are kept by the text measurer.
#include "annotation/flowtextreflow.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "annotation/flowtextstyles.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "platform/numbers.h"
#include "render/textfonts.h"

namespace {

constexpr int kMaxLines = 255;

// One line being filled: its characters and style characters, and its runs
// of equal style code with their measured widths.
class TLineFiller {
 public:
  explicit TLineFiller(const std::string& face) : face_(face) {}

  void Clear() {
    text_.clear();
    styles_.clear();
    runs_.clear();
    sum_ = 0.0;
  }
  bool Empty() const { return text_.empty(); }

  // Appends the word and returns the width of the whole line, as
  // MeasureTypedTextPrefix gives it.
  int32_t Append(std::u32string_view word, std::u32string_view styles) {
    kept_ = {text_.size(), runs_.size(), runs_.empty() ? TRun{} : runs_.back(), sum_};
    for (size_t i = 0; i < word.size(); ++i) {
      const char32_t s = i < styles.size() ? styles[i] : U'0';
      text_.push_back(word[i]);
      styles_.push_back(s);
      const int code = DecodeStyleCodeChar(FromCodePoints(std::u32string(1, s)));
      if (runs_.empty() || runs_.back().code != code) {
        if (!runs_.empty()) sum_ += Measure(runs_.back());
        runs_.push_back({code, {}, 0.0});
      }
      if (word[i] != U'\r') runs_.back().text.push_back(word[i]);
    }
    // The last run is the only open one: measure it again.
    return static_cast<int32_t>(platform::Round((sum_ + Measure(runs_.back())) * 1.02));
  }

  // Takes back the word appended last.
  void Undo() {
    text_.resize(kept_.length);
    styles_.resize(kept_.length);
    runs_.resize(kept_.runs);
    if (!runs_.empty()) runs_.back() = kept_.last;
    sum_ = kept_.sum;
  }

  std::string Text() const { return FromCodePoints(text_); }
  std::string Styles() const { return FromCodePoints(styles_); }

 private:
  struct TRun {
    int code = 0;
    std::u32string text;
    double width = 0.0;
  };
  double Measure(TRun& run) const {
    run.width = run.text.empty() ? 0.0 : MeasureText(StyleFont(face_, run.code), FromCodePoints(run.text)).cx;
    return run.width;
  }
  struct TKept {
    size_t length = 0, runs = 0;
    TRun last;
    double sum = 0.0;
  };
  std::string face_;
  std::u32string text_, styles_;
  std::vector<TRun> runs_;
  double sum_ = 0.0;  // the widths of every run but the last
  TKept kept_;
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

  // 3. Paragraphs: each but the last ends in its carriage return.
  struct TParagraph {
    std::u32string_view text, styles;
  };
  std::vector<TParagraph> paragraphs;
  const std::u32string_view all(text), allStyles(styles);
  size_t start = 0;
  for (size_t cr = all.find(U'\r'); cr != std::u32string_view::npos; cr = all.find(U'\r', start)) {
    paragraphs.push_back({all.substr(start, cr + 1 - start), allStyles.substr(start, cr + 1 - start)});
    start = cr + 1;
  }
  if (start < all.size() || paragraphs.empty())
    paragraphs.push_back({all.substr(start), allStyles.substr(start)});

  // 4. and 5. Fill the lines.
  gFlowTextLineCount = 1;
  int line = 1;
  TLineFiller filler(gTypedTextFaceName);
  auto store = [&] {
    gFlowTextLines[line] = filler.Text();
    gFlowTextStyles[line] = filler.Styles();
  };
  auto nextLine = [&] {
    store();
    ++line;
    gFlowTextLineCount = static_cast<uint8_t>(line);
    filler.Clear();
  };
  auto place = [&](std::u32string_view word, std::u32string_view wordStyles) {
    const bool hadText = !filler.Empty();
    const int32_t width = filler.Append(word, wordStyles);
    // The last line takes whatever does not fit the buffers any more.
    if (width < gFlowTextWidth || line >= kMaxLines) return;
    filler.Undo();
    if (hadText) nextLine();
    filler.Append(word, wordStyles);
  };
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const TParagraph& para = paragraphs[p];
    if (!para.text.empty()) {
      size_t from = 0;
      for (size_t blank = para.text.find(U' '); blank != std::u32string_view::npos;
           blank = para.text.find(U' ', from)) {
        place(para.text.substr(from, blank + 1 - from), para.styles.substr(from, blank + 1 - from));
        from = blank + 1;
      }
      if (from < para.text.size()) place(para.text.substr(from), para.styles.substr(from));
      store();
    }
    if (p + 1 < paragraphs.size() && line < kMaxLines) nextLine();
  }
}
