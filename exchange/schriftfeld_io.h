// Orlek title blocks ("Schriftfeld"): an ini file of lines, filled
// rectangles, pictures and one-line texts in centimetres, drawn at the lower
// right corner of the active sheet.
#pragma once
#include <array>
#include <string>

inline constexpr const char* kTitleBlockInvalid = "Die gewählte Datei ist kein gültiges Schriftfeld.";
inline constexpr const char* kTitleBlockFilter = "Orlek-Schriftfelder (*.ini)|*.ini";

// The format list: row n holds format n (colour, alignment, font, height,
// weight, italic, underline as text); rows persist between imports.
inline std::array<std::array<std::string, 7>, 256> gFormatliste;

// Draws the title block as one undo step. Nothing happens when the file does
// not exist; a file without [Common] "Name" shows kTitleBlockInvalid and
// draws nothing. Returns true when the block was drawn.
bool ImportOrlekTitleBlock(const std::string& path);
