// The HPGL/2 reader of the CAD import component: pen moves, encoded
// polylines, lines, circles, arcs, wedges, Béziers, rectangles, polygons and
// labels, in plotter units of 0.025 mm. Comments are skipped.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <numbers>

#include "exchange/cadimage.h"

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
        while (pos_ < d_.size() && !std::isupper(static_cast<unsigned char>(d_[pos_]))) ++pos_;
        ++pos_;
        continue;
      }
      if (!std::isalpha(c)) {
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
      std::vector<double> args;
      Numbers(args);
      Command(cmd, args);
    }
    EndRun();
    if (known_ == 0 || unknown_ > known_) throw TCadError("Die Datei ist keine HPGL-Datei.");
    image_.report_.Skip("unbekannter HPGL-Befehl", "unbekannte HPGL-Befehle",
                         static_cast<int>(unknown_));
  }

 private:
  TCadImage& image_;
  std::string d_;
  std::size_t pos_ = 0;
  long known_ = 0, unknown_ = 0;
  double x_ = 0, y_ = 0;  // plotter units
  bool down_ = false, relative_ = false;
  int pen_ = 1;
  double charHeight_ = 3.75, runX_ = 1, runY_ = 0, weight_ = 0.35;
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
      std::size_t used = 0;
      double v = 0;
      try {
        v = std::stod(d_.substr(pos_, 32), &used);
      } catch (const std::exception&) {
        ++pos_;
        continue;
      }
      pos_ += std::max<std::size_t>(used, 1);
      if (std::isfinite(v) && std::fabs(v) < 1e12) out.push_back(v);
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
    return e;
  }

  void EndRun() {
    if (run_.size() >= 2) {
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
      if (run_.empty()) run_.push_back({x_ * kUnit, y_ * kUnit, 0, 0});
      run_.push_back({x * kUnit, y * kUnit, 0, 0});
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
          if (run_.empty()) run_.push_back({x_ * kUnit, y_ * kUnit, 0, 0});
          run_.back().bulge = std::tan(sweep / pieces * std::numbers::pi / 720.0);
        }
        MoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
      }
      return;
    }
    EndRun();
    if (down_) {
      TCadEntity& e = Add(std::fabs(sweep) >= 360 ? kCadCircle : kCadArc);
      e.points = {{cx * kUnit, cy * kUnit, 0}};
      e.Detail().radius = r * kUnit;
      e.Detail().startAngle = sweep > 0 ? a1 : a2;
      e.Detail().endAngle = sweep > 0 ? a2 : a1;
    }
    x_ = cx + r * std::cos(a2 * std::numbers::pi / 180.0);
    y_ = cy + r * std::sin(a2 * std::numbers::pi / 180.0);
  }

  void Rectangle(double x, double y) {
    EndRun();
    TCadEntity& e = Add(kCadLwPolyline);
    e.flags = 1;
    e.Detail().vertices = {{x_ * kUnit, y_ * kUnit, 0, 0}, {x * kUnit, y_ * kUnit, 0, 0},
                           {x * kUnit, y * kUnit, 0, 0}, {x_ * kUnit, y * kUnit, 0, 0}};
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
      e.points = {{x_ * kUnit, y_ * kUnit, 0}};
      e.Detail().radius = r * kUnit;
      return;
    }
    auto at = [&](double deg, double bulge) {
      return TCadVertex{(x_ + r * std::cos(deg * std::numbers::pi / 180.0)) * kUnit,
                        (y_ + r * std::sin(deg * std::numbers::pi / 180.0)) * kUnit, 0, bulge};
    };
    TCadEntity& e = Add(kCadLwPolyline);
    e.flags = 1;
    e.Detail().vertices = {{x_ * kUnit, y_ * kUnit, 0, 0},
                           at(start, std::tan(sweep * std::numbers::pi / 720.0)),
                           at(start + sweep, 0)};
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
        if (penUp) EndRun();
        down_ = !penUp;
        absolute ? MoveTo(x, y) : MoveTo(x_ + x, y_ + y);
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
    while (pos_ < d_.size() && d_[pos_] != '\x03') {
      if (d_[pos_] != '\r' && d_[pos_] != '\n') text += d_[pos_];
      ++pos_;
    }
    ++pos_;
    EndRun();
    if (text.empty()) return;
    TCadEntity& e = Add(kCadText);
    e.points = {{x_ * kUnit, y_ * kUnit, 0}};
    e.Detail().height = charHeight_;
    e.Detail().rotation = std::atan2(runY_, runX_) * 180.0 / std::numbers::pi;
    e.Detail().text = text;
  }

  void Command(const std::string& cmd, const std::vector<double>& a) {
    static const std::set<std::string> kIgnored = {
        "IN", "DF", "IP", "SC", "RO", "PS", "VS", "FS", "LT", "WU", "NP", "PC", "BP",
        "PG", "RP", "SS", "SA", "CS", "CA", "DT", "SL", "ES", "TD", "LO", "FT", "PT",
        "AC", "MC", "PP", "TR", "QL", "CR", "LA", "UL", "CT", "NR", "OP", "OW", "OE",
        "OI", "OS", "IW", "CF", "LM", "SD", "AD", "DR", "DV", "SB", "MG", "EC", "SM",
        "DL", "DS", "RF", "SV", "TL", "XT", "YT", "AF", "AH", "KY"};
    if (cmd == "PM") {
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
      DrawPolygon();
    } else if (cmd == "BZ" || cmd == "BR") {
      ++known_;
      for (std::size_t k = 0; k + 5 < a.size(); k += 6) {
        const double ox = cmd == "BR" ? x_ : 0, oy = cmd == "BR" ? y_ : 0;
        Bezier(ox + a[k], oy + a[k + 1], ox + a[k + 2], oy + a[k + 3], ox + a[k + 4],
               oy + a[k + 5]);
      }
    } else if (cmd == "AT" || cmd == "RT") {
      ++known_;
      if (a.size() < 4) return;
      const double ox = cmd == "RT" ? x_ : 0, oy = cmd == "RT" ? y_ : 0;
      ArcThrough(ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
    } else if (cmd == "EW" || cmd == "WG") {
      ++known_;
      if (a.size() >= 3) Wedge(a[0], a[1], a[2]);
    } else if (cmd == "SP") {
      ++known_;
      EndRun();
      pen_ = a.empty() ? 0 : static_cast<int>(std::clamp(a[0], 0.0, 255.0));
    } else if (cmd == "PU" || cmd == "PD" || cmd == "PA" || cmd == "PR") {
      ++known_;
      if (cmd == "PU") {
        EndRun();
        down_ = false;
      } else if (cmd == "PD") {
        down_ = true;
      } else {
        relative_ = cmd == "PR";
      }
      for (std::size_t k = 0; k + 1 < a.size(); k += 2)
        relative_ ? MoveTo(x_ + a[k], y_ + a[k + 1]) : MoveTo(a[k], a[k + 1]);
    } else if (cmd == "CI") {
      ++known_;
      if (a.empty() || !(std::fabs(a[0]) > 0)) return;
      EndRun();
      const double r = std::fabs(a[0]);
      if (polygonMode_) {  // an outline of its own: two half circles
        polygon_.push_back(
            {{(x_ + r) * kUnit, y_ * kUnit, 0, 1}, {(x_ - r) * kUnit, y_ * kUnit, 0, 1}});
        return;
      }
      TCadEntity& e = Add(kCadCircle);
      e.points = {{x_ * kUnit, y_ * kUnit, 0}};
      e.Detail().radius = std::fabs(a[0]) * kUnit;
    } else if (cmd == "AA" || cmd == "AR") {
      ++known_;
      if (a.size() < 3) return;
      const bool wasDown = down_;
      cmd == "AA" ? Arc(a[0], a[1], a[2]) : Arc(x_ + a[0], y_ + a[1], a[2]);
      down_ = wasDown;
    } else if (cmd == "EA" || cmd == "RA") {
      ++known_;
      if (a.size() >= 2) Rectangle(a[0], a[1]);
    } else if (cmd == "ER" || cmd == "RR") {
      ++known_;
      if (a.size() >= 2) Rectangle(x_ + a[0], y_ + a[1]);
    } else if (cmd == "SI" || cmd == "SR") {
      ++known_;
      if (cmd == "SI" && a.size() >= 2 && a[1] > 0 && a[1] < 10000) charHeight_ = a[1] * 10.0;  // centimetres
    } else if (cmd == "DI") {
      ++known_;
      if (a.size() >= 2 && (a[0] != 0 || a[1] != 0)) runX_ = a[0], runY_ = a[1];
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
