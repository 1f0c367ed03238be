// The CAD import component: reads DXF (through dxflib), HPGL/2 plot files,
// SVG and CGM drawings into one entity model with layers, blocks and
// layouts, and walks the entities of a layout with block insertions
// expanded, handing each entity to a callback together with its
// transformation and its resolved layer, colour, line type and line weight.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/importreport.h"

// Kind numbers of the entities as the component reports them.
enum TCadKind : int {
  kCadPoint = 1,
  kCadLine = 2,
  kCadSolid = 3,
  kCadTrace = 4,
  kCadCircle = 5,
  kCadArc = 6,
  kCadEllipse = 7,
  kCadPolyline = 8,
  kCadLwPolyline = 9,
  kCadSpline = 10,
  kCadLeader = 12,
  kCadInsert = 13,
  kCadDimension = 14,
  kCadMText = 16,
  kCadText = 18,
  kCadAttDef = 19,
  kCadAttrib = 20,
  kCad3dFace = 21,
  kCadViewport = 23,
  kCadHatch = 33,
  kCadFlatPolyline = 35,
  kCadImage = 40,
};

// An unreadable or damaged file; the message is meant for the user.
struct TCadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The colour that nothing resolves to.
inline constexpr int32_t kCadNoColour = 0x1FFFFFFF;
// The largest coordinate or measure an entity may have: beyond it a double
// no longer tells a tenth of a millimetre from the next.
inline constexpr double kDxfFarthest = 1e15;

struct TCadPoint {
  double x = 0, y = 0, z = 0;
};

struct TCadVertex {
  double x = 0, y = 0, z = 0, bulge = 0;
};

// How an entity names its colour, line type and line weight.
enum class TCadBy : uint8_t { Own, Layer, Block };

// A layer or line-type name. A drawing repeats a few names over all its
// entities, so every name is kept once for the whole run and an entity
// holds only a pointer to it; equal names share one pointer.
class TCadName {
 public:
  TCadName() : s_(&Empty()) {}
  TCadName(const std::string& s) : s_(Intern(s)) {}  // NOLINT(google-explicit-constructor)
  TCadName(const char* s) : s_(Intern(s)) {}         // NOLINT(google-explicit-constructor)
  const std::string& str() const { return *s_; }
  operator const std::string&() const { return *s_; }  // NOLINT(google-explicit-constructor)
  bool empty() const { return s_->empty(); }
  bool operator==(const TCadName& o) const { return s_ == o.s_; }
  bool operator==(const std::string& o) const { return *s_ == o; }
  bool operator==(const char* o) const { return *s_ == o; }

 private:
  static const std::string& Empty();
  static const std::string* Intern(std::string_view s);
  const std::string* s_;
};

// The points of an entity. Most entities have one or two (lines, arcs,
// circles, texts, inserts): those stay in the entity itself; longer lists
// (splines, leaders, solids) live on the heap.
class TCadPoints {
 public:
  TCadPoints() = default;
  TCadPoints(std::initializer_list<TCadPoint> l) { Assign(l.begin(), l.size()); }
  TCadPoints(const TCadPoints& o) { Assign(o.data(), o.size()); }
  TCadPoints(TCadPoints&& o) noexcept { Take(o); }
  TCadPoints& operator=(const TCadPoints& o) {
    if (this != &o) Assign(o.data(), o.size());
    return *this;
  }
  TCadPoints& operator=(TCadPoints&& o) noexcept {
    if (this != &o) {
      Free();
      Take(o);
    }
    return *this;
  }
  TCadPoints& operator=(std::initializer_list<TCadPoint> l) {
    Assign(l.begin(), l.size());
    return *this;
  }
  ~TCadPoints() { Free(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  TCadPoint* data() { return OnHeap() ? u_.heap : u_.local; }
  const TCadPoint* data() const { return OnHeap() ? u_.heap : u_.local; }
  TCadPoint* begin() { return data(); }
  TCadPoint* end() { return data() + size_; }
  const TCadPoint* begin() const { return data(); }
  const TCadPoint* end() const { return data() + size_; }
  TCadPoint& operator[](std::size_t k) { return data()[k]; }
  const TCadPoint& operator[](std::size_t k) const { return data()[k]; }
  TCadPoint& front() { return data()[0]; }
  const TCadPoint& front() const { return data()[0]; }
  TCadPoint& back() { return data()[size_ - 1]; }
  const TCadPoint& back() const { return data()[size_ - 1]; }
  void push_back(const TCadPoint& p) {
    if (size_ == capacity_) Grow(std::size_t{capacity_} * 2);
    data()[size_++] = p;
  }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }

 private:
  static constexpr uint32_t kLocal = 2;
  union Storage {
    TCadPoint local[kLocal];
    TCadPoint* heap;
    Storage() : local{} {}
  } u_;
  uint32_t size_ = 0, capacity_ = kLocal;

  bool OnHeap() const { return capacity_ > kLocal; }
  void Grow(std::size_t capacity);
  void Assign(const TCadPoint* p, std::size_t n);
  void Take(TCadPoints& o) noexcept;
  void Free() noexcept;
};

// What only some kinds of entity carry: measures of circles, arcs,
// ellipses, texts and inserts, a text or block name, polyline vertices and
// the parts of a flat polyline.
struct TCadEntityDetail {
  double radius = 0;                    // circle, arc; ellipse: the major axis length
  double startAngle = 0, endAngle = 0;  // degrees (arcs, ellipse parameters)
  double axisAngle = 0;                 // ellipse major axis direction, degrees
  double ratio = 1;                     // ellipse minor / major
  double height = 0, rotation = 0;      // texts; inserts and hatches: rotation
  double scaleX = 1, scaleY = 1;        // inserts; images: size in pixels
  TCadPoint normal{0, 0, 1};            // inserts: the plane they lie in (its extrusion
                                        // direction); their point is of that plane
  double width = 0;                     // paragraph texts: their column (group 41), 0 none
  int opacity = 0;                      // hatches: 1..254 (half transparent), 0 opaque
  // Dimensions of the program's own (points: its four definition points;
  // flags: its sub-kind; text: its value text; height: the value's): the
  // sizes of the terminators, the overhangs of the dimension and extension
  // lines and the extension lines' length; its decimals and text position
  // (-1: the program's own); whether its value drops trailing zeros (1) or
  // keeps them (0; -1: the program's own setting), and whether an angle has
  // the degree sign.
  double arrow = 0, dimBeyond = 0, extBeyond = 0, extLength = 0;
  int decimals = -1, textPosition = -1;
  int noTrailingZeros = -1;
  bool degreeSign = false;
  std::string text;                           // texts; inserts: the block name; hatches:
                                              // the pattern; images: the picture file
  std::vector<TCadVertex> vertices;           // polylines
  std::vector<std::vector<TCadPoint>> parts;  // flat polylines; hatches: the boundary loops
};

struct TCadEntity {
  int32_t colour = 0;  // Windows colour 0x00BBGGRR when colourBy is Own
  int32_t flags = 0;  // polyline bit 0: closed; hatch bit 0: solid; paragraph text: attachment 1..9;
                      // text: its line starts (0), is centred (1) or ends (2) at its point
  uint8_t kind = 0;
  TCadBy colourBy = TCadBy::Layer;
  TCadBy lineTypeBy = TCadBy::Layer;
  TCadBy weightBy = TCadBy::Layer;
  bool fitPoints = false;  // the curve runs through its points (splines), not by them (leaders)
  TCadName layer;
  TCadName lineType;
  double lineWeight = 0.25;  // mm
  // Geometry: line 2 points; solid and 3D face 4 corners; point, circle,
  // arc, ellipse and text 1 point (centre or insertion); spline and leader
  // their points; image its lower left, lower right and upper left corner.
  TCadPoints points;

  // The measures, names and vertices: an entity without them reads the
  // defaults; the non-const form makes them on first use.
  const TCadEntityDetail& Detail() const { return detail_.p ? *detail_.p : NoDetail(); }
  TCadEntityDetail& Detail() {
    if (!detail_.p) detail_.p = std::make_unique<TCadEntityDetail>();
    return *detail_.p;
  }

 private:
  static const TCadEntityDetail& NoDetail();
  // Owns the detail record; a copy of the entity copies it.
  struct DetailPtr {
    std::unique_ptr<TCadEntityDetail> p;
    DetailPtr() = default;
    DetailPtr(const DetailPtr& o) : p(o.p ? std::make_unique<TCadEntityDetail>(*o.p) : nullptr) {}
    DetailPtr(DetailPtr&&) noexcept = default;
    DetailPtr& operator=(const DetailPtr& o) {
      if (this != &o) p = o.p ? std::make_unique<TCadEntityDetail>(*o.p) : nullptr;
      return *this;
    }
    DetailPtr& operator=(DetailPtr&&) noexcept = default;
    ~DetailPtr() = default;
  } detail_;
};

// The entities of a layout or block. Chunks, not one block of memory: a
// list of a million entities never needs twice its size while it grows,
// and an entity stays where it is.
using TCadEntityList = std::deque<TCadEntity>;

struct TCadLayer {
  std::string name;
  int32_t colour = 0;
  std::string lineType;
  double lineWeight = 0.25;
  bool off = false;  // switched off or frozen: its entities are not shown
};

struct TCadBlock {
  TCadPoint base;
  TCadEntityList entities;
};

struct TCadLayout {
  std::string name;
  TCadEntityList entities;
};

// The state of a walk: a point maps to x·row1 + y·row2 + z·row3 + row4.
struct TCadIteration {
  double m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  const TCadEntity* insert = nullptr;
  int depth = 0;
  // The rotations of the inserts (degrees), each one run the other way
  // under a mirroring frame: a text under a mirror is turned by this, so it
  // stands readable at its mirrored place rather than upside down.
  double textTurn = 0;

  void SetIdentity();
  TCadPoint Map(const TCadPoint& p) const;
  // Scales and rotation derived from the transformation; the y scale is
  // negative when it mirrors.
  double XScale() const;
  double YScale() const;
  double Rotation() const;  // degrees
  bool Mirrors() const;
  bool Degenerate() const;
};

// What the walk hands to the callback for one entity.
struct TCadEntityView {
  const TCadEntity& entity;
  const TCadIteration& it;
  const std::string& layer;  // "0" inside an insert becomes the insert's layer
  int32_t colour;          // resolved, or kCadNoColour
  int lineTypeClass;       // 0 solid, 1 dashed, 2 dotted, 3 dash-dot
  double lineWeight;       // mm
};

class TCadImage {
 public:
  enum class Format { Dxf, Dwg, Hpgl, Svg, Cgm };
  explicit TCadImage(Format format) : format_(format) {}

  Format GetFormat() const { return format_; }
  // Reads the whole drawing; throws TCadError for a file it cannot read.
  void LoadFromFile(const std::string& path);

  int LayoutCount() const { return static_cast<int>(layouts_.size()); }
  const std::string& LayoutName(int i) const { return layouts_.at(static_cast<std::size_t>(i)).name; }
  int CurrentLayout() const { return current_; }
  void SetCurrentLayout(int i);
  int DefaultLayout() const { return 0; }
  // Extents of the current layout (drawing units, y upwards); false when it is empty.
  bool Extents(double& left, double& top, double& right, double& bottom) const;
  int PointDisplayMode() const { return pdmode_; }

  // Walks the current layout: entity answers 1 for a viewport (the walk then
  // goes on all the same); the walk descends into insertions up to
  // kMaxInsertDepth levels and refuses a block that inserts itself. Returns
  // false when it stopped early (a refused block, too many entities or the
  // callback's stop).
  static constexpr int kMaxInsertDepth = 16;
  static constexpr long kMaxWalkedEntities = 5'000'000;
  bool Walk(const std::function<int(const TCadEntityView&)>& entity, TCadIteration& it);
  // Set by the walk when a block inserts itself or nests too deep.
  bool RefusedInsert() const { return refused_; }
  // Asked between entities; true ends the walk.
  std::function<bool()> stopRequested;

  // The model the readers fill.
  std::vector<TCadLayout> layouts_;
  std::map<std::string, TCadLayer> layers_;
  std::map<std::string, TCadBlock> blocks_;
  std::map<std::string, std::vector<double>> lineTypes_;  // dash patterns
  int pdmode_ = 0;
  // The drawing's unit ($INSUNITS of a DXF file; 0 unitless or not named).
  int insUnits_ = 0;
  // Set by a reader that read only part of the file (the user is told).
  std::string warning_;
  // What the reader left out of the drawing (the user is told).
  ImportReport report_;

  // The line-type class of a dash pattern.
  static int LineTypeClass(const std::vector<double>& pattern);

 private:
  Format format_;
  int current_ = 0;
  bool refused_ = false;
  long walked_ = 0;
  struct Frame {
    std::string layer;
    int32_t colour;
    std::string lineType;
    double lineWeight;
  };
  // The last layer and line type the walk looked up: runs of entities on
  // one layer with one line type are the rule.
  struct Lookup {
    std::string layerName;
    const TCadLayer* layer = nullptr;
    bool layerValid = false;
    std::string lineType;
    int lineTypeClass = 0;
    bool lineTypeValid = false;
  };
  bool WalkList(const TCadEntityList& list, const std::function<int(const TCadEntityView&)>& entity,
                TCadIteration& it, const Frame* outer, std::vector<std::string>& chain, Lookup& lookup);
};

// Millimetres per drawing unit of a DXF unit code ($INSUNITS); 0 for a
// unitless drawing or a code outside the table.
double MillimetresPerDxfUnit(int insUnits);

// The format of a file by its lower-cased extension; false outside the table.
bool CadFormatOfFile(const std::string& path, TCadImage::Format& format);

// The readers, one per format (in their own files).
void ReadCadDxf(TCadImage& image, const std::string& path);
void ReadCadHpgl(TCadImage& image, const std::string& path);
void ReadCadSvg(TCadImage& image, const std::string& path);
void ReadCadCgm(TCadImage& image, const std::string& path);
// Windows colour of a DXF colour number (1..255); 7 is black on our white sheet.
int32_t CadColourOfAci(int aci);
// Windows colour of an entity's or layer's colour number and true colour
// (-1: none); black where neither gives one, and for 7 with the true colour
// white.
int32_t CadColourOfDxf(int aci, int rgb);
// The sheet's white, in which a fill is a mask (it covers what lies below).
inline constexpr int32_t kCadSheetWhite = 0xFFFFFF;
// The colour a line, curve or text of that colour is drawn in: white, which
// would vanish on the white sheet, as black, the colour that stands out
// from it as white does on a CAD program's dark screen.
int32_t CadStrokeColour(int32_t colour);
