// Breaking the lines of one flow text anew for a new character height or a
// new box width. The caller loads the text into gFlowTextLines and
// gFlowTextStyles (gFlowTextLineCount lines), sets gFlowTextWidth to the
// wrap width in pixels and writes the buffers back into the object after.
#pragma once
#include <cstdint>
#include <string>

// Joins the buffer's lines (a line without a carriage return runs straight
// into the next one), cuts the text into paragraphs at the carriage returns
// and fills each paragraph word by word into lines narrower than
// gFlowTextWidth; a word alone on its line stays there however wide it is.
// The blank after a word stays on its line, a carriage return ends its
// paragraph's last line. At most 255 lines: what does not fit goes onto the
// last one. fontHeight is the character height in pixels (into
// gTextFontHeight; a negative height counts by its size), face the font name
// (into gTypedTextFaceName).
void ReflowTypedText(int16_t fontHeight, const std::string& face);
