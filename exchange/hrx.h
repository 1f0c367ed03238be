// HRX files: the binary vector drawings of the older drawing program, read
// on open and add and written by the plan export ("Als Plan exportieren").
#pragma once
#include <string>

namespace platform {
class BinaryWriter;
}
struct Tfliestextdaten;
struct tgruppendaten;

inline constexpr const char* kHrxFilter = "Korvelmantis Vektorgrafik (*.HRX)";

// Reads the file into the drawing (the caller empties the drawing first when
// it opens, not when it adds). On a damaged file everything the read did is
// rolled back, gLoadFailed is set and a message says so. Returns true when
// the file was read.
bool ReadHrxFile(const std::string& path);
// Writes the drawing as an HRX file (to a temporary file that replaces the
// target only when complete). False, with a message, when it cannot be
// written.
bool WriteHrxFile(const std::string& path);
// True when the file begins with the HRX magic.
bool LooksLikeHrxFile(const std::string& path);

// Record pieces the HRX writer and the plan export (".PLA") share: a flow
// text's alignment, line count, font name and its lines, each with its style
// line; and the group begin "G" with its extents and name.
void WriteFlowTextLines(platform::BinaryWriter& w, const Tfliestextdaten& t);
void WriteGroupBeginRecord(platform::BinaryWriter& w, const tgruppendaten& g);
