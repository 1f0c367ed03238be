// Style codes of flow-text characters and the width of styled lines.
#include "annotation/flowtextstyles.h"

#include "kernel/host.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "platform/numbers.h"
#include "render/textfonts.h"

// Measures flow-text lines whose characters carry one-character style codes, and translates those
// codes to and from text. A line is split into runs of equal code, each run is measured in the
// font StyleFont builds for it, and the sum is widened and rounded. The font's height and slant
// come from the shared gTextFontHeight and gTextEscapement, so a caller sets these before
// measuring.
platform::FontSpec StyleFont(const std::string& face, int code) {
  platform::FontSpec font;
  font.face = face;
  font.height = -static_cast<int>(gTextFontHeight);
  font.weight = code & kStyleBold ? 700 : 400;
  font.italic = (code & kStyleItalic) != 0;
  font.underline = (code & kStyleUnderline) != 0;
  font.strikeOut = (code & kStyleStrikeOut) != 0;
  font.escapement = gTextEscapement;
  return font;
}

namespace {

// Walks the first n characters (all for n < 0), measuring every run of equal
// codes in its font.
int32_t MeasureRuns(const std::string& face, const std::string& line, const std::string& styles,
                    int n) {
  const std::u32string text = ToCodePoints(line);
  const std::u32string codes = ToCodePoints(styles);
  const size_t count = n < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(n));
  if (count == 0) return 0;
  double width = 0.0;
  // No code is -1, so the first character always opens a run; flush then finds the run empty and
  // adds nothing.
  int last = -1;
  std::u32string run;
  auto flush = [&] {
    if (!run.empty()) width += MeasureText(StyleFont(face, last), FromCodePoints(run)).cx;
    run.clear();
  };
  for (size_t i = 0; i < count; ++i) {
    // Codes "01" on the text "abc" give three runs: a with 0, b with 1, and c with 0 because its
    // code is missing.
    const int code = i < codes.size() ? DecodeStyleCodeChar(FromCodePoints(codes.substr(i, 1))) : 0;
    if (code != last) {
      flush();
      last = code;
    }
    if (text[i] != U'\r') run.push_back(text[i]);
  }
  flush();
  return static_cast<int32_t>(platform::Round(width * 1.02));
}

}  // namespace

// These repeat the initial values in the header; a change to one belongs in both.
void ResetFlowTextSettings() {
  gFlowTextFontName = "Arial";
  gTextFontHeight = 48;
  gTextEscapement = 0;
  gFlowTextFormat = 4;
  gTextLineSpacing = 100;
  gText3DDepth = 10;
  gText3DDirection = 0;
  gTextGradient = 0;
  gTypedTextFaceName = "Arial";
}

std::string EncodeStyleCodeChar(uint8_t code) {
  if (code <= 9) return std::string(1, static_cast<char>('0' + code));
  // From code 73 on the character lies at 128 or above and takes two bytes in UTF-8, so a style
  // string is indexed by code points, not bytes.
  return FromCodePoints(std::u32string(1, static_cast<char32_t>(code + 55)));
}

uint8_t DecodeStyleCodeChar(const std::string& text) {
  if (text.empty()) return 0;
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return static_cast<uint8_t>(text[0] - '0');
  const std::u32string c = ToCodePoints(text);
  if (c.empty()) return 0;
  // "A" is 65 and gives 10; ":" is 58 and gives 3, which is below 10 and so reads as 0.
  const uint8_t code = static_cast<uint8_t>(c[0] - 55);
  return code >= 10 && code <= 128 ? code : 0;
}

std::string FormatCurrentStyleCode() {
  const TTextPanelState panel = Host().TextPanel();
  const int code = (panel.Bold ? 1 : 0) + (panel.Italic ? 2 : 0) + (panel.Underline ? 4 : 0);
  return std::to_string(code);
}

int32_t MeasureStyledLineWidth(const std::string& line, const std::string& styles) {
  return MeasureRuns(gFlowTextFontName, line, styles, -1);
}

int32_t MeasureTypedTextPrefix(int k, int n) {
  // MeasureRuns takes a negative n as the whole line, so an empty prefix has to be answered here.
  if (k < 1 || k > 255 || n <= 0) return 0;
  return MeasureRuns(gTypedTextFaceName, gFlowTextLines[k], gFlowTextStyles[k], n);
}
