// The DXF reader of the CAD import component, on dxflib.
#include <dxflib/dl_codes.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include <numbers>

#include "exchange/cadimage.h"
#include "exchange/dxfcheck.h"
#include "exchange/dxfocs.h"
#include "exchange/dxfspline.h"
#include "platform/imagefiles.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The picture an image names, beside the drawing: the name as it stands when
// it is relative, else its last part (a path of the drawing's own machine).
std::string ImageBeside(const std::string& drawing, const std::string& file) {
  const QDir folder = QFileInfo(QString::fromStdString(drawing)).absoluteDir();
  QString name = QString::fromStdString(file);
  name.replace('\\', '/');
  const QString candidates[] = {name, name.section('/', -1)};
  for (const QString& c : candidates) {
    if (c.isEmpty() || QDir::isAbsolutePath(c) || c.contains(':')) continue;
    const QFileInfo f(folder.filePath(c));
    if (f.isFile()) return f.absoluteFilePath().toStdString();
  }
  return {};
}

class CadDxfCollector : public DxfEntityReader {
 public:
  explicit CadDxfCollector(TCadImage& image)
      : DxfEntityReader({"LINE",       "POINT",  "ARC",       "CIRCLE", "ELLIPSE", "POLYLINE",
                         "LWPOLYLINE", "VERTEX", "SEQEND",    "SPLINE", "LEADER",  "INSERT",
                         "ATTRIB",     "ATTDEF", "TEXT",      "MTEXT",  "SOLID",   "TRACE",
                         "3DFACE",     "HATCH",  "DIMENSION", "IMAGE",  "VIEWPORT"}),
        image_(image) {
    image_.layouts_.push_back({"Model", {}});
  }

  // After the whole file: the pictures of the images (the objects naming
  // their files come last), and the dimensions whose block is missing.
  void Finish(const std::string& drawing) {
    for (TCadEntity* e : images_) {
      TCadEntityDetail& more = e->Detail();
      const auto def = imageFiles_.find(more.text);
      more.text = def == imageFiles_.end() ? std::string() : ImageBeside(drawing, def->second);
      if (more.text.empty()) {
        report.Skip("Bild", "Bilder");
        continue;
      }
      // The corners from the steps of one pixel; a file that does not give
      // the size in pixels has the picture's own.
      const QSize size = platform::PictureFileSize(more.text);
      const double w = more.scaleX > 0 ? more.scaleX : size.width();
      const double h = more.scaleY > 0 ? more.scaleY : size.height();
      const TCadPoint o = e->points[0], u = e->points[1], v = e->points[2];
      e->points = {o,
                   {o.x + u.x * w, o.y + u.y * w, o.z + u.z * w},
                   {o.x + v.x * h, o.y + v.y * h, o.z + v.z * h}};
    }
    for (const std::string& name : dimensions_)
      if (!image_.blocks_.count(name)) report.Skip("Bemaßung", "Bemaßungen");
    // Inserts of blocks the file does not hold, and of external references,
    // whose blocks hold nothing of the drawing they name.
    const auto missing = [&](const TCadEntityList& list) {
      for (const TCadEntity& e : list) {
        if (e.kind != kCadInsert || SkipExternalReference(e.Detail().text)) continue;
        if (!image_.blocks_.count(e.Detail().text) &&
            std::find(dimensions_.begin(), dimensions_.end(), e.Detail().text) == dimensions_.end())
          report.Skip("Blockeinfügung", "Blockeinfügungen");
      }
    };
    for (const TCadLayout& l : image_.layouts_) missing(l.entities);
    for (const auto& [name, block] : image_.blocks_) missing(block.entities);
  }

  void addLayer(const DL_LayerData& d) override {
    TCadLayer l;
    l.name = decoder.Decode(d.name);
    l.colour = LayerColour();
    l.lineType = attributes.getLinetype();
    const int w = attributes.getWidth();
    l.lineWeight = w >= 0 ? w / 100.0 : 0.25;
    l.off = LayerOff(d);
    image_.layers_[l.name] = l;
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
    NoteExternalReference(d);
    TCadBlock& b = image_.blocks_[d.name];
    b.base = {d.bpx, d.bpy, d.bpz};
    b.entities.clear();
  }
  void endBlock() override { block_.clear(); }
  void setVariableInt(const std::string& key, int value, int code) override {
    DxfEntityReader::setVariableInt(key, value, code);
    if (key == "$PDMODE") image_.pdmode_ = value;
    if (key == "$INSUNITS") image_.insUnits_ = value;
  }

  void addPoint(const DL_PointData& d) override { Add(kCadPoint).points = {{d.x, d.y, d.z}}; }
  void addLine(const DL_LineData& d) override {
    Add(kCadLine).points = {{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}};
  }
  // Arcs and circles lie in their own plane: placed in the drawing through
  // it, or, for a plane tilted against the drawing, projected onto it.
  void addArc(const DL_ArcData& d) override {
    const DxfOcs ocs = Plane();
    if (!ocs.IsFlat()) return AddProjected(ocs.ArcPoints({d.cx, d.cy, d.cz}, d.radius, d.angle1, d.angle2));
    TCadEntity& e = Add(kCadArc);
    e.points = {ocs.ToWorld(d.cx, d.cy, d.cz)};
    TCadEntityDetail& more = e.Detail();
    more.radius = d.radius;
    more.startAngle = d.angle1;
    more.endAngle = d.angle2;
    ocs.ArcAnglesToWorld(more.startAngle, more.endAngle);
  }
  void addCircle(const DL_CircleData& d) override {
    const DxfOcs ocs = Plane();
    if (!ocs.IsFlat()) return AddProjected(ocs.ArcPoints({d.cx, d.cy, d.cz}, d.radius, 0, 360));
    TCadEntity& e = Add(kCadCircle);
    e.points = {ocs.ToWorld(d.cx, d.cy, d.cz)};
    e.Detail().radius = d.radius;
  }
  void addEllipse(const DL_EllipseData& d) override {
    TCadEntity& e = Add(kCadEllipse);
    e.points = {{d.cx, d.cy, d.cz}};
    TCadEntityDetail& more = e.Detail();
    more.radius = std::hypot(d.mx, d.my);
    more.axisAngle = std::atan2(d.my, d.mx) * 180.0 / std::numbers::pi;
    more.ratio = d.ratio;
    more.startAngle = d.angle1 * 180.0 / std::numbers::pi;
    more.endAngle = d.angle2 * 180.0 / std::numbers::pi;
    // Centre and axis are the world's; seen from below, the minor axis
    // points the other way and the parameters run clockwise.
    const DxfOcs ocs = Plane();
    if (ocs.IsFlat() && !ocs.IsWorld()) {
      const double start = -more.endAngle;
      more.endAngle = -more.startAngle;
      more.startAngle = start;
    }
  }
  void addPolyline(const DL_PolylineData& d) override {
    TCadEntity& e = Add(kCadPolyline);
    e.flags = d.flags;
    open_ = kCadPolyline;
    // 3D polylines and meshes give world points, 2D ones points of their plane.
    polyPlane_ = d.flags & (8 | 16 | 64) ? DxfOcs(0, 0, 1) : Plane();
    polyElevation_ = d.elevation;
    meshM_ = d.m, meshN_ = d.n;
  }
  void addVertex(const DL_VertexData& d) override {
    if (open_ == kCadPolyline) Last().Detail().vertices.push_back({d.x, d.y, d.z, d.bulge});
  }
  // A spline given by control points follows the curve they, its knots and
  // its weights define (EndOpen); one of fit points alone runs through them.
  void addSpline(const DL_SplineData& d) override {
    TCadEntity& e = Add(kCadSpline);
    e.flags = d.flags;
    e.fitPoints = true;
    open_ = kCadSpline;
    spline_ = DxfSpline{};
    spline_.degree = static_cast<int>(d.degree);
    spline_.closed = (d.flags & 3) != 0;
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (open_ != kCadSpline) return;
    spline_.control.push_back({d.x, d.y, d.z});
    spline_.weights.push_back(d.w);
  }
  void addKnot(const DL_KnotData& d) override {
    if (open_ == kCadSpline) spline_.knots.push_back(d.k);
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (open_ == kCadSpline) Last().points.push_back({d.x, d.y, d.z});
  }
  void addLeader(const DL_LeaderData&) override {
    Add(kCadLeader);
    open_ = kCadLeader;
  }
  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    if (open_ == kCadLeader) Last().points.push_back({d.x, d.y, d.z});
  }
  // An insert lies in its own plane, which places, turns and mirrors it
  // (the walk does); its point is of that plane.
  void addInsert(const DL_InsertData& d) override {
    // Arrays of inserts: one insert per cell.
    const int cols = std::max(1, std::min(d.cols, 1000)), rows = std::max(1, std::min(d.rows, 1000));
    const double a = d.angle * std::numbers::pi / 180.0;
    const double* normal = getExtrusion() ? getExtrusion()->getDirection() : nullptr;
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
        if (normal) more.normal = {normal[0], normal[1], normal[2]};
      }
  }
  // Solids and traces give their corners in their own plane, 3D faces in the world.
  void addTrace(const DL_TraceData& d) override { Corners(Add(kCadTrace), d.x, d.y, d.z, Plane()); }
  void addSolid(const DL_SolidData& d) override { Corners(Add(kCadSolid), d.x, d.y, d.z, Plane()); }
  void add3dFace(const DL_3dFaceData& d) override { Corners(Add(kCad3dFace), d.x, d.y, d.z, DxfOcs(0, 0, 1)); }
  void addText(const DL_TextData& d) override { Text(Add(kCadText), d); }
  // An attribute flagged invisible is not drawn; a multi-line one is the
  // paragraph text of its embedded object.
  void addAttribute(const DL_AttributeData& d) override {
    const DxfAttributeExtra* extra = AttributeExtra();
    if (AttributeShown(extra) && !MultiLineAttribute(d, extra)) Text(Add(kCadAttrib), d);
  }
  std::string ParagraphFace(const DL_MTextData&) const override { return "Arial"; }
  void Paragraph(const DL_MTextData& d, const std::string& raw) override {
    TCadEntity& e = Add(kCadMText);
    e.points = {{d.ipx, d.ipy, d.ipz}};
    e.flags = d.attachmentPoint;
    TCadEntityDetail& more = e.Detail();
    more.height = TextHeight(d.height, block_);
    more.width = std::isfinite(d.width) ? d.width : 0;
    more.rotation = ParagraphAngle(d);
    more.text = decoder.Decode(raw);
  }
  // A hatch: its pattern, angle and boundary loops, each loop a closed
  // outline of points (arcs, ellipses and bulges as short segments).
  void addHatch(const DL_HatchData& d) override {
    TCadEntity& e = Add(kCadHatch);
    e.flags = d.solid ? 1 : 0;
    e.Detail().text = d.pattern;
    e.Detail().rotation = d.angle;
    e.Detail().opacity = Opacity();
    open_ = kCadHatch;
    hatchPlane_ = Plane();
    hatchElevation_ = getExtrusion() ? getExtrusion()->getElevation() : 0.0;
  }
  void addHatchLoop(const DL_HatchLoopData&) override {
    if (open_ == kCadHatch) Last().Detail().parts.emplace_back();
  }
  void addHatchEdge(const DL_HatchEdgeData& d) override {
    if (open_ != kCadHatch || Last().Detail().parts.empty()) return;
    AppendDxfHatchEdge(Last().Detail().parts.back(), d);
  }
  // An image: its corner and the steps of one pixel until its picture is
  // found (Finish).
  void addImage(const DL_ImageData& d) override {
    TCadEntity& e = Add(kCadImage);
    e.points = {{d.ipx, d.ipy, d.ipz}, {d.ux, d.uy, d.uz}, {d.vx, d.vy, d.vz}};
    TCadEntityDetail& more = e.Detail();
    more.text = d.ref;
    more.scaleX = d.width;
    more.scaleY = d.height;
    images_.push_back(&e);
  }
  void linkImage(const DL_ImageDefData& d) override { imageFiles_[d.ref] = d.file; }
  void endEntity() override { EndOpen(); }
  void endSequence() override { EndOpen(); }

 private:
  TCadImage& image_;
  std::string block_, lineType_;
  std::vector<TCadEntity*> images_;                // their picture named by reference
  std::map<std::string, std::string> imageFiles_;  // reference to file
  std::vector<std::string> dimensions_;            // the blocks they are drawn with
  std::vector<double> pendingDashes_;              // dashes read before the name of their line type
  int dashesWanted_ = 0;                           // dashes still to come after a name
  int open_ = 0;
  TCadEntityList* last_ = nullptr;
  // The last layer and line type as read and as kept: entities in runs on
  // one layer with one line type are the rule.
  std::string layerRead_, lineTypeRead_;
  TCadName layer_, lineTypeName_;

  DxfSpline spline_;  // of the spline being read
  DxfOcs polyPlane_{0, 0, 1}, hatchPlane_{0, 0, 1};
  double polyElevation_ = 0, hatchElevation_ = 0;
  std::size_t meshM_ = 0, meshN_ = 0;  // of the polygon mesh being read

  TCadEntity& Last() { return last_->back(); }

  // The plane of the entity being read.
  DxfOcs Plane() { return DxfOcsOf(getExtrusion()); }
  // A curve of a tilted plane projected onto the drawing: a polyline through
  // points along it.
  void AddProjected(const std::vector<TCadPoint>& points) {
    TCadEntity& e = Add(kCadPolyline);
    for (const TCadPoint& p : points) e.Detail().vertices.push_back({p.x, p.y, p.z, 0});
  }
  // The end of a polyline or hatch: its points from its plane into the drawing.
  void EndOpen() {
    if (open_ == kCadSpline && spline_.control.size() >= 2) {
      TCadEntity& e = Last();
      const std::vector<TCadPoint> curve = spline_.CurvePoints();
      if (spline_.Straight()) {
        // Degree 1: the polyline of its control points.
        e.kind = kCadPolyline;
        e.flags = curve.size() > 2 && curve.front().x == curve.back().x &&
                  curve.front().y == curve.back().y && curve.front().z == curve.back().z;
        for (std::size_t k = 0; k + (e.flags ? 1 : 0) < curve.size(); ++k)
          e.Detail().vertices.push_back({curve[k].x, curve[k].y, curve[k].z, 0});
      } else {
        e.points.clear();
        for (const TCadPoint& p : curve) e.points.push_back(p);
      }
    }
    if (open_ == kCadPolyline && (Last().flags & (16 | 64))) {
      Mesh();
    } else if (open_ == kCadPolyline && !polyPlane_.IsWorld()) {
      TCadEntity& e = Last();
      e.Detail().vertices = polyPlane_.PolylineToWorld(e.Detail().vertices, polyElevation_, e.flags & 1);
    } else if (open_ == kCadHatch && !hatchPlane_.IsWorld()) {
      for (std::vector<TCadPoint>& loop : Last().Detail().parts)
        for (TCadPoint& p : loop) p = hatchPlane_.ToWorld(p.x, p.y, hatchElevation_);
    }
    open_ = 0;
  }

  // A polygon mesh of m rows of n vertices becomes its rows and its columns,
  // each a polyline, closed in n and in m by the flags 32 and 1. The faces
  // of a polyface mesh do not reach the reader, only its corners: it is
  // left out.
  void Mesh() {
    TCadEntity& e = Last();
    std::vector<TCadVertex> v = std::move(e.Detail().vertices);
    e.Detail().vertices.clear();
    if (e.flags & 64) return report.Skip("Netz", "Netze");
    if (meshM_ == 0 || meshN_ == 0 || meshM_ * meshN_ != v.size()) {
      e.Detail().vertices = std::move(v);
      return;
    }
    const TCadEntity proto = e;
    const int32_t flags = e.flags;
    bool first = true;
    const auto run = [&](std::size_t from, std::size_t step, std::size_t count, bool closed) {
      TCadEntity& line = first ? e : last_->emplace_back(proto);
      first = false;
      line.flags = closed ? 1 : 0;
      for (std::size_t k = 0; k < count; ++k) line.Detail().vertices.push_back(v[from + step * k]);
    };
    for (std::size_t i = 0; i < meshM_; ++i) run(i * meshN_, 1, meshN_, (flags & 32) != 0);
    for (std::size_t j = 0; j < meshN_; ++j) run(j, meshN_, meshM_, (flags & 1) != 0);
  }

  // A dimension is drawn by its anonymous block, moved by the shift the
  // file gives it; one without a block (as QCAD writes them) becomes the
  // program's own dimension of its definition points.
  void DimensionByBlock() override {
    const std::string name = BlockName();
    if (name.empty()) return DefinedDimension();
    if (name == block_) {
      report.Skip("Bemaßung", "Bemaßungen");
      return;
    }
    dimensions_.push_back(name);
    TCadEntity& e = Add(kCadInsert);
    e.points = {DimensionShift()};
    e.Detail().text = name;
  }
  void DefinedDimension() {
    DxfDimensionPoints dim;
    if (!DxfDimensionOfDefinition(DimensionDefinition(), dim)) return report.Skip("Bemaßung", "Bemaßungen");
    TCadEntity& e = Add(kCadDimension);
    e.points = {dim.p[0], dim.p[1]};
    e.points.push_back(dim.p[2]);
    e.points.push_back(dim.p[3]);
    e.flags = dim.kind;
    const DxfDimensionStyle style = DimensionStyle(dim);
    TCadEntityDetail& more = e.Detail();
    more.text = DxfDimensionValueText(DimensionText(), DxfDimensionMeasured(dim, DimensionMeasurement()), style);
    more.height = style.textHeight, more.arrow = style.arrow, more.dimBeyond = style.dimBeyond;
    more.extBeyond = style.extBeyond, more.extLength = style.extLength;
    more.decimals = style.decimals, more.textPosition = style.textPosition;
    more.noTrailingZeros = style.noTrailingZeros, more.degreeSign = style.degreeSign;
  }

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
      layer_ = decoder.Decode(layer);
    }
    e.layer = layer_;
    const int aci = attributes.getColor();
    if (attributes.getColor24() >= 0 && aci != 0 && aci != 256) {
      e.colourBy = TCadBy::Own;
      e.colour = CadColourOfDxf(aci, attributes.getColor24());
    } else if (aci == 256) {
      e.colourBy = TCadBy::Layer;
    } else if (aci == 0) {
      e.colourBy = TCadBy::Block;
    } else {
      e.colourBy = TCadBy::Own;
      e.colour = CadColourOfDxf(aci, -1);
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
    return e;
  }

  static void Corners(TCadEntity& e, const double* x, const double* y, const double* z, const DxfOcs& plane) {
    for (int k = 0; k < 4; ++k) e.points.push_back(plane.ToWorld(x[k], y[k], z[k]));
  }

  // A single-line text by the point of its baseline its alignment places it
  // by, and how its line lies on that point; its own plane places and turns it.
  void Text(TCadEntity& e, const DL_TextData& d) {
    TCadEntityDetail& more = e.Detail();
    more.height = TextHeight(d.height, block_);
    more.rotation = d.angle * 180.0 / std::numbers::pi;
    more.text = decoder.Decode(d.text);
    DxfFitText(d.hJustification, d.ipx, d.ipy, d.apx, d.apy, DxfTextLines(more.text, false), "", more.height,
               more.rotation);
    const DxfTextAnchor at = DxfTextAnchorOf(d.hJustification, d.vJustification, d.ipx, d.ipy, d.apx,
                                             d.apy, more.height, more.rotation);
    const DxfOcs plane = Plane();
    e.points = {plane.ToWorld(at.x, at.y, d.ipz)};
    more.rotation += plane.TurnInDrawing();
    e.flags = at.column;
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

int32_t CadColourOfDxf(int aci, int rgb) {
  // QCAD writes its default colour as 7 with the true colour white: 7 is
  // the colour that stands out from the background, black on our sheet.
  if ((aci == 7 || aci == -7) && (rgb < 0 || (rgb & 0xFFFFFF) == 0xFFFFFF)) return 0;
  if (rgb >= 0) return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  const int32_t colour = CadColourOfAci(aci);
  return colour == kCadNoColour ? 0 : colour;
}

int32_t CadStrokeColour(int32_t colour) { return colour == kCadSheetWhite ? 0 : colour; }

void ReadCadDxf(TCadImage& image, const std::string& path) {
  CadDxfCollector c(image);
  std::string error;
  if (!ReadDxf(path, c, error, image.warning_)) throw TCadError(error);
  // Damage before the first entity leaves nothing to import.
  const bool empty = std::all_of(image.layouts_.begin(), image.layouts_.end(),
                                 [](const TCadLayout& l) { return l.entities.empty(); });
  if (!image.warning_.empty() && empty) throw TCadError(image.warning_);
  c.Finish(path);
  image.report_ = c.report;
  if (empty && image.report_.Empty())
    image.warning_ = "Die DXF-Datei " + path + " enthält nichts, was gezeichnet wird.";
}
