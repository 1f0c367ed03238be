// Fonts for every text the renderer puts on a surface, and the width of one
// styled flow-text line. A painter fills gLogFont with PrepareLogFont, turns
// it into the canvas font with FontFromLogFont, draws, and puts the font it
// replaced back afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fonts.h"

// The font description record, laid out like a Windows LOGFONT (ANSI).
struct TLogFont {
  int32_t height = 0;  // below 0: the character height in pixels
  int32_t width = 0;
  int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  char faceName[32] = {};
};

inline thread_local TLogFont gLogFont;  // per drawing thread

// Bits of a flow-text style code.
inline constexpr int kStyleBold = 1;
inline constexpr int kStyleItalic = 2;
inline constexpr int kStyleUnderline = 4;
inline constexpr int kStyleStrikeOut = 8;
inline constexpr int kStyleBackground = 16;
inline constexpr int kStyleSuperscript = 32;
inline constexpr int kStyleSubscript = 64;

// Fills gLogFont: height in pixels (stored negative), width, escapement in
// tenths of a degree, the flags (each counts only when it is 1) and the face
// (cut to 31 bytes).
void PrepareLogFont(int height, int width, int escapement, int bold, int italic, int underline,
                    int strikeOut, std::string_view faceName);
// The canvas font of a font description record.
platform::FontSpec FontFromLogFont(const TLogFont& font);

// The number of one style-code character: "0".."9" give 0..9, another
// character its code - 55 when that lies in 10..128, otherwise 0.
int DecodeStyleCodeChar(char32_t c);

// The characters of a UTF-8 text as code points.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view text);
// The style code of character k (0-based) of a style string given as code
// points; a style string too short for the line counts as "0" there.
int StyleCodeAt(const std::u32string& styles, size_t k);

// Whether a text is well-formed UTF-8 (no stray, overlong or cut sequence,
// no surrogate, nothing beyond U+10FFFF) that does not begin with a byte
// order mark (which ToCodePoints drops): its bytes are then what
// FromCodePoints(ToCodePoints(text)) gives, and each byte that is no
// continuation byte starts a character.
bool IsPlainUtf8(std::string_view utf8);
// The number of characters of a UTF-8 text, as ToCodePoints counts them.
size_t CodePointCount(std::string_view utf8);

// The runs of one style code along a styled line, in order, without
// converting the line: the text painters walk hundreds of thousands of
// lines at a whole view. A line or style string that is not plain UTF-8
// (IsPlainUtf8) is read as ToCodePoints reads it. The texts read must outlive it.
class TStyledRuns {
 public:
  TStyledRuns(std::string_view line, std::string_view styles);
  TStyledRuns(const TStyledRuns&) = delete;
  TStyledRuns& operator=(const TStyledRuns&) = delete;
  // Moves to the next run; false after the last.
  bool Next();
  // The run's style code (StyleCodeAt of its characters).
  int Code() const { return code_; }
  // The run's characters as UTF-8 without carriage returns, as
  // FromCodePoints gives them (may be empty).
  std::string_view Text() const { return text_; }

 private:
  int CodeHere() const;
  std::string_view line_, styles_;
  size_t at_ = 0, styleAt_ = 0;
  int code_ = 0;
  std::string_view text_;
  std::string ownLine_, ownStyles_, withoutReturns_;
};

// The lines 0..255 the text painters draw and their style strings: the text
// tool's buffer gFlowTextLines and gFlowTextStyles, except on a band thread
// of a full redraw while it paints an object, which has buffers of its own.
std::string* PainterLines();
std::string* PainterStyles();

// The width in pixels of line `line` (1..255) of PainterLines() drawn with
// the style codes of PainterStyles() in the face at the height in pixels:
// the runs of one style measured in their face and style at one reference
// size, scaled to the height, summed and rounded once at the end; 0 for an
// empty line. Carriage returns take no width; superscript and subscript
// count at full size.
int MeasureFlowTextLine(int line, const std::string& faceName, int height);
