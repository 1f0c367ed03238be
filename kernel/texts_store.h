// Texts (kind 10: one string in one font) and flow texts (kind 17: up to 255
// lines with a style string each, a box width, an alignment, colours, a
// colour gradient, a 3D effect and a line spacing): their creators and
// accessors, the line buffers through which flow-text lines travel, and the
// four corners of a text's or flow text's box.
//
// Positions are world coordinates; the position of a text is the first corner
// of its box (the top-left one at angle 0). Sizes are world units.
#pragma once
#include <cstdint>
#include <string>

#include "state/display.h"

// The text tool's buffer: lines 1..gFlowTextLineCount and their style strings
// (one style character per character, "0" plain). The text tools and the
// importers fill it before AddFlowText and SetFlowText; GetFlowTextLines
// fills it from an object.
inline std::string gFlowTextLines[256];
inline std::string gFlowTextStyles[256];
inline uint8_t gFlowTextLineCount = 0;
// The wrap width of the buffer's text (pixels for a reflow) and the origin of
// its box (pixels).
inline int32_t gFlowTextWidth = 0;
inline int32_t gTypedTextX = 0;
inline int32_t gTypedTextY = 0;
// The same shape, filled only by GetFlowTextLinesForFile for the file
// writers, so that writing a file leaves the text tool's buffer alone.
inline std::string gFileFlowTextLines[256];
inline std::string gFileFlowTextStyles[256];

// The title-block table of the drawing information dialog (TProjektdaten,
// its grid StringGrid1): 52 rows, column 0 the field names, column 1 their
// values, column 2 their meanings; row 34 is the date field. The dialog fills
// it; a flow text whose first line names a field is as wide as the field's
// value (or its name, see gSubstitutePlaceholders).
inline std::string gTitleBlockTable[52][3];
// "&Platzhalter": flow texts that name a title-block field show its value.

// A new text. x, y in screen pixels (stored as pixel * gZoom + view origin);
// height, second size value and angle as given; current layer and sub-layer.
bool AddText(const std::string& text, const std::string& fontName, double x, double y,
             float height, float secondSize, float angle, uint8_t bold, uint8_t italic,
             uint8_t underline, uint8_t style4, uint8_t style5, uint8_t style6, int32_t colour);
// A new flow text from lines 1..lineCount of gFlowTextLines/gFlowTextStyles.
// x, y in screen pixels. A carriage return in a line is removed (with the
// style character at its place), and each style string is fitted to its
// line's length (cut, or padded with "0"), in the buffers themselves. The box
// width is |width|, the signed width keeps the sign.
bool AddFlowText(const std::string& fontName, uint8_t lineCount, double x, double y, float width,
                 float fontHeight, float angle, uint8_t alignment, int32_t textColour,
                 int32_t secondColour, uint8_t gradient, uint8_t direction3D, uint8_t depth3D,
                 uint8_t lineSpacing);
// The text editor's write-back: x, y are world / gZoom (stored times gZoom);
// the lines are taken from the buffers unchanged; layer and sub-layer stay.
void SetFlowText(int32_t i, const std::string& fontName, double x, double y, float width,
                 float fontHeight, float angle, uint8_t lineCount, uint8_t alignment,
                 int32_t textColour, int32_t secondColour, uint8_t gradient, uint8_t direction3D,
                 uint8_t depth3D, uint8_t lineSpacing);
// Flow texts only; the lines stay.
void SetFlowTextAttributes(int32_t i, const std::string& fontName, float fontHeight,
                           float boxWidth, float angle, uint8_t alignment, uint8_t gradient,
                           uint8_t direction3D, uint8_t depth3D, uint8_t lineSpacing);
// Stores the width as box width, sign included (importers, macro interpreter).
void SetFlowTextWidth(int32_t i, int32_t width);
// Flow texts only: the style strings of lines 1..lineCount become those of
// gFlowTextStyles; the lines and every other value stay.
void SetFlowTextStyles(int32_t i, uint8_t lineCount);

void GetTextContent(int32_t i, double& x, double& y, std::string& text);
void GetTextAttributes(int32_t i, std::string& fontName, float& height, float& secondSize,
                       float& angle, uint8_t& bold, uint8_t& italic, uint8_t& underline,
                       uint8_t& style4, uint8_t& style5, uint8_t& style6);
// Position and line count; lines 1..count into lines/styles (each of 256).
void GetFlowTextLinesInto(int32_t i, double& x, double& y, uint8_t& lineCount, std::string* lines,
                          std::string* styles);
// The same into gFlowTextLines/gFlowTextStyles.
void GetFlowTextLines(int32_t i, double& x, double& y, uint8_t& lineCount);
// The same into gFileFlowTextLines/gFileFlowTextStyles.
void GetFlowTextLinesForFile(int32_t i, double& x, double& y, uint8_t& lineCount);
// Flow texts only (other kinds leave the outputs alone); a line spacing of 0
// reads as 100.
void GetFlowTextAttributes(int32_t i, std::string& fontName, float& fontHeight, float& boxWidth,
                           float& angle, uint8_t& alignment, uint8_t& gradient,
                           uint8_t& direction3D, uint8_t& depth3D, uint8_t& lineSpacing);

// The cell height (1.38 times the character height, rounded to whole units)
// whose font ComputeTextBox measures a text of that height in.
double TextBoxMeasuringCell(float height);
// The four corners of a text's box, measured with its font: the position, the
// end of the base line, and the two corners a text height further on.
void ComputeTextBox(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                    double& y3, double& x4, double& y4);
// The four corners of a flow text's box (the line buffers stay as they are,
// so that any thread may ask).
void ComputeFlowTextBox(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                        double& y3, double& x4, double& y4);
