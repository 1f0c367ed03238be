// The current-attribute controls: the item-to-style tables, the pen and
// style boxes that all follow one choice and reach the next line drawn, the
// boxes that give the selection a pen or style as one undo step, the marker
// size, and the layer boxes with the scale display.
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include "commands/layercommands.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow_fixture.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/layers.h"

namespace {

class AttributeControlsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    gZoom = 1;
    gViewOriginX = gViewOriginY = 0;
    gCurrentPen = 3;
    gCurrentLineStyle = 1;
  }
  QComboBox* Box(const char* name) { return qobject_cast<QComboBox*>(window->Control(name)); }
  // The user picks an item: the box changes and reports the choice.
  void Choose(const char* name, int item) {
    QComboBox* box = Box(name);
    ASSERT_NE(box, nullptr) << name;
    ASSERT_LT(item, box->count()) << name;
    box->setCurrentIndex(item);
    emit box->activated(item);
  }
  // A line from (x1, y1) to (x2, y2) drawn with the line tool through the
  // drawing area's handlers; returns the new object.
  int32_t DrawLine(int x1, int y1, int x2, int y2) {
    window->ToolButtonClick("ToolButton119");
    const int32_t before = gObjectCount;
    QWidget* area = window->Zeichenflaeche();
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x1, y1);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x1, y1);
    window->ZeichenflaecheMouseMove(area, 0, x2, y2);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x2, y2);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x2, y2);
    window->EscapeKey();
    return gObjectCount > before ? gObjectCount : 0;
  }
};

}  // namespace

TEST(AttributeTables, ItemsGiveTheStylesOfTheirSet) {
  struct Case {
    int16_t (*map)(int);
    int item;
    int16_t style;
  } cases[] = {{OwnSetStyle, 0, 1},        {OwnSetStyle, 30, 31},       {OwnSetStyle, 31, 71},
               {OwnSetStyle, 50, 90},      {OrlekSetStyle, 0, 1},       {OrlekSetStyle, 4, 8},
               {OrlekSetStyle, 5, 91},     {OrlekSetStyle, 33, 119},    {OrlekSetStyle, 34, 41},
               {OrlekSetStyle, 35, 42},    {OrlekSetStyle, 36, 120},    {SelectionBoxStyle, 30, 31},
               {SelectionBoxStyle, 31, 71}, {SelectionBoxStyle, 79, 119}, {SelectionBoxStyle, 80, 41},
               {SelectionBoxStyle, 81, 42}, {SelectionBoxStyle, 82, 120}};
  for (const Case& c : cases) EXPECT_EQ(c.map(c.item), c.style) << "item " << c.item;
  for (int p = -2; p <= 2; ++p) {
    static const uint8_t offsets[] = {32, 64, 0, 96, 128};
    static const char* hints[] = {"50%", "75%", "100%", "150%", "200%"};
    EXPECT_EQ(MarkerSizeOffset(p), offsets[p + 2]);
    EXPECT_EQ(std::string(MarkerSizeHint(p)), std::string("Größe der Linienenden ") + hints[p + 2]);
  }
}

// "Stift 8" and a dashed style chosen in the line bar reach every box of
// their attribute and the next line drawn.
TEST_F(AttributeControlsTest, ChosenPenAndStyleReachAllBoxesAndTheNextLine) {
  Choose("ComboBox9", 8);
  EXPECT_EQ(gCurrentPen, 8);
  for (const char* name : {"ComboBox3", "ComboBox4", "ComboBox10"})
    EXPECT_EQ(Box(name)->currentIndex(), 8) << name;
  Choose("ComboBox6", 4);
  EXPECT_EQ(gCurrentLineStyle, 5);
  for (const char* name : {"ComboBox7", "ComboBox11", "ComboBox20"})
    EXPECT_EQ(Box(name)->currentIndex(), 4) << name;

  const int32_t line = DrawLine(100, 100, 300, 120);
  ASSERT_GT(line, 0);
  EXPECT_EQ(GetObjectKind(line), kKindLine);
  EXPECT_EQ(GetPen(line), 8);
  EXPECT_EQ(GetLineStyle(line), 5);

  // The construction bar's box sets the same pen for all.
  Choose("ComboBox4", 2);
  EXPECT_EQ(gCurrentPen, 2);
  EXPECT_EQ(Box("ComboBox9")->currentIndex(), 2);
}

TEST_F(AttributeControlsTest, OrlekSetAndMarkerBoxesSetTheirBytes) {
  window->SpeedButton63Click(nullptr);
  EXPECT_FALSE(Box("ComboBox22")->isHidden());
  EXPECT_TRUE(Box("ComboBox6")->isHidden());
  Choose("ComboBox24", 34);
  EXPECT_EQ(gCurrentLineStyle, 41);
  EXPECT_EQ(Box("ComboBox22")->currentIndex(), 34);
  EXPECT_EQ(Box("ComboBox25")->currentIndex(), 34);
  window->SpeedButton62Click(nullptr);
  EXPECT_TRUE(Box("ComboBox22")->isHidden());
  EXPECT_EQ(gCurrentLineStyle, OwnSetStyle(Box("ComboBox6")->currentIndex()));

  auto* size = qobject_cast<QSlider*>(window->Control("TrackBar5"));
  ASSERT_NE(size, nullptr);
  Choose("ComboBox27", 3);
  Choose("ComboBox28", 5);
  EXPECT_EQ(gCurrentLineStart, 3);
  EXPECT_EQ(gCurrentLineEnd, 5);
  size->setValue(2);
  EXPECT_EQ(gCurrentLineStart, 3 + 128);
  EXPECT_EQ(gCurrentLineEnd, 5 + 128);
  EXPECT_EQ(size->toolTip().toStdString(), "Größe der Linienenden 200%");
}

// A box without a chosen item names no pen and no style.
TEST_F(AttributeControlsTest, BoxWithoutItemWritesNothing) {
  for (const char* name : {"ComboBox9", "ComboBox6", "ComboBox22", "ComboBox27", "ComboBox12"}) {
    Box(name)->setCurrentIndex(-1);
  }
  window->ComboBox9Click(Box("ComboBox9"));
  window->ComboBox6Change(Box("ComboBox6"));
  window->ComboBox22Change(Box("ComboBox22"));
  window->ComboBox27Change(Box("ComboBox27"));
  EXPECT_EQ(gCurrentPen, 3);
  EXPECT_EQ(gCurrentLineStyle, 1);
  EXPECT_EQ(gCurrentLineStart, 0);
}

// "Zeichenstift ändern" and "Linienstil ändern" change the selection in one
// undo step each; the next line keeps the current pen and style.
TEST_F(AttributeControlsTest, SelectionBoxesChangeTheSelectionAsOneUndoStep) {
  const int32_t line = DrawLine(100, 100, 300, 120);
  ASSERT_GT(line, 0);
  window->pfeilaktiv();
  SelectAllObjects();
  ComputeSelectionExtents();
  const int8_t step = gCurrentUndoStep;
  Choose("ComboBox12", 7);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  int32_t changed = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (GetCreatedStep(i) >= 1 && GetCreatedStep(i) <= gCurrentUndoStep && GetObjectKind(i) == kKindLine) changed = i;
  ASSERT_GT(changed, 0);
  EXPECT_EQ(GetPen(changed), 7);
  EXPECT_EQ(gCurrentPen, 3);
  Choose("ComboBox13", 80);
  EXPECT_EQ(gCurrentUndoStep, step + 2);
  EXPECT_EQ(gCurrentLineStyle, 1);
  window->Undo1Click();
  window->Undo1Click();
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (GetCreatedStep(i) >= 1 && GetCreatedStep(i) <= gCurrentUndoStep && GetObjectKind(i) == kKindLine) {
      EXPECT_EQ(GetPen(i), 3);
      EXPECT_EQ(GetLineStyle(i), 1);
    }
}

// The scale display comes with the first show of a drawing and follows the
// current layer's scale (the drawing's when the layer has none).
TEST_F(AttributeControlsTest, ScaleDisplayShowsTheLayersScale) {
  gLayerScale[gCurrentLayer] = 0;
  gDrawingScale = 100;
  RefreshLayerCombo();
  EXPECT_EQ(qobject_cast<QLabel*>(window->Control("Panel1"))->text().toStdString(), "M 1:100");
  gLayerScale[gCurrentLayer] = 50;
  RefreshLayerCombo();
  EXPECT_EQ(qobject_cast<QLabel*>(window->Control("Panel1"))->text().toStdString(), "M 1:50");
  gLayerScale[gCurrentLayer] = 0;
  gDrawingScale = 1;
}
