// The renderer frame: visibility rules, culling, colours and dispatch, on a
// small drawing painted into a real image.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "annotation/texttool.h"
#include "state/layers.h"
#include "state/export.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/editing.h"
#include "state/settings.h"
#include "render_fixture.h"

namespace {

// Records what the renderer asks of the main window.
struct RecordingHost : KernelHost {
  std::vector<int> progress;
  int hidden = 0, copies = 0;
  std::vector<std::string> status;
  void ShowRenderProgress(int percent) override { progress.push_back(percent); }
  void HideRenderProgress() override { ++hidden; }
  void CopyOffscreenToPaintBox() override { ++copies; }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
};

class DrawObjectsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    InitObjectStore();
    gZoom = 1.0;  // creators take world = pixel * gZoom + origin: points are millimetres
    gViewOriginX = gViewOriginY = 0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    for (auto& s : gActiveSubLayer) s = 1;
    gLayerDisplayMode = 0;
    gConstructionLinesOnLayers = 0;
    gSelectionPresent = 0;
    gSelectionColourChoice = 0;
    SetKernelHost(&host_);
  }
  void TearDown() override {
    SetKernelHost(nullptr);
    ClearDrawing();
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentUndoStep = 0;
    RenderFixture::TearDown();
  }

  // A line in millimetres with the given style and pen, stamped as existing.
  int32_t Line(double x1, double y1, double x2, double y2, int style = 1, int pen = 1, int32_t colour = 0) {
    gCurrentLineStyle = static_cast<int16_t>(style);
    gCurrentPen = static_cast<uint8_t>(pen);
    EXPECT_TRUE(AddLine(colour, x1, y1, x2, y2));
    return Stamp();
  }
  int32_t Stamp() {
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    return gObjectCount;
  }
  int32_t GroupBegin(const std::string& name, double x1, double y1, double x2, double y2) {
    const int32_t slot = gGroupPool.Acquire();
    tgruppendaten& g = gGroupPool[slot];
    g.Name = name;
    g.X1 = x1;
    g.Y1 = y1;
    g.X2 = x2;
    g.Y2 = y2;
    InsertObjectEntry(kKindGroupBegin, slot);
    return Stamp();
  }
  int32_t GroupEnd() {
    InsertObjectEntry(kKindGroupEnd, 0);
    return Stamp();
  }
  // The whole drawing at 0.1 mm per pixel onto the image, as the full redraw does.
  void DrawAll(int clipLeft = 0, int clipTop = 0, int clipRight = -1, int clipBottom = -1) {
    if (clipRight < 0) clipRight = image_.width();
    if (clipBottom < 0) clipBottom = image_.height();
    DrawObjects(canvas(), 0, gObjectCount, 0, 0, image_.width(), image_.height(), clipLeft, clipTop,
                clipRight, clipBottom, 0.1, 100);
  }
  // Fills the first point buffer (creators take pixels = millimetres here).
  static void Points(std::initializer_list<std::pair<double, double>> points) {
    gPointCount = 0;
    for (auto [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
  }
  QColor At(int x, int y) const { return image_.pixelColor(x, y); }

  RecordingHost host_;
};

}  // namespace

TEST_F(DrawObjectsTest, LinesArePaintedInPixelsOfTheTarget) {
  Line(1, 1, 5, 1);  // 10..50 pixels at 0.1 mm per pixel
  DrawAll();
  EXPECT_EQ(Row(10, 8, 52), ".." + std::string(40, '#') + "..");
}

TEST_F(DrawObjectsTest, SymbolGroupsHideWhileSymbolsAreOff) {
  const struct { const char* name; bool shown; } cases[] = {
      {"C:\\SYMBOLE\\STUHL.KRS", false}, {"sym_tisch", false}, {"BAD.SY2", false},
      {"detail.det", false},              {"Tür", true},        {"", true},
  };
  gShowSymbols = 0;
  for (const auto& c : cases) {
    ClearDrawing();
    GroupBegin(c.name, 1, 1, 5, 2);
    const int32_t member = Line(1, 1, 5, 1);
    GroupEnd();
    const int32_t after = Line(1, 3, 5, 3);
    NewImage(200, 60);
    DrawAll();
    EXPECT_EQ(Ink(30, 10), c.shown) << c.name;
    EXPECT_TRUE(Ink(30, 30)) << c.name;  // the group's end ends the hiding
    uint8_t layer = 0;
    gRenderGroupDepth = 0;
    for (int32_t i = 1; i < member; ++i) ShouldDrawObject(i, &canvas(), layer);
    EXPECT_EQ(ShouldDrawObject(member, &canvas(), layer), c.shown) << c.name;
    (void)after;
  }
  // With symbols on every group shows.
  gShowSymbols = 1;
  ClearDrawing();
  GroupBegin("STUHL.KRS", 1, 1, 5, 2);
  Line(1, 1, 5, 1);
  GroupEnd();
  NewImage(200, 60);
  DrawAll();
  EXPECT_TRUE(Ink(30, 10));
}

TEST_F(DrawObjectsTest, GroupOutsideTheOffscreenBitmapHidesItsMembers) {
  const int32_t outer = GroupBegin("aussen", 100, 100, 120, 120);  // far right of a 20 x 6 mm target
  const int32_t nested = GroupBegin("innen", 1, 1, 5, 2);
  const int32_t member = Line(1, 1, 5, 1);
  GroupEnd();
  GroupEnd();
  gOffscreenCanvas = &canvas();
  gRenderTargetWidth = 200;
  gRenderTargetHeight = 60;
  DrawAll();
  EXPECT_FALSE(Ink(30, 10));
  // A selected member shows while there is a selection.
  SetSelected(member, 1);
  gSelectionPresent = 1;
  NewImage(200, 60);
  gOffscreenCanvas = &canvas();
  DrawAll();
  EXPECT_TRUE(Ink(30, 10));
  (void)nested;
  // A selected group begin still opens its group: a member not selected stays hidden.
  SetSelected(member, 0);
  SetSelected(outer, 1);
  NewImage(200, 60);
  gOffscreenCanvas = &canvas();
  DrawAll();
  EXPECT_FALSE(Ink(30, 10));
  // On any other target the group's position does not matter.
  SetSelected(outer, 0);
  gSelectionPresent = 0;
  NewImage(200, 60);
  gOffscreenCanvas = nullptr;
  DrawAll();
  EXPECT_TRUE(Ink(30, 10));
}

TEST_F(DrawObjectsTest, CullingOnScreenButNotOnThePrinter) {
  Line(1, 1, 5, 1);  // pixels 10..50, left of the clip rectangle below
  gOffscreenCanvas = &canvas();
  DrawAll(100, 0, 200, 60);
  EXPECT_FALSE(Ink(30, 10));
  gOffscreenCanvas = nullptr;
  gPrinterCanvas = &canvas();
  NewImage(200, 60);
  gPrinterCanvas = &canvas();
  DrawAll(100, 0, 200, 60);
  EXPECT_TRUE(Ink(30, 10));
}

TEST_F(DrawObjectsTest, InfiniteConstructionLineCrossesTheWholeTarget) {
  Line(-1000, 3, -999, 3, 65, 9);  // far left of the view: not culled
  DrawAll(100, 0, 200, 60);
  // Dash-dot-dot system pen, one pixel wide whatever the pen, from edge to edge.
  EXPECT_TRUE(Ink(0, 30));
  EXPECT_TRUE(Ink(195, 30) || Ink(197, 30) || Ink(199, 30));
  EXPECT_EQ(Row(29, 0, 200), std::string(200, '.'));
  EXPECT_EQ(Runs(30, 0, 24), (std::vector<int>{9, 3, 3, 3, 3, 3}));
}

TEST_F(DrawObjectsTest, LayerRules) {
  Line(1, 1, 5, 1);
  gCurrentLayer = 2;
  Line(1, 2, 5, 2);                 // another layer
  Line(1, 3, 5, 3, 51);             // a construction line on it
  gCurrentLayer = 1;
  DrawAll();
  EXPECT_TRUE(Ink(30, 10));
  EXPECT_FALSE(Ink(30, 20));
  EXPECT_TRUE(Ink(30, 30));  // construction lines show while "Hilfslinien auf Ebenen" is off
  gConstructionLinesOnLayers = 1;
  NewImage(200, 60);
  DrawAll();
  EXPECT_FALSE(Ink(30, 30));
  // Display mode 2 shows the marked layers.
  gLayerDisplayMode = 2;
  gLayerShown[2] = 1;
  NewImage(200, 60);
  DrawAll();
  EXPECT_TRUE(Ink(30, 20));
  gLayerShown[2] = 0;
  gLayerDisplayMode = 0;
  // Objects of another undo step are never painted.
  const int32_t undone = Line(1, 4, 5, 4);
  SetCreatedStep(undone, 2);
  NewImage(200, 60);
  DrawAll();
  EXPECT_FALSE(Ink(30, 40));
}

// The layer, sub-layer and line style the rules read of each kind's record:
// construction lines (styles 50 to 69) show on every layer and sub-layer,
// gradient areas have no line style, selected objects show on hidden layers,
// a stored layer 0 counts as layer 1, and the kind switches judge the style.
TEST_F(DrawObjectsTest, VisibilityOfEachKindOnLayersAndSubLayers) {
  struct TCase {
    const char* name;
    TObjectKind kind;
    uint8_t layer, subLayer;
    int16_t style;  // stored in the record
    bool selected;
    bool shown;
    bool linesOn = true;  // the switch "&Linien"
  };
  const TCase cases[] = {
      {"line on a hidden layer", kKindLine, 2, 1, 1, false, false},
      {"construction line on a hidden layer", kKindLine, 2, 1, 55, false, true},
      {"line on a hidden sub-layer", kKindLine, 1, 3, 1, false, false},
      {"construction line on a hidden sub-layer", kKindLine, 1, 3, 60, false, true},
      {"line stored on layer 0", kKindLine, 0, 0, 1, false, true},
      {"selected line on a hidden layer", kKindLine, 2, 3, 1, true, true},
      {"arc on a hidden layer", kKindArc, 2, 1, 1, false, false},
      {"construction arc on a hidden layer", kKindArc, 2, 1, 51, false, true},
      {"polygon of construction style on a hidden layer", kKindPolygon, 2, 1, 69, false, true},
      {"gradient with a construction style in its record", kKindGradient, 2, 1, 55, false, false},
      {"gradient on the shown layer", kKindGradient, 1, 1, 55, false, true},
      {"text on a hidden layer", kKindText, 2, 1, 1, false, false},
      {"text on the shown layer", kKindText, 1, 1, 1, false, true},
      {"hatched polygon while hatches are off", kKindPolygon, 1, 1, -1, false, false},
      {"outlined polygon while lines are off", kKindPolygon, 1, 1, 2, false, false, false},
      {"filled polygon while lines are off", kKindPolygon, 1, 1, 0, false, true, false},
  };
  Points({{1, 1}, {5, 1}, {5, 5}, {1, 1}});
  std::vector<int32_t> objects;
  for (const TCase& c : cases) {
    switch (c.kind) {
      case kKindLine: Line(1, 1, 5, 1); break;
      case kKindArc: AddArc(0, 3, 3, 2, 2, 0, 360, 0); break;
      case kKindPolygon: AddPolygon(0); break;
      case kKindGradient: AddGradient(1, 0, 0xFFFFFF, 0, 0); break;
      default: AddText("Raum", "Arial", 10, 10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0); break;
    }
    const int32_t i = Stamp();
    ASSERT_EQ(GetObjectKind(i), c.kind) << c.name;
    SetLayer(i, c.layer);
    SetObjectSubLayer(i, c.subLayer);
    if (c.kind == kKindPolygon && c.style < 0) SetHatchName(i, "Kreuz");
    if (c.kind == kKindLine) gLinePool[gRecordIndex[i]].LineStyle = c.style;
    if (c.kind == kKindArc) gArcPool[gRecordIndex[i]].LineStyle = c.style;
    if (c.kind == kKindPolygon || c.kind == kKindGradient) gPolygonPool[gRecordIndex[i]].LineStyle = c.style;
    if (c.selected) SetSelected(i, 1);
    objects.push_back(i);
  }
  gSelectionPresent = 1;
  gShowHatches = 0;
  auto judge = [&](const TCase& c, int32_t i) {
    uint8_t layer = 0;
    gRenderGroupDepth = 0;
    gShowLines = c.linesOn ? 1 : 0;
    return ShouldDrawObject(i, &canvas(), layer);
  };
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(judge(cases[k], objects[k]), cases[k].shown) << cases[k].name;
  // While a property dialog renumbers the styles outside a draw, a line
  // stored with style 90 is listed as 51: a construction line.
  gLinePool[gRecordIndex[objects[0]]].LineStyle = 90;
  EXPECT_FALSE(judge(cases[0], objects[0]));
  gUndoCopyMade = 1;
  EXPECT_TRUE(judge(cases[0], objects[0]));
  gUndoCopyMade = 0;
  gShowHatches = 1;
  gShowLines = 1;
  gSelectionPresent = 0;
}

TEST_F(DrawObjectsTest, KindAndStyleSwitches) {
  Line(1, 1, 5, 1);
  Line(1, 2, 5, 2, 51);
  gShowLines = 0;
  DrawAll();
  EXPECT_FALSE(Ink(30, 10));
  EXPECT_TRUE(Ink(30, 20));
  gShowLines = 1;
  gShowConstructionLines = 0;
  NewImage(200, 60);
  DrawAll();
  EXPECT_TRUE(Ink(30, 10));
  EXPECT_FALSE(Ink(30, 20));
  // Construction lines are left out of a printout when the print setting says so.
  gShowConstructionLines = 1;
  gPrinting = 1;
  gHideConstructionLinesInPrint = true;
  NewImage(200, 60);
  DrawAll();
  gPrinting = 0;
  gHideConstructionLinesInPrint = false;
  EXPECT_FALSE(Ink(30, 20));
}

TEST_F(DrawObjectsTest, ColoursOnScreenAndElsewhere) {
  const int32_t line = Line(1, 1, 5, 1, 1, 1, 0x00FF00);
  SetSelected(line, 1);
  gSelectionPresent = 1;
  gOffscreenCanvas = &canvas();
  DrawAll();
  EXPECT_EQ(At(30, 10), QColor(255, 0, 0));  // the selection colour red on the screen
  gOffscreenCanvas = nullptr;
  NewImage(200, 60);
  DrawAll();
  EXPECT_EQ(At(30, 10), QColor(0, 255, 0));  // its own colour elsewhere
  // Erasing paints lines white on the screen.
  gOffscreenCanvas = &canvas();
  gEraseObjects = 1;
  DrawAll();
  gEraseObjects = 0;
  EXPECT_FALSE(Ink(30, 10));
}

TEST_F(DrawObjectsTest, LineEndMarkersFollowTheLine) {
  gCurrentLineStart = 0;
  gCurrentLineEnd = 2;
  gCurrentLineStyle = 1;
  gCurrentPen = 3;  // 3 pixels: an arrowhead 6 long and 12 wide
  AddLine3D(0, 1, 3, 0, 6, 3, 0);
  Stamp();
  gCurrentLineEnd = 0;
  DrawAll();
  EXPECT_TRUE(Ink(56, 34));  // inside the arrowhead at the end, beside the line
  EXPECT_FALSE(Ink(14, 34));
}

TEST_F(DrawObjectsTest, FilledPolygonOutlineIsPaintedApartInTheBorderColour) {
  gCurrentLineStyle = -5;
  gCurrentPen = 1;
  Points({{1, 1}, {15, 1}, {15, 5}, {1, 5}});
  ASSERT_TRUE(AddPolygon(0x00FF00));
  const int32_t poly = Stamp();
  SetOutlineFlag(poly, 1);
  SetFillColour(poly, 0xFF0000);  // blue border
  DrawAll();
  // The area in green, then the top edge over it in style 5 (12, 9 pen widths) and blue.
  EXPECT_EQ(At(12, 10), QColor(0, 0, 255));
  std::string blue;
  for (int x = 10; x < 52; ++x) blue += At(x, 10) == QColor(0, 0, 255) ? '#' : '.';
  EXPECT_EQ(blue, std::string(12, '#') + std::string(9, '.') + std::string(12, '#') + std::string(9, '.'));
  EXPECT_EQ(At(30, 30), QColor(0, 255, 0));
}

TEST_F(DrawObjectsTest, ProgressOnlyForRanges) {
  const int32_t a = Line(1, 1, 5, 1);
  for (int k = 0; k < 9; ++k) Line(1, 2, 5, 2);
  DrawObjects(canvas(), a, a, 0, 0, 200, 60, 0, 0, 200, 60, 0.1, 100);
  EXPECT_TRUE(host_.progress.empty());
  EXPECT_TRUE(host_.status.empty());
  EXPECT_EQ(host_.hidden, 0);
  gOffscreenCanvas = &canvas();
  DrawAll();
  ASSERT_FALSE(host_.progress.empty());
  EXPECT_EQ(host_.progress.back(), 100);
  EXPECT_EQ(host_.hidden, 1);
  EXPECT_EQ(host_.status, std::vector<std::string>{""});
  // A long redraw of the off-screen bitmap shows in stages: 10 objects, a copy
  // each time more than 10 / 5 have been painted.
  EXPECT_EQ(host_.copies, 3);
}

TEST_F(DrawObjectsTest, FrameAroundTheOffscreenBitmap) {
  gOffscreenCanvas = &canvas();
  DrawAll();
  EXPECT_TRUE(Ink(0, 0) && Ink(199, 59) && Ink(100, 0) && Ink(0, 30));
  EXPECT_FALSE(Ink(1, 1));
}

TEST_F(DrawObjectsTest, RangesBeyondTheTableAreSafe) {
  Line(1, 1, 5, 1);
  DrawObjects(canvas(), -5, gObjectCount + 100000, 0, 0, 200, 60, 0, 0, 200, 60, 0.1, 100);
  EXPECT_TRUE(Ink(30, 10));
  ClearDrawing();
  DrawObjects(canvas(), 0, 0, 0, 0, 200, 60, 0, 0, 200, 60, 0.1, 100);
}
