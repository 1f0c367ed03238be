// The entity model of the CAD import component and its walk.
#include "exchange/cadimage.h"

#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <unordered_set>
#include <numbers>

#include "exchange/dxfocs.h"

namespace {

// Takes the string by value, so the caller's text stays as it was. The cast to unsigned char is
// needed because toupper is undefined for negative values, which a plain char beyond ASCII can
// have.
std::string UpperName(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Lines, the bulk of large drawings, take no more than this; the drawing
// objects made of them take about 72 bytes each.
static_assert(sizeof(TCadEntity) <= 104, "a CAD entity grew");

// With is_transparent here and std::equal_to<> in the set, find accepts a string_view directly, so
// looking up a known name builds no std::string. This relies on a string and a view of the same
// text having equal hashes, which the standard guarantees.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

}  // namespace

const std::string& TCadName::Empty() {
  static const std::string empty;
  return empty;
}

// Equal texts give the same pointer, and the empty text gives that of Empty() without taking the
// lock. The pointer can be used after the lock is released, since names are neither changed nor
// removed.
const std::string* TCadName::Intern(std::string_view s) {
  if (s.empty()) return &Empty();
  // The set only grows, so its strings never move.
  static std::mutex mutex;
  static std::unordered_set<std::string, NameHash, std::equal_to<>> names;
  const std::lock_guard<std::mutex> lock(mutex);
  auto found = names.find(s);
  if (found == names.end()) found = names.emplace(s).first;
  return &*found;
}

// Moves the points to a heap block of the given capacity and leaves size_ alone. Both throwing
// steps, the range check and the allocation, come before the first change, so a failure leaves the
// old points intact. The copy must precede Free(), because data() still reads the old storage.
void TCadPoints::Grow(std::size_t capacity) {
  if (capacity > UINT32_MAX) throw std::length_error("too many points");
  auto* heap = static_cast<TCadPoint*>(::operator new(capacity * sizeof(TCadPoint)));
  std::memcpy(static_cast<void*>(heap), data(), size_ * sizeof(TCadPoint));
  Free();
  u_.heap = heap;
  capacity_ = static_cast<uint32_t>(capacity);
}

// Replaces the contents and reuses the present storage when it is large enough. Setting size_ to 0
// first makes Grow copy none of the old points. p must not point into this object's own storage,
// which Grow may release before the copy.
void TCadPoints::Assign(const TCadPoint* p, std::size_t n) {
  size_ = 0;
  if (n > capacity_) Grow(n);
  if (n) std::memcpy(static_cast<void*>(data()), p, n * sizeof(TCadPoint));
  size_ = static_cast<uint32_t>(n);
}

// Takes over the other's storage, inline points or heap block alike, by copying the union.
// Resetting o's capacity keeps both from owning the same block. What this object held before is
// not released here, so the caller must have done that.
void TCadPoints::Take(TCadPoints& o) noexcept {
  u_ = o.u_;
  size_ = o.size_;
  capacity_ = o.capacity_;
  o.size_ = 0;
  o.capacity_ = kLocal;
}

void TCadPoints::Free() noexcept {
  if (OnHeap()) ::operator delete(u_.heap);
  capacity_ = kLocal;
}

const TCadEntityDetail& TCadEntity::NoDetail() {
  static const TCadEntityDetail none;
  return none;
}

void TCadIteration::SetIdentity() {
  *this = TCadIteration();
}

// Points are row vectors: rows 0 to 2 of m are the images of the x, y and z axes, row 3 is the
// shift. With unit axes and row 3 = (10, 0, 0), the point (1, 2, 0) goes to (11, 2, 0).
TCadPoint TCadIteration::Map(const TCadPoint& p) const {
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// The sign of the determinant in the xy plane decides. Scales of -1 and 1 give -1, a mirror; -1
// and -1 give 1, which is only a half turn.
bool TCadIteration::Mirrors() const { return m[0][0] * m[1][1] - m[0][1] * m[1][0] < 0; }

bool TCadIteration::Degenerate() const {
  const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return !std::isfinite(det) || std::fabs(det) < 1e-300;
}

double TCadIteration::XScale() const { return std::hypot(m[0][0], m[0][1]); }

// XScale is a length and so never negative; a mirror is therefore expressed in the sign of the y
// scale. For scales of -2 and 3 without rotation, XScale gives 2, YScale -3 and Rotation 180
// degrees, which together describe the same mapping.
double TCadIteration::YScale() const {
  const double s = std::hypot(m[1][0], m[1][1]);
  return Mirrors() ? -s : s;
}

double TCadIteration::Rotation() const {
  return std::atan2(m[0][1], m[0][0]) * 180.0 / std::numbers::pi;
}

double MillimetresPerDxfUnit(int insUnits) {
  // The unit codes of DXF: inch, foot, mile, millimetre, centimetre, metre,
  // kilometre, microinch, mil, yard, angstrom, nanometre, micron, decimetre,
  // decametre, hectometre, gigametre; the astronomical units beyond are no
  // drawing's, the US survey units those of the foot, inch, yard and mile.
  static const double kMillimetres[] = {
      0,     25.4, 304.8, 1609344, 1,   10,  1000, 1e6,  2.54e-5, 0.0254, 914.4, 1e-7, 1e-6,
      1e-3,  100,  1e4,   1e5,     1e12, 0,  0,    0,    1200000.0 / 3937, 100000.0 / 3937,
      3600000.0 / 3937, 6336000000.0 / 3937};
  // 0 means that the unit has no known length: code 0, the codes entered as 0 and those outside
  // the table. Callers must test for it before dividing. Code 6, the metre, gives 1000.
  if (insUnits < 0 || insUnits >= static_cast<int>(std::size(kMillimetres))) return 0.0;
  return kMillimetres[insUnits];
}

// Judges by the suffix after the last dot, in lower case, without opening the file: "plan.v2.DXF"
// counts as DXF. When the result is false, format keeps its old value.
bool CadFormatOfFile(const std::string& path, TCadImage::Format& format) {
  const std::string ext = "." + QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
  static const char* const kHpgl[] = {".plt", ".hgl", ".rtl", ".hg",    ".plo",   ".hp",  ".hp1",
                                      ".hp2", ".hpg", ".hpgl", ".hpgl2", ".gl2", ".prn", ".spl"};
  if (ext == ".dxf") return format = TCadImage::Format::Dxf, true;
  if (ext == ".dwg") return format = TCadImage::Format::Dwg, true;
  if (ext == ".svg") return format = TCadImage::Format::Svg, true;
  if (ext == ".cgm") return format = TCadImage::Format::Cgm, true;
  for (const char* h : kHpgl)
    if (ext == h) return format = TCadImage::Format::Hpgl, true;
  return false;
}

namespace {

// Whether an entity's points and measures are numbers a drawing can hold:
// finite and within kDxfFarthest.
bool CadEntityHoldable(const TCadEntity& e) {
  const auto ok = [&](double v) { return std::isfinite(v) && std::fabs(v) <= kDxfFarthest; };
  // Generic, so that the same test serves both TCadPoint and TCadVertex.
  const auto point = [&](const auto& p) { return ok(p.x) && ok(p.y) && ok(p.z); };
  for (const TCadPoint& p : e.points)
    if (!point(p)) return false;
  const TCadEntityDetail& d = e.Detail();
  if (!ok(d.radius) || !ok(d.height) || !ok(d.width)) return false;
  for (const TCadVertex& v : d.vertices)
    if (!point(v)) return false;
  for (const std::vector<TCadPoint>& part : d.parts)
    for (const TCadPoint& p : part)
      if (!point(p)) return false;
  return true;
}

}  // namespace

// Empties the image before reading, so nothing of an earlier drawing mixes with the new one. The
// old drawing is thus gone even if the reader throws, as the DWG case does. format_ must be set
// beforehand, since it alone picks the reader.
void TCadImage::LoadFromFile(const std::string& path) {
  layouts_.clear();
  layers_.clear();
  blocks_.clear();
  lineTypes_.clear();
  pdmode_ = 0;
  warning_.clear();
  report_.Clear();
  current_ = 0;
  switch (format_) {
    case Format::Dxf:
      ReadCadDxf(*this, path);
      break;
    case Format::Dwg:
      throw TCadError("Das DWG-Format wird nicht unterstützt. Bitte speichern Sie die Zeichnung als DXF.");
    case Format::Hpgl:
      ReadCadHpgl(*this, path);
      break;
    case Format::Svg:
      ReadCadSvg(*this, path);
      break;
    case Format::Cgm:
      ReadCadCgm(*this, path);
      break;
  }
  // Keeps at least one layout after a successful load, so that current_ = 0 is a valid index.
  if (layouts_.empty()) layouts_.push_back({"Model", {}});
  // An entity the drawing cannot hold is left out and named, so that it
  // neither stretches the drawing's extents nor vanishes without a word.
  const auto drop = [&](TCadEntityList& list) {
    const std::size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [](const TCadEntity& e) { return !CadEntityHoldable(e); }),
               list.end());
    if (list.size() < before)
      report_.Skip("Element außerhalb der Zeichnung", "Elemente außerhalb der Zeichnung",
                   static_cast<int>(before - list.size()));
  };
  // Block contents are tested once, in the block's own coordinates, so an entity dropped from a
  // block counts once however often the block is inserted.
  for (TCadLayout& l : layouts_) drop(l.entities);
  for (auto& [name, block] : blocks_) drop(block.entities);
}

void TCadImage::SetCurrentLayout(int i) {
  if (i >= 0 && i < LayoutCount()) current_ = i;
}

// Sorts a pattern by the size of its first elements; signs are dropped because gaps are stored as
// negative lengths. {12, -6} gives 2, as 6 exceeds 12 / 4; {10, -2} gives 1; {10, -2, 0, -2} gives
// 3, as the third element is at most 10 / 8. Fewer than two elements give 0.
int TCadImage::LineTypeClass(const std::vector<double>& pattern) {
  if (pattern.size() < 2) return 0;
  const double first = std::fabs(pattern[0]), second = std::fabs(pattern[1]);
  if (first == 0.0 || second > first / 4.0) return 2;
  if (pattern.size() >= 3 && std::fabs(pattern[2]) <= first / 8.0) return 3;
  return 1;
}

// Measures the current layout by walking it, so inserted blocks count where they are placed. Y
// grows upwards, hence top is the largest y. If no finite point turns up, the result is false and
// the four outputs stay untouched.
bool TCadImage::Extents(double& left, double& top, double& right, double& bottom) const {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  auto grow = [&](const TCadPoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
      return;
    }
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  TCadIteration it;
  TCadImage& self = const_cast<TCadImage&>(*this);
  // Walk resets refused_ and walked_, so both are saved here and put back afterwards; measuring
  // leaves the findings of an earlier walk readable. The stop request is taken out meanwhile so
  // that it cannot cut the measurement short.
  const bool savedRefused = refused_;
  const long savedWalked = walked_;
  const auto savedStop = self.stopRequested;
  self.stopRequested = nullptr;
  self.Walk(
      [&](const TCadEntityView& v) {
        const TCadEntity& e = v.entity;
        const TCadEntityDetail& d = e.Detail();
        for (const TCadPoint& p : e.points) {
          const TCadPoint q = v.it.Map(p);
          if (e.kind == kCadCircle || e.kind == kCadArc || e.kind == kCadEllipse || e.kind == kCadText ||
              e.kind == kCadAttDef || e.kind == kCadAttrib) {
            // Circles by their radius, texts by their height around the insertion point.
            const double r = (e.kind == kCadCircle || e.kind == kCadArc || e.kind == kCadEllipse ? d.radius
                                                                                               : 1.05 * d.height) *
                             std::fabs(v.it.XScale());
            // The box reaches r to each side of the mapped point. A circle of radius 2 at (10, 5),
            // under a scale of 3, has r = 6 and covers x from 4 to 16 and y from -1 to 11.
            grow({q.x - r, q.y - r, 0});
            grow({q.x + r, q.y + r, 0});
          } else {
            grow(q);
          }
        }
        for (std::size_t k = 0; k < d.vertices.size(); ++k) {
          const TCadVertex& w = d.vertices[k];
          grow(v.it.Map({w.x, w.y, w.z}));
          // A bulged segment reaches beyond its ends: its arc's middle, the
          // chord's middle moved half the bulge times the chord to its right.
          const bool last = k + 1 == d.vertices.size();
          // The last vertex has a following segment only when bit 1 of flags is set; that segment
          // then runs back to vertex 0.
          if (w.bulge == 0 || !std::isfinite(w.bulge) || (last && !(e.flags & 1))) continue;
          const TCadVertex& n = d.vertices[last ? 0 : k + 1];
          const double dx = n.x - w.x, dy = n.y - w.y;
          // From (0, 0) to (10, 0) with bulge 1, dx is 10 and dy is 0, which gives (5, -5), the
          // lowest point of the half circle. It is computed before mapping, so the insert's scale
          // and rotation apply to it too.
          grow(v.it.Map({(w.x + n.x) / 2 + w.bulge / 2 * dy, (w.y + n.y) / 2 - w.bulge / 2 * dx, w.z}));
        }
        for (const auto& part : d.parts)
          for (const TCadPoint& p : part) grow(v.it.Map(p));
        return 0;
      },
      it);
  self.refused_ = savedRefused;
  self.walked_ = savedWalked;
  self.stopRequested = savedStop;
  if (!any) return false;
  left = minX, right = maxX, top = maxY, bottom = minY;
  return true;
}

// Returns false when the walk was cut short by the entity limit or a stop request. A refused
// insert does not change the result; it only sets refused_.
bool TCadImage::Walk(const std::function<int(const TCadEntityView&)>& entity, TCadIteration& it) {
  refused_ = false;
  walked_ = 0;
  if (layouts_.empty()) return true;
  std::vector<std::string> chain;
  Lookup lookup;
  return WalkList(layouts_[static_cast<std::size_t>(current_)].entities, entity, it, nullptr, chain, lookup);
}

bool TCadImage::WalkList(const TCadEntityList& list, const std::function<int(const TCadEntityView&)>& entity,
                         TCadIteration& it, const Frame* outer, std::vector<std::string>& chain, Lookup& lookup) {
  static const std::string kNone;
  for (const TCadEntity& e : list) {
    // Counts across all nesting levels, inserts included. Nested blocks multiply: six levels of
    // blocks with ten inserts each already make a million entities from a small file.
    if (++walked_ > kMaxWalkedEntities) return false;
    if (stopRequested && stopRequested()) return false;
    // Layer: "0" inside an insert is the insert's layer.
    const std::string& layer = outer && (e.layer == "0" || e.layer.empty()) ? outer->layer : e.layer.str();
    // Neighbouring entities often share a layer, so the last one found is kept and the map is
    // searched only when the name changes. The entry is keyed by name and so stays right across
    // the recursion into blocks; a missing layer is remembered as null.
    if (!lookup.layerValid || lookup.layerName != layer) {
      const auto L = layers_.find(layer);
      lookup.layer = L == layers_.end() ? nullptr : &L->second;
      lookup.layerName = layer;
      lookup.layerValid = true;
    }
    const TCadLayer* lay = lookup.layer;
    // Colour, line type and weight follow one scheme: the entity's own value, its layer's, or else
    // that of the enclosing insert. Without a layer entry or an enclosing insert, the defaults are
    // no colour, an empty line type and 0.25.
    int32_t colour = kCadNoColour;
    if (e.colourBy == TCadBy::Own)
      colour = e.colour;
    else if (e.colourBy == TCadBy::Layer)
      colour = lay ? lay->colour : kCadNoColour;
    else if (outer)
      colour = outer->colour;
    const std::string& lineType = e.lineTypeBy == TCadBy::Own     ? e.lineType.str()
                                  : e.lineTypeBy == TCadBy::Layer ? (lay ? lay->lineType : kNone)
                                  : outer                         ? outer->lineType
                                                                  : kNone;
    double weight = e.weightBy == TCadBy::Own     ? e.lineWeight
                    : e.weightBy == TCadBy::Layer ? (lay ? lay->lineWeight : 0.25)
                    : outer                       ? outer->lineWeight
                                                  : 0.25;
    if (e.kind == kCadInsert) {
      const TCadEntityDetail& d = e.Detail();
      const auto b = blocks_.find(d.text);
      // An insert of an unknown block is passed over without setting refused_.
      if (b == blocks_.end()) continue;
      // A block that inserts itself, directly or through others, or nests
      // too deep is refused; the rest of the drawing goes on.
      if (it.depth >= kMaxInsertDepth || std::find(chain.begin(), chain.end(), d.text) != chain.end()) {
        refused_ = true;
        continue;
      }
      const TCadIteration saved = it;
      const double sx = d.scaleX == 0 ? 1 : d.scaleX, sy = d.scaleY == 0 ? 1 : d.scaleY;
      // The insert's own frame: block point p goes to ip + R·S·(p − base),
      // all in the plane the insert lies in.
      const DxfOcs::InsertFrame f = DxfOcs(d.normal.x, d.normal.y, d.normal.z)
                                        .FrameOfInsert(e.points.empty() ? TCadPoint{} : e.points[0],
                                                       d.rotation, sx, sy);
      double in[4][3] = {{f.xAxis.x, f.xAxis.y, f.xAxis.z},
                         {f.yAxis.x, f.yAxis.y, f.yAxis.z},
                         {f.zAxis.x, f.zAxis.y, f.zAxis.z},
                         {f.origin.x, f.origin.y, f.origin.z}};
      const TCadPoint base = b->second.base;
      // Shifts the origin so that the block's base point lands on the insertion point. With base x
      // = 2, scale 3 and insertion at x = 10, the origin becomes 10 - 2 * 3 = 4, and the base maps
      // to 2 * 3 + 4 = 10.
      for (int c = 0; c < 3; ++c) in[3][c] -= base.x * in[0][c] + base.y * in[1][c] + base.z * in[2][c];
      TCadIteration next;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
          // Applies the insert's frame first and the enclosing one second; the order matters once
          // rotation and scale mix. Only row 3 is a position and takes the outer shift, while the
          // axis rows are directions.
          double v = in[r][0] * saved.m[0][c] + in[r][1] * saved.m[1][c] + in[r][2] * saved.m[2][c];
          if (r == 3) v += saved.m[3][c];
          next.m[r][c] = v;
        }
      next.insert = &e;
      next.depth = saved.depth + 1;
      // Inside a mirrored frame a turn runs the other way: 30 degrees there adds -30.
      next.textTurn = saved.textTurn + (saved.Mirrors() ? -f.turn : f.turn);
      it = next;
      // Holds values already resolved, so a by-block property passes through several nested
      // inserts to the nearest one that settles it.
      Frame frame{layer, colour, lineType, weight};
      chain.push_back(d.text);
      const bool goOn = WalkList(b->second.entities, entity, it, &frame, chain, lookup);
      chain.pop_back();
      // Restored before goOn is tested, so that the caller gets its iteration back even when the
      // walk is cut short.
      it = saved;
      if (!goOn) return false;
      continue;
    }
    if (!lookup.lineTypeValid || lookup.lineType != lineType) {
      // The search uses the upper-case name, so lineTypes_ must be keyed in upper case. An unknown
      // line type gets class 0, the same as a pattern too short to classify.
      const auto pattern = lineTypes_.find(UpperName(lineType));
      lookup.lineTypeClass = pattern == lineTypes_.end() ? 0 : LineTypeClass(pattern->second);
      lookup.lineType = lineType;
      lookup.lineTypeValid = true;
    }
    const int cls = e.kind == kCadHatch ? 0 : lookup.lineTypeClass;
    const TCadEntityView view{e, it, layer, colour, cls, weight};
    entity(view);
  }
  return true;
}
