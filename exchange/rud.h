// RUD drawings and RUD symbols of the older drawing program Korvelmantis:
// a text header, then binary records with 3-byte coordinates.
#pragma once
#include <string>

// Opens or adds a RUD drawing: the file's sheet, pens, units and scale are
// taken over, 64 layers are named afresh and the records become objects
// (moved onto the sheet; objects the drawing had stay where they are). A
// file that is no RUD drawing, or whose header is damaged, shows "Datei
// enthält keine gültige Zeichnung oder ist defekt!" and changes nothing.
bool ImportRudDrawing(const std::string& path);
// Reads a RUD symbol ("DESIGN SYMBOL") as the selection, its top left corner
// at the world origin. A file that is no symbol changes nothing and shows
// nothing. Returns true when the symbol was read.
bool ImportRudSymbol(const std::string& path);
// True when the file begins like a RUD drawing (its first text field).
bool LooksLikeRudDrawing(const std::string& path);
// True when the file begins like a RUD symbol ("DESIGN SYMBOL").
bool IsRudSymbolFile(const std::string& path);
