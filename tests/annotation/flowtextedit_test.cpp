// Editing a placed flow text: the editor is answered by a runner in place of
// the user; the object, its position, the undo history and the settings of
// new flow texts are read back.
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include "annotation/flowtextedit.h"
#include "annotation/flowtextstyles.h"
#include "annotation/modal.h"
#include "annotation/richtexteditor.h"
#include "kernel/selection.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "tools/tools_fixture.h"

namespace {

class FlowTextEditTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetFlowTextSettings();
    SetTextMeasurer([](const platform::FontSpec&, std::string_view text) {
      return platform::TextSize{static_cast<int>(text.size()) * 20, 30};
    });
    // A centred, wrapped flow text "Alt" 40 mm wide in red and blue.
    gFlowTextLineCount = 1;
    gFlowTextLines[1] = "Alt";
    gFlowTextStyles[1] = "000";
    BeginUndoStep();
    ASSERT_TRUE(AddFlowText("Arial", 1, 100, 80, 40.0f, 3.5f, 0.0f, 1, 0x0000FF, 0xFF0000, 0, 0,
                            10, 100));
    flow = gObjectCount;
    StampNewObject(flow);
    BeginUndoStep();
    ASSERT_TRUE(AddLine(0, 10, 10, 50, 50));
    line = gObjectCount;
    StampNewObject(line);
  }
  void TearDown() override {
    SetModalRunner(nullptr);
    ResetTextMeasurer();
    ToolTest::TearDown();
  }
  // The editor gets this text and "&OK", or "A&bbrechen".
  void Answer(const QString& newText, bool cancel = false, int width = 0) {
    SetModalRunner([=, this](QDialog& dialog) {
      auto& editor = static_cast<TfTextEditor&>(dialog);
      opened = editor.RichEdit1->toPlainText().toStdString();
      openedWidth = editor.SpinEdit3->value();
      editor.RichEdit1->setPlainText(newText);
      if (width > 0) editor.SpinEdit3->setValue(width);
      if (cancel) {
        editor.CancelClick();
        return int(QDialog::Rejected);
      }
      editor.OkClick();
      return int(QDialog::Accepted);
    });
  }
  // Position and lines of the object.
  std::string Lines(int32_t i, double& x, double& y) {
    uint8_t count = 0;
    GetFlowTextLines(i, x, y, count);
    std::string all;
    for (int k = 1; k <= count; ++k) all += gFlowTextLines[k] + "|";
    return all;
  }
  float Width(int32_t i) {
    std::string font;
    float height = 0, width = 0, angle = 0;
    uint8_t alignment = 0, gradient = 0, direction = 0, depth = 0, spacing = 0;
    GetFlowTextAttributes(i, font, height, width, angle, alignment, gradient, direction, depth,
                          spacing);
    return width;
  }
  int32_t flow = 0, line = 0;
  std::string opened;
  int openedWidth = 0;
};

TEST_F(FlowTextEditTest, OkWritesTheTextAtItsPlaceAsOneUndoStepAndTouchesNothingElse) {
  double x0 = 0, y0 = 0;
  Lines(flow, x0, y0);
  // Another object selected besides the text must not be written.
  SetSelected(line, 1);
  double lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
  GetLinePoints(line, lx1, ly1, lx2, ly2);
  gTextPrimaryColour = 0x00FF00;
  gTextLineSpacing = 150;
  const int8_t step = gCurrentUndoStep;
  Answer("Neu\nZeilen", false, 60);
  gEditedFlowText = flow;
  EditFlowText();

  EXPECT_EQ(opened, "Alt");
  EXPECT_EQ(openedWidth, 40) << "a wrapped text opens with its box width";
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(gEditedFlowText, 0);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_EQ(gTypingText, 0);
  // The edited text: the copy went before it, so find the visible flow text.
  int32_t edited = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindFlowText) edited = i;
  ASSERT_NE(edited, 0);
  double x = 0, y = 0;
  EXPECT_EQ(Lines(edited, x, y), "Neu|Zeilen|");
  EXPECT_NEAR(x, x0, 1e-6);
  EXPECT_NEAR(y, y0, 1e-6);
  EXPECT_FLOAT_EQ(Width(edited), 60.0f);
  int32_t lines = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindLine) {
      ++lines;
      double a = 0, b = 0, c = 0, d = 0;
      GetLinePoints(i, a, b, c, d);
      EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({lx1, ly1, lx2, ly2}));
    }
  EXPECT_EQ(lines, 1);
  // New flow texts keep the settings they had before the edit.
  EXPECT_EQ(gTextPrimaryColour, 0x00FF00);
  EXPECT_EQ(gTextLineSpacing, 150);

  UndoStep();
  edited = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindFlowText) edited = i;
  ASSERT_NE(edited, 0);
  EXPECT_EQ(Lines(edited, x, y), "Alt|");
  EXPECT_FLOAT_EQ(Width(edited), 40.0f);
}

TEST_F(FlowTextEditTest, CancelTouchesNothingAndEmptyOkKeepsTheLines) {
  const int8_t step = gCurrentUndoStep;
  const int32_t count = gObjectCount;
  Answer("Verworfen", true);
  gEditedFlowText = flow;
  EditFlowText();
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(gObjectCount, count);
  double x = 0, y = 0;
  EXPECT_EQ(Lines(flow, x, y), "Alt|");

  Answer("");
  gEditedFlowText = flow;
  EditFlowText();
  int32_t edited = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindFlowText) edited = i;
  EXPECT_EQ(Lines(edited, x, y), "Alt|");
}

// An edit hands back what the user did not change: a turned text its exact
// angle, and, after a title-block placeholder was edited, a normal text its
// first line (the editor opens it as normal text, not in the placeholder
// mode of the edit before).
TEST_F(FlowTextEditTest, AnEditKeepsTheAngleAndAPlaceholderModeTouchesNoOtherText) {
  BeginUndoStep();
  gFlowTextLines[1] = "$BauhName";
  gFlowTextStyles[1] = "000000000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 300, 80, 40.0f, 3.5f, 0.0f, 4, 0, 0, 0, 0, 10, 100));
  const int32_t placeholder = gObjectCount;
  StampNewObject(placeholder);
  gFlowTextPool[gRecordIndex[flow]].Angle = 22.5f;
  bool placeholderShown = false, normalShown = false;
  SetModalRunner([&](QDialog& dialog) {
    auto& editor = static_cast<TfTextEditor&>(dialog);
    if (editor.RadioButton2->isChecked()) placeholderShown = true;
    if (editor.RadioButton1->isChecked() && !editor.RadioButton2->isChecked()) normalShown = true;
    editor.OkClick();
    return int(QDialog::Accepted);
  });
  gEditedFlowText = placeholder;
  EditFlowText();
  EXPECT_TRUE(placeholderShown);
  gEditedFlowText = flow;
  EditFlowText();
  EXPECT_TRUE(normalShown);
  int32_t edited = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindFlowText && gFlowTextPool[gRecordIndex[i]].Angle != 0.0f) edited = i;
  ASSERT_NE(edited, 0);
  double x = 0, y = 0;
  EXPECT_EQ(Lines(edited, x, y), "Alt|");
  EXPECT_FLOAT_EQ(gFlowTextPool[gRecordIndex[edited]].Angle, 22.5f);
}

}  // namespace
