// The modify tools: they pick the objects, hand them with the click points
// to the drawing model's trim, fillet and chamfer operations, and divide
// lines, extend arcs to full circles and cut pieces out of lines and circles
// themselves. Each change is one undo step; the objects concerned are erased
// and drawn again one by one.
#include "tools/modifytool.h"

#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/renderer.h"
#include "settings/numberinput.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"
#include "tools/toolcontrols.h"
#include "tools/toolsurface.h"

namespace {

bool ModifyFigureShown() { return !(gCrosshairX == -1.0 && gCrosshairY == -1.0); }

void ModifyBackToPointOne() {
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
}

// Click point 1 and 2 in pixels (modes 126 and 127).
double gClick1X = 0.0, gClick1Y = 0.0;

// The current layer and sub-layer are those of the handler's entry again
// when it returns.
class TKeepLayer {
 public:
  TKeepLayer() : layer_(gCurrentLayer), subLayer_(gCurrentSubLayer) {}
  ~TKeepLayer() {
    gCurrentLayer = layer_;
    gCurrentSubLayer = subLayer_;
  }
  TKeepLayer(const TKeepLayer&) = delete;
  TKeepLayer& operator=(const TKeepLayer&) = delete;

 private:
  uint8_t layer_, subLayer_;
};

// New pieces take the colour, pen, line style, layer and sub-layer of the
// object they replace; the current attributes come back afterwards.
class TTakeAttributes {
 public:
  explicit TTakeAttributes(int32_t object)
      : colour_(gCurrentColour), pen_(gCurrentPen), style_(gCurrentLineStyle) {
    gCurrentLayer = GetLayer(object);
    gCurrentSubLayer = GetSubLayer(object);
    GetObjectColour(object, gCurrentColour);
    gCurrentPen = GetPen(object);
    gCurrentLineStyle = GetLineStyle(object);
  }
  void Restore() {
    gCurrentColour = colour_;
    gCurrentPen = pen_;
    gCurrentLineStyle = style_;
  }
  ~TTakeAttributes() { Restore(); }
  TTakeAttributes(const TTakeAttributes&) = delete;
  TTakeAttributes& operator=(const TTakeAttributes&) = delete;

 private:
  int32_t colour_;
  uint8_t pen_;
  int16_t style_;
};

void Erase(int32_t object) {
  if (object < 1) return;
  gEraseObjects = 1;
  DrawNewObject(object, 1);
  gEraseObjects = 0;
}

void Draw(int32_t object) {
  if (object > 0) DrawNewObject(object, 1);
}

// Deletes object i alone in a new undo step; it stays hidden in the table.
void DeleteAlone(int32_t i) {
  Erase(i);
  DeselectAll();
  SetSelected(i, 1);
  DeleteSelectedWithUndo();
  gSelectionPresent = 0;
}

// Creates pieces directly behind object `after` in the drawing order; each
// create() makes one object behind gObjectCount and returns whether it did.
class TPiecesBehind {
 public:
  explicit TPiecesBehind(int32_t after) : count_(gObjectCount) { gObjectCount = after; }
  template <typename Create>
  void Add(Create&& create) {
    if (!create()) return;
    StampNewObject(gObjectCount);
    ++made_;
    Draw(gObjectCount);
  }
  ~TPiecesBehind() { gObjectCount = count_ + made_; }

 private:
  int32_t count_;
  int32_t made_ = 0;
};

int32_t FindInTrimList(int32_t object) {
  for (int k = 1; k <= gModifyObjectCount; ++k)
    if (gModifyObjectList[k] == object) return k;
  return 0;
}

// "Mehrere Linien trimmen": a click on a collected line drops it, a click on
// another line collects it.
void CollectOrDrop(int32_t object) {
  if (object > 0) {
    if (const int32_t k = FindInTrimList(object)) {
      for (int j = k; j < gModifyObjectCount; ++j) {
        gModifyObjectList[j] = gModifyObjectList[j + 1];
        gTrimManyX[j] = gTrimManyX[j + 1];
        gTrimManyY[j] = gTrimManyY[j + 1];
        gTrimManyZoom[j] = gTrimManyZoom[j + 1];
      }
      --gModifyObjectCount;
      Draw(object);  // it no longer blinks
    } else if (gModifyObjectCount >= kTrimManyCapacity) {
      platform::ShowMessage(platform::MsgType::Information,
                            "Es können höchstens 1000 Linien auf einmal getrimmt werden.");
    } else {
      const int entry = ++gModifyObjectCount;
      gModifyObjectList[entry] = object;
      gTrimManyX[entry] = gFirstPickX;
      gTrimManyY[entry] = gFirstPickY;
      gTrimManyZoom[entry] = gZoom;
    }
  }
  if (gModifyObjectCount > 0) {
    gCurrentObject = gModifyObjectList[1];
    StartBlinking();
  } else {
    StopBlinking();
  }
  ModifyBackToPointOne();
}

// Mode 123: the line replaced by n lines of equal length, with its
// attributes, in one undo step. Each division point is computed from its
// index, so the last piece ends exactly on the end point.
void DivideLine(int32_t line, int n) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(line, x1, y1, x2, y2);
  TTakeAttributes take(line);
  DeleteAlone(line);
  int32_t last = 0;
  for (int k = 1; k <= n; ++k) {
    const double ax = k == 1 ? x1 : x1 + (x2 - x1) * (k - 1) / n;
    const double ay = k == 1 ? y1 : y1 + (y2 - y1) * (k - 1) / n;
    const double bx = k == n ? x2 : x1 + (x2 - x1) * k / n;
    const double by = k == n ? y2 : y1 + (y2 - y1) * k / n;
    if (!AddLine(gCurrentColour, WorldToPixelX(ax), WorldToPixelY(ay), WorldToPixelX(bx),
                 WorldToPixelY(by)))
      continue;
    // The exact world points, not those the pixels convert back to.
    SetLinePoints(gObjectCount, ax, ay, bx, by);
    StampNewObject(gObjectCount);
    if (last) DrawNewObject(last, 0);
    last = gObjectCount;
  }
  Draw(last);
}

// Mode 125: the arc becomes the full circle, one undo step.
void ArcToFullCircle(int32_t arc) {
  double cx, cy, r1, r2;
  float start, end, rotation;
  GetArcData(arc, cx, cy, r1, r2, start, end, rotation);
  Erase(arc);
  DeselectAll();
  SetSelected(arc, 1);
  gCurrentObject = arc;
  CopySelectionForUndo();
  arc = gCurrentObject;
  SetSelected(arc, 0);
  gSelectionPresent = 0;
  SetArcAngles(arc, 0.0f, 360.0f, rotation);
  Draw(arc);
}

bool CutPieceChanges() { return gCutPieceChange != 0; }

// Projects the pixel point (px, py) onto the line S-E (pixels).
void Project(double sx, double sy, double ex, double ey, double px, double py, double& x,
             double& y) {
  if (sx == ex) {
    x = sx;
    y = py;
  } else if (sy == ey) {
    x = px;
    y = sy;
  } else {
    PerpendicularFoot(x, y, sx, sy, ex, ey, px, py);
  }
}

// Mode 126: the piece of the line between the two clicks is cut out (or,
// with "Ändern", replaced by a line in the current attributes).
void CutLinePiece(int X, int Y) {
  const int32_t first = gCurrentObject;
  int32_t second = 0;
  PickSegmentAt(X, Y, 0, second);
  gSecondObject = second;
  int32_t line = 0;
  if (first > 0 && first == second) {
    line = first;
  } else {
    int32_t under1 = 0, under2 = 0;
    PickLineAt(RoundPixel(gClick1X), RoundPixel(gClick1Y), first, under1);
    if (second > 0 && under1 == second) {
      line = second;
    } else {
      PickLineAt(RoundPixel(gPoint2X), RoundPixel(gPoint2Y), second, under2);
      if (first > 0 && under2 == first)
        line = first;
      else if (under1 > 0 && under1 == under2)
        line = under1;
    }
  }
  if (line < 1) return;
  double sx, sy, ex, ey;
  GetLinePoints(line, sx, sy, ex, ey);
  sx = WorldToPixelX(sx), sy = WorldToPixelY(sy), ex = WorldToPixelX(ex), ey = WorldToPixelY(ey);
  double ax, ay, cx, cy;
  Project(sx, sy, ex, ey, gClick1X, gClick1Y, ax, ay);
  Project(sx, sy, ex, ey, gPoint2X, gPoint2Y, cx, cy);
  if (std::hypot(ax - sx, ay - sy) > std::hypot(cx - sx, cy - sy)) {
    std::swap(ax, cx);
    std::swap(ay, cy);
  }
  TTakeAttributes take(line);
  DeleteAlone(line);
  {
    TPiecesBehind pieces(line);
    auto apart = [](double x1, double y1, double x2, double y2) {
      return std::fabs(x1 - x2) > 0.001 || std::fabs(y1 - y2) > 0.001;
    };
    if (apart(sx, sy, ax, ay))
      pieces.Add([&] { return AddLine(gCurrentColour, sx, sy, ax, ay); });
    if (apart(cx, cy, ex, ey))
      pieces.Add([&] { return AddLine(gCurrentColour, cx, cy, ex, ey); });
  }
  take.Restore();
  if (CutPieceChanges() && AddLine(gCurrentColour, ax, ay, cx, cy)) {
    StampNewObject(gObjectCount);
    Draw(gObjectCount);
  }
}

float AngleFrom(double cx, double cy, double x, double y) {
  float a = 0.0f;
  SegmentAngleUnrotated(a, cx, cy, x, y);
  return a;
}

// Mode 127: the part of the circle or arc between the angles of the two
// clicks is cut out (or, with "Ändern", replaced by an arc in the current
// attributes). Ellipses are left alone.
void CutArcPiece(int X, int Y) {
  const int32_t arc = gCurrentObject;
  int32_t second = 0;
  PickArcAt(X, Y, 0, second);
  gSecondObject = second;
  if (arc < 1 || second != arc) {
    Draw(arc);
    return;
  }
  double wx, wy, r1, r2;
  float start, end, rotation;
  GetArcData(arc, wx, wy, r1, r2, start, end, rotation);
  if (r1 != r2) {
    Draw(arc);
    return;
  }
  if (rotation != 0.0f) {
    if (end - start != 360.0f) {
      start += rotation;
      end += rotation;
    } else {
      start = 0.0f;
      end = 360.0f;
    }
  }
  const double cx = WorldToPixelX(wx), cy = WorldToPixelY(wy), r = r1 / gZoom;
  float a1 = AngleFrom(cx, cy, gClick1X, gClick1Y);
  float a2 = AngleFrom(cx, cy, gPoint2X, gPoint2Y);
  TTakeAttributes take(arc);
  DeleteAlone(arc);
  {
    TPiecesBehind pieces(arc);
    auto piece = [&](float from, float to) {
      pieces.Add([&] { return AddArc(gCurrentColour, cx, cy, r, r, from, to, 0.0f); });
    };
    if (start != 0.0f || end != 360.0f) {
      if (end > 360.0f) {
        if (a1 < end - 360.0f) a1 += 360.0f;
        if (a2 < end - 360.0f) a2 += 360.0f;
      }
      if (a1 > start && a1 < end && a2 > start && a2 < end && a2 < a1) std::swap(a1, a2);
      if (start != a1) piece(start, a1);
      if (a2 != end) piece(a2, end);
    } else {
      if (a1 < a2) a1 += 360.0f;
      if (a1 != a2) piece(a2, a1);
    }
  }
  take.Restore();
  if (CutPieceChanges() && AddArc(gCurrentColour, cx, cy, r, r, a1, a2, 0.0f)) {
    StampNewObject(gObjectCount);
    Draw(gObjectCount);
  }
}

// "Mehrere Linien trimmen": every collected line is trimmed at the cutting
// line under the right click, all in one undo step.
void TrimCollectedLines(int X, int Y) {
  DeselectAll();
  for (int k = 1; k <= gModifyObjectCount; ++k)
    if (ObjectExists(gModifyObjectList[k])) SetSelected(gModifyObjectList[k], 1);
  CopySelectionForUndo();
  DeselectAll();
  gSelectionPresent = 0;
  int32_t cut = 0;
  PickSegmentAt(X, Y, 1, cut);
  gSecondObject = cut;
  for (int k = 1; k <= gModifyObjectCount; ++k) {
    // The copy renumbered the table: the line is found again where it was collected.
    int32_t found = 0;
    PickSegmentAt(RoundPixel(WorldToPixelX(gTrimManyX[k])), RoundPixel(WorldToPixelY(gTrimManyY[k])),
                  0, found);
    gCurrentObject = found;
    Draw(found);
    if (gSecondObject > 0 && found > 0 && found != gSecondObject) {
      Erase(found);
      gFirstPickX = gTrimManyX[k];
      gFirstPickY = gTrimManyY[k];
      TrimLines();
      Draw(gCurrentObject);
    }
  }
  gModifyObjectCount = 0;
}

}  // namespace

void DrawModifyIdleFigure() {
  if (ModifyFigureShown()) DrawCrosshairAt(gCrosshairX, gCrosshairY);
}

void DrawModifyRubberBand() {
  if (ModifyFigureShown()) DrawCrosshairAt(gCrosshairX, gCrosshairY);
}

void ModifyToolMouseDown(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  TKeepLayer keep;
  DrawModifyIdleFigure();
  gCurrentObject = gSecondObject = 0;
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  ForgetToolFigure();
  gFirstPickX = PixelToWorldX(gPoint1X);
  gFirstPickY = PixelToWorldY(gPoint1Y);
  gClick1X = gPoint1X;
  gClick1Y = gPoint1Y;
  int32_t object = 0;
  switch (mode) {
    case kModeTrimLines:
    case kModeFillet:
    case kModeChamfer:
    case kModeTrimLineAtArc:
    case kModeTrimLineAtCurve: {
      const bool reference = (mode == kModeFillet && gFilletTrim == 0) ||
                             (mode == kModeChamfer && gChamferTrim == 0);
      PickSegmentAt(X, Y, reference ? 1 : 0, object);
      if (mode == kModeTrimLines && gModifyMultiple == 1) {
        CollectOrDrop(object);
        break;
      }
      gCurrentObject = object;
      if (object < 1) {
        ModifyBackToPointOne();
        break;
      }
      StartBlinking();
      break;
    }
    case kModeTrimArcs:
    case kModeTrimArcAtLine:
    case kModeEditArcPiece:
      PickArcAt(X, Y, 0, object);
      gCurrentObject = object;
      if (object < 1) {
        ModifyBackToPointOne();
        break;
      }
      StartBlinking();
      break;
    case kModeDivideLine: {
      PickSegmentAt(X, Y, 0, object);
      gCurrentObject = object;
      ModifyBackToPointOne();
      if (object < 1) break;
      const double v = gDividePieces;
      const int n = std::isfinite(v) ? static_cast<int>(std::clamp<double>(platform::Round(v), 0.0, 100.0)) : 0;
      if (n > 1) DivideLine(object, n);
      gCurrentObject = 0;
      break;
    }
    case kModeArcToCircle:
      PickArcAt(X, Y, 0, object);
      ModifyBackToPointOne();
      if (object > 0 && GetObjectKind(object) == kKindArc) ArcToFullCircle(object);
      gCurrentObject = 0;
      break;
    case kModeEditLinePiece:
      PickSegmentAt(X, Y, 0, object);
      gCurrentObject = object;
      if (object < 1) ModifyBackToPointOne();
      break;
    default:  // modes without a tool of their own
      ModifyBackToPointOne();
      break;
  }
  if (gExpectPoint2 == 1) ToolCursorClip(true);
}

void ModifyToolSecondClick(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  TKeepLayer keep;
  DrawModifyRubberBand();
  ModifyBackToPointOne();
  gSecondPickX = PixelToWorldX(gPoint2X);
  gSecondPickY = PixelToWorldY(gPoint2Y);
  StopBlinking();
  const int32_t first = gCurrentObject;
  int32_t second = 0;
  switch (mode) {
    case kModeTrimLines:
      if (gModifyMultiple == 1) {
        if (gModifyObjectCount > 0) TrimCollectedLines(X, Y);
        break;
      }
      PickSegmentAt(X, Y, gTrimBoth == 1 ? 0 : 1, second);
      Draw(first);
      if (first < 1 || second < 1 || second == first) break;
      gSecondObject = second;
      Erase(first);
      if (gTrimBoth == 1) Erase(second);
      TrimLines();
      Draw(gCurrentObject);
      if (gTrimBoth == 1) Draw(gSecondObject);
      break;
    case kModeFillet:
    case kModeChamfer: {
      const uint8_t trim = mode == kModeFillet ? gFilletTrim : gChamferTrim;
      PickSegmentAt(X, Y, trim < 2 ? 1 : 0, second);
      if (first < 1 || second < 1 || second == first) {
        Draw(first);
        break;
      }
      gSecondObject = second;
      if (trim >= 1) Erase(first);
      if (trim == 2) Erase(second);
      if (mode == kModeFillet)
        FilletLines();
      else
        ChamferLines();
      Draw(gCurrentObject);
      Draw(gSecondObject);
      break;
    }
    case kModeTrimLineAtArc:
    case kModeTrimLineAtCurve:
      if (mode == kModeTrimLineAtArc)
        PickArcAt(X, Y, 1, second);
      else
        PickCurveAt(X, Y, 1, second);
      if (first < 1 || second < 1) {
        Draw(first);
        break;
      }
      gSecondObject = second;
      Erase(first);
      if (mode == kModeTrimLineAtArc)
        TrimLineAtArc();
      else
        TrimLineAtCurve();
      Draw(gCurrentObject);
      break;
    case kModeTrimArcs:
      PickArcAt(X, Y, 0, second);
      if (first < 1 || second < 1 || second == first) {
        Draw(first);
        break;
      }
      gSecondObject = second;
      Erase(first);
      Erase(second);
      TrimArcs();
      Draw(gCurrentObject);
      Draw(gSecondObject);
      break;
    case kModeTrimArcAtLine:
      PickSegmentAt(X, Y, 1, second);
      if (first < 1 || second < 1 || second == first) {
        Draw(first);
        break;
      }
      gSecondObject = second;
      Erase(first);
      TrimArcAtLine();
      Draw(gCurrentObject);
      break;
    case kModeEditLinePiece: CutLinePiece(X, Y); break;
    case kModeEditArcPiece: CutArcPiece(X, Y); break;
    default:
      break;
  }
  ForgetToolFigure();
  if (gExpectPoint1 == 1) ToolCursorClip(false);
}

void ModifyToolMouseMove(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  DrawModifyIdleFigure();
  CrosshairAtPointOne(X, Y);
  ShowToolCoordinates();
}

void ModifyToolTrackSecondPoint(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint2X, gPoint2Y);
  gSecondPickX = PixelToWorldX(gPoint2X);
  gSecondPickY = PixelToWorldY(gPoint2Y);
  DrawModifyRubberBand();
  DrawCrosshairAt(gPoint2X, gPoint2Y);
  ShowToolCoordinates();
  gCrosshairX = gPoint2X;
  gCrosshairY = gPoint2Y;
}

void EndModifyTool() {
  if (gExpectPoint1 == 1)
    DrawModifyIdleFigure();
  else
    DrawModifyRubberBand();
  ModifyBackToPointOne();
  ToolCursorClip(false);
  StopBlinking();
  ForgetToolFigure();
  gModifyObjectCount = 0;
}

void ResetModifyTool() {
  // A pick dropped before its second object stops blinking.
  if (gExpectPoint2 == 1) StopBlinking();
  if (gExpectPoint1 == 1)
    DrawModifyIdleFigure();
  else
    DrawModifyRubberBand();
  ForgetToolFigure();
}

void ResetModifyToolState() {
  gModifyObjectCount = 0;
  gDividePieces = 2.0;
  gCutPieceChange = 0;
  gClick1X = gClick1Y = 0.0;
}
