// The HPGL/2 reader of the CAD import component: pen moves, lines, circles,
// arcs, rectangles and labels, in plotter units of 0.025 mm.
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "exchange/cadimage.h"

namespace {

constexpr double kUnit = 0.025;  // mm per plotter unit
constexpr double kPi = 3.14159265358979323846;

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
      std::vector<double> args;
      Numbers(args);
      Command(cmd, args);
    }
    EndRun();
    if (known_ == 0 || unknown_ > known_) throw TCadError("Die Datei ist keine HPGL-Datei.");
    if (unknown_ > 0) image_.warning_ = "Die HPGL-Datei enthält unbekannte Befehle und wurde nur teilweise gelesen.";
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
    if (run_.size() >= 2) Add(kCadLwPolyline).Detail().vertices = run_;
    run_.clear();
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
    EndRun();
    const double a1 = std::atan2(y_ - cy, x_ - cx) * 180.0 / kPi;
    const double a2 = a1 + sweep;
    if (down_) {
      TCadEntity& e = Add(std::fabs(sweep) >= 360 ? kCadCircle : kCadArc);
      e.points = {{cx * kUnit, cy * kUnit, 0}};
      e.Detail().radius = r * kUnit;
      e.Detail().startAngle = sweep > 0 ? a1 : a2;
      e.Detail().endAngle = sweep > 0 ? a2 : a1;
    }
    x_ = cx + r * std::cos(a2 * kPi / 180.0);
    y_ = cy + r * std::sin(a2 * kPi / 180.0);
  }

  void Rectangle(double x, double y) {
    EndRun();
    TCadEntity& e = Add(kCadLwPolyline);
    e.flags = 1;
    e.Detail().vertices = {{x_ * kUnit, y_ * kUnit, 0, 0}, {x * kUnit, y_ * kUnit, 0, 0},
                           {x * kUnit, y * kUnit, 0, 0}, {x_ * kUnit, y * kUnit, 0, 0}};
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
    e.Detail().rotation = std::atan2(runY_, runX_) * 180.0 / kPi;
    e.Detail().text = text;
  }

  void Command(const std::string& cmd, const std::vector<double>& a) {
    static const std::set<std::string> kIgnored = {
        "IN", "DF", "IP", "SC", "RO", "PS", "VS", "FS", "LT", "WU", "NP", "PC", "CO", "BP", "PG", "RP", "SS", "SA",
        "CS", "CA", "DT", "SL", "ES", "TD", "LO", "FT", "PT", "AC", "MC", "PP", "TR", "QL", "CR", "LA", "PM", "EP",
        "FP", "UL", "CT", "NR", "OP", "OW", "OE", "OI", "OS", "IW", "PE", "BZ", "BR", "CF", "LM", "SD", "AD", "DR",
        "DV", "SB", "MG", "EC", "RT", "WG", "EW", "SM", "DL", "DS", "RF", "SV", "TL", "XT", "YT", "AF", "AH", "KY"};
    if (cmd == "SP") {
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
