// The look over a DXF text before dxflib reads it.
#include "exchange/dxfcheck.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string_view>

#include "exchange/cadimage.h"
#include "exchange/dxfocs.h"
#include "platform/counts.h"
#include "platform/messages.h"
#include "platform/numbers.h"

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

// A group code is a whole number from -5 to 1071 and nothing else.
bool IsGroupCode(std::string_view code) {
  if (code.empty()) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
  return ec == std::errc() && end == code.data() + code.size() && value >= -5 && value <= 1071;
}

// How a binary DXF file holds the value of a group code.
enum class BinaryValue { kString, kDouble, kInt16, kInt32, kInt64, kBool, kChunk };

BinaryValue BinaryValueOf(int code) {
  const auto in = [code](int from, int to) { return code >= from && code <= to; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
    return BinaryValue::kDouble;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return BinaryValue::kInt16;
  if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) return BinaryValue::kInt32;
  if (in(160, 169)) return BinaryValue::kInt64;
  if (in(290, 299)) return BinaryValue::kBool;
  if (in(310, 319) || code == 1004) return BinaryValue::kChunk;
  return BinaryValue::kString;
}

// The counts dxflib allocates for, each in the one entity where DXF makes
// the group a count, with the group of the items it counts: vertices of a
// light-weight polyline (90), knots, control and fit points of a spline
// (72, 73, 74), leader vertices (76), hatch loops and edges (91, 93, whose
// items the look does not follow). Elsewhere the same codes hold flags and
// colours (a viewport's status 819232, a multileader's colours).
struct DxfCountGroup {
  std::string_view entity, count, item;
};
constexpr DxfCountGroup kDxfCountGroups[] = {
    {"LWPOLYLINE", "90", "10"}, {"SPLINE", "72", "40"}, {"SPLINE", "73", "10"},
    {"SPLINE", "74", "11"},     {"LEADER", "76", "10"}, {"HATCH", "91", ""},
    {"HATCH", "93", ""},
};
constexpr std::size_t kDxfCountGroupCount = std::size(kDxfCountGroups);

// How the value of a numeric group reads, in one pass over it.
struct TDxfNumberValue {
  // It is a number: blanks around digits, a sign (also "+"), a point and
  // an exponent as strtod reads them.
  bool number = false;
  // No drawing can hold it: no number of a size (nan, inf), or one beyond
  // kDxfFarthest (also one too large for a double).
  bool farOut = false;
};
TDxfNumberValue ReadDxfNumberValue(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  TDxfNumberValue r;
  if (v.empty()) return r;
  double d = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  r.number = end == v.data() + v.size() && ec != std::errc::invalid_argument;
  if (ec == std::errc::result_out_of_range) {
    // Too small for a double is as good as 0.
    const std::size_t e = v.find_first_of("eE");
    r.farOut = e == std::string_view::npos || e + 1 >= v.size() || v[e + 1] != '-';
  } else {
    r.farOut = ec == std::errc() && (!std::isfinite(d) || std::fabs(d) > kDxfFarthest);
  }
  return r;
}

// The groups that an entity of these kinds has once at most (layer, line
// type, colour, points, measures, bulge and angles): one given twice is
// where bytes lost joined two entities into one.
constexpr int kDxfSingleCodes[] = {6, 8, 10, 11, 20, 21, 30, 31, 40, 41, 42, 50, 51, 62};
bool HasSingleGroups(std::string_view entity) {
  static constexpr std::string_view kKinds[] = {"LINE",  "POINT",  "CIRCLE",  "ARC",
                                                "TEXT",  "INSERT", "VERTEX",  "SOLID",
                                                "TRACE", "3DFACE", "ELLIPSE", "POLYLINE"};
  return std::find(std::begin(kKinds), std::end(kKinds), entity) != std::end(kKinds);
}

std::string UpperBlockName(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The look over the text, fed in pieces: the lines are taken as they come,
// a line cut by the end of a piece is kept until the rest arrives.
class DxfLook {
 public:
  explicit DxfLook(std::size_t size) : limit_(static_cast<long>(size / 4)) {}

  void Feed(std::string_view piece) {
    std::size_t at = fed_;
    fed_ += piece.size();
    // A byte order mark before the text is no part of it.
    if (at == 0 && piece.substr(0, 3) == "\xEF\xBB\xBF") {
      piece.remove_prefix(3);
      at = lineStart_ = 3;
    }
    // The text ends at a NUL byte or a DOS end of file (Ctrl-Z); after the
    // end marker EOF either is no more than padding.
    if (stopped_ || ended_) return;
    const std::size_t stop = piece.find_first_of(std::string_view("\0\x1A", 2));
    if (stop != std::string_view::npos) {
      stopped_ = true;
      nul_ = piece[stop] == '\0';
      piece = piece.substr(0, stop);
    }
    // The three bytes that end with the last visible one: where the pairs
    // of code and value are out of step, the end marker is found by them.
    for (const char c : piece) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        tail_[0] = last_[0];
        tail_[1] = last_[1];
        tail_[2] = c;
      }
      last_[0] = last_[1];
      last_[1] = c;
    }
    std::size_t used = 0;
    while (!piece.empty()) {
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
      used += e + 1;
      lineStart_ = at + used;
    }
  }

  bool Finish(std::string& why, DxfDamage* damage) {
    if (!partial_.empty()) {
      const std::string line = std::move(partial_);
      partial_.clear();
      TakeLine(line);
    }
    // The NUL test and the end come first.
    const bool complete = ended_ || (damage_.line > 0 && std::string_view(tail_, 3) == "EOF");
    if (nul_ && !complete) return why = "keine Textdatei", false;
    if (!complete && !damage) return why = "unvollständig", false;
    if (!damage && !damage_.badEntities.empty()) return why = "unmögliche Anzahl", false;
    if (damage_.line > 0) {
      if (!damage)
        return why = "fehlerhafter Gruppencode in Zeile " + std::to_string(damage_.line), false;
    } else if (!ended_) {
      // Cut off, or written without its end: the entries before the last
      // one, which may have lost its end, can be read.
      damage_.noEnd = true;
      damage_.keep = lastZero_;
      Cut();
    }
    // A hidden run or an embedded object the text ends in goes with it.
    if (runFrom_ != kNone) damage_.passedOver.push_back({runFrom_, fed_, {}});
    if (embeddedFrom_ != kNone) damage_.passedOver.push_back({embeddedFrom_, fed_, {}});
    if (xrecordFrom_ != kNone) damage_.passedOver.push_back({xrecordFrom_, fed_, {}});
    // Attributes in the entry the reading breaks off in, or after it, are
    // not read.
    if (damage_.line > 0 || damage_.noEnd) {
      std::erase_if(damage_.attributes, [&](const DxfAttributeExtra& a) { return a.at >= damage_.keep; });
      while (!paragraphAt_.empty() && paragraphAt_.back() >= damage_.keep) {
        paragraphAt_.pop_back();
        damage_.paragraphs.pop_back();
      }
    }
    CountDrawnKinds();
    damage_.blank = tail_[2] == 0;
    if (damage) *damage = std::move(damage_);
    return true;
  }

 private:
  long limit_;
  bool stopped_ = false, nul_ = false;  // a NUL or Ctrl-Z ended the text; which
  char tail_[3] = {0, 0, 0};
  char last_[2] = {0, 0};
  std::string partial_;
  std::string code_;
  bool haveCode_ = false;
  bool inGeometry_ = false;
  bool inEntities_ = false;
  bool sectionName_ = false;  // the next group 2 names a section
  std::string entity_;        // the entity being read in the blocks or the drawing
  // Where the lines are: bytes fed so far, the start of the line being
  // taken, its number, and the start of the last group 0 read.
  std::size_t fed_ = 0, lineStart_ = 0, codeStart_ = 0, lastZero_ = 0;
  long line_ = 0;
  bool ended_ = false;  // the group 0 "EOF" was read
  DxfDamage damage_;
  // The count groups of the entity being read (rows of kDxfCountGroups),
  // each count as given (-1: not given) and the items that followed.
  std::size_t countRow_ = 0, countRows_ = 0;
  long counted_[kDxfCountGroupCount] = {};
  long items_[kDxfCountGroupCount] = {};
  bool badCount_ = false;
  bool farOut_ = false;  // the entity has a value no drawing can hold
  // The groups of kDxfSingleCodes the entity has given (bits), where it has
  // them once at most; the code of the group being read, as a number.
  bool single_ = false;
  unsigned seen_ = 0;
  int codeNumber_ = 0;
  bool inSection_ = false;
  // The blocks: the one being read ("" outside), the kinds of the entities
  // in each and in the drawing (under ""), and the blocks each inserts.
  bool blockName_ = false;  // the next group 2 names the block
  std::string block_;
  std::map<std::string, std::map<std::string, long>> blockKinds_;
  std::map<std::string, std::set<std::string>> inserts_;
  std::string insertOf_;  // the block the entity being read inserts
  std::string dimensionStyle_;  // the style the dimension being read names
  // Whether the entity being read is marked invisible: group 60 among its
  // common groups, before a subclass marker other than "AcDbEntity" (later
  // groups 60 have other meanings). Where its embedded object began, and
  // where an invisible polyline or insert began whose vertices, attributes
  // and end of sequence go with it.
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  bool common_ = true, hidden_ = false;
  std::size_t embeddedFrom_ = kNone, runFrom_ = kNone;
  // The attribute being read (ATTRIB), while in its attribute data (after
  // "100 AcDbAttribute"), and where the record data AutoCAD puts into a
  // multi-line attribute began (group 100 "AcDbXrecord"): its groups 2, 10
  // and 40 would stand for the attribute's own in dxflib's reading.
  bool attribute_ = false, attributeData_ = false, flagsRead_ = false;
  DxfAttributeExtra extra_;
  std::string mtextParts_, mtextLast_;
  std::size_t xrecordFrom_ = kNone;

  // An entity drawn by its block that dxflib does not read (arc-length and
  // jogged-radius dimensions, tables): its common groups as they stand, its
  // block, and the point its block is inserted at (a dimension's shift, group
  // 12, a table's point, group 10) with its plane, for the insert that stands
  // for it.
  bool byBlock_ = false, dimensionByBlock_ = false;
  std::string byBlockCommon_, byBlockName_;
  double byBlockPoint_[3] = {0, 0, 0}, byBlockPlane_[3] = {0, 0, 1};
  bool byBlockPointRead_[3] = {false, false, false};

  void TakeByBlockGroup(std::string_view value) {
    const int c = codeNumber_;
    if (common_ && (c == 6 || c == 8 || c == 48 || c == 62 || c == 67 || c == 370 || c == 420 || c == 440)) {
      byBlockCommon_ += std::to_string(c) + "\n" + std::string(value) + "\n";
      return;
    }
    if (c == 2 && byBlockName_.empty()) byBlockName_.assign(value);
    const int point = dimensionByBlock_ ? 12 : 10;
    for (int k = 0; k < 3; ++k) {
      double v = 0;
      std::from_chars(value.data(), value.data() + value.size(), v);
      if (c == point + 10 * k && !byBlockPointRead_[k]) byBlockPoint_[k] = v, byBlockPointRead_[k] = true;
      if (dimensionByBlock_ && c == 210 + 10 * k) byBlockPlane_[k] = v;
    }
  }
  // The insert that stands for the entity just read.
  std::string ByBlockInsert() const {
    std::string out = "0\nINSERT\n" + byBlockCommon_ + "100\nAcDbBlockReference\n2\n" + byBlockName_ + "\n";
    // Written as the C locale writes numbers, whatever the program's locale.
    const auto group = [&](int code, double v) {
      char number[64];
      const auto [end, ec] = std::to_chars(number, number + sizeof number, v);
      out += std::to_string(code) + "\n" + std::string(number, ec == std::errc() ? end : number) + "\n";
    };
    for (int k = 0; k < 3; ++k) group(10 + 10 * k, byBlockPoint_[k]);
    for (int k = 0; k < 3; ++k) group(210 + 10 * k, byBlockPlane_[k]);
    return out;
  }

  // The multileader being read (MULTILEADER), which dxflib does not read:
  // its leaders (each the vertices of its lines, its last point, its
  // dogleg's direction and length, and whether it attaches sideways), its
  // text and where that stands, as ezdxf draws them: lines and a paragraph
  // text stand for it.
  struct LeaderOfMultileader {
    std::vector<std::vector<TCadPoint>> lines;
    TCadPoint last, dogleg;
    double doglegLength = 0;
    bool sideways = true;
  };
  bool multileader_ = false;
  int multileaderLevel_ = 0;  // 0 entity, 1 context, 2 leader, 3 leader line
  std::vector<LeaderOfMultileader> leaders_;
  std::string multileaderText_;
  TCadPoint multileaderAt_, multileaderDirection_{1, 0, 0};
  double multileaderHeight_ = 0, multileaderWidth_ = 0, multileaderScale_ = 1;
  int multileaderAttachment_ = 1, multileaderLineType_ = 1;
  bool multileaderHasText_ = false, multileaderDogleg_ = true;

  void TakeMultileaderGroup(std::string_view value) {
    double v = 0;
    std::from_chars(value.data(), value.data() + value.size(), v);
    if (!std::isfinite(v)) v = 0;
    const int c = codeNumber_;
    const auto coordinate = [&](TCadPoint& p, int base) {
      if (c == base) p.x = v;
      if (c == base + 10) p.y = v;
      if (c == base + 20) p.z = v;
    };
    if (c == 300 && value == "CONTEXT_DATA{") multileaderLevel_ = 1;
    else if (c == 302 && value == "LEADER{") multileaderLevel_ = 2, leaders_.emplace_back();
    else if (c == 304 && value == "LEADER_LINE{" && !leaders_.empty()) multileaderLevel_ = 3, leaders_.back().lines.emplace_back();
    else if (c == 305 && multileaderLevel_ == 3) multileaderLevel_ = 2;
    else if (c == 303 && multileaderLevel_ == 2) multileaderLevel_ = 1;
    else if (c == 301 && multileaderLevel_ == 1) multileaderLevel_ = 0;
    else if (multileaderLevel_ == 3 && c == 10 && leaders_.back().lines.back().size() < 10000)
      leaders_.back().lines.back().push_back({v, 0, 0});
    else if (multileaderLevel_ == 3 && (c == 20 || c == 30) && !leaders_.back().lines.back().empty())
      (c == 20 ? leaders_.back().lines.back().back().y : leaders_.back().lines.back().back().z) = v;
    else if (multileaderLevel_ == 2) {
      LeaderOfMultileader& l = leaders_.back();
      coordinate(l.last, 10);
      coordinate(l.dogleg, 11);
      if (c == 40) l.doglegLength = v;
      if (c == 271) l.sideways = CountValue(value) == 0;
    } else if (multileaderLevel_ == 1) {
      coordinate(multileaderAt_, 12);
      coordinate(multileaderDirection_, 13);
      if (c == 40) multileaderScale_ = v;
      if (c == 41) multileaderHeight_ = v;
      if (c == 43) multileaderWidth_ = v;
      if (c == 171) multileaderAttachment_ = static_cast<int>(CountValue(value));
      if (c == 290) multileaderHasText_ = CountValue(value) != 0;
      if (c == 304) multileaderText_.assign(value);
    } else if (multileaderLevel_ == 0) {
      if (c == 170) multileaderLineType_ = static_cast<int>(CountValue(value));
      if (c == 291) multileaderDogleg_ = CountValue(value) != 0;
    }
  }
  // The lines and the paragraph text that stand for the multileader just
  // read, with its common groups.
  std::string MultileaderEntities() const {
    std::string out;
    const auto number = [](double v) {
      char text[64];
      const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
      return std::string(text, ec == std::errc() ? end : text);
    };
    const auto point = [&](int code, const TCadPoint& p) {
      return std::to_string(code) + "\n" + number(p.x) + "\n" + std::to_string(code + 10) + "\n" + number(p.y) +
             "\n" + std::to_string(code + 20) + "\n" + number(p.z) + "\n";
    };
    if (multileaderLineType_ != 0)
      for (const LeaderOfMultileader& l : leaders_) {
        const double length = std::hypot(l.dogleg.x, l.dogleg.y, l.dogleg.z);
        for (std::vector<TCadPoint> line : l.lines) {
          line.push_back(l.last);
          if (l.sideways && length > 0 && multileaderDogleg_)
            line.push_back({l.last.x + l.dogleg.x / length * l.doglegLength,
                            l.last.y + l.dogleg.y / length * l.doglegLength,
                            l.last.z + l.dogleg.z / length * l.doglegLength});
          for (std::size_t k = 1; k < line.size(); ++k)
            out += "0\nLINE\n" + byBlockCommon_ + "100\nAcDbLine\n" + point(10, line[k - 1]) + point(11, line[k]);
        }
      }
    if (multileaderHasText_ && !multileaderText_.empty()) {
      out += "0\nMTEXT\n" + byBlockCommon_ + "100\nAcDbMText\n" + point(10, multileaderAt_) + "40\n" +
             number(multileaderHeight_) + "\n41\n" + number(multileaderWidth_ * multileaderScale_) + "\n71\n" +
             std::to_string(std::clamp(multileaderAttachment_, 1, 9)) + "\n" + point(11, multileaderDirection_);
      // dxflib reads a text in pieces of 250 characters and its last part.
      std::size_t at = 0;
      for (; multileaderText_.size() - at > 250; at += 250) out += "3\n" + multileaderText_.substr(at, 250) + "\n";
      out += "1\n" + multileaderText_.substr(at) + "\n";
    }
    return out;
  }

  // The paragraph text being read (MTEXT), with its columns as its
  // embedded object gives them.
  bool paragraph_ = false;
  DxfColumns columns_;
  std::vector<std::size_t> paragraphAt_;  // where each of damage_.paragraphs begins
  void TakeColumnGroup(std::string_view value) {
    if (embeddedFrom_ == kNone) return;
    double v = 0;
    std::from_chars(value.data(), value.data() + value.size(), v);
    if (!std::isfinite(v)) v = 0;
    switch (codeNumber_) {
      case 71: columns_.type = static_cast<int>(CountValue(value)); break;
      case 72: columns_.count = static_cast<int>(std::clamp(CountValue(value), 0L, 1000L)); break;
      case 44: columns_.width = v; break;
      case 45: columns_.gutter = v; break;
      case 41: columns_.height = v; break;
      case 46:
        if (columns_.heights.size() < 1000) columns_.heights.push_back(v);
        break;
      default: break;
    }
  }

  // A group of the attribute being read, or of its embedded object.
  void TakeAttributeGroup(std::string_view value) {
    const auto real = [&] {
      double v = 0;
      std::from_chars(value.data(), value.data() + value.size(), v);
      return std::isfinite(v) ? v : 0.0;
    };
    if (codeNumber_ == 100 || codeNumber_ == 101) {
      if (xrecordFrom_ != kNone) damage_.passedOver.push_back({xrecordFrom_, codeStart_, {}});
      xrecordFrom_ = codeNumber_ == 100 && value == "AcDbXrecord" && embeddedFrom_ == kNone ? codeStart_ : kNone;
      attributeData_ = codeNumber_ == 100 && value == "AcDbAttribute";
      if (codeNumber_ == 101 && value == "Embedded Object") extra_.multiLine = true;
      return;
    }
    if (embeddedFrom_ != kNone) {
      switch (codeNumber_) {
        case 10: extra_.x = real(); break;
        case 20: extra_.y = real(); break;
        case 30: extra_.z = real(); break;
        case 40: extra_.height = real(); break;
        case 41: extra_.width = real(); break;
        case 11: extra_.dirX = real(); break;
        case 21: extra_.dirY = real(); break;
        case 50: extra_.angle = real(); break;
        case 71: extra_.attachment = static_cast<int>(CountValue(value)); break;
        case 3: mtextParts_.append(value); break;
        case 1: mtextLast_.assign(value); break;
        default: break;
      }
      return;
    }
    if (!attributeData_) return;
    if (codeNumber_ == 2) extra_.tag.assign(value);
    if (codeNumber_ == 70 && !flagsRead_) {
      extra_.flags = static_cast<int>(CountValue(value));
      flagsRead_ = true;
    }
  }

  // The entity the text breaks off in is left out.
  void Cut() { damage_.cut = entity_; }

  // The entity just read ends: one whose counts cannot be is left out.
  void EndEntity(std::size_t end) {
    for (std::size_t r = countRow_; r < countRow_ + countRows_; ++r)
      if (!kDxfCountGroups[r].item.empty() && counted_[r] >= 0 && counted_[r] != items_[r])
        badCount_ = true;
    if (xrecordFrom_ != kNone) damage_.passedOver.push_back({xrecordFrom_, end, {}});
    xrecordFrom_ = kNone;
    // An attribute that reaches dxflib: what dxflib does not read of it.
    if (attribute_ && !badCount_ && !farOut_ && !hidden_ && runFrom_ == kNone) {
      extra_.at = lastZero_;
      extra_.text = mtextParts_ + mtextLast_;
      damage_.attributes.push_back(std::move(extra_));
    }
    attribute_ = attributeData_ = flagsRead_ = false;
    if (paragraph_ && !badCount_ && !farOut_ && !hidden_ && runFrom_ == kNone) {
      columns_.heights.resize(std::min<std::size_t>(columns_.heights.size(), 1000));
      damage_.paragraphs.push_back(std::move(columns_));
      paragraphAt_.push_back(lastZero_);
    }
    paragraph_ = false;
    // An entity drawn by its block: the insert of its block stands for it.
    if (byBlock_ && !byBlockName_.empty() && !badCount_ && !farOut_ && !hidden_ && runFrom_ == kNone) {
      damage_.passedOver.push_back({lastZero_, end, ByBlockInsert()});
      --blockKinds_[block_][entity_];
      ++blockKinds_[block_]["INSERT"];
      insertOf_ = UpperBlockName(byBlockName_);
    }
    if ((entity_ == "DIMENSION" || (byBlock_ && dimensionByBlock_)) && !insertOf_.empty())
      damage_.dimensionBlocks[insertOf_] = dimensionStyle_;
    byBlock_ = false;
    if (multileader_ && !badCount_ && !farOut_ && !hidden_ && runFrom_ == kNone) {
      const std::string entities = MultileaderEntities();
      if (!entities.empty()) {
        damage_.passedOver.push_back({lastZero_, end, entities});
        --blockKinds_[block_][entity_];
      }
    }
    multileader_ = false;
    if (badCount_) damage_.badEntities.push_back({lastZero_, end, entity_});
    if (farOut_) damage_.farEntities.push_back({lastZero_, end, entity_});
    badCount_ = farOut_ = false;
    countRows_ = 0;
    if (embeddedFrom_ != kNone) damage_.passedOver.push_back({embeddedFrom_, end, {}});
    embeddedFrom_ = kNone;
    const bool inRun = runFrom_ != kNone;
    const bool part = entity_ == "VERTEX" || entity_ == "SEQEND";
    if (hidden_ && !inRun && !part) {
      if (entity_ == "POLYLINE" || entity_ == "INSERT")
        runFrom_ = lastZero_;
      else
        damage_.passedOver.push_back({lastZero_, end, {}});
    }
    // What is not drawn is neither counted nor left out.
    if ((hidden_ && !part) || inRun) {
      --blockKinds_[block_][entity_];
      if (inEntities_ && entity_ == "ATTDEF") --damage_.looseAttdefs;
    } else if (!insertOf_.empty()) {
      inserts_[block_].insert(insertOf_);
    }
    if (inRun && entity_ == "SEQEND") {
      damage_.passedOver.push_back({runFrom_, end, {}});
      runFrom_ = kNone;
    }
    insertOf_.clear();
    common_ = true;
    hidden_ = false;
  }

  // A group that cannot stand where it does: damage the reading goes past.
  void Garbled() {
    if (damage_.garbled++ > 0) return;
    damage_.firstGarbledLine = line_;
    damage_.firstGarbledAt = lineStart_;
  }

  void BeginEntity() {
    dimensionStyle_.clear();
    single_ = HasSingleGroups(entity_);
    seen_ = 0;
    countRows_ = 0;
    for (std::size_t r = 0; r < kDxfCountGroupCount; ++r)
      if (kDxfCountGroups[r].entity == entity_) {
        if (countRows_ == 0) countRow_ = r;
        counted_[r] = -1;
        items_[r] = 0;
        ++countRows_;
      }
  }

  // The kinds of the drawing's entities and of those of the blocks it
  // inserts, through any depth of blocks; the model and paper layouts'
  // own blocks count as drawn.
  void CountDrawnKinds() {
    std::set<std::string> drawn;
    std::vector<std::string> open = {""};
    for (const auto& [name, kinds] : blockKinds_)
      if (name == "*MODEL_SPACE" || name.rfind("*PAPER_SPACE", 0) == 0) open.push_back(name);
    while (!open.empty()) {
      const std::string name = std::move(open.back());
      open.pop_back();
      if (!drawn.insert(name).second) continue;
      const auto used = inserts_.find(name);
      if (used != inserts_.end())
        for (const std::string& inner : used->second) open.push_back(inner);
    }
    for (const std::string& name : drawn) {
      const auto kinds = blockKinds_.find(name);
      if (kinds == blockKinds_.end()) continue;
      for (const auto& [kind, count] : kinds->second) damage_.kinds[kind] += count;
    }
  }

  bool TakeLine(std::string_view raw) {
    ++line_;
    if (ended_ || damage_.line > 0) return true;
    if (raw.size() >= kDxfLongLine) {
      damage_.longLines.emplace_back(lineStart_, raw.size());
      // A comment cut short loses nothing of the drawing.
      if (haveCode_ && code_ != "999" && raw.find_last_not_of(" \t\r") >= kDxfLongLine - 1) {
        if (damage_.cutValues++ == 0) damage_.firstLongLine = line_;
      }
    }
    std::string_view line = Trimmed(raw);
    if (!haveCode_) {
      if (!IsGroupCode(line)) {
        // Lost or added bytes have shifted the pairs of code and value:
        // what follows cannot be read.
        damage_.line = line_;
        damage_.keep = lastZero_;
        Cut();
        return true;
      }
      code_.assign(line);
      std::from_chars(line.data(), line.data() + line.size(), codeNumber_);
      codeStart_ = lineStart_;
      haveCode_ = true;
      return true;
    }
    haveCode_ = false;
    const std::string_view code = code_, value = line;
    const BinaryValue kind = BinaryValueOf(codeNumber_);
    if (kind != BinaryValue::kString && kind != BinaryValue::kChunk) {
      const TDxfNumberValue number = ReadDxfNumberValue(value);
      if (!number.number) Garbled();
      // Extended data (from 1000 on) is no geometry of the entity's.
      if (kind == BinaryValue::kDouble && codeNumber_ < 1000 && !entity_.empty() && number.farOut)
        farOut_ = true;
    }
    if (code == "0") {
      // Between the sections only a section or the end may begin.
      if (!inSection_ && value != "SECTION" && value != "EOF") Garbled();
      inSection_ = (inSection_ || value == "SECTION") && value != "ENDSEC";
      if (!entity_.empty()) EndEntity(codeStart_);
      // An invisible polyline's or insert's run ends before anything else.
      if (runFrom_ != kNone && value != "VERTEX" && value != "ATTRIB" && value != "SEQEND") {
        damage_.passedOver.push_back({runFrom_, codeStart_, {}});
        runFrom_ = kNone;
      }
      single_ = false;
      // The entities of the blocks and the drawing, by kind.
      lastZero_ = codeStart_;
      entity_.clear();
      sectionName_ = value == "SECTION";
      blockName_ = inGeometry_ && value == "BLOCK";
      if (value == "ENDBLK") block_.clear();
      if (value == "EOF" || value == "ENDSEC") {
        ended_ = value == "EOF";
        inGeometry_ = false;
        block_.clear();
      } else if (inGeometry_ && value != "BLOCK" && value != "ENDBLK") {
        ++blockKinds_[block_][std::string(value)];
        if (inEntities_ && value == "ATTDEF") ++damage_.looseAttdefs;
        entity_.assign(value);
        BeginEntity();
        if (value == "ARC_DIMENSION" || value == "LARGE_RADIAL_DIMENSION" || value == "ACAD_TABLE") {
          byBlock_ = true;
          dimensionByBlock_ = value != "ACAD_TABLE";
          byBlockCommon_.clear();
          byBlockName_.clear();
          for (int k = 0; k < 3; ++k) byBlockPoint_[k] = 0, byBlockPlane_[k] = k == 2 ? 1 : 0, byBlockPointRead_[k] = false;
        }
        if (value == "MULTILEADER") {
          multileader_ = true;
          multileaderLevel_ = 0;
          leaders_.clear();
          multileaderText_.clear();
          multileaderAt_ = {};
          multileaderDirection_ = {1, 0, 0};
          multileaderHeight_ = multileaderWidth_ = 0;
          multileaderScale_ = 1;
          multileaderAttachment_ = multileaderLineType_ = 1;
          multileaderHasText_ = false;
          multileaderDogleg_ = true;
          byBlockCommon_.clear();
        }
        if (value == "MTEXT") {
          paragraph_ = true;
          columns_ = DxfColumns{};
        }
        if (value == "ATTRIB") {
          attribute_ = true;
          extra_ = DxfAttributeExtra{};
          mtextParts_.clear();
          mtextLast_.clear();
        }
      }
      return true;
    }
    if (code == "2" && sectionName_) {
      sectionName_ = false;
      inEntities_ = value == "ENTITIES";
      inGeometry_ = inEntities_ || value == "BLOCKS";
      return true;
    }
    if (code == "2" && blockName_) {
      blockName_ = false;
      block_ = UpperBlockName(value);
      return true;
    }
    if (code == "2" && (entity_ == "INSERT" || entity_ == "DIMENSION")) {
      insertOf_ = UpperBlockName(value);
      return true;
    }
    if (!entity_.empty()) {
      if (codeNumber_ == 100 && value != "AcDbEntity") common_ = false;
      if (codeNumber_ == 60 && common_) hidden_ = CountValue(value) != 0;
      if (codeNumber_ == 3 && (entity_ == "DIMENSION" || (byBlock_ && dimensionByBlock_))) dimensionStyle_.assign(value);
      if (attribute_ && codeNumber_ < 1000) TakeAttributeGroup(value);
      if (paragraph_ && codeNumber_ < 1000) TakeColumnGroup(value);
      if (byBlock_ && codeNumber_ < 1000) TakeByBlockGroup(value);
      if (multileader_ && codeNumber_ < 1000) {
        if (common_) TakeByBlockGroup(value);
        else TakeMultileaderGroup(value);
      }
      if (codeNumber_ == 101 && value == "Embedded Object" && embeddedFrom_ == kNone)
        embeddedFrom_ = codeStart_;
      if (codeNumber_ >= 1000 && (embeddedFrom_ != kNone || xrecordFrom_ != kNone)) {
        damage_.passedOver.push_back({std::min(embeddedFrom_, xrecordFrom_), codeStart_, {}});
        embeddedFrom_ = xrecordFrom_ = kNone;
      }
    }
    if (single_)
      for (std::size_t k = 0; k < std::size(kDxfSingleCodes); ++k)
        if (kDxfSingleCodes[k] == codeNumber_) {
          if (seen_ & (1u << k)) Garbled();
          seen_ |= 1u << k;
        }
    for (std::size_t r = countRow_; r < countRow_ + countRows_; ++r) {
      const DxfCountGroup& g = kDxfCountGroups[r];
      if (code == g.item) ++items_[r];
      if (code != g.count) continue;
      // Each counted item takes at least two lines of the file.
      const long v = CountValue(value);
      if (v < 0 || v > limit_) badCount_ = true;
      counted_[r] = v;
    }
    return true;
  }
};

// The text dxflib is given of a damaged file, or of one with parts it is
// not given: up to the entry the damage falls in (then the ends of the
// section and of the file, so that the last whole entry is taken), without
// the entities whose counts cannot be and the parts passed over, and every
// line cut to what dxflib reads (at a character's start).
std::string RepairedDxfText(const std::string& text, const DxfDamage& damage) {
  std::size_t end = text.size();
  if (damage.line > 0 || damage.noEnd) end = std::min(damage.keep, end);
  struct Gap {
    std::size_t from, to;
    const std::string* replacement;
  };
  std::vector<Gap> gaps;
  for (const DxfDamage::Entity& e : damage.badEntities) gaps.push_back({e.from, e.to, nullptr});
  for (const DxfDamage::Entity& e : damage.farEntities) gaps.push_back({e.from, e.to, nullptr});
  for (const DxfDamage::Span& s : damage.passedOver)
    gaps.push_back({s.from, s.to, s.replacement.empty() ? nullptr : &s.replacement});
  for (const auto& [start, length] : damage.longLines) {
    std::size_t keep = start + kDxfLongLine - 1;
    while (keep > start && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    gaps.push_back({keep, start + length, nullptr});
  }
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
  std::string out;
  out.reserve(end + 32);
  std::size_t at = 0;
  for (const Gap& g : gaps) {
    if (g.from >= end) break;
    // Gaps within or overlapping others (a long line in an entity left
    // out, a hidden polyline of a value no drawing holds) join them.
    if (g.from > at) out.append(text, at, g.from - at);
    // A replaced entity within a gap goes with the gap.
    if (g.replacement && g.from >= at) out += *g.replacement;
    at = std::max(at, std::min(g.to, end));
  }
  if (at < end) out.append(text, at, end - at);
  if (damage.line > 0 || damage.noEnd) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "  0\nENDSEC\n  0\nEOF\n";
  }
  return out;
}

// dxflib hands every group to processCodeValuePair when it reads a file by
// its name, but none when it reads a stream: a text read from memory (a
// binary file's, one of carriage returns alone, a repaired one) gives the
// groups of its tables to the reader here, before dxflib reads it, so that
// its dimension styles and block records (a leader's arrow block) are
// known as they are for the file read by its name. The tables come before
// the blocks and entities: the walk ends with their section.
void GiveTableGroups(const std::string& text, DxfEntityReader& reader) {
  std::size_t at = 0;
  const auto next = [&](std::string_view& line) {
    if (at >= text.size()) return false;
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line = Trimmed(std::string_view(text).substr(at, end - at));
    at = end + 1;
    return true;
  };
  bool sectionName = false, tables = false;
  std::string_view code, value;
  while (next(code) && next(value)) {
    unsigned int n = 0;
    if (std::from_chars(code.data(), code.data() + code.size(), n).ec != std::errc()) return;
    if (sectionName) tables = n == 2 && value == "TABLES";
    sectionName = n == 0 && value == "SECTION";
    if (!tables) continue;
    reader.processCodeValuePair(n, std::string(value));
    if (n == 0 && value == "ENDSEC") return;
  }
}

}  // namespace

bool DxfBinaryAsText(const std::string& path, std::string& text) {
  static constexpr std::string_view kSentinel("AutoCAD Binary DXF\r\n\x1A\0", 22);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  char head[22];
  if (std::fread(head, 1, sizeof head, f.get()) != sizeof head ||
      std::string_view(head, sizeof head) != kSentinel)
    return false;
  std::string data;
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f.get())) > 0;) data.append(block, n);
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(data[at]); };
  // Numbers are little-endian. Files of DXF 12 give a group code in one
  // byte (255 and two more for a larger one), later ones in two: the first
  // group tells which, 0 "SECTION" or a comment (999) before it, which
  // takes two bytes (E7 03) only in the longer form.
  const bool longCodes =
      data.size() > 1 && ((data[0] == '\0' && data[1] == '\0') || (byte(0) == 0xE7 && byte(1) == 0x03));
  const bool shortCodes = data.size() > 1 && !longCodes;
  const auto number = [&](std::size_t at, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | byte(at + static_cast<std::size_t>(k));
    return v;
  };
  text.clear();
  text.reserve(data.size() * 2);
  char buf[40];
  for (std::size_t at = 0; at < data.size();) {
    int code = 0;
    if (shortCodes) {
      code = byte(at++);
      if (code == 255) {
        if (at + 2 > data.size()) break;
        code = static_cast<int>(number(at, 2));
        at += 2;
      }
    } else {
      if (at + 2 > data.size()) break;
      code = static_cast<int>(static_cast<int16_t>(number(at, 2)));
      at += 2;
    }
    std::string value;
    const auto fixed = [&](int bytes) {
      if (at + static_cast<std::size_t>(bytes) > data.size()) return false;
      const uint64_t v = number(at, bytes);
      at += static_cast<std::size_t>(bytes);
      long long n = 0;
      if (bytes == 1) n = v != 0;
      if (bytes == 2) n = static_cast<int16_t>(v);
      if (bytes == 4) n = static_cast<int32_t>(v);
      if (bytes == 8) n = static_cast<int64_t>(v);
      value = std::to_string(n);
      return true;
    };
    bool whole = true;
    switch (BinaryValueOf(code)) {
      case BinaryValue::kString: {
        const std::size_t end = data.find('\0', at);
        if (end == std::string::npos) {
          whole = false;
          break;
        }
        // A line break in a text stands in the binary file as it is; the
        // text it becomes writes it "^J", as a text DXF does, so that it
        // does not end the value's line.
        for (std::size_t k = at; k < end; ++k) {
          const char c = data[k];
          if (c != '\r' && c != '\n') {
            value += c;
          } else if (c == '\n' || k + 1 == end || data[k + 1] != '\n') {
            value += "^J";
          }
        }
        at = end + 1;
        break;
      }
      case BinaryValue::kDouble: {
        if (at + 8 > data.size()) {
          whole = false;
          break;
        }
        const uint64_t bits = number(at, 8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        at += 8;
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        value.assign(buf, ec == std::errc() ? end : buf);
        break;
      }
      case BinaryValue::kInt16: whole = fixed(2); break;
      case BinaryValue::kInt32: whole = fixed(4); break;
      case BinaryValue::kInt64: whole = fixed(8); break;
      case BinaryValue::kBool: whole = fixed(1); break;
      case BinaryValue::kChunk: {
        // A length byte, then the bytes, written as hexadecimal digits.
        const std::size_t n = at < data.size() ? byte(at) : 0;
        if (at + 1 + n > data.size()) {
          whole = false;
          break;
        }
        static const char kHex[] = "0123456789ABCDEF";
        for (std::size_t k = 0; k < n; ++k) {
          value += kHex[byte(at + 1 + k) >> 4];
          value += kHex[byte(at + 1 + k) & 15];
        }
        at += 1 + n;
        break;
      }
    }
    if (!whole) break;
    text += std::to_string(code);
    text += '\n';
    text += value;
    text += '\n';
  }
  return true;
}

bool DxfCrLinesAsText(const std::string& path, std::string& text) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  // The first lines tell: a line feed in them, or no carriage return, is
  // a file for the look over pieces.
  char head[4096];
  const std::size_t n = std::fread(head, 1, sizeof head, f.get());
  const std::string_view start(head, n);
  if (start.find('\n') != std::string_view::npos || start.find('\r') == std::string_view::npos)
    return false;
  text.assign(start);
  char block[1 << 16];
  for (std::size_t m; (m = std::fread(block, 1, sizeof block, f.get())) > 0;) text.append(block, m);
  if (text.find('\n') != std::string::npos) return false;
  std::replace(text.begin(), text.end(), '\r', '\n');
  return true;
}

bool DxfTextIsSound(const std::string& data, std::string& why, DxfDamage* damage) {
  DxfLook look(data.size());
  look.Feed(data);
  return look.Finish(why, damage);
}

bool DxfFileIsSound(const std::string& path, std::string& why, bool& readable, DxfDamage* damage) {
  readable = false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  long size = 0;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) size = std::ftell(f.get());
  std::rewind(f.get());
  DxfLook look(size > 0 ? static_cast<std::size_t>(size) : 0);
  // A piece at a time: the text is never held whole.
  std::string block(static_cast<std::size_t>(std::clamp(size, 1L, 1L << 20)), '\0');
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), f.get())) > 0;)
    look.Feed(std::string_view(block.data(), n));
  if (std::ferror(f.get())) return false;
  readable = true;
  return look.Finish(why, damage);
}

std::string DxfEntityReader::BlockName() const {
  return dxf_ ? dxf_->getStringValue(2, "") : std::string();
}

void DxfEntityReader::setVariableInt(const std::string& key, int value, int) {
  if (key == "$ATTMODE") attMode = value;
  if (key == "$DIMDEC") dimensionHeader.decimals = value;
  if (key == "$DIMTAD") dimensionHeader.textAbove = value;
  if (key == "$DIMZIN") dimensionHeader.zeros = value;
  if (key == "$DIMADEC") dimensionHeader.angleDecimals = value;
  if (key == "$DIMAZIN") dimensionHeader.angleZeros = value;
}

void DxfEntityReader::processCodeValuePair(unsigned int code, const std::string& value) {
  // Every group of a drawing passes here: outside the tables' entries a
  // group costs a comparison or two.
  if (code == 0) {
    if (entry_ != TableEntry::kNone) EndTableEntry();
    const std::string_view v = Trimmed(value);
    tableName_ = v == "TABLE";
    if (table_.empty()) return;
    if (v == "ENDTAB" || v == "ENDSEC")
      table_.clear();
    else if (v == "DIMSTYLE" && table_ == "DIMSTYLE")
      entry_ = TableEntry::kDimensionStyle;
    else if (v == "BLOCK_RECORD" && table_ == "BLOCK_RECORD")
      entry_ = TableEntry::kBlockRecord;
    return;
  }
  if (entry_ == TableEntry::kNone && !tableName_) return;
  if (code == 2 && tableName_) {
    table_ = UpperBlockName(Trimmed(value));
    tableName_ = false;
    return;
  }
  if (entry_ == TableEntry::kNone) return;
  const std::string_view v = Trimmed(value);
  if (code == 2) entryName_ = UpperBlockName(v);
  if (entry_ == TableEntry::kBlockRecord) {
    if (code == 5) entryHandle_ = UpperBlockName(v);
    return;
  }
  double real = 0;
  std::from_chars(v.data(), v.data() + v.size(), real);
  if (!std::isfinite(real)) real = 0;
  const int whole = static_cast<int>(std::clamp(CountValue(v), -1000L, 1000L));
  DimensionHeader& s = entryStyle_;
  switch (code) {
    case 40: s.scale = std::max(real, 0.0); break;
    case 41: s.arrowSize = std::max(real, 0.0); break;
    case 140: s.textHeight = std::max(real, 0.0); break;
    case 78: s.zeros = whole; break;
    case 79: s.angleZeros = whole; break;
    case 179: s.angleDecimals = whole; break;
    case 271: s.decimals = whole; break;
    case 341: s.leaderArrow = UpperBlockName(v); break;
    default: break;
  }
}

void DxfEntityReader::EndTableEntry() {
  if (entry_ == TableEntry::kDimensionStyle && !entryName_.empty()) dimensionStyles_[entryName_] = entryStyle_;
  if (entry_ == TableEntry::kBlockRecord && !entryHandle_.empty()) blockRecords_[entryHandle_] = entryName_;
  entry_ = TableEntry::kNone;
  entryName_.clear();
  entryHandle_.clear();
  entryStyle_ = DimensionHeader{};
}

const DxfEntityReader::DimensionHeader* DxfEntityReader::NamedDimensionStyle() const {
  return DimensionStyleNamed(dxf_ ? std::string(Trimmed(dxf_->getStringValue(3, ""))) : std::string());
}

const DxfEntityReader::DimensionHeader* DxfEntityReader::DimensionStyleNamed(std::string name) const {
  if (name.empty()) name = "Standard";
  const auto it = dimensionStyles_.find(UpperBlockName(name));
  return it == dimensionStyles_.end() ? nullptr : &it->second;
}

double DxfEntityReader::DimensionTextHeight(const std::string& style) const {
  const DimensionHeader& h = dimensionHeader;
  const DimensionHeader* named = DimensionStyleNamed(style);
  if (named && named->textHeight > 0)
    return named->textHeight * (named->scale > 0 ? named->scale : h.scale > 0 ? h.scale : 1.0);
  return h.textHeight * (h.scale > 0 ? h.scale : 1.0);
}

double DxfEntityReader::TextHeight(double height, const std::string& block) const {
  if (height > 0 || !std::isfinite(height) || block.empty()) return height;
  const auto dimension = dimensionBlocks_.find(UpperBlockName(block));
  if (dimension == dimensionBlocks_.end()) return height;
  const double style = DimensionTextHeight(dimension->second);
  return style > 0 ? style : height;
}

DxfEntityReader::LeaderArrowhead DxfEntityReader::LeaderArrow() const {
  const DimensionHeader& h = dimensionHeader;
  const DimensionHeader* named = NamedDimensionStyle();
  LeaderArrowhead arrow;
  const double size = named && named->arrowSize > 0 ? named->arrowSize : h.arrowSize > 0 ? h.arrowSize : 2.5;
  const double scale = named && named->scale > 0 ? named->scale : h.scale > 0 ? h.scale : 1.0;
  arrow.size = size * scale;
  if (named && !named->leaderArrow.empty()) {
    const auto record = blockRecords_.find(named->leaderArrow);
    if (record != blockRecords_.end()) arrow.block = record->second;
  }
  return arrow;
}

void DxfEntityReader::setVariableDouble(const std::string& key, double value, int) {
  if (!std::isfinite(value) || value < 0) return;
  DimensionHeader& h = dimensionHeader;
  if (key == "$DIMSCALE") h.scale = value;
  if (key == "$DIMTXT") h.textHeight = value;
  if (key == "$DIMASZ") h.arrowSize = value;
  if (key == "$DIMEXE") h.extBeyond = value;
  if (key == "$DIMDLE") h.dimBeyond = value;
  if (key == "$DIMEXO") h.extOffset = value;
}

DxfDimensionStyle DxfEntityReader::DimensionStyle(const DxfDimensionPoints& d) const {
  const DimensionHeader& h = dimensionHeader;
  const double k = h.scale > 0 ? h.scale : 1.0;
  DxfDimensionStyle s;
  s.textHeight = DimensionTextHeight(dxf_ ? std::string(Trimmed(dxf_->getStringValue(3, ""))) : std::string());
  s.arrow = h.arrowSize * k;
  s.dimBeyond = h.dimBeyond * k;
  s.textPosition = h.textAbove < 0 ? -1 : h.textAbove == 0 ? 1 : 0;
  // The number format of the style the dimension names, else the header's:
  // an angle by its own decimals and zeros where they are given.
  const DimensionHeader* named = NamedDimensionStyle();
  const auto given = [&](int DimensionHeader::*field) {
    return named && named->*field >= 0 ? named->*field : h.*field;
  };
  const bool angle = d.kind == 14;
  const int decimals = angle && given(&DimensionHeader::angleDecimals) >= 0 ? given(&DimensionHeader::angleDecimals)
                                                                            : given(&DimensionHeader::decimals);
  s.decimals = decimals < 0 ? -1 : std::min(decimals, 3);
  if (angle && given(&DimensionHeader::angleZeros) >= 0)
    s.noTrailingZeros = given(&DimensionHeader::angleZeros) & 2 ? 1 : 0;
  else if (given(&DimensionHeader::zeros) >= 0)
    s.noTrailingZeros = given(&DimensionHeader::zeros) & 8 ? 1 : 0;
  s.degreeSign = angle;
  const TCadPoint* p = d.p;
  if (d.kind == 2 || d.kind == 3) {
    // The extension lines reach from beyond the dimension line to the
    // offset before the nearer measured point.
    s.extBeyond = h.extBeyond * k;
    const double reach = std::min(std::hypot(p[2].x - p[0].x, p[2].y - p[0].y),
                                  std::hypot(p[3].x - p[1].x, p[3].y - p[1].y));
    s.extLength = std::max(0.0, reach - h.extOffset * k);
  } else if (d.kind == 14) {
    s.extBeyond = h.extBeyond * k;
  }
  return s;
}

DxfDimensionDefinition DxfEntityReader::DimensionDefinition() const {
  DxfDimensionDefinition d;
  if (!dxf_) return d;
  const auto point = [&](int code) {
    return TCadPoint{dxf_->getRealValue(code, 0.0), dxf_->getRealValue(code + 10, 0.0), dxf_->getRealValue(code + 20, 0.0)};
  };
  d.type = dxf_->getIntValue(70, 0);
  d.d10 = point(10), d.d13 = point(13), d.d14 = point(14), d.d15 = point(15), d.d16 = point(16);
  d.angle = dxf_->getRealValue(50, 0.0);
  return d;
}

std::string DxfEntityReader::DimensionText() const {
  return dxf_ ? decoder.Decode(dxf_->getStringValue(1, "")) : std::string();
}

double DxfEntityReader::DimensionMeasurement() const {
  return dxf_ ? dxf_->getRealValue(42, 0.0) : 0.0;
}

TCadPoint DxfEntityReader::DimensionShift() {
  if (!dxf_) return {};
  const TCadPoint p{dxf_->getRealValue(12, 0.0), dxf_->getRealValue(22, 0.0), dxf_->getRealValue(32, 0.0)};
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return {};
  return DxfOcsOf(getExtrusion()).ToWorld(p.x, p.y, p.z);
}

void DxfEntityReader::addMText(const DL_MTextData& d) {
  const std::string raw = mtext_ + d.text;
  mtext_.clear();
  const DxfColumns columns = ParagraphColumns();
  if (columns.type < 1) return Paragraph(d, raw);
  const double a = ParagraphAngle(d) * std::numbers::pi / 180.0;
  for (const DxfColumnPart& part : DxfParagraphColumns(decoder.Decode(raw), columns, ParagraphFace(d), d.height)) {
    DL_MTextData column = d;
    column.ipx += part.offset * std::cos(a);
    column.ipy += part.offset * std::sin(a);
    column.width = columns.width;
    Paragraph(column, part.text);
  }
}

bool DxfEntityReader::MultiLineAttribute(const DL_AttributeData& d, const DxfAttributeExtra* extra) {
  if (!extra || !extra->multiLine || extra->text.empty()) return false;
  const DL_MTextData m(extra->x, extra->y, extra->z, extra->dirX, extra->dirY, 0,
                       extra->height > 0 ? extra->height : d.height, extra->width, extra->attachment, 1, 1, 1.0,
                       "", d.style, extra->angle);
  Paragraph(m, extra->text);
  return true;
}

DxfColumns DxfEntityReader::ParagraphColumns() {
  return nextParagraph_ < paragraphs_.size() ? paragraphs_[nextParagraph_++] : DxfColumns{};
}

const DxfAttributeExtra* DxfEntityReader::AttributeExtra() {
  if (nextAttribute_ >= attributes_.size()) return nullptr;
  const DxfAttributeExtra& extra = attributes_[nextAttribute_++];
  // The look and dxflib read the same text: a record of another tag would
  // mean they went apart, and it is not used.
  if (dxf_ && extra.tag != Trimmed(dxf_->getStringValue(2, ""))) return nullptr;
  return &extra;
}

bool DxfEntityReader::AttributeShown(const DxfAttributeExtra* extra) const {
  if (attMode == 0) return false;
  return attMode == 2 || !extra || !(extra->flags & 1);
}

double DxfEntityReader::ParagraphAngle(const DL_MTextData& d) const {
  if (d.dirx != 0 || d.diry != 0) return std::atan2(d.diry, d.dirx) * 180.0 / std::numbers::pi;
  return dxf_ ? dxf_->getRealValue(50, 0.0) : 0.0;
}

void DxfEntityReader::NoteExternalReference(const DL_BlockData& d) {
  if (!(d.flags & kDxfExternalBlock)) return;
  std::string file = dxf_ ? decoder.Decode(Trimmed(dxf_->getStringValue(1, ""))) : std::string();
  // A path of the machine that wrote the file: its last part.
  const std::size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  externalFiles_[d.name] = file.empty() ? decoder.Decode(d.name) : file;
}

bool DxfEntityReader::SkipExternalReference(const std::string& block) {
  const auto file = externalFiles_.find(block);
  if (file == externalFiles_.end()) return false;
  report.SkipNamed("externe Referenz", file->second);
  return true;
}

int32_t DxfEntityReader::LayerColour() const {
  const int rgb = attributes.getColor24() >= 0 ? attributes.getColor24()
                  : dxf_                      ? dxf_->getIntValue(420, -1)
                                              : -1;
  return CadColourOfDxf(attributes.getColor(), rgb);
}

int DxfEntityReader::Opacity() const {
  const int t = dxf_ ? dxf_->getIntValue(440, 0) : 0;
  if (!(t & 0x02000000)) return 0;  // by layer or by block
  const int alpha = t & 0xFF;
  return alpha >= 255 ? 0 : std::max(alpha, 1);
}

bool ReadDxf(const std::string& path, DxfEntityReader& reader, std::string& error,
             std::string& note) {
  std::string why;
  bool readable = false;
  DxfDamage damage;
  // A binary file is read as the text it stands for, a file of carriage
  // returns alone as the text with line feeds.
  std::string binary;
  const bool isBinary = DxfBinaryAsText(path, binary) || DxfCrLinesAsText(path, binary);
  const bool sound =
      isBinary ? DxfTextIsSound(binary, why, &damage) : DxfFileIsSound(path, why, readable, &damage);
  readable = readable || isBinary;
  if (!sound) {
    error = readable ? "Die DXF-Datei " + path + " ist fehlerhaft (" + why + ")."
                     : "Die Datei " + path + " kann nicht geöffnet werden.";
    return false;
  }
  if (damage.blank) {
    error = "Die DXF-Datei " + path + " ist leer.";
    return false;
  }
  error = "Die DXF-Datei " + path + " kann nicht gelesen werden.";
  const bool cut = damage.line > 0 || damage.noEnd;
  DL_Dxf dxf;
  reader.dxf_ = &dxf;
  reader.attributes_ = std::move(damage.attributes);
  reader.nextAttribute_ = 0;
  reader.paragraphs_ = std::move(damage.paragraphs);
  reader.dimensionBlocks_ = std::move(damage.dimensionBlocks);
  reader.nextParagraph_ = 0;
  bool read = false;
  try {
    if (!cut && damage.longLines.empty() && damage.badEntities.empty() &&
        damage.farEntities.empty() && damage.passedOver.empty()) {
      if (isBinary) {
        GiveTableGroups(binary, reader);
        std::istringstream in(binary);
        read = dxf.in(in, &reader);
      } else {
        // dxflib reading a file by name sets the C library's locale to "C"
        // and leaves it so.
        const platform::KeepCLocale keep;
        read = dxf.in(path, &reader);
      }
    } else {
      std::string text;
      if (isBinary) {
        text = std::move(binary);
      } else {
        std::ifstream f(path, std::ios::binary);
        if (f) text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      }
      if (!text.empty()) {
        const std::string repaired = RepairedDxfText(text, damage);
        GiveTableGroups(repaired, reader);
        std::istringstream in(repaired);
        read = dxf.in(in, &reader);
      }
    }
  } catch (const std::exception&) {
    read = false;
  }
  reader.dxf_ = nullptr;
  if (!read) return false;
  error.clear();
  // The readers take a block's attribute definitions with the block; loose
  // ones are not drawn.
  if (damage.looseAttdefs > 0)
    ReportDxfEntity(reader.report, "ATTDEF", static_cast<int>(damage.looseAttdefs));
  for (const auto& [kind, count] : damage.kinds)
    if (!reader.handled_.count(kind)) ReportDxfEntity(reader.report, kind, static_cast<int>(count));
  std::vector<std::string> notes;
  if (damage.line > 0)
    notes.push_back("Die DXF-Datei " + path + " ist beschädigt und ab Zeile " +
                    std::to_string(damage.line) +
                    " nicht lesbar. Nur der Teil davor wurde übernommen.");
  else if (damage.noEnd)
    notes.push_back(
        "Die DXF-Datei " + path +
        " endet ohne die Endmarke EOF, vielleicht ist sie abgeschnitten. Sie wurde bis zu "
        "ihrem Ende gelesen.");
  // Kinds the reader does not take are counted with the rest above.
  if (reader.handled_.count(damage.cut)) ReportDxfEntity(reader.report, damage.cut);
  // Counts the entities left out before the break, naming the kinds the
  // reader takes in its report, and says why they were left out.
  const auto leftOut = [&](const std::vector<DxfDamage::Entity>& entities, const char* is,
                           const char* are, const std::string& reason) {
    long n = 0;
    for (const DxfDamage::Entity& e : entities) {
      if (cut && e.from >= damage.keep) continue;
      ++n;
      if (reader.handled_.count(e.kind)) ReportDxfEntity(reader.report, e.kind);
    }
    if (n > 0)
      notes.push_back("In der DXF-Datei " + path + " " + (n == 1 ? is : are) + " " +
                      platform::Counted(n, "Element", "Elemente") + " " + reason +
                      (n == 1 ? "; es wurde" : "; sie wurden") + " ausgelassen.");
  };
  leftOut(damage.badEntities, "ist", "sind", "beschädigt (eine Anzahl darin kann nicht stimmen)");
  leftOut(damage.farEntities, "liegt", "liegen",
          "außerhalb dessen, was eine Zeichnung fassen kann (eine Koordinate über 10^15 oder "
          "keine Zahl)");
  // Damage in the entry the reading breaks off in is told with the break.
  if (damage.garbled > 0 && !(cut && damage.firstGarbledAt >= damage.keep))
    notes.push_back("Die DXF-Datei " + path + " ist beschädigt (zuerst in Zeile " +
                    std::to_string(damage.firstGarbledLine) +
                    "); übernommen wurde, was sich lesen ließ.");
  const std::string most = std::to_string(kDxfLongLine - 1);
  if (damage.cutValues == 1)
    notes.push_back("In der DXF-Datei " + path + " ist Zeile " +
                    std::to_string(damage.firstLongLine) + " länger als " + most +
                    " Zeichen; sie wurde nach " + most + " Zeichen abgeschnitten.");
  else if (damage.cutValues > 1)
    notes.push_back("In der DXF-Datei " + path + " sind " + std::to_string(damage.cutValues) +
                    " Zeilen länger als " + most + " Zeichen (die erste ist Zeile " +
                    std::to_string(damage.firstLongLine) + "); sie wurden nach " + most +
                    " Zeichen abgeschnitten.");
  for (const std::string& n : notes) platform::AddMessageLine(note, n);
  return true;
}

void ReportDxfEntity(ImportReport& report, const std::string& type, int count) {
  static const std::map<std::string, std::pair<const char*, const char*>> kNames = {
      {"3DFACE", {"3D-Fläche", "3D-Flächen"}},
      {"3DSOLID", {"3D-Körper", "3D-Körper"}},
      {"ACAD_TABLE", {"Tabelle", "Tabellen"}},
      {"ARC", {"Bogen", "Bögen"}},
      {"ARC_DIMENSION", {"Bemaßung", "Bemaßungen"}},
      {"ATTDEF", {"Attribut", "Attribute"}},
      {"ATTRIB", {"Attribut", "Attribute"}},
      {"CIRCLE", {"Kreis", "Kreise"}},
      {"BODY", {"Körper", "Körper"}},
      {"DIMENSION", {"Bemaßung", "Bemaßungen"}},
      {"ELLIPSE", {"Ellipse", "Ellipsen"}},
      {"HATCH", {"Schraffur", "Schraffuren"}},
      {"IMAGE", {"Bild", "Bilder"}},
      {"INSERT", {"Blockeinfügung", "Blockeinfügungen"}},
      {"LARGE_RADIAL_DIMENSION", {"Bemaßung", "Bemaßungen"}},
      {"LEADER", {"Führungslinie", "Führungslinien"}},
      {"LINE", {"Linie", "Linien"}},
      {"LWPOLYLINE", {"Polylinie", "Polylinien"}},
      {"MESH", {"Netz", "Netze"}},
      {"MLINE", {"Mehrfachlinie", "Mehrfachlinien"}},
      {"MTEXT", {"Absatztext", "Absatztexte"}},
      {"MULTILEADER", {"Führungslinie", "Führungslinien"}},
      {"OLE2FRAME", {"OLE-Objekt", "OLE-Objekte"}},
      {"OLEFRAME", {"OLE-Objekt", "OLE-Objekte"}},
      {"POINT", {"Punkt", "Punkte"}},
      {"POLYLINE", {"Polylinie", "Polylinien"}},
      {"RAY", {"Konstruktionslinie", "Konstruktionslinien"}},
      {"REGION", {"Region", "Regionen"}},
      {"SEQEND", {"Polylinie", "Polylinien"}},
      {"SOLID", {"Füllfläche", "Füllflächen"}},
      {"SPLINE", {"Spline", "Splines"}},
      {"TEXT", {"Text", "Texte"}},
      {"TOLERANCE", {"Toleranz", "Toleranzen"}},
      {"TRACE", {"Füllfläche", "Füllflächen"}},
      {"VERTEX", {"Polylinie", "Polylinien"}},
      {"VIEWPORT", {"Ansichtsfenster", "Ansichtsfenster"}},
      {"WIPEOUT", {"Abdeckung", "Abdeckungen"}},
      {"XLINE", {"Konstruktionslinie", "Konstruktionslinien"}},
  };
  const auto it = kNames.find(type);
  if (it != kNames.end())
    report.Skip(it->second.first, it->second.second, count);
  else
    report.Skip(type + "-Element", type + "-Elemente", count);
}
