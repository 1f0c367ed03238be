// Flow-text lines and their style codes: the one-character code of a
// character's formatting, the current style code of the text panel, the
// width of a styled line, and the current settings new flow texts take.
// The line buffers themselves are gFlowTextLines, gFlowTextStyles and
// gFlowTextLineCount (kernel/texts_store.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/fonts.h"

// Current flow-text settings: the font and character height (text height x
// 1.38, in the caller's unit) measured with, the text angle in tenths of a
// degree, the paragraph format (0 left, 1 centred, 2 right, 4 unwrapped),
// and the line spacing (percent), 3D depth (percent), 3D direction (0 none,
// 1..8 for 0..315 degrees) and colour gradient (0 none, 1 horizontal,
// 2 vertical; plus 50 "HLS 1", plus 100 "HLS 2") of new flow texts. Their
// colours are gTextPrimaryColour and gTextSecondaryColour (state/settings.h).
inline std::string gFlowTextFontName = "Arial";
inline uint16_t gTextFontHeight = 48;
inline uint16_t gTextEscapement = 0;
inline uint8_t gFlowTextFormat = 4;
inline uint8_t gTextLineSpacing = 100;
inline uint8_t gText3DDepth = 10;
inline uint8_t gText3DDirection = 0;
inline uint8_t gTextGradient = 0;
// The face MeasureTypedTextPrefix measures with (the text typed on the drawing).
inline std::string gTypedTextFaceName = "Arial";

// Puts the settings above back to their start values.
void ResetFlowTextSettings();

// The style code character of a code: "0".."9" for 0..9, else the character
// whose code is the style code + 55 ("A" 10, "Z" 35, "[" 36), as UTF-8.
std::string EncodeStyleCodeChar(uint8_t code);
// The style code of a style character given as text: "" gives 0, "0".."9"
// their digit, another text the code of its first character minus 55 (as a
// byte) when that lies in 10..128, else 0.
uint8_t DecodeStyleCodeChar(const std::string& text);
// "0".."7": bold 1 + italic 2 + underline 4 of the main window's text switches.
std::string FormatCurrentStyleCode();
// The width of one styled line in the unit of gTextFontHeight, widened by 2 %
// and rounded; carriage returns take no width, missing style characters read 0.
int32_t MeasureStyledLineWidth(const std::string& line, const std::string& styles);
// The same for the first n characters of buffer line k, in gTypedTextFaceName.
int32_t MeasureTypedTextPrefix(int k, int n);
// The font a run of one style code is measured in: bold, italic, underline
// and strike-out change it, background, superscript and subscript do not;
// the height is gTextFontHeight, the escapement gTextEscapement.
platform::FontSpec StyleFont(const std::string& face, int code);
