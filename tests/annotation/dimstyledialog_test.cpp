// The dimension style dialog in settings mode, with selected dimensions and
// in object mode.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "annotation/dimstyledialog.h"
#include "annotation/measurestate.h"
#include "kernel/dimensions_store.h"
#include "kernel/selectionstate.h"
#include "mainwindow/mainwindow_fixture.h"

namespace {

// Drawing, selection, undo steps and dimension settings are globals, so each test starts from an
// emptied drawing. Handlers are mostly called directly on the dialog, with controls looked up by
// object name. Every test calls SetObjectMode before PrepareShow and only then reads or changes
// the controls.
class DimStyleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFolders();
    ClearDrawing();
    ResetUndoState();
    ResetDimensionState();
    ResetMeasureState();
    gSelectionPresent = 0;
    gSingleObjectMode = 0;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
  }
  void TearDown() override {
    ClearDrawing();
    ResetDimensionState();
    gSelectionPresent = 0;
  }
  // Two selected linear dimensions.
  void TwoSelectedDimensions() {
    // The undo step opens before the objects are added, so a test that reads gCurrentUndoStep
    // afterwards counts only the steps the dialog adds.
    BeginUndoStep();
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(AddDimension(2, 0, 0, 10 * k, 100, 10 * k, 0, 10 * k, 100, 10 * k, 0, 0));
      StampNewObject(gObjectCount);
      gSelected[gObjectCount] = 1;
    }
    gSelectionPresent = 1;
  }
  // GetDimensionData unpacks the style into the global DimensionWorkingSet, so each call
  // overwrites what was there. Returning by value gives the caller a copy that outlasts the next
  // call; the points are dropped.
  TDimensionStyle Stored(int32_t i) {
    double x[4], y[4];
    uint8_t kind = 0;
    GetDimensionData(i, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
    return DimensionWorkingSet;
  }
  // The existing dimensions (the undo copy leaves replaced entries behind).
  std::vector<int32_t> Existing() {
    std::vector<int32_t> out;
    // Object indices start at 1. Tests collect them again after an edit or undo, as an earlier
    // index may name a replaced entry.
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindDimension) out.push_back(i);
    return out;
  }
};

TEST_F(DimStyleDialogTest, SettingsModeStoresTheSettingsAndTheDefaults) {
  TVermassung d;
  d.SetObjectMode(false, true);
  d.PrepareShow();
  EXPECT_EQ(d.windowTitle(), "Bemaßungseinstellungen");
  d.Radio("RadioButton11")->setChecked(true);
  // A decimal comma is accepted, and the height is kept to two places: 3,456 is stored as 3.46.
  d.Edit("mastexthoehe")->setText("3,456");
  d.Radio("RadioButton13")->setChecked(true);  // architect style drops the tolerances
  d.Edit("Edit7")->setText("+1");
  // setText does not emit editingFinished, so the signal is sent by hand to trigger the
  // correction. 30 comes back as 25, 0,2 as 1, and text that is no number as 0.
  for (const auto& [box, typed, kept] : {std::tuple{"edit1", "30", "25"}, std::tuple{"edit5", "0,2", "1"},
                                         std::tuple{"edit2", "abc", "0"}}) {
    d.Edit(box)->setText(typed);
    Q_EMIT d.Edit(box)->editingFinished();
    EXPECT_EQ(d.Edit(box)->text().toStdString(), kept) << box;
  }
  d.Button1Click();
  EXPECT_FLOAT_EQ(CurrentDimensionSettings.DimLineOverhang, 25.0f);
  // RadioButton13, checked last, decides: 4 decimals here, against 2 when RadioButton11 is
  // confirmed below.
  EXPECT_EQ(CurrentDimensionSettings.Decimals, 4);
  EXPECT_FLOAT_EQ(CurrentDimensionSettings.TextHeight, 3.46f);
  EXPECT_EQ(CurrentDimensionSettings.UpperTolerance, "");
  TVermassOpt saved;
  ASSERT_TRUE(LoadDimensionOptions(saved));
  EXPECT_EQ(saved.ArchitectDisplay, 4);
  EXPECT_FLOAT_EQ(saved.TextHeight, 3.46f);

  TVermassung again;
  again.SetObjectMode(false, true);
  again.PrepareShow();
  again.Radio("RadioButton11")->setChecked(true);
  again.Button1Click();
  EXPECT_EQ(CurrentDimensionSettings.Decimals, 2);
}

TEST_F(DimStyleDialogTest, OnlyTheDecidedControlsGoToTheSelectionAsOneUndoStep) {
  // Set before the dimensions are created, so both carry a 1 here and the checks below can tell a
  // kept value from a cleared one.
  CurrentDimensionSettings.PrefixM = 1;
  CurrentDimensionSettings.TextRightWhenCramped = 1;
  TwoSelectedDimensions();
  const TDimensionStyle before = CurrentDimensionSettings;
  const int8_t step = gCurrentUndoStep;
  TVermassung d;
  d.SetObjectMode(false, true);
  d.PrepareShow();
  EXPECT_EQ(d.Check("CheckBox10")->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(d.Check("CheckBox13")->checkState(), Qt::PartiallyChecked) << "\"M\" is undecided too";
  EXPECT_FALSE(d.Radio("RadioButton3")->isChecked());
  d.Radio("RadioButton3")->click();  // "Kreis"
  // In a three-state box one click leads from partially checked to checked, which decides it.
  // CheckBox13 stays partial, so its value must not be written.
  d.Check("CheckBox10")->click();    // "Maßeinheit anzeigen"
  EXPECT_EQ(d.Check("CheckBox10")->checkState(), Qt::Checked);
  d.Button1Click();
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  const std::vector<int32_t> dims = Existing();
  ASSERT_EQ(dims.size(), 2u);
  for (int32_t i : dims) {
    const TDimensionStyle s = Stored(i);
    EXPECT_EQ(s.Terminator, 2);
    EXPECT_EQ(s.ShowUnit, 1);
    EXPECT_EQ(s.PrefixM, 1) << "kept: its box stayed undecided";
    EXPECT_EQ(s.TextRightWhenCramped, 1);
    EXPECT_EQ(s.Decimals, before.Decimals);
    EXPECT_EQ(s.TextHeight, before.TextHeight);
  }
  EXPECT_EQ(CurrentDimensionSettings.Terminator, before.Terminator);
  EXPECT_EQ(CurrentDimensionSettings.ShowUnit, before.ShowUnit);
}

TEST_F(DimStyleDialogTest, TransferChangesTheSelectionInOneUndoStepAndKeepsTheSettings) {
  TwoSelectedDimensions();
  const TDimensionStyle before = CurrentDimensionSettings;
  const int8_t step = gCurrentUndoStep;
  TVermassung d;
  d.SetObjectMode(false, true);
  d.PrepareShow();
  d.Radio("RadioButton9")->click();
  // Button5Click writes to the selection at once, so the cancel after it must neither take the
  // change back nor open another step.
  d.Button5Click();
  d.CancelClick();
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  for (int32_t i : Existing()) EXPECT_EQ(Stored(i).Decimals, 0);
  EXPECT_EQ(CurrentDimensionSettings.Decimals, before.Decimals);
  UndoStep();
  for (int32_t i : Existing()) EXPECT_EQ(Stored(i).Decimals, before.Decimals);
}

// A terminator clicked takes effect at once; "Abbrechen", Escape and the
// title bar put the one the settings had back.
TEST_F(DimStyleDialogTest, LeavingWithoutOKKeepsTheTerminator) {
  const struct {
    const char* what;
    std::function<void(TVermassung&)> leave;
  } cases[] = {
      {"Abbrechen", [](TVermassung& d) { QTest::mouseClick(d.findChild<QPushButton*>("Button2"), Qt::LeftButton); }},
      {"Escape", [](TVermassung& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"title-bar close", [](TVermassung& d) { d.close(); }},
  };
  for (const auto& c : cases) {
    CurrentDimensionSettings.Terminator = 0;
    TVermassung d;
    d.SetObjectMode(false, true);
    d.PrepareShow();
    d.show();
    d.Radio("RadioButton3")->click();  // "Kreis"
    // Shows that the click has already changed the setting from 0 to 2; without this, the 0
    // expected after leaving would not prove that anything was restored.
    ASSERT_EQ(CurrentDimensionSettings.Terminator, 2) << c.what;
    c.leave(d);
    EXPECT_FALSE(d.isVisible()) << c.what;
    EXPECT_EQ(CurrentDimensionSettings.Terminator, 0) << c.what;
  }
}

TEST_F(DimStyleDialogTest, ObjectModeShowsTheObjectAndCancelKeepsTheSettings) {
  CurrentDimensionSettings.TextPosition = 1;
  CurrentDimensionSettings.Terminator = 0;
  // The working set stands in for the edited object. Its values differ from the settings, so the
  // checked buttons reveal which of the two was shown.
  DimensionWorkingSet.TextPosition = 2;
  DimensionWorkingSet.Terminator = 3;
  DimensionWorkingSet.Decimals = 3;
  TVermassung d;
  d.SetObjectMode(true, true);
  d.PrepareShow();
  // RadioButton9 and RadioButton11 gave 0 and 2 decimals above, so RadioButton12 matches the
  // object's 3.
  EXPECT_TRUE(d.Radio("RadioButton12")->isChecked());
  EXPECT_TRUE(d.Radio("RadioButton4")->isChecked());
  EXPECT_FALSE(d.Radio("RadioButton8")->isEnabled()) << "angle dimensions";
  EXPECT_FALSE(d.Radio("RadioButton5")->isEnabled());
  EXPECT_FALSE(d.Edit("Edit6")->isHidden());
  d.CancelClick();
  EXPECT_EQ(CurrentDimensionSettings.TextPosition, 1);
  EXPECT_EQ(CurrentDimensionSettings.Terminator, 0);
}

}  // namespace
