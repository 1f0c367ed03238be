// A clean drawing for the exchange tests (the drawing-file fixture) with
// helpers that build objects of every kind and describe them for comparison.
#pragma once
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "exchange/cadimport.h"
#include "exchange/converter.h"
#include "exchange/qzv.h"
#include "state/export.h"
#include "support/clocale.h"
#include "files/drawingfile_fixture.h"
#include "kernel/images_store.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/textmeasure.h"
#include "render/areas.h"

// The interpreter that has ezdxf (the system's, when another python3 comes
// first on the path), or "" when none has.
inline std::string EzdxfPython() {
  for (const char* p : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return p;
  return std::string();
}

// A number with two decimals, minus zero written as zero, for comparing
// coordinates as text.
inline std::string TwoDecimals(double v) {
  return CFixed(std::fabs(v) < 0.005 ? 0.0 : v, 2);
}

// A DXF text from its groups written "code~value~code~value~...", each
// code right-aligned in three places and each value on its own line, as CAD
// programs write them.
inline std::string DxfOf(const std::string& groups) {
  std::string out;
  std::size_t at = 0;
  for (bool code = true;; code = !code) {
    const std::size_t bar = groups.find('~', at);
    const std::string item =
        groups.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    out +=
        (code && item.size() < 3 ? std::string(3 - item.size(), ' ') : std::string()) + item + "\n";
    if (bar == std::string::npos) return out;
    at = bar + 1;
  }
}

class ExchangeTest : public DrawingFileTest {
 protected:
  // The CAD import as the menu runs it: no debugger switch ticked, no symbol
  // conversion, layouts chosen in the dialog.
  void SetUp() override {
    DrawingFileTest::SetUp();
    gCadIgnoreClip = gCadKeepZ = gCadSwapYZ = 0;
    gSymbolConversionRunning = 0;
    SetCadLayoutChooser(nullptr);
    // An area whose pattern is missing fills with the pattern used last: a
    // test starts with none, whatever the test before it hatched.
    ForgetHatchPatterns();
  }
  // Creators take world coordinates here (zoom 1, view origin 0).
  int32_t Stamp() {
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  int32_t Line(double x1, double y1, double x2, double y2) {
    EXPECT_TRUE(AddLine(gCurrentColour, x1, y1, x2, y2));
    return Stamp();
  }
  int32_t Polygon(std::initializer_list<double> xy, bool spline = false) {
    gPointCount = 0;
    for (auto it = xy.begin(); it != xy.end(); it += 2) {
      ++gPointCount;
      gPointX[gPointCount] = *it;
      gPointY[gPointCount] = *(it + 1);
    }
    EXPECT_TRUE(spline ? AddSpline(gCurrentColour) : AddPolygon(gCurrentColour));
    return Stamp();
  }
  std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  void Spit(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary);
    f << data;
  }
  // Every line of a QZV file.
  std::vector<std::string> QzvLines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(Slurp(path));
    for (std::string s; std::getline(in, s);) {
      if (!s.empty() && s.back() == '\r') s.pop_back();
      out.push_back(s);
    }
    return out;
  }

  // One line per existing object with everything a QZV file carries of it.
  static std::string R(double v) {
    return CFixed(v, 6);
  }
  std::vector<std::string> Describe() {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const TObjectKind k = GetObjectKind(i);
      std::ostringstream s;
      int32_t colour = 0;
      GetObjectColour(i, colour);
      s << int(k);
      if (k != kKindGroupEnd) s << " L" << int(GetLayer(i)) << "/" << int(GetSubLayer(i));
      if (k != kKindGroupEnd && k != kKindGroupBegin && k != kKindRaster) s << " c" << colour;
      const auto slot = gRecordIndex[static_cast<std::size_t>(i)];
      switch (k) {
        case kKindLine: case kKindWallLine: case kKindWallOutline: {
          double x1, y1, x2, y2;
          GetLinePoints(i, x1, y1, x2, y2);
          s << " p" << int(GetPen(i)) << " s" << GetLineStyle(i) << " " << R(x1) << "," << R(y1) << " " << R(x2) << "," << R(y2);
          break;
        }
        case kKindArc: {
          const tbogendaten& a = gArcPool[slot];
          s << " p" << int(a.Pen) << " s" << a.LineStyle << " " << R(a.CentreX) << "," << R(a.CentreY) << " r" << R(a.Radius1)
            << "/" << R(a.Radius2) << " a" << R(a.StartAngle) << "-" << R(a.EndAngle) << " rot" << R(a.Rotation) << " h'"
            << a.Fill.HatchName << "' ha" << a.Fill.HatchAngle << " o" << int(a.Fill.Outline) << " f" << a.Fill.FillColour
            << " t" << int(a.Fill.Alpha);
          break;
        }
        case kKindPolygon: case kKindSpline: {
          const Tpolygondaten& p = gPolygonPool[slot];
          s << " p" << int(p.Pen) << " s" << p.LineStyle << " n" << p.PointCount;
          for (int q = 0; q < p.PointCount; ++q) s << " " << R(p.X[q]) << "," << R(p.Y[q]);
          s << " h'" << p.Fill.HatchName << "' ha" << p.Fill.HatchAngle << " o" << int(p.Fill.Outline) << " f"
            << p.Fill.FillColour << " t" << int(p.Fill.Alpha);
          break;
        }
        case kKindBezier: {
          const Tbezierdaten& b = gBezierPool[slot];
          s << " p" << int(b.Pen) << " s" << b.LineStyle << " " << R(b.X1) << "," << R(b.Y1) << " " << R(b.X2) << "," << R(b.Y2)
            << " " << R(b.X3) << "," << R(b.Y3) << " " << R(b.X4) << "," << R(b.Y4);
          break;
        }
        case kKindDimension: {
          const tmessdaten& d = gDimensionPool[slot];
          const TDimensionStyle& st = d.Style;
          s << " k" << int(d.DimKind) << " " << R(d.X1) << "," << R(d.Y1) << " " << R(d.X2) << "," << R(d.Y2) << " "
            << R(d.X3) << "," << R(d.Y3) << " " << R(d.X4) << "," << R(d.Y4) << " txt" << R(d.TextX) << "," << R(d.TextY)
            << " v'" << d.ValueText << "' term" << int(st.Terminator) << " tp" << int(st.TextPosition) << " " << st.FontName
            << " th" << st.TextHeight << " dec" << int(st.Decimals) << " ts" << st.TerminatorSize << " tpen"
            << int(st.TerminatorPen) << " " << st.DimLineOverhang << "/" << st.ExtLineOverhang << "/" << st.ExtLineLength;
          break;
        }
        case kKindFlowText: {
          const Tfliestextdaten& t = gFlowTextPool[slot];
          s << " " << R(t.X) << "," << R(t.Y) << " " << t.FontName << " fh" << t.FontHeight << " w" << t.BoxWidth << " a"
            << t.Angle << " al" << int(t.Alignment) << " n" << int(t.LineCount);
          for (int q = 1; q <= t.LineCount; ++q) s << " '" << t.Lines.Line(q) << "'/" << t.Lines.Style(q);
          break;
        }
        case kKindGroupBegin: {
          const tgruppendaten& g = gGroupPool[slot];
          s << " " << g.Name << " " << R(g.X1) << "," << R(g.Y1) << " " << R(g.X2) << "," << R(g.Y2);
          break;
        }
        case kKindRaster: {
          const TRasterRecord& r = gRasterPool[slot];
          s << " " << R(r.P1X) << "," << R(r.P1Y) << " " << R(r.P2X) << "," << R(r.P2Y) << " " << R(r.P3X) << ","
            << R(r.P3Y);
          break;
        }
        default:
          break;
      }
      out.push_back(s.str());
    }
    return out;
  }
  // Reads the file into an empty drawing through the converter (cad false)
  // or the CAD import; the messages shown.
  std::vector<std::string> Import(const std::string& file, bool cad) {
    ClearForOpen();
    messages.Clear();
    if (cad) {
      ImportCadFile(file);
      gImportRunning = 0;
    } else {
      ImportDxf(file, false);
    }
    return messages.Texts();
  }
};

// Both DXF imports as the user reaches them: the converter ("Datei > Öffnen",
// "Import alt") and the CAD import ("Importieren > DXF/DWG"), whose layout
// dialog takes the model.
class DxfImportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    SetCadLayoutChooser([](const std::vector<std::string>&) { return 0; });
  }
  void TearDown() override {
    SetCadLayoutChooser(nullptr);
    ExchangeTest::TearDown();
  }
};
