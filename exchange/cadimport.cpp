// The CAD import and the conversion of its entities into drawing objects.
#include "exchange/cadimport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>

#include "annotation/modal.h"
#include "exchange/dwg2007.h"
#include "exchange/dxfshared.h"
#include "exchange/qzv.h"
#include "files/penmatch.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "platform/codepage.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/textfonts.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/view.h"

namespace {

constexpr double kRange = 1e15;
constexpr double kMaxTextHeight = 100000.0;

// What the conversion running now leaves out, beside what the reader did.
ImportReport* gConvertReport = nullptr;

void SkipInReport(const char* singular, const char* plural) {
  if (gConvertReport) gConvertReport->Skip(singular, plural);
}

// What the conversion running now tells of picture files not read whole,
// each once however often its image is drawn.
std::vector<std::string> gConvertPictureNotes;

TCadLayoutChooser& Chooser() {
  static TCadLayoutChooser chooser;
  return chooser;
}

// The dialog "DWG/DXF-Importieren" (the one of the whole run when there is
// one): the layout list and "Ok".
int ChooseLayoutInDialog(const std::vector<std::string>& names) {
  std::unique_ptr<TDWG2007Dialog> own;
  TDWG2007Dialog* dialog = DWG2007Dialog;
  if (!dialog) {
    own = std::make_unique<TDWG2007Dialog>();
    dialog = own.get();
  }
  dialog->FillLayouts(names, 0);
  RunModal(*dialog);
  return dialog->cbLayouts->currentIndex();
}

// A text of the file as UTF-8: DXF escapes "\U+XXXX" decoded, and bytes that
// are no UTF-8 read as Windows code page 1252. (The DXF reader has decoded
// its texts by the file's own code page already.)
std::string CadText(const std::string& raw) {
  static const DxfTextDecoder plain;
  return plain.Decode(raw);
}

// Whether the texts being converted carry the codes of DXF texts ("%%d",
// "^J"); the other formats' texts stand as they are.
bool gDxfTextCodes = false;
// Whether the drawing comes from a CAD program's dark screen (DXF, DWG),
// whose white strokes stand out as black ones do on the sheet; the other
// formats are drawn on paper already.
bool gCadDarkScreen = false;

// The lines of a text in the flow-text line buffers (at most 255); their count.
int ToLineBuffers(const std::vector<DxfTextLine>& lines) {
  const int count = static_cast<int>(std::min<std::size_t>(lines.size(), 255));
  for (int line = 1; line <= count; ++line) {
    gFlowTextLines[line] = lines[static_cast<std::size_t>(line - 1)].text;
    gFlowTextStyles[line] = lines[static_cast<std::size_t>(line - 1)].styles;
  }
  return count;
}

// The state that an import changes beside the object table, for "Alles verwerfen".
struct ImportSnapshot {
  std::string layerNames[65];
  std::string subNames[65][65];
  uint8_t layerShown[65], subMode[65], activeSub[65];
  uint8_t layer, sub;
  int32_t objectCount;
  int8_t undoStep, redoTop;
  void Take() {
    for (int l = 0; l <= 64; ++l) {
      layerNames[l] = gLayerNames[l];
      layerShown[l] = gLayerShown[l];
      subMode[l] = gSubLayerDisplayMode[l];
      activeSub[l] = gActiveSubLayer[l];
      for (int s = 0; s <= 64; ++s) subNames[l][s] = gSubLayerNames[l][s];
    }
    layer = gCurrentLayer, sub = gCurrentSubLayer;
    objectCount = gObjectCount;
    undoStep = gCurrentUndoStep, redoTop = gRedoTop;
  }
  void Restore() const {
    while (gObjectCount > objectCount) RemoveObject(gObjectCount);
    if (gCurrentUndoStep == undoStep + 1) gCurrentUndoStep = undoStep, gRedoTop = redoTop;
    for (int l = 0; l <= 64; ++l) {
      gLayerNames[l] = layerNames[l];
      gLayerShown[l] = layerShown[l];
      gSubLayerDisplayMode[l] = subMode[l];
      gActiveSubLayer[l] = activeSub[l];
      for (int s = 0; s <= 64; ++s) gSubLayerNames[l][s] = subNames[l][s];
    }
    gCurrentLayer = layer, gCurrentSubLayer = sub;
  }
};

// The sub-layer of a CAD layer; the last answer is kept, since runs of
// entities on one layer are the rule.
std::string gLastCadLayer;
bool gLastCadLayerValid = false;

void AssignSubLayer(const std::string& name) {
  if (gLastCadLayerValid && name == gLastCadLayer) return;
  gLastCadLayer = name;
  gLastCadLayerValid = true;
  gCurrentSubLayer = 0;
  if (gSymbolConversionRunning || gImportLayer < 1 || gImportLayer > 64) return;
  try {
    for (int L = gImportLayer; L <= 64; ++L) {
      if (L > gImportLayer && gLayerNames[L].empty()) {
        gLayerNames[L] = gLayerNames[gImportLayer] + std::to_string(L - gImportLayer);
        gLayerShown[L] = 1;
        gSubLayerDisplayMode[L] = 1;
      }
      for (int s = 1; s <= 64; ++s) {
        if (gSubLayerNames[L][s] == name) {
          gCurrentSubLayer = static_cast<uint8_t>(s);
          gCurrentLayer = static_cast<uint8_t>(L);
          return;
        }
        if (gSubLayerNames[L][s].empty()) {
          if (gCurrentLayer != L) {
            Host().ClickLayerMenuItem(L);
            gCurrentLayer = static_cast<uint8_t>(L);
          }
          gSubLayerNames[L][s] = name;
          gCurrentSubLayer = static_cast<uint8_t>(s);
          gActiveSubLayer[L] = static_cast<uint8_t>(s);
          Host().ebenenanzeige();
          return;
        }
      }
    }
  } catch (const std::exception&) {
    gCurrentSubLayer = 1;
    gActiveSubLayer[gCurrentLayer] = 1;
    Host().ebenenanzeige();
  }
}

// A mapped point in screen units.
struct P3 {
  double x, y, z;
};

P3 ToScreen(const TCadPoint& q) { return {q.x / gZoom, -q.y / gZoom, q.z / gZoom}; }

void Swap(P3& p) {
  if (gCadSwapYZ) p = {p.x, -p.z, -p.y};
}

// Set when a point of the entity being converted lies beyond what the
// drawing holds: the entity, or the part of it, is left out and named.
bool gCadPointOutOfRange = false;

bool InRange(const P3& p) {
  const bool in = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                  std::fabs(p.x) <= kRange && std::fabs(p.y) <= kRange && std::fabs(p.z) <= kRange;
  if (!in) gCadPointOutOfRange = true;
  return in;
}

void Stamp() { StampNewObject(gObjectCount); }

void PlainFill() {
  const int32_t i = gObjectCount;
  SetOutlineFlag(i, 0);
  SetHatchName(i, std::string());
  SetFillColour(i, 0);
  SetTexture(i, 0, 0, 0);
  SetTransparency(i, 0);
}

// Direction of the screen segment from a to b, counter-clockwise as seen, 0..360.
double ScreenAngle(double ax, double ay, double bx, double by) {
  double a = std::atan2(-(by - ay), bx - ax) * 180.0 / std::numbers::pi;
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

void Line(double x1, double y1, double x2, double y2) {
  if (AddLine(gCurrentColour, x1, y1, x2, y2)) Stamp();
}

void ConvertPoint(const TCadEntityView& v, int mode) {
  P3 p = ToScreen(v.it.Map(v.entity.points.empty() ? TCadPoint{} : v.entity.points[0]));
  Swap(p);
  if (!InRange(p) || !CadInViewport(p.x, p.y)) return;
  const double s = gCadPointSizeBase / 10.0, x = p.x, y = p.y;
  if ((mode & 3) == 3) {
    Line(x - s, y - s, x + s, y + s);
    Line(x - s, y + s, x + s, y - s);
  } else if (mode & 2) {
    Line(x, y - s, x, y + s);
    Line(x - s, y, x + s, y);
  } else if (mode & 4) {
    Line(x, y - s, x, y);
  } else if ((mode & 1) == 0) {
    Line(x, y, x, y);
  }
  const double c = 2.0 * s / 3.0;
  if (mode & 32)
    if (AddArc(gCurrentColour, x, y, c, c, 0.0f, 360.0f, 0.0f)) Stamp();
  if (mode & 64) {
    Line(x - c, y - c, x + c, y - c);
    Line(x + c, y - c, x + c, y + c);
    Line(x + c, y + c, x - c, y + c);
    Line(x - c, y + c, x - c, y - c);
  }
}

void ConvertLine(const TCadEntityView& v) {
  if (v.entity.points.size() < 2) return;
  P3 a = ToScreen(v.it.Map(v.entity.points[0])), b = ToScreen(v.it.Map(v.entity.points[1]));
  Swap(a);
  Swap(b);
  if (!InRange(a) || !InRange(b) || !CadInViewport(a.x, a.y) || !CadInViewport(b.x, b.y)) return;
  // A line in space is shown as it projects onto the drawing, unless its z
  // values are to be kept.
  if (!gCadKeepZ) {
    Line(a.x, a.y, b.x, b.y);
  } else if (a.z == 0 && b.z == 0) {
    Line(a.x, a.y, b.x, b.y);
  } else if (AddLine3D(gCurrentColour, a.x, a.y, a.z, b.x, b.y, b.z)) {
    Stamp();
  }
}

// A solid, trace or flat 3D face is filled in its plane; a 3D face whose
// corners stand at different heights is a surface in space, shown by its
// edges as they project onto the drawing.
void ConvertSolid(const TCadEntityView& v) {
  if (v.entity.points.size() < 4) return;
  TCadPoint mapped[4], outline[4];
  for (std::size_t k = 0; k < 4; ++k) mapped[k] = v.it.Map(v.entity.points[k]);
  const bool filled = DxfFillOutline(mapped, v.entity.kind == kCad3dFace, outline);
  P3 c[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = ToScreen(outline[k]);
    if (!InRange(c[k])) return;
  }
  if (!filled) {
    if (gCadDarkScreen) gCurrentColour = CadStrokeColour(gCurrentColour);
    for (int k = 0; k < 4; ++k) {
      const P3 &a = c[k], &b = c[(k + 1) % 4];
      if ((a.x != b.x || a.y != b.y) && CadInViewport(a.x, a.y) && CadInViewport(b.x, b.y)) Line(a.x, a.y, b.x, b.y);
    }
    return;
  }
  if (!CadInViewport(c[0].x, c[0].y)) return;
  const int16_t style = gCurrentLineStyle;
  gCurrentLineStyle = -1;
  for (int k = 0; k < 4; ++k) {
    gPointX[k + 1] = c[k].x;
    gPointY[k + 1] = c[k].y;
  }
  gPointCount = 4;
  if (AddPolygon(gCurrentColour)) {
    PlainFill();
    Stamp();
  }
  gCurrentLineStyle = style;
}

// A circle or arc (from a1 to a2 degrees) in the drawing plane under a
// transformation that scales unevenly (a block inserted with another x
// than y scale): an ellipse or elliptic arc. False when the entity is not
// such a one.
bool ConvertUnevenCircle(const TCadEntityView& v, double a1, double a2) {
  const TCadEntity& e = v.entity;
  const double(&m)[4][3] = v.it.m;
  // Circles and arcs arrive in the drawing plane: the reader placed them
  // through their own plane already.
  if (DxfMapKeepsCircles(m[0][0], m[0][1], m[1][0], m[1][1])) return false;
  if (e.points.empty() || v.it.Degenerate()) return true;
  const DxfEllipse el =
      DxfCircleUnderMap(m[0][0], m[0][1], m[1][0], m[1][1], e.Detail().radius, a1, a2);
  const P3 c = ToScreen(v.it.Map(e.points[0]));
  if (!InRange(c) || !CadInViewport(c.x, c.y)) return true;
  if (AddArc(gCurrentColour, c.x, c.y, el.r1 / gZoom, el.r2 / gZoom, static_cast<float>(el.start),
             static_cast<float>(el.end), static_cast<float>(el.rotation))) {
    PlainFill();
    Stamp();
  }
  return true;
}

void ConvertCircle(const TCadEntityView& v) {
  if (ConvertUnevenCircle(v, 0, 360)) return;
  if (v.entity.points.empty()) return;
  const P3 c = ToScreen(v.it.Map(v.entity.points[0]));
  const double r = v.entity.Detail().radius * std::fabs(v.it.XScale()) / gZoom;
  if (!InRange(c) || !CadInViewport(c.x, c.y)) return;
  if (AddArc(gCurrentColour, c.x, c.y, r, r, 0.0f, 360.0f, 0.0f)) {
    PlainFill();
    Stamp();
  }
}

void ConvertArc(const TCadEntityView& v) {
  if (ConvertUnevenCircle(v, v.entity.Detail().startAngle, v.entity.Detail().endAngle)) return;
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (e.points.empty()) return;
  // The reader has placed the arc in the drawing plane; only a
  // transformation that keeps that plane keeps it an arc.
  if (v.it.Degenerate()) return;
  const TCadPoint c0 = e.points[0];
  const double a1r = more.startAngle * std::numbers::pi / 180.0,
               a2r = more.endAngle * std::numbers::pi / 180.0;
  const P3 C = ToScreen(v.it.Map(c0));
  const P3 S = ToScreen(v.it.Map({c0.x + more.radius * std::cos(a1r), c0.y + more.radius * std::sin(a1r), c0.z}));
  const P3 E = ToScreen(v.it.Map({c0.x + more.radius * std::cos(a2r), c0.y + more.radius * std::sin(a2r), c0.z}));
  if (!InRange(C) || !InRange(S) || !InRange(E)) return;
  double a1 = more.startAngle, a2 = more.endAngle;
  if (a2 < a1) a2 += 360.0;
  const double sweep1 = std::fabs(a2 - a1);
  const double as = ScreenAngle(C.x, C.y, S.x, S.y);
  double ae = ScreenAngle(C.x, C.y, E.x, E.y);
  if (ae < as) ae += 360.0;
  const double sweep2 = std::fabs(ae - as);
  const double r = more.radius * std::fabs(v.it.XScale()) / gZoom;
  const double ra = as * std::numbers::pi / 180.0, re = ae * std::numbers::pi / 180.0;
  if (!CadInViewport(C.x, C.y) && !CadInViewport(C.x + r * std::cos(ra), C.y - r * std::sin(ra)) &&
      !CadInViewport(C.x + r * std::cos(re), C.y - r * std::sin(re)))
    return;
  const bool same = std::fabs(sweep2 - sweep1) < 20.0;
  const float start = static_cast<float>(same ? as : ae), end = static_cast<float>(same ? ae : as);
  if (AddArc(gCurrentColour, C.x, C.y, r, r, start, end, 0.0f)) {
    PlainFill();
    Stamp();
  }
}

void ConvertEllipse(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (e.points.empty()) return;
  const TCadPoint c0 = e.points[0];
  const double ax = std::cos(more.axisAngle * std::numbers::pi / 180.0),
               ay = std::sin(more.axisAngle * std::numbers::pi / 180.0);
  const TCadPoint cm = v.it.Map(c0);
  const TCadPoint am = v.it.Map({c0.x + more.radius * ax, c0.y + more.radius * ay, c0.z});
  const TCadPoint bm = v.it.Map({c0.x - more.radius * more.ratio * ay, c0.y + more.radius * more.ratio * ax, c0.z});
  const P3 C = ToScreen(cm);
  if (!InRange(C)) return;
  const double r1 = std::hypot(am.x - cm.x, am.y - cm.y) / gZoom;
  const double r2 = std::hypot(bm.x - cm.x, bm.y - cm.y) / gZoom;
  // The major axis as it lies in the drawing, and the parameter angles; a
  // mirroring transformation runs them the other way.
  const double rotation = std::atan2(am.y - cm.y, am.x - cm.x) * 180.0 / std::numbers::pi;
  double start = more.startAngle, end = more.endAngle;
  if (v.it.Mirrors()) {
    start = -more.endAngle;
    end = -more.startAngle;
  }
  double sweep = std::fmod(end - start, 360.0);
  if (sweep <= 0) sweep += 360.0;
  start = std::fmod(start, 360.0);
  if (start < 0) start += 360.0;
  if (!CadInViewport(C.x, C.y)) return;
  if (AddArc(gCurrentColour, C.x, C.y, r1, r2, static_cast<float>(start), static_cast<float>(start + sweep),
             static_cast<float>(rotation))) {
    PlainFill();
    Stamp();
  }
}

// The arc of a polyline segment from u (bulge b) to w, in drawing units.
void DrawBulge(const P3& u, double b, const P3& w) {
  const double k = (1.0 / b - b) / 2.0;
  const double cx = (u.x + w.x + k * (u.y - w.y)) / 2.0, cy = (u.y + w.y - k * (u.x - w.x)) / 2.0;
  const double step = -4.0 * std::atan(b) / 36.0;
  const double cs = std::cos(step), sn = std::sin(step);
  double x = w.x, y = w.y, mx = x, my = y;
  for (int n = 1; n <= 36; ++n) {
    const double dx = x - cx, dy = y - cy;
    x = cx + dx * cs - dy * sn;
    y = cy + dx * sn + dy * cs;
    if (n == 19) mx = x, my = y;
  }
  const int32_t before = gObjectCount;
  ArcFromBulge(w.x + gViewOriginX, -w.y + gViewOriginY, mx + gViewOriginX, -my + gViewOriginY, x + gViewOriginX,
               -y + gViewOriginY);
  if (gObjectCount > before) {
    PlainFill();
    Stamp();
  }
}

void ConvertPolyline(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (more.vertices.size() < 2) return;
  const bool closed = (e.flags & 1) != 0;
  const double bulgeSign = v.it.Mirrors() ? -1.0 : 1.0;
  std::vector<P3> screen, drawing;
  screen.reserve(more.vertices.size());
  drawing.reserve(more.vertices.size());
  for (const TCadVertex& w : more.vertices) {
    const TCadPoint q = v.it.Map({w.x, w.y, w.z});
    P3 d{q.x, q.y, q.z};
    if (gCadSwapYZ) d = {d.x, d.z, d.y};  // in drawing units, y up: the same swap as on the screen
    P3 s = ToScreen(q);
    Swap(s);
    screen.push_back(s);
    drawing.push_back(d);
  }
  for (std::size_t k = 1; k < more.vertices.size(); ++k) {
    const P3 &V = screen[k], &U = screen[k - 1];
    const double b = more.vertices[k - 1].bulge * bulgeSign;
    if (!InRange(V) || !InRange(U)) continue;
    if (b == 0.0) {
      if (CadInViewport(V.x, V.y)) Line(V.x, V.y, U.x, U.y);
    } else if (std::isfinite(b)) {
      DrawBulge(drawing[k - 1], b, drawing[k]);
    }
  }
  if (closed) {
    const std::size_t last = more.vertices.size() - 1;
    const double b = more.vertices[last].bulge * bulgeSign;
    if (!InRange(screen[last]) || !InRange(screen[0])) return;
    if (b == 0.0)
      Line(screen[last].x, screen[last].y, screen[0].x, screen[0].y);
    else if (std::isfinite(b))
      DrawBulge(drawing[last], b, drawing[0]);
  }
}

void ConvertSpline(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const std::size_t n = e.points.size();
  // Every point is kept, the last one too.
  if (n <= 2 || n >= static_cast<std::size_t>(kPointBufferSize)) return;
  for (std::size_t k = 0; k < n; ++k) {
    const P3 p = ToScreen(v.it.Map(e.points[k]));
    if (!InRange(p) || !CadInViewport(p.x, p.y)) return;
    gPointX[k + 1] = p.x;
    gPointY[k + 1] = p.y;
  }
  gPointCount = static_cast<uint16_t>(n);
  if (AddSpline(gCurrentColour)) {
    SetSplineMode(gObjectCount, e.fitPoints ? 1 : 0);
    PlainFill();
    Stamp();
  }
}

void AddCadFlowText(double x, double y, double h, double a, int count, int column, double box);

// The insertion point of a text entity (mapped and swapped), its height and
// its angle; false for a text without point or characters, or one that
// cannot be placed.
bool TextPlacement(const TCadEntityView& v, P3& p, double& h, double& a) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (e.points.empty() || more.text.empty()) return false;
  p = ToScreen(v.it.Map(e.points[0]));
  Swap(p);
  if (!InRange(p)) return false;
  // The height follows the insert's y scale, as the letters stand upright.
  double ys = std::fabs(v.it.YScale());
  if (ys == 0) ys = 1;
  h = more.height * ys;
  a = std::fmod(more.rotation + (v.it.Mirrors() ? v.it.textTurn : v.it.Rotation()), 360.0);
  // A text higher than a hundred metres, or of no height at all that can be
  // measured, is damage, not drawing.
  return std::isfinite(h) && std::fabs(h) <= kMaxTextHeight && std::isfinite(a);
}

void ConvertText(const TCadEntityView& v) {
  const TCadEntityDetail& more = v.entity.Detail();
  P3 p{0, 0, 0};
  double h = 0, a = 0;
  if (!TextPlacement(v, p, h, a)) return;
  // The clip rectangle holds the insertion points: tested before the move.
  if (!CadInViewport(p.x, p.y)) return;
  // The insertion point is the start of the baseline, which lies one
  // ascent of the font below the top-left corner by which a flow text is placed.
  const double depth = DxfBaselineDepth("");
  const double ar = a * std::numbers::pi / 180.0;
  p.x -= std::sin(ar) * depth * h / gZoom;
  p.y -= std::cos(ar) * depth * h / gZoom;
  const std::string text = CadText(more.text);
  const int count = ToLineBuffers(
      gDxfTextCodes ? DxfTextLines(text, false)
                    : std::vector<DxfTextLine>{{text, std::string(static_cast<std::size_t>(
                                                          QString::fromStdString(text).size()),
                                                      '0')}});
  AddCadFlowText(p.x, p.y, h, a, count, std::clamp(v.entity.flags, 0, 2), 0);
}

// The flow text of lines 1..count of the line buffers with its top left
// corner at the screen point, or, for column 1 or 2, the middle or the end of
// its longest line there; its box just holds the longest line, or is the
// column box wide (drawing units) the lines were wrapped into.
void AddCadFlowText(double x, double y, double h, double a, int count, int column, double box) {
  const auto add = [&](double px, double py) {
    const bool added =
        AddFlowText("", static_cast<uint8_t>(count), px, py, 1.0f, static_cast<float>(h),
                    static_cast<float>(a), 0, gCurrentColour, 0, 0, 0, 0, 0);
    if (added) Stamp();
    return added;
  };
  if (!add(x, y)) return;
  int32_t i = gObjectCount;
  std::string font;
  float height = 0, width = 0, angle = 0;
  uint8_t align = 0, grad = 0, dir = 0, depth = 0, spacing = 0;
  GetFlowTextAttributes(i, font, height, width, angle, align, grad, dir, depth, spacing);
  double px = 0, py = 0;
  uint8_t lines = 0;
  GetFlowTextLines(i, px, py, lines);
  int widest = 0;
  for (int line = 1; line <= lines; ++line)
    widest = std::max(widest, MeasureFlowTextLine(line, font, static_cast<int>(std::lround(1.38 * 100 * h))));
  if (column > 0) {
    // Measured only once made: made anew half or all of its width back.
    const double back = widest / 100.0 / gZoom * column / 2.0, ar = a * std::numbers::pi / 180.0;
    RemoveObject(i);
    if (!add(x - std::cos(ar) * back, y + std::sin(ar) * back)) return;
    i = gObjectCount;
  }
  const long N = std::lround(widest + 1.38 * 50 * h);
  SetFlowTextWidth(i, static_cast<int32_t>(box > 0 ? std::lround(box) : std::lround(N / 100.0) + 1));
}

// A paragraph text: a flow text of its lines, placed by its attachment
// point (rows top, middle, bottom; columns left, centre, right). Lines its
// height codes make of another height become flow texts of their own, each
// at its lines' place, and so does each part of a line of several heights,
// after the part before it; a flow text takes the colour its colour codes
// give all its lines.
void ConvertMText(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  P3 p{0, 0, 0};
  double h = 0, a = 0;
  if (!TextPlacement(v, p, h, a) || !CadInViewport(p.x, p.y)) return;
  // The heights follow the insert's y scale as the text's own does.
  const double scale = more.height != 0 ? h / more.height : 1.0;
  // A text wrapped into a column keeps it: its lines are broken as the
  // program breaks a flow text of that width, which it becomes.
  const double box = more.width * std::fabs(v.it.XScale());
  const int attach = e.flags >= 1 && e.flags <= 9 ? e.flags - 1 : 0;
  const int row = attach / 3, column = attach % 3;
  const std::vector<DxfNotePiece> pieces =
      DxfNotePieces(CadText(more.text), more.height, more.width, "Arial", column);
  const double ar = a * std::numbers::pi / 180.0, c = std::cos(ar), sn = std::sin(ar);
  // Five thirds of the text height from line to line.
  double tall = 0;
  for (const DxfNotePiece& piece : pieces) tall += piece.tall;
  const double up = row * tall * scale / 2.0 / gZoom;
  const int32_t own = gCurrentColour;
  for (const DxfNotePiece& piece : pieces) {
    const double ph = piece.height * scale;
    if (!std::isfinite(ph) || ph > kMaxTextHeight) continue;
    if (piece.colour != kDxfOwnColour) gCurrentColour = gCadDarkScreen ? CadStrokeColour(piece.colour) : piece.colour;
    const double back = up - piece.down * scale / gZoom, along = piece.along * scale / gZoom;
    AddCadFlowText(p.x - sn * back + c * along, p.y - c * back - sn * along, ph, a, ToLineBuffers(piece.lines),
                   piece.fromStart ? 0 : column, std::isfinite(box) && !piece.fromStart ? box : 0);
    gCurrentColour = own;
  }
}

// A dimension of the program's own (one the file gives by its definition
// points alone), in the look the file gives it where it gives one, else in
// the program's settings, which are the user's again afterwards.
void ConvertDimension(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (e.points.size() < 4 || v.it.Degenerate()) return;
  P3 p[4];
  for (std::size_t k = 0; k < 4; ++k) {
    p[k] = ToScreen(v.it.Map(e.points[k]));
    if (!InRange(p[k])) return;
  }
  if (!CadInViewport(p[0].x, p[0].y)) return;
  const double scale = std::fabs(v.it.YScale()) > 0 ? std::fabs(v.it.YScale()) : 1.0;
  TDimensionStyle& style = CurrentDimensionSettings;
  const TDimensionStyle own = style;
  if (more.height > 0) style.TextHeight = static_cast<float>(more.height * scale);
  if (more.arrow > 0) style.TerminatorSize = static_cast<float>(more.arrow * scale);
  style.DimLineOverhang = static_cast<float>(more.dimBeyond * scale);
  style.ExtLineOverhang = static_cast<float>(more.extBeyond * scale);
  style.ExtLineLength = static_cast<float>(more.extLength * scale);
  if (more.decimals >= 0) style.Decimals = static_cast<uint8_t>(more.decimals);
  if (more.noTrailingZeros >= 0) style.NoTrailingZeros = static_cast<uint8_t>(more.noTrailingZeros);
  if (more.degreeSign) style.DegreeSign = 1;
  if (more.textPosition >= 0) style.TextPosition = static_cast<uint8_t>(more.textPosition);
  gDimValueText = more.text;
  const bool made = AddDimension(static_cast<uint8_t>(e.flags), gCurrentColour, p[0].x, p[0].y, p[1].x, p[1].y,
                                 p[2].x, p[2].y, p[3].x, p[3].y, 0.0, 0.0);
  gDimValueText.clear();
  style = own;
  if (made) Stamp();
}

// The hatch patterns of the file the catalogue has nothing near to, by
// name, with the number of hatches drawn in "Windows-Standard 1" instead.
std::map<std::string, int> gCadUnknownPatterns;

// A hatch: one filled polygon of its boundary loops. Loops after the first
// are reached from the first loop's start and left again on the same line,
// so the way in and out encloses nothing and the islands stay holes.
void ConvertHatch(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  int n = 0;
  P3 first{0, 0, 0};
  const auto push = [&](const P3& p) {
    ++n;
    gPointX[n] = p.x;
    gPointY[n] = p.y;
  };
  for (const std::vector<TCadPoint>& loop : more.parts) {
    if (loop.size() < 3) continue;
    if (n + static_cast<int>(loop.size()) + 2 >= kPointBufferSize) break;
    P3 start{0, 0, 0};
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const P3 p = ToScreen(v.it.Map(loop[k]));
      if (!InRange(p)) return SkipInReport("Schraffur", "Schraffuren");
      if (k == 0) start = p;
      push(p);
    }
    push(start);
    if (n == static_cast<int>(loop.size()) + 1)
      first = start;
    else
      push(first);
  }
  if (n < 4) return SkipInReport("Schraffur", "Schraffuren");
  if (!CadInViewport(gPointX[1], gPointY[1])) return;
  const int16_t style = gCurrentLineStyle;
  gCurrentLineStyle = -1;
  gPointCount = static_cast<uint16_t>(n);
  if (AddPolygon(gCurrentColour)) {
    PlainFill();
    SetTransparency(gObjectCount, static_cast<uint8_t>(more.opacity));
    if (!(e.flags & 1)) {
      std::string pattern = DxfCataloguePattern(more.text);
      if (pattern.empty()) {
        ++gCadUnknownPatterns[more.text];
        pattern = "Windows-Standard 1";
      }
      SetHatchName(gObjectCount, pattern);
      SetHatchAngle(gObjectCount,
                    static_cast<float>(std::fmod(more.rotation + v.it.Rotation(), 360.0)));
    }
    Stamp();
  }
  gCurrentLineStyle = style;
}

// An image whose picture lies beside the drawing: a raster image on the
// corners of its pixel grid.
void ConvertImage(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (more.text.empty() || e.points.size() < 3) return;  // the reader has reported it
  const platform::PictureRead read = platform::ReadPictureFile(more.text);
  const std::string note = platform::PictureNote(more.text, read);
  if (!note.empty() && std::find(gConvertPictureNotes.begin(), gConvertPictureNotes.end(), note) ==
                           gConvertPictureNotes.end())
    gConvertPictureNotes.push_back(note);
  if (read.picture.isNull()) return SkipInReport("Bild", "Bilder");
  const QImage& picture = read.picture;
  // Corners top left, top right and bottom left, as the raster image takes them.
  const TCadPoint o = e.points[0], r = e.points[1], t = e.points[2];
  const P3 a = ToScreen(v.it.Map(t)),
           b = ToScreen(v.it.Map({r.x + t.x - o.x, r.y + t.y - o.y, o.z})),
           c = ToScreen(v.it.Map(o));
  if (!InRange(a) || !InRange(b) || !InRange(c) || !CadInViewport(c.x, c.y)) return;
  const double ox = gViewOriginX / gZoom, oy = gViewOriginY / gZoom;
  if (AddRasterImage(picture, 0, a.x + ox, a.y + oy, b.x + ox, b.y + oy, c.x + ox, c.y + oy))
    Stamp();
}

}  // namespace

bool CadInViewport(double x, double y) {
  if (gCadIgnoreClip) return true;
  // Borders included, with a margin of rounding: points computed onto the
  // border (the ends of bulge arcs) may land a hair outside.
  const double eps = 1e-9 * std::max({1.0, gCadClip.right - gCadClip.left, gCadClip.bottom - gCadClip.top});
  return gCadClip.left - eps <= x && x <= gCadClip.right + eps && gCadClip.top - eps <= y && y <= gCadClip.bottom + eps;
}

void SetCadLayoutChooser(TCadLayoutChooser chooser) { Chooser() = std::move(chooser); }

int ConvertCadEntity(const TCadEntityView& v, int pointDisplayMode) {
  const TCadEntity& e = v.entity;
  if (e.kind == kCadViewport) return 1;
  // Layer, line style and colour of every entity.
  if (v.layer.empty()) {
    gCurrentSubLayer = 1;
    gActiveSubLayer[gCurrentLayer] = 1;
  } else {
    AssignSubLayer(CadText(v.layer));  // names in the file's code page like its texts
  }
  static const int16_t kStyles[4] = {1, 2, 4, 6};
  gCurrentLineStyle = kStyles[std::clamp(v.lineTypeClass, 0, 3)];
  // Nothing to resolve the colour from (no layer table, "by block" outside
  // a block): the drawing's default colour, black on the white sheet.
  // Lines, curves and texts in white are drawn black; fills in white stay
  // masks.
  const bool fill = e.kind == kCadHatch || e.kind == kCadSolid || e.kind == kCadTrace || e.kind == kCad3dFace;
  gCurrentColour = v.colour == kCadNoColour ? 0 : fill || !gCadDarkScreen ? v.colour : CadStrokeColour(v.colour);
  const auto pen = [&] { gCurrentPen = NearestPenIndex(v.lineWeight); };
  gCadPointOutOfRange = false;
  switch (e.kind) {
    case kCadPoint:
      ConvertPoint(v, pointDisplayMode);
      break;
    case kCadLine:
      pen();
      ConvertLine(v);
      break;
    case kCadSolid:
    case kCadTrace:
    case kCad3dFace:
      ConvertSolid(v);
      break;
    case kCadCircle:
      pen();
      ConvertCircle(v);
      break;
    case kCadArc:
      pen();
      ConvertArc(v);
      break;
    case kCadEllipse:
      pen();
      ConvertEllipse(v);
      break;
    case kCadPolyline:
    case kCadLwPolyline:
    case 39:
      pen();
      ConvertPolyline(v);
      break;
    case kCadSpline:
      pen();
      // A spline of two points is a straight line.
      if (e.points.size() == 2)
        ConvertLine(v);
      else
        ConvertSpline(v);
      break;
    case kCadLeader:
      pen();
      // A leader of two points is a straight line.
      if (e.points.size() == 2)
        ConvertLine(v);
      else
        ConvertSpline(v);
      break;
    case kCadText:
    case kCadAttDef:
    case kCadAttrib:
      ConvertText(v);
      break;
    case kCadMText:
      ConvertMText(v);
      break;
    case kCadHatch:
      ConvertHatch(v);
      break;
    case kCadImage:
      ConvertImage(v);
      break;
    case kCadDimension:
      ConvertDimension(v);
      break;
    default:
      break;  // kinds without a converter pass silently
  }
  // A hatch names itself.
  if (gCadPointOutOfRange && e.kind != kCadHatch)
    SkipInReport("Element außerhalb der Zeichnung", "Elemente außerhalb der Zeichnung");
  return 0;
}

namespace {

// A number of the dump: general format, up to 15 significant digits, the
// system's decimal separator.
std::string DumpNumber(double v) {
  if (v == 0.0) return "0";
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  (void)ec;
  std::string s(buf, end);
  std::string out;
  for (const char c : s) {
    if (c == '.') out += platform::DecimalSeparator();
    else out += c == 'e' ? 'E' : c;
  }
  return out;
}

const char* DumpKindName(int kind) {
  switch (kind) {
    case kCadPoint: return "Point";
    case kCadLine: return "Line";
    case kCadSolid: return "Solid";
    case kCadTrace: return "Trace";
    case kCadCircle: return "Circle";
    case kCadArc: return "Arc";
    case kCadEllipse: return "Ellipse";
    case kCadPolyline: return "Polyline";
    case kCadLwPolyline: return "LWPolyline";
    case kCadSpline: return "Spline";
    case kCadLeader: return "Leader";
    case kCadDimension: return "Dimension";
    case kCadMText: return "MText";
    case kCadText: return "Text";
    case kCadAttDef: return "AttDef";
    case kCadAttrib: return "Attrib";
    case kCad3dFace: return "3DFace";
    case kCadViewport: return "Viewport";
    case kCadHatch: return "Hatch";
    default: return "Entity";
  }
}

constexpr const char* kDumpBreak = "\r\n";

void DumpPoint(std::string& out, const TCadPoint& p) {
  out += std::string("   P") + ": " + kDumpBreak + "    X=" + DumpNumber(p.x) + "    Y=" + DumpNumber(p.y) + kDumpBreak;
}

}  // namespace

std::string CadDumpEntry(const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  std::string out;
  if (e.kind == kCadFlatPolyline) {
    out = std::string(" 2D Points: ") + kDumpBreak;
    for (std::size_t k = 0; k < more.parts.size(); ++k) {
      const auto& part = more.parts[k];
      if (part.size() < 2) continue;
      // "¹" is written as byte B9 of the Windows Western code page.
      out += "   SubEntity \u00b9 " + std::to_string(k) + (part.size() > 2 ? " - polyline" : " - single line") +
             kDumpBreak;
      for (const TCadPoint& p : part) DumpPoint(out, v.it.Map(p));
    }
    return out;
  }
  out = std::string(" ") + DumpKindName(e.kind) + ": " + kDumpBreak;
  for (const TCadPoint& p : e.points) DumpPoint(out, v.it.Map(p));
  for (const TCadVertex& w : more.vertices) {
    DumpPoint(out, v.it.Map({w.x, w.y, w.z}));
    if (w.bulge != 0.0) out += "    Bulge=" + DumpNumber(w.bulge) + kDumpBreak;
  }
  const double scale = std::fabs(v.it.XScale());
  switch (e.kind) {
    case kCadCircle:
      out += "    R=" + DumpNumber(more.radius * scale) + kDumpBreak;
      break;
    case kCadArc:
    case kCadEllipse:
      out += "    R=" + DumpNumber(more.radius * scale) + "    A1=" + DumpNumber(more.startAngle) +
             "    A2=" + DumpNumber(more.endAngle) + kDumpBreak;
      break;
    case kCadText:
    case kCadMText:
    case kCadAttDef:
    case kCadAttrib:
      out += "    H=" + DumpNumber(more.height * scale) + "    Text=" + CadText(more.text) + kDumpBreak;
      break;
    default:
      break;
  }
  return out;
}

bool CreateCadImportLayer(const std::string& name) {
  int free = 1;
  while (free <= 64 && !gLayerNames[free].empty()) ++free;
  if (free > 64) {
    platform::ShowMessage(platform::MsgType::Warning, "Es ist keine freie Ebene mehr vorhanden.");
    return false;
  }
  gImportLayer = static_cast<uint8_t>(free);
  gLayerNames[free] = name;
  gLayerShown[free] = 1;
  gSubLayerDisplayMode[free] = 1;
  Host().ebenenanzeige();
  Host().ClickLayerMenuItem(free);
  gCurrentLayer = static_cast<uint8_t>(free);
  Host().ClickSubLayerMenuItem(gCurrentSubLayer);
  return true;
}

void SetCadClipFromImage(const TCadImage& image) {
  double left = 0, top = 0, right = 0, bottom = 0;
  image.Extents(left, top, right, bottom);
  gCadClip = {left / gZoom, -top / gZoom, right / gZoom, -bottom / gZoom};
  gCadPointSizeBase = 0.025 * std::fabs(gCadClip.top - gCadClip.bottom);
}

bool ConvertCadImage(TCadImage& image, std::vector<std::string>* dump) {
  gLastCadLayerValid = false;
  const int32_t startCount = gObjectCount;
  int32_t shownCount = gObjectCount;
  gLoadStopRest = 0;
  gLoadDiscardAll = 0;
  const auto savedViewportTest = gCadViewportTest;
  gCadViewportTest = CadInViewport;
  image.stopRequested = [&] { return gLoadStopRest != 0 || gLoadDiscardAll != 0; };
  gConvertReport = &image.report_;
  gConvertPictureNotes.clear();
  gDxfTextCodes = image.GetFormat() == TCadImage::Format::Dxf || image.GetFormat() == TCadImage::Format::Dwg;
  gCadDarkScreen = gDxfTextCodes;
  TCadIteration it;
  it.SetIdentity();
  const int mode = image.PointDisplayMode();
  bool complete = true;
  try {
    complete = image.Walk(
        [&](const TCadEntityView& v) {
          if (dump) dump->push_back(CadDumpEntry(v));
          const int answer = ConvertCadEntity(v, mode);
          if (gObjectCount > shownCount + 100) {
            shownCount = gObjectCount;
            Host().SetStatusText(std::to_string(gObjectCount - startCount) + " Objekte importiert");
            Host().ProcessPendingMessages();
            if (Host().EscapeKeyDown()) {
              const int choice = Host().AskLoadAbort();
              if (choice == 1) gLoadStopRest = 1;
              if (choice == 2) gLoadDiscardAll = 1;
            }
          }
          return answer;
        },
        it);
  } catch (const std::exception&) {
    // The table is full or memory ran out: what was converted stays.
    complete = false;
  }
  image.stopRequested = nullptr;
  gConvertReport = nullptr;
  for (const std::string& note : gConvertPictureNotes)
    platform::AddMessageLine(image.warning_, note);
  gDxfTextCodes = gCadDarkScreen = false;
  gCadViewportTest = savedViewportTest;
  Host().SetStatusText("");
  gLastCadLayerValid = false;
  return complete;
}

namespace {

// The CAD layers that are off arrive as hidden sub-layers: a layer of the
// import that holds one shows the sub-layers marked, and its active
// sub-layer, which always shows, is one that is on where it has one.
void HideCadLayersOff(const TCadImage& image) {
  if (gSymbolConversionRunning || gImportLayer < 1 || gImportLayer > 64) return;
  std::set<std::string> off;
  for (const auto& [name, layer] : image.layers_)
    if (layer.off) off.insert(CadText(name));
  if (off.empty()) return;
  // The import layer and the layers it went on to when its sub-layers ran out.
  for (int L = gImportLayer; L <= 64; ++L) {
    if (L > gImportLayer && gLayerNames[L] != gLayerNames[gImportLayer] + std::to_string(L - gImportLayer))
      break;
    bool any = false;
    for (int s = 1; s <= 64; ++s) any = any || (!gSubLayerNames[L][s].empty() && off.count(gSubLayerNames[L][s]));
    if (!any) continue;
    gSubLayerDisplayMode[L] = 2;
    int firstShown = 0;
    for (int s = 1; s <= 64; ++s) {
      const bool shown = !gSubLayerNames[L][s].empty() && !off.count(gSubLayerNames[L][s]);
      gSubLayerShown[L][s] = shown ? 1 : 0;
      if (shown && firstShown == 0) firstShown = s;
    }
    if (firstShown > 0 && !gSubLayerShown[L][gActiveSubLayer[L]]) {
      gActiveSubLayer[L] = static_cast<uint8_t>(firstShown);
      if (gCurrentLayer == L) gCurrentSubLayer = static_cast<uint8_t>(firstShown);
    }
  }
  Host().ebenenanzeige();
}

}  // namespace

bool ImportCadFile(const std::string& path) {
  TCadImage::Format format;
  if (!CadFormatOfFile(path, format)) {
    platform::ShowMessage(platform::MsgType::Error, "Dieser Dateityp kann nicht importiert werden.");
    return false;
  }
  auto image = std::make_shared<TCadImage>(format);
  try {
    image->LoadFromFile(path);
  } catch (const std::exception& ex) {
    platform::ShowMessage(platform::MsgType::Error, ex.what());
    return false;
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Error, "Die Datei " + path + " kann nicht gelesen werden.");
    return false;
  }
  image->SetCurrentLayout(0);
  gCadUnitMillimetres = MillimetresPerDxfUnit(image->insUnits_);
  // The dialog keeps the drawing, for "Save as text...".
  if (DWG2007Dialog) DWG2007Dialog->TakeImage(image, path, 0);

  ImportSnapshot snap;
  snap.Take();
  const std::string fileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  if (!gSymbolConversionRunning && !CreateCadImportLayer(fileName)) return false;
  gImportRunning = 1;
  gImportStartCount = gObjectCount;

  // The layout: one is taken as it is, among several the user chooses.
  if (image->LayoutCount() > 1) {
    std::vector<std::string> names;
    for (int k = 0; k < image->LayoutCount(); ++k) names.push_back(image->LayoutName(k));
    const int chosen = Chooser() ? Chooser()(names) : ChooseLayoutInDialog(names);
    image->SetCurrentLayout(chosen);
  }
  SetCadClipFromImage(*image);

  BeginUndoStep();
  gCadUnknownPatterns.clear();
  const bool complete = ConvertCadImage(*image, nullptr);
  if (gLoadDiscardAll) {
    snap.Restore();
    gImportRunning = 0;
    gLoadDiscardAll = 0;
    return false;
  }
  const bool stopped = gLoadStopRest != 0;
  gLoadStopRest = 0;
  HideCadLayersOff(*image);
  std::string note = image->warning_;
  if (image->RefusedInsert())
    platform::AddMessageLine(
        note,
        "Ein Block, der sich selbst einfügt oder zu tief verschachtelt ist, wurde ausgelassen.");
  else if (!complete && !stopped)
    platform::AddMessageLine(note, "Die Zeichnung wurde nicht vollständig importiert.");
  if (!gCadUnknownPatterns.empty())
    platform::AddMessageLine(note, DxfUnknownPatternsNote(gCadUnknownPatterns));
  ShowImportReport(note, image->report_);
  return true;
}

void ShowImportReport(const std::string& note, const ImportReport& report) {
  std::string text = note;
  if (!report.Empty()) platform::AddMessageLine(text, report.Text());
  if (!text.empty()) platform::ShowMessage(platform::MsgType::Warning, text);
}
