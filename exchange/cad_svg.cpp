// The SVG reader of the CAD import component: lines, rectangles, circles,
// ellipses, polylines, polygons, paths and texts with their transforms, and
// the elements that <use> draws again elsewhere, styled by presentation
// attributes, <style> sheets and style attributes. What lies in definitions,
// clip paths, masks, markers, patterns, under display:none or
// visibility:hidden is not drawn. What is left out (pictures, fills,
// elements the reader does not know, shapes without size, references without
// target) is counted for the import's message, and path data or points that
// break their grammar are read as far as they go and make the file damaged.
// A drawing sized in a physical unit comes in millimetres, others in their
// user units. SVG's y axis points down; the drawing's points up, so y is
// turned over.
#include <QColor>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <numbers>

#include "exchange/cadimage.h"

namespace {

constexpr int kMaxDepth = 256;

// A fill or stroke: not given (inherited), none, a colour, or the current
// colour (the color property where it is used).
struct Paint {
  enum Kind { Unset, None, Colour, Current } kind = Unset;
  int32_t colour = 0;
};

struct Style {
  Paint stroke, fill;
  int32_t color = 0;  // the color property: what currentColor stands for
  double width = -1;
  double fontSize = 16;
  int anchor = 0;  // text-anchor: 0 start, 1 middle, 2 end
  // display:none leaves out the element and all it holds; it is the
  // element's own and not passed on. visibility:hidden is passed on, and an
  // element below may show itself again with visibility:visible.
  bool none = false;
  bool invisible = false;
  // Shapes are filled (black) unless the fill is "none".
  bool Filled() const { return fill.kind != Paint::None; }
  static int32_t Of(const Paint& p, int32_t color) { return p.kind == Paint::Current ? color : p.colour; }
  // Lines take the stroke's colour, else the fill's; texts the other way round.
  int32_t LineColour() const {
    if (stroke.kind == Paint::Colour || stroke.kind == Paint::Current) return Of(stroke, color);
    if (fill.kind == Paint::Colour || fill.kind == Paint::Current) return Of(fill, color);
    return 0;
  }
  int32_t TextColour() const {
    if (fill.kind == Paint::Colour || fill.kind == Paint::Current) return Of(fill, color);
    return LineColour();
  }
};

// The number that begins at `at` in the characters of a list or of path
// data: a sign, digits with a decimal point, an exponent. Gives how many
// characters it takes, 0 when no number begins there. A number out of range
// counts as 0.
std::size_t SvgNumberAt(const QByteArray& s, std::size_t at, double& value) {
  const std::size_t n = static_cast<std::size_t>(s.size());
  const auto digit = [&](std::size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
  std::size_t k = at;
  if (k < n && (s[k] == '-' || s[k] == '+')) ++k;
  const std::size_t integer = k;
  while (digit(k)) ++k;
  if (k < n && s[k] == '.' && (k > integer || digit(k + 1))) {
    ++k;
    while (digit(k)) ++k;
  }
  if (k == integer) return 0;
  if (k < n && (s[k] == 'e' || s[k] == 'E')) {
    std::size_t e = k + 1;
    if (e < n && (s[e] == '-' || s[e] == '+')) ++e;
    if (digit(e)) {
      while (digit(e)) ++e;
      k = e;
    }
  }
  // from_chars takes no plus sign and reads the same in every locale.
  const char* first = s.constData() + at + (s[at] == '+' ? 1 : 0);
  value = 0;
  const auto [end, error] = std::from_chars(first, s.constData() + k, value);
  if (error == std::errc::result_out_of_range && end == s.constData() + k) {
    // Too large for a double lies beyond every drawing (and its object is
    // left out and named), not at 0; too small is 0.
    const char* e = std::find_if(first, end, [](char c) { return c == 'e' || c == 'E'; });
    if (e == end || e[1] != '-') value = s[at] == '-' ? -HUGE_VAL : HUGE_VAL;
    return k - at;
  }
  if (error != std::errc() || end != s.constData() + k || !std::isfinite(value)) value = 0;
  return k - at;
}

bool SvgSeparator(char c) {
  return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The numbers in a text (points, a view box, the arguments of a transform),
// whatever stands between them; `junk` gets whether something other than
// white space and commas did.
std::vector<double> NumbersOf(const QString& text, bool* junk = nullptr) {
  const QByteArray s = text.toLatin1();
  std::vector<double> out;
  for (std::size_t at = 0; at < static_cast<std::size_t>(s.size());) {
    double v = 0;
    if (const std::size_t taken = SvgNumberAt(s, at, v)) {
      out.push_back(v);
      at += taken;
      continue;
    }
    if (junk && !SvgSeparator(s[at])) *junk = true;
    ++at;
  }
  return out;
}

// Millimetres per unit of a length with a physical unit; 0 for none, px and
// the relative units.
double MillimetresPer(const QString& unit) {
  if (unit == QLatin1String("mm")) return 1.0;
  if (unit == QLatin1String("cm")) return 10.0;
  if (unit == QLatin1String("in")) return 25.4;
  if (unit == QLatin1String("pt")) return 25.4 / 72.0;
  if (unit == QLatin1String("pc")) return 25.4 / 6.0;
  if (unit == QLatin1String("q")) return 0.25;
  return 0.0;
}

// A length: its number and its unit ("" when none).
struct Length {
  double value = 0;
  QString unit;
  bool valid = false;
};

Length LengthOf(const QString& text) {
  static const QRegularExpression kLength(
      R"(^\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*([a-zA-Z%]*))");
  const auto m = kLength.match(text);
  if (!m.hasMatch()) return {};
  const double v = m.captured(1).toDouble();
  return {std::isfinite(v) ? v : 0.0, m.captured(2).toLower(), true};
}

// A length in user units (CSS pixels, 96 to the inch): physical units
// converted, em and ex by the font size, per cent of `hundred`.
double UserUnits(const Length& l, double fontSize, double hundred) {
  if (l.unit == QLatin1String("em")) return l.value * fontSize;
  if (l.unit == QLatin1String("ex")) return l.value * fontSize / 2;
  if (l.unit == QLatin1String("%")) return l.value * hundred / 100.0;
  const double mm = MillimetresPer(l.unit);
  return mm > 0 ? l.value * mm * 96.0 / 25.4 : l.value;
}

// A colour of the file: a name, #rgb, #rrggbb or rgb() of numbers or per
// cents; "none", "currentColor".
Paint PaintOf(const QString& text) {
  const QString v = text.trimmed();
  if (v == QLatin1String("none")) return {Paint::None, 0};
  if (v.compare(QLatin1String("currentColor"), Qt::CaseInsensitive) == 0) return {Paint::Current, 0};
  int r = 0, g = 0, b = 0;
  if (v.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive)) {
    const int open = v.indexOf('(');
    const QStringList parts = v.mid(open + 1).section(')', 0, 0).split(',');
    if (open < 0 || parts.size() < 3) return {};
    int* c[3] = {&r, &g, &b};
    for (int k = 0; k < 3; ++k) {
      const Length l = LengthOf(parts[k]);
      if (!l.valid) return {};
      const double x = l.unit == QLatin1String("%") ? l.value * 2.55 : l.value;
      *c[k] = static_cast<int>(std::lround(std::clamp(x, 0.0, 255.0)));
    }
  } else {
    // A gradient or pattern (url(#...)) with the colour to fall back on after
    // it, or black.
    const bool url = v.startsWith(QLatin1String("url("));
    const QColor colour(url ? v.section(')', 1).trimmed() : v);
    if (url && !colour.isValid()) return {Paint::Colour, 0};
    if (!colour.isValid()) return {};
    if (colour.alpha() == 0) return {Paint::None, 0};  // "transparent"
    r = colour.red(), g = colour.green(), b = colour.blue();
  }
  return {Paint::Colour, r | (g << 8) | (b << 16)};
}

QTransform TransformOf(const QString& text) {
  static const QRegularExpression kPart(R"((matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\))");
  QTransform t;
  auto it = kPart.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    const QString kind = m.captured(1);
    const std::vector<double> v = NumbersOf(m.captured(2));
    QTransform p;
    if (kind == "matrix" && v.size() >= 6) {
      p = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (kind == "translate" && !v.empty()) {
      p.translate(v[0], v.size() > 1 ? v[1] : 0.0);
    } else if (kind == "scale" && !v.empty()) {
      p.scale(v[0], v.size() > 1 ? v[1] : v[0]);
    } else if (kind == "rotate" && !v.empty()) {
      if (v.size() >= 3) p.translate(v[1], v[2]);
      p.rotate(v[0]);
      if (v.size() >= 3) p.translate(-v[1], -v[2]);
    } else if (kind == "skewX" && !v.empty()) {
      p.shear(std::tan(v[0] * std::numbers::pi / 180.0), 0);
    } else if (kind == "skewY" && !v.empty()) {
      p.shear(0, std::tan(v[0] * std::numbers::pi / 180.0));
    }
    // Later parts act first.
    t = p * t;
  }
  return t;
}

// A line of a text: the characters up to the next piece placed on its own
// (a <tspan> with x, y or dy, as multi-line texts are written), and the
// attributes of the piece that began it (none for the text's first line).
struct TextLine {
  QXmlStreamAttributes attrs;
  QString text;
};

// One element of the file: its name, attributes, the lines of a text
// element and the elements inside it.
struct Node {
  QString name;
  bool svg = true;  // SVG's own element (or of no namespace), not another program's
  QXmlStreamAttributes attrs;
  std::vector<TextLine> lines;
  std::vector<std::unique_ptr<Node>> children;
};

// The rules of <style> sheets with simple selectors (a tag, classes, an id
// or "*"); rules with combinators or pseudo-classes are passed over.
class StyleSheet {
 public:
  void Add(QString css) {
    static const QRegularExpression kComment(R"(/\*.*?\*/)",
                                             QRegularExpression::DotMatchesEverythingOption);
    css.remove(kComment);
    for (const QString& block : css.split('}')) {
      const int open = block.indexOf('{');
      if (open < 0) continue;
      std::vector<std::pair<QString, QString>> decls;
      for (const QString& d : block.mid(open + 1).split(';')) {
        const int colon = d.indexOf(':');
        if (colon > 0) decls.push_back({d.left(colon).trimmed(), d.mid(colon + 1).trimmed()});
      }
      for (QString sel : block.left(open).split(',')) {
        sel = sel.trimmed();
        static const QRegularExpression kSimple(R"(^(\*|[A-Za-z][\w-]*)?((?:[.#][\w-]+)*)$)");
        const auto m = kSimple.match(sel);
        if (sel.isEmpty() || !m.hasMatch()) continue;
        Rule r{m.captured(1) == "*" ? QString() : m.captured(1), {}, {}, 0, decls};
        static const QRegularExpression kPart(R"(([.#])([\w-]+))");
        auto it = kPart.globalMatch(m.captured(2));
        while (it.hasNext()) {
          const auto part = it.next();
          if (part.captured(1) == ".") r.classes << part.captured(2), r.weight += 10;
          else r.id = part.captured(2), r.weight += 100;
        }
        if (!r.tag.isEmpty()) r.weight += 1;
        rules_.push_back(std::move(r));
      }
    }
    std::stable_sort(rules_.begin(), rules_.end(),
                     [](const Rule& a, const Rule& b) { return a.weight < b.weight; });
  }
  // The declarations for an element, the weakest first.
  template <typename Apply>
  void ForElement(const QString& name, const QXmlStreamAttributes& attrs, Apply apply) const {
    if (rules_.empty()) return;
    const QStringList classes = attrs.value("class").toString().split(' ', Qt::SkipEmptyParts);
    const QString id = attrs.value("id").toString();
    for (const Rule& r : rules_) {
      if (!r.tag.isEmpty() && r.tag != name) continue;
      if (!r.id.isEmpty() && r.id != id) continue;
      if (!std::all_of(r.classes.begin(), r.classes.end(),
                       [&](const QString& c) { return classes.contains(c); }))
        continue;
      for (const auto& [key, value] : r.decls) apply(key, value);
    }
  }

 private:
  struct Rule {
    QString tag;
    QStringList classes;
    QString id;
    int weight;  // specificity; rules of equal weight apply in the sheet's order
    std::vector<std::pair<QString, QString>> decls;
  };
  std::vector<Rule> rules_;
};

// Containers whose content is drawn only where something refers to it (a
// symbol through <use>) or not at all (definitions, clip paths, masks,
// markers, patterns), and elements that hold no shapes.
bool NotDrawn(const QString& name) {
  static const QStringList kNames = {
      "defs",           "clipPath", "mask",  "symbol", "marker", "pattern",  "linearGradient",
      "radialGradient", "filter",   "style", "title",  "desc",   "metadata", "script"};
  return kNames.contains(name);
}

// SVG's elements that draw nothing themselves: containers whose children
// are drawn, the pieces of texts, animations, fonts and paint servers.
bool HoldsNoShape(const QString& name) {
  static const QStringList kNames = {
      // containers and the pieces of texts
      "svg", "g", "a", "switch", "tspan", "textPath", "tref", "altGlyph", "altGlyphDef", "altGlyphItem",
      "glyphRef",
      // animations, views and cursors
      "animate", "animateMotion", "animateTransform", "animateColor", "set", "mpath", "discard", "view",
      "cursor",
      // fonts
      "font", "font-face", "font-face-src", "font-face-uri", "font-face-format", "font-face-name", "glyph",
      "missing-glyph", "hkern", "vkern",
      // paint servers and their parts
      "stop", "color-profile", "solidcolor", "meshgradient", "meshrow", "meshpatch", "hatch", "hatchpath"};
  // and the filter primitives (feBlend, feGaussianBlur, ...)
  return kNames.contains(name) ||
         (name.startsWith(QLatin1String("fe")) && name.size() > 2 && name[2].isUpper());
}

bool IsShape(const QString& name) {
  static const QStringList kNames = {"line",     "rect",    "circle", "ellipse",
                                     "polyline", "polygon", "path"};
  return kNames.contains(name);
}

class SvgReader {
 public:
  explicit SvgReader(TCadImage& image) : image_(image) {}

  void Run(QXmlStreamReader& xml) {
    image_.layouts_.push_back({"Model", {}});
    Node root;
    std::vector<Node*> open{&root};
    bool sawSvg = false;
    while (!xml.atEnd()) {
      const auto token = xml.readNext();
      if (token == QXmlStreamReader::EndElement) {
        if (open.size() > 1) open.pop_back();
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (open.size() > kMaxDepth) throw TCadError("Die SVG-Datei ist zu tief verschachtelt.");
      auto node = std::make_unique<Node>();
      node->name = xml.name().toString();
      node->svg = xml.namespaceUri().isEmpty() ||
                  xml.namespaceUri() == QLatin1String("http://www.w3.org/2000/svg");
      node->attrs = xml.attributes();
      if (node->name == "svg") sawSvg = true;
      const QString id = node->attrs.value("id").toString();
      Node* added = open.back()->children.emplace_back(std::move(node)).get();
      if (!id.isEmpty() && !ids_.contains(id)) ids_.insert(id, added);
      if (added->name == "text") {
        ReadText(xml, *added);  // up to and with its end element
      } else if (added->name == "style") {
        sheet_.Add(xml.readElementText(QXmlStreamReader::IncludeChildElements));
      } else {
        open.push_back(added);
      }
    }
    if (!sawSvg) throw TCadError("Die Datei ist keine SVG-Datei.");
    const Level top{QTransform(), Style(), "0", 0, 0, false};
    for (const auto& child : root.children) Draw(*child, top, 0);
    // A file that gives nothing says why: damaged, or what was left out, or
    // that it holds nothing to draw.
    const bool nothing = image_.layouts_[0].entities.empty();
    if (xml.hasError() || damaged_)
      image_.warning_ =
          nothing ? "Die SVG-Datei ist fehlerhaft; sie enthält nichts, was gezeichnet werden kann."
                  : "Die SVG-Datei ist fehlerhaft und wurde nur teilweise gelesen.";
    else if (nothing && image_.report_.Empty())
      image_.warning_ = "Die SVG-Datei enthält nichts, was gezeichnet wird.";
  }

 private:
  struct Level {
    QTransform t;
    Style style;
    std::string layer;
    double width, height;  // the view port in user units, for lengths in per cent
    bool inSvg;            // below the outermost <svg>
    bool inGroup = false;  // below a <g>
    bool inUnknown = false;  // below an element named as left out, whose own content is not counted
  };
  StyleSheet sheet_;

  // The characters of a text in lines; a <tspan> that is placed itself
  // begins a new line, others continue the line they stand in.
  static void ReadText(QXmlStreamReader& xml, Node& text) {
    text.lines.push_back({});
    for (int open = 1; open > 0 && !xml.atEnd();) {
      const auto token = xml.readNext();
      if (token == QXmlStreamReader::Characters) {
        text.lines.back().text += xml.text();
      } else if (token == QXmlStreamReader::EndElement) {
        --open;
      } else if (token == QXmlStreamReader::StartElement) {
        ++open;
        if (xml.name() != QLatin1String("tspan")) continue;
        const QXmlStreamAttributes a = xml.attributes();
        TextLine& last = text.lines.back();
        if (a.hasAttribute("x") || a.hasAttribute("y") || a.hasAttribute("dy"))
          text.lines.push_back({a, {}});
        else if (last.text.trimmed().isEmpty() && last.attrs.isEmpty())
          last.attrs = a;  // the style of a line's first piece is the line's
      }
    }
  }
  QHash<QString, Node*> ids_;
  std::vector<const Node*> using_;  // the elements <use> is drawing, outermost first
  long drawn_ = 0;
  bool damaged_ = false;  // path data or points that break their grammar

  // Draws an element and what it holds, under the transform, style and
  // layer of its parent; depth counts the elements and references passed.
  void Draw(const Node& node, const Level& parent, int depth) {
    if (depth > kMaxDepth) throw TCadError("Die SVG-Datei ist zu tief verschachtelt.");
    // References that multiply each other can make more than any drawing holds.
    if (++drawn_ > TCadImage::kMaxWalkedEntities)
      throw TCadError("Die SVG-Datei enthält zu viele Elemente.");
    const QString& name = node.name;
    const QXmlStreamAttributes& attrs = node.attrs;
    if (NotDrawn(name)) return;
    Level level = parent;
    style_ = parent.style;
    width_ = parent.width, height_ = parent.height;
    ReadStyle(name, attrs, level.style);
    if (level.style.none) return;
    if (name == "svg") ViewPort(attrs, level);
    if (attrs.hasAttribute("transform"))
      level.t = TransformOf(attrs.value("transform").toString()) * level.t;
    if (name == "g") {
      // A layer of a drawing program: a group marked as one (by its group
      // mode), or a group outside every group. Plotting programs give each
      // tick, text and curve a group with an id: those stay on the layer
      // they stand in.
      QString layer, mode;
      for (const auto& a : attrs) {
        if (a.name() == QLatin1String("label")) layer = a.value().toString();
        if (a.name() == QLatin1String("groupmode")) mode = a.value().toString();
      }
      if (mode == QLatin1String("layer") || !level.inGroup) {
        if (layer.isEmpty()) layer = attrs.value("id").toString();
        if (!layer.isEmpty()) level.layer = layer.toStdString();
      }
      level.inGroup = true;
    }
    t_ = level.t;
    style_ = level.style;
    layer_ = level.layer;
    if (name == "use") {
      Use(attrs, level, depth);  // what it draws may show itself again
    } else if (level.style.invisible) {
      // hidden, but its children may show themselves again
    } else if (name == "text") {
      Text(node, level);
    } else if (name == "image") {
      image_.report_.Skip("Bild", "Bilder");
    } else if (IsShape(name)) {
      Shape(name, attrs);
    } else if (node.svg && !level.inUnknown && !HoldsNoShape(name)) {
      // Content of another kind (HTML in a foreignObject), or an element
      // the reader does not know (a damaged name, a newer version's): its
      // children are still drawn where they are shapes.
      if (name == "foreignObject")
        image_.report_.Skip("eingebettetes Objekt", "eingebettete Objekte");
      else
        image_.report_.Skip("unbekanntes Element", "unbekannte Elemente");
      level.inUnknown = true;
    }
    for (const auto& child : node.children) Draw(*child, level, depth + 1);
  }

  // <use>: the element it names, moved by x and y, drawn here; a symbol
  // draws what it holds, fitted from its view box into width and height.
  void Use(const QXmlStreamAttributes& attrs, const Level& level, int depth) {
    QString ref;
    for (const auto& a : attrs)
      if (a.name() == QLatin1String("href")) ref = a.value().toString();
    // Only elements of this file: a reference into another file is not followed.
    const Node* target = ref.startsWith('#') ? ids_.value(ref.mid(1)) : nullptr;
    if (!target) {
      image_.report_.Skip("Verweis ohne Ziel", "Verweise ohne Ziel");
      return;
    }
    // An element that uses itself, directly or through others, is drawn once.
    if (std::find(using_.begin(), using_.end(), target) != using_.end()) return;
    using_.push_back(target);
    UseTarget(*target, attrs, level, depth);
    using_.pop_back();
  }

  void UseTarget(const Node& target, const QXmlStreamAttributes& attrs, Level level, int depth) {
    t_ = level.t;
    style_ = level.style;
    width_ = level.width, height_ = level.height;
    level.t = QTransform::fromTranslate(Num(attrs, "x"), Num(attrs, "y")) * level.t;
    if (target.name != "symbol") {
      Draw(target, level, depth + 1);
      return;
    }
    const std::vector<double> vb = NumbersOf(target.attrs.value("viewBox").toString());
    if (vb.size() == 4 && vb[2] > 0 && vb[3] > 0) {
      const double w = attrs.hasAttribute("width") ? Num(attrs, "width") : vb[2];
      const double h = attrs.hasAttribute("height") ? Num(attrs, "height") : vb[3];
      const double scale = std::min(w / vb[2], h / vb[3]);
      if (scale > 0)
        level.t = QTransform(scale, 0, 0, scale, -vb[0] * scale, -vb[1] * scale) * level.t;
    }
    if (target.attrs.hasAttribute("transform"))
      level.t = TransformOf(target.attrs.value("transform").toString()) * level.t;
    ReadStyle(target.name, target.attrs, level.style);
    if (level.style.none) return;
    for (const auto& child : target.children) Draw(*child, level, depth + 1);
  }

 private:
  TCadImage& image_;
  QTransform t_;
  Style style_;
  std::string layer_;
  double width_ = 0, height_ = 0;  // the view port of the element being drawn

  // The style of an element over its parent's: presentation attributes,
  // then the style sheet's rules, then the style attribute.
  void ReadStyle(const QString& name, const QXmlStreamAttributes& attrs, Style& s) const {
    const double parentFont = s.fontSize;
    s.none = false;
    auto apply = [&](const QString& key, QString value) {
      value.remove(QLatin1String("!important"));
      if (key == "stroke" || key == "fill") {
        const Paint p = PaintOf(value);
        if (p.kind != Paint::Unset) (key == "stroke" ? s.stroke : s.fill) = p;
      } else if (key == "color") {
        const Paint p = PaintOf(value);
        if (p.kind == Paint::Colour) s.color = p.colour;
      } else if (key == "stroke-width") {
        const Length l = LengthOf(value);
        if (l.valid) s.width = UserUnits(l, parentFont, Diagonal());
      } else if (key == "font-size") {
        const Length l = LengthOf(value);
        if (l.valid && l.value > 0) s.fontSize = UserUnits(l, parentFont, parentFont);
      } else if (key == "font") {
        // The shorthand names the size, with its unit, before the family
        // ("bold 10px sans-serif"); a number alone may be the weight.
        for (const QString& word : value.split(' ', Qt::SkipEmptyParts)) {
          const Length l = LengthOf(word.section('/', 0, 0));
          if (l.valid && l.value > 0 && !l.unit.isEmpty()) {
            s.fontSize = UserUnits(l, parentFont, parentFont);
            break;
          }
        }
      } else if (key == "display") {
        s.none = value.trimmed() == QLatin1String("none");
      } else if (key == "visibility") {
        const QString v = value.trimmed();
        if (v == QLatin1String("hidden") || v == QLatin1String("collapse")) s.invisible = true;
        if (v == QLatin1String("visible")) s.invisible = false;
      } else if (key == "text-anchor") {
        const QString v = value.trimmed();
        s.anchor = v == QLatin1String("middle") ? 1 : v == QLatin1String("end") ? 2 : 0;
      }
    };
    for (const char* key : {"fill", "stroke", "color", "stroke-width", "font-size", "text-anchor",
                            "display", "visibility"})
      if (attrs.hasAttribute(key)) apply(key, attrs.value(key).toString());
    sheet_.ForElement(name, attrs, apply);
    for (const QString& part : attrs.value("style").toString().split(';')) {
      const int colon = part.indexOf(':');
      if (colon > 0) apply(part.left(colon).trimmed(), part.mid(colon + 1));
    }
  }

  // An <svg> element's view port: its view box fitted into its width and
  // height. A size in a physical unit makes millimetres of the drawing
  // (without a view box the content is in CSS pixels, 96 to the inch);
  // without one the user units are the drawing's units.
  void ViewPort(const QXmlStreamAttributes& attrs, Level& level) const {
    const Length w = LengthOf(attrs.value("width").toString());
    const Length h = LengthOf(attrs.value("height").toString());
    const std::vector<double> vb = NumbersOf(attrs.value("viewBox").toString());
    const bool box = vb.size() == 4 && vb[2] > 0 && vb[3] > 0;
    const double mmW = w.valid ? MillimetresPer(w.unit) : 0, mmH = h.valid ? MillimetresPer(h.unit) : 0;
    // The size in the units it gives the drawing: millimetres or user units.
    auto size = [&](const Length& l, double mm) {
      if (!l.valid || l.value <= 0 || l.unit == QLatin1String("%")) return 0.0;
      return mm > 0 && !level.inSvg ? l.value * mm : UserUnits(l, level.style.fontSize, 0);
    };
    double sw = size(w, mmW), sh = size(h, mmH);
    const double x = level.inSvg ? Num(attrs, "x") : 0, y = level.inSvg ? Num(attrs, "y") : 0;
    QTransform local = QTransform::fromTranslate(x, y);
    if (box) {
      if (sw <= 0) sw = sh > 0 ? sh * vb[2] / vb[3] : vb[2];
      if (sh <= 0) sh = sw * vb[3] / vb[2];
      double sx = sw / vb[2], sy = sh / vb[3];
      if (!std::isfinite(sx) || !std::isfinite(sy)) sx = sy = 1;
      double dx = 0, dy = 0;
      if (!attrs.value("preserveAspectRatio").trimmed().startsWith(QLatin1String("none"))) {
        // Uniform, centred in the view port.
        const double s = std::min(sx, sy);
        dx = (sw - vb[2] * s) / 2, dy = (sh - vb[3] * s) / 2;
        sx = sy = s;
      }
      local = QTransform(sx, 0, 0, sy, dx - vb[0] * sx, dy - vb[1] * sy) * local;
      level.width = vb[2], level.height = vb[3];
    } else {
      if (!level.inSvg && (mmW > 0 || mmH > 0)) local = QTransform::fromScale(25.4 / 96, 25.4 / 96) * local;
      level.width = w.valid && w.unit != QLatin1String("%") ? UserUnits(w, level.style.fontSize, 0) : 0;
      level.height = h.valid && h.unit != QLatin1String("%") ? UserUnits(h, level.style.fontSize, 0) : 0;
    }
    level.t = local * level.t;
    level.inSvg = true;
  }

  double Diagonal() const { return std::hypot(width_, height_) / std::sqrt(2.0); }

  double Scale() const { return std::sqrt(std::fabs(t_.determinant())); }

  TCadPoint Map(double x, double y) const {
    const QPointF p = t_.map(QPointF(x, y));
    return {p.x(), -p.y(), 0};
  }

  TCadEntity& Add(int kind) {
    TCadEntity& e = image_.layouts_[0].entities.emplace_back();
    e.kind = kind;
    e.layer = layer_;
    e.colourBy = TCadBy::Own;
    e.colour = kind == kCadText ? style_.TextColour() : style_.LineColour();
    e.weightBy = TCadBy::Own;
    e.lineWeight = style_.width >= 0 ? style_.width * Scale() : 0.25;
    e.lineTypeBy = TCadBy::Own;
    return e;
  }

  // A length attribute in user units (0 when missing); per cents of the
  // view port's width, height or diagonal as the attribute is measured.
  double Num(const QXmlStreamAttributes& a, const char* key) const {
    const Length l = LengthOf(a.value(key).toString());
    if (!l.valid) return 0.0;
    const QString k = QLatin1String(key);
    const double hundred = k.contains('x') || k == "width" ? width_
                           : k.contains('y') || k == "height" ? height_
                                                              : Diagonal();
    return UserUnits(l, style_.fontSize, hundred);
  }

  void Polyline(const std::vector<double>& v, bool closed) {
    if (v.size() < 4) return;
    TCadEntity& e = Add(kCadLwPolyline);
    e.flags = closed ? 1 : 0;
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
      const TCadPoint p = Map(v[k], v[k + 1]);
      e.Detail().vertices.push_back({p.x, p.y, 0, 0});
    }
  }

  void Ellipse(double cx, double cy, double rx, double ry) {
    if (!(rx > 0) || !(ry > 0)) return;
    const bool uniform = std::fabs(t_.m11() - t_.m22()) < 1e-9 && std::fabs(t_.m12() + t_.m21()) < 1e-9;
    const TCadPoint c = Map(cx, cy);
    if (rx == ry && uniform) {
      TCadEntity& e = Add(kCadCircle);
      e.points = {c};
      e.Detail().radius = rx * Scale();
      return;
    }
    const TCadPoint a = Map(cx + rx, cy), b = Map(cx, cy + ry);
    TCadEntity& e = Add(kCadEllipse);
    e.points = {c};
    e.Detail().radius = std::hypot(a.x - c.x, a.y - c.y);
    e.Detail().axisAngle = std::atan2(a.y - c.y, a.x - c.x) * 180.0 / std::numbers::pi;
    e.Detail().ratio = e.Detail().radius > 0 ? std::hypot(b.x - c.x, b.y - c.y) / e.Detail().radius : 1.0;
    e.Detail().startAngle = 0;
    e.Detail().endAngle = 360;
  }

  void Shape(const QString& name, const QXmlStreamAttributes& a) {
    const std::size_t before = image_.layouts_[0].entities.size();
    if (name == "line") {
      Add(kCadLine).points = {Map(Num(a, "x1"), Num(a, "y1")), Map(Num(a, "x2"), Num(a, "y2"))};
    } else if (name == "rect") {
      const double x = Num(a, "x"), y = Num(a, "y"), w = Num(a, "width"), h = Num(a, "height");
      if (w > 0 && h > 0) Polyline({x, y, x + w, y, x + w, y + h, x, y + h}, true);
    } else if (name == "circle") {
      Ellipse(Num(a, "cx"), Num(a, "cy"), Num(a, "r"), Num(a, "r"));
    } else if (name == "ellipse") {
      Ellipse(Num(a, "cx"), Num(a, "cy"), Num(a, "rx"), Num(a, "ry"));
    } else if (name == "polyline" || name == "polygon") {
      // Characters of no number, or a number without its pair: read as far
      // as the pairs go, and the file is damaged.
      bool junk = false;
      const std::vector<double> v = NumbersOf(a.value("points").toString(), &junk);
      if (junk || v.size() % 2 != 0) damaged_ = true;
      Polyline(v, name == "polygon");
    } else if (name == "path") {
      Path(a.value("d").toString());
    }
    // A shape of no size, or whose points or path data are missing.
    if (image_.layouts_[0].entities.size() == before) {
      image_.report_.Skip("leere Form", "leere Formen");
      return;
    }
    // The drawing takes a filled shape's outline; the fill is named as left out.
    if (style_.Filled() && name != "line") image_.report_.Skip("Füllung", "Füllungen");
  }

  // A text line by line, each where its piece places it (or below the last
  // by dy) in that piece's style, anchored at its start, middle or end.
  void Text(const Node& node, const Level& level) {
    double x = Num(node.attrs, "x"), y = Num(node.attrs, "y");
    for (const TextLine& line : node.lines) {
      style_ = level.style;
      if (!line.attrs.isEmpty()) {
        ReadStyle("tspan", line.attrs, style_);
        if (line.attrs.hasAttribute("x")) x = Num(line.attrs, "x");
        if (line.attrs.hasAttribute("y")) y = Num(line.attrs, "y");
        x += Num(line.attrs, "dx");
        y += Num(line.attrs, "dy");
      }
      const QString content = line.text.simplified();
      if (content.isEmpty()) continue;
      TCadEntity& e = Add(kCadText);
      e.points = {Map(x, y)};
      e.flags = style_.anchor;
      e.Detail().height = style_.fontSize * Scale();
      const TCadPoint dir = Map(x + 1, y), o = Map(x, y);
      e.Detail().rotation = std::atan2(dir.y - o.y, dir.x - o.x) * 180.0 / std::numbers::pi;
      e.Detail().text = content.toStdString();
    }
    style_ = level.style;
  }

  // A path: straight pieces and circular arcs become a polyline with bulges,
  // curves are followed in 16 straight steps.
  void Path(const QString& d) {
    std::vector<TCadVertex> run;
    double cx = 0, cy = 0, sx = 0, sy = 0, lastCtrlX = 0, lastCtrlY = 0;
    char prev = 0;
    const bool flips = t_.determinant() > 0;  // with the turned-over y axis, arcs turn the other way
    auto flush = [&](bool closed) {
      if (run.size() >= 2) {
        TCadEntity& e = Add(kCadLwPolyline);
        e.Detail().vertices = std::move(run);
        e.flags = closed ? 1 : 0;
        if (closed && e.Detail().vertices.size() > 2) {
          const TCadVertex& f = e.Detail().vertices.front();
          const TCadVertex& l = e.Detail().vertices.back();
          if (std::fabs(f.x - l.x) < 1e-9 && std::fabs(f.y - l.y) < 1e-9) e.Detail().vertices.pop_back();
        }
      }
      run.clear();
    };
    auto to = [&](double x, double y) {
      const TCadPoint p = Map(cx, cy);
      if (run.empty()) run.push_back({p.x, p.y, 0, 0});
      const TCadPoint q = Map(x, y);
      run.push_back({q.x, q.y, 0, 0});
      cx = x, cy = y;
    };
    // The commands with their numbers, all numbers in one list. Path data
    // that breaks the grammar (a character of no number or command,
    // numbers before the first command or short of a command's count) is
    // read as far as it goes and marks the file as damaged.
    struct Command {
      char c;
      std::size_t first, count;  // its numbers in `numbers`
    };
    std::vector<Command> cmds;
    std::vector<double> numbers;
    const QByteArray s = d.toLatin1();
    bool damaged = false;
    for (std::size_t at = 0; at < static_cast<std::size_t>(s.size());) {
      const char c = s[at];
      if (c != '\0' && std::strchr("MmLlHhVvCcSsQqTtAaZz", c)) {
        cmds.push_back({c, numbers.size(), 0});
        ++at;
        continue;
      }
      if (SvgSeparator(c)) {
        ++at;
        continue;
      }
      double value = 0;
      std::size_t taken = 0;
      // An arc's two flags are single digits, often written without a
      // separator ("a5 5 0 1010 0").
      const std::size_t k = cmds.empty() ? 0 : cmds.back().count % 7;
      if (!cmds.empty() && (cmds.back().c == 'A' || cmds.back().c == 'a') && (k == 3 || k == 4) &&
          (c == '0' || c == '1')) {
        value = c == '1' ? 1 : 0;
        taken = 1;
      } else {
        taken = SvgNumberAt(s, at, value);
      }
      if (taken == 0 || cmds.empty()) {
        damaged = true;
        at += std::max<std::size_t>(taken, 1);
        continue;
      }
      numbers.push_back(value);
      ++cmds.back().count;
      at += taken;
    }
    if (!cmds.empty() && cmds.front().c != 'M' && cmds.front().c != 'm') damaged = true;
    auto cubic = [&](double x1, double y1, double x2, double y2, double x, double y) {
      const double x0 = cx, y0 = cy;
      for (int k = 1; k <= 16; ++k) {
        const double t = k / 16.0, u = 1 - t;
        to(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x,
           u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y);
      }
      lastCtrlX = x2, lastCtrlY = y2;
    };
    for (const Command& cmd : cmds) {
      const bool rel = cmd.c >= 'a';
      const char C = static_cast<char>(rel ? cmd.c - ('a' - 'A') : cmd.c);
      std::size_t need = C == 'M' || C == 'L' || C == 'T' ? 2 : C == 'H' || C == 'V' ? 1 : C == 'C' ? 6
                         : C == 'S' || C == 'Q' ? 4 : C == 'A' ? 7 : 0;
      if (need == 0 ? cmd.count > 0 : cmd.count == 0 || cmd.count % need != 0) damaged = true;
      if (C == 'Z') {
        if (!run.empty() && (cx != sx || cy != sy)) to(sx, sy);
        flush(true);
        cx = sx, cy = sy;
        prev = C;
        continue;
      }
      for (std::size_t k = 0; need > 0 && k + need <= cmd.count; k += need) {
        const double ox = rel ? cx : 0, oy = rel ? cy : 0;
        const double* p = &numbers[cmd.first + k];
        if (C == 'M') {
          if (k == 0) {
            flush(false);
            cx = ox + p[0], cy = oy + p[1];
            sx = cx, sy = cy;
          } else {
            to(ox + p[0], oy + p[1]);
          }
        } else if (C == 'L') {
          to(ox + p[0], oy + p[1]);
        } else if (C == 'H') {
          to(ox + p[0], cy);
        } else if (C == 'V') {
          to(cx, oy + p[0]);
        } else if (C == 'C') {
          cubic(ox + p[0], oy + p[1], ox + p[2], oy + p[3], ox + p[4], oy + p[5]);
        } else if (C == 'S') {
          const bool smooth = prev == 'C' || prev == 'S';
          cubic(smooth ? 2 * cx - lastCtrlX : cx, smooth ? 2 * cy - lastCtrlY : cy, ox + p[0], oy + p[1],
                ox + p[2], oy + p[3]);
        } else if (C == 'Q' || C == 'T') {
          double qx, qy, x, y;
          if (C == 'Q') {
            qx = ox + p[0], qy = oy + p[1], x = ox + p[2], y = oy + p[3];
          } else {
            const bool smooth = prev == 'Q' || prev == 'T';
            qx = smooth ? 2 * cx - lastCtrlX : cx, qy = smooth ? 2 * cy - lastCtrlY : cy;
            x = ox + p[0], y = oy + p[1];
          }
          cubic(cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy), x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y),
                x, y);
          lastCtrlX = qx, lastCtrlY = qy;
        } else if (C == 'A') {
          Arc(p[0], p[1], p[2], p[3] != 0, p[4] != 0, ox + p[5], oy + p[6], run, cx, cy, flips, to);
        }
        prev = C;
      }
      if (need == 0) prev = C;
    }
    flush(false);
    if (damaged) damaged_ = true;
  }

  // An elliptic arc of the path from (cx, cy) to (x, y). A circular one under
  // a uniform transform is one bulged segment; others are followed in steps.
  template <typename To>
  void Arc(double rx, double ry, double rotation, bool large, bool sweep, double x, double y,
           std::vector<TCadVertex>& run, double& cx, double& cy, bool flips, To& to) {
    rx = std::fabs(rx), ry = std::fabs(ry);
    if (rx == 0 || ry == 0 || (x == cx && y == cy)) {
      to(x, y);
      return;
    }
    const double phi = rotation * std::numbers::pi / 180.0, cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (cx - x) / 2, dy = (cy - y) / 2;
    const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coef = den > 0 && num > 0 ? std::sqrt(num / den) : 0;
    if (large == sweep) coef = -coef;
    const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    const double ccx = cp * cxp - sp * cyp + (cx + x) / 2, ccy = sp * cxp + cp * cyp + (cy + y) / 2;
    const double t1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
    double dt = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx) - t1;
    if (sweep && dt < 0) dt += 2 * std::numbers::pi;
    if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
    const bool uniform = std::fabs(t_.m11() - t_.m22()) < 1e-9 && std::fabs(t_.m12() + t_.m21()) < 1e-9;
    if (std::fabs(rx - ry) < 1e-9 * std::max(rx, ry) && uniform &&
        std::fabs(dt) < 2 * std::numbers::pi - 1e-9) {
      const TCadPoint p = Map(cx, cy);
      if (run.empty()) run.push_back({p.x, p.y, 0, 0});
      const double b = std::tan(dt / 4);
      run.back().bulge = flips ? -b : b;
      const TCadPoint q = Map(x, y);
      run.push_back({q.x, q.y, 0, 0});
      cx = x, cy = y;
      return;
    }
    const int steps = 32;
    for (int k = 1; k <= steps; ++k) {
      const double t = t1 + dt * k / steps;
      const double ex = rx * std::cos(t), ey = ry * std::sin(t);
      to(k == steps ? x : ccx + cp * ex - sp * ey, k == steps ? y : ccy + sp * ex + cp * ey);
    }
  }
};

}  // namespace

void ReadCadSvg(TCadImage& image, const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) throw TCadError("Die Datei " + path + " kann nicht geöffnet werden.");
  QXmlStreamReader xml(&f);
  SvgReader r(image);
  r.Run(xml);
}
