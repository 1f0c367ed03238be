// The user macro menus: the structure file, the supplement, and the
// command that makes a new menu.
#include "macro_fixture.h"

#include <QAction>
#include <filesystem>
#include <map>

#include "commands/filecommands.h"
#include "commands/layercommands.h"
#include "macro/macromenus.h"
#include "state/folders.h"
#include "state/window.h"

namespace {

// Replies handed out front first, one for each question; once they run out, Answer returns an
// empty string, like a user who enters nothing.
std::vector<std::string> gAnswers;
std::string Answer(const std::string&, const std::string&) {
  if (gAnswers.empty()) return "";
  std::string a = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  return a;
}

class MacroMenuTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    // The program folder is a global outside MacroTest's care, so it is kept here and put back in
    // TearDown.
    keptProgramFolder_ = gProgramFolder;
    gProgramFolder = folder_;
    // With both names empty, MacroMenuFile and MacroSupplementFile lead to standard.krm and
    // standard.tme in the temporary folder.
    gMenuStructureFile.clear();
    gMenuSupplementFile.clear();
    gMacroMenus.clear();
    // The entries need files that exist, or they would be marked as missing.
    for (const char* name : {"a.mak", "b.mak", "c.mak", "d.mak"}) WriteFile(name, "#\r\n#\r\n");
  }
  void TearDown() override {
    gMacroMenus.clear();
    gProgramFolder = keptProgramFolder_;
    gMacroMenuAsk = DefaultMacroMenuAsk;
    // The lookup refers to a map and an action local to one test, so it must not outlive that
    // test.
    gMenuItemLookup = nullptr;
    MacroTest::TearDown();
  }
  std::string keptProgramFolder_;
};

TEST_F(MacroMenuTest, MarkedMenuIsLeftOutOfTheStructureFile) {
  for (const char* caption : {"Eins", "Zwei", "Drei"}) AddMacroMenu(caption);
  AddMacroSubmenu(1, "Linien");
  AddMacroEntry(1, 1, "Gerade", folder_ + "a.mak");
  AddMacroSubmenu(3, "Treppen");
  AddMacroEntry(3, 1, "Wendel", folder_ + "b.mak");
  AddMacroEntry(3, 1, "Podest", folder_ + "c.mak");
  // The Add functions count menus from 1 but the vector from 0, so index 1 is "Zwei", the second
  // menu.
  gMacroMenus[1].Marked = true;
  ASSERT_TRUE(WriteMacroMenuStructure(MacroMenuFile()));
  // An entry is a caption line followed by a file line. Blank lines close the levels: three after
  // the last entry of each menu here, and one more at the end of the file.
  EXPECT_EQ(ReadFile("standard.krm"),
            "KRM\r\nEins\r\nLinien\r\nGerade\r\n" + folder_ + "a.mak\r\n\r\n\r\n\r\n" +
                "Drei\r\nTreppen\r\nWendel\r\n" + folder_ + "b.mak\r\nPodest\r\n" + folder_ +
                "c.mak\r\n\r\n\r\n\r\n\r\n");

  gMacroMenus.clear();
  ReadMacroMenuStructure(MacroMenuFile());
  // "Zwei" was not written, so "Drei" moves up from index 2 to index 1.
  ASSERT_EQ(gMacroMenus.size(), 2u);
  EXPECT_EQ(gMacroMenus[1].Caption, "Drei");
  ASSERT_EQ(gMacroMenus[1].Submenus.size(), 1u);
  ASSERT_EQ(gMacroMenus[1].Submenus[0].Entries.size(), 2u);
  EXPECT_EQ(gMacroMenus[1].Submenus[0].Entries[1].File, folder_ + "c.mak");
}

TEST_F(MacroMenuTest, EntriesWithAMissingFileAreKeptAndMarked) {
  // This file ends after two blank lines, fewer than the writer puts out, and must still be read
  // in full.
  WriteFile("standard.krm", "KRM\r\nMakros\r\nTeil\r\nda\r\na.mak\r\nweg\r\nfehlt.mak\r\n\r\n\r\n");
  ReadMacroMenuStructure(MacroMenuFile());
  ASSERT_EQ(gMacroMenus.size(), 1u);
  const auto& entries = gMacroMenus[0].Submenus[0].Entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].File, folder_ + "a.mak");  // relative to the program folder
  EXPECT_FALSE(entries[0].Missing);
  EXPECT_TRUE(entries[1].Missing);
  // Written back, the entry is still there for when its file returns.
  WriteMacroMenuStructure(MacroMenuFile());
  // The file name was read as relative but is written back with its full path.
  EXPECT_NE(ReadFile("standard.krm").find("weg\r\n" + folder_ + "fehlt.mak\r\n"), std::string::npos);
}

TEST_F(MacroMenuTest, SupplementIsMergedWithoutRegardToCaseAndRenamedOnce) {
  AddMacroMenu("Werkzeuge");
  // The supplement says "Treppen" without the ampersand; the accelerator mark must not keep the
  // two from matching, or a second submenu would appear.
  AddMacroSubmenu(1, "&Treppen");
  AddMacroEntry(1, 1, "Gerade", folder_ + "a.mak");
  // In a supplement \xA7\xA7\xA7 closes a submenu, $$$ a menu and &&& the file. The literal is
  // split after \xF6 because the "be" of "bel" are hex digits and would be taken into the escape.
  WriteFile("standard.tme",
            "TME\r\nWERKZEUGE\r\nTreppen\r\ngerade\r\nb.mak\r\nWendel\r\nc.mak\r\n"
            "Fehlend\r\nweg.mak\r\n\xA7\xA7\xA7\r\n$$$\r\nNeu\r\nM\xF6" "bel\r\nTisch\r\nd.mak\r\n"
            "\xA7\xA7\xA7\r\n$$$\r\n&&&\r\n");
  const QDateTime when(QDate(2026, 3, 5), QTime(14, 7));
  const std::string renamed = MergeMacroMenuSupplement(MacroSupplementFile(), when);
  // The new name is day, month, year, hour and minute of the time passed in: 5 March 2026, 14:07
  // gives 05032026_14_07.
  EXPECT_EQ(renamed, folder_ + "05032026_14_07.tme");
  EXPECT_TRUE(std::filesystem::exists(renamed));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "standard.tme"));
  ASSERT_EQ(gMacroMenus.size(), 2u);
  const auto& entries = gMacroMenus[0].Submenus[0].Entries;
  // "gerade" matches the existing entry and only replaces its file, a.mak by b.mak, while the
  // caption stays "Gerade". "Wendel" and "Fehlend" are appended, which makes three.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Caption, "Gerade");
  EXPECT_EQ(entries[0].File, folder_ + "b.mak");
  EXPECT_EQ(entries[1].File, folder_ + "c.mak");
  EXPECT_TRUE(entries[2].Missing);
  EXPECT_EQ(gMacroMenus[1].Caption, "Neu");
  EXPECT_EQ(gMacroMenus[1].Submenus[0].Caption, "Möbel");

  // The next supplement of the same minute gets a name of its own.
  WriteFile("standard.tme", "TME\r\n&&&\r\n");
  EXPECT_EQ(MergeMacroMenuSupplement(MacroSupplementFile(), when),
            folder_ + "05032026_14_07_2.tme");
  // The call before renamed the file away, so there is nothing left to merge and the result is
  // empty.
  EXPECT_EQ(MergeMacroMenuSupplement(MacroSupplementFile(), when), "");
}

TEST_F(MacroMenuTest, AfterFiveMenusNewMenuIsDisabled) {
  std::map<std::string, QAction*> actions;
  QAction create("Neues Menü erstellen...");
  actions["NeuesMenerstellen1"] = &create;
  // Names other than the one registered give a null action.
  gMenuItemLookup = [&actions](const std::string& name) {
    auto it = actions.find(name);
    return it == actions.end() ? nullptr : it->second;
  };
  gMacroMenuAsk = Answer;
  // Seven clicks: the empty answer makes no menu, "5" makes the fifth on the sixth click, and "6"
  // must make none.
  gAnswers = {"1", "", "2", "3", "4", "5", "6"};
  for (int k = 0; k < 7; ++k) {
    EXPECT_TRUE(create.isEnabled() || gMacroMenus.size() == 5u) << k;
    // The command is called directly, not through the action, so the limit has to hold even when
    // the disabled menu item is bypassed.
    NeuesMenerstellen1Click();
  }
  EXPECT_EQ(gMacroMenus.size(), 5u);  // the empty answer made none
  EXPECT_EQ(gMacroMenus[4].Caption, "5");
  EXPECT_FALSE(create.isEnabled());
}

}  // namespace

// A new drawing runs the autostart macro; a "new drawing" cancelled at the
// save question keeps the old drawing and runs nothing on it.
TEST_F(MacroMenuTest, TheAutostartMacroRunsOnANewDrawingOnly) {
  WriteFile("auto.PSQ", "(Autostart gelaufen) ALERT\r\n");
  const struct {
    const char* what;
    std::string autostart;
    uint8_t changed;
    platform::MsgResult answer;
    bool runs;
  } cases[] = {
      {"unchanged drawing", folder_ + "auto.PSQ", 0, platform::MsgResult::No, true},
      {"changed, not saved", folder_ + "auto.PSQ", 1, platform::MsgResult::No, true},
      {"changed, cancelled", folder_ + "auto.PSQ", 1, platform::MsgResult::Cancel, false},
      {"no autostart macro", "", 0, platform::MsgResult::No, false},
  };
  for (const auto& c : cases) {
    // Drops the messages of the case before; otherwise Saw would still find its autostart text in
    // a case that must not run the macro.
    messages_.Clear();
    messages_.Answer(c.answer);
    gAutostartMacro = c.autostart;
    gDrawingChanged = c.changed;
    gMacroFolder = folder_;
    NewDrawingWithAutostart();
    EXPECT_EQ(messages_.Saw("Autostart gelaufen"), c.runs) << c.what;
    EXPECT_FALSE(gMacroRunning) << c.what;
    EXPECT_EQ(gMacroFolder, folder_) << c.what;
  }
  // The fixture does not reset these two globals, so they are cleared here for the tests that
  // follow.
  gAutostartMacro.clear();
  gDrawingChanged = 0;
}
