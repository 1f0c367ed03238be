// Linear, matrix, radial and rotated copies of the selection: positions,
// the selection afterwards and one undo step per command.
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "commands/multicopy.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "layers_fixture.h"
#include "settings/copydialogs.h"
#include "settings/spinfield.h"
#include "state/drawingmodes.h"

namespace {

using MultiCopyTest = LayerCommandsTest;

// The start points of the existing lines, in table order.
std::vector<std::pair<double, double>> LineStarts() {
  std::vector<std::pair<double, double>> starts;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gObjectKind[i] == kKindLine) {
      const TLineRecord& r = gLinePool[gRecordIndex[i]];
      starts.emplace_back(r.X1, r.Y1);
    }
  return starts;
}

TEST_F(MultiCopyTest, LinearCopiesStepFromTheSourceWhichStaysSelectedAndUndoTakesThemAll) {
  const int32_t source = NewLine(0, 0, 5, 0);
  Select({source});
  const int8_t step = gCurrentUndoStep;
  LinearCopyCommand({3, 10.0, 0.0});
  const auto starts = LineStarts();
  ASSERT_EQ(starts.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(starts[k].first, 10.0 * k, 1e-9);
    EXPECT_NEAR(starts[k].second, 0.0, 1e-9);
  }
  EXPECT_EQ(gSelected[source], 1);
  for (int32_t i = source + 1; i <= gObjectCount; ++i) EXPECT_EQ(gSelected[i], 0);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  UndoStep();
  EXPECT_EQ(ExistingCount(), 1);
}

TEST_F(MultiCopyTest, LinearStepFollowsTheRotatedUserAxes) {
  Select({NewLine(0, 0, 5, 0)});
  gCoordinateRotation = 90.0f;
  LinearCopyCommand({1, 10.0, 0.0});
  gCoordinateRotation = 0.0f;
  const auto starts = LineStarts();
  ASSERT_EQ(starts.size(), 2u);
  // The user x axis turned by 90 degrees points up the screen.
  EXPECT_NEAR(starts[1].first, 0.0, 1e-9);
  EXPECT_NEAR(starts[1].second, -10.0, 1e-9);
}

TEST_F(MultiCopyTest, MatrixTwoByOneMakesFiveCopiesInAThreeByTwoGrid) {
  Select({NewLine(0, 0, 5, 0)});
  const int8_t step = gCurrentUndoStep;
  MatrixCopyCommand({2, 1, 10.0, 20.0});
  auto starts = LineStarts();
  std::sort(starts.begin(), starts.end());
  const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, 20}, {10, 0}, {10, 20}, {20, 0}, {20, 20}};
  ASSERT_EQ(starts.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(starts[k].first, expected[k].first, 1e-9);
    EXPECT_NEAR(starts[k].second, expected[k].second, 1e-9);
  }
  EXPECT_EQ(gCurrentUndoStep, step + 1);
}

TEST_F(MultiCopyTest, FullCircleAngleIsShareOfTheCopiesPlusTheSource) {
  struct Case {
    int32_t count;
    bool full;
    double typed, angle;
    int32_t countAfter;
  };
  const Case cases[] = {{3, true, 0, 90, 3}, {719, true, 0, 0.5, 719}, {2, false, 450, 90, 2},
                        {2, false, -30, 330, 2}, {0, true, 0, 0, 0}, {1001, false, 10, 0, 0}};
  for (const Case& c : cases) {
    int32_t count = c.count;
    EXPECT_NEAR(RadialCopyAngle(count, c.full, c.typed), c.angle, 1e-9) << c.count << " " << c.typed;
    EXPECT_EQ(count, c.countAfter);
  }
}

TEST_F(MultiCopyTest, RadialKeepsOrientationAndRotationTurnsEachCopy) {
  // A line from (10, 0) to (12, 0) about the user origin: four instances a quarter turn apart.
  for (const bool rotation : {false, true}) {
    ClearDrawing();
    InitObjectStore();
    gCurrentUndoStep = 1;
    const int32_t source = NewLine(10, 0, 12, 0);
    Select({source});
    RadialCopyCommand({3, 90.0, 2}, rotation);
    EXPECT_EQ(gSelected[source], 1);
    std::vector<std::pair<double, double>> mids, dirs;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const TLineRecord& r = gLinePool[gRecordIndex[i]];
      mids.emplace_back(std::round((r.X1 + r.X2) / 2), std::round((r.Y1 + r.Y2) / 2));
      dirs.emplace_back(std::round(r.X2 - r.X1), std::round(r.Y2 - r.Y1));
    }
    ASSERT_EQ(mids.size(), 4u);
    const std::vector<std::pair<double, double>> centres = {{11, 0}, {0, -11}, {-11, 0}, {0, 11}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(mids[k], centres[k]) << "copy " << k << (rotation ? " rotation" : " radial");
      if (!rotation) {
        EXPECT_EQ(dirs[k], (std::pair<double, double>{2, 0}));
      }
    }
    if (rotation) {
      EXPECT_EQ(dirs[1], (std::pair<double, double>{0, -2}));
    }
  }
}

TEST_F(MultiCopyTest, RadialWithNoCopiesOpensNoUndoStep) {
  Select({NewLine(10, 0, 12, 0)});
  const int8_t step = gCurrentUndoStep;
  RadialCopyCommand({0, 90.0, 0}, false);
  RadialCopyCommand({3, 0.0, 0}, true);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(gDrawingMode, kModeSelect);
}

// Runs `answer` on the modal copy dialog of type D as soon as it shows.
template <typename D>
void WhenDialogShown(std::function<void(D&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

// Typing into a dialog field and leaving it, as the user does.
void TypeAndLeave(TFSpinEdit* field, const char* text) {
  field->setText(QString::fromUtf8(text));
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

TEST_F(MultiCopyTest, CancelledDialogsCopyNothing) {
  Select({NewLine(10, 0, 12, 0)});
  const int8_t step = gCurrentUndoStep;
  WhenDialogShown<TLineardialog>([](TLineardialog& d) {
    TypeAndLeave(d.edit1, "5");
    d.CancelButton->click();
  });
  Linear1Click();
  WhenDialogShown<Tmatrixdialog>([](Tmatrixdialog& d) {
    TypeAndLeave(d.edit1, "2");
    d.reject();  // the close box
  });
  Matrix1Click();
  WhenDialogShown<Tzirkulardialog>([](Tzirkulardialog& d) {
    TypeAndLeave(d.edit1, "5");
    d.CancelButton->click();
  });
  Radial1Click();
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(gCurrentUndoStep, step);
}

// The menu items read what their dialogs give: offsets typed at the layer's
// scale and in the user's unit arrive as sheet millimetres, y upwards.
TEST_F(MultiCopyTest, MenuItemsCopyWithTheValuesOfTheirDialogs) {
  gDrawingScale = 100;
  gUnitFactor = 1.0;
  const int32_t source = NewLine(0, 0, 5, 0);
  Select({source});
  WhenDialogShown<TLineardialog>([](TLineardialog& d) {
    TypeAndLeave(d.edit1, "3");
    TypeAndLeave(d.edit2, "1000");  // 10 mm on the sheet at 1:100
    TypeAndLeave(d.edit3, "500");   // 5 mm up
    d.OKButton->click();
  });
  Linear1Click();
  auto starts = LineStarts();
  ASSERT_EQ(starts.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(starts[k].first, 10.0 * k, 1e-9);
    EXPECT_NEAR(starts[k].second, -5.0 * k, 1e-9);
  }
  EXPECT_EQ(gSelected[source], 1);

  UndoStep();
  Select({source});
  WhenDialogShown<Tmatrixdialog>([](Tmatrixdialog& d) {
    TypeAndLeave(d.edit1, "2");
    TypeAndLeave(d.edit2, "1000");
    TypeAndLeave(d.edit3, "1");
    TypeAndLeave(d.edit4, "-2000");  // 20 mm down the sheet
    d.OKButton->click();
  });
  Matrix1Click();
  EXPECT_EQ(ExistingCount(), 6);

  UndoStep();
  Select({source});
  std::string caption;
  int modeWhileShown = 0;
  WhenDialogShown<Tzirkulardialog>([&](Tzirkulardialog& d) {
    caption = d.windowTitle().toStdString();
    modeWhileShown = gDrawingMode;
    d.CheckBox1->setChecked(true);
    d.CheckBox1Click();
    TypeAndLeave(d.edit1, "3");
    d.Centre[2]->setChecked(true);  // about the user origin
    d.OKButton->click();
  });
  Rotieren2Click();
  EXPECT_EQ(caption, "Mehrfachkopie Rotation");
  EXPECT_EQ(modeWhileShown, kModeCopyRotation);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_EQ(ExistingCount(), 4);
  // The copy a quarter turn on stands upright above the origin.
  const TLineRecord& first = gLinePool[gRecordIndex[source + 1]];
  EXPECT_NEAR(first.X1, 0.0, 1e-9);
  EXPECT_NEAR(first.X2, 0.0, 1e-9);
  EXPECT_NEAR(first.Y2, -5.0, 1e-9);
}

// A rotated copy of a group turns its members and takes the group's extents
// anew, as a rotation of the whole selection does.
TEST_F(MultiCopyTest, RotatedCopiesOfAGroupTurnTheMembersAndTheGroupBox) {
  const int32_t a = NewLine(10, 0, 12, 0), b = NewLine(10, 1, 12, 1);
  Select({a, b});
  GroupSelection();
  SelectAllObjects();
  ComputeSelectionExtents();
  RadialCopyCommand({1, 180.0, 2}, true);
  int32_t copy = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gObjectKind[i] == kKindGroupBegin) copy = i;
  ASSERT_GT(copy, 0);
  EXPECT_EQ(ExistingCount(), 8);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  GetGroupExtents(copy, minX, minY, maxX, maxY);
  EXPECT_NEAR(minX, -12.0, 1e-9);
  EXPECT_NEAR(maxX, -10.0, 1e-9);
  EXPECT_NEAR(minY, -1.0, 1e-9);
  EXPECT_NEAR(maxY, 0.0, 1e-9);
}

}  // namespace
