// The freehand-line options: defaults, the settings file section, the
// accessors and the dialog's OK and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "platform/inifile.h"
#include "settings/freehand.h"
#include "settings/settingsfile.h"

namespace {

// Follows the freehand options through their three homes: the globals, the settings file section
// and the dialog. The fixture points the settings store at a temporary folder and puts the globals
// back to their defaults before and after each test, so no test sees another's values. The tests
// load and save options directly, then check what Cancel and OK leave in the globals and on disk.
class FreehandOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsStore();
    gSettingsFolder = dir_.path().toStdString() + "/";
    gFreehandOptions = TFreehandOptions();
    gFreehandFastDisplay = 1;
  }
  void TearDown() override {
    ResetSettingsStore();
    gFreehandOptions = TFreehandOptions();
    gFreehandFastDisplay = 1;
  }
  QTemporaryDir dir_;
};

TEST_F(FreehandOptionsTest, MissingSectionGivesTheDefaults) {
  TFreehandOptions o;
  // Zeroed first, so the defaults checked below can only come from the load.
  o.relativeOverhang = o.absoluteOverhang = o.deflections = o.factor = 0;
  ASSERT_TRUE(LoadFreehandOptions(o));
  EXPECT_EQ(o.relativeOverhang, 10);
  EXPECT_EQ(o.absoluteOverhang, 3);
  EXPECT_EQ(o.deflections, 8);
  EXPECT_EQ(o.factor, 3);
  EXPECT_FALSE(o.relative);
  EXPECT_TRUE(o.fastDisplay);
}

TEST_F(FreehandOptionsTest, DecimalCommaReadsBackAndTheOverhangFollowsTheSwitch) {
  {
    platform::IniFile ini(SettingsFileName());
    ini.WriteString("FreihandLinien", "Überstand relativ", "2,5");
    ini.UpdateFile();
  }
  TFreehandOptions o;
  ASSERT_TRUE(LoadFreehandOptions(o));
  EXPECT_EQ(o.relativeOverhang, 2.5);
  o.relativeOverhang = 10;
  o.relative = true;
  ASSERT_TRUE(SaveFreehandOptions(o));
  TFreehandOptions back;
  ASSERT_TRUE(LoadFreehandOptions(back));
  EXPECT_TRUE(back.relative);
  // The accessor reads the global, not the local copy: with the switch on it returns the relative
  // 10, with it off the absolute 3.
  gFreehandOptions = back;
  EXPECT_EQ(GetFreehandOverhang(), 10);
  gFreehandOptions.relative = false;
  EXPECT_EQ(GetFreehandOverhang(), 3);
}

TEST_F(FreehandOptionsTest, CancelChangesNothingOkAppliesAndStores) {
  Tfreihand_form form;
  form.ShowAccepted();
  form.CheckBox1->setChecked(false);
  form.ausl_val->setText("12");
  form.reject();
  EXPECT_EQ(gFreehandFastDisplay, 1);
  EXPECT_EQ(GetFreehandDeflectionCount(), 8);
  TFreehandOptions stored;
  ASSERT_TRUE(LoadFreehandOptions(stored));
  EXPECT_EQ(stored.deflections, 8);

  form.ShowAccepted();
  // Showing the dialog refills its fields from the options, so the 12 that was cancelled is gone.
  EXPECT_EQ(form.ausl_val->text(), "8");
  form.CheckBox1->setChecked(false);
  form.ausl_val->setText("12");
  form.faktor_val->setText("99");  // beyond the field's range
  form.relativeItem->setChecked(true);
  form.Apply();
  EXPECT_EQ(gFreehandFastDisplay, 0);
  EXPECT_EQ(GetFreehandDeflectionCount(), 12);
  // The 99 is cut to the upper limit of 15 although the field never lost the focus.
  EXPECT_EQ(GetFreehandDeflectionFactor(), 15);
  EXPECT_TRUE(IsFreehandOverhangRelative());
  ASSERT_TRUE(LoadFreehandOptions(stored));
  EXPECT_EQ(stored.deflections, 12);
  EXPECT_FALSE(stored.fastDisplay);
}

}  // namespace
