// The QZV writer: the open drawing, its active layer or its active sub-layer
// as a QZV text file, coordinates relative to the sheet.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/qzv.h"
#include "kernel/dimensions_store.h"
#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries_shapes.h"
#include "kernel/selection.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/codepage.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "render/areas.h"
#include "render/arcs.h"
#include "render/hatchfill.h"
#include "render/renderer.h"
#include "render/textfonts.h"
#include "render/titleblock.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/export.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"

namespace {

class QzvOut {
 public:
  QzvOut(std::ostream& f, bool dxf) : f_(f), dxf_(dxf) {}
  void Line(const std::string& s) { f_ << s << "\r\n"; }
  void Text(const std::string& utf8) { Line(dxf_ ? DxfText(utf8) : platform::Utf8ToCp1252(utf8)); }
  void Int(long v) { Line(std::to_string(v)); }
  void Real(double v) { Line(QzvRealText(v)); }
  void Bool(bool v) { Line(BoolToQzvText(v)); }
  void Point(double x, double y) {
    Real(x - gSheetLeft);
    Real(y - gSheetTop);
  }

 private:
  // The DXF file is written in Windows-1252; a character the code page
  // cannot hold goes as the DXF escape "\U+XXXX", which CAD programs read
  // (four hex digits: characters beyond them stay "?").
  static std::string DxfText(const std::string& utf8) {
    std::string out;
    for (const char32_t c : ToCodePoints(utf8)) {
      const std::string one = FromCodePoints(std::u32string(1, c));
      const std::string b = platform::Utf8ToCp1252(one);
      if (b == "?" && c != U'?' && c <= 0xFFFF) {
        char u[16];
        std::snprintf(u, sizeof u, "\\U+%04X", static_cast<unsigned>(c));
        out += u;
      } else {
        out += b;
      }
    }
    return out;
  }
  std::ostream& f_;
  bool dxf_;
};

// Layer and sub-layer names in a DXF export keep their letters; the
// characters DXF does not allow in a name become "-".
std::string DxfLayerName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos) c = '-';
  return out;
}

bool IsConstructionStyle(int style) { return style >= 50 && style <= 70; }

int DxfMappedStyle(int style) {
  switch (style) {
    case 51: case 61: return 1;
    case 52: case 62: return 2;
    case 53: case 63: return 3;
    case 54: case 64: return 7;
    case 55: case 65: return 9;
    default: return style;
  }
}

// The hatch name of a QZV export loses the ten-character ending that follows
// a "(" after its first character.
std::string QzvHatchName(const std::string& name) {
  const std::size_t p = name.find('(');
  if (p != std::string::npos && p >= 1 && name.size() >= 10) return name.substr(0, name.size() - 10);
  return name;
}

// The hatch lines of a DXF export go straight into the file.
void WriteHatchLineRecord(int pen, int style, double x1, double y1, double x2, double y2, int32_t colour) {
  WriteQzvHatchLine(static_cast<uint8_t>(std::clamp(pen, 0, 255)), static_cast<int8_t>(std::clamp(style, -128, 127)),
                    x1, y1, x2, y2, colour);
}

// A first text line that is a title-block placeholder ("$MaszStab") as the
// text the drawing shows for it ("M 1:100"): one line, or two for the
// coordinates. (x, y) is the text's position.
void ShownPlaceholders(double x, double y, std::vector<std::string>& lines) {
  const std::string saved[2] = {gFlowTextLines[1], gFlowTextLines[2]};
  const std::string savedStyles[2] = {gFlowTextStyles[1], gFlowTextStyles[2]};
  const double savedX = gFlowTextOriginX, savedY = gFlowTextOriginY;
  gFlowTextLines[1] = lines[0];
  gFlowTextStyles[1] = "0";
  gFlowTextOriginX = x;
  gFlowTextOriginY = y;
  uint8_t count = 1;
  ReplacePlaceholders(true, count);
  lines.assign(gFlowTextLines + 1, gFlowTextLines + 1 + count);
  gFlowTextLines[1] = saved[0];
  gFlowTextLines[2] = saved[1];
  gFlowTextStyles[1] = savedStyles[0];
  gFlowTextStyles[2] = savedStyles[1];
  gFlowTextOriginX = savedX;
  gFlowTextOriginY = savedY;
}

struct Writer {
  Writer(QzvOut& o, TQzvScope s, bool d) : out(o), scope(s), dxf(d) {}
  QzvOut& out;
  TQzvScope scope;
  bool dxf;
  int openGroups = 0;

  // The attribute records before an object, each only when its value
  // changed; a group end has no layer or sub-layer.
  void State(int32_t colour, int layer, int subLayer, int pen, int style, bool groupEnd) {
    if (colour != gQzvLastColour) {
      out.Line("C");
      out.Int(colour);
      gQzvLastColour = colour;
    }
    const int e = scope == TQzvScope::ActiveSubLayer ? (dxf ? 0 : 1) : subLayer;
    if (!groupEnd && e != gQzvLastSubLayer) {
      out.Line("E");
      out.Int(e);
      gQzvLastSubLayer = e;
    }
    const int h = scope == TQzvScope::Drawing ? layer : 0;
    if (!groupEnd && h != gQzvLastLayer) {
      out.Line("H");
      out.Int(h);
      gQzvLastLayer = h;
    }
    if (pen != gQzvLastPen) {
      out.Line("P");
      out.Int(pen);
      gQzvLastPen = static_cast<int16_t>(pen);
    }
    if (style != gQzvLastStyle) {
      out.Line("S");
      out.Int(dxf ? DxfMappedStyle(style) : style);
      gQzvLastStyle = static_cast<int8_t>(style & 0xFF);
    }
  }

  // The hatch-angle record before a filled record with a hatch name.
  void HatchAngle(int32_t i, const std::string& hatch) {
    if (hatch.empty()) return;
    float angle = 0.0f;
    GetHatchAngle(i, angle);
    if (angle == gQzvLastHatchAngle) return;
    long rounded = std::lround(std::nearbyint(angle));
    out.Line("C");
    out.Int(rounded == 0 ? -360 : -rounded);
    gQzvLastHatchAngle = angle;
    out.Line("C");
    out.Int(gQzvLastColour);
  }

  void FillLines(int32_t i, const std::string& hatch) {
    const uint8_t alpha = GetTransparency(i);
    if (alpha != 0)
      out.Line("Alpha" + std::to_string(alpha));
    else
      out.Text(hatch);
    out.Bool(GetOutlineFlag(i) != 0);
    out.Int(GetFillColour(i));
  }

  void PointList(uint16_t n) {
    out.Int(n);
    for (int k = 1; k <= n; ++k) out.Point(gPointX[k], gPointY[k]);
  }

  // The curve of points 1..n (world units) computed as the export's spline
  // mode asks, back in the first point buffer; without its last point when
  // dropLast is set. Returns the new count.
  uint16_t CurveIntoPointBuffer(uint16_t n, int mode, bool dropLast) {
    if (n < 2) return n;
    {
      queries::CurvePointsOnlyScope only;
      ComputeCurvePoints(n, mode);
    }
    int32_t m = std::min<int32_t>(gCurvePointCount, kPointBufferSize - 1);
    if (dropLast && m > 1) --m;
    for (int32_t k = 1; k <= m; ++k) {
      gPointX[k] = gCurvePointX[k];
      gPointY[k] = gCurvePointY[k];
    }
    return static_cast<uint16_t>(m);
  }

  // A polygon-like area of the DXF export. An unfilled one is its outline
  // ("F"). A filled one is the filled record with its hatch name, outline
  // flag and border colour, from which the converter makes a solid fill in
  // the object's colour (when it has no hatch) and the border; its hatch
  // lines follow. A hatch-only area is left out when hatches are not exported.
  void DxfArea(int32_t i, uint16_t n, int16_t style, const std::string& hatch) {
    if (style >= 0) {
      out.Line("F");
      PointList(n);
      return;
    }
    const bool outline = GetOutlineFlag(i) != 0;
    const bool hatched = !hatch.empty() && gDxfExportHatches != 0;
    if (!outline && !hatch.empty() && !hatched) return;
    out.Line("f");
    PointList(n);
    // A half-transparent fill keeps its opacity.
    const uint8_t alpha = GetTransparency(i);
    if (hatch.empty() && alpha != 0)
      out.Line("Alpha" + std::to_string(alpha));
    else
      out.Text(hatch);
    out.Bool(outline);
    out.Int(GetFillColour(i));
    if (hatched) HatchLines(i, n, hatch);
  }

  // The hatch lines of the area in points 1..n, written by the hatch filler;
  // they bring their own attribute records, so the change-only state starts over.
  void HatchLines(int32_t i, uint16_t n, const std::string& hatch) {
    if (n < 3) return;
    for (int k = 1; k <= n; ++k) {
      gPointX[k] -= gSheetLeft;
      gPointY[k] -= gSheetTop;
    }
    uint16_t count = n;
    if (gPointX[n] != gPointX[1] || gPointY[n] != gPointY[1]) {
      if (n + 1 >= kPointBufferSize) return;
      ++count;
      gPointX[count] = gPointX[1];
      gPointY[count] = gPointY[1];
    }
    float angle = 0.0f;
    GetHatchAngle(i, angle);
    const int layer = GetLayer(i);
    const double savedScale = gObjHatchScale;
    const float savedAngle = gObjHatchAngle;
    gObjHatchAngle = angle;
    gObjHatchScale = layer >= 1 && layer <= 64 && gLayerScale[layer] > 0 ? gLayerScale[layer] : gDrawingScale;
    int32_t colour = 0;
    GetDisplayColour(i, colour);
    const THatchLineWriter savedWriter = gHatchLineWriter;
    gHatchLineWriter = WriteHatchLineRecord;
    // The hatch grid covers the sheet, in millimetres.
    const int32_t savedWidth = gRenderTargetWidth, savedHeight = gRenderTargetHeight;
    const double savedUnits = gRenderUnitsPerPixel;
    gRenderTargetWidth = gSheetWidth;
    gRenderTargetHeight = gSheetHeight;
    QImage scratch(1, 1, QImage::Format_RGB32);
    {
      platform::Canvas canvas(scratch);
      DrawHatchedArea(canvas, count, GetPen(i), -1, colour, hatch, 0, 0, 0);
    }
    gHatchLineWriter = savedWriter;
    gRenderTargetWidth = savedWidth;
    gRenderTargetHeight = savedHeight;
    gRenderUnitsPerPixel = savedUnits;
    gObjHatchScale = savedScale;
    gObjHatchAngle = savedAngle;
    gQzvLastColour = -1;
    gQzvLastPen = 127;
    gQzvLastStyle = 127;
  }

  void Object(int32_t i) {
    const TObjectKind kind = GetObjectKind(i);
    const int16_t style = kind == kKindGroupBegin || kind == kKindGroupEnd ||
                                  kind == kKindText || kind == kKindFlowText ||
                                  kind == kKindRaster || kind == kKindDimension
                              ? gQzvLastStyle
                              : GetLineStyle(i);
    switch (kind) {
      case kKindLine:
      case kKindWallLine:
      case kKindWallOutline: {
        double x1, y1, x2, y2;
        GetLinePoints(i, x1, y1, x2, y2);
        const uint8_t startCode = gObjLineStart, endCode = gObjLineEnd;
        const bool leftOut = dxf && kind == kKindLine && IsConstructionStyle(style) && !gDxfExportConstruction;
        if (!leftOut) {
          double cx1 = x1 - gSheetLeft, cy1 = y1 - gSheetTop, cx2 = x2 - gSheetLeft, cy2 = y2 - gSheetTop;
          // Endless construction lines end at the sheet's edges.
          if (dxf && kind == kKindLine && style >= 60 && style <= 69)
            ClipSegmentAtRectEdges(cx1, cy1, 0.0, 0.0, gSheetWidth, gSheetHeight, cx2, cy2);
          out.Line(kind == kKindLine ? "L" : kind == kKindWallLine ? "W" : "O");
          out.Real(cx1);
          out.Real(cy1);
          out.Real(cx2);
          out.Real(cy2);
        }
        if (kind == kKindLine && (startCode != 0 || endCode != 0))
          ExportLineEndMarkers(startCode, endCode, x1 - gSheetLeft, y1 - gSheetTop, x2 - gSheetLeft,
                               y2 - gSheetTop, GetPen(i));
        return;
      }
      case kKindArc: {
        double cx, cy, r1, r2;
        float a1, a2, rot;
        GetArcData(i, cx, cy, r1, r2, a1, a2, rot);
        if (dxf && IsConstructionStyle(style) && !gDxfExportConstruction) return;
        std::string hatch;
        bool filled = false;
        if (style < 0) {
          GetHatchName(i, hatch);
          if (!dxf) hatch = QzvHatchName(hatch);
          filled = !hatch.empty() || GetOutlineFlag(i) || GetTransparency(i);
        }
        if (dxf) {
          // The converter knows circular arcs only: the rest is exploded.
          if (a2 == 0.0f) a2 = 360.0f;
          const bool round = std::fabs(r1 - r2) < 1e-5;
          if (round && a1 == 0.0f && a2 == 360.0f) rot = 0.0f;
          if (round && rot != 0.0f) {
            a1 += rot, a2 += rot, rot = 0.0f;
            if (a1 > 360.0f) a1 -= 360.0f, a2 -= 360.0f;
          }
          if (style < 0) {
            // A filled arc is the area of its pie (or whole ellipse), like a polygon.
            DxfArea(i, static_cast<uint16_t>(ArcOutlineToPointBuffer(cx, cy, r1, r2, a1, a2, rot)),
                    style, hatch);
            return;
          }
          const double cx0 = cx - gSheetLeft, cy0 = cy - gSheetTop;
          if (round && rot == 0.0f) {
            out.Line("B");
            out.Point(cx, cy);
            out.Real(r1);
            out.Real(r2);
            out.Real(a1);
            out.Real(a2);
            out.Real(rot);
          } else {
            gQzvObjLineStyle = style;
            WriteQzvArc(GetPen(i), 0, cx0, cy0, r1, r2, a1, a2, rot, std::string(), 0);
          }
          return;
        }
        if (filled) {
          HatchAngle(i, hatch);
          out.Line("b");
        } else {
          out.Line("B");
        }
        out.Point(cx, cy);
        out.Real(r1);
        out.Real(r2);
        out.Real(a1);
        out.Real(a2);
        out.Real(rot);
        if (filled) FillLines(i, hatch);
        return;
      }
      case kKindPolygon:
      case kKindSpline: {
        uint16_t n = 0;
        PolygonToPointBuffer(i, n);
        std::string hatch;
        bool filled;
        if (kind == kKindPolygon || style < 0) {
          GetHatchName(i, hatch);
          if (!dxf) hatch = QzvHatchName(hatch);
          filled = !hatch.empty() || GetOutlineFlag(i) || GetTransparency(i);
        } else {
          filled = false;
        }
        if (dxf) {
          if (kind == kKindSpline && gDxfSplineMode != 0) {
            // The computed curve replaces the definition points.
            uint8_t mode = 0;
            GetSplineMode(i, mode);
            n = CurveIntoPointBuffer(n, mode, false);
          } else if (kind == kKindSpline) {
            if (!hatch.empty() && !GetOutlineFlag(i)) return;
            out.Line("A");
            PointList(n);
            return;
          }
          DxfArea(i, n, style, hatch);
          return;
        }
        if (filled) HatchAngle(i, hatch);
        out.Line(kind == kKindPolygon ? (filled ? "f" : "F") : (filled ? "a" : "A"));
        PointList(n);
        if (filled) FillLines(i, hatch);
        return;
      }
      case kKindBezier: {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        GetBezierPoints(i, x1, y1, x2, y2, x3, y3, x4, y4);
        if (dxf && gDxfSplineMode != 0) {
          std::string hatch;
          if (style < 0) GetHatchName(i, hatch);
          gPointX[1] = x1, gPointY[1] = y1, gPointX[2] = x2, gPointY[2] = y2;
          gPointX[3] = x3, gPointY[3] = y3, gPointX[4] = x4, gPointY[4] = y4;
          DxfArea(i, CurveIntoPointBuffer(4, 0, true), style, hatch);
          return;
        }
        std::string hatch;
        bool filled = false;
        if (style < 0 && !dxf) {
          GetHatchName(i, hatch);
          hatch = QzvHatchName(hatch);
          filled = !hatch.empty() || GetOutlineFlag(i) || GetTransparency(i);
        }
        if (filled) HatchAngle(i, hatch);
        out.Line(filled ? "k" : "K");
        out.Point(x1, y1);  // start
        out.Point(x4, y4);  // end
        out.Point(x2, y2);  // control 1
        out.Point(x3, y3);  // control 2
        if (filled) FillLines(i, hatch);
        return;
      }
      case kKindDimension: {
        const tmessdaten& d = gDimensionPool[gRecordIndex[static_cast<std::size_t>(i)]];
        if (dxf) {
          // The converter gets dimensions as primitives only.
          if (d.DimKind > 14) return;
          TDimensionStyle dimStyle;
          dimStyle.UpperTolerance = d.Style.UpperTolerance;
          dimStyle.LowerTolerance = d.Style.LowerTolerance;
          dimStyle.Terminator = d.Style.Terminator;
          dimStyle.TextPosition = d.Style.TextPosition;
          dimStyle.FontName = d.Style.FontName;
          dimStyle.TextHeight = d.Style.TextHeight;
          dimStyle.ToleranceTextHeight = d.Style.ToleranceTextHeight;
          dimStyle.Decimals = d.Style.Decimals;
          dimStyle.TerminatorSize = d.Style.TerminatorSize;
          dimStyle.TerminatorPen = d.Style.TerminatorPen;
          dimStyle.DimLineOverhang = d.Style.DimLineOverhang;
          dimStyle.ExtLineOverhang = d.Style.ExtLineOverhang;
          dimStyle.ExtLineLength = d.Style.ExtLineLength;
          dimStyle.TextRightWhenCramped = d.Style.TextRightWhenCramped;
          dimStyle.RadiusPrefixR = d.Style.RadiusPrefixR;
          dimStyle.DiameterPrefixD = d.Style.DiameterPrefixD;
          dimStyle.DiameterSymbol = d.Style.DiameterSymbol;
          dimStyle.ShowUnit = d.Style.ShowUnit;
          dimStyle.PlusMinusSign = d.Style.PlusMinusSign;
          dimStyle.ToleranceNotRaised = d.Style.ToleranceNotRaised;
          dimStyle.ApproxSign = d.Style.ApproxSign;
          dimStyle.ImperialDecimal = d.Style.ImperialDecimal;
          dimStyle.NoTrailingZeros = d.Style.NoTrailingZeros;
          dimStyle.LevelMarkStyle = d.Style.LevelMarkStyle;
          dimStyle.LevelReference = d.Style.LevelReference;
          dimStyle.LevelSymbolSize = d.Style.LevelSymbolSize;
          dimStyle.TextBefore = d.Style.TextBefore;
          dimStyle.TextAfter = d.Style.TextAfter;
          dimStyle.TextFlags = d.Style.TextFlags;
          dimStyle.DegreeSign = d.Style.DegreeSign;
          dimStyle.PrefixM = d.Style.PrefixM;
          const double savedScale = gDrawingScale;
          const int layer = d.Layer;
          if (layer >= 1 && layer <= 64 && gLayerScale[layer] != 0.0) gDrawingScale = gLayerScale[layer];
          gQzvObjPen = d.Style.DimLinePen;
          gQzvObjLineStyle = 1;
          const bool manual = !(d.TextX == 0.0 && d.TextY == 0.0);
          // The value as the painter writes it; the working set it loads
          // for that is put back.
          const TDimensionStyle savedWorkingSet = DimensionWorkingSet;
          const std::string savedValueText = gDimValueText;
          auto restore = [&] {
            DimensionWorkingSet = savedWorkingSet;
            gDimValueText = savedValueText;
            gDrawingScale = savedScale;
          };
          try {
            const TDimensionShownText shown = DimensionTextAsShown(i, gDrawingScale);
            // The angle and arc dimensions write their text after in the value's text.
            const std::string whole = shown.value + shown.closing;
            // The tolerances as the painter draws them: the architectural
            // style writes its half centimetre there, a small "5" after the
            // value.
            dimStyle.UpperTolerance = DimensionWorkingSet.UpperTolerance;
            dimStyle.ToleranceTextHeight = DimensionWorkingSet.ToleranceTextHeight;
            if (d.DimKind == 10)
              // Point 4's x is the symbol size; the text position field holds the vertex.
              ExportAngleDimensionAsPrimitives(d.X1 - gSheetLeft, d.Y1 - gSheetTop, d.X2 - gSheetLeft,
                                               d.Y2 - gSheetTop, d.X3 - gSheetLeft, d.Y3 - gSheetTop, d.X4,
                                               d.TextX - gSheetLeft, d.TextY - gSheetTop, whole, dimStyle);
            else if (d.DimKind == 11)
              ExportArcLengthDimensionAsPrimitives(d.X1 - gSheetLeft, d.Y1 - gSheetTop, d.X2 - gSheetLeft,
                                                   d.Y2 - gSheetTop, d.X3 - gSheetLeft, d.Y3 - gSheetTop,
                                                   d.X4 - gSheetLeft, d.Y4 - gSheetTop, whole, dimStyle);
            else if (d.DimKind == 14)
              ExportArcAngleDimensionAsPrimitives(d.X1 - gSheetLeft, d.Y1 - gSheetTop, d.X2 - gSheetLeft,
                                                  d.Y2 - gSheetTop, d.X3 - gSheetLeft, d.Y3 - gSheetTop,
                                                  d.X4 - gSheetLeft, d.Y4 - gSheetTop, whole, dimStyle);
            else if (d.DimKind == 12 || d.DimKind == 13)
              ExportLevelMarkAsPrimitives(d.X3 - gSheetLeft, d.Y3 - gSheetTop, d.X4 - gSheetLeft, d.Y4 - gSheetTop,
                                          shown.value, dimStyle, shown.closing);
            else if (d.DimKind >= 7 && d.DimKind <= 9)
              ExportLeaderDimensionAsPrimitives(d.DimKind, d.X1 - gSheetLeft, d.Y1 - gSheetTop, d.X2 - gSheetLeft,
                                                d.Y2 - gSheetTop, d.X3 - gSheetLeft, d.Y3 - gSheetTop,
                                                d.X4 - gSheetLeft, d.Y4 - gSheetTop, shown.value, dimStyle,
                                                shown.closing);
            else
              ExportDimensionAsPrimitives(d.DimKind, d.X1 - gSheetLeft, d.Y1 - gSheetTop, d.X2 - gSheetLeft,
                                          d.Y2 - gSheetTop, d.X3 - gSheetLeft, d.Y3 - gSheetTop, d.X4 - gSheetLeft,
                                          d.Y4 - gSheetTop, shown.value, dimStyle,
                                          manual ? d.TextX - gSheetLeft : 0.0, manual ? d.TextY - gSheetTop : 0.0,
                                          shown.closing);
          } catch (...) {
            restore();
            throw;
          }
          restore();
          return;
        }
        out.Line("M");
        out.Point(d.X1, d.Y1);
        out.Point(d.X2, d.Y2);
        out.Point(d.X3, d.Y3);
        if (d.DimKind == 10) {
          out.Real(d.X4);
          out.Real(d.Y4);
        } else {
          out.Point(d.X4, d.Y4);
        }
        out.Int(d.DimKind);
        if (d.TextX == 0.0 && d.TextY == 0.0) {
          out.Real(0);
          out.Real(0);
        } else {
          out.Point(d.TextX, d.TextY);
        }
        out.Text(d.ValueText);
        out.Int(d.Style.Terminator);
        out.Int(d.Style.TextPosition);
        out.Text(d.Style.FontName);
        out.Real(d.Style.TextHeight);
        out.Int(d.Style.Decimals);
        out.Real(d.Style.TerminatorSize);
        out.Int(d.Style.TerminatorPen);
        out.Real(d.Style.DimLineOverhang);
        out.Real(d.Style.ExtLineOverhang);
        out.Real(d.Style.ExtLineLength);
        return;
      }
      case kKindText: {
        double x, y;
        std::string text, font;
        float h, h2, angle;
        uint8_t s[6];
        GetTextContent(i, x, y, text);
        GetTextAttributes(i, font, h, h2, angle, s[0], s[1], s[2], s[3], s[4], s[5]);
        if (dxf) {
          std::vector<std::string> lines{text};
          ShownPlaceholders(x, y, lines);
          text = lines[0];
          for (std::size_t k = 1; k < lines.size(); ++k) text += " " + lines[k];
        }
        out.Line("T");
        out.Point(x, y);
        out.Real(h);
        out.Real(h2);
        out.Real(angle);
        for (uint8_t b : s) out.Bool(b != 0);
        out.Text(text);
        out.Text(font);
        return;
      }
      case kKindFlowText: {
        double x, y;
        uint8_t count = 0;
        GetFlowTextLinesForFile(i, x, y, count);
        std::string font;
        float h, width, angle;
        uint8_t align, grad, dir, depth, spacing;
        GetFlowTextAttributes(i, font, h, width, angle, align, grad, dir, depth, spacing);
        if (count == 0 || (count == 1 && gFileFlowTextLines[1].empty())) return;
        std::vector<std::string> texts(gFileFlowTextLines + 1, gFileFlowTextLines + count + 1);
        std::vector<std::string> styles(gFileFlowTextStyles + 1, gFileFlowTextStyles + count + 1);
        if (dxf) {
          std::vector<std::string> first{texts[0]};
          ShownPlaceholders(x, y, first);
          texts[0] = first[0];
          styles[0] =
              std::string(ToCodePoints(first[0]).size(), styles[0].empty() ? '0' : styles[0][0]);
          for (std::size_t k = 1; k < first.size() && texts.size() < 255; ++k) {
            texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(k), first[k]);
            styles.insert(styles.begin() + static_cast<std::ptrdiff_t>(k), styles[0]);
          }
          count = static_cast<uint8_t>(texts.size());
        }
        out.Line("D");
        out.Point(x, y);
        out.Real(h);
        out.Real(width);
        out.Real(angle);
        out.Text(font);
        out.Int(align);
        out.Int(count);
        for (int k = 1; k <= count; ++k) {
          std::string t = texts[k - 1], st = styles[k - 1];
          const std::size_t cr = t.find('\r');
          if (cr != std::string::npos) {
            t.erase(cr, 1);
            if (cr < st.size()) st.erase(cr, 1);
          }
          out.Text(t);
          out.Line(st);
        }
        return;
      }
      case kKindRaster: {
        if (dxf) {
          DxfPicture(i);
          return;
        }
        const TRasterRecord& r = gRasterPool[gRecordIndex[static_cast<std::size_t>(i)]];
        // The corner opposite corner 1, so that the image reads back unchanged.
        const double x2 = r.P2X + (r.P3X - r.P1X), y2 = r.P2Y + (r.P3Y - r.P1Y);
        const std::string png = imageBase + "qzv_" + std::to_string(imageCount++) + ".png";
        // A picture that cannot be written is reported, not left out unseen.
        if (!platform::WriteFileSafely(png, r.Image)) throw std::runtime_error(png);
        out.Line("I");
        out.Point(r.P1X, r.P1Y);
        out.Point(x2, y2);
        out.Text(png);
        return;
      }
      case kKindGroupBegin: {
        if (dxf) return;
        double x1, y1, x2, y2;
        GetGroupExtents(i, x1, y1, x2, y2);
        out.Line("G");
        out.Point(x1, y1);
        out.Point(x2, y2);
        out.Text(GetGroupName(i));
        ++openGroups;
        return;
      }
      case kKindGroupEnd:
        if (dxf || openGroups <= 0) return;
        out.Line("Y");
        --openGroups;
        return;
      case kKindGradient: {
        if (!dxf) return;
        // The converter fills the gradient's outline: a linear gradient as a
        // gradient, the other kinds in their first colour.
        uint16_t n = 0;
        PolygonToPointBuffer(i, n);
        uint8_t type = 0, hls = 0, ccw = 0;
        GetGradientType(i, type, hls, ccw);
        uint16_t outline = n;
        if (type == 1 && n >= 3) {
          gPointX[4] = gPointX[1] + gPointX[3] - gPointX[2];
          gPointY[4] = gPointY[1] + gPointY[3] - gPointY[2];
          outline = 4;
        } else if (type == 2) {
          outline = std::min<uint16_t>(n, 4);
        } else if (type >= 3 && type <= 5) {
          outline = n > 3 ? n - 1 : n;
        } else if (type == 6) {
          outline = n / 2;
        } else if (type == 7) {
          GetPolygonSecondCount(i, outline);
          outline = std::min(outline, n);
        }
        if (outline < 3) return;
        int32_t c1 = 0, c2 = 0;
        GetGradientColours(i, c1, c2);
        out.Line("V");
        out.Int(outline);
        out.Int(type);
        out.Int(c1);
        out.Int(c2);
        for (int k = 1; k <= outline; ++k) out.Point(gPointX[k], gPointY[k]);
        return;
      }
      default:
        return;  // line variants, metafiles and fills have no record
    }
  }
  std::string imageBase;
  int imageCount = 0;

  // A picture of the DXF export as the drawing shows it: its background or
  // mask transparent, and a turned picture turned into the upright box
  // around it (the record holds two corners). Written as PNG beside the file.
  void DxfPicture(int32_t i) {
    double x0, y0, x1, y1, x2, y2;
    uint8_t transparent = 0;
    QImage bitmap;
    try {
      GetRasterImage(i, x0, y0, x1, y1, x2, y2, transparent, bitmap);
    } catch (const RasterDecodeError&) {
      return;
    }
    if (bitmap.isNull()) return;
    QImage picture = transparent ? bitmap.convertToFormat(QImage::Format_ARGB32) : bitmap;
    if (transparent && HasRasterMask(i)) {
      const QImage mask = GetRasterMask(i).scaled(picture.size()).convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qRed(m[x]));
      }
    } else if (transparent) {
      const QRgb key = picture.pixel(0, picture.height() - 1) | 0xFF000000u;
      for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
          if ((row[x] | 0xFF000000u) == key) row[x] = 0;
      }
    }
    double cx1 = x0, cy1 = y0, cx2 = x1 + x2 - x0, cy2 = y1 + y2 - y0;
    if (y1 != y0 || x2 != x0) {
      // Turned: the picture drawn into its box at the picture's own pixel size.
      const double xs[4] = {x0, x1, x2, x1 + x2 - x0}, ys[4] = {y0, y1, y2, y1 + y2 - y0};
      cx1 = *std::min_element(xs, xs + 4), cx2 = *std::max_element(xs, xs + 4);
      cy1 = *std::min_element(ys, ys + 4), cy2 = *std::max_element(ys, ys + 4);
      const double pixel = std::hypot(x1 - x0, y1 - y0) / picture.width();
      if (!(pixel > 0)) return;
      const int w = std::clamp(static_cast<int>(std::ceil((cx2 - cx1) / pixel)), 1, 8000);
      const int h = std::clamp(static_cast<int>(std::ceil((cy2 - cy1) / pixel)), 1, 8000);
      QImage box(w, h, QImage::Format_ARGB32_Premultiplied);
      box.fill(Qt::transparent);
      QPainter p(&box);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      const double sx = w / (cx2 - cx1), sy = h / (cy2 - cy1);
      p.setTransform(QTransform((x1 - x0) * sx / picture.width(), (y1 - y0) * sy / picture.width(),
                                (x2 - x0) * sx / picture.height(), (y2 - y0) * sy / picture.height(),
                                (x0 - cx1) * sx, (y0 - cy1) * sy));
      p.drawImage(0, 0, picture);
      p.end();
      picture = box;
    }
    const std::string png = imageBase + "qzv_" + std::to_string(imageCount++) + ".png";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") ||
        !platform::WriteFileSafely(png, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
      throw std::runtime_error(png);
    out.Line("I");
    out.Point(cx1, cy1);
    out.Point(cx2, cy2);
    out.Text(png);
  }
};

const char* KindErrorText(TObjectKind kind) {
  switch (kind) {
    case kKindArc: return "Fehler beim Exportieren von Bögen aufgetreten!";
    case kKindPolygon: return "Fehler beim Exportieren von Polygonen aufgetreten!";
    case kKindSpline: return "Fehler beim Exportieren von Splines aufgetreten!";
    case kKindBezier: return "Fehler beim Exportieren von Bezier-Splines aufgetreten!";
    case kKindDimension: return "Fehler beim Exportieren von Vermaßungen aufgetreten!";
    case kKindText: return "Fehler beim Exportieren von Text aufgetreten!";
    case kKindFlowText: return "Fehler beim Exportieren von FliesText aufgetreten!";
    case kKindRaster: return "Fehler beim Exportieren von Bildern aufgetreten!";
    default: return "Fehler beim Exportieren von Linien aufgetreten!";
  }
}

}  // namespace

bool WriteQzvTextFile(const std::string& fileName, TQzvScope scope) {
  // The text is gathered in memory and written whole at the end, so
  // that a failed export never leaves a cut-off file.
  std::ostringstream f;
  gQzvStream = &f;
  const bool dxf = gDxfExportMode != 0;
  QzvOut out(f, dxf);
  Writer w(out, scope, dxf);
  w.imageBase = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
  gQzvLastColour = -1;
  gQzvLastPen = 127;
  gQzvLastStyle = 127;
  gQzvLastHatchAngle = 0.0f;
  gQzvLastLayer = 0;
  gQzvLastSubLayer = 0;
  gExportRunning = 1;

  out.Line("QZ");
  out.Line("V 2.00");
  out.Line("Blattformat");
  out.Int(gSheetWidth);
  out.Int(gSheetHeight);
  out.Line("Stifte");
  out.Line("24");
  for (int p = 1; p <= 24; ++p) out.Real(gPenWidths[p] / 10000.0);

  // Which layers and sub-layers hold objects (the DXF export leaves out empty ones).
  bool used[65][65] = {};
  bool layerUsed[65] = {};
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || GetObjectKind(i) == kKindGroupEnd) continue;
    const int l = GetLayer(i), s = GetSubLayer(i);
    if (l >= 1 && l <= 64 && s >= 1 && s <= 64) used[l][s] = layerUsed[l] = true;
  }
  auto layerName = [&](const std::string& n) { return dxf ? DxfLayerName(n) : n; };
  auto scaleOf = [&](int l) { return gLayerScale[l] == 0.0 && (dxf || scope != TQzvScope::Drawing) ? gDrawingScale : gLayerScale[l]; };
  // The DXF export marks a layer and a sub-layer shown as the view shows
  // them (the current layer and each layer's active sub-layer always), so
  // that what the user has hidden is written switched off.
  auto layerShown = [&](int l) {
    if (!dxf) return gLayerShown[l] != 0;
    return l == gCurrentLayer || gShowAllLayers != 0 || gLayerDisplayMode == 1 ||
           (gLayerDisplayMode == 2 && gLayerShown[l] != 0);
  };
  auto subLayerShown = [&](int l, int sub) {
    if (!dxf) return gSubLayerShown[l][sub] != 0;
    return sub == gActiveSubLayer[l] || gShowAllLayers != 0 || gSubLayerDisplayMode[l] == 1 ||
           (gSubLayerDisplayMode[l] == 2 && gSubLayerShown[l][sub] != 0);
  };
  int layerNumber[65] = {}, subNumber[65][65] = {};
  // The sub-layer list of layer l: every sub-layer up to the last named (or
  // used) one, unnamed gaps under a name of their own; with usedOnly, only
  // the used ones (numbered in order into numbers).
  auto WriteSubLayers = [&](int l, const bool* usedOnly, int* numbers) {
    int last = 0;
    for (int sub = 1; sub <= 64; ++sub)
      if (!gSubLayerNames[l][sub].empty() || used[l][sub]) last = sub;
    int n = 0;
    for (int sub = 1; sub <= last; ++sub) {
      if (usedOnly && !usedOnly[sub]) continue;
      numbers[sub] = ++n;
      out.Text(layerName(gSubLayerNames[l][sub].empty() ? "Unterebene " + std::to_string(sub)
                                                         : gSubLayerNames[l][sub]));
      out.Bool(subLayerShown(l, sub));
    }
    out.Line("");
  };

  out.Line("Planteile");
  out.Int(gLayerDisplayMode);
  if (scope != TQzvScope::Drawing) {
    const int l = gCurrentLayer;
    out.Text(layerName(gLayerNames[l].empty() ? "Ebene " + std::to_string(l) : gLayerNames[l]));
    out.Bool(layerShown(l));
    out.Real(scaleOf(l));
    out.Int(gSubLayerDisplayMode[l]);
    out.Int(gActiveSubLayer[l]);
    if (scope == TQzvScope::ActiveSubLayer) {
      const int sub = gCurrentSubLayer;
      out.Text(layerName(gSubLayerNames[l][sub].empty() ? "Unterebene " + std::to_string(sub)
                                                        : gSubLayerNames[l][sub]));
      out.Bool(subLayerShown(l, sub));
      out.Line("");
    } else {
      int numbers[65] = {};
      WriteSubLayers(l, nullptr, numbers);
    }
    out.Line("");
  } else {
    // The block goes on past an unnamed layer: a gap in the numbering gets a
    // name of its own, so that the "H" and "E" numbers keep their layers.
    int lastLayer = 0;
    for (int l = 1; l <= 64; ++l)
      if (!gLayerNames[l].empty() || layerUsed[l]) lastLayer = l;
    int written = 0;
    for (int l = 1; l <= lastLayer; ++l) {
      if (dxf && !layerUsed[l]) continue;
      layerNumber[l] = ++written;
      out.Text(layerName(gLayerNames[l].empty() ? "Ebene " + std::to_string(l) : gLayerNames[l]));
      out.Bool(layerShown(l));
      out.Real(scaleOf(l));
      out.Int(gSubLayerDisplayMode[l]);
      out.Line("1");
      WriteSubLayers(l, dxf ? used[l] : nullptr, subNumber[l]);
    }
    out.Line("");  // the block's end line (also after 64 layers)
  }
  if (scope == TQzvScope::Drawing) {
    out.Line("1");
    out.Int(dxf ? 1 : gCurrentSubLayer);
  } else if (scope == TQzvScope::ActiveSubLayer) {
    out.Line("1");
    out.Int(dxf ? 1 : gCurrentSubLayer);
  } else {
    out.Line("1");
    out.Line("1");
  }

  out.Line("Bemassung");
  out.Int(gUnitIndex);
  out.Real(gUnitFactor);
  // The switches of the working copies, which a read of the file fills.
  const TDimensionStyle& ds = DimensionWorkingSet;
  out.Bool(ds.PlusMinusSign);
  out.Bool(ds.ToleranceNotRaised);
  out.Bool(ds.ApproxSign);
  out.Real(gDrawingScale);
  out.Bool(ds.ShowUnit);
  out.Bool(ds.ImperialDecimal);
  out.Bool(ds.RadiusPrefixR);
  out.Bool(ds.DiameterPrefixD);
  out.Bool(ds.DiameterSymbol);
  out.Bool(ds.DegreeSign);
  out.Line("***Daten***");

  Host().SetStatusText("  Exportieren...");
  Host().ShowFileProgress(0, 0);
  int lastPercent = 0;
  // The drawing routines the export calls (hatch lines) and the filter of
  // what is shown work with the selection out of play.
  const uint8_t savedSelectionPresent = gSelectionPresent;
  const int32_t savedGroupDepth = gRenderGroupDepth;
  const bool savedGroupShown = gRenderGroupShown;
  gSelectionPresent = 0;
  gRenderGroupDepth = 0;
  gRenderGroupShown = true;
  int lastLayer = 0, lastSub = 0;
  // The object colour: kinds without a colour of their own (groups, raster
  // images) keep the one of the object before them.
  int32_t colour = -1;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const int percent = static_cast<int>(std::lround(100.0 * i / gObjectCount));
    if (percent != lastPercent) {
      lastPercent = percent;
      Host().ShowFileProgress(percent, i);
      Host().ProcessPendingMessages();
    }
    if (!ObjectExists(i)) continue;
    // With "Mit ausgeblendeten  Objekten exportieren" (the default) the DXF
    // holds the whole drawing whatever the view shows; off, only what the
    // main window draws. The scope limits it either way.
    const TObjectKind kind = GetObjectKind(i);
    if (dxf && !gDxfExportHidden) {
      uint8_t drawnLayer = 0;
      if (!ShouldDrawObject(i, nullptr, drawnLayer)) continue;
    }
    const bool groupEnd = kind == kKindGroupEnd;
    if (!groupEnd) {
      lastLayer = GetLayer(i);
      lastSub = GetSubLayer(i);
    }
    if (!groupEnd && scope != TQzvScope::Drawing &&
        (lastLayer != gCurrentLayer || (scope == TQzvScope::ActiveSubLayer && lastSub != gCurrentSubLayer)))
      continue;
    if ((kind == kKindGradient && !dxf) || kind == kKindHatchLine || kind == kKindLine15 ||
        kind == kKindMetafile || kind == kKindFill)
      continue;
    if (dxf)
      GetDisplayColour(i, colour);
    else
      GetObjectColour(i, colour);
    int layer = lastLayer, sub = lastSub;
    if (dxf && scope == TQzvScope::Drawing && layer >= 1 && layer <= 64 && sub >= 1 && sub <= 64) {
      layer = layerNumber[lastLayer];
      sub = subNumber[lastLayer][lastSub];
    }
    try {
      // Kinds without a pen or line style of their own give 1.
      w.State(colour, layer, sub, GetPen(i), GetLineStyle(i), groupEnd);
      w.Object(i);
    } catch (const std::exception&) {
      platform::ShowMessage(platform::MsgType::Error, KindErrorText(kind));
    }
  }
  gSelectionPresent = savedSelectionPresent;
  gRenderGroupDepth = savedGroupDepth;
  gRenderGroupShown = savedGroupShown;
  Host().SetStatusText("");
  Host().HideFileProgress();
  out.Line("Z");
  gQzvStream = nullptr;
  gExportRunning = 0;
  return platform::WriteFileOrReport(fileName, f.view());
}
