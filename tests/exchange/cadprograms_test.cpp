// Drawings as QCAD and AutoCAD write them (data/make_cad_program_files.py),
// through both DXF imports, "Öffnen" (the converter) and "Importieren" (the
// CAD import), compared with what ezdxf reads of them (ezdxf_drawn.py):
// default-colour layers on the white sheet, multi-line and invisible
// attributes, dimensions without their block or with a shifted one, and
// plans too large for the largest sheet.
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "annotation/modal.h"
#include "exchange/importadjust.h"
#include "exchange_fixture.h"
#include "kernel/dimensions_store.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "settings/spinfield.h"
#include "state/sheets.h"

namespace {

std::string Data(const std::string& name) { return KELVORA_SOURCE_DIR "/tests/exchange/data/" + name; }

const char* PathName(bool cad) { return cad ? " (Importieren)" : " (Öffnen)"; }

class CadProgramsTest : public DxfImportTest {
 protected:
  // What ezdxf draws of a file's model space (ezdxf_drawn.py), one fact a line.
  std::vector<std::string> DrawnByEzdxf(const std::string& dxf) {
    const std::string python = EzdxfPython();
    EXPECT_FALSE(python.empty()) << "python3-ezdxf is missing: scripts/deps installs it";
    const std::string command = python + " " KELVORA_SOURCE_DIR "/tests/exchange/ezdxf_drawn.py " + dxf + " > " +
                                Path("drawn.txt");
    EXPECT_EQ(std::system(command.c_str()), 0);
    return QzvLines(Path("drawn.txt"));
  }
  static std::vector<std::string> Starting(const std::vector<std::string>& facts, const std::string& tag) {
    std::vector<std::string> out;
    for (const std::string& f : facts)
      if (f.rfind(tag + " ", 0) == 0) out.push_back(f.substr(tag.size() + 1));
    return out;
  }
  // The flow texts that arrived, their lines joined by "|".
  std::vector<std::string> FlowTexts() const {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
      const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
      std::string s;
      for (int q = 1; q <= t.LineCount; ++q) s += (q > 1 ? "|" : "") + t.Lines.Line(q);
      out.push_back(s);
    }
    return out;
  }
  // The extents of the lines, polygons and dimension points that arrived
  // (world millimetres).
  struct Box {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    void Add(double x, double y) {
      x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
  };
  Box LineExtents() const {
    Box b;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      b.Add(x1, y1), b.Add(x2, y2);
    }
    return b;
  }
};

// QCAD writes its default colour as 7 with the true colour white: lines on
// its layers and of that colour are black on the sheet, as is a line of
// colour 255 (white on AutoCAD's palette); a red circle stays red. The
// colour is the objects' own, so the screen, print and every export show
// it so.
TEST_F(CadProgramsTest, QcadsDefaultColourIsBlackOnTheSheet) {
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("qcad-default-colour.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    std::vector<int32_t> lines, arcs;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      int32_t colour = -1;
      GetObjectColour(i, colour);
      (GetObjectKind(i) == kKindLine ? lines : arcs).push_back(colour);
    }
    EXPECT_EQ(lines, std::vector<int32_t>(4, 0)) << PathName(cad);
    EXPECT_EQ(arcs, std::vector<int32_t>{0x0000FF}) << PathName(cad);
  }
}

// An AutoCAD 2018 title block: the multi-line attribute brings the text of
// its embedded object (its group 1 is empty) on two lines, the one-line
// attribute its own, and the attribute flagged invisible is not drawn, nor
// named as left out; from a text and a binary file, as ezdxf reads them.
TEST_F(CadProgramsTest, AttributesShowTheirTextUnlessFlaggedInvisible) {
  for (const char* file : {"title-block-2018.dxf", "title-block-2018-binary.dxf"}) {
    std::vector<std::string> expected = Starting(DrawnByEzdxf(Data(file)), "text");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), 2u) << file;
    for (const bool cad : {false, true}) {
      EXPECT_EQ(Import(Data(file), cad), std::vector<std::string>{}) << file << PathName(cad);
      std::vector<std::string> texts = FlowTexts();
      std::sort(texts.begin(), texts.end());
      EXPECT_EQ(texts, expected) << file << PathName(cad);
    }
  }
}

// QCAD writes its dimensions without their block: each arrives as the
// program's own dimension of its kind (horizontal, aligned, radius,
// diameter, angle), measuring what ezdxf measures; a given text ("ca. <>")
// is kept with the measurement in it.
TEST_F(CadProgramsTest, DimensionsWithoutTheirBlockArriveAsThePrograms) {
  const std::vector<std::string> measured = Starting(DrawnByEzdxf(Data("qcad-dimensions.dxf")), "dimension");
  ASSERT_EQ(measured.size(), 6u);
  // The program's sub-kind of each DXF type (group 70 and 7).
  const std::map<int, int> kindOf = {{0, 3}, {1, 2}, {2, 14}, {3, 5}, {4, 6}};
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("qcad-dimensions.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    std::vector<std::string> arrived, values;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindDimension) continue;
      const tmessdaten& d = gDimensionPool[gRecordIndex[static_cast<std::size_t>(i)]];
      double value = 0;
      if (d.DimKind == 14) {
        float a1 = 0, a2 = 0;
        SegmentAngleUnrotated(a1, d.X1, d.Y1, d.X2, d.Y2);
        SegmentAngleUnrotated(a2, d.X1, d.Y1, d.X3, d.Y3);
        value = std::fmod(a2 - a1 + 360.0, 360.0);
      } else {
        value = std::hypot(d.X4 - d.X3, d.Y4 - d.Y3) * gDrawingScale;
      }
      arrived.push_back(std::to_string(d.DimKind) + " " + CFixed(value, 1));
      values.push_back(d.ValueText);
    }
    std::vector<std::string> expected;
    for (const std::string& m : measured) {
      const std::vector<double> n = CNumbers(m);
      expected.push_back(std::to_string(kindOf.at(static_cast<int>(n[0]))) + " " + CFixed(n[1], 1));
    }
    EXPECT_EQ(arrived, expected) << PathName(cad);
    EXPECT_EQ(values, (std::vector<std::string>{"", "", "", "", "", "ca. 100"})) << PathName(cad);
  }
}

// AutoCAD keeps a pasted dimension's block where the dimension was made and
// gives the move in group 12: in the model and in a block, the dimension
// lands at the measured edge, where ezdxf places it.
TEST_F(CadProgramsTest, APastedDimensionLandsWhereItWasMovedTo) {
  const std::vector<std::string> extents = Starting(DrawnByEzdxf(Data("dimension-pasted.dxf")), "extents");
  ASSERT_EQ(extents.size(), 1u);
  const std::vector<double> e = CNumbers(extents[0]);
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("dimension-pasted.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    const Box b = LineExtents();
    EXPECT_NEAR(b.x2 - b.x1, e[2] - e[0], 0.01) << PathName(cad);
    EXPECT_NEAR(b.y2 - b.y1, e[3] - e[1], 0.01) << PathName(cad);
  }
}

// Arc-length and jogged-radius dimensions and tables, which the imports
// cannot build themselves, are drawn by their blocks (the arc dimension of
// data/arc-dimension.dxf too): the lines and texts arrive where ezdxf draws
// them, and nothing is named as left out.
TEST_F(CadProgramsTest, ArcAndJoggedDimensionsAndTablesAreDrawnByTheirBlocks) {
  for (const char* file : {"drawn-by-blocks.dxf", "arc-dimension.dxf"}) {
    const std::vector<std::string> drawn = DrawnByEzdxf(Data(file));
    std::vector<std::string> texts = Starting(drawn, "text");
    std::sort(texts.begin(), texts.end());
    const std::vector<double> e = CNumbers(Starting(drawn, "extents").at(0));
    for (const bool cad : {false, true}) {
      EXPECT_EQ(Import(Data(file), cad), std::vector<std::string>{}) << file << PathName(cad);
      const Box b = LineExtents();
      EXPECT_NEAR(b.x2 - b.x1, e[2] - e[0], 0.01) << file << PathName(cad);
      EXPECT_NEAR(b.y2 - b.y1, e[3] - e[1], 0.01) << file << PathName(cad);
      std::vector<std::string> arrived = FlowTexts();
      std::sort(arrived.begin(), arrived.end());
      EXPECT_EQ(arrived, texts) << file << PathName(cad);
    }
  }
}

// A multileader arrives as ezdxf draws it: its leader line with its dogleg
// (the arrowhead left out) and its text.
TEST_F(CadProgramsTest, AMultileaderArrivesAsItsLeaderAndText) {
  const std::vector<std::string> drawn = DrawnByEzdxf(Data("viewport-flags.dxf"));
  const std::vector<double> e = CNumbers(Starting(drawn, "extents").at(0));
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("viewport-flags.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    EXPECT_EQ(FlowTexts(), Starting(drawn, "text")) << PathName(cad);
    // The two lines of the drawing from (0, 0) set the left and lower edge.
    const Box b = LineExtents();
    EXPECT_NEAR(b.x2 - b.x1, e[2] - e[0], 0.01) << PathName(cad);
    EXPECT_NEAR(b.y2 - b.y1, e[3] - e[1], 0.01) << PathName(cad);
  }
}

// A text aligned between two points reaches from the first to the second,
// as CAD programs and ezdxf's layout draw it (its height made to fit); a
// fitted one, which they stretch along its line, keeps its height where
// that stays short of its second point and is made smaller where it would
// run past; both lie along the line of their points. A note set in columns
// arrives as one flow text per column, each starting where ezdxf's layout
// starts the column: at a column break of static columns, or where the
// first column's height is full.
TEST_F(CadProgramsTest, PlacedTextsAndColumnsStandWhereEzdxfLaysThemOut) {
  const std::vector<std::string> drawn = DrawnByEzdxf(Data("texts-placed-columns.dxf"));
  const std::vector<std::string> placed = Starting(drawn, "placed"), words = Starting(drawn, "word");
  ASSERT_EQ(placed.size(), 3u);
  const std::vector<std::string> placedTexts = {"Wandaufbau", "Dämmung 120 mm", "Stahlbetondecke C25/30"};
  // The x of each word of ezdxf's layout on the top line of its note.
  const auto wordAt = [&](const std::string& word) {
    for (const std::string& w : words)
      if (w.substr(w.rfind(' ') + 1) == word) return CNumbers(w)[0];
    return -1e9;
  };
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("texts-placed-columns.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    const Box line = LineExtents();
    std::vector<double> dynamicColumns, dynamicTops;
    int staticColumns = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
      const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
      const std::string first = t.Lines.Line(1);
      const double x = t.X - line.x1;
      const auto at = std::find(placedTexts.begin(), placedTexts.end(), first);
      if (at != placedTexts.end()) {
        const std::vector<double> p = CNumbers(placed[static_cast<std::size_t>(at - placedTexts.begin())]);
        const double length = std::hypot(p[3] - p[1], p[4] - p[2]);
        platform::FontSpec font;
        font.face = t.FontName.empty() ? "Arial" : t.FontName;
        font.height = -138;
        const double width = platform::ScaledTextExtent(font, first).cx / 100.0 * t.FontHeight;
        const std::string what = first + PathName(cad);
        EXPECT_NEAR(t.Angle, std::atan2(p[4] - p[2], p[3] - p[1]) * 180.0 / std::numbers::pi, 0.01) << what;
        const bool aligned = p[0] == 3, ownHeight = std::fabs(t.FontHeight - 2.5f) < 1e-4f;
        if (aligned || !ownHeight) {
          EXPECT_NEAR(width, length, 0.01 * length) << what;
        } else {
          EXPECT_LE(width, length) << what;
        }
        if (!aligned) {
          EXPECT_LE(t.FontHeight, 2.5f + 1e-4f) << what;
        }
        if (p[2] == 0) {
          EXPECT_NEAR(x, p[1], 0.01) << what;
        }
      } else if (first.rfind("Erste", 0) == 0 || first.rfind("Zweite", 0) == 0) {
        EXPECT_NEAR(x, wordAt(first.substr(0, first.find(' '))), 0.01) << first << PathName(cad);
        ++staticColumns;
      } else if (first.find("Die") != std::string::npos || first.find("Wand") != std::string::npos ||
                 first.find("verputzt") != std::string::npos) {
        dynamicColumns.push_back(x);
        dynamicTops.push_back(t.Y);
      }
    }
    EXPECT_EQ(staticColumns, 2) << PathName(cad);
    // ezdxf starts the second column at 34 (30 wide, 4 apart).
    std::sort(dynamicColumns.begin(), dynamicColumns.end());
    ASSERT_EQ(dynamicColumns.size(), 2u) << PathName(cad);
    EXPECT_NEAR(dynamicColumns[0], wordAt("Die"), 0.01) << PathName(cad);
    EXPECT_NEAR(dynamicColumns[1], 34, 0.01) << PathName(cad);
    EXPECT_NEAR(dynamicTops[0], dynamicTops[1], 0.01) << PathName(cad);
  }
}

// A plan that names no unit (every DXF 12 file) counts its units as
// millimetres: one too large for the largest sheet at 1:1 takes the first
// round scale at which that sheet holds it, on "Öffnen" (the drawing's
// scale and sheet) and on "Importieren" (the scale and factor "Import
// anpassen" proposes), without a word; one that fits stays at 1:1.
TEST_F(CadProgramsTest, PlansTooLargeForTheLargestSheetTakeARoundScale) {
  struct Case {
    const char* file;
    double scale;
    int32_t sheetWidth, sheetHeight;  // on "Öffnen"
  } cases[] = {
      {"site-plan-r12-70m.dxf", 2, 35000, 17500},
      {"site-plan-r12-120m.dxf", 2, 60000, 17500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Import(Data(c.file), false), std::vector<std::string>{}) << c.file;
    EXPECT_EQ(gDrawingScale, c.scale) << c.file;
    EXPECT_EQ(gSheetWidth, c.sheetWidth) << c.file;
    EXPECT_EQ(gSheetHeight, c.sheetHeight) << c.file;

    ClearForOpen();
    messages.Clear();
    gDrawingScale = 1;
    std::string planmass, factor;
    SetModalRunner([&](QDialog& d) {
      auto& form = static_cast<Timportformat&>(d);
      planmass = form.Planmass->text().toStdString();
      factor = QString::number(form.edit2->Value(), 'g', 6).toStdString();
      form.BitBtn1->click();
      return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(ImportCad(Data(c.file))) << c.file;
    SetModalRunner(nullptr);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << c.file;
    EXPECT_EQ(planmass, CFixed(c.scale, 0)) << c.file;
    EXPECT_EQ(factor, CFixed(1 / c.scale, 1)) << c.file;
    EXPECT_EQ(gLayerScale[gImportLayer], c.scale) << c.file;
    const Box b = LineExtents();
    EXPECT_NEAR(b.x2 - b.x1, c.sheetWidth, 0.01) << c.file;
    EXPECT_LE(b.x2 - b.x1, kLargestSheetMm) << c.file;
  }
}

}  // namespace
