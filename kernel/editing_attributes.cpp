// Attribute changes on the selection: the back end of the main window's
// pen, line-style, colour, hatch, texture, transparency and text controls
// and of the OK buttons of the object information dialogs. Each routine
// writes one attribute into every selected object that has it.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/editing.h"
#include "kernel/viewcoords.h"
#include "kernel/editing_records.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "state/drawingmodes.h"

namespace {

using namespace editing_records;

enum class UndoCopy { UnlessMade, Always };

// The start every member shares: false in an empty drawing (nothing to do,
// no step); otherwise the undo copy of the selection unless the caller has
// already made it.
bool BeginEdit(UndoCopy copy) {
  if (gObjectCount == 0) return false;
  NoteSelectionEdited();
  if (copy == UndoCopy::Always || gUndoCopyMade != 1) CopySelectionForUndo();
  return true;
}

// Erases the crosshair and asks for a partial redraw of the selection's area.
void RequestSelectionRedraw() {
  if (gCrosshairX >= 0 || gCrosshairY >= 0) {
    Host().DrawCrosshair(platform::Round(gCrosshairX), platform::Round(gCrosshairY));
    gCrosshairX = -1;
    gCrosshairY = -1;
  }
  SetRedrawRectToSelection();
  gPartialRedraw = 1;
}

// Calls f(i) for every selected object 1..gObjectCount (read after the copy).
template <typename F>
void ForEachSelected(F&& f) {
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (gSelected[i] == 1) f(i);
}

// The stored line style of the kinds that have one; 1 for the others.
int16_t StyleOf(int32_t i) {
  if (TLineRecord* l = LineOf(i)) return l->LineStyle;
  if (TShape s = Shape(i)) return *s.LineStyle;
  return 1;
}

// A number typed into a combo of the text panel ("," or "." as separator).
bool PanelNumber(const std::string& text, double& value) {
  try {
    value = ParseFloatAnySeparator(text);
    return std::isfinite(value);
  } catch (...) {
    return false;
  }
}

// The text panel into one flow text, which is then re-wrapped in its box.
// Only the setting the user changed is written; the lines are wrapped with
// the font and height the text has afterwards, since those are what it is
// drawn with.
void ApplyTextPanelToFlowText(int32_t i, const TTextPanelState& panel, bool haveHeight,
                              double height, bool haveAngle, double angle) {
  Tfliestextdaten* r = FlowTextOf(i);
  if (!r) return;
  if (gApplyFontName == 1 && !panel.FontName.empty()) r->FontName = panel.FontName;
  if (gApplyTextHeight == 1 && haveHeight) r->FontHeight = static_cast<float>(height);
  if (gApplyTextAngle == 1 && haveAngle) r->Angle = static_cast<float>(angle);

  std::string fontName;
  float fontHeight = 0, boxWidth = 0, textAngle = 0;
  uint8_t alignment = 0, gradient = 0, direction3D = 0, depth3D = 0, lineSpacing = 0;
  GetFlowTextAttributes(i, fontName, fontHeight, boxWidth, textAngle, alignment, gradient,
                        direction3D, depth3D, lineSpacing);
  GetFlowTextLines(i, gPoint1X, gPoint1Y, gFlowTextLineCount);
  gTypedTextX = RoundPixel(gPoint1X / gZoom);
  gTypedTextY = RoundPixel(gPoint1Y / gZoom);
  gFlowTextWidth = RoundPixel(boxWidth / gZoom);
  // Zoomed far in, the pixel height is held at the largest a font takes.
  Host().ReflowTypedText(
      static_cast<int16_t>(std::clamp<int64_t>(platform::Round(fontHeight * 1.38 / gZoom), -32768, 32767)),
      fontName);

  r = FlowTextOf(i);  // the host may have touched the store
  if (!r) return;
  r->Lines.Assign(gFlowTextLineCount, gFlowTextLines, gFlowTextStyles);
  r->LineCount = gFlowTextLineCount;
}

}  // namespace

void ApplyPenToSelection() {
  // Pens are 0 (hairline) to 24; another number would reach past the pen table.
  if (gCurrentPen > 24) return;
  if (BeginEdit(UndoCopy::UnlessMade)) {
    ForEachSelected([](int32_t i) {
      if (TLineRecord* l = LineOf(i)) {
        if (!IsConstructionStyle(l->LineStyle)) l->Pen = gCurrentPen;
      } else if (TShape s = Shape(i)) {
        if (gObjectKind[i] == kKindArc && IsConstructionStyle(*s.LineStyle)) return;
        if (*s.Pen < 128) *s.Pen = gCurrentPen;
      }
    });
  }
  RequestSelectionRedraw();
}

void ApplyLineStyleToSelection() {
  const int16_t S = gCurrentLineStyle;
  const bool asGiven = gDrawingMode == kModeDoubleClick;
  if (BeginEdit(UndoCopy::UnlessMade)) {
    ForEachSelected([&](int32_t i) {
      if (TLineRecord* l = LineOf(i)) {
        if (!IsConstructionStyle(l->LineStyle) || asGiven) l->LineStyle = S;
        return;
      }
      TShape s = Shape(i);
      if (!s) return;
      int16_t& style = *s.LineStyle;
      if (asGiven) {
        style = S;
      } else if (gObjectKind[i] == kKindArc && IsConstructionStyle(style)) {
        // A construction arc keeps its style, as construction lines do: the
        // sign rule would make it a filled disc.
      } else {
        style = style > 0 ? S : static_cast<int16_t>(-S);
      }
    });
  }
  RequestSelectionRedraw();
}

void ApplyHatchNameToSelection() {
  std::string pattern;
  if (!Host().CurrentHatchPatternName(pattern)) return;
  if (BeginEdit(UndoCopy::UnlessMade)) {
    ForEachSelected([&](int32_t i) {
      TShape s = Shape(i);
      if (s && !s.Fill->HatchName.empty()) SetHatchName(i, pattern);
    });
  }
  RequestSelectionRedraw();
  Host().Figurzeichnen();
}

void ApplyHatchBackgroundToSelection(uint8_t flag) {
  if (!BeginEdit(UndoCopy::Always)) return;
  ForEachSelected([&](int32_t i) {
    if (gObjectKind[i] == kKindPolygon)
      if (Tpolygondaten* p = Area(i)) p->Background = flag;
  });
}

void ApplyHatchBackgroundColourToSelection(int32_t colour) {
  if (!BeginEdit(UndoCopy::Always)) return;
  ForEachSelected([&](int32_t i) {
    if (gObjectKind[i] == kKindPolygon)
      if (Tpolygondaten* p = Area(i)) p->BackgroundColour = colour;
  });
}

void ApplyColourToSelection() {
  const int32_t C = gCurrentColour;
  if (BeginEdit(UndoCopy::UnlessMade)) {
    ForEachSelected([&](int32_t i) {
      const TObjectKind k = gObjectKind[i];
      if (k == kKindLine || k == kKindWallOutline || k == kKindWallLine) {
        if (TLineRecord* l = LineOf(i)) l->Colour = C;
      } else if (Ttextdaten* t = TextOf(i)) {
        t->Colour = C;
      } else if (tmessdaten* d = DimensionOf(i)) {
        d->Colour = C;
      } else if (Tfliestextdaten* f = FlowTextOf(i)) {
        f->TextColour = C;
      }
    });
    ForEachSelected([&](int32_t i) {
      TShape s = Shape(i);
      if (!s) return;
      if (gDrawingMode == kModeAssignColour && StyleOf(i) < 0) {
        s.Fill->FillColour = C;
      } else {
        *s.Colour = C;
      }
    });
  }
  RequestSelectionRedraw();
}

void ApplyPaletteColourToSelection(int32_t colour) {
  // A system colour (high bit set) has no RGB value of its own here: its low
  // three bytes are taken.
  const uint32_t value = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  const int B = static_cast<int>(value / 65536);
  const int G = static_cast<int>((value - static_cast<uint32_t>(B) * 65536) / 256);
  const int R = static_cast<int>(value & 0xFF);
  if (BeginEdit(UndoCopy::UnlessMade)) {
    ForEachSelected([&](int32_t i) {
      if (gObjectKind[i] == kKindFill) {
        double x1, y1, x2, y2, x3, y3;
        uint8_t transparency = 0;
        QImage picture;
        try {
          GetRasterImage(i, x1, y1, x2, y2, x3, y3, transparency, picture);
        } catch (const RasterDecodeError&) {
          return;  // a picture that cannot be read keeps its pixels
        }
        if (picture.isNull()) return;
        // Walked as 24-bit pixels whatever depth the picture came in.
        QImage bitmap = picture.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < bitmap.height(); ++y) {
          uchar* row = bitmap.scanLine(y);
          for (int x = 0; x < bitmap.width(); ++x) {
            uchar* p = row + 3 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            p[0] = static_cast<uchar>(R);
            p[1] = static_cast<uchar>(G);
            p[2] = static_cast<uchar>(B);
          }
        }
        SetRasterImageBitmap(i, bitmap);
        return;
      }
      TShape s = Shape(i);
      if (s && StyleOf(i) < 0) *s.Colour = colour;
    });
  }
  RequestSelectionRedraw();
}

void SwapColoursOfSelection() {
  if (BeginEdit(UndoCopy::UnlessMade)) {
    ForEachSelected([](int32_t i) {
      if (TShape s = Shape(i)) {
        if (s.Fill->Outline == 1) std::swap(*s.Colour, s.Fill->FillColour);
      } else if (Tpolygondaten* g = Gradient(i)) {
        std::swap(g->Colour, g->SecondColour);
      }
    });
  }
  RequestSelectionRedraw();
}

void ApplyTextFormatToSelection() {
  if (!BeginEdit(UndoCopy::UnlessMade)) return;
  const TTextPanelState panel = Host().TextPanel();
  double height = 0, angle = 0;
  // A text that is no number leaves the height or angle as it is.
  const bool haveHeight = PanelNumber(panel.HeightText, height);
  const bool haveAngle = PanelNumber(panel.AngleText, angle);
  ForEachSelected([&](int32_t i) {
    if (Ttextdaten* t = TextOf(i)) {
      // Only the setting the user changed: a text keeps its own style, font
      // and height otherwise, and an empty font box names no font.
      if (gApplyTextStyle & 1) t->Bold = panel.Bold ? 1 : 0;
      if (gApplyTextStyle & 2) t->Italic = panel.Italic ? 1 : 0;
      if (gApplyTextStyle & 4) t->Underline = panel.Underline ? 1 : 0;
      if (gApplyFontName == 1 && !panel.FontName.empty()) t->FontName = panel.FontName;
      if (gApplyTextHeight == 1 && haveHeight) t->Height = static_cast<float>(height);
    } else if (gObjectKind[i] == kKindFlowText) {
      ApplyTextPanelToFlowText(i, panel, haveHeight, height, haveAngle, angle);
    }
  });
}

void ApplyTextAlignmentToSelection() {
  if (!BeginEdit(UndoCopy::Always)) return;
  ForEachSelected([](int32_t i) {
    if (Tfliestextdaten* f = FlowTextOf(i)) f->Alignment = gFlowTextAlignment;
  });
}

void ApplyLineSpacingToSelection(uint16_t percent) {
  if (!BeginEdit(UndoCopy::Always)) return;
  ForEachSelected([&](int32_t i) {
    if (Tfliestextdaten* f = FlowTextOf(i)) f->LineSpacing = static_cast<uint8_t>(percent);
  });
}

void ApplySubLayerToSelection() {
  // Sub-layers are 1..64; another number names no sub-layer of any layer.
  if (gCurrentSubLayer < 1 || gCurrentSubLayer > 64) return;
  if (!BeginEdit(UndoCopy::UnlessMade)) return;
  ForEachSelected([](int32_t i) { VisitRecord(i, [](auto& r) { r.SubLayer = gCurrentSubLayer; }); });
}

void ApplyTransparencyToSelection(uint8_t alpha) {
  if (BeginEdit(UndoCopy::Always)) {
    ForEachSelected([&](int32_t i) {
      if (Shape(i) || Gradient(i)) SetTransparency(i, alpha);
    });
  }
  RequestSelectionRedraw();
}

void SetGradientColoursOfSelection(int32_t colour1, int32_t colour2) {
  if (!BeginEdit(UndoCopy::UnlessMade)) return;
  ForEachSelected([&](int32_t i) {
    int32_t* first = nullptr;
    int32_t* second = nullptr;
    if (Tpolygondaten* g = Gradient(i)) {
      first = &g->Colour;
      second = &g->SecondColour;
    } else if (Tfliestextdaten* f = FlowTextOf(i)) {
      first = &f->TextColour;
      second = &f->SecondColour;
    } else {
      return;
    }
    if (colour1 >= 0) *first = colour1;
    if (colour2 >= 0) *second = colour2;
  });
}

void SetTextureOfSelection(uint16_t texture, uint8_t size, bool includeUntextured) {
  if (!BeginEdit(UndoCopy::UnlessMade)) return;
  ForEachSelected([&](int32_t i) {
    TShape s = Shape(i);
    if (!s) return;
    if (s.Fill->TextureNumber == 0 && !includeUntextured) return;
    if (texture < 32768) s.Fill->TextureNumber = static_cast<int16_t>(texture);
    if (size > 0) s.Fill->TextureSize = size;
  });
}
