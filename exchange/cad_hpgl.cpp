// The HPGL/2 reader of the CAD import component: pen moves, encoded
// polylines, lines, circles, arcs, wedges, Béziers, rectangles, polygons and
// labels, in plotter units of 0.025 mm, or in user units where SC sets a
// scale onto the scaling points of IP; RO turns the plot. A pen put down
// and lifted again at one place leaves a point (drill marks). Comments, and
// the printer job and escape sequences a plotter driver writes around the
// plot, are skipped; fills arrive as their outlines and are named as left out.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <numbers>

#include "exchange/cadimage.h"
#include "platform/numbers.h"

namespace {

constexpr double kUnit = 0.025;  // mm per plotter unit

class HpglReader {
 public:
  HpglReader(TCadImage& image, std::string data) : image_(image), d_(std::move(data)) {}

  void Run() {
    image_.layouts_.push_back({"Model", {}});
    while (pos_ < d_.size()) {
      const unsigned char c = static_cast<unsigned char>(d_[pos_]);
      if (c == 0x1B) {  // a PCL escape sequence around the HPGL/2 part
        ++pos_;
        const bool device = pos_ < d_.size() && d_[pos_] == '.';
        while (pos_ < d_.size() && !std::isupper(static_cast<unsigned char>(d_[pos_]))) ++pos_;
        ++pos_;
        // A device control instruction (ESC . letter) with its parameters up to ':'.
        const std::size_t end = d_.find_first_not_of("0123456789;", pos_);
        if (device && end != std::string::npos && d_[end] == ':') pos_ = end + 1;
        continue;
      }
      if (c == '@' && d_.compare(pos_, 4, "@PJL") == 0) {
        // A printer job line of the driver around the plot, to its end.
        const std::size_t end = d_.find('\n', pos_);
        pos_ = end == std::string::npos ? d_.size() : end + 1;
        continue;
      }
      if (!std::isalpha(c)) {
        // Between the commands only separators stand; anything else is
        // damage (a changed byte breaks a command's numbers off there).
        if (!std::strchr(" \t\r\n,;", c) && c != 0x1A) Stray(pos_);
        ++pos_;
        continue;
      }
      if (pos_ + 1 >= d_.size() || !std::isalpha(static_cast<unsigned char>(d_[pos_ + 1]))) {
        ++pos_;
        ++unknown_;
        continue;
      }
      std::string cmd{static_cast<char>(std::toupper(c)), static_cast<char>(std::toupper(d_[pos_ + 1]))};
      pos_ += 2;
      if (cmd == "LB") {
        Label();
        continue;
      }
      if (cmd == "CO") {
        Comment();
        continue;
      }
      if (cmd == "PE") {
        PolylineEncoded();
        continue;
      }
      if (cmd == "DT") {
        LabelTerminator();
        continue;
      }
      std::vector<double> args;
      Numbers(args);
      Command(cmd, args);
      // The numbers of a command are taken a million at a time: the points
      // of a longer pen move follow in further batches, the last batch's
      // unpaired x first.
      const bool penMove = cmd == "PU" || cmd == "PD" || cmd == "PA" || cmd == "PR";
      while (penMove && args.size() > 1'000'000) {
        std::vector<double> rest;
        if (args.size() % 2 == 1) rest.push_back(args.back());
        Numbers(rest);
        --known_;  // one command, however many batches
        Command(cmd, rest);
        args.swap(rest);
      }
    }
    Lift();
    EndRun();
    if (known_ == 0 || unknown_ > known_) throw TCadError("Die Datei ist keine HPGL-Datei.");
    if (strayAt_ != std::string::npos)
      image_.warning_ = "Die HPGL-Datei ist beschädigt (zuerst bei Byte " +
                        std::to_string(strayAt_) + "); übernommen wurde, was sich lesen ließ.";
    else if (image_.layouts_[0].entities.empty())
      image_.warning_ = "Die HPGL-Datei enthält nichts, was gezeichnet wird.";
    image_.report_.Skip("Füllung", "Füllungen", static_cast<int>(fills_));
    image_.report_.Skip("unbekannter HPGL-Befehl", "unbekannte HPGL-Befehle",
                         static_cast<int>(unknown_));
  }

 private:
  TCadImage& image_;
  std::string d_;
  std::size_t pos_ = 0;
  long known_ = 0, unknown_ = 0, fills_ = 0;
  // The first byte that stands where no command can (npos: none).
  std::size_t strayAt_ = std::string::npos;

  void Stray(std::size_t at) { strayAt_ = std::min(strayAt_, at); }
  double x_ = 0, y_ = 0;  // plotter units
  bool down_ = false, relative_ = false;
  // The pen went down here and has drawn nothing yet: lifted, it leaves a dot.
  bool touch_ = false;
  // User units to plotter units: plotter = origin + user × scale, set by SC
  // onto the scaling points P1 and P2 (IP; without IP those of an A4 pen
  // plotter, or the corners of the plot size PS).
  std::vector<double> sc_;  // the last SC's arguments; empty: plotter units
  double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
  bool ipSet_ = false;
  double p1x_ = 0, p1y_ = 0, p2x_ = 10000, p2y_ = 7200;
  double plotW_ = 10000, plotH_ = 7200;
  int ro_ = 0;  // RO: the plot turned counter-clockwise, degrees
  int pen_ = 1;
  double charHeight_ = 3.75, runX_ = 1, runY_ = 0, weight_ = 0.35;
  // SR: the character height in per cent of the distance of P1 and P2 in
  // y (0: the absolute height of SI holds).
  double relativeHeight_ = 0;
  char terminator_ = '\x03';  // DT: the character that ends a label
  int labelOrigin_ = 1;        // LO
  std::vector<TCadVertex> run_;
  // Polygon mode: the outlines are gathered, not drawn, until EP or FP
  // draws them (once, when a plot both fills and edges one polygon).
  bool polygonMode_ = false, polygonDrawn_ = true;
  std::vector<std::vector<TCadVertex>> polygon_;

  void Numbers(std::vector<double>& out) {
    for (;;) {
      while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == ',' || d_[pos_] == '\t' || d_[pos_] == '\r' ||
                                  d_[pos_] == '\n'))
        ++pos_;
      if (pos_ >= d_.size()) return;
      const char c = d_[pos_];
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) break;
      double v = 0;
      const std::size_t used = platform::ReadLeadingNumber(std::string_view(d_).substr(pos_, 32), v);
      if (used == 0) {
        Stray(pos_);
        ++pos_;
        continue;
      }
      pos_ += used;
      if (std::fabs(v) < 1e12) out.push_back(v);
      if (out.size() > 1'000'000) break;
    }
    if (pos_ < d_.size() && d_[pos_] == ';') ++pos_;
  }

  TCadEntity& Add(int kind) {
    TCadEntity& e = image_.layouts_[0].entities.emplace_back();
    e.kind = kind;
    e.layer = "Stift " + std::to_string(pen_);
    e.colourBy = TCadBy::Own;
    e.colour = 0;
    e.weightBy = TCadBy::Own;
    e.lineWeight = weight_;
    e.lineTypeBy = TCadBy::Own;
    touch_ = false;
    return e;
  }

  // A point of the plot (plotter units) on the drawing, in millimetres.
  TCadVertex V(double x, double y, double bulge = 0) const {
    switch (ro_) {
      case 90: return {-y * kUnit, x * kUnit, 0, bulge};
      case 180: return {-x * kUnit, -y * kUnit, 0, bulge};
      case 270: return {y * kUnit, -x * kUnit, 0, bulge};
      default: return {x * kUnit, y * kUnit, 0, bulge};
    }
  }
  TCadPoint P(double x, double y) const {
    const TCadVertex v = V(x, y);
    return {v.x, v.y, 0};
  }

  // A position in the units the plot uses now: absolute or relative to the pen.
  double UserX(double u, bool relative) const { return relative ? x_ + u * sx_ : ox_ + u * sx_; }
  double UserY(double u, bool relative) const { return relative ? y_ + u * sy_ : oy_ + u * sy_; }
  // A radius in user units; a sweep, which a mirroring scale turns the other way.
  double UserLength(double r) const { return r * std::fabs(sx_); }
  double UserSweep(double sweep) const { return sx_ * sy_ < 0 ? -sweep : sweep; }
  double UserAngle(double deg) const {
    const double a = deg * std::numbers::pi / 180.0;
    return std::atan2(std::sin(a) * (sy_ < 0 ? -1 : 1), std::cos(a) * (sx_ < 0 ? -1 : 1)) * 180.0 /
           std::numbers::pi;
  }

  // The scale of SC onto the scaling points: type 0 stretches the user
  // window onto P1..P2, type 1 keeps it undistorted (placed by the left and
  // bottom percentages), type 2 gives plotter units per user unit.
  void Rescale() {
    sx_ = sy_ = 1, ox_ = oy_ = 0;
    if (!ipSet_) {
      const bool turned = ro_ == 90 || ro_ == 270;
      p1x_ = p1y_ = 0;
      p2x_ = turned ? plotH_ : plotW_;
      p2y_ = turned ? plotW_ : plotH_;
    }
    const std::vector<double>& a = sc_;
    if (a.size() < 4) return;
    const int type = a.size() >= 5 ? static_cast<int>(a[4]) : 0;
    double sx = 0, sy = 0;
    if (type == 2) {
      sx = a[1], sy = a[3];
    } else if (a[1] != a[0] && a[3] != a[2]) {
      sx = (p2x_ - p1x_) / (a[1] - a[0]);
      sy = (p2y_ - p1y_) / (a[3] - a[2]);
    }
    if (!(std::fabs(sx) > 0) || !(std::fabs(sy) > 0) || !std::isfinite(sx) || !std::isfinite(sy))
      return;
    double ox = p1x_ - a[0] * sx, oy = p1y_ - a[2] * sy;
    if (type == 1) {
      const double s = std::min(std::fabs(sx), std::fabs(sy));
      sx = std::copysign(s, sx), sy = std::copysign(s, sy);
      const double left = a.size() >= 7 ? std::clamp(a[5], 0.0, 100.0) : 50.0;
      const double bottom = a.size() >= 7 ? std::clamp(a[6], 0.0, 100.0) : 50.0;
      ox = p1x_ - a[0] * sx + (p2x_ - p1x_ - (a[1] - a[0]) * sx) * left / 100.0;
      oy = p1y_ - a[2] * sy + (p2y_ - p1y_ - (a[3] - a[2]) * sy) * bottom / 100.0;
    }
    sx_ = sx, sy_ = sy, ox_ = ox, oy_ = oy;
  }

  // The pen goes up: where it went down and drew nothing, a dot stays.
  void Lift() {
    if (down_ && touch_) Add(kCadPoint).points = {P(x_, y_)};
    touch_ = false;
  }

  void EndRun() {
    const bool still = std::all_of(run_.begin(), run_.end(), [&](const TCadVertex& v) {
      return v.x == run_.front().x && v.y == run_.front().y;
    });
    if (run_.size() >= 2 && !still) {
      if (polygonMode_)
        polygon_.push_back(run_);
      else
        Add(kCadLwPolyline).Detail().vertices = run_;
    }
    run_.clear();
  }

  // EP and FP: the gathered outlines as closed polylines (the nearest the
  // drawing has to a filled polygon).
  void DrawPolygon() {
    EndRun();
    if (polygonDrawn_) return;
    polygonDrawn_ = true;
    for (std::vector<TCadVertex>& outline : polygon_) {
      const TCadVertex &f = outline.front(), &l = outline.back();
      if (outline.size() > 2 && std::fabs(f.x - l.x) < 1e-9 && std::fabs(f.y - l.y) < 1e-9 &&
          l.bulge == 0)
        outline.pop_back();
      TCadEntity& e = Add(kCadLwPolyline);
      e.flags = 1;
      e.Detail().vertices = outline;
    }
  }

  void MoveTo(double x, double y) {
    if (down_) {
      if (run_.empty()) run_.push_back(V(x_, y_));
      run_.push_back(V(x, y));
      if (x != x_ || y != y_) touch_ = false;
    }
    x_ = x, y_ = y;
  }

  void Arc(double cx, double cy, double sweep) {
    const double r = std::hypot(x_ - cx, y_ - cy);
    if (!(r > 0) || sweep == 0) return;
    const double a1 = std::atan2(y_ - cy, x_ - cx) * 180.0 / std::numbers::pi;
    const double a2 = a1 + sweep;
    if (polygonMode_) {
      // Part of an outline: bulged segments, at most a half turn each.
      sweep = std::clamp(sweep, -360.0, 360.0);
      const int pieces = std::fabs(sweep) > 180 ? 2 : 1;
      for (int k = 1; k <= pieces; ++k) {
        const double a = (a1 + sweep * k / pieces) * std::numbers::pi / 180.0;
        if (down_) {
          if (run_.empty()) run_.push_back(V(x_, y_));
          run_.back().bulge = std::tan(sweep / pieces * std::numbers::pi / 720.0);
        }
        MoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
      }
      return;
    }
    EndRun();
    if (down_) {
      TCadEntity& e = Add(std::fabs(sweep) >= 360 ? kCadCircle : kCadArc);
      e.points = {P(cx, cy)};
      e.Detail().radius = r * kUnit;
      e.Detail().startAngle = (sweep > 0 ? a1 : a2) + ro_;
      e.Detail().endAngle = (sweep > 0 ? a2 : a1) + ro_;
    }
    x_ = cx + r * std::cos(a2 * std::numbers::pi / 180.0);
    y_ = cy + r * std::sin(a2 * std::numbers::pi / 180.0);
  }

  void Rectangle(double x, double y) {
    EndRun();
    TCadEntity& e = Add(kCadLwPolyline);
    e.flags = 1;
    e.Detail().vertices = {V(x_, y_), V(x, y_), V(x, y), V(x_, y)};
  }

  // A circle through the pen position, (xi, yi) and (xe, ye) (AT, RT).
  void ArcThrough(double xi, double yi, double xe, double ye) {
    const double x1 = x_, y1 = y_;
    const double d = 2 * (x1 * (yi - ye) + xi * (ye - y1) + xe * (y1 - yi));
    if (std::fabs(d) < 1e-9) {
      MoveTo(xe, ye);
      return;
    }
    const double s1 = x1 * x1 + y1 * y1, si = xi * xi + yi * yi, se = xe * xe + ye * ye;
    const double cx = (s1 * (yi - ye) + si * (ye - y1) + se * (y1 - yi)) / d;
    const double cy = (s1 * (xe - xi) + si * (x1 - xe) + se * (xi - x1)) / d;
    auto angle = [&](double x, double y) {
      return std::atan2(y - cy, x - cx) * 180.0 / std::numbers::pi;
    };
    const double a1 = angle(x1, y1);
    double toMiddle = std::fmod(angle(xi, yi) - a1 + 720.0, 360.0);
    double sweep = std::fmod(angle(xe, ye) - a1 + 720.0, 360.0);
    // Counter-clockwise unless the middle point lies past the end that way.
    if (toMiddle > sweep) sweep -= 360.0;
    const bool wasDown = down_;
    Arc(cx, cy, sweep);
    down_ = wasDown;
    x_ = xe, y_ = ye;
  }

  // A cubic Bézier from the pen position, followed in 16 straight steps.
  void Bezier(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double x0 = x_, y0 = y_;
    for (int k = 1; k <= 16; ++k) {
      const double t = k / 16.0, u = 1 - t;
      MoveTo(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
             u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
    }
  }

  // A pie slice around the pen position (EW its edge, WG its fill: both
  // arrive as the closed outline); the pen stays where it is.
  void Wedge(double r, double start, double sweep) {
    EndRun();
    if (r < 0) r = -r, start += 180.0;
    if (!(r > 0) || sweep == 0) return;
    if (std::fabs(sweep) >= 360) {
      TCadEntity& e = Add(kCadCircle);
      e.points = {P(x_, y_)};
      e.Detail().radius = r * kUnit;
      return;
    }
    auto at = [&](double deg, double bulge) {
      return V(x_ + r * std::cos(deg * std::numbers::pi / 180.0),
               y_ + r * std::sin(deg * std::numbers::pi / 180.0), bulge);
    };
    TCadEntity& e = Add(kCadLwPolyline);
    e.flags = 1;
    e.Detail().vertices = {V(x_, y_),
                           at(start, std::tan(sweep * std::numbers::pi / 720.0)),
                           at(start + sweep, 0)};
  }

  // DT t,mode: the character t ends the labels from here on; "DT;" brings
  // back the end-of-text character.
  void LabelTerminator() {
    ++known_;
    if (pos_ < d_.size() && d_[pos_] != ';') {
      terminator_ = d_[pos_++];
      std::vector<double> mode;
      Numbers(mode);
    } else {
      terminator_ = '\x03';
      if (pos_ < d_.size()) ++pos_;
    }
  }

  // CO "text": a comment, skipped whole.
  void Comment() {
    ++known_;
    while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == ',')) ++pos_;
    if (pos_ < d_.size() && d_[pos_] == '"') {
      const std::size_t end = d_.find('"', pos_ + 1);
      pos_ = end == std::string::npos ? d_.size() : end + 1;
    }
    while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == ';')) ++pos_;
  }

  // PE: coordinates in a base-64 (or, after the flag "7", base-32) code,
  // relative unless flagged absolute, the pen down unless flagged up, up to
  // the closing semicolon.
  void PolylineEncoded() {
    ++known_;
    EndRun();
    const bool wasDown = down_;
    bool sevenBit = false, absolute = false, penUp = false;
    int fraction = 0;
    // One number, low digits first, its sign in the lowest bit; false at
    // the end of the command.
    auto number = [&](double& out) {
      const int base = sevenBit ? 32 : 64, last = sevenBit ? 95 : 191;
      double value = 0, weight = 1;
      for (int digits = 0; pos_ < d_.size() && d_[pos_] != ';'; ++pos_) {
        const int c = static_cast<unsigned char>(d_[pos_]);
        if (c >= last && c < last + base) {
          ++pos_;
          value += (c - last) * weight;
          const double magnitude = std::floor(value / 2);
          out = std::fmod(value, 2) != 0 ? -magnitude : magnitude;
          return true;
        }
        if (c >= 63 && c < 63 + base && ++digits < 12) {
          value += (c - 63) * weight;
          weight *= base;
        }
      }
      return false;
    };
    while (pos_ < d_.size()) {
      const char c = d_[pos_];
      if (c == ';') {
        ++pos_;
        break;
      }
      double v = 0, x = 0, y = 0;
      if (c == ':' || c == '>') {
        ++pos_;
        if (!number(v)) break;
        if (c == '>') {
          fraction = static_cast<int>(std::clamp(v, 0.0, 26.0));
        } else {
          EndRun();
          pen_ = static_cast<int>(std::clamp(v, 0.0, 255.0));
        }
      } else if (c == '<' || c == '=' || c == '7') {
        ++pos_;
        (c == '<' ? penUp : c == '=' ? absolute : sevenBit) = true;
      } else if (static_cast<unsigned char>(c) >= 63) {
        if (!number(x) || !number(y)) break;
        const double scale = std::ldexp(1.0, -fraction);
        x *= scale, y *= scale;
        if (penUp) {
          Lift();
          EndRun();
        } else if (!down_) {
          touch_ = true;
        }
        down_ = !penUp;
        MoveTo(UserX(x, !absolute), UserY(y, !absolute));
        penUp = absolute = false;
      } else {
        ++pos_;
      }
    }
    EndRun();
    down_ = wasDown;
  }

  void Label() {
    ++known_;
    std::string text;
    while (pos_ < d_.size() && d_[pos_] != terminator_) {
      if (d_[pos_] != '\r' && d_[pos_] != '\n') text += d_[pos_];
      ++pos_;
    }
    ++pos_;
    EndRun();
    if (text.empty()) return;
    const double height =
        relativeHeight_ > 0 ? relativeHeight_ / 100.0 * std::fabs(p2y_ - p1y_) * kUnit : charHeight_;
    const double angle = std::atan2(runY_, runX_) * 180.0 / std::numbers::pi + ro_;
    // LO: the label's left, middle or right end at the pen (1-3, 4-6, 7-9),
    // its bottom, middle or top (in each three); the baseline lies that far below.
    const int origin = (labelOrigin_ % 10) - 1;
    const double down = (origin % 3) * 0.5 * height, a = angle * std::numbers::pi / 180.0;
    TCadEntity& e = Add(kCadText);
    const TCadPoint p = P(x_, y_);
    e.points = {{p.x + std::sin(a) * down, p.y - std::cos(a) * down, 0}};
    e.flags = origin / 3;
    e.Detail().height = height;
    e.Detail().rotation = angle;
    e.Detail().text = text;
  }

  void Command(const std::string& cmd, const std::vector<double>& a) {
    static const std::set<std::string> kIgnored = {
        "DF", "VS", "FS", "LT", "WU", "NP", "PC", "BP",
        "PG", "RP", "SS", "SA", "CS", "CA", "SL", "ES", "TD", "FT", "PT",
        "AC", "MC", "PP", "TR", "QL", "CR", "LA", "UL", "CT", "NR", "OP", "OW", "OE",
        "OI", "OS", "IW", "CF", "LM", "SD", "AD", "DV", "SB", "MG", "EC", "SM",
        "DL", "DS", "RF", "SV", "TL", "XT", "YT", "AF", "AH", "KY"};
    if (cmd == "IN") {
      ++known_;
      terminator_ = '\x03';
      labelOrigin_ = 1;
      relativeHeight_ = 0;
      charHeight_ = 3.75;
      runX_ = 1, runY_ = 0;
      Lift();
      EndRun();
      down_ = false;
      sc_.clear();
      ipSet_ = false;
      ro_ = 0;
      Rescale();
    } else if (cmd == "PS") {
      ++known_;
      if (a.size() >= 1 && a[0] > 0 && a[0] < 1e7) plotW_ = a[0], plotH_ = a[0];
      if (a.size() >= 2 && a[1] > 0 && a[1] < 1e7) plotH_ = a[1];
      Rescale();
    } else if (cmd == "IP") {
      ++known_;
      ipSet_ = a.size() >= 2;
      if (ipSet_) {
        // Given alone, P1 moves and P2 keeps its distance to it.
        const double dx = p2x_ - p1x_, dy = p2y_ - p1y_;
        p1x_ = a[0], p1y_ = a[1];
        p2x_ = a.size() >= 4 ? a[2] : p1x_ + dx;
        p2y_ = a.size() >= 4 ? a[3] : p1y_ + dy;
      }
      Rescale();
    } else if (cmd == "SC") {
      ++known_;
      sc_ = a;
      Rescale();
    } else if (cmd == "RO") {
      ++known_;
      EndRun();
      const int turn = a.empty() ? 0 : static_cast<int>(std::lround(a[0]));
      ro_ = ((turn % 360 + 360) % 360) / 90 * 90;
      Rescale();
    } else if (cmd == "PM") {
      ++known_;
      const int mode = a.empty() ? 0 : static_cast<int>(a[0]);
      EndRun();
      if (mode == 0) {
        polygon_.clear();
        polygonDrawn_ = false;
      }
      polygonMode_ = mode != 2;
    } else if (cmd == "EP" || cmd == "FP") {
      ++known_;
      polygonMode_ = false;
      if (cmd == "FP" && !polygonDrawn_) ++fills_;
      DrawPolygon();
    } else if (cmd == "BZ" || cmd == "BR") {
      ++known_;
      const bool rel = cmd == "BR";
      for (std::size_t k = 0; k + 5 < a.size(); k += 6)
        Bezier(UserX(a[k], rel), UserY(a[k + 1], rel), UserX(a[k + 2], rel),
               UserY(a[k + 3], rel), UserX(a[k + 4], rel), UserY(a[k + 5], rel));
    } else if (cmd == "AT" || cmd == "RT") {
      ++known_;
      if (a.size() < 4) return;
      const bool rel = cmd == "RT";
      ArcThrough(UserX(a[0], rel), UserY(a[1], rel), UserX(a[2], rel), UserY(a[3], rel));
    } else if (cmd == "EW" || cmd == "WG") {
      ++known_;
      if (a.size() < 3) return;
      if (cmd == "WG") ++fills_;
      Wedge(UserLength(a[0]), UserAngle(a[1]), UserSweep(a[2]));
    } else if (cmd == "SP") {
      ++known_;
      Lift();
      EndRun();
      pen_ = a.empty() ? 0 : static_cast<int>(std::clamp(a[0], 0.0, 255.0));
    } else if (cmd == "PU" || cmd == "PD" || cmd == "PA" || cmd == "PR") {
      ++known_;
      if (cmd == "PU") {
        Lift();
        EndRun();
        down_ = false;
      } else if (cmd == "PD") {
        if (!down_) touch_ = true;
        down_ = true;
      } else {
        relative_ = cmd == "PR";
      }
      for (std::size_t k = 0; k + 1 < a.size(); k += 2)
        MoveTo(UserX(a[k], relative_), UserY(a[k + 1], relative_));
    } else if (cmd == "CI") {
      ++known_;
      if (a.empty() || !(std::fabs(a[0]) > 0)) return;
      EndRun();
      const double r = UserLength(std::fabs(a[0]));
      if (polygonMode_) {  // an outline of its own: two half circles
        polygon_.push_back({V(x_ + r, y_, 1), V(x_ - r, y_, 1)});
        return;
      }
      TCadEntity& e = Add(kCadCircle);
      e.points = {P(x_, y_)};
      e.Detail().radius = r * kUnit;
    } else if (cmd == "AA" || cmd == "AR") {
      ++known_;
      if (a.size() < 3) return;
      const bool wasDown = down_;
      const bool rel = cmd == "AR";
      Arc(UserX(a[0], rel), UserY(a[1], rel), UserSweep(a[2]));
      down_ = wasDown;
    } else if (cmd == "EA" || cmd == "RA") {
      ++known_;
      if (a.size() < 2) return;
      if (cmd == "RA") ++fills_;
      Rectangle(UserX(a[0], false), UserY(a[1], false));
    } else if (cmd == "ER" || cmd == "RR") {
      ++known_;
      if (a.size() < 2) return;
      if (cmd == "RR") ++fills_;
      Rectangle(UserX(a[0], true), UserY(a[1], true));
    } else if (cmd == "SI") {
      ++known_;
      relativeHeight_ = 0;
      charHeight_ = 3.75;
      if (a.size() >= 2 && a[1] > 0 && a[1] < 10000) charHeight_ = a[1] * 10.0;  // centimetres
    } else if (cmd == "SR") {
      ++known_;
      relativeHeight_ = a.size() >= 2 && a[1] > 0 && a[1] < 1000 ? a[1] : 1.5;
    } else if (cmd == "LO") {
      ++known_;
      const int n = a.empty() ? 1 : static_cast<int>(a[0]);
      labelOrigin_ = (n >= 1 && n <= 9) || (n >= 11 && n <= 19) ? n : 1;
    } else if (cmd == "DI" || cmd == "DR") {
      ++known_;
      // DR gives run and rise in per cent of the distances of P1 and P2.
      const double fx = cmd == "DR" ? p2x_ - p1x_ : 1, fy = cmd == "DR" ? p2y_ - p1y_ : 1;
      if (a.size() >= 2 && (a[0] != 0 || a[1] != 0)) runX_ = a[0] * fx, runY_ = a[1] * fy;
      else runX_ = 1, runY_ = 0;
    } else if (cmd == "PW") {
      ++known_;
      if (!a.empty() && a[0] >= 0 && a[0] < 100) weight_ = a[0];
    } else if (kIgnored.count(cmd)) {
      ++known_;
    } else {
      ++unknown_;
    }
  }
};

}  // namespace

void ReadCadHpgl(TCadImage& image, const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw TCadError("Die Datei " + path + " kann nicht geöffnet werden.");
  HpglReader r(image, std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
  r.Run();
}
