// The quick turn and mirror buttons of the symbol panel: where they show,
// what they do to the selection, and that each is one undo step; the
// captions of the catalogue entry's buttons.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "mainwindow_fixture.h"
#include "state/commands.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

constexpr const char* kQuickButtons[] = {"SpeedButton40", "SpeedButton41", "SpeedButton42", "SpeedButton43"};
constexpr const char* kInsertionButtons[] = {"SpeedButton52", "SpeedButton53", "SpeedButton54", "SpeedButton55",
                                             "SpeedButton56"};

struct Segment {
  double x1, y1, x2, y2;
};

class SymbolPanelTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
  }
  void TearDown() override {
    gMoveLayerMode = 0;
    MainWindowTest::TearDown();
  }
  // A new line, selected alone.
  static void SelectedLine(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    ASSERT_TRUE(AddLine(0, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    DeselectAll();
    SetSelected(gObjectCount, 1);
    gSelectionPresent = 1;
    ComputeSelectionExtents();
  }
  // The one line that exists (undo copies renumber it).
  static Segment TheLine() {
    Segment s{};
    int found = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      GetLinePoints(i, s.x1, s.y1, s.x2, s.y2);
      ++found;
    }
    EXPECT_EQ(found, 1);
    return s;
  }
  bool Shown(const char* const* names, size_t count) const {
    for (size_t k = 0; k < count; ++k)
      if (window->CheckedButton(names[k]).isHidden()) return false;
    return true;
  }
  bool Hidden(const char* const* names, size_t count) const {
    for (size_t k = 0; k < count; ++k)
      if (!window->CheckedButton(names[k]).isHidden()) return false;
    return true;
  }
};

void ExpectSegment(const Segment& s, const Segment& expected, const char* what) {
  EXPECT_NEAR(s.x1, expected.x1, 1e-9) << what;
  EXPECT_NEAR(s.y1, expected.y1, 1e-9) << what;
  EXPECT_NEAR(s.x2, expected.x2, 1e-9) << what;
  EXPECT_NEAR(s.y2, expected.y2, 1e-9) << what;
}

}  // namespace

// The quick buttons take the place of the insertion points while a
// selection can be turned, and give it back otherwise.
TEST_F(SymbolPanelTest, QuickButtonsStandInPlaceOfTheInsertionPointsForASelection) {
  TFenster& w = *window;
  for (const char* name : kQuickButtons) EXPECT_FALSE(w.CheckedButton(name).toolTip().isEmpty()) << name;
  EXPECT_EQ(w.CheckedButton("SpeedButton40").toolTip().toStdString(), "Drehen um 90 Grad");
  EXPECT_EQ(w.CheckedButton("SpeedButton41").toolTip().toStdString(), "Drehen um -90 Grad");
  EXPECT_EQ(w.CheckedButton("SpeedButton42").toolTip().toStdString(), "Horizontal Spiegeln");
  EXPECT_EQ(w.CheckedButton("SpeedButton43").toolTip().toStdString(), "Vertikal Spiegeln");
  EXPECT_TRUE(Hidden(kQuickButtons, 4));
  EXPECT_TRUE(Shown(kInsertionButtons, 5));

  const struct {
    const char* what;
    void (TFenster::*run)();
    uint8_t moveLayer;
    bool quick;
  } cases[] = {
      {"area selected", &TFenster::bereichsfunktionen_aktiv, 0, true},
      {"layer moved as a whole", &TFenster::bereichsfunktionen_aktiv, 1, false},
      {"selection ended", &TFenster::bereichsfunktionen_inaktiv, 0, false},
      {"single object", &TFenster::einzelelementfunktionen_aktiv, 0, true},
      {"single object ended", &TFenster::einzelelementfunktionen_inaktiv, 0, false},
  };
  for (const auto& c : cases) {
    gMoveLayerMode = c.moveLayer;
    (w.*c.run)();
    EXPECT_EQ(Shown(kQuickButtons, 4), c.quick) << c.what;
    EXPECT_EQ(Hidden(kQuickButtons, 4), !c.quick) << c.what;
    EXPECT_EQ(Shown(kInsertionButtons, 5), !c.quick) << c.what;
  }
}

// Each button turns or mirrors the selection about the centre of its
// extents, in one undo step.
TEST_F(SymbolPanelTest, EachButtonTurnsOrMirrorsTheSelectionAboutItsCentreAsOneStep) {
  const struct {
    const char* button;
    Segment before, after;
  } cases[] = {
      // A quarter turn about (5, 0): counter-clockwise on the screen (y downwards).
      {"SpeedButton40", {0, 0, 10, 0}, {5, 5, 5, -5}},
      {"SpeedButton41", {0, 0, 10, 0}, {5, -5, 5, 5}},
      // About the vertical line x = 5, and about the horizontal line y = 2.
      {"SpeedButton42", {0, 0, 10, 4}, {10, 0, 0, 4}},
      {"SpeedButton43", {0, 0, 10, 4}, {0, 4, 10, 0}},
      // A selection without width still flips top and bottom.
      {"SpeedButton43", {3, 0, 3, 10}, {3, 10, 3, 0}},
  };
  for (const auto& c : cases) {
    ClearDrawing();
    SelectedLine(c.before.x1, c.before.y1, c.before.x2, c.before.y2);
    const int32_t steps = gCurrentUndoStep;
    gDrawingMode = 0;
    window->CheckedButton(c.button).click();
    ExpectSegment(TheLine(), c.after, c.button);
    EXPECT_EQ(gCurrentUndoStep, steps + 1) << c.button;
    EXPECT_EQ(gDrawingMode, kModeSelect) << c.button;
    window->Undo1Click();
    ExpectSegment(TheLine(), c.before, c.button);
  }
}

// Without a selection the buttons change nothing and take no undo step.
TEST_F(SymbolPanelTest, WithoutASelectionTheButtonsDoNothing) {
  ClearDrawing();
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 0, 0, 10, 0));
  StampNewObject(gObjectCount);
  DeselectAll();
  gSelectionPresent = 0;
  gSingleObjectMode = 0;
  const int32_t steps = gCurrentUndoStep;
  for (const char* name : kQuickButtons) window->CheckedButton(name).click();
  EXPECT_EQ(gCurrentUndoStep, steps);
  ExpectSegment(TheLine(), {0, 0, 10, 0}, "untouched");
}

// F12 shows the symbol catalogue, whose panel is narrow: the buttons of the
// chosen entry show their captions whole ("Informationen" was cut).
TEST_F(SymbolPanelTest, EntryButtonsShowTheirCaptionsWhole) {
  window->dummy->setFocus();
  QTest::keyClick(window->dummy, Qt::Key_F12);
  QApplication::processEvents();
  for (const char* name : {"Button1", "SpeedButton60"}) {
    auto* b = qobject_cast<QPushButton*>(window->Control(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible()) << name;
    EXPECT_GE(b->width(), b->sizeHint().width()) << name << ": " << b->text().toStdString();
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 6) << name;
  }
}
