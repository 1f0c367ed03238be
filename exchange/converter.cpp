// DXF in and out of the QZV exchange format through dxflib.
#include "exchange/converter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <numbers>
#include <set>

#include "exchange/cadimport.h"
#include "exchange/dxfcheck.h"
#include "exchange/dxfocs.h"
#include "exchange/dxfshared.h"
#include "exchange/dxfspline.h"
#include "exchange/importadjust.h"
#include "exchange/importsnapshot.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "kernel/host.h"
#include "platform/codepage.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "platform/wmfreader.h"
#include "render/dashes.h"
#include "settings/linestyles.h"
#include "state/export.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/sheets.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// ---------------------------------------------------------------------------
// DXF to QZV

// Primitives in DXF coordinates (y up). A large drawing is held here whole
// before it becomes QZV text, so each primitive is a small head with its
// values in one shared array and its text, if any, beside: a line costs its
// four values and twelve bytes instead of a separate object and allocation.
//   'L' line: x1 y1 x2 y2          'B' arc: cx cy r a1 a2
//   'E' ellipse: cx cy rx ry       'T' text: x y
//   'F' polygon (closed), 'P' open polyline, 'S' spline through its
//       points: x y ...
//   'Q' elliptic arc: cx cy major minor a1 a2 rotation (degrees; the
//       angles are parameters measured from the major axis)
//   'H' hatch, its boundary loops joined: x y ... (its pattern and
//       opacity in its text)
//   'M' dimension of the program's own: its four definition points (its
//       sub-kind, value text and style in its text)
struct PrimText {
  std::vector<DxfTextLine> lines;
  std::string font;  // a hatch: its pattern, "" for a solid one
  double height = 0.0, angle = 0.0;
  int align = 0;  // the lines start (0), are centred (1) or end (2) at the point;
                  // a dimension: its sub-kind
  int opacity = 0;  // a hatch: 1..254 half transparent, 0 opaque
  double width = 0.0;  // a paragraph text: the column its lines are wrapped into, 0 none
  // A text: how far its point (the top of its first line) lies above its own
  // point (the start of its baseline, or its attachment point), along its up
  // direction.
  double rise = 0.0;
  // A dimension: the sizes of its terminators, of the overhangs of its
  // dimension and extension lines and of its extension lines; its decimals
  // and text position (-1: the program's own); whether its value drops
  // trailing zeros (1) or keeps them (0; -1: the program's own setting),
  // and whether an angle has the degree sign.
  double arrow = 0.0, dimBeyond = 0.0, extBeyond = 0.0, extLength = 0.0;
  int decimals = -1, textPosition = -1;
  int noTrailingZeros = -1;
  bool degreeSign = false;
};

// The face a text style's name stands for.
std::string FaceOfStyle(const std::string& style) {
  return style.empty() || style == "STANDARD" || style == "Standard" ? "Arial" : style;
}

class PrimList {
 public:
  struct Head {
    uint32_t count;  // values
    uint32_t layer;  // index into the converter's layer names
    int32_t colour;  // Windows colour, or kByLayer / kByBlock
    char tag;
  };
  static constexpr int32_t kByLayer = -1, kByBlock = -2;
  // The colour of the primitives added from now on (black at first).
  void SetColour(int32_t colour) { colour_ = colour; }
  // One primitive (a text for 'T'); returns its values for changes in place,
  // valid until the next primitive is added.
  double* Add(char tag, uint32_t layer, const double* v, std::size_t n, PrimText text = {}) {
    heads_.push_back({static_cast<uint32_t>(n), layer, colour_, tag});
    const std::size_t at = values_.size();
    values_.insert(values_.end(), v, v + n);
    if (HasText(tag)) texts_.push_back(std::move(text));
    return values_.data() + at;
  }
  double* Add(char tag, uint32_t layer, std::initializer_list<double> v, PrimText text = {}) {
    return Add(tag, layer, v.begin(), v.size(), std::move(text));
  }
  PrimText& LastText() { return texts_.back(); }
  // Every length times k: points, radii and axes, text heights; angles stay.
  void Scale(double k) {
    double* v = values_.data();
    for (const Head& h : heads_) {
      const uint32_t lengths = h.tag == 'B' ? 3 : h.tag == 'Q' ? 4 : h.count;
      for (uint32_t j = 0; j < lengths && j < h.count; ++j) v[j] *= k;
      v += h.count;
    }
    for (PrimText& t : texts_) {
      t.height *= k, t.width *= k;
      t.arrow *= k, t.dimBeyond *= k, t.extBeyond *= k, t.extLength *= k;
    }
  }
  static bool HasText(char tag) { return tag == 'T' || tag == 'H' || tag == 'M'; }
  std::size_t Size() const { return heads_.size(); }
  // f(head, values, text) for each primitive in order; text is null but for 'T', 'H' and 'M'.
  template <typename F>
  void ForEach(F&& f) const {
    const double* v = values_.data();
    std::size_t t = 0;
    for (const Head& h : heads_) {
      f(h, v, HasText(h.tag) ? &texts_[t++] : nullptr);
      v += h.count;
    }
  }
 private:
  std::vector<Head> heads_;
  std::vector<double> values_;
  std::vector<PrimText> texts_;
  int32_t colour_ = 0;
};

// Layer names of the primitives, each kept once; "0" is always index 0.
class LayerNames {
 public:
  LayerNames() { Index("0"); }
  uint32_t Index(const std::string& name) {
    // Runs of entities on one layer are the rule: the last answer is kept.
    if (last_ < names_.size() && names_[last_] == name) return last_;
    const auto [it, added] = index_.try_emplace(name, static_cast<uint32_t>(names_.size()));
    if (added) names_.push_back(name);
    last_ = it->second;
    return last_;
  }
  const std::string& Name(uint32_t index) const { return names_[index]; }
  std::size_t Size() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, uint32_t> index_;
  uint32_t last_ = 0;
};

// Where an insert puts the points of its block: a point p (less the
// block's base point) lands at o + p.x·u + p.y·v, u and v being where the
// block's x and y axes go in the drawing (turned, scaled, mirrored, or
// foreshortened by the plane the insert lies in). turn is what the block's
// texts turn by (degrees): the inserts' rotations, each counted the other
// way under a mirroring insert, so that a text stands readable at its
// mirrored place.
struct Transform {
  double ox = 0, oy = 0, ux = 1, uy = 0, vx = 0, vy = 1, turn = 0;
  void Apply(double& x, double& y) const {
    const double px = x, py = y;
    x = ox + px * ux + py * vx;
    y = oy + px * uy + py * vy;
  }
  bool Mirrors() const { return ux * vy - uy * vx < 0; }
};

class DxfCollector : public DxfEntityReader {
 public:
  PrimList model;
  LayerNames names;
  std::map<std::string, PrimList> blocks;
  std::map<std::string, std::pair<double, double>> blockBase;
  struct Insert {
    std::string name;
    Transform t;
    uint32_t layer;
    int32_t colour;  // as read: a colour, or by layer or by block
    bool dimension = false;  // the block draws a dimension
  };
  std::vector<Insert> modelInserts;
  PrimList paper;  // the entities of the paper space, with their inserts
  std::vector<Insert> paperInserts;
  std::map<std::string, std::vector<Insert>> blockInserts;
  std::vector<std::string> layers;
  std::map<std::string, int32_t> layerColours;
  std::set<std::string> layersOff;
  int insUnits = 0;      // $INSUNITS: 4 millimetres
  double dimScale = 0;   // $DIMSCALE: the scale the drawing is made for

  DxfCollector()
      : DxfEntityReader({"LINE", "ARC", "CIRCLE", "ELLIPSE", "POINT", "SPLINE", "POLYLINE",
                         "LWPOLYLINE", "VERTEX", "SEQEND", "TEXT", "MTEXT", "INSERT", "ATTRIB",
                         "ATTDEF", "DIMENSION", "LEADER", "VIEWPORT", "HATCH", "SOLID", "TRACE",
                         "3DFACE"}) {}

  // A layer that is off (its colour negative) or frozen arrives hidden.
  void addLayer(const DL_LayerData& d) override {
    layers.push_back(decoder.Decode(d.name));
    layerColours[layers.back()] = LayerColour();
    if (LayerOff(d)) layersOff.insert(layers.back());
  }
  void addBlock(const DL_BlockData& d) override {
    block_ = d.name;
    NoteExternalReference(d);
    target_ = &blocks[block_];
    blockBase[block_] = {d.bpx, d.bpy};
  }
  void endBlock() override {
    block_.clear();
    target_ = &model;
  }
  void addLine(const DL_LineData& d) override { Add('L', {d.x1, d.y1, d.x2, d.y2}); }
  void addPoint(const DL_PointData& d) override { Add('L', {d.x, d.y, d.x, d.y}); }
  // Arcs and circles lie in their own plane: placed in the drawing through
  // it, or, for a plane tilted against the drawing, projected onto it.
  void addArc(const DL_ArcData& d) override {
    const DxfOcs ocs = Plane();
    if (!ocs.IsFlat()) return AddProjected(ocs.ArcPoints({d.cx, d.cy, d.cz}, d.radius, d.angle1, d.angle2));
    const TCadPoint c = ocs.ToWorld(d.cx, d.cy, d.cz);
    double a1 = d.angle1, a2 = d.angle2;
    ocs.ArcAnglesToWorld(a1, a2);
    Add('B', {c.x, c.y, d.radius, a1, a2});
  }
  void addCircle(const DL_CircleData& d) override {
    const DxfOcs ocs = Plane();
    if (!ocs.IsFlat()) return AddProjected(ocs.ArcPoints({d.cx, d.cy, d.cz}, d.radius, 0, 360));
    const TCadPoint c = ocs.ToWorld(d.cx, d.cy, d.cz);
    Add('B', {c.x, c.y, d.radius, 0.0, 360.0});
  }
  // Centre and axis are the world's; seen from below, the minor axis points
  // the other way and the parameters run clockwise.
  void addEllipse(const DL_EllipseData& d) override {
    const double major = std::hypot(d.mx, d.my);
    double a1 = d.angle1 * 180.0 / std::numbers::pi, a2 = d.angle2 * 180.0 / std::numbers::pi;
    const DxfOcs ocs = Plane();
    if (ocs.IsFlat() && !ocs.IsWorld()) {
      const double start = -a2;
      a2 = -a1;
      a1 = start;
    }
    Add('Q', {d.cx, d.cy, major, major * d.ratio, a1, a2, std::atan2(d.my, d.mx) * 180.0 / std::numbers::pi});
  }
  void addPolyline(const DL_PolylineData& d) override {
    Flush();
    polyClosed_ = (d.flags & 1) != 0;
    Open(kPolyline);
    // 3D polylines and meshes give world points, 2D ones points of their plane.
    if (!(d.flags & (8 | 16 | 64))) polyPlane_ = Plane();
    polyElevation_ = d.elevation;
    if (d.flags & 16) meshM_ = d.m, meshN_ = d.n, meshClosedN_ = (d.flags & 32) != 0;
    polyFace_ = (d.flags & 64) != 0;
  }
  void addVertex(const DL_VertexData& d) override {
    if (open_ == kPolyline) poly_.push_back({d.x, d.y, d.bulge});
  }
  // A spline given by control points follows the curve they, its knots and
  // its weights define; one of fit points alone runs through them.
  void addSpline(const DL_SplineData& d) override {
    Flush();
    Open(kSpline);
    spline_ = DxfSpline{};
    spline_.degree = static_cast<int>(d.degree);
    spline_.closed = (d.flags & 3) != 0;
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (open_ != kSpline) return;
    spline_.control.push_back({d.x, d.y, 0});
    spline_.weights.push_back(d.w);
  }
  void addKnot(const DL_KnotData& d) override {
    if (open_ == kSpline) spline_.knots.push_back(d.k);
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (open_ == kSpline) poly_.push_back({d.x, d.y, 0});
  }
  // A leader: its line, and its arrowhead at its first point unless the
  // leader has none (group 71 0).
  void addLeader(const DL_LeaderData& d) override {
    Flush();
    polyClosed_ = false;
    Open(kPolyline);
    if (d.arrowHeadFlag != 0) {
      leaderArrow_ = LeaderArrow();
      arrowOpen_ = true;
    }
  }
  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    if (open_ == kPolyline) poly_.push_back({d.x, d.y, 0});
  }
  // A hatch: its boundary loops as points, with its pattern and opacity.
  void addHatch(const DL_HatchData& d) override {
    Open(kHatch);
    polyPlane_ = Plane();
    polyElevation_ = getExtrusion() ? getExtrusion()->getElevation() : 0.0;
    hatchLoops_.clear();
    hatch_ = PrimText{};
    hatch_.font = d.solid ? std::string() : decoder.Decode(d.pattern);
    hatch_.angle = d.angle;
    hatch_.opacity = Opacity();
  }
  void addHatchLoop(const DL_HatchLoopData&) override {
    if (open_ == kHatch) hatchLoops_.emplace_back();
  }
  void addHatchEdge(const DL_HatchEdgeData& d) override {
    if (open_ == kHatch && !hatchLoops_.empty()) AppendDxfHatchEdge(hatchLoops_.back(), d);
  }
  // Solids and traces give their corners in their own plane, 3D faces in
  // the world.
  void addSolid(const DL_SolidData& d) override { Fill(d.x, d.y, d.z, Plane(), false); }
  void addTrace(const DL_TraceData& d) override { Fill(d.x, d.y, d.z, Plane(), false); }
  void add3dFace(const DL_3dFaceData& d) override { Fill(d.x, d.y, d.z, DxfOcs(0, 0, 1), true); }
  void endEntity() override { Flush(); }
  void endSequence() override { Flush(); }
  void addText(const DL_TextData& d) override { SingleLine(d); }
  // An attribute flagged invisible is not drawn; a multi-line one is the
  // paragraph text of its embedded object.
  void addAttribute(const DL_AttributeData& d) override {
    const DxfAttributeExtra* extra = AttributeExtra();
    if (AttributeShown(extra) && !MultiLineAttribute(d, extra)) SingleLine(d);
  }
  std::string ParagraphFace(const DL_MTextData& d) const override { return FaceOfStyle(decoder.Decode(d.style)); }
  // A paragraph text stands at its attachment point: the rows top, middle
  // and bottom of its lines (five thirds of their height apart), the columns
  // left, centre and right. A text wrapped into a column keeps it: its lines
  // are broken as the program breaks a flow text of that width, which it
  // becomes. Lines its height codes make of another height become flow
  // texts of their own, each at its lines' place, and so does each part of
  // a line of several heights, after the part before it.
  void Paragraph(const DL_MTextData& d, const std::string& raw) override {
    const std::string style = decoder.Decode(d.style);
    const double column = d.width > 0 && std::isfinite(d.width) ? d.width : 0.0;
    const int attach = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint - 1 : 0;
    std::vector<DxfNotePiece> pieces =
        DxfNotePieces(decoder.Decode(raw), TextHeight(d.height, block_), column, FaceOfStyle(style), attach % 3);
    double tall = 0;
    for (const DxfNotePiece& piece : pieces) tall += piece.tall;
    const double up = attach / 3 * tall / 2.0;
    const double angle = ParagraphAngle(d), a = angle * std::numbers::pi / 180.0;
    for (DxfNotePiece& piece : pieces) {
      PrimText t{std::move(piece.lines), style, piece.height, angle};
      t.width = piece.fromStart ? 0.0 : column;
      t.align = piece.fromStart ? 0 : attach % 3;
      const double back = up - piece.down;
      t.rise = back;
      Add('T',
          {d.ipx - std::sin(a) * back + std::cos(a) * piece.along, d.ipy + std::cos(a) * back + std::sin(a) * piece.along},
          std::move(t), piece.colour);
    }
  }
  // An insert of rows and columns (MINSERT): one insert per cell, the cells
  // spaced along the insert's turned axes.
  // The insert lies in its own plane, which places, turns and mirrors it.
  void addInsert(const DL_InsertData& d) override {
    const int cols = std::clamp(d.cols, 1, 1000), rows = std::clamp(d.rows, 1, 1000);
    const double a = d.angle * std::numbers::pi / 180.0;
    const DxfOcs plane = Plane();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const double ox = c * d.colSp, oy = r * d.rowSp;
        const DxfOcs::InsertFrame f =
            plane.FrameOfInsert({d.ipx + ox * std::cos(a) - oy * std::sin(a),
                                 d.ipy + ox * std::sin(a) + oy * std::cos(a), d.ipz},
                                d.angle, d.sx == 0 ? 1 : d.sx, d.sy == 0 ? 1 : d.sy);
        AddInsert(d.name, {f.origin.x, f.origin.y, f.xAxis.x, f.xAxis.y, f.yAxis.x, f.yAxis.y, f.turn});
      }
  }

  // The colour a primitive is drawn in: its own, or its layer's (black for a
  // layer the table does not list, and for "by block" outside any block).
  // Lines, curves and texts in white are drawn black; fills in white stay
  // masks.
  int32_t Resolved(const PrimList::Head& h) const {
    if (h.colour >= 0) return h.tag == 'H' ? h.colour : CadStrokeColour(h.colour);
    if (h.colour == PrimList::kByBlock) return 0;
    const auto it = layerColours.find(names.Name(h.layer));
    return it == layerColours.end() ? 0 : h.tag == 'H' ? it->second : CadStrokeColour(it->second);
  }

  // Every primitive of the model space with the inserts expanded (nested
  // blocks to a depth of 16; a block that inserts itself stops there), in
  // model; the blocks are given back afterwards. Blocks that insert each
  // other many times over can stand for more primitives than any memory
  // holds: past kMaxExpanded placed primitives and inserts the expansion
  // stops and TooMany() tells the file cannot be converted.
  static constexpr std::size_t kMaxExpanded = 5'000'000;
  PrimList& Expanded() {
    Flush();
    // The paper space holds the sheet's frame and title block around views
    // of the model: it is brought in only when the model space is empty.
    if (model.Size() == 0 && modelInserts.empty()) {
      std::swap(model, paper);
      std::swap(modelInserts, paperInserts);
    } else {
      report.Skip("Element des Papierbereichs", "Elemente des Papierbereichs", paperEntities_);
    }
    for (const Insert& ins : modelInserts) Expand(ins, model, 0, 0);
    blocks.clear();
    blockInserts.clear();
    return model;
  }
  bool TooMany() const { return tooMany_; }

 private:
  struct Vtx {
    double x, y, bulge;
  };
  std::string block_, layerRead_;
  bool layerKnown_ = false;
  uint32_t layer_ = 0;
  std::size_t expandedLeft_ = kMaxExpanded;
  bool tooMany_ = false;
  PrimList* target_ = &model;
  int paperEntities_ = 0;
  // The polyline, leader or spline being read, with the layer and colour of
  // its own entity: the next entity's attributes may already be read when
  // its points are complete.
  enum { kNone, kPolyline, kSpline, kHatch } open_ = kNone;
  std::vector<std::vector<TCadPoint>> hatchLoops_;  // of the hatch being read
  PrimText hatch_;
  bool polyClosed_ = false;
  DxfSpline spline_;  // of the spline being read
  std::vector<Vtx> poly_;
  DxfOcs polyPlane_{0, 0, 1};  // of the 2D polyline being read
  double polyElevation_ = 0;
  std::size_t meshM_ = 0, meshN_ = 0;  // of the polygon mesh being read
  bool meshClosedN_ = false;
  bool polyFace_ = false;  // a polyface mesh is being read
  uint32_t openLayer_ = 0;
  int32_t openColour_ = 0;
  // The leader being read has an arrowhead: this one.
  bool arrowOpen_ = false;
  LeaderArrowhead leaderArrow_;

  // Runs of entities on one layer are the rule: its name is decoded once.
  uint32_t Layer() {
    const std::string& raw = attributes.getLayer();
    if (raw != layerRead_ || !layerKnown_) {
      layerRead_ = raw;
      layerKnown_ = true;
      layer_ = names.Index(decoder.Decode(raw));
    }
    return layer_;
  }
  int32_t Colour() const {
    const int aci = attributes.getColor();
    if (aci == 256) return PrimList::kByLayer;
    if (aci == 0) return PrimList::kByBlock;
    return CadColourOfDxf(aci, attributes.getColor24());
  }
  // A primitive of the entity being read, in its colour or in the one its
  // text's colour codes give (kDxfOwnColour: its own).
  void Add(char tag, std::initializer_list<double> v, PrimText text = {}, int32_t colour = kDxfOwnColour) {
    Flush();
    Aim();
    target_->SetColour(colour == kDxfOwnColour ? Colour() : colour);
    target_->Add(tag, Layer(), v, std::move(text));
  }
  template <typename D>
  PrimText TextOf(const D& d, const std::string& raw, bool paragraph, double angle) const {
    return {DxfTextLines(decoder.Decode(raw), paragraph), decoder.Decode(d.style), d.height, angle};
  }
  // A single-line text at the point of its baseline its alignment places it
  // by; the flow text stands by the top of its line, one ascent of its face
  // above the baseline.
  // The text lies in its own plane, which places and turns it.
  void SingleLine(const DL_TextData& d) {
    PrimText t = TextOf(d, d.text, false, d.angle * 180.0 / std::numbers::pi);
    t.height = TextHeight(t.height, block_);
    DxfFitText(d.hJustification, d.ipx, d.ipy, d.apx, d.apy, t.lines, FaceOfStyle(t.font), t.height, t.angle);
    const DxfTextAnchor at = DxfTextAnchorOf(d.hJustification, d.vJustification, d.ipx, d.ipy, d.apx,
                                             d.apy, t.height, t.angle);
    const DxfOcs plane = Plane();
    const TCadPoint p = plane.ToWorld(at.x, at.y, d.ipz);
    t.angle += plane.TurnInDrawing();
    t.align = at.column;
    const double up = DxfBaselineDepth(FaceOfStyle(t.font)) * t.height;
    const double a = t.angle * std::numbers::pi / 180.0;
    t.rise = up;
    Add('T', {p.x - std::sin(a) * up, p.y + std::cos(a) * up}, std::move(t));
  }
  void AddInsert(const std::string& name, const Transform& t, bool dimension = false) {
    Flush();
    Insert ins{name, t, Layer(), Colour(), dimension};
    if (block_.empty() && attributes.isInPaperSpace()) {
      ++paperEntities_;
      paperInserts.push_back(ins);
    } else if (block_.empty()) {
      modelInserts.push_back(ins);
    } else
      blockInserts[block_].push_back(ins);
  }
  void setVariableInt(const std::string& key, int value, int code) override {
    DxfEntityReader::setVariableInt(key, value, code);
    if (key == "$INSUNITS") insUnits = value;
  }
  void setVariableDouble(const std::string& key, double value, int code) override {
    DxfEntityReader::setVariableDouble(key, value, code);
    if (key == "$DIMSCALE") dimScale = value;
  }
  // A dimension is drawn by its block, moved by the shift the file gives
  // it; one without a block (as QCAD writes them) becomes the program's own
  // dimension of its definition points.
  void DimensionByBlock() override {
    const std::string name = BlockName();
    if (!name.empty()) {
      const TCadPoint shift = DimensionShift();
      return AddInsert(name, {shift.x, shift.y}, true);
    }
    DxfDimensionPoints dim;
    if (!DxfDimensionOfDefinition(DimensionDefinition(), dim)) return report.Skip("Bemaßung", "Bemaßungen");
    const DxfDimensionStyle style = DimensionStyle(dim);
    PrimText t;
    t.align = dim.kind;
    t.height = style.textHeight, t.arrow = style.arrow, t.dimBeyond = style.dimBeyond;
    t.extBeyond = style.extBeyond, t.extLength = style.extLength;
    t.decimals = style.decimals, t.textPosition = style.textPosition;
    t.noTrailingZeros = style.noTrailingZeros, t.degreeSign = style.degreeSign;
    t.lines = {{DxfDimensionValueText(DimensionText(), DxfDimensionMeasured(dim, DimensionMeasurement()), style),
                std::string()}};
    const TCadPoint* p = dim.p;
    Add('M', {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y}, std::move(t));
  }
  // The plane of the entity being read.
  DxfOcs Plane() { return DxfOcsOf(getExtrusion()); }
  // A curve of a tilted plane projected onto the drawing: a run of lines
  // through points along it.
  void AddProjected(const std::vector<TCadPoint>& points) {
    Flush();
    Aim();
    std::vector<double> xy;
    for (const TCadPoint& p : points) xy.insert(xy.end(), {p.x, p.y});
    target_->SetColour(Colour());
    target_->Add('P', Layer(), xy.data(), xy.size());
  }
  // A filled solid, trace or 3D face as a solid hatch of its outline; a 3D
  // face standing in space as its edges.
  void Fill(const double* x, const double* y, const double* z, const DxfOcs& plane, bool face) {
    TCadPoint corners[4], outline[4];
    for (int k = 0; k < 4; ++k) corners[k] = plane.ToWorld(x[k], y[k], z[k]);
    const bool filled = DxfFillOutline(corners, face, outline);
    const TCadPoint* o = outline;
    Add(filled ? 'H' : 'P',
        {o[0].x, o[0].y, o[1].x, o[1].y, o[2].x, o[2].y, o[3].x, o[3].y, o[0].x, o[0].y});
  }
  // Outside the blocks, the entity being read goes to the model or the
  // paper space.
  void Aim() {
    if (!block_.empty()) return;
    target_ = attributes.isInPaperSpace() ? &paper : &model;
    if (target_ == &paper) ++paperEntities_;
  }
  void Open(decltype(open_) kind) {
    Aim();
    open_ = kind;
    arrowOpen_ = false;
    meshM_ = meshN_ = 0;
    polyFace_ = false;
    poly_.clear();
    polyPlane_ = DxfOcs(0, 0, 1);
    openLayer_ = Layer();
    openColour_ = Colour();
  }
  // The hatch read: one area of its loops, those after the first reached
  // from the first loop's start and left again on the same line, so that
  // the way in and out encloses nothing and the islands stay holes.
  void FlushHatch() {
    std::vector<double> xy;
    double startX = 0, startY = 0;
    for (const std::vector<TCadPoint>& loop : hatchLoops_) {
      if (loop.size() < 3) continue;
      const bool first = xy.empty();
      for (const TCadPoint& p : loop) {
        const TCadPoint w = polyPlane_.IsWorld() ? p : polyPlane_.ToWorld(p.x, p.y, polyElevation_);
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) return report.Skip("Schraffur", "Schraffuren");
        xy.insert(xy.end(), {w.x, w.y});
      }
      xy.insert(xy.end(), {xy[xy.size() - 2 * loop.size()], xy[xy.size() - 2 * loop.size() + 1]});
      if (first) {
        startX = xy[0], startY = xy[1];
      } else {
        xy.insert(xy.end(), {startX, startY});
      }
    }
    if (xy.size() < 8) return report.Skip("Schraffur", "Schraffuren");
    target_->SetColour(openColour_);
    target_->Add('H', openLayer_, xy.data(), xy.size(), std::move(hatch_));
  }
  void Flush() {
    const auto kind = open_;
    if (kind == kNone) return;
    open_ = kNone;
    if (kind == kHatch) return FlushHatch();
    std::vector<Vtx> pts;
    pts.swap(poly_);
    if (!polyPlane_.IsWorld()) {
      std::vector<TCadVertex> ocs;
      for (const Vtx& v : pts) ocs.push_back({v.x, v.y, 0, v.bulge});
      pts.clear();
      for (const TCadVertex& w : polyPlane_.PolylineToWorld(ocs, polyElevation_, polyClosed_))
        pts.push_back({w.x, w.y, w.bulge});
    }
    target_->SetColour(openColour_);
    if (kind == kSpline) {
      // Its curve, or for degree 1 the polyline of its control points.
      const bool straight = spline_.control.size() >= 2 && spline_.Straight();
      if (spline_.control.size() >= 2) {
        pts.clear();
        for (const TCadPoint& p : spline_.CurvePoints()) pts.push_back({p.x, p.y, 0});
      }
      const bool closed = straight && pts.size() > 2 && pts.front().x == pts.back().x &&
                          pts.front().y == pts.back().y;
      if (closed) pts.pop_back();  // the polygon closes itself
      if (pts.size() < 2) return;
      std::vector<double> xy;
      for (const Vtx& v : pts) xy.insert(xy.end(), {v.x, v.y});
      target_->Add(straight ? (closed ? 'F' : 'P') : 'S', openLayer_, xy.data(), xy.size());
      return;
    }
    // The faces of a polyface mesh do not reach the reader, only its corners.
    if (polyFace_) return report.Skip("Netz", "Netze");
    // A polygon mesh of m rows of n vertices: its rows and its columns, each
    // a run of lines, closed in n and in m by the flags 32 and 1.
    if (meshM_ > 0 && meshN_ > 0 && meshM_ * meshN_ == pts.size()) {
      const auto run = [&](std::size_t from, std::size_t step, std::size_t count, bool closed) {
        std::vector<double> xy;
        for (std::size_t k = 0; k < count + (closed ? 1 : 0); ++k) {
          const Vtx& v = pts[from + step * (k % count)];
          xy.insert(xy.end(), {v.x, v.y});
        }
        target_->Add('P', openLayer_, xy.data(), xy.size());
      };
      for (std::size_t i = 0; i < meshM_; ++i) run(i * meshN_, 1, meshN_, meshClosedN_);
      for (std::size_t j = 0; j < meshN_; ++j) run(j, meshN_, meshM_, polyClosed_);
      return;
    }
    if (pts.size() < 2) return;
    if (std::exchange(arrowOpen_, false)) AddLeaderArrow(pts);
    bool anyBulge = false;
    for (const Vtx& v : pts) anyBulge = anyBulge || v.bulge != 0.0;
    if (!anyBulge) {
      std::vector<double> xy;
      xy.reserve(2 * pts.size());
      for (const Vtx& v : pts) {
        xy.push_back(v.x);
        xy.push_back(v.y);
      }
      target_->Add(polyClosed_ ? 'F' : 'P', openLayer_, xy.data(), xy.size());
      return;
    }
    // Straight segments become lines, bulged ones arcs.
    const std::size_t n = pts.size(), segs = polyClosed_ ? n : n - 1;
    for (std::size_t k = 0; k < segs; ++k) {
      const Vtx a = pts[k], b = pts[(k + 1) % n];
      if (a.bulge == 0.0) {
        target_->Add('L', openLayer_, {a.x, a.y, b.x, b.y});
        continue;
      }
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      if (chord == 0.0) continue;
      const double theta = 4.0 * std::atan(a.bulge);  // included angle, ccw positive
      const double r = chord / (2.0 * std::sin(std::fabs(theta) / 2.0));
      const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
      const double d = r * std::cos(std::fabs(theta) / 2.0);
      const double ux = -(b.y - a.y) / chord, uy = (b.x - a.x) / chord;  // left normal
      const double sgn = (theta > 0) == (std::fabs(theta) < std::numbers::pi) ? 1.0 : -1.0;
      const double cx = mx + sgn * d * ux, cy = my + sgn * d * uy;
      double a1 = std::atan2(a.y - cy, a.x - cx) * 180.0 / std::numbers::pi;
      double a2 = std::atan2(b.y - cy, b.x - cx) * 180.0 / std::numbers::pi;
      if (theta < 0) std::swap(a1, a2);
      if (a1 < 0) a1 += 360;
      if (a2 < 0) a2 += 360;
      target_->Add('B', openLayer_, {cx, cy, r, a1, a2});
    }
  }

  // The arrowhead of the leader through the points: at the first point,
  // pointing away from the next point that lies elsewhere, the block of its
  // style placed there turned that way and scaled to its size, or a filled
  // arrow of its size as CAD programs draw it (a narrow triangle, its tip at
  // the point).
  void AddLeaderArrow(const std::vector<Vtx>& pts) {
    const Vtx& tip = pts[0];
    const auto next = std::find_if(pts.begin() + 1, pts.end(),
                                   [&](const Vtx& v) { return v.x != tip.x || v.y != tip.y; });
    const double size = leaderArrow_.size;
    if (next == pts.end() || !(size > 0) || !std::isfinite(size)) return;
    const double rot = std::atan2(tip.y - next->y, tip.x - next->x);
    const std::string block = BlockNamed(leaderArrow_.block);
    if (!block.empty()) {
      const double c = std::cos(rot) * size, sn = std::sin(rot) * size;
      const Insert arrow{block, {tip.x, tip.y, c, sn, -sn, c, rot * 180.0 / std::numbers::pi}, openLayer_, openColour_};
      if (!block_.empty())
        blockInserts[block_].push_back(arrow);
      else if (target_ == &paper)
        paperInserts.push_back(arrow);
      else
        modelInserts.push_back(arrow);
      return;
    }
    const double half = std::sin(kFilledArrowAngle / 2 * std::numbers::pi / 180.0) * size;
    const double c = std::cos(rot), sn = std::sin(rot);
    const auto corner = [&](double side) {
      return std::pair{tip.x - size * c - side * sn, tip.y - size * sn + side * c};
    };
    const auto [x1, y1] = corner(half);
    const auto [x2, y2] = corner(-half);
    target_->SetColour(openColour_);
    target_->Add('H', openLayer_, {tip.x, tip.y, x1, y1, x2, y2, tip.x, tip.y}, PrimText{});
  }
  // The angle at the tip of the filled arrow, in degrees.
  static constexpr double kFilledArrowAngle = 18.924644;
  // The name of the block the file holds under this name, in any case; ""
  // for none.
  std::string BlockNamed(const std::string& name) const {
    if (name.empty() || blocks.count(name)) return name;
    for (const auto& [held, prims] : blocks)
      if (QString::fromStdString(held).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return held;
    return std::string();
  }

  // outerColour: the colour of the insert this one lies in, for "by block".
  void Expand(const Insert& ins, PrimList& out, int depth, int32_t outerColour) {
    if (tooMany_) return;
    auto it = blocks.find(ins.name);
    // A block the file does not hold, or one nested deeper than 16 (one that
    // inserts itself), is left out.
    // An external reference's block holds nothing of the drawing it names.
    if (SkipExternalReference(ins.name)) return;
    if (it == blocks.end() || depth >= 16) {
      if (ins.dimension)
        report.Skip("Bemaßung", "Bemaßungen");
      else
        report.Skip("Blockeinfügung", "Blockeinfügungen");
      return;
    }
    const std::size_t cost = it->second.Size() + 1;
    if (cost > expandedLeft_) {
      tooMany_ = true;
      return;
    }
    expandedLeft_ -= cost;
    // The insert's own colour stands for its entities' "by block".
    int32_t colour = ins.colour;
    if (colour == PrimList::kByBlock) colour = outerColour;
    if (colour == PrimList::kByLayer) {
      const auto lc = layerColours.find(names.Name(ins.layer));
      colour = lc == layerColours.end() ? 0 : lc->second;
    }
    const auto base = blockBase[ins.name];
    auto place = [&](double& x, double& y) {
      x -= base.first;
      y -= base.second;
      ins.t.Apply(x, y);
    };
    // The insert's map of a direction, and whether it keeps circles circles.
    const auto direction = [&](double x, double y) {
      double ox = 0, oy = 0;
      place(x, y);
      place(ox, oy);
      return std::pair{x - ox, y - oy};
    };
    const auto [ux, uy] = direction(1, 0);
    const auto [vx, vy] = direction(0, 1);
    const bool keepsCircles = DxfMapKeepsCircles(ux, uy, vx, vy);
    // Texts stand as high as the block's y axis is long (one seen edge-on
    // keeps its height).
    const double xs = std::hypot(ux, uy), ys = std::hypot(vx, vy) > 0 ? std::hypot(vx, vy) : 1.0;
    it->second.ForEach([&](const PrimList::Head& h, const double* values, const PrimText* text) {
      const uint32_t layer =
          h.layer == 0 ? ins.layer : h.layer;  // entities on "0" take the insert's layer
      out.SetColour(h.colour == PrimList::kByBlock ? colour : h.colour);
      if ((h.tag == 'B' || h.tag == 'Q') && !keepsCircles) {
        // Scaled unevenly, a circle or ellipse becomes an ellipse of other axes.
        const bool ellipse = h.tag == 'Q';
        const double rot = ellipse ? values[6] * std::numbers::pi / 180.0 : 0.0;
        const double r1 = values[2], r2 = ellipse ? values[3] : values[2];
        const auto [ax, ay] = direction(r1 * std::cos(rot), r1 * std::sin(rot));
        const auto [bx, by] = direction(-r2 * std::sin(rot), r2 * std::cos(rot));
        const DxfEllipse e = DxfCircleUnderMap(ax, ay, bx, by, 1.0, values[ellipse ? 4 : 3],
                                               values[ellipse ? 5 : 4]);
        double cx = values[0], cy = values[1];
        place(cx, cy);
        out.Add('Q', layer, {cx, cy, e.r1, e.r2, e.start, e.end, e.rotation});
        return;
      }
      double* v = out.Add(h.tag, layer, values, h.count, text ? *text : PrimText{});
      if (h.tag == 'B' || h.tag == 'Q') {
        // Turned by the direction the block's x axis takes; a mirroring
        // insert (a door hinged on the other side) runs the angles the
        // other way round.
        place(v[0], v[1]);
        const double scale = std::hypot(ux, uy), turn = std::atan2(uy, ux) * 180.0 / std::numbers::pi;
        const bool mirrors = ux * vy - uy * vx < 0;
        double& a1 = v[h.tag == 'B' ? 3 : 4];
        double& a2 = v[h.tag == 'B' ? 4 : 5];
        if (a2 - a1 < 360.0) {
          if (mirrors) {
            const double from = -a2, to = -a1;
            a1 = from, a2 = to;
          }
          if (h.tag == 'B') a1 += turn, a2 += turn;
        }
        v[2] *= scale;
        if (h.tag == 'Q') {
          v[3] *= scale;
          v[6] = turn + (mirrors ? -v[6] : v[6]);
        }
      } else if (h.tag == 'T') {
        // The text's own point lands where the insert puts it; the text
        // stands above it as its height and angle there make it.
        PrimText& t = out.LastText();
        const double before = t.angle * std::numbers::pi / 180.0;
        double x = v[0] + std::sin(before) * t.rise, y = v[1] - std::cos(before) * t.rise;
        place(x, y);
        t.height *= ys, t.width *= xs, t.rise *= ys;
        // An insert that mirrors nothing (both scales negative, or a
        // plane seen from below inside a mirrored insert) turns the text as
        // the block's x axis turns, half a turn where it points back; under
        // a mirroring one, where no text stands mirrored, by its turn.
        t.angle += ux * vy - uy * vx < 0 ? ins.t.turn : std::atan2(uy, ux) * 180.0 / std::numbers::pi;
        const double after = t.angle * std::numbers::pi / 180.0;
        v[0] = x - std::sin(after) * t.rise, v[1] = y + std::cos(after) * t.rise;
      } else {
        for (std::size_t k = 0; k + 1 < h.count; k += 2) place(v[k], v[k + 1]);
        if (h.tag == 'M') {
          PrimText& t = out.LastText();
          t.height *= ys, t.arrow *= ys, t.dimBeyond *= ys, t.extBeyond *= ys, t.extLength *= ys;
        }
      }
    });
    const auto nested = blockInserts.find(ins.name);
    if (nested == blockInserts.end()) return;
    for (const Insert& inner : nested->second) {
      // The inner insert's frame, placed by this insert; under a mirroring
      // insert its texts turn the other way.
      const Transform& a = ins.t;
      const Transform& b = inner.t;
      Transform t{b.ox, b.oy, a.ux * b.ux + a.vx * b.uy, a.uy * b.ux + a.vy * b.uy,
                  a.ux * b.vx + a.vx * b.vy, a.uy * b.vx + a.vy * b.vy,
                  a.turn + (a.Mirrors() ? -b.turn : b.turn)};
      place(t.ox, t.oy);
      // An insert on layer "0" takes the layer of the insert it lies in, as
      // the block's other entities on "0" do.
      Insert moved{inner.name, t, inner.layer == 0 ? ins.layer : inner.layer, inner.colour, inner.dimension};
      Expand(moved, out, depth + 1, colour);
    }
  }
};

double NormAngle(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

}  // namespace

namespace {

// The largest drawing the converter takes, in millimetres each way; one
// larger than the drawing file's largest sheet is placed on that sheet.
constexpr long kMaxSheet = 100000;

// The extents of the primitives: of arcs the ends and the quarter points
// they pass, of the others their points; left as they are for none.
void PrimExtents(const PrimList& prims, double& minX, double& minY, double& maxX, double& maxY) {
  bool first = true;
  auto grow = [&](double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (first) {
      minX = maxX = x;
      minY = maxY = y;
      first = false;
    }
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  prims.ForEach([&](const PrimList::Head& h, const double* v, const PrimText*) {
    if (h.tag == 'E') {
      grow(v[0] - v[2], v[1] - v[3]);
      grow(v[0] + v[2], v[1] + v[3]);
    } else if (h.tag == 'Q') {
      grow(v[0] - v[2], v[1] - v[2]);
      grow(v[0] + v[2], v[1] + v[2]);
    } else if (h.tag == 'B') {
      // The arc's ends and the quarter points it passes, counterclockwise
      // from a1 to a2: the bulges of traced outlines are arcs of large
      // radius, whose whole circles would stretch the sheet far beyond the
      // drawing, or beyond any sheet.
      const double a1 = NormAngle(v[3]);
      double sweep = NormAngle(v[4]) - a1;
      if (sweep <= 0) sweep += 360.0;
      const auto at = [&](double a) {
        const double t = a * std::numbers::pi / 180.0;
        grow(v[0] + v[2] * std::cos(t), v[1] + v[2] * std::sin(t));
      };
      at(a1);
      at(a1 + sweep);
      for (const double quarter : {0.0, 90.0, 180.0, 270.0})
        if (NormAngle(quarter - a1) < sweep) at(quarter);
    } else {
      for (std::size_t k = 0; k + 1 < h.count; k += 2) grow(v[k], v[k + 1]);
    }
  });
}

// Writes the primitives (y growing upward) as a QZV file whose sheet holds
// them, each in the colour colourOf gives (its own colour without it).
// False, with the size in why when the drawing is larger than the converter
// takes; sheetNote tells where the sheet was limited to the largest. With
// escapes, a character of a text that Windows-1252 cannot hold goes as
// "\U+XXXX", which the QZV reader decodes in a DXF import. The file gives
// the drawing the scale (1:n as n) an opened drawing takes. The layers of
// hiddenLayers are hidden in it, and the first other one is current.
bool WritePrimitivesAsQzv(const PrimList& prims, const LayerNames& names,
                          const std::vector<std::string>& tableLayers, const std::string& target,
                          const std::function<int32_t(const PrimList::Head&)>& colourOf = nullptr,
                          std::string* why = nullptr, bool escapes = false, double scale = 1.0,
                          std::string* sheetNote = nullptr,
                          const std::set<std::string>& hiddenLayers = {}) {
  // Extents, so that the sheet holds the drawing.
  double minX = 0, minY = 0, maxX = 1, maxY = 1;
  PrimExtents(prims, minX, minY, maxX, maxY);
  // The sheet reaches from the origin, unless the drawing lies below it or
  // so far from it (survey coordinates) that no sheet would reach it.
  const double offX = minX < 0 || maxX > kLargestSheetMm ? -minX : 0;
  const double offY = minY < 0 || maxY > kLargestSheetMm ? -minY : 0;
  const long width = std::max(1L, static_cast<long>(std::ceil(maxX + offX)));
  const long height = std::max(1L, static_cast<long>(std::ceil(maxY + offY)));
  if (width > kMaxSheet || height > kMaxSheet) {
    if (why)
      *why = "Die Zeichnung ist " + std::to_string(width) + " × " + std::to_string(height) +
             " mm groß, ein Blatt höchstens " + std::to_string(kMaxSheet) + " × " +
             std::to_string(kMaxSheet) + " mm.";
    return false;
  }
  long sheetWidth = width, sheetHeight = height;
  const std::string limited = LimitImportSheet(sheetWidth, sheetHeight);
  if (sheetNote) *sheetNote = limited;

  // Layers in their order; entities of unknown layers add theirs.
  std::vector<std::string> layers;
  // Runs of entities on one layer are the rule: the last answer is kept.
  const std::string* lastName = nullptr;
  int lastIndex = 0;
  auto layerIndex = [&](const std::string& name) {
    if (lastName && *lastName == name) return lastIndex;
    int index = 0;
    for (std::size_t k = 0; k < layers.size() && index == 0; ++k)
      if (layers[k] == name) index = static_cast<int>(k + 1);
    if (index == 0 && layers.size() >= 64) index = 64;  // the drawing has 64 layers: the rest share the last
    if (index == 0) {
      layers.push_back(name);
      index = static_cast<int>(layers.size());
    }
    lastName = &name;
    lastIndex = index;
    return index;
  };
  for (const std::string& l : tableLayers) layerIndex(l);
  // Each name's index once, in the order the primitives first use it.
  std::vector<int> indexOfName(names.Size(), 0);
  auto primLayer = [&](uint32_t name) {
    int& index = indexOfName[name];
    if (index == 0) index = layerIndex(names.Name(name));
    return index;
  };
  prims.ForEach([&](const PrimList::Head& h, const double*, const PrimText*) { primLayer(h.layer); });
  if (layers.empty()) layers.push_back("0");

  // The text is built in a buffer and handed to the safe writer a block at
  // a time; the file takes its name only when it is whole.
  platform::SafeFileWriter file(target);
  std::string out;
  constexpr std::size_t kBlock = 1 << 20;
  out.reserve(kBlock + 4096);
  auto flush = [&] {
    file.Write(out.data(), out.size());
    out.clear();
  };
  auto line = [&](std::string_view s) {
    out.append(s);
    out.append("\r\n");
  };
  auto text = [&](const std::string& s) {
    line(escapes ? DxfEscapedCp1252(s) : platform::Utf8ToCp1252(s));
  };
  auto real = [&](double v) {
    AppendQzvReal(out, v);
    out.append("\r\n");
  };
  auto px = [&](double x) { real(x + offX); };
  // The drawing's lower left corner at the sheet's.
  auto py = [&](double y) { real(static_cast<double>(sheetHeight) - (y + offY)); };
  line("QZ");
  line("V 2.00");
  line("Blattformat");
  line(std::to_string(sheetWidth));
  line(std::to_string(sheetHeight));
  line("Stifte");
  line("24");
  for (int k = 1; k <= 24; ++k) real(0.1 * k);
  // All layers shown, or, when some are hidden, those marked.
  line("Planteile");
  line(hiddenLayers.empty() ? "1" : "2");
  std::size_t current = 0;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const bool shown = hiddenLayers.count(layers[k]) == 0;
    if (shown && current == 0) current = k + 1;
    text(layers[k]);
    line(BoolToQzvText(shown));
    line("0");
    line("1");
    line("1");
    text(layers[k]);
    line("-1");
    line("");
  }
  line("");
  line(std::to_string(current == 0 ? 1 : current));
  line("1");
  line("Bemassung");
  line("1");
  line("1");
  for (int k = 0; k < 3; ++k) line("0");
  real(scale);
  for (int k = 0; k < 6; ++k) line("0");
  line("***Daten***");
  line("C");
  line("0");
  line("E");
  line("1");
  line("P");
  line("1");
  line("S");
  line("1");
  int lastLayer = 0;
  int32_t lastColour = 0;
  prims.ForEach([&](const PrimList::Head& h, const double* v, const PrimText* pt) {
    if (out.size() >= kBlock) flush();
    const int32_t colour = colourOf ? colourOf(h) : h.colour;
    if (colour != lastColour) {
      line("C");
      line(std::to_string(colour));
      lastColour = colour;
    }
    const int l = primLayer(h.layer);
    if (l != lastLayer) {
      line("H");
      line(std::to_string(l));
      lastLayer = l;
    }
    switch (h.tag) {
      case 'L':
        line("L");
        px(v[0]), py(v[1]), px(v[2]), py(v[3]);
        break;
      case 'B': {
        line("B");
        px(v[0]), py(v[1]), real(v[2]), real(v[2]);
        double a1 = NormAngle(v[3]), a2 = NormAngle(v[4]);
        if (v[3] == 0.0 && v[4] == 360.0) a1 = 0, a2 = 360;
        real(a1), real(a2), real(0);
        break;
      }
      case 'E':
        line("B");
        px(v[0]), py(v[1]), real(v[2]), real(v[3]);
        real(0), real(360), real(0);
        break;
      case 'Q': {
        line("B");
        px(v[0]), py(v[1]), real(v[2]), real(v[3]);
        double a1 = NormAngle(v[4]), a2 = NormAngle(v[5]);
        if (a2 <= a1) a2 += 360.0;
        real(a1), real(a2), real(NormAngle(v[6]));
        break;
      }
      case 'S': {
        const std::size_t n = std::min<std::size_t>(h.count / 2, 31999);
        line("A");
        line(std::to_string(n));
        for (std::size_t k = 0; k < n; ++k) px(v[2 * k]), py(v[2 * k + 1]);
        break;
      }
      case 'P': {
        // An open polyline is a run of lines.
        const std::size_t n = h.count / 2;
        for (std::size_t k = 0; k + 1 < n; ++k) {
          line("L");
          px(v[2 * k]), py(v[2 * k + 1]), px(v[2 * k + 2]), py(v[2 * k + 3]);
        }
        break;
      }
      case 'F': {
        const std::size_t n = std::min<std::size_t>(h.count / 2, 31999);
        line("F");
        line(std::to_string(n + 1));
        for (std::size_t k = 0; k < n; ++k) px(v[2 * k]), py(v[2 * k + 1]);
        px(v[0]), py(v[1]);
        break;
      }
      case 'H': {
        // A filled area: the catalogue's pattern nearest to the hatch's (its
        // angle first), or a solid fill with its opacity; no border.
        const long angle = std::lround(NormAngle(pt->angle));
        line("C");
        line(std::to_string(angle == 0 || angle == 360 ? -360 : -angle));
        const std::size_t n = std::min<std::size_t>(h.count / 2, 31999);
        line("f");
        line(std::to_string(n));
        for (std::size_t k = 0; k < n; ++k) px(v[2 * k]), py(v[2 * k + 1]);
        if (!pt->font.empty()) {
          const std::string ours = DxfCataloguePattern(pt->font);
          text(ours.empty() ? "Windows-Standard 1" : ours);
        } else {
          line(pt->opacity > 0 ? "Alpha" + std::to_string(pt->opacity) : "");
        }
        line("0");
        line(std::to_string(colour));
        break;
      }
      case 'T': {
        const std::size_t lines = std::min<std::size_t>(pt->lines.size(), 255);
        line("D");
        px(v[0]), py(v[1]);
        real(pt->height > 0 ? pt->height : 2.5);
        real(pt->width);
        real(pt->angle);
        text(FaceOfStyle(pt->font));
        line(pt->align == 0 ? "4" : std::to_string(pt->align));
        line(std::to_string(lines));
        for (std::size_t k = 0; k < lines; ++k) {
          const DxfTextLine& row = pt->lines[k];
          text(row.text.empty() ? " " : row.text);
          // One style character per character; none given: plain.
          const std::size_t n = std::max<std::size_t>(1, platform::Utf8ToCp1252(row.text).size());
          line(row.styles.empty() ? std::string(n, '0') : row.styles);
        }
        break;
      }
      case 'M': {
        // A dimension of the program's own, in its style; the converter's
        // record has one line for the text position (placed automatically).
        const TDimensionStyle& own = CurrentDimensionSettings;
        line("M");
        for (int k = 0; k < 4; ++k) px(v[2 * k]), py(v[2 * k + 1]);
        line(std::to_string(pt->align));
        line("0");
        text(pt->lines.empty() ? std::string() : pt->lines[0].text);
        line(std::to_string(own.Terminator));
        line(std::to_string(pt->textPosition >= 0 ? pt->textPosition : own.TextPosition));
        text(own.FontName);
        real(pt->height > 0 ? pt->height : own.TextHeight);
        line(std::to_string(pt->decimals >= 0 ? pt->decimals : own.Decimals));
        real(pt->arrow > 0 ? pt->arrow : own.TerminatorSize);
        line(std::to_string(own.TerminatorPen));
        real(pt->dimBeyond);
        real(pt->extBeyond);
        real(pt->extLength);
        break;
      }
      default:
        break;
    }
  });
  line("Z");
  flush();
  return file.Commit();
}

}  // namespace

namespace {

// What the user is told of a damaged metafile: what was skipped, and where
// the reading stopped; "" for a sound one.
std::string WmfDamageNote(const std::string& file, const platform::WmfDamage& damage) {
  std::string note;
  const auto add = [&](const std::string& line) { platform::AddMessageLine(note, line); };
  if (damage.skipped == 1)
    add("Die WMF-Datei " + file + " enthält einen beschädigten Datensatz; er wurde übersprungen.");
  else if (damage.skipped > 1)
    add("Die WMF-Datei " + file + " enthält " + std::to_string(damage.skipped) +
        " beschädigte Datensätze; sie wurden übersprungen.");
  if (damage.stoppedAt > 0)
    add("Die WMF-Datei " + file + " ist ab Byte " + std::to_string(damage.stoppedAt) +
        " beschädigt oder abgeschnitten; gelesen wurde sie bis dahin.");
  else if (damage.noEnd)
    add("Die WMF-Datei " + file +
        " endet ohne ihren Schlussdatensatz, vielleicht ist sie abgeschnitten. Sie wurde bis zu "
        "ihrem Ende gelesen.");
  return note;
}

// How a dimension of the file writes its value, which a QZV record has no
// word for: whether it drops trailing zeros (1), keeps them (0) or leaves
// that to the program's setting (-1), and whether an angle has the degree
// sign. DxfToQzv gives one per dimension record, in the order written.
struct DimensionNumberFormat {
  int noTrailingZeros = -1;
  bool degreeSign = false;
};

// DXF file to QZV text file, with what was left out and, for a file read
// only up to damage in it, the note about it; false with the user's message
// in error when the file cannot be converted. A file that names its unit
// ($INSUNITS: millimetres, metres, inches, ...) holds real sizes: added to
// a drawing (drawingScale, 1:n as n) it is drawn at that drawing's scale;
// opened (drawingScale 0) the drawing takes the scale the file was made for
// ($DIMSCALE). Files without a unit give a sheet millimetre to each unit,
// as the CAD import before it is adjusted, unless the largest sheet cannot
// hold them so.
bool DxfToQzv(const std::string& source, const std::string& target, ImportReport& report,
              std::string& note, std::string& error, double drawingScale = 0,
              std::vector<DimensionNumberFormat>* formats = nullptr) {
  DxfCollector c;
  if (!ReadDxf(source, c, error, note)) return false;
  PrimList& prims = c.Expanded();
  if (c.TooMany()) {
    error = "Die DXF-Datei " + source + " fügt ihre Blöcke so oft ineinander ein, dass mehr als " +
            std::to_string(DxfCollector::kMaxExpanded) +
            " Elemente entstünden. Sie kann nicht gelesen werden.";
    return false;
  }
  // Damage before the first entity leaves nothing to convert.
  if (!note.empty() && prims.Size() == 0) {
    error = note;
    return false;
  }
  report = c.report;
  if (prims.Size() == 0 && report.Empty())
    note = "Die DXF-Datei " + source + " enthält nichts, was gezeichnet wird.";
  // Patterns the catalogue has nothing near to are named in the note.
  std::map<std::string, int> unknown;
  prims.ForEach([&](const PrimList::Head& h, const double*, const PrimText* t) {
    if (h.tag == 'H' && !t->font.empty() && DxfCataloguePattern(t->font).empty()) ++unknown[t->font];
  });
  if (!unknown.empty()) platform::AddMessageLine(note, DxfUnknownPatternsNote(unknown));
  // Opened, a drawing larger than the largest sheet at its scale (a site
  // plan of 70 m, or of kilometres) takes the first round scale (1:2, 1:5,
  // 1:10, ...) at which that sheet holds it; one that names no unit counts
  // its units as millimetres then.
  double scale = 1.0;
  const double named = MillimetresPerDxfUnit(c.insUnits);
  const double unit = named > 0 ? named : 1.0;
  if (named > 0)
    scale = drawingScale > 0 ? drawingScale : c.dimScale > 0 && std::isfinite(c.dimScale) ? c.dimScale : 1.0;
  if (drawingScale <= 0) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    PrimExtents(prims, minX, minY, maxX, maxY);
    scale = RoundScaleHolding(std::max(maxX - minX, maxY - minY) * unit, scale);
  }
  if (named > 0 || drawingScale <= 0)
    if (unit / scale != 1.0) prims.Scale(unit / scale);
  std::string why, sheetNote;
  if (WritePrimitivesAsQzv(
          prims, c.names, c.layers, target, [&](const PrimList::Head& h) { return c.Resolved(h); },
          &why, true, scale, &sheetNote, c.layersOff)) {
    platform::AddMessageLine(note, sheetNote);
    if (formats)
      prims.ForEach([&](const PrimList::Head& h, const double*, const PrimText* t) {
        if (h.tag == 'M') formats->push_back({t->noTrailingZeros, t->degreeSign});
      });
    return true;
  }
  error = "Die DXF-Datei " + source + " kann nicht gelesen werden. " +
          (why.empty() ? "Die Zwischendatei " + target + " kann nicht geschrieben werden." : why);
  return false;
}

}  // namespace

bool DxfToAsc(const std::string& source, const std::string& target, int) {
  ImportReport report;
  std::string note, error;
  return DxfToQzv(source, target, report, note, error);
}

bool WmfToAsc(const std::string& source, const std::string& target, int, ImportReport* leftOut,
              std::string* note) {
  std::vector<platform::WmfPrimitive> wmf;
  std::vector<platform::WmfLeftOut> left;
  platform::WmfDamage damage;
  if (!platform::ReadWmfFile(source, wmf, &left, note ? &damage : nullptr)) return false;
  if (note) {
    *note = WmfDamageNote(source, damage);
    // Damage before the first figure leaves nothing to convert.
    if (wmf.empty() && damage.Any()) return false;
    if (wmf.empty() && left.empty())
      *note = "Die WMF-Datei " + source + " enthält nichts, was gezeichnet wird.";
  }
  if (leftOut)
    for (const platform::WmfLeftOut& e : left) leftOut->Skip(e.singular, e.plural, e.count);
  PrimList prims;
  const LayerNames names;  // every primitive on "0"
  int fills = 0;
  long foreign = 0;
  for (const platform::WmfPrimitive& w : wmf) {
    std::vector<double> v = w.xy;
    for (std::size_t k = 1; k < v.size(); k += 2) v[k] = -v[k];  // y upward as in DXF
    // Figures keep their pen's colour, a fill without outline its brush's;
    // the fill itself is not carried on this path and is named as left out
    // unless it is the white of the default brush, which shows nothing on
    // the sheet.
    prims.SetColour(static_cast<int32_t>(w.stroked || !w.filled ? w.penColour : w.brushColour));
    if (w.filled && (w.brushColour & 0xFFFFFF) != 0xFFFFFF) ++fills;
    switch (w.kind) {
      case platform::WmfPrimitive::Polyline:
        prims.Add(v.size() == 4 ? 'L' : 'P', 0, v.data(), v.size());
        break;
      case platform::WmfPrimitive::Polygon: {
        // Each outline of a polygon with holes on its own.
        std::size_t at = 0;
        for (const int n :
             w.rings.empty() ? std::vector<int>{static_cast<int>(v.size() / 2)} : w.rings) {
          const std::size_t count = 2 * static_cast<std::size_t>(n);
          if (at + count > v.size()) break;
          prims.Add('F', 0, v.data() + at, count);
          at += count;
        }
        break;
      }
      case platform::WmfPrimitive::Bitmap:
        if (leftOut) leftOut->Skip("Bild", "Bilder");
        break;
      case platform::WmfPrimitive::Ellipse:
        prims.Add('E', 0, {(v[0] + v[2]) / 2, (v[1] + v[3]) / 2, std::fabs(v[2] - v[0]) / 2, std::fabs(v[3] - v[1]) / 2});
        break;
      case platform::WmfPrimitive::Text: {
        // The intermediate file holds Windows-1252: what it lacks (Japanese,
        // Cyrillic, ...) arrives as "?" and is named.
        const std::string kept = platform::Utf8ToCp1252(w.text);
        foreign += std::count(kept.begin(), kept.end(), '?') -
                   std::count(w.text.begin(), w.text.end(), '?');
        prims.Add('T', 0, v.data(), v.size(), {{{w.text, ""}}, "", w.height, 0.0});
        break;
      }
      case platform::WmfPrimitive::Point:  // a line of no length, as points arrive elsewhere
        if (v.size() >= 2) prims.Add('L', 0, {v[0], v[1], v[0], v[1]});
        break;
    }
  }
  if (leftOut) {
    leftOut->Skip("Füllung", "Füllungen", fills);
    leftOut->Skip("Schriftzeichen außerhalb von Windows-1252",
                  "Schriftzeichen außerhalb von Windows-1252", static_cast<int>(foreign));
  }
  std::string sheetNote;
  if (!WritePrimitivesAsQzv(prims, names, {"0"}, target, nullptr, nullptr, false, 1.0, &sheetNote))
    return false;
  if (note) platform::AddMessageLine(*note, sheetNote);
  return true;
}

namespace {

// ---------------------------------------------------------------------------
// QZV to DXF

// The RGB values of the DXF colour index 1..255 (index 0 unused): the seven
// basic colours, two greys, 24 hues in five shades each full and paled, and
// six greys.
struct AciPalette {
  int rgb[256][3] = {};
  AciPalette() {
    static const int kBasic[10][3] = {
        {0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
        {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int k = 1; k < 10; ++k)
      for (int c = 0; c < 3; ++c) rgb[k][c] = kBasic[k][c];
    static const double kLevel[5] = {255, 165, 127, 76, 38};
    for (int aci = 10; aci < 250; ++aci) {
      const double hue = (aci - 10) / 10 * 15.0, level = kLevel[(aci - 10) % 10 / 2];
      const bool pale = (aci - 10) % 2 == 1;
      for (int c = 0; c < 3; ++c) {
        // The hue's channel at full value: red peaks at 0, green at 120, blue at 240 degrees.
        const double d = std::fabs(std::remainder(hue - 120.0 * c, 360.0));
        const double full = std::clamp(2.0 - d / 60.0, 0.0, 1.0);
        rgb[aci][c] = static_cast<int>(std::lround(level * (pale ? 0.5 + 0.5 * full : full)));
      }
    }
    static const int kGrey[6] = {51, 91, 132, 173, 214, 255};
    for (int k = 0; k < 6; ++k) rgb[250 + k][0] = rgb[250 + k][1] = rgb[250 + k][2] = kGrey[k];
  }
};

// A Windows colour 0x00BBGGRR as the DXF colour index and true colour
// (0xRRGGBB). Black becomes 7, which each program shows in its contrast
// colour, without a true colour; any other colour gets the nearest index
// (never 7) beside its exact value. White is the sheet's colour, with which
// the program covers what lies below (the wall hatch under a window): 255
// and white, not the contrast colour, which would show black on white.
struct DxfColour {
  int aci = 7;
  int trueColour = -1;
  int rgb = 0;  // 0xRRGGBB also for black and white
};
DxfColour ToDxfColour(int32_t colour) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  if (colour < 0) return {};
  if ((colour & 0xFFFFFF) == 0) return {7, -1, 0};
  static const AciPalette palette;
  DxfColour out;
  long bestD = -1;
  for (int aci = 1; aci <= 255; ++aci) {
    if (aci == 7) continue;
    const int* p = palette.rgb[aci];
    const long d = (r - p[0]) * (r - p[0]) + (g - p[1]) * (g - p[1]) + (b - p[2]) * (b - p[2]);
    if (bestD < 0 || d < bestD) bestD = d, out.aci = aci;
  }
  out.trueColour = out.rgb = (r << 16) | (g << 8) | b;
  return out;
}

// The DXF line types of the exported line styles: each dashed or dotted
// style (with, for the styles whose dashes follow the pen, each pen width)
// once, its dashes in the drawing's millimetres as the sheet shows them.
class LineTypes {
 public:
  struct Type {
    int style;
    std::string name;
    std::vector<double> elements;  // dashes positive, gaps negative, dots 0
  };
  explicit LineTypes(std::vector<double> penWidths) : penWidths_(std::move(penWidths)) {}
  // The line type name for a style drawn with a pen; "CONTINUOUS" for solid
  // styles and for the patterns of figures, which DXF line types cannot hold.
  std::string NameFor(int style, int pen) {
    const auto key = std::make_pair(style, pen);
    const auto known = names_.find(key);
    if (known != names_.end()) return known->second;
    return names_[key] = NewNameFor(style, pen);
  }
  const std::vector<Type>& Types() const { return types_; }

 private:
  std::string NewNameFor(int style, int pen) {
    const int entry = DashEntryOfStyle(style);
    if (entry == 0) return "CONTINUOUS";
    const TDashEntry& dash = gDashTable[entry];
    if (!(dash.DashCount >= 0.5)) return "CONTINUOUS";
    const int count = static_cast<int>(std::lround(std::min(dash.DashCount, 12.0)));
    // The built-in patterns are multiples of the pen width (at least 0.1 mm).
    double factor = 1.0;
    if (entry < 10) {
      const double width =
          pen >= 1 && pen <= static_cast<int>(penWidths_.size()) ? penWidths_[pen - 1] : 0.0;
      factor = width >= 0.15 ? width : 0.1;
    }
    std::vector<double> elements;
    for (int k = 0; k < count; ++k) {
      double length = dash.Dashes[k] * factor;
      if (!(length > 0) || !std::isfinite(length)) length = 0;
      if (k % 2 == 1 && length == 0) continue;  // no gap
      elements.push_back(k % 2 == 0 ? length : -length);
    }
    double total = 0;
    for (double e : elements) total += std::fabs(e);
    if (total <= 0) return "CONTINUOUS";
    for (const Type& t : types_)
      if (t.elements == elements) return t.name;
    std::string name = "LINIENSTIL_" + std::to_string(style);
    const auto same = std::count_if(types_.begin(), types_.end(),
                                    [&](const Type& t) { return t.style == style; });
    if (same > 0) name += "_" + std::to_string(same + 1);
    types_.push_back({style, name, elements});
    return name;
  }
  std::vector<double> penWidths_;
  std::map<std::pair<int, int>, std::string> names_;
  std::vector<Type> types_;
};

class QzvSource {
 public:
  explicit QzvSource(std::string d) : d_(std::move(d)) {}
  bool AtEnd() const { return p_ >= d_.size(); }
  std::string Line() {
    if (AtEnd()) throw std::runtime_error("end");
    std::size_t e = d_.find('\n', p_);
    if (e == std::string::npos) e = d_.size();
    std::string s = d_.substr(p_, e - p_);
    p_ = e + 1;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (s.find('\0') != std::string::npos) throw std::invalid_argument("binary");
    return s;
  }
  long Int() {
    const std::string s = Line();
    std::size_t used = 0;
    const long v = std::stol(s, &used);
    if (used != s.size()) throw std::invalid_argument("int");
    return v;
  }
  double Real() { return StrToFloatAnySeparator(Line()); }

 private:
  std::string d_;
  std::size_t p_ = 0;
};

}  // namespace

namespace {

// The texts of the QZV file are Windows-1252, which is the code page the
// DXF file declares: they pass unchanged.
struct QzvEntity {
  // 'L' line, 'B' arc, 'F' point list, 'A' area, 'G' gradient area, 'T' text,
  // 'I' picture (v: two opposite corners, text: the picture file)
  char tag;
  std::vector<double> v;
  std::string text, font;  // 'A': text is the hatch name
  double h = 0, angle = 0;
  int layer = 1, sub = 0, pen = 1, style = 1;
  int alpha = 0;      // 'A': the fill's opacity 1..255, 0 opaque
  int align = 0;      // 'T': 1 centred, 2 right in a box of boxWidth
  double boxWidth = 0;
  int32_t colour = -1;
  int32_t second = -1;  // 'A': the border colour; 'G': the second colour
  int kind = 0;         // 'A': 1 with border; 'G': the gradient type
  explicit QzvEntity(char t) : tag(t) {}
};

struct QzvDrawing {
  double sheetHeight = 0;
  std::vector<double> penWidths;
  std::vector<std::string> layers;
  std::vector<double> layerScales;  // per layer, its scale (1:n as n)
  double drawingScale = 1;
  std::vector<std::vector<std::string>> subLayers;  // per layer, as numbered by "E"
  // Per layer whether it is shown, and per sub-layer (numbered as above).
  std::vector<bool> layerShown;
  std::vector<std::vector<bool>> subLayerShown;
  std::vector<QzvEntity> entities;
};

// A text's position (the top-left corner of its first line, y downward) as
// DXF places it, where the painter draws it: the start of line k's baseline,
// the lines of a flow text 1.1 font heights apart. Turned texts turn about
// that corner.
void ToBaseline(QzvEntity& e, int line) {
  const double a = e.angle * std::numbers::pi / 180.0;
  const double down = (DxfBaselineDepth(platform::Cp1252ToUtf8(e.font)) + line * 1.1 * 1.38) * e.h;
  e.v[0] += std::sin(a) * down;
  e.v[1] += std::cos(a) * down;
}

// The scale of a layer's objects (1:n as n): its own, else the drawing's.
double LayerScaleOf(const QzvDrawing& d, int layer) {
  const double s = layer >= 1 && layer <= static_cast<int>(d.layerScales.size())
                       ? d.layerScales[static_cast<std::size_t>(layer - 1)]
                       : d.drawingScale;
  return s > 0 && std::isfinite(s) ? s : (d.drawingScale > 0 ? d.drawingScale : 1.0);
}

// The DXF holds the drawing at its real size in millimetres: each entity's
// sheet millimetres times its layer's scale, about the sheet's lower-left
// corner (the DXF origin), so that another program measures a wall of
// 6.00 m as 6000 mm whatever scale the sheet shows it at.
void ToRealSize(QzvDrawing& d) {
  const double h = d.sheetHeight;
  for (QzvEntity& e : d.entities) {
    const double f = LayerScaleOf(d, e.layer);
    if (f == 1.0) continue;
    // Points: x grows from the left edge, y stays measured down from the
    // top, so that the writer's flip about the sheet height stays as it is.
    const std::size_t points = e.tag == 'B' ? 2 : e.v.size();
    for (std::size_t k = 0; k + 1 < points; k += 2) {
      e.v[k] *= f;
      e.v[k + 1] = h - (h - e.v[k + 1]) * f;
    }
    if (e.tag == 'B') e.v[2] *= f, e.v[3] *= f;
    e.h *= f;
    e.boxWidth *= f;
  }
}

// Reads the QZV file of a DXF export: 0, or the converter's error code.
int ReadQzvForDxf(const std::string& source, QzvDrawing& d) {
  std::ifstream f(source, std::ios::binary);
  if (!f) return 1;
  QzvSource in(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
  std::vector<QzvEntity>& ents = d.entities;
  try {
    if (in.Line() != "QZ") return 2;
    in.Line();
    in.Line();
    in.Int();
    d.sheetHeight = static_cast<double>(in.Int());
    in.Line();
    const long pens = in.Int() & 0xFF;
    for (long k = 0; k < pens; ++k) d.penWidths.push_back(in.Real());
    in.Line();
    in.Line();
    for (int l = 1; l <= 64; ++l) {
      const std::string name = in.Line();
      if (name.empty()) break;
      d.layers.push_back(name);
      d.subLayers.emplace_back();
      d.subLayerShown.emplace_back();
      d.layerShown.push_back(in.Line() != BoolToQzvText(false));
      d.layerScales.push_back(in.Real());
      in.Line();
      in.Line();
      for (int j = 1; j <= 64; ++j) {
        const std::string sub = in.Line();
        if (sub.empty()) break;
        d.subLayers.back().push_back(sub);
        const std::string flag = in.Line();
        d.subLayerShown.back().push_back(flag != BoolToQzvText(false));
        if (flag.empty()) break;  // an entry without its flag line at the list end
      }
    }
    while (in.Line() != "Bemassung") {
    }
    for (int k = 0; k < 5; ++k) in.Line();  // unit, its factor and three switches
    d.drawingScale = in.Real();
    while (in.Line() != "***Daten***") {
    }
    int layer = 1, sub = 0, pen = 1, style = 1;
    int32_t colour = -1;
    while (!in.AtEnd()) {
      const std::string tag = in.Line();
      if (tag == "Z") break;
      QzvEntity e(tag.empty() ? '\0' : tag[0]);
      e.layer = layer;
      e.sub = sub;
      e.colour = colour;
      e.pen = pen;
      e.style = style;
      auto reals = [&](int n) {
        for (int k = 0; k < n; ++k) e.v.push_back(in.Real());
      };
      auto count = [&] {
        const long n = in.Int();
        if (n < 0 || n > 32000) throw std::invalid_argument("points");
        return static_cast<int>(n);
      };
      if (tag == "C") {
        const long c = in.Int();
        if (c >= 0) colour = static_cast<int32_t>(c);  // negative values are hatch angles
        continue;
      }
      if (tag == "H") {
        layer = static_cast<int>(std::clamp(in.Int(), 1L, 64L));
        continue;
      }
      if (tag == "P") {
        pen = static_cast<int>(in.Int());
        continue;
      }
      if (tag == "S") {
        style = static_cast<int>(in.Int());
        continue;
      }
      if (tag == "E") {
        sub = static_cast<int>(std::clamp(in.Int(), 0L, 64L));
        continue;
      }
      if (tag == "L" || tag == "W" || tag == "O" || tag == "R") {
        e.tag = 'L';
        reals(4);
      } else if (tag == "B" || tag == "b") {
        e.tag = 'B';
        reals(7);
        if (tag == "b") in.Line(), in.Line(), in.Line();
      } else if (tag == "f") {
        // A filled area: the hatch name, the border flag and the border colour follow.
        e.tag = 'A';
        reals(2 * count());
        e.text = in.Line();
        // "Alpha" and the opacity: a half-transparent fill without hatch.
        if (e.text.rfind("Alpha", 0) == 0) {
          const std::string value = e.text.substr(5);
          e.text.clear();
          if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
            e.alpha = std::clamp(std::stoi(value.substr(0, 4)), 0, 255);
        }
        e.kind = in.Int() != 0 ? 1 : 0;
        e.second = static_cast<int32_t>(in.Int());
      } else if (tag == "F" || tag == "A" || tag == "a") {
        e.tag = 'F';
        reals(2 * count());
        if (tag == "a") in.Line(), in.Line(), in.Line();
      } else if (tag == "V") {
        // A gradient area: its outline, the gradient type and the two colours.
        e.tag = 'G';
        const int n = count();
        e.kind = static_cast<int>(in.Int());
        e.colour = static_cast<int32_t>(in.Int());
        e.second = static_cast<int32_t>(in.Int());
        reals(2 * n);
      } else if (tag == "K" || tag == "k") {
        reals(8);
        if (tag == "k") in.Line(), in.Line(), in.Line();
        // The Bézier curve as a polyline of 32 segments (file order: start, end, control 1, control
        // 2).
        const double x0 = e.v[0], y0 = e.v[1], x3 = e.v[2], y3 = e.v[3], x1 = e.v[4], y1 = e.v[5],
                     x2 = e.v[6], y2 = e.v[7];
        e.v.clear();
        e.tag = 'F';
        for (int k = 0; k <= 32; ++k) {
          const double t = k / 32.0, u = 1 - t;
          e.v.push_back(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3);
          e.v.push_back(u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
        }
      } else if (tag == "T") {
        e.tag = 'T';
        reals(2);
        e.h = in.Real();
        in.Real();
        e.angle = in.Real();
        for (int k = 0; k < 6; ++k) in.Line();
        e.text = in.Line();
        e.font = in.Line();
        ToBaseline(e, 0);
      } else if (tag == "D") {
        e.tag = 'T';
        reals(2);
        e.h = in.Real();
        e.boxWidth = std::fabs(in.Real());
        e.angle = in.Real();
        e.font = in.Line();
        e.align = static_cast<int>(in.Int());
        const long n = in.Int();
        if (n < 0 || n > 255) throw std::invalid_argument("lines");
        // Each line of the flow text one text.
        for (long k = 0; k < n; ++k) {
          QzvEntity t = e;
          t.text = in.Line();
          in.Line();
          ToBaseline(t, static_cast<int>(k));
          if (!t.text.empty()) ents.push_back(t);
        }
        continue;
      } else if (tag == "M") {
        // Dimensions reach the converter exploded; a plain "M" record is skipped.
        reals(8);
        in.Line();
        in.Line();
        in.Line();
        in.Line();
        for (int k = 0; k < 10; ++k) in.Line();
        continue;
      } else if (tag == "I") {
        e.tag = 'I';
        reals(4);
        e.text = in.Line();
      } else if (tag == "G") {
        for (int k = 0; k < 5; ++k) in.Line();
        continue;
      } else if (tag == "X") {
        in.Line();
        continue;
      } else {
        continue;
      }
      ents.push_back(std::move(e));
    }
  } catch (const std::exception&) {
    return 2;
  }
  // A drawing without objects (its export lists no layer) has the layer
  // "0", shown, as DXF always does.
  if (d.layers.empty()) {
    d.layers.push_back("0");
    d.layerShown.push_back(true);
    d.layerScales.push_back(0);
    d.subLayers.emplace_back();
    d.subLayerShown.emplace_back();
  }
  ToRealSize(d);
  return 0;
}

// The DXF file writer. dxflib writes the objects section without the owner
// of each object, which readers then repair or reject: the writer holds that
// section back and gives every object the dictionary that lists it as its
// owner (group 330 after the handle).
class DxfWriter : public DL_WriterA {
 public:
  // An AutoCAD 2000 file (AC1015), the version dxflib writes in full.
  explicit DxfWriter(const char* file) : DL_WriterA(file, DL_Codes::AC1015) {}
  void HoldObjects() { held_ = true; }
  // An entry of the root dictionary (the first dictionary of the held
  // objects) beside those dxflib writes.
  void ListInRootDictionary(const std::string& name, unsigned long handle) { rootEntries_.push_back({name, handle}); }
  void WriteHeldObjects() {
    held_ = false;
    const auto root = std::find_if(groups_.begin(), groups_.end(),
                                   [](const Group& g) { return g.gc == 0 && g.s == "DICTIONARY"; });
    if (root != groups_.end()) {
      auto end = std::find_if(root + 1, groups_.end(), [](const Group& g) { return g.gc == 0; });
      for (const auto& [name, handle] : rootEntries_) {
        end = groups_.insert(end, {3, 's', 0, 0, name}) + 1;
        end = groups_.insert(end, {350, 'h', static_cast<int>(handle), 0, {}}) + 1;
      }
    }
    std::map<std::string, std::string> owner;
    std::string type, handle;
    for (const Group& g : groups_) {
      if (g.gc == 0) type = g.s;
      if (g.gc == 5) handle = Text(g);
      if ((g.gc == 350 || g.gc == 360) && (type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT"))
        owner[Text(g)] = handle;
    }
    for (std::size_t k = 0; k < groups_.size(); ++k) {
      const Group& g = groups_[k];
      switch (g.kind) {
        case 'r':
          DL_WriterA::dxfReal(g.gc, g.real);
          break;
        case 'i':
          DL_WriterA::dxfInt(g.gc, g.integer);
          break;
        case 'h':
          DL_WriterA::dxfHex(g.gc, g.integer);
          break;
        default:
          DL_WriterA::dxfString(g.gc, g.s);
          break;
      }
      if (g.gc != 5 || (k + 1 < groups_.size() && groups_[k + 1].gc == 330)) continue;
      const auto o = owner.find(Text(g));
      if (o != owner.end()) DL_WriterA::dxfString(330, o->second);
    }
    groups_.clear();
  }
  void dxfReal(int gc, double value) const override {
    held_ ? groups_.push_back({gc, 'r', 0, value, {}}) : DL_WriterA::dxfReal(gc, value);
  }
  void dxfInt(int gc, int value) const override {
    held_ ? groups_.push_back({gc, 'i', value, 0, {}}) : DL_WriterA::dxfInt(gc, value);
  }
  void dxfHex(int gc, int value) const override {
    held_ ? groups_.push_back({gc, 'h', value, 0, {}}) : DL_WriterA::dxfHex(gc, value);
  }
  void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
  void dxfString(int gc, const std::string& value) const override {
    held_ ? groups_.push_back({gc, 's', 0, 0, value}) : DL_WriterA::dxfString(gc, value);
  }

 private:
  struct Group {
    int gc;
    char kind;  // 'r' real, 'i' integer, 'h' handle, 's' string
    int integer;
    double real;
    std::string s;
  };
  static std::string Text(const Group& g) {
    if (g.kind != 'h') return g.s;
    char b[16];
    std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(g.integer));
    return b;
  }
  mutable std::vector<Group> groups_;
  std::vector<std::pair<std::string, unsigned long>> rootEntries_;
  bool held_ = false;
};

// The DXF line weight (hundredths of a millimetre, one of the values DXF
// allows) nearest to a pen width in millimetres.
int DxfLineWeight(double millimetres) {
  static const int kWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  const double w = millimetres * 100.0;
  int best = kWeights[0];
  for (int k : kWeights)
    if (std::fabs(k - w) < std::fabs(best - w)) best = k;
  return best;
}

// A HATCH entity of one closed boundary (DXF coordinates): solid in the
// entity's colour, or a linear gradient from the entity's colour to the
// second colour at the angle (degrees) when gradient is set.
void WriteHatch(DL_WriterA& dw, const DL_Attributes& attr, const std::vector<double>& xy,
                bool gradient = false, const DxfColour& first = {}, const DxfColour& second = {},
                double angle = 0, int alpha = 0) {
  const int n = static_cast<int>(xy.size() / 2);
  if (n < 3) return;
  dw.entity("HATCH");
  dw.dxfString(100, "AcDbEntity");
  dw.entityAttributes(attr);
  // A half-transparent fill: its opacity (0 clear .. 255 opaque) as DXF's transparency.
  if (alpha > 0) dw.dxfInt(440, 0x02000000 | alpha);
  dw.dxfString(100, "AcDbHatch");
  dw.coord(10, 0, 0, 0);
  dw.dxfReal(210, 0);
  dw.dxfReal(220, 0);
  dw.dxfReal(230, 1);
  dw.dxfString(2, "SOLID");
  dw.dxfInt(70, 1);  // solid fill
  dw.dxfInt(71, 0);  // not associative
  dw.dxfInt(91, 1);  // one boundary path
  dw.dxfInt(92, 3);  // an outer polyline path
  dw.dxfInt(72, 0);  // no bulges
  dw.dxfInt(73, 1);  // closed
  dw.dxfInt(93, n);
  for (int k = 0; k < n; ++k) {
    dw.dxfReal(10, xy[2 * k]);
    dw.dxfReal(20, xy[2 * k + 1]);
  }
  dw.dxfInt(97, 0);
  dw.dxfInt(75, 1);  // the outermost area is filled
  dw.dxfInt(76, 1);
  dw.dxfInt(98, 0);
  if (!gradient) return;
  dw.dxfInt(450, 1);
  dw.dxfInt(451, 0);
  dw.dxfInt(452, 0);
  dw.dxfInt(453, 2);
  dw.dxfReal(460, angle * std::numbers::pi / 180.0);
  dw.dxfReal(461, 0);
  dw.dxfReal(462, 0);
  dw.dxfReal(463, 0);
  for (const DxfColour* c : {&first, &second}) {
    if (c == &second) dw.dxfReal(463, 1);
    dw.dxfInt(63, c->aci);
    dw.dxfInt(421, c->rgb);
  }
  dw.dxfString(470, "LINEAR");
}

}  // namespace

int AscToDxf(const std::string& source, const std::string& target, int, ImportReport* leftOut,
             const std::string& finalName) {
  QzvDrawing d;
  if (const int code = ReadQzvForDxf(source, d); code != 0) return code;
  const std::vector<std::string>& layers = d.layers;
  auto layerIndex = [&](int l) {
    return l >= 1 && l <= static_cast<int>(layers.size()) ? static_cast<std::size_t>(l - 1) : layers.size() - 1;
  };
  // Sub-layers stay apart. DXF has layers only: a layer whose objects lie
  // on a single sub-layer keeps its name, while one whose objects lie on
  // several sub-layers becomes one DXF layer per sub-layer, named
  // "<layer>-<sub-layer>" ("Wände-Tragend", "Wände-Nichttragend").
  std::vector<std::set<int>> subsUsed(layers.size());
  for (const QzvEntity& e : d.entities) subsUsed[layerIndex(e.layer)].insert(e.sub);
  auto entityLayer = [&](const QzvEntity& e) {
    const std::size_t l = layerIndex(e.layer);
    const std::vector<std::string>& subs = l < d.subLayers.size() ? d.subLayers[l] : std::vector<std::string>{};
    if (subsUsed[l].size() < 2 || e.sub < 1 || e.sub > static_cast<int>(subs.size())) return layers[l];
    return layers[l] + "-" + subs[static_cast<std::size_t>(e.sub - 1)];
  };
  // A DXF layer is off when its layer is hidden, or the sub-layer it
  // stands for (or, for a layer of one sub-layer in use, that one).
  const auto subShown = [&](std::size_t l, int sub) {
    const std::vector<bool>& shown = d.subLayerShown[l];
    return sub < 1 || sub > static_cast<int>(shown.size()) || shown[static_cast<std::size_t>(sub - 1)];
  };
  std::vector<std::string> layerTable;
  std::set<std::string> layersOff;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    if (subsUsed[l].size() < 2) {
      layerTable.push_back(layers[l]);
      if (!d.layerShown[l] || (subsUsed[l].size() == 1 && !subShown(l, *subsUsed[l].begin())))
        layersOff.insert(layers[l]);
      continue;
    }
    for (const int sub : subsUsed[l]) {
      QzvEntity probe('L');
      probe.layer = static_cast<int>(l + 1);
      probe.sub = sub;
      layerTable.push_back(entityLayer(probe));
      if (!d.layerShown[l] || !subShown(l, sub)) layersOff.insert(layerTable.back());
    }
  }

  // The line types in use, from the entities' styles and pens; the border of
  // a filled area takes the style without its sign.
  LineTypes types(d.penWidths);
  std::vector<std::string> typeOf;
  for (const QzvEntity& e : d.entities) {
    int style = e.style;
    if (e.tag == 'A') style = style < -1 && style != -101 ? -style : 1;
    typeOf.push_back(e.tag == 'T' || e.tag == 'G' || e.tag == 'I' ? "CONTINUOUS" : types.NameFor(style, e.pen));
  }

  DL_Dxf dxf;
  const auto dw = std::make_unique<DxfWriter>(target.c_str());
  if (dw->openFailed()) return 3;
  dxf.writeHeader(*dw);
  // The texts and names are Windows-1252, as in the QZV file.
  dw->dxfString(9, "$DWGCODEPAGE");
  dw->dxfString(3, "ANSI_1252");
  // Real sizes in millimetres, and the scale the sheet shows them at (as
  // the dimension scale, by which other programs size what they add).
  dw->dxfString(9, "$INSUNITS");
  dw->dxfInt(70, 4);
  dw->dxfString(9, "$MEASUREMENT");
  dw->dxfInt(70, 1);
  dw->dxfString(9, "$DIMSCALE");
  dw->dxfReal(40, d.drawingScale > 0 ? d.drawingScale : 1.0);
  dw->sectionEnd();
  dw->sectionTables();
  dxf.writeVPort(*dw);
  dw->tableLinetypes(3 + static_cast<int>(types.Types().size()));
  dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
  dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
  dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
  for (const LineTypes::Type& t : types.Types()) {
    double total = 0;
    for (double e : t.elements) total += std::fabs(e);
    dw->tableLinetypeEntry();
    dw->dxfString(2, t.name);
    dw->dxfInt(70, 0);
    dw->dxfString(3, "");
    dw->dxfInt(72, 65);
    dw->dxfInt(73, static_cast<int>(t.elements.size()));
    dw->dxfReal(40, total);
    for (double e : t.elements) {
      dw->dxfReal(49, e);
      dw->dxfInt(74, 0);
    }
  }
  dw->tableEnd();
  // Each name once: DXF layer names do not tell case apart.
  // A layer that is off has its colour negative.
  std::vector<std::pair<std::string, bool>> written;
  for (const std::string& l : layerTable) {
    const std::string name = platform::Cp1252ToUtf8(l);
    if (std::none_of(written.begin(), written.end(),
                     [&](const auto& w) { return platform::SameTextNoCase(w.first, name); }))
      written.emplace_back(name, layersOff.count(l) > 0);
  }
  if (std::none_of(written.begin(), written.end(), [](const auto& w) { return w.first == "0"; }))
    written.insert(written.begin(), {"0", false});
  dw->tableLayers(static_cast<int>(written.size()));
  for (const auto& [l, off] : written)
    dxf.writeLayer(*dw, DL_LayerData(platform::Utf8ToCp1252(l), 0),
                   DL_Attributes("", off ? -7 : 7, -1, 100, "CONTINUOUS"));
  dw->tableEnd();
  dw->tableStyle(1);
  // The texts' style under the name DXF gives it: dxflib takes that style's
  // handle for the dimension style's text style (group 340), and leaves
  // that reference unset for any other name.
  dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw->tableEnd();
  dxf.writeView(*dw);
  dxf.writeUcs(*dw);
  dw->tableAppid(1);
  dxf.writeAppid(*dw, "ACAD");
  dw->tableEnd();
  dxf.writeDimStyle(*dw, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(*dw);
  dw->tableEnd();
  dw->sectionEnd();
  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Model_Space");
  dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Paper_Space");
  dxf.writeBlock(*dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(*dw, "*Paper_Space0");
  dw->sectionEnd();
  dw->sectionEntities();
  const double sheetH = d.sheetHeight;
  const auto Y = [&](double y) { return sheetH - y; };
  // A drawing has few colours: each one's index is searched once.
  std::unordered_map<int32_t, DxfColour> colours;
  // Every entity with the line weight of its pen.
  auto attributes = [&](const QzvEntity& e, int32_t colour, const std::string& type) {
    auto known = colours.find(colour);
    if (known == colours.end()) known = colours.emplace(colour, ToDxfColour(colour)).first;
    const DxfColour& c = known->second;
    const int weight = e.pen >= 1 && e.pen <= static_cast<int>(d.penWidths.size())
                           ? DxfLineWeight(d.penWidths[static_cast<std::size_t>(e.pen - 1)])
                           : -1;
    DL_Attributes a(entityLayer(e), c.aci, c.trueColour, weight, type);
    // Dashes are given in sheet millimetres: at real size they grow by the scale.
    a.setLinetypeScale(LayerScaleOf(d, e.layer));
    return a;
  };
  auto polyline = [&](const std::vector<double>& v, const DL_Attributes& attr) {
    const int n = static_cast<int>(v.size() / 2);
    if (n < 2) return;
    dxf.writePolyline(*dw, DL_PolylineData(n, 0, 0, 0), attr);
    for (int k = 0; k < n; ++k)
      dxf.writeVertex(*dw, DL_VertexData(v[2 * k], Y(v[2 * k + 1]), 0, 0));
    dxf.writePolylineEnd(*dw);
  };
  auto flipped = [&](const std::vector<double>& v) {
    std::vector<double> out(v);
    for (std::size_t k = 1; k < out.size(); k += 2) out[k] = Y(out[k]);
    return out;
  };
  // Pictures lie beside the DXF file as "<name>_Bild<n>" with the
  // extension of their file, and the file names them without folder, so
  // that the two travel together. Each is an IMAGE whose IMAGEDEF the
  // objects section lists in the dictionary ACAD_IMAGE_DICT.
  struct ImageDef {
    unsigned long handle;
    std::string file;
    QSize size;
  };
  std::vector<ImageDef> images;
  const QFileInfo targetInfo(QString::fromStdString(finalName.empty() ? target : finalName));
  auto Picture = [&](const QzvEntity& e, const DL_Attributes& attr) {
    const QString picture = QString::fromStdString(platform::Cp1252ToUtf8(e.text));
    const QString name = targetInfo.completeBaseName() + "_Bild" + QString::number(images.size() + 1) + "." +
                         QFileInfo(picture).suffix();
    const QString path = targetInfo.dir().filePath(name);
    // Read as the format its name says; the picture tells its size and
    // whether it has transparency.
    const QImage read = platform::ReadPictureFile(picture.toStdString()).picture;
    const QSize size = read.size();
    // The copy replaces a picture of an earlier export only when it is whole.
    QFile original(picture);
    const QByteArray bytes = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    if (size.isEmpty() || bytes.isEmpty() ||
        !platform::WriteFileSafely(path.toStdString(),
                                   std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
      if (leftOut) leftOut->Skip("Bild", "Bilder");
      return;
    }
    // Corner 1 is the picture's top-left, corner 2 the opposite one (either
    // may lie left or above of the other for a mirrored picture); DXF
    // places a picture by its lower-left corner and the steps of one pixel
    // along its rows and up its columns.
    const double x1 = e.v[0], y1 = e.v[1], x2 = e.v[2], y2 = e.v[3];
    dw->entity("IMAGE");
    dw->dxfString(100, "AcDbEntity");
    dw->entityAttributes(attr);
    dw->dxfString(100, "AcDbRasterImage");
    dw->dxfInt(90, 0);
    dw->coord(10, x1, Y(y2), 0);
    dw->coord(11, (x2 - x1) / size.width(), 0, 0);
    dw->coord(12, 0, (y2 - y1) / size.height(), 0);
    dw->dxfReal(13, size.width());
    dw->dxfReal(23, size.height());
    const unsigned long handle = dw->handle(340);
    // Shown, also turned; with a transparent background where the picture has one.
    dw->dxfInt(70, 3 | (read.hasAlphaChannel() ? 8 : 0));
    dw->dxfInt(280, 0);
    dw->dxfInt(281, 50);
    dw->dxfInt(282, 50);
    dw->dxfInt(283, 0);
    images.push_back({handle, platform::Utf8ToCp1252(name.toStdString()), size});
  };
  for (std::size_t index = 0; index < d.entities.size(); ++index) {
    const QzvEntity& e = d.entities[index];
    const DL_Attributes attr = attributes(e, e.colour, typeOf[index]);
    switch (e.tag) {
      case 'L':
        dxf.writeLine(*dw, DL_LineData(e.v[0], Y(e.v[1]), 0, e.v[2], Y(e.v[3]), 0), attr);
        break;
      case 'B': {
        const double cx = e.v[0], cy = Y(e.v[1]), r1 = e.v[2], r2 = e.v[3];
        double a1 = e.v[4], a2 = e.v[5];
        const double rot = e.v[6];
        if (std::fabs(r1 - r2) < 1e-5) {
          if (a2 == 0) a2 = 360;
          if ((a1 == 0 && a2 == 360) || std::fabs(a2 - a1) >= 360)
            dxf.writeCircle(*dw, DL_CircleData(cx, cy, 0, r1), attr);
          else
            dxf.writeArc(*dw, DL_ArcData(cx, cy, 0, r1, a1 + rot, a2 + rot), attr);
          break;
        }
        // An ellipse or elliptic arc as a polyline of 64 segments.
        if (a2 <= a1) a2 += 360;
        std::vector<double> pts;
        const double ra = rot * std::numbers::pi / 180.0;
        for (int k = 0; k <= 64; ++k) {
          const double t = (a1 + (a2 - a1) * k / 64.0) * std::numbers::pi / 180.0;
          const double ex = r1 * std::cos(t), ey = r2 * std::sin(t);
          pts.push_back(cx + ex * std::cos(ra) - ey * std::sin(ra));
          pts.push_back(Y(cy + ex * std::sin(ra) + ey * std::cos(ra)));
        }
        polyline(pts, attr);
        break;
      }
      case 'F':
        polyline(e.v, attr);
        break;
      case 'A':
        // Filled in the object's colour unless hatched (the hatch lines
        // follow as lines), then the border in the border colour.
        if (e.text.empty())
          WriteHatch(*dw, attributes(e, e.colour, "CONTINUOUS"), flipped(e.v), false, {}, {}, 0, e.alpha);
        if (e.kind == 1) polyline(e.v, attributes(e, e.second, typeOf[index]));
        break;
      case 'G': {
        // A linear gradient runs across the parallelogram from the edge
        // through its first corner to the opposite edge (corners 2 and 3).
        const std::vector<double> xy = flipped(e.v);
        if (e.kind == 1 && xy.size() >= 6) {
          const double ex = xy[4] - xy[2], ey = xy[5] - xy[3];
          const double len2 = ex * ex + ey * ey;
          const double t = len2 > 0 ? ((xy[0] - xy[2]) * ex + (xy[1] - xy[3]) * ey) / len2 : 0;
          const double fx = xy[2] + t * ex, fy = xy[3] + t * ey;
          const double angle = std::atan2(fy - xy[1], fx - xy[0]) * 180.0 / std::numbers::pi;
          WriteHatch(*dw, attr, xy, true, ToDxfColour(e.colour), ToDxfColour(e.second), angle);
        } else {
          WriteHatch(*dw, attr, xy);
        }
        break;
      }
      case 'T': {
        if (e.text.empty()) break;
        // A centred or right-aligned line is placed by the middle or the end
        // of its box on the baseline, which the reading program keeps
        // whatever its fonts measure.
        const int justify = e.align == 1 || e.align == 2 ? e.align : 0;
        const double a = e.angle * std::numbers::pi / 180.0, along = justify / 2.0 * e.boxWidth;
        const double ax = e.v[0] + std::cos(a) * along, ay = e.v[1] - std::sin(a) * along;
        dxf.writeText(*dw,
                      DL_TextData(e.v[0], Y(e.v[1]), 0, ax, Y(ay), 0, e.h > 0 ? e.h : 2.5, 1.0, 0,
                                  justify, 0, e.text, "Standard", a),
                      attr);
        break;
      }
      case 'I':
        Picture(e, attr);
        break;
      default:
        break;
    }
  }
  dw->sectionEnd();
  dw->HoldObjects();
  dxf.writeObjects(*dw);
  if (!images.empty()) {
    dw->dxfString(0, "DICTIONARY");
    const unsigned long dictionary = dw->handle();
    dw->dxfString(100, "AcDbDictionary");
    dw->dxfInt(281, 1);
    for (const ImageDef& image : images) {
      dw->dxfString(3, QFileInfo(QString::fromStdString(image.file)).completeBaseName().toStdString());
      dw->dxfHex(350, static_cast<int>(image.handle));
    }
    dw->ListInRootDictionary("ACAD_IMAGE_DICT", dictionary);
    for (const ImageDef& image : images) {
      dw->dxfString(0, "IMAGEDEF");
      dw->dxfHex(5, static_cast<int>(image.handle));
      dw->dxfString(100, "AcDbRasterImageDef");
      dw->dxfInt(90, 0);
      dw->dxfString(1, image.file);
      dw->dxfReal(10, image.size.width());
      dw->dxfReal(20, image.size.height());
      dw->dxfReal(11, 1.0);
      dw->dxfReal(21, 1.0);
      dw->dxfInt(280, 1);
      dw->dxfInt(281, 0);
    }
  }
  dxf.writeObjectsEnd(*dw);
  dw->WriteHeldObjects();
  dw->dxfEOF();
  dw->close();
  return 0;
}

bool ConvertDxfToQzv(const std::string& dxfFile, const std::string& qzvFile) {
  return DxfToAsc(dxfFile, qzvFile, 0);
}

bool ConvertWmfToQzv(const std::string& wmfFile, const std::string& qzvFile, ImportReport* leftOut,
                     std::string* note) {
  return WmfToAsc(wmfFile, qzvFile, 0, leftOut, note);
}

int ConvertQzvToDxf(const std::string& qzvFile, const std::string& dxfFile, ImportReport* leftOut,
                    const std::string& finalName) {
  int code = 0;
  try {
    code = AscToDxf(qzvFile, dxfFile, 0, leftOut, finalName);
  } catch (const std::exception&) {
    platform::ShowMessage(platform::MsgType::Warning, "DXF-Export-Error ");
    return -1;
  }
  if (code != 0) platform::ShowMessage(platform::MsgType::Warning, "DXF-Export-Error " + std::to_string(code));
  return code;
}

namespace {

// A file name in the temporary folder for an intermediate file (QZV unless
// another extension is given); removed when the object goes.
class TempQzv {
 public:
  explicit TempQzv(const char* extension = ".QZV") {
    file_.setFileTemplate(QDir::tempPath() + "/kelvora_XXXXXX" + extension);
    if (file_.open()) {
      name_ = file_.fileName().toStdString();
      file_.close();
    }
  }
  const std::string& Name() const { return name_; }
  bool Valid() const { return !name_.empty(); }

 private:
  QTemporaryFile file_;
  std::string name_;
};

}  // namespace

bool ExportQzv(const std::string& qzvFile, TQzvScope scope) {
  return WriteQzvTextFile(qzvFile, scope);
}

bool ExportDxf(const std::string& dxfFile, TQzvScope scope) {
  TempQzv temp;
  if (!temp.Valid()) {
    platform::ShowMessage(platform::MsgType::Warning, "DXF-Export-Error ");
    return false;
  }
  gDxfExportMode = 1;
  const bool written = WriteQzvTextFile(temp.Name(), scope);
  gDxfExportMode = 0;
  if (!written) return false;
  Host().SetStatusText("Konverter aktiv, bitte warten.");
  Host().ShowWaitCursor(true);
  // The converter writes beside, in the temporary folder; the DXF file takes
  // the chosen name only as a whole. Its pictures go beside the chosen name.
  ImportReport leftOut;
  TempQzv converted(".DXF");
  const int code = converted.Valid() ? ConvertQzvToDxf(temp.Name(), converted.Name(), &leftOut, dxfFile) : -1;
  Host().ShowWaitCursor(false);
  Host().SetStatusText("");
  // The pictures the writer put beside the temporary file have been copied.
  const std::string base = temp.Name().substr(0, temp.Name().size() - 4) + "qzv_";
  for (int n = 0; QFile::remove(QString::fromStdString(base + std::to_string(n) + ".png")); ++n) {
  }
  if (code != 0) return false;
  QFile result(QString::fromStdString(converted.Name()));
  if (!result.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = result.readAll();
  // The converter's writer does not tell when the temporary folder ran full:
  // a DXF file that lacks its end mark was cut, and replaces nothing.
  if (!bytes.endsWith("\nEOF\n")) {
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei \"" + dxfFile +
                              "\" konnte nicht gespeichert werden: Die Umwandlung ins DXF-Format brach ab, der "
                              "Ordner für temporäre Dateien ist voll oder nicht beschreibbar.");
    return false;
  }
  if (!platform::WriteFileOrReport(dxfFile, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
    return false;
  if (!leftOut.Empty()) platform::ShowMessage(platform::MsgType::Warning, leftOut.Text());
  return true;
}

void ImportQzv(const std::string& qzvFile, bool insert) {
  gImportRunning = insert ? 1 : 0;
  gImportFileName = QFileInfo(QString::fromStdString(qzvFile)).fileName().toStdString();
  ReadQzvTextFile(qzvFile);
  gImportRunning = 0;
}

namespace {

// Converts a foreign file into a temporary QZV file and reads that; a file
// the converter cannot read leaves the drawing as it was.
void ImportConverted(const std::string& file, bool insert, bool wmf) {
  ImportReport report;
  TempQzv temp;
  gLoadFailed = 0;
  Host().SetStatusText("Konverter aktiv, bitte warten.");
  Host().ShowWaitCursor(true);
  std::string note, error;
  std::vector<DimensionNumberFormat> formats;
  const bool converted = temp.Valid() && (wmf ? ConvertWmfToQzv(file, temp.Name(), &report, &note)
                                              : DxfToQzv(file, temp.Name(), report, note, error,
                                                         insert ? gDrawingScale : 0.0, &formats));
  if (!converted && error.empty()) error = note;
  Host().ShowWaitCursor(false);
  Host().SetStatusText("");
  if (!converted) {
    gLoadFailed = 1;
    platform::ShowMessage(platform::MsgType::Error,
                          !error.empty() ? error
                                         : std::string(wmf ? "Die WMF-Datei " : "Die DXF-Datei ") +
                                               file + " kann nicht gelesen werden.");
    return;
  }
  (wmf ? gWmfImportMode : gDxfImportMode) = 1;
  gImportRunning = insert ? 1 : 0;
  gImportFileName = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
  DropUndoneSteps();
  const int32_t before = gObjectCount;
  ReadQzvTextFile(temp.Name(), file);
  // QZV has no word for how a spline runs: every spline of a DXF file runs
  // through its points (its fit points, or points of its true curve).
  if (!wmf)
    for (int32_t i = before + 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindSpline) SetSplineMode(i, 1);
  // Nor for a dimension's number format: the dimensions take the file's, in
  // the order they were written, as long as each arrived.
  std::vector<int32_t> dimensions;
  for (int32_t i = before + 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindDimension) dimensions.push_back(i);
  if (dimensions.size() == formats.size())
    for (std::size_t k = 0; k < dimensions.size(); ++k) {
      TDimensionStyle& style = gDimensionPool[gRecordIndex[static_cast<std::size_t>(dimensions[k])]].Style;
      if (formats[k].noTrailingZeros >= 0) style.NoTrailingZeros = static_cast<uint8_t>(formats[k].noTrailingZeros);
      if (formats[k].degreeSign) style.DegreeSign = 1;
      NoteObjectGeometryChanged(dimensions[k]);
    }
  gImportRunning = 0;
  gDxfImportMode = 0;
  gWmfImportMode = 0;
  ShowImportReport(note, report);
}

}  // namespace

void ImportDxf(const std::string& dxfFile, bool insert) { ImportConverted(dxfFile, insert, false); }

void ImportWmf(const std::string& wmfFile, bool insert) { ImportConverted(wmfFile, insert, true); }

bool ImportCad(const std::string& file) {
  // The import's step would drop the undone steps' entries after the count.
  DropUndoneSteps();
  const int32_t before = gObjectCount;
  ImportCadFile(file);
  gBusy = 0;
  gImportRunning = 0;
  if (gImportLayer >= 1 && gImportLayer <= 64 && gObjectCount > before) gCurrentLayer = gImportLayer;
  const bool added = gObjectCount > before;
  if (added) {
    DeselectAll();
    for (int l = gCurrentLayer; l <= 64 && !gLayerNames[l].empty(); ++l) SelectLayerObjects(static_cast<uint8_t>(l), 0);
    ComputeSelectionExtents();
    ComputeSelectionExtentsQuiet();
    gSelectionPresent = 1;
    ShowImportAdjustment(gCadUnitMillimetres);
    if (gImportScaleFactor != 0.0 && gImportScaleFactor != 1.0) {
      ScaleSelection(gImportScaleFactor, gImportScaleFactor);
      ComputeSelectionExtentsQuiet();
    }
    MoveSelection(gSheetLeft - gSelectionMinX, gSheetTop + gSheetHeight - gSelectionMaxY);
    ComputeSelectionExtentsQuiet();
    SelectionChanged();
  }
  Host().ebenenanzeige();
  gBusy = 0;
  return added;
}
