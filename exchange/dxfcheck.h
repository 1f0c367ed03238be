// A look over a DXF text before dxflib reads it: dxflib trusts the counts a
// file announces (vertices, knots, control and fit points) and allocates for
// them, so a damaged count must never reach it.
#pragma once
#include <string>

// True for a complete text DXF: no NUL bytes, an "EOF" at the end, and every
// count in the entities and blocks no larger than the file could hold.
// Otherwise false with a short reason in why.
bool DxfTextIsSound(const std::string& data, std::string& why);
// The same look over a file, read a piece at a time. readable is false (and
// the answer false) when the file cannot be opened or read.
bool DxfFileIsSound(const std::string& path, std::string& why, bool& readable);
