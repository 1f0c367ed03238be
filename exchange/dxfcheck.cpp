// The look over a DXF text before dxflib reads it.
#include "exchange/dxfcheck.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <string_view>

namespace {

std::string_view Trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// strtol's reading of a count: leading blanks and a sign, then digits; what
// follows the digits is ignored, and no digits at all count as 0.
long CountValue(std::string_view v) {
  std::size_t k = 0;
  while (k < v.size() && (v[k] == ' ' || v[k] == '\t')) ++k;
  if (k < v.size() && v[k] == '+') {
    ++k;
    if (k < v.size() && v[k] == '-') return 0;
  }
  long value = 0;
  const auto [end, ec] = std::from_chars(v.data() + k, v.data() + v.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range)
    return v[k] == '-' ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
  return ec == std::errc() ? value : 0;
}

bool IsCountCode(std::string_view code) {
  return code == "90" || code == "72" || code == "73" || code == "74" || code == "76" || code == "91" ||
         code == "93";
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& data) {
  data.clear();
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  // The size first, so that the text is read in one piece; a stream whose
  // size cannot be told is read in blocks.
  if (std::fseek(f.get(), 0, SEEK_END) == 0) {
    const long size = std::ftell(f.get());
    if (size > 0 && std::fseek(f.get(), 0, SEEK_SET) == 0) data.reserve(static_cast<std::size_t>(size));
    else std::rewind(f.get());
  }
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f.get())) > 0;) data.append(block, n);
  return !std::ferror(f.get());
}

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
  const std::string_view text(data);
  bool inGeometry = false;
  std::size_t pos = 0;
  auto next = [&](std::string_view& out) {
    if (pos >= text.size()) return false;
    std::size_t e = text.find('\n', pos);
    if (e == std::string_view::npos) e = text.size();
    out = Trimmed(text.substr(pos, e - pos));
    pos = e + 1;
    return true;
  };
  std::string_view code, value;
  while (next(code) && next(value)) {
    if (code == "2") {
      if (value == "ENTITIES" || value == "BLOCKS") inGeometry = true;
      else if (value == "OBJECTS" || value == "CLASSES" || value == "TABLES" || value == "HEADER") inGeometry = false;
      continue;
    }
    if (!inGeometry || !IsCountCode(code)) continue;
    const long v = CountValue(value);
    if (v > limit || v < -limit) {
      why = "unmögliche Anzahl";
      return false;
    }
  }
  return true;
}
