// The recent-file list: a name goes first, names that differ only in the
// case of A to Z count as one, six names are kept, and a template opened
// under another name ("-a") stays out of the list.
#include <QFile>

#include "commands/filecommands.h"
#include "files/drawingfile.h"
#include "state/files.h"
#include "commands/opendrawing.h"
#include "mainwindow/settingspass.h"
#include "state/window.h"
#include "tests/mainwindow/mainwindow_fixture.h"
#include "tests/support/sample_drawing.h"

namespace {

class RecentFilesTest : public MainWindowTest {
 protected:
  void TearDown() override {
    gCommandLine.clear();
    gRecentFiles.clear();
    MainWindowTest::TearDown();
  }
};

TEST_F(RecentFilesTest, NameGoesFirstAndSixAreKept) {
  using List = std::vector<std::string>;
  const List start = {"/a/eins.krz", "/a/zwei", "/a/drei", "/a/vier", "/a/fuenf", "/a/sechs"};
  struct Case {
    const char* entered;
    List expected;
  } cases[] = {
      // Equal to the first entry but for the case: the list does not change.
      {"/a/EINS.krz", start},
      {"/a/drei", {"/a/drei", "/a/eins.krz", "/a/zwei", "/a/vier", "/a/fuenf", "/a/sechs"}},
      {"/a/sechs", {"/a/sechs", "/a/eins.krz", "/a/zwei", "/a/drei", "/a/vier", "/a/fuenf"}},
      {"/a/neu", {"/a/neu", "/a/eins.krz", "/a/zwei", "/a/drei", "/a/vier", "/a/fuenf"}},
  };
  for (const Case& c : cases) {
    gRecentFiles = start;
    ringspeicher(c.entered);
    EXPECT_EQ(gRecentFiles, c.expected) << c.entered;
  }
  gRecentFiles.clear();
  ringspeicher("/a/x");
  EXPECT_EQ(gRecentFiles, (List{"/a/x", "", "", "", "", ""}));
}

// The start-up pass enters the stored names again by passing entries of the
// list itself: the list grows and turns under the name it was given.
TEST_F(RecentFilesTest, AnEntryOfTheListItselfCanBeEnteredAgain) {
  using List = std::vector<std::string>;
  gRecentFiles = {"/plaene/erster_langer_dateiname.krz", "/plaene/zweiter_langer_dateiname.krz"};
  ringspeicher(gRecentFiles[1]);
  EXPECT_EQ(gRecentFiles, (List{"/plaene/zweiter_langer_dateiname.krz",
                                "/plaene/erster_langer_dateiname.krz", "", "", "", ""}));
}

TEST_F(RecentFilesTest, OpenedDrawingEntersTheListButNotATemplateForAnotherName) {
  Start();
  BuildSampleDrawing();
  const std::string templ = TestProgramFolder() + "vorlage.krz";
  gSaveDialogFileName = templ;
  ASSERT_TRUE(SaveDrawingFile());
  gRecentFiles.clear();

  ASSERT_TRUE(OpenDrawingByExtension(templ));
  ASSERT_FALSE(gRecentFiles.empty());
  EXPECT_EQ(gRecentFiles.front(), templ);
  window.reset();
  gRecentFiles.clear();

  const std::string target = TestProgramFolder() + "neu.krz";
  QFile::remove(QString::fromStdString(target));
  gCommandLine = {"kelvora", "-a", target, templ};
  TFenster& w = Start();
  if (w.ActivationCount() == 0) w.FormActivate();
  EXPECT_EQ(gSaveDialogFileName, target);
  for (const std::string& entry : gRecentFiles) {
    EXPECT_NE(entry, templ);
    EXPECT_NE(entry, target);
  }
  EXPECT_EQ(w.gNamingTarget, 0);
}

}  // namespace
