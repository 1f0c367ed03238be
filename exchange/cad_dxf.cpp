// The DXF reader of the CAD import component, on dxflib.
#include <dxflib/dl_codes.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "exchange/cadimage.h"
#include "exchange/dxfcheck.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class CadDxfCollector : public DL_CreationAdapter {
 public:
  explicit CadDxfCollector(TCadImage& image) : image_(image) {
    image_.layouts_.push_back({"Model", {}});
  }

  void addLayer(const DL_LayerData& d) override {
    TCadLayer l;
    l.name = d.name;
    l.colour = ColourOf(attributes.getColor(), attributes.getColor24());
    if (l.colour == kCadNoColour) l.colour = 0;
    l.lineType = attributes.getLinetype();
    const int w = attributes.getWidth();
    l.lineWeight = w >= 0 ? w / 100.0 : 0.25;
    image_.layers_[d.name] = l;
  }
  // The reader hands over a line type's dashes while it reads the entry and
  // the entry itself at its end, so the dashes met before a name belong to
  // that name. Should a name come first instead, its dashes follow it: the
  // entry's dash count tells which of the two happened.
  void addLinetype(const DL_LinetypeData& d) override {
    lineType_ = Upper(d.name);
    std::vector<double>& pattern = image_.lineTypes_[lineType_];
    if (d.numberOfDashes > 0 && pendingDashes_.size() == static_cast<std::size_t>(d.numberOfDashes)) {
      pattern = std::move(pendingDashes_);
      dashesWanted_ = 0;
    } else {
      pattern.clear();
      dashesWanted_ = std::max(d.numberOfDashes, 0);
    }
    pendingDashes_.clear();
  }
  void addLinetypeDash(double length) override {
    if (dashesWanted_ > 0 && !lineType_.empty()) {
      image_.lineTypes_[lineType_].push_back(length);
      --dashesWanted_;
    } else {
      pendingDashes_.push_back(length);
    }
  }
  void addBlock(const DL_BlockData& d) override {
    block_ = d.name;
    TCadBlock& b = image_.blocks_[d.name];
    b.base = {d.bpx, d.bpy, d.bpz};
    b.entities.clear();
  }
  void endBlock() override { block_.clear(); }
  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$PDMODE") image_.pdmode_ = value;
  }

  void addPoint(const DL_PointData& d) override { Add(kCadPoint).points = {{d.x, d.y, d.z}}; }
  void addLine(const DL_LineData& d) override {
    Add(kCadLine).points = {{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}};
  }
  void addArc(const DL_ArcData& d) override {
    TCadEntity& e = Add(kCadArc);
    e.points = {{d.cx, d.cy, d.cz}};
    TCadEntityDetail& more = e.Detail();
    more.radius = d.radius;
    more.startAngle = d.angle1;
    more.endAngle = d.angle2;
  }
  void addCircle(const DL_CircleData& d) override {
    TCadEntity& e = Add(kCadCircle);
    e.points = {{d.cx, d.cy, d.cz}};
    e.Detail().radius = d.radius;
  }
  void addEllipse(const DL_EllipseData& d) override {
    TCadEntity& e = Add(kCadEllipse);
    e.points = {{d.cx, d.cy, d.cz}};
    TCadEntityDetail& more = e.Detail();
    more.radius = std::hypot(d.mx, d.my);
    more.axisAngle = std::atan2(d.my, d.mx) * 180.0 / kPi;
    more.ratio = d.ratio;
    more.startAngle = d.angle1 * 180.0 / kPi;
    more.endAngle = d.angle2 * 180.0 / kPi;
  }
  void addPolyline(const DL_PolylineData& d) override {
    TCadEntity& e = Add(kCadPolyline);
    e.flags = d.flags;
    open_ = kCadPolyline;
  }
  void addVertex(const DL_VertexData& d) override {
    if (open_ == kCadPolyline) Last().Detail().vertices.push_back({d.x, d.y, d.z, d.bulge});
  }
  void addSpline(const DL_SplineData& d) override {
    TCadEntity& e = Add(kCadSpline);
    e.flags = d.flags;
    open_ = kCadSpline;
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (open_ == kCadSpline && !Last().fitPoints) Last().points.push_back({d.x, d.y, d.z});
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (open_ != kCadSpline) return;
    TCadEntity& e = Last();
    // Fit points take the place of the control points.
    if (!e.fitPoints) e.points.clear();
    e.fitPoints = true;
    e.points.push_back({d.x, d.y, d.z});
  }
  void addLeader(const DL_LeaderData&) override {
    Add(kCadLeader);
    open_ = kCadLeader;
  }
  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    if (open_ == kCadLeader) Last().points.push_back({d.x, d.y, d.z});
  }
  void addInsert(const DL_InsertData& d) override {
    // Arrays of inserts: one insert per cell.
    const int cols = std::max(1, std::min(d.cols, 1000)), rows = std::max(1, std::min(d.rows, 1000));
    const double a = d.angle * kPi / 180.0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        TCadEntity& e = Add(kCadInsert);
        const double ox = c * d.colSp, oy = r * d.rowSp;
        e.points = {{d.ipx + ox * std::cos(a) - oy * std::sin(a), d.ipy + ox * std::sin(a) + oy * std::cos(a), d.ipz}};
        TCadEntityDetail& more = e.Detail();
        more.text = d.name;
        more.scaleX = d.sx;
        more.scaleY = d.sy;
        more.rotation = d.angle;
      }
  }
  void addTrace(const DL_TraceData& d) override { Corners(Add(kCadTrace), d.x, d.y, d.z); }
  void addSolid(const DL_SolidData& d) override { Corners(Add(kCadSolid), d.x, d.y, d.z); }
  void add3dFace(const DL_3dFaceData& d) override { Corners(Add(kCad3dFace), d.x, d.y, d.z); }
  void addText(const DL_TextData& d) override { Text(Add(kCadText), d); }
  void addAttribute(const DL_AttributeData& d) override { Text(Add(kCadAttrib), d); }
  void addMText(const DL_MTextData& d) override {
    TCadEntity& e = Add(kCadMText);
    e.points = {{d.ipx, d.ipy, d.ipz}};
    TCadEntityDetail& more = e.Detail();
    more.height = d.height;
    more.rotation = d.angle * 180.0 / kPi;
    more.text = d.text;
  }
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { Add(kCadDimension); }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { Add(kCadDimension); }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { Add(kCadDimension); }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { Add(kCadDimension); }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { Add(kCadDimension); }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { Add(kCadDimension); }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { Add(kCadDimension); }
  void addHatch(const DL_HatchData&) override { Add(kCadHatch); }
  void endEntity() override { open_ = 0; }
  void endSequence() override { open_ = 0; }

 private:
  TCadImage& image_;
  std::string block_, lineType_;
  std::vector<double> pendingDashes_;  // dashes read before the name of their line type
  int dashesWanted_ = 0;               // dashes still to come after a name
  int open_ = 0;
  TCadEntityList* last_ = nullptr;
  // The last layer and line type as read and as kept: entities in runs on
  // one layer with one line type are the rule.
  std::string layerRead_, lineTypeRead_;
  TCadName layer_, lineTypeName_;

  static int32_t ColourOf(int aci, int rgb) {
    if (rgb >= 0) return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return CadColourOfAci(aci);
  }

  TCadEntity& Last() { return last_->back(); }

  TCadEntity& Add(int kind) {
    open_ = 0;
    TCadEntityList* list;
    if (!block_.empty()) {
      list = &image_.blocks_[block_].entities;
    } else if (attributes.isInPaperSpace()) {
      if (image_.layouts_.size() < 2) image_.layouts_.push_back({"Layout1", {}});
      list = &image_.layouts_[1].entities;
    } else {
      list = &image_.layouts_[0].entities;
    }
    last_ = list;
    TCadEntity& e = list->emplace_back();
    e.kind = kind;
    const std::string& layer = attributes.getLayer();
    if (layer != layerRead_ || layer_.empty()) {
      layerRead_ = layer;
      layer_ = layer;
    }
    e.layer = layer_;
    const int aci = attributes.getColor();
    if (attributes.getColor24() >= 0 && aci != 0 && aci != 256) {
      e.colourBy = TCadBy::Own;
      e.colour = ColourOf(aci, attributes.getColor24());
    } else if (aci == 256) {
      e.colourBy = TCadBy::Layer;
    } else if (aci == 0) {
      e.colourBy = TCadBy::Block;
    } else {
      e.colourBy = TCadBy::Own;
      e.colour = ColourOf(aci, -1);
    }
    const std::string lt = Upper(attributes.getLinetype());
    e.lineTypeBy = lt == "BYLAYER" || lt.empty() ? TCadBy::Layer : lt == "BYBLOCK" ? TCadBy::Block : TCadBy::Own;
    if (lt != lineTypeRead_ || lineTypeName_.empty()) {
      lineTypeRead_ = lt;
      lineTypeName_ = lt;
    }
    e.lineType = lineTypeName_;
    const int w = attributes.getWidth();
    e.weightBy = w == -1 ? TCadBy::Layer : w == -2 ? TCadBy::Block : TCadBy::Own;
    e.lineWeight = w >= 0 ? w / 100.0 : 0.25;
    if (DL_Extrusion* x = getExtrusion()) {
      const double* dir = x->getDirection();
      // The drawing plane's own direction is every entity's default.
      if (dir && !(dir[0] == 0 && dir[1] == 0 && dir[2] == 1)) e.Detail().extrusion = {dir[0], dir[1], dir[2]};
    }
    return e;
  }

  static void Corners(TCadEntity& e, const double* x, const double* y, const double* z) {
    for (int k = 0; k < 4; ++k) e.points.push_back({x[k], y[k], z[k]});
  }

  static void Text(TCadEntity& e, const DL_TextData& d) {
    e.points = {{d.ipx, d.ipy, d.ipz}};
    TCadEntityDetail& more = e.Detail();
    more.height = d.height;
    more.rotation = d.angle * 180.0 / kPi;
    more.text = d.text;
  }
};

}  // namespace

int32_t CadColourOfAci(int aci) {
  if (aci < 0) aci = -aci;  // a layer that is off keeps its colour
  if (aci < 1 || aci > 255) return kCadNoColour;
  // White (7) is drawn black on the white sheet.
  if (aci == 7) return 0;
  const auto c = [&](int k) { return static_cast<int32_t>(std::lround(dxfColors[aci][k] * 255.0)); };
  return c(0) | (c(1) << 8) | (c(2) << 16);
}

void ReadCadDxf(TCadImage& image, const std::string& path) {
  std::string why;
  bool readable = false;
  if (!DxfFileIsSound(path, why, readable)) {
    if (!readable) throw TCadError("Die Datei " + path + " kann nicht geöffnet werden.");
    throw TCadError("Die DXF-Datei " + path + " ist fehlerhaft (" + why + ").");
  }
  CadDxfCollector c(image);
  DL_Dxf dxf;
  bool ok = false;
  try {
    ok = dxf.in(path, &c);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) throw TCadError("Die DXF-Datei " + path + " kann nicht gelesen werden.");
}
