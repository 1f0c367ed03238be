// The small settings dialogs: multiple copies, snap, grid, selection scope,
// duplicates, clipboard, screen colours and the drawing statistics. Each
// test drives the controls by name and checks what OK and Cancel leave.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "settings/aidsdialogs.h"
#include "settings/copydialogs.h"
#include "settings/dialogkit.h"
#include "settings/settingsfile.h"
#include "settings/smalldialogs.h"
#include "settings/spinfield.h"
#include "settings/statistics.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/duplicates.h"
#include "state/folders.h"
#include "state/multicopy.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"

namespace {

// Works the settings dialogs like a user: looks controls up by object name, types, clicks, and
// then reads the global state or the ini file. The fixture gives each dialog test a fresh
// temporary settings folder and a known scale and unit, because many expected numbers follow from
// those. Most dialogs are opened twice, once for OK and once for Cancel, to show what is kept
// between showings. The statistics tests need no fixture and work on the global drawing, which
// they clear first.
template <class W>
W* Find(QWidget* dialog, const char* name) {
  W* w = dialog->findChild<W*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Typing into a field and leaving it, as the user does.
void TypeAndLeave(TFSpinEdit* field, const QString& text) {
  field->setText(text);
  // Setting the text does not yet evaluate or limit it; the field does that when it loses the
  // focus. The event is sent directly, so the new value is there when this function returns.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

// Looks for the common button base class, so the same call serves push buttons, check boxes and
// radio buttons. Qt ignores click() on a disabled button.
void Click(QWidget* dialog, const char* name) { Find<QAbstractButton>(dialog, name)->click(); }

class SettingsDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    gProgramFile = folder_ + "zeichnen";
    gProgramFolder = folder_;
    ResetSettingsStore();
    ResetSettingsValues();
    gSettingsUserNameOverridden = true;
    // Together with the program file "zeichnen" this makes the settings file "zeichnen_meier.ini",
    // which IniValue opens.
    gSettingsUserNameOverride = "meier";
    gSettingsConfigFolderOverride = folder_;
    platform::SetDecimalSeparator('.');
    ResetMultiCopyState();
    ResetDuplicateSettings();
    gDuplicateSearchConfirmed = false;
    // With metres and 1:100, one millimetre on the sheet stands for 0.001 * 100 = 0.1 m. The
    // lengths expected in these tests are converted with this factor.
    gUnitFactor = 0.001;
    gUnitName = "m";
    gDrawingScale = 100;
    // A layer scale of 0 leaves the drawing scale in force; any test that wants a layer's own
    // scale sets it itself.
    for (double& s : gLayerScale) s = 0;
    gCurrentLayer = 1;
  }
  void TearDown() override {
    ResetSettingsStore();
    ResetSettingsValues();
    gProgramFile.clear();
    gProgramFolder.clear();
    platform::ResetNumbers();
    ResetMultiCopyState();
    ResetDuplicateSettings();
    gUnitFactor = 1.0;
    gDrawingScale = 1.0;
    // Removes the chooser a test may have installed, so that it does not answer in later tests.
    SetColourChooser({});
  }
  std::string IniValue(const char* section, const char* key) const {
    // Reads the file anew on each call, and the default text tells a key that was never written
    // from an empty one.
    return platform::IniFile(folder_ + "zeichnen_meier.ini").ReadString(section, key, "<missing>");
  }

  QTemporaryDir dir_;
  std::string folder_;
};

// ---------------------------------------------------------------------------
// Multiple copies

TEST_F(SettingsDialogs, LinearOffsetsFollowScaleAndUnit) {
  TLineardialog d;
  d.show();
  // 1:100 in metres: the offset fields span 1000 x 0.001 x 100.
  EXPECT_FLOAT_EQ(d.edit2->MinValue, -100);
  EXPECT_FLOAT_EQ(d.edit2->MaxValue, 100);
  EXPECT_EQ(Find<QLabel>(&d, "Label4")->text(), "m");
  TypeAndLeave(d.edit1, "3");
  TypeAndLeave(d.edit2, "2");
  TypeAndLeave(d.edit3, "1.5");
  Click(&d, "OKButton");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(gLinearCopyCount, 3);
  EXPECT_DOUBLE_EQ(gLinearOffsetX, 20.0);   // 2 m at 1:100 is 20 mm on the sheet
  EXPECT_DOUBLE_EQ(gLinearOffsetY, -15.0);  // the sheet's y axis points down
  // The next showing offers what was typed.
  TLineardialog again;
  again.show();
  EXPECT_EQ(again.edit1->text(), "3");
  EXPECT_FLOAT_EQ(again.edit2->Value(), 2.0f);
  Click(&again, "CancelButton");
  // Cancel sets the count to 0, which is how the dialog reports that no copies are wanted.
  EXPECT_EQ(gLinearCopyCount, 0);
}

TEST_F(SettingsDialogs, OffsetFieldOfALayerScaleClampsAfterTheNormalisation) {
  gLayerScale[1] = 50;
  TLineardialog d;
  d.show();
  // The layer's 1:50 replaces the drawing's 1:100, so the limit is 1000 * 0.001 * 50 = 50 and the
  // 80 typed next is cut to it.
  EXPECT_FLOAT_EQ(d.edit2->MaxValue, 50);
  TypeAndLeave(d.edit2, "80");
  EXPECT_FLOAT_EQ(d.edit2->Value(), 50.0f);
  TypeAndLeave(d.edit1, "0");
  EXPECT_EQ(d.edit1->text(), "1");
  EXPECT_EQ(d.edit1->maxLength(), 2);
  Click(&d, "OKButton");
  // Back to sheet millimetres with the layer's scale: 50 m / 50 / 0.001 = 1000.
  EXPECT_DOUBLE_EQ(gLinearOffsetX, 50.0 / 50 / 0.001);
}

TEST_F(SettingsDialogs, MatrixCancelAfterAnEarlierOkMakesNoCopies) {
  {
    Tmatrixdialog d;
    d.show();
    TypeAndLeave(d.edit1, "2");
    TypeAndLeave(d.edit3, "4");
    TypeAndLeave(d.edit2, "1");
    TypeAndLeave(d.edit4, "-1");
    Click(&d, "OKButton");
    EXPECT_EQ(gMatrixCopyCountX, 2);
    EXPECT_EQ(gMatrixCopyCountY, 4);
    EXPECT_DOUBLE_EQ(gMatrixOffsetX, 10.0);
    // The typed -1 m is 10 mm on the sheet and positive, because the y axis is turned round as in
    // the linear dialog.
    EXPECT_DOUBLE_EQ(gMatrixOffsetY, 10.0);
  }
  Tmatrixdialog d;
  d.show();
  // The earlier counts are offered again, so the zeros after closing come from the cancel and not
  // from a fresh start.
  EXPECT_EQ(d.edit3->text(), "4");
  d.close();  // the close box counts as cancel
  EXPECT_EQ(gMatrixCopyCountX, 0);
  EXPECT_EQ(gMatrixCopyCountY, 0);
}

TEST_F(SettingsDialogs, RadialCountAndAngle) {
  struct Case {
    const char* count;
    bool fullCircle;
    const char* angle;
    int32_t wantCount;
    float wantAngle;
  };
  // For a full circle the angle is 360 / (copies + 1), since the source takes a place too: 3
  // copies give 90. The typed angle is then ignored.
  const Case cases[] = {
      {"3", true, "0", 3, 90.0f},      // source and copies divide the circle
      {"1", false, "-90", 1, 270.0f},  // brought into 0..360
      {"1", false, "720", 1, 360.0f},  // the field stops at 360
      {"2", false, "360", 2, 360.0f},
      {"0", false, "45", 0, 12.5f},    // no copies: the angle keeps its last value
  };
  for (const Case& c : cases) {
    // Set anew for each case, so the last one can show that an OK without copies leaves the angle
    // untouched.
    gRadialCopyAngle = 12.5f;
    Tzirkulardialog d;
    d.show();
    Find<QCheckBox>(&d, "CheckBox1")->setChecked(c.fullCircle);
    // Called by hand because setChecked() does not emit the clicked signal that a user's click
    // would.
    d.CheckBox1Click();
    EXPECT_EQ(d.edit2->isEnabled(), !c.fullCircle);
    TypeAndLeave(d.edit1, c.count);
    TypeAndLeave(d.edit2, c.angle);
    Click(&d, "OKButton");
    EXPECT_EQ(gRadialCopyCount, c.wantCount) << c.count << " " << c.angle;
    EXPECT_FLOAT_EQ(gRadialCopyAngle, c.wantAngle) << c.count << " " << c.angle;
  }
  Tzirkulardialog d;
  d.show();
  Click(&d, "CancelButton");
  EXPECT_EQ(gRadialCopyCount, 0);
}

TEST_F(SettingsDialogs, RadialFullCircleShowsTheAngleAndStartsTicked) {
  Tzirkulardialog d;
  d.show();
  EXPECT_TRUE(d.CheckBox1->isChecked());
  EXPECT_FALSE(d.edit2->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>(&d, "RadioGroup1Item0")->isChecked());
  Click(&d, "RadioGroup1Item1");
  TypeAndLeave(d.edit1, "5");
  Click(&d, "OKButton");
  // Five copies and the source share the circle: 360 / 6 = 60. The dialog also writes the result
  // into its disabled field.
  EXPECT_FLOAT_EQ(gRadialCopyAngle, 60.0f);
  EXPECT_EQ(d.edit2->text(), "60");
  EXPECT_EQ(gRadialCentreChoice, 1);
}

// ---------------------------------------------------------------------------
// Snap, grid and selection scope

TEST_F(SettingsDialogs, SnapRadiusScopesAndTheSnapButtons) {
  gSnapEnabled = 1;
  gSnapRadius = 5;
  TFangendialog d;
  d.show();
  EXPECT_TRUE(Find<QRadioButton>(&d, "RadioButton1")->isChecked());
  TypeAndLeave(d.edit1, "25");
  // The radius stops at 20, and the limited value is the one OK stores.
  EXPECT_EQ(d.edit1->text(), "20");
  for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3"}) Find<QCheckBox>(&d, box)->setChecked(false);
  Click(&d, "Button1");
  EXPECT_EQ(gSnapRadius, 20);
  // The sum is 0 only if each of the three scopes is off, and with none left the snap buttons are
  // disabled.
  EXPECT_EQ(gSnapScopeActiveSubLayer + gSnapScopeActiveLayer + gSnapScopeAllLayers, 0);
  EXPECT_FALSE(SnapButtonsEnabled());

  TFangendialog off;
  off.show();
  Click(&off, "RadioButton2");
  EXPECT_FALSE(off.edit1->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(&off, "CheckBox1")->isEnabled());
  // setChecked() also works on a disabled box, so there is a changed scope for Cancel to discard.
  Find<QCheckBox>(&off, "CheckBox1")->setChecked(true);
  Click(&off, "Button2");
  EXPECT_EQ(gSnapEnabled, 1);  // Cancel changes nothing
  EXPECT_EQ(gSnapScopeActiveSubLayer, 0);
}

TEST_F(SettingsDialogs, GridSpacingsFollowTheScaleSwitch) {
  gGridSpacingX = gGridSpacingY = 10;
  gGridFixedSize = 0;
  TRasterdialog d;
  d.show();
  // 10 mm at 1:100 in metres is 1 m.
  EXPECT_FLOAT_EQ(d.edit2->Value(), 1.0f);
  EXPECT_TRUE(d.CheckBox1->isChecked());
  // Equal spacings tick the box for a square grid, which locks the second field because it follows
  // the first.
  EXPECT_TRUE(d.CheckBox2->isChecked());
  EXPECT_FALSE(d.edit4->isEnabled());
  EXPECT_EQ(Find<QLabel>(&d, "Label3")->text(), "m");
  // Turning the scale switch off changes only the display: the field goes from 1 m to the 10 mm on
  // the sheet, and the stored spacing stays 10. The tick is the opposite of gGridFixedSize, which
  // becomes 1.
  d.CheckBox1->click();
  EXPECT_FLOAT_EQ(d.edit2->Value(), 10.0f);
  EXPECT_EQ(Find<QLabel>(&d, "Label3")->text(), "mm");
  Click(&d, "Button1");
  EXPECT_EQ(gGridFixedSize, 1);
  EXPECT_DOUBLE_EQ(gGridSpacingX, 10.0);
  EXPECT_DOUBLE_EQ(gGridSpacingY, 10.0);
}

TEST_F(SettingsDialogs, GridKeepsUnequalSpacingsAndEvaluatesExpressions) {
  gGridSpacingX = 10;
  gGridSpacingY = 5;
  // A fixed grid is entered in sheet millimetres, so typed numbers are stored without conversion.
  gGridFixedSize = 1;
  gAngleGridOn = 0;
  TRasterdialog d;
  d.show();
  EXPECT_FALSE(d.CheckBox2->isChecked());
  EXPECT_TRUE(d.edit4->isEnabled());
  EXPECT_FALSE(d.edit3->isEnabled());
  // The field evaluates expressions on leaving, so 6 is shown and later stored.
  TypeAndLeave(d.edit4, "3*2");
  EXPECT_FLOAT_EQ(d.edit4->Value(), 6.0f);
  d.CheckBox4->click();
  EXPECT_TRUE(d.edit3->isEnabled());
  TypeAndLeave(d.edit3, "30");
  Click(&d, "Button1");
  EXPECT_DOUBLE_EQ(gGridSpacingX, 10.0);
  EXPECT_DOUBLE_EQ(gGridSpacingY, 6.0);
  EXPECT_EQ(gAngleGridOn, 1);
  EXPECT_FLOAT_EQ(gAngleGridStep, 30.0f);

  TRasterdialog square;
  square.show();
  square.CheckBox2->click();
  // Ticking the square grid copies the first spacing into the second field at once, but Cancel
  // then leaves the stored 6 alone.
  EXPECT_EQ(square.edit4->text(), square.edit2->text());
  square.CheckBox3->click();  // rotation on, then typed
  TypeAndLeave(square.edit1, "15");
  Click(&square, "Button2");
  EXPECT_DOUBLE_EQ(gGridSpacingY, 6.0);  // Cancel changes nothing
  EXPECT_FLOAT_EQ(gGridAngle, 0.0f);
}

TEST_F(SettingsDialogs, SelectionScopeEnablesTheActivationBox) {
  gSelectScopeActiveLayer = 0;
  gSelectScopeAllLayers = 0;
  gActivateLayerOnPick = 1;
  TAuswahldialog d;
  d.show();
  EXPECT_TRUE(d.CheckBox4->isEnabled());
  // Selecting on all layers disables the activation box.
  Click(&d, "CheckBox3");
  EXPECT_FALSE(d.CheckBox4->isEnabled());
  d.CheckBox4->setChecked(false);  // a disabled box is taken all the same
  Click(&d, "Button1");
  EXPECT_EQ(gSelectScopeAllLayers, 1);
  EXPECT_EQ(gActivateLayerOnPick, 0);
  gSelectScopeAllLayers = 0;
}

// ---------------------------------------------------------------------------
// Duplicates, clipboard, screen colours

TEST_F(SettingsDialogs, DuplicateDialogCaptionsScopeAndCancel) {
  {
    // Confirmed first, so the second dialog has an earlier choice to show and a set flag that
    // closing must clear.
    TDuplikate d;
    d.SetKind(TDuplicateKind::Lines);
    d.show();
    Click(&d, "RadioGroup1Item2");
    Click(&d, "Button1");
    EXPECT_TRUE(gDuplicateSearchConfirmed);
    EXPECT_EQ(gDuplicateSearchRange, 2);
  }
  TDuplikate d;
  d.SetKind(TDuplicateKind::Polygons);
  d.show();
  EXPECT_EQ(d.windowTitle(), "Doppelte Polygone löschen");
  EXPECT_EQ(d.RadioGroup1->title(), "Doppelte Polygone suchen");
  EXPECT_TRUE(Find<QRadioButton>(&d, "RadioGroup1Item2")->isChecked());  // the last choice
  EXPECT_TRUE(d.CheckBox1->isChecked());
  d.close();
  EXPECT_FALSE(gDuplicateSearchConfirmed);
}

TEST_F(SettingsDialogs, ClipboardFormatIsSavedOnOkOnly) {
  {
    Tzwischenablage d;
    d.show();
    EXPECT_TRUE(Find<QRadioButton>(&d, "RadioGroup1Item0")->isChecked());
    Click(&d, "RadioGroup1Item1");
    Click(&d, "Button2");
    EXPECT_EQ(gClipboardExportFormat, 0);
    // Cancel must leave the file alone as well as the global, so the key does not exist yet.
    EXPECT_EQ(IniValue("Clipboard", "Clipboardexport"), "<missing>");
  }
  Tzwischenablage d;
  d.show();
  Click(&d, "RadioGroup1Item2");
  Click(&d, "Button1");
  EXPECT_EQ(gClipboardExportFormat, 2);
  // Cleared in memory, so the 2 seen after loading can only come from the settings file.
  gClipboardExportFormat = 0;
  LoadClipboardExportFormat();  // as after a restart
  EXPECT_EQ(gClipboardExportFormat, 2);
}

TEST_F(SettingsDialogs, DisplayColoursAndToolMarking) {
  gBlinkMode = 1;
  gHighlightColour = 0x00FF00;
  gSelectionColourChoice = 0;
  {
    TDarstellung d;
    d.show();
    // The colour field is locked while blinking marks the selection; RadioButton2 below switches
    // to a colour and unlocks it.
    EXPECT_FALSE(d.Farbfeld->isEnabled());
    Click(&d, "RadioGroup4Item3");
    Click(&d, "Button2");
    EXPECT_EQ(gSelectionColourChoice, 0);
  }
  // Stands in for the colour dialog, which would wait for a user. Returning true means that the
  // colour was chosen.
  SetColourChooser([](int32_t& c) {
    c = 0x0000FF;
    return true;
  });
  TDarstellung d;
  d.show();
  Click(&d, "RadioButton2");
  EXPECT_TRUE(d.Farbfeld->isEnabled());
  d.Farbfeld->click();
  Click(&d, "RadioGroup1Item3");
  Click(&d, "RadioGroup4Item3");
  Click(&d, "RadioGroup5Item1");
  Click(&d, "Button1");
  EXPECT_EQ(gCrosshairColourChoice, 3);
  EXPECT_EQ(gSelectionColourChoice, 3);
  EXPECT_EQ(gOutlineHiddenHatches, 1);
  EXPECT_EQ(gBlinkMode, 0);
  EXPECT_EQ(gHighlightColour, 0x0000FF);
  EXPECT_EQ(IniValue("Darstellung", "Markierung"), "3");
  // Put back by hand so that these display settings do not reach later tests.
  gOutlineHiddenHatches = 0;
  gSelectionColourChoice = 0;
}

// ---------------------------------------------------------------------------
// Statistics

TEST(DrawingStatistics, EmptyDrawingShowsZeroEverywhere) {
  ClearDrawing();
  TZeichnungsstatistik d;
  // Called directly to fill the table without opening a window.
  d.FormShow();
  EXPECT_EQ(d.anzeige->rowCount(), 15);
  EXPECT_EQ(d.anzeige->columnCount(), 4);
  EXPECT_EQ(d.anzeige->item(0, 2)->text(), "Undo-/Redospeicher");
  EXPECT_EQ(d.anzeige->item(14, 0)->text(), "Gesamt");
  // Row 0 and column 0 hold captions, so the numbers start at 1.
  for (int r = 1; r < 15; ++r)
    for (int c = 1; c < 4; ++c) EXPECT_EQ(d.anzeige->item(r, c)->text(), "0");
}

TEST(DrawingStatistics, CountsEveryKindSplitIntoDrawingAndUndo) {
  ClearDrawing();
  BeginUndoStep();
  for (int i = 0; i < 2; ++i) {
    AddLine(0, 0, 0, 10, 10 + i);
    // The object just added is the last one, so its number equals the object count.
    StampNewObject(gObjectCount);
  }
  // After the clear the two lines are objects 1 and 2. Grouping works on the selection, so the
  // marks, the flag and the extents are set before it.
  for (int32_t i = 1; i <= 2; ++i) SetSelected(i, 1);
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  GroupSelection();
  DeselectAll();
  AddHatchLine(0, 0, 0, 5, 5);
  StampNewObject(gObjectCount);
  AddKind15Line(0, 0, 0, 5, 6);
  StampNewObject(gObjectCount);
  AddWallLine(0, 0, 0, 5, 7);
  StampNewObject(gObjectCount);
  ASSERT_TRUE(AddText("Kelvora", "Arial", 0, 0, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  StampNewObject(gObjectCount);
  // A line that redo could bring back lies above the current step.
  AddLine(0, 0, 0, 20, 20);
  SetCreatedStep(gObjectCount, static_cast<int8_t>(gCurrentUndoStep + 1));

  const TStatisticsCounts n = CountDrawingStatistics();
  // Indexes into the counts start at 0 without a caption row, so the total at 13 is row 14 of the
  // table.
  const int kGroups = 5, kLines = 6, kTexts = 10, kWalls = 12, kTotal = 13;
  EXPECT_EQ(n[kGroups][0], 2);  // begin and end marker
  EXPECT_EQ(n[kLines][0], 4);   // two lines, a hatch line and a line of kind 15
  EXPECT_EQ(n[kLines][1], 1);   // the undone line
  // The third column adds the first two: 4 lines in the drawing and 1 undone make 5.
  EXPECT_EQ(n[kLines][2], 5);
  EXPECT_EQ(n[kTexts][0], 1);   // the single-line text
  EXPECT_EQ(n[kWalls][0], 1);
  // An object kind that no row counted would make the total smaller than the object count.
  EXPECT_EQ(n[kTotal][0] + n[kTotal][1], gObjectCount);  // nothing is left out
  EXPECT_EQ(n[kTotal][2], gObjectCount);
  ClearDrawing();
}

}  // namespace
