// The text tool driven through the drawing area: the editor is answered by a
// runner in place of the user, and the flow texts it creates are read back.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "annotation/flowtextstyles.h"
#include "annotation/modal.h"
#include "annotation/richtexteditor.h"
#include "annotation/texttool.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "tools/tools_fixture.h"

namespace {

class TextToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetFlowTextSettings();
    // Every character is 20 units wide (tenths of a millimetre).
    SetTextMeasurer([](const platform::FontSpec&, std::string_view text) {
      return platform::TextSize{static_cast<int>(text.size()) * 20, 30};
    });
    if (auto* box = qobject_cast<QComboBox*>(window->Control("TexthoeheCL")))
      box->setEditText("3,5");
    Answer("Hallo\nWelt");
  }
  void TearDown() override {
    SetModalRunner(nullptr);
    ResetTextMeasurer();
    ToolTest::TearDown();
  }
  // The editor gets this text and "&OK" (or "A&bbrechen" when cancel is set).
  void Answer(const QString& text, bool cancel = false) {
    SetModalRunner([text, cancel](QDialog& dialog) {
      auto& editor = static_cast<TfTextEditor&>(dialog);
      editor.RichEdit1->setPlainText(text);
      if (cancel) {
        editor.CancelClick();
        return int(QDialog::Rejected);
      }
      editor.OkClick();
      return int(QDialog::Accepted);
    });
  }
  std::vector<int32_t> OfKind(TObjectKind kind) {
    std::vector<int32_t> out;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kind) out.push_back(i);
    return out;
  }
  float AngleOf(int32_t i) {
    std::string font;
    float height = 0, width = 0, angle = -1;
    uint8_t alignment = 0, gradient = 0, direction = 0, depth = 0, spacing = 0;
    GetFlowTextAttributes(i, font, height, width, angle, alignment, gradient, direction, depth,
                          spacing);
    return angle;
  }
};

TEST_F(TextToolTest, OneClickWritesTheEditorsTextAsOneUndoStep) {
  Arm(kModeFlowText);
  const int8_t step = gCurrentUndoStep;
  Click(200, 150);
  const auto texts = OfKind(kKindFlowText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  double x = 0, y = 0;
  uint8_t count = 0;
  GetFlowTextLines(texts[0], x, y, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(gFlowTextLines[1], "Hallo");
  EXPECT_EQ(gFlowTextLines[2], "Welt");
  EXPECT_NEAR(x, 200 * gZoom + gViewOriginX, 1e-6);
  EXPECT_NEAR(y, 150 * gZoom + gViewOriginY, 1e-6);
  EXPECT_EQ(gExpectPoint1, 1) << "ready for the next text";
}

TEST_F(TextToolTest, ACancelledOrEmptyEditorCreatesNothing) {
  for (bool cancel : {true, false}) {
    Answer(cancel ? "Text" : "", cancel);
    Arm(kModeFlowText);
    Click(200, 150);
    Arm(kModeFlowTextTop);
    Click(200, 150);
    Click(300, 150);
  }
  EXPECT_TRUE(OfKind(kKindFlowText).empty());
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST_F(TextToolTest, LeftAlignedTextIsTurnedNinetyDegreesFurther) {
  // Second points at about 0, 300 and, equal to the first, no direction.
  const struct {
    int x2, y2;
  } cases[] = {{300, 150}, {250, 237}, {200, 150}};
  for (const auto& c : cases) {
    Arm(kModeFlowTextTop);
    Click(200, 150);
    Click(c.x2, c.y2);
    const float top = AngleOf(OfKind(kKindFlowText).back());
    Arm(kModeFlowTextLeft);
    Click(200, 150);
    Click(c.x2, c.y2);
    const float left = AngleOf(OfKind(kKindFlowText).back());
    EXPECT_NEAR(std::fmod(top + 90.0f, 360.0f), std::fmod(left, 360.0f), 1e-3) << c.x2;
  }
  EXPECT_NEAR(AngleOf(OfKind(kKindFlowText)[2]), 300.0f, 0.5f);
  EXPECT_NEAR(AngleOf(OfKind(kKindFlowText)[3]), 30.0f, 0.5f);
  EXPECT_NEAR(AngleOf(OfKind(kKindFlowText)[5]), 90.0f, 1e-3);
}

// A text placed along a direction takes that direction to the fraction of
// a degree, not rounded to whole degrees by the editor.
TEST_F(TextToolTest, ATextAlongADirectionTakesItsExactAngle) {
  Arm(kModeFlowTextTop);
  Click(200, 150);
  Click(300, 100);
  EXPECT_NEAR(AngleOf(OfKind(kKindFlowText).back()), std::atan2(50.0, 100.0) * 180.0 / M_PI, 1e-3);
}

// The editor's text colour is the text colour at once: the text group's
// colour panel shows it while the editor is open, text typed into the empty
// editor shows in it, and the new text has it; "A&bbrechen" takes it back.
TEST_F(TextToolTest, TheEditorsColourShowsAtOnce) {
  window->Button("Toolbutton162")->click();  // "Textfunktionen"
  window->Button("ToolButton27")->click();   // "Fließtext"
  ASSERT_EQ(gDrawingMode, kModeFlowText);
  gTextPrimaryColour = 0x000000;
  window->ColourPanelsChanged();
  const QColor chosen(0, 128, 255);
  auto panel = [this] { return window->CheckedControl("Primaerfarbe").palette().color(QPalette::Window); };
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Abbrechen");
    QColor whileOpen, typed;
    SetModalRunner([&](QDialog& dialog) {
      auto& editor = static_cast<TfTextEditor&>(dialog);
      QTimer::singleShot(0, [chosen] {
        auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(colours, nullptr);
        colours->setCurrentColor(chosen);
        colours->accept();
      });
      editor.findChild<QPushButton*>("primaerfarbe")->click();
      whileOpen = panel();
      QTest::keyClicks(editor.RichEdit1, "Hallo");
      QTextCursor first(editor.RichEdit1->document());
      first.setPosition(1);
      typed = first.charFormat().foreground().color();
      if (!ok) {
        editor.CancelClick();
        return int(QDialog::Rejected);
      }
      editor.OkClick();
      return int(QDialog::Accepted);
    });
    const size_t before = OfKind(kKindFlowText).size();
    // The redraw after the last text has run, and the window is active again
    // after the colour dialog.
    gRedrawPending = 0;
    gAppReady = 1;
    Click(200, 150);
    EXPECT_EQ(gDrawingMode, kModeFlowText);
    EXPECT_EQ(whileOpen, chosen);
    EXPECT_EQ(typed, chosen);
    EXPECT_EQ(panel(), ok ? chosen : QColor(0, 0, 0));
    ASSERT_EQ(OfKind(kKindFlowText).size(), before + (ok ? 1 : 0));
  }
  int32_t colour = 0, second = 0;
  GetGradientColours(OfKind(kKindFlowText).back(), colour, second);
  EXPECT_EQ(colour, 0xFF8000);
}

TEST_F(TextToolTest, NoteStandsOnItsShelfWithALeaderToTheArrowPoint) {
  gNoteArrow = 4;
  gTextLineSpacing = 100;
  for (int x3 : {400, 100}) {
    ClearDrawing();
    Arm(kModeNoteText);
    Click(100, 300);
    Click(200, 200);
    Click(x3, 200);
    ASSERT_EQ(OfKind(kKindFlowText).size(), 1u);
    const auto lines = OfKind(kKindLine);
    ASSERT_EQ(lines.size(), 2u);
    double x = 0, y = 0;
    uint8_t count = 0;
    GetFlowTextLines(OfKind(kKindFlowText)[0], x, y, count);
    // Widest line "Hallo": 5 * 20 * 1.02 = 102 tenths of a millimetre.
    const double widthPx = 102 / 10.0 / gZoom;
    const double above = 3.5 * 1.2 * 1.38 / gZoom + 3.5 * 1 * 1.38 / gZoom;
    EXPECT_NEAR((x - gViewOriginX) / gZoom, x3 > 200 ? x3 - widthPx : x3, 1e-6);
    EXPECT_NEAR((y - gViewOriginY) / gZoom, 200 - above, 1e-6);
    double x1, y1, x2, y2;
    LinePixels(lines[0], x1, y1, x2, y2);
    EXPECT_NEAR(x1, 100, 1e-6);
    EXPECT_NEAR(y1, 300, 1e-6);
    EXPECT_NEAR(x2, 200, 1e-6);
    EXPECT_EQ(gObjLineStart, 4) << "the arrow at the arrow point";
    LinePixels(lines[1], x1, y1, x2, y2);
    EXPECT_NEAR(x2, x3, 1e-6);
    EXPECT_NEAR(y2, 200, 1e-6);
  }
}

}  // namespace

namespace {

TEST_F(TextToolTest, ArmingAnotherTextModeKeepsItAndARightClickReturnsToSelection) {
  Arm(kModeFlowTextTop);
  Move(200, 150);  // the crosshair confines the pointer
  Arm(kModeFlowTextLeft);
  EXPECT_EQ(gDrawingMode, kModeFlowTextLeft);
  Click(200, 150);
  EXPECT_EQ(gExpectPoint2, 1);
  gReturnToSelection = 1;
  RightPress(250, 150);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_TRUE(OfKind(kKindFlowText).empty());
}

}  // namespace
