// What marks a state on the drawing area without being part of the drawing:
// the frame around the selection with its grips, the grips on the vertices of
// a single picked object, the X marker of construction points, the crosshair,
// the reference-point cross, the hiding of the cursor while the crosshair is
// used and the blinking of the object a tool works on. All of them are drawn
// onto the screen image with inverting pens (NOT, or XOR), so that drawing a
// figure twice removes it; a copy of the off-screen bitmap removes them too.
// Also the small host services of the window (command enabling, corner
// panel, progress gauges, the circle tools' previews).
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/viewcoords.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "macro/macrohooks.h"
#include "mainwindow/redraw.h"
#include "state/commands.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/arcs.h"
#include "render/renderer.h"
#include "kernel/trig.h"
#include "state/drawingmodes.h"
#include "tools/modifytool.h"

namespace {

using platform::Canvas;
using platform::PenMode;
using platform::PenStyle;

constexpr platform::ColourRef kFrameBlack = 0x000000;
constexpr platform::ColourRef kFrameWhite = 0xFFFFFF;
// Extents at or beyond this mean that there are none.
constexpr double kNoExtents = 10000000.0;

int Px(double x) { return RoundPixel(WorldToPixelX(x)); }
int Py(double y) { return RoundPixel(WorldToPixelY(y)); }

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// A 7 x 7 grip around (x, y).
void Grip(Canvas& c, int x, int y) { c.Rectangle(x - 3, y - 3, x + 4, y + 4); }

// The figure of the selection frame, in NOT: drawing it twice restores the pixels.
void FrameFigure(Canvas& c) {
  // "Aufgezogenen Rahmen anzeigen": the frame is the marking rectangle as drawn.
  if (gPartialMarking == 1 && gMarkRectX1 < kNoExtents && gMarkRectY1 < kNoExtents &&
      gMarkRectX2 > -kNoExtents && gMarkRectY2 > -kNoExtents) {
    c.SetBrushClear();
    c.SetPen(kFrameBlack, 1, PenStyle::Dot);
    c.SetPenMode(PenMode::NotXor);  // with a black pen: every pixel inverted
    c.Rectangle(Px(gMarkRectX1) - 1, Py(gMarkRectY1) - 1, Px(gMarkRectX2) + 2,
                Py(gMarkRectY2) + 2);
    c.SetBrushSolid(kFrameWhite);
    c.SetPenStyle(PenStyle::Solid);
    return;
  }
  if (!(gSelectionMinX < kNoExtents && gSelectionMinY < kNoExtents &&
        gSelectionMaxX > -kNoExtents && gSelectionMaxY > -kNoExtents))
    return;
  c.SetBrushClear();
  c.SetPen(kFrameBlack, 1, PenStyle::Solid);
  c.SetPenMode(PenMode::NotXor);
  const int f = Px(gSelectionMinX), g = Py(gSelectionMinY);
  const int m = Px(gSelectionMaxX), l = Py(gSelectionMaxY);
  // The edges run outside the selected objects' extents, along the outer
  // sides of the grips: a selected line on an edge of the extents stays
  // visible under the frame instead of being inverted dot by dot.
  constexpr int out = 3;
  if (gBoldSelectionFrame == 1) {
    c.SetPenWidth(3);
    c.Rectangle(f - out, g - out, m + out + 1, l + out + 1);
    c.SetPenWidth(1);
    return;
  }
  const int cx = static_cast<int>(platform::Round((f + m) / 2.0));
  const int cy = static_cast<int>(platform::Round((g + l) / 2.0));
  const bool wide = gSelectionMinX != gSelectionMaxX;
  const bool high = gSelectionMinY != gSelectionMaxY;
  if (wide && high) {
    Grip(c, f, g);
    Grip(c, m, g);
    Grip(c, f, l);
    Grip(c, m, l);
    c.SetPenStyle(PenStyle::Dot);
    Line(c, f + 4, g - out, cx - 3, g - out);
    Line(c, cx + 4, g - out, m - 3, g - out);
    Line(c, f + 4, l + out, cx - 3, l + out);
    Line(c, cx + 4, l + out, m - 3, l + out);
    Line(c, f - out, g + 4, f - out, cy - 3);
    Line(c, f - out, cy + 4, f - out, l - 3);
    Line(c, m + out, g + 4, m + out, cy - 3);
    Line(c, m + out, cy + 4, m + out, l - 3);
    c.SetPenStyle(PenStyle::Solid);
    Line(c, cx - 5, cy, cx + 6, cy);
    Line(c, cx, cy - 5, cx, cy + 6);
    c.Ellipse(cx - 2, cy - 2, cx + 3, cy + 3);
  }
  if (gHideEdgeGrips != 1) {
    if (wide) {
      const int top = static_cast<int>(platform::Round((g + l) / 2.0 - 3));
      c.Rectangle(f - 3, top, f + 4, cy + 4);
      c.Rectangle(m - 3, top, m + 4, cy + 4);
    }
    if (high) {
      const int left = static_cast<int>(platform::Round((f + m) / 2.0 - 3));
      c.Rectangle(left, g - 3, cx + 4, g + 4);
      c.Rectangle(left, l - 3, cx + 4, l + 4);
    }
  }
  c.SetPenStyle(PenStyle::Solid);
}

// The grips on the vertices of the single picked object, in NOT. A closed
// outline repeats its first vertex at the end: that vertex gets one grip.
void VertexGripFigure(Canvas& c) {
  c.SetPen(kFrameBlack, 1, PenStyle::Solid);
  c.SetPenMode(PenMode::NotXor);
  c.SetBrushClear();
  int n = gInputPointCount;
  if (n >= 2 && gInputPointX[n] == gInputPointX[1] && gInputPointY[n] == gInputPointY[1]) --n;
  for (int i = 1; i <= n; ++i)
    Grip(c, RoundPixel(gInputPointX[i] - gViewOriginX / gZoom), RoundPixel(gInputPointY[i] - gViewOriginY / gZoom));
}

}  // namespace

platform::ColourRef XorPenColour(int32_t choice) {
  switch (choice) {
    case 0: return platform::MakeColour(0, 255, 255);
    case 1: return platform::MakeColour(255, 0, 255);
    case 2: return platform::MakeColour(255, 255, 0);
    default: return platform::MakeColour(255, 255, 255);
  }
}

// ---------------------------------------------------------------------------
// Selection frame

void DrawSelectionFrameDotted() {
  if (!Fenster || gSelectionFrameShown == 1) return;
  Canvas& c = Fenster->PaintBoxCanvas();
  FrameFigure(c);
  gSelectionFrameShown = 1;
  c.SetPenMode(PenMode::Xor);
  c.SetPenWidth(1);
}

void EraseSelectionFrameDotted() {
  if (Fenster) Fenster->rahmenloeschen();
}

void TFenster::rahmenzeichnen() {
  if (gDrawingMode == kModeWall || gDrawingMode == kModeWallChain) return;
  DrawSelectionFrameDotted();
}

void TFenster::rahmenloeschen() {
  if (gDoubleBuffered == 1) {
    PaintBoxCanvas();  // the transparency test asks about the paint box
    UpdateTransparencyNeeded([](int32_t i) {
      uint8_t layer = 0;
      return ShouldDrawObject(i, gPaintBoxCanvas, layer);
    });
    if (gTransparencyNeeded == 1) {
      gPartialRedraw = 0;
      Figurzeichnen();
      // The redraw put the frame back while the selection exists; the caller
      // asked for it to be gone.
      if (gSelectionFrameShown == 1) FrameFigure(PaintBoxCanvas());
    } else {
      ShowOffscreenBitmap();
    }
    gSelectionFrameShown = 0;
  } else if (gSelectionFrameShown == 1) {
    FrameFigure(PaintBoxCanvas());
    gSelectionFrameShown = 0;
  }
  PaintBoxCanvas().SetPenWidth(1);
}

// ---------------------------------------------------------------------------
// Vertex grips

void ShowVertexGrips() {
  if (!Fenster) return;
  if (gInputPointGripsShown == 1 && gDoubleBuffered != 1) return;
  Canvas& c = Fenster->PaintBoxCanvas();
  VertexGripFigure(c);
  gInputPointGripsShown = 1;
  c.SetPenMode(PenMode::Xor);
}

void HideVertexGrips() {
  if (!Fenster || gDoubleBuffered == 1 || gInputPointGripsShown == 0) return;
  VertexGripFigure(Fenster->PaintBoxCanvas());
  gInputPointGripsShown = 0;
}

void TFenster::HideVertexGrips() { ::HideVertexGrips(); }
void TFenster::DrawCrosshair(double x, double y) { ::DrawCrosshair(x, y); }

// ---------------------------------------------------------------------------
// Marker, crosshair and reference-point cross

void TFenster::marker(double x, double y) {
  Canvas& c = PaintBoxCanvas();
  const int X = RoundPixel(x / gZoom), Y = RoundPixel(y / gZoom);
  Line(c, X - 5, Y - 5, X + 6, Y + 6);
  Line(c, X + 6, Y - 5, X - 5, Y + 6);
}

void DrawCrosshair(double x, double y) {
  if (!Fenster) return;
  Canvas& c = Fenster->PaintBoxCanvas();
  const int X = RoundPixel(x), Y = RoundPixel(y);
  int w = 0, h = 0;
  Fenster->DrawingAreaSize(w, h);
  if (gRedrawPending) {
    // A redraw is about to replace the picture.
    gCrosshairX = gCrosshairY = -1;
  } else {
    c.SetPen(XorPenColour(gCrosshairColourChoice), 1, PenStyle::Solid);
    c.SetPenMode(PenMode::Xor);
    const float rho = gCoordinateRotation;
    const double reach = gCrosshairOption == 1 ? 2.0 * w : 6.0;
    if (rho == 0) {
      if (gCrosshairOption == 1) {
        Line(c, 0, Y, w, Y);
        Line(c, X, 0, X, h);
      } else {
        Line(c, X - 5, Y, X + 6, Y);
        Line(c, X, Y - 5, X, Y + 6);
      }
    } else {
      for (float d : {rho + 90.0f, rho}) {
        const double dx = reach * CosDeg(d), dy = reach * SinDeg(d);
        Line(c, RoundPixel(X - dx), RoundPixel(Y + dy), RoundPixel(X + dx), RoundPixel(Y - dy));
      }
    }
    c.SetPenColour(XorPenColour(gObjectColourChoice));
  }
  c.SetPenMode(PenMode::Xor);
  c.SetBrushClear();
  c.SetPenWidth(1);
  if (gDrawingMode == kModeMacroPoint && gMacroLineToReference == 1)
    Line(c, X, Y, RoundPixel(gReferencePointX - gViewOriginX / gZoom),
         RoundPixel(gReferencePointY - gViewOriginY / gZoom));
}

void ToggleReferencePointMarker() {
  if (!Fenster || gShowReferencePoint != 1) return;
  Canvas& c = Fenster->PaintBoxCanvas();
  c.Save();
  c.SetPen(XorPenColour(gReferencePointColourChoice), 1, PenStyle::Solid);
  c.SetPenMode(PenMode::Xor);
  const int X = RoundPixel(gReferencePointX - gViewOriginX / gZoom);
  const int Y = RoundPixel(gReferencePointY - gViewOriginY / gZoom);
  Line(c, X - 4, Y, X + 5, Y);
  Line(c, X, Y - 4, X, Y + 5);
  c.Restore();
}

// ---------------------------------------------------------------------------
// Cursor

void TFenster::cursorclip(bool on) {
  const QRect screen = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->virtualGeometry()
                           : QRect(0, 0, 1024, 768);
  const TScreenRect wholeScreen{0, 0, screen.width(), screen.height()};
  const int mode = gDrawingMode;
  const bool crosshairHidesCursor = gCrosshairOption == 1 && mode != kModePickColour &&
                                    mode != kModePickProperties && mode != kModeSetOrigin &&
                                    mode != kModeTextTyping;
  if (on && !gCursorClipped) {
    const QPoint origin = zeichenflaeche_->mapToGlobal(QPoint(0, 0));
    gDrawingAreaScreenRect = {origin.x(), origin.y(), origin.x() + zeichenflaeche_->width(),
                              origin.y() + zeichenflaeche_->height()};
    gCursorClipped = 1;
    if (crosshairHidesCursor && !cursorHidden_) {
      cursorHidden_ = true;
      zeichenflaeche_->setCursor(Qt::BlankCursor);
    }
  } else if (!on && gCursorClipped) {
    gDrawingAreaScreenRect = wholeScreen;
    gCursorClipped = 0;
    // A cursor hidden here always comes back, also when the mode changed meanwhile.
    if (cursorHidden_) {
      cursorHidden_ = false;
      zeichenflaeche_->setCursor(Qt::ArrowCursor);
    }
  }
  if (gPointTyped == 1) gDrawingAreaScreenRect = wholeScreen;
}

// ---------------------------------------------------------------------------
// Blinking of the object a tool works on

void TFenster::Timer5Timer() {
  const uint8_t doubleBuffered = gDoubleBuffered;
  gDoubleBuffered = 0;  // the object is drawn straight onto the screen
  const uint8_t phase = gBlinkPhase;
  gBlinkPhase = phase ? 0 : 1;
  if (gCurrentObject != 0) {
    std::vector<int32_t> objects;
    if (gDrawingMode == kModeTrimLines && gModifyMultiple == 1)
      objects.assign(gModifyObjectList + 1, gModifyObjectList + 1 + gModifyObjectCount);
    else
      objects.push_back(gCurrentObject);
    if ((gDrawingMode == kModeBisector || gDrawingMode == kModeGuideBisector) && gSecondObject != 0)
      objects.push_back(gSecondObject);
    auto drawAll = [this, &objects] {
      for (int32_t object : objects) objektzeichnen(object, 1);
    };
    if (gBlinkMode == 0) {
      gToolHighlightActive = 1;
      gToolHighlightColour = gHighlightColour;
      drawAll();
      gToolHighlightActive = 0;
    } else if (gBlinkMode == 1) {
      if (phase == 0) {
        gEraseObjects = 1;
        drawAll();
        gEraseObjects = 0;
        Timer5->setInterval(50);
      } else {
        drawAll();
        Timer5->setInterval(350);
      }
    }
    if (gBlinkStop) {
      gToolHighlightActive = 0;
      gEraseObjects = 0;
      drawAll();
      Timer5->stop();
      gBlinkStop = 0;
    }
  } else if (gBlinkStop) {
    // Nothing is picked any more: nothing to restore, and no reason to tick on.
    Timer5->stop();
    gBlinkStop = 0;
  }
  gDoubleBuffered = doubleBuffered;
}

// ---------------------------------------------------------------------------
// Host services

void TFenster::EnableUndoCommand(bool enabled) {
  if (QAction* a = Action("Undo1")) a->setEnabled(enabled);
  if (TToolButton* b = Button("ToolButton21")) b->setEnabled(enabled);
}

void TFenster::EnableRedoCommand(bool enabled) {
  if (QAction* a = Action("Redo1")) a->setEnabled(enabled);
  if (TToolButton* b = Button("ToolButton22")) b->setEnabled(enabled);
}

void TFenster::SetCornerPanelHint(const std::string& hint) {
  if (QWidget* panel = Control("Eckpanel")) panel->setToolTip(QString::fromStdString(hint));
}

void TFenster::SetCornerPanelColour(int colour) {
  QWidget* panel = Control("Eckpanel");
  if (!panel) return;
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, platform::ToQColor(static_cast<platform::ColourRef>(colour)));
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

void TFenster::ShowFileProgress(int percent, int objects) {
  if (auto* gauge = qobject_cast<QProgressBar*>(Control("Fortschrittsanzeige"))) {
    gauge->move(std::max(statusanzeige->width() - 110, 0), gauge->y());
    gauge->setValue(std::clamp(percent, 0, 100));
    gauge->show();
  }
  if (objects >= 0)
    if (auto* label = qobject_cast<QLabel*>(Control("Label16"))) {
      label->move(std::max(statusanzeige->width() - 240, 0), label->y());
      label->setText(QString::fromStdString(std::to_string(objects) + gLabelObjectsSuffix));
      label->show();
    }
}

void TFenster::ShowSearchProgress(int percent) {
  if (auto* gauge = qobject_cast<QProgressBar*>(Control("Fortschrittsanzeige"))) {
    gauge->move(std::max(statusanzeige->width() - 110, 0), gauge->y());
    gauge->setValue(std::clamp(percent, 0, 100));
    gauge->show();
  }
  if (auto* label = qobject_cast<QLabel*>(Control("Label16"))) {
    label->clear();
    label->show();
  }
}

void TFenster::HideSearchProgress() {
  if (auto* gauge = qobject_cast<QProgressBar*>(Control("Fortschrittsanzeige"))) {
    gauge->hide();
    gauge->setValue(0);
  }
}

void TFenster::HideFileProgress() {
  if (auto* gauge = qobject_cast<QProgressBar*>(Control("Fortschrittsanzeige"))) {
    gauge->hide();
    gauge->setValue(0);
  }
  if (QWidget* label = Control("Label16")) label->hide();
}

void TFenster::DrawingAreaSize(int& width, int& height) {
  width = zeichenflaeche_ ? zeichenflaeche_->width() : 0;
  height = zeichenflaeche_ ? zeichenflaeche_->height() : 0;
}

void TFenster::DrawPreviewEllipse(int left, int top, int right, int bottom) {
  PaintBoxCanvas().Ellipse(left, top, right, bottom);
}

void TFenster::DrawPreviewArc(double centreX, double centreY, double radius, float startAngle,
                              float endAngle) {
  // The arc painter in its preview manner: solid chords with the tool's pen.
  const uint8_t preview = gPreviewDrawing;
  gPreviewDrawing = 1;
  DrawArcObject(PaintBoxCanvas(), 0, centreX, centreY, radius, radius, startAngle, endAngle, 0, 1, 0,
                std::string(), 0, 0, 0);
  gPreviewDrawing = preview;
}

void TFenster::DrawPreviewPolyline(const std::vector<std::pair<int, int>>& points) {
  std::vector<platform::Point> p;
  p.reserve(points.size());
  for (const auto& [x, y] : points) p.push_back({x, y});
  PaintBoxCanvas().Polyline(p);
}

void TFenster::DrawCanvasText(int x, int y, const std::string& text) {
  // Black on white in the default font, readable over any drawing; the next
  // redraw takes it away.
  platform::Canvas& c = PaintBoxCanvas();
  c.SetFont(platform::FontSpec{});
  c.SetTextColour(0x000000);
  c.SetBkColour(0xFFFFFF);
  c.SetBkMode(platform::BkMode::Opaque);
  c.TextOut(x, y, text);
}
