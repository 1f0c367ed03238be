// The look over a DXF text before dxflib reads it.
#include "exchange/dxfcheck.h"

#include <cstdlib>

namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  const std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

bool DxfTextIsSound(const std::string& data, std::string& why) {
  if (data.find('\0') != std::string::npos) {
    why = "keine Textdatei";
    return false;
  }
  const std::size_t end = data.find_last_not_of(" \t\r\n");
  if (end == std::string::npos || end < 2 || data.compare(end - 2, 3, "EOF") != 0) {
    why = "unvollständig";
    return false;
  }
  // The counts dxflib allocates for: vertices (90), knots, control and fit
  // points (72, 73, 74), leader vertices (76), hatch loops and edges (91, 93).
  // Each counted item takes at least two lines of the file.
  const long limit = static_cast<long>(data.size() / 4);
  bool inGeometry = false;
  std::size_t pos = 0;
  std::string code, value;
  auto next = [&](std::string& out) {
    if (pos >= data.size()) return false;
    std::size_t e = data.find('\n', pos);
    if (e == std::string::npos) e = data.size();
    out = Trimmed(data.substr(pos, e - pos));
    pos = e + 1;
    return true;
  };
  while (next(code) && next(value)) {
    if (code == "2") {
      if (value == "ENTITIES" || value == "BLOCKS") inGeometry = true;
      else if (value == "OBJECTS" || value == "CLASSES" || value == "TABLES" || value == "HEADER") inGeometry = false;
      continue;
    }
    if (!inGeometry) continue;
    if (code == "90" || code == "72" || code == "73" || code == "74" || code == "76" || code == "91" || code == "93") {
      char* stop = nullptr;
      const long v = std::strtol(value.c_str(), &stop, 10);
      if (v > limit || v < -limit) {
        why = "unmögliche Anzahl";
        return false;
      }
    }
  }
  return true;
}
