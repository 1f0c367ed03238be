// The main window's first activation (the printer page against the sheet, the
// picture boxes of the attribute bars) and the timers kept across leaving the
// program and coming back.
#include <QComboBox>
#include <QSlider>
#include <QTimer>

#include "commands/sheets.h"
#include "mainwindow/settingspass.h"
#include "state/window.h"
#include "platform/printer.h"
#include "state/settings.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class ActivationTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    gCommandLine.clear();
  }
  void TearDown() override {
    platform::SetPrinterPageQuery({});
    MainWindowTest::TearDown();
  }
  // Starts the window with a default printer whose page is the sheet plus
  // (dw, dh) millimetres (no printer: hasPrinter false) and runs its first
  // activation.
  TFenster& StartWithPage(bool hasPrinter, double dw, double dh) {
    platform::SetPrinterPageQuery([=](double& w, double& h) {
      if (!hasPrinter) return false;
      w = gSheetWidth + dw;
      h = gSheetHeight + dh;
      return true;
    });
    TFenster& w = Start();
    if (w.ActivationCount() == 0) w.FormActivate();
    return w;
  }
  QComboBox* Combo(const char* name) { return qobject_cast<QComboBox*>(window->Control(name)); }
};

TEST_F(ActivationTest, SheetIsThePrintablePageOnlyWhenTheSizesMatch) {
  struct Case {
    const char* what;
    bool printer;
    double dw, dh;  // page size minus the sheet size (mm)
    uint8_t expected;
  };
  // The page is rounded to whole millimetres and 2 mm smaller.
  const Case cases[] = {{"equal", true, 2.4, 1.6, 1},
                        {"a millimetre wider", true, 3.0, 2.0, 0},
                        {"no printer", false, 2.0, 2.0, 0}};
  for (const Case& c : cases) {
    window.reset();
    gSheetIsPrintablePage = 1 - c.expected;
    StartWithPage(c.printer, c.dw, c.dh);
    EXPECT_EQ(gSheetIsPrintablePage, c.expected) << c.what;
  }
}

TEST_F(ActivationTest, FirstActivationFillsThePictureBoxesOnce) {
  TFenster& w = StartWithPage(false, 0, 0);
  QComboBox* own = Combo("ComboBox6");
  ASSERT_NE(own, nullptr);
  // The eleven built-in styles, then the complex and the simple patterns.
  ASSERT_EQ(own->count(), 51);
  EXPECT_EQ(own->itemData(11).toString(), "ExtraImage1");
  EXPECT_EQ(own->itemData(50).toString(), "ExtraImage40");
  QComboBox* lineBar = Combo("ComboBox22");
  ASSERT_EQ(lineBar->count(), 41);
  EXPECT_EQ(lineBar->currentIndex(), 0);
  EXPECT_EQ(lineBar->itemData(0).toString(), "Image1");
  EXPECT_EQ(lineBar->itemData(5).toString(), "Image14");
  EXPECT_EQ(lineBar->itemData(9).toString(), "ExtraImage45");
  EXPECT_EQ(lineBar->itemData(34).toString(), "Image21");
  EXPECT_EQ(lineBar->itemData(40).toString(), "ExtraImage74");
  EXPECT_FALSE(lineBar->itemIcon(9).isNull());
  // The copies of the own set select its item; the wall style box keeps its style.
  for (const char* name : {"ComboBox11", "ComboBox20"}) {
    ASSERT_NE(Combo(name), nullptr) << name;
    EXPECT_EQ(Combo(name)->count(), 51) << name;
    EXPECT_EQ(Combo(name)->currentIndex(), own->currentIndex()) << name;
  }
  EXPECT_EQ(Combo("ComboBox18")->count(), 51);
  EXPECT_EQ(Combo("ComboBox18")->currentIndex(), gWallStyle - 1);
  // "Linienstil ändern" lists both sets.
  ASSERT_EQ(Combo("ComboBox13")->count(), 51 + 36);
  EXPECT_EQ(Combo("ComboBox13")->itemData(51).toString(), "Image14");
  EXPECT_EQ(Combo("ComboBox13")->currentIndex(), own->currentIndex());
  if (QComboBox* starts = Combo("ComboBox27")) {
    ASSERT_EQ(starts->count(), 20);
    EXPECT_EQ(starts->itemData(19).toString(), "LEL20");
  }

  // Coming back to the program changes none of it.
  lineBar->removeItem(40);
  own->removeItem(50);
  const int32_t count = w.ActivationCount();
  w.FormActivate();
  EXPECT_EQ(w.ActivationCount(), count + 1);
  EXPECT_EQ(lineBar->count(), 40);
  EXPECT_EQ(own->count(), 50);
}

// The stored leader start of note texts is the marker item plus the offset
// of its size; a new start shows both in the text panel again.
TEST_F(ActivationTest, NoteLeaderStartComesBackIntoMarkerBoxAndSizeBar) {
  struct Case {
    const char* stored;
    int item, position;
    const char* hint;
  };
  const Case cases[] = {{"67", 3, -1, "Größe des Endsymbols 75%"},
                        {"5", 5, 0, nullptr},
                        {"140", 12, 2, "Größe des Endsymbols 200%"}};
  for (const Case& c : cases) {
    window.reset();
    WriteTestSetting("Stifte", "Hinweispfeil", c.stored);
    TFenster& w = StartWithPage(false, 0, 0);
    auto* size = qobject_cast<QSlider*>(w.Control("TrackBar6"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(Combo("ComboBox31")->currentIndex(), c.item) << c.stored;
    EXPECT_EQ(size->value(), c.position) << c.stored;
    if (c.hint) {
      EXPECT_EQ(size->toolTip().toStdString(), c.hint) << c.stored;
    }
    // The size bar changes only the size of the marker shown.
    size->setValue(0);
    EXPECT_EQ(gNoteArrow, c.item) << c.stored;
  }
}

// The stored leader style of note texts shows in the box of its own set.
TEST_F(ActivationTest, NoteLeaderStyleComesBackIntoTheBoxOfItsSet) {
  struct Case {
    const char* stored;
    const char* box;
    int item;
  };
  const Case cases[] = {{"5", "ComboBox30", 4}, {"75", "ComboBox30", 35}, {"41", "ComboBox32", 34}};
  for (const Case& c : cases) {
    window.reset();
    WriteTestSetting("Stifte", "Hinweisstil", c.stored);
    StartWithPage(false, 0, 0);
    const bool orlek = std::string(c.box) == "ComboBox32";
    EXPECT_EQ(Combo(c.box)->currentIndex(), c.item) << c.stored;
    EXPECT_EQ(!Combo("ComboBox32")->isHidden(), orlek) << c.stored;
    EXPECT_EQ(!Combo("ComboBox30")->isHidden(), !orlek) << c.stored;
  }
}

TEST_F(ActivationTest, ComingBackRestoresTheTimersOfTheLastDeactivation) {
  TFenster& w = StartWithPage(false, 0, 0);
  // Before the window was ever deactivated the timers stay as they are.
  w.gTimersSaved = 0;
  w.Timer1->stop();
  w.Timer2->start();
  w.ApplicationActivate();
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_TRUE(w.Timer2->isActive());

  w.Timer1->start();
  w.Timer2->stop();
  w.Timer5->start();
  gAppReady = 1;
  w.FormDeactivate();
  EXPECT_EQ(gAppReady, 0);
  EXPECT_EQ(gRedrawPending, 1);
  // Meanwhile the timers change; leaving the program keeps nothing.
  w.Timer1->stop();
  w.Timer2->start();
  w.Timer5->stop();
  gCrosshairX = gCrosshairY = 40;
  w.AppDeactivate();
  EXPECT_EQ(gCrosshairX, -1.0);
  gRedrawPending = 0;
  w.ApplicationActivate();
  EXPECT_EQ(gAppReady, 1);
  EXPECT_EQ(gRedrawPending, 1);
  EXPECT_TRUE(w.Timer1->isActive());
  EXPECT_FALSE(w.Timer2->isActive());
  EXPECT_TRUE(w.Timer5->isActive());
  w.Timer1->stop();
  w.Timer5->stop();
}

}  // namespace
