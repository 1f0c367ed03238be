// Fonts as the program describes them (face, height in pixels, weight,
// italic, underline, strike-out, escapement, as a Windows LOGFONT does) and
// text metrics for measuring without painting. The canvas draws text with
// the same fonts.
//
// The common Windows faces are not on a Linux system; faces with the same
// metrics stand in: "Arial" -> "Liberation Sans", "Times New Roman" ->
// "Liberation Serif", "Courier New" -> "Liberation Mono", "Arial Narrow" ->
// "Nimbus Sans Narrow", "Helvetica" -> "Nimbus Sans", "Times" -> "Nimbus
// Roman", "Courier" -> "Nimbus Mono PS". Other faces are asked for by name.
//
// Needs a QGuiApplication (the font database lives there).
#pragma once
#include <QFont>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// What is known of texts in one font (their advances, their letters laid
// out), found by the UTF-8 they come in without copying it: a view of a
// large drawing measures the same room names and dimension values again and
// again.
struct TextKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using ByText = std::unordered_map<std::string, Value, TextKeyHash, std::equal_to<>>;

// The value known for the text, or the one measure() gives, known from now
// on; beyond `most` texts all known are forgotten and the map starts again.
template <class Value, class Measure>
const Value& KnownOrMeasured(ByText<Value>& known, size_t most, std::string_view text,
                             const Measure& measure) {
  if (const auto found = known.find(text); found != known.end()) return found->second;
  if (known.size() >= most) known.clear();
  return known.emplace(text, measure()).first->second;
}

struct FontSpec {
  std::string face = "Arial";
  // As in a LOGFONT: below 0 the character height (em size) in pixels,
  // above 0 the cell height (ascent + descent), 0 a default cell of 16.
  int height = 0;
  int weight = 400;  // 100..900; 400 normal, 700 bold; 0 counts as 400
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;  // tenths of a degree, counter-clockwise; drawing only
  bool operator==(const FontSpec&) const = default;
};

struct TextSize {
  int cx = 0;
  int cy = 0;
};

struct TextSizeF {
  double cx = 0;
  double cy = 0;
};

// The metrics of a font in pixels, as GetTextMetrics gives them.
struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height - em size
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

// The face that stands in for a Windows face (the face itself when no
// stand-in is known).
std::string MapFontFace(std::string_view face);

// The Qt font of a FontSpec (pixel size set; escapement is not part of it).
QFont MakeFont(const FontSpec& font);

// Width (advance) and height (ascent + descent) of a one-line UTF-8 text,
// as GetTextExtentPoint gives them; escapement does not change them.
TextSize TextExtent(const FontSpec& font, std::string_view utf8);
TextMetrics GetTextMetrics(const FontSpec& font);

// Width (advance) and height (ascent + descent) of a one-line UTF-8 text in
// pixels, unrounded: measured in the font's face and style at one reference
// size and scaled to the font's size (outline fonts scale linearly), so that
// measuring a text loads no font of its own size. Underline, strike-out and
// escapement do not change it.
TextSizeF ScaledTextExtent(const FontSpec& font, std::string_view utf8);
// The faces and styles the calling thread keeps measured at the reference
// size, and forgetting them (each is loaded again when next measured).
int ReferenceFacesKept();
void ForgetReferenceFaces();

}  // namespace platform
