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

// The look over the text, fed in pieces: the lines are taken as they come,
// a line cut by the end of a piece is kept until the rest arrives.
class DxfLook {
 public:
  explicit DxfLook(std::size_t size) : limit_(static_cast<long>(size / 4)) {}

  void Feed(std::string_view piece) {
    if (piece.find('\0') != std::string_view::npos) {
      nul_ = true;
      return;
    }
    // The three bytes that end with the last visible one.
    for (const char c : piece) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        tail_[0] = last_[0];
        tail_[1] = last_[1];
        tail_[2] = c;
        tailAt_ = read_;
      }
      last_[0] = last_[1];
      last_[1] = c;
      ++read_;
    }
    while (!failed_ && !piece.empty()) {
      const std::size_t e = piece.find('\n');
      if (e == std::string_view::npos) {
        partial_.append(piece);
        break;
      }
      if (partial_.empty()) {
        TakeLine(piece.substr(0, e));
      } else {
        partial_.append(piece.substr(0, e));
        const std::string line = std::move(partial_);
        partial_.clear();
        TakeLine(line);
      }
      piece.remove_prefix(e + 1);
    }
  }

  bool Finish(std::string& why) {
    if (!failed_ && !partial_.empty()) {
      const std::string line = std::move(partial_);
      partial_.clear();
      TakeLine(line);
    }
    // The NUL test and the end come first.
    if (nul_) return why = "keine Textdatei", false;
    if (tailAt_ < 2 || std::string_view(tail_, 3) != "EOF") return why = "unvollständig", false;
    if (failed_) return why = why_, false;
    return true;
  }

 private:
  long limit_;
  bool failed_ = false;
  std::string why_;
  bool nul_ = false;
  char tail_[3] = {0, 0, 0};
  char last_[2] = {0, 0};
  std::size_t read_ = 0, tailAt_ = 0;
  std::string partial_;
  std::string code_;
  bool haveCode_ = false;
  bool inGeometry_ = false;

  bool Fail(const char* why) {
    if (!failed_) why_ = why;
    failed_ = true;
    return false;
  }

  bool TakeLine(std::string_view raw) {
    const std::string_view line = Trimmed(raw);
    if (!haveCode_) {
      code_.assign(line);
      haveCode_ = true;
      return true;
    }
    haveCode_ = false;
    const std::string_view code = code_, value = line;
    if (code == "2") {
      if (value == "ENTITIES" || value == "BLOCKS") inGeometry_ = true;
      else if (value == "OBJECTS" || value == "CLASSES" || value == "TABLES" || value == "HEADER") inGeometry_ = false;
      return true;
    }
    if (!inGeometry_ || !IsCountCode(code)) return true;
    // The counts dxflib allocates for: vertices (90), knots, control and fit
    // points (72, 73, 74), leader vertices (76), hatch loops and edges (91,
    // 93). Each counted item takes at least two lines of the file.
    const long v = CountValue(value);
    if (v > limit_ || v < -limit_) return Fail("unmögliche Anzahl");
    return true;
  }
};

}  // namespace

bool DxfTextIsSound(const std::string& data, std::string& why) {
  DxfLook look(data.size());
  look.Feed(data);
  return look.Finish(why);
}

bool DxfFileIsSound(const std::string& path, std::string& why, bool& readable) {
  readable = false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  long size = 0;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) size = std::ftell(f.get());
  std::rewind(f.get());
  DxfLook look(size > 0 ? static_cast<std::size_t>(size) : 0);
  // A piece at a time: the text is never held whole.
  std::string block(std::size_t{1} << 20, '\0');
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), f.get())) > 0;)
    look.Feed(std::string_view(block.data(), n));
  if (std::ferror(f.get())) return false;
  readable = true;
  return look.Finish(why);
}
