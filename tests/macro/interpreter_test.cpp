// The interpreter: runs, the predefined variables, operand substitution,
// point requests, errors and the end of a run.
#include "macro_fixture.h"

#include "kernel/selectionstate.h"
#include "tools/linetool.h"

namespace {

TEST_F(MacroTest, SumStaysWithThePredefinedVariables) {
  gSheetWidth = 297;
  EXPECT_EQ(Run("10 20 ADD"), Stack{"30"});
  ASSERT_EQ(gMacroVariables.size(), 43u);
  EXPECT_EQ(gMacroVariables[0].Name, "workb");
  EXPECT_EQ(gMacroVariables[0].Value, "297");
  EXPECT_EQ(gMacroVariables[11].Name, "maßstab");
  EXPECT_EQ(gMacroVariables[12].Value, "mm");
  EXPECT_EQ(gMacroVariables[32].Name, "acred");
  EXPECT_EQ(gMacroVariables[42].Name, "fkey");
  EXPECT_EQ(Var("pi"), "3.14159265358979");
  // The window was locked for the run and unlocked at its end.
  EXPECT_EQ(host_.Locks, 1);
  EXPECT_EQ(host_.Unlocks, 1);
}

TEST_F(MacroTest, OperandsTakeTheValuesOfVariables) {
  EXPECT_EQ(Run("/x 5 DEF x (x) /x"), (Stack{"5", "x", "/x"}));
  EXPECT_EQ(Run("/i 3 DEF a[i]bc [i] /a[3] 7 DEF a[i]"), (Stack{"a[3]", "[3]", "7"}));
  // A value that names a later variable is replaced again, an earlier one not.
  EXPECT_EQ(Run("/x y DEF /y 7 DEF x"), Stack{"7"});
  EXPECT_EQ(Run("/y 7 DEF /x (y) DEF x"), Stack{"y"});
  // Names are compared in lower case.
  EXPECT_EQ(Run("/Breite 12 DEF BREITE 13 DEF breite \\VAR EXCH"), Stack{"13"});
}

TEST_F(MacroTest, RunStopsAtTheFirstLabel) {
  EXPECT_EQ(Run("1 2\nkreis#\n3"), (Stack{"1", "2"}));
  // A string whose text ends in its only "#" ends the run as well.
  EXPECT_EQ(Run("1 (ab#) 2"), Stack{"1"});
}

TEST_F(MacroTest, GetCursorWaitsForAPickAndFillsTheCursorVariables) {
  gZoom = 0.5;
  gUserOriginX = 10;
  gUserOriginY = 100;
  Run("1 GETCURSOR cursorx cursory mousebutton");
  EXPECT_TRUE(gMacroSuspended);
  EXPECT_EQ(gDrawingMode, 39);
  EXPECT_EQ(host_.Rearms, 1);
  EXPECT_EQ(host_.Unlocks, 0);  // the run is not over

  // The line tool's point input in mode 39 hands the click back.
  gPoint1X = 40;
  gPoint1Y = 60;
  gMacroMouseButton = 1;
  gMacroPickedObject = 0;
  ResumeWaitingMacro();
  EXPECT_TRUE(MacroResumePending());
  MacroResumeTimerFired();
  EXPECT_FALSE(gMacroSuspended);
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gMacroStack, (Stack{"1", "10", "70", "1"}));
  EXPECT_EQ(host_.Unlocks, 1);
  gUserOriginX = gUserOriginY = 0;
}

TEST_F(MacroTest, GetLineBesideEveryLinePushesZero) {
  Run("/linex1 9 DEF GETLINE linex1");
  ASSERT_TRUE(gMacroSuspended);
  gMacroMouseButton = 1;
  gMacroPickedObject = 0;
  ResumeWaitingMacro();
  MacroResumeTimerFired();
  EXPECT_EQ(gMacroStack, (Stack{"0", "0"}));
}

TEST_F(MacroTest, AbortDuringAPickEndsAfterOneMoreToken) {
  Run("GETCURSOR 1 2 3");
  ASSERT_EQ(gDrawingMode, 39);
  MacroAbortClick();  // ends the point input with button 2
  EXPECT_EQ(gMacroMouseButton, 2);
  MacroResumeTimerFired();
  EXPECT_EQ(gMacroStack, Stack{"1"});  // an editor run keeps its stack
  EXPECT_EQ(host_.Unlocks, 1);
}

TEST_F(MacroTest, ErrorsShowTheirTextAndStopTheRun) {
  EXPECT_EQ(Run("5 0 DIV 7"), (Stack{"5", "0"}));
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Divison durch 0 bei DIV"});
  EXPECT_EQ(messages_.Messages()[0].type, platform::MsgType::Error);
  EXPECT_EQ(host_.Unlocks, 1);
}

TEST_F(MacroTest, ErrorInASubroutineNamesIt) {
  Run("Kreis CALL\n#\nkreis#\nADD\nRETURN");
  EXPECT_EQ(messages_.Texts(),
            std::vector<std::string>{"Zuwenig Parameter für ADD in Kreis#"});
}

TEST_F(MacroTest, ErrorTexts) {
  const std::pair<int, std::string> cases[] = {
      {1, "Zuwenig Parameter für X"},
      {2, "Unterprogramm \"X\" nicht gefunden"},
      {3, "RETURN ohne CALL"},
      {4, "ENDGROUP ohne GROUP"},
      {5, "Ungültiger Parameter bei X"},
      {6, "Fehlende Datei: X"},
      {7, "X innerhalb von Dialogdefintionen nicht erlaubt"},
      {8, "X außerhalb von Dialogdefintionen nicht erlaubt"},
      {9, "Divison durch 0 bei X"},
      {10, "X nur innerhalb von Schleifen erlaubt"},
      {11, "Schleifende ohne Schleifenanfang"},
      {12, "X ohne IF"},
      {13, "Schwerer Fehler bei X"},
      {14, "Datenmaske X nicht vorhanden"},
      {15, "Die Stückliste \"X\" kann nicht erzeugt werden"},
      {16, "Es wurde noch keine Stückliste erzeugt."},
      {17, "Der Eintrag \"X\" ist in der aktuellen Stückliste nicht vorhanden"},
      {18, "Zugriffsfehler auf die Stückliste bei X."},
      {19, "Die gewählte Stückliste enthält keine Einträge"},
      {20, "Das Symbol X konnte nicht gefunden werden."},
      {21, "Unerlaubter rekursiver Aufruf von X."},
      {22, "Die aufgerufene Datei X konnte nicht gestartet werden."},
      {23, "Das eingebundene Makro X konnte nicht gefunden werden."},
      {24, "Die Datei X ist kein Makro"},
      {25, "Die maximale Anzahl von Ebenen ist bereits erreicht, eine neue Ebene kann nicht "
           "angelegt werden."},
      {26, "Die maximale Anzahl von Unterebenen ist bereits erreicht, eine neue Unterebene "
           "kann nicht angelegt werden."},
      {27, "Es ist bereits eine Datei zum Speichern geöffnet."},
      {28, "Es ist bereits eine Datei zum Laden geöffnet."},
      {29, "Es ist keine Datei zum Laden geöffnet."},
      {30, "Es ist keine Datei zum Speichern geöffnet."},
      {31, "Das Bemaßungsprofil X konnte nicht gefunden werden."},
      {32, "Die Bemaßungseinstellungen \"X\" konnten nicht gelesen werden."},
      {33, ""},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(MacroErrorText(number, "X"), text) << number;
}

TEST_F(MacroTest, EndlessLoopCanBeAborted) {
  // The abort button is clicked while the loop runs: the poll of window
  // messages lets the click through, and the loop ends at its next "}".
  host_.OnPoll = [] { gMacroAbort = true; };
  Run("/n 0 DEF 2000000000 { /n n 1 ADD DEF }");
  EXPECT_GE(host_.Polls, 1);
  EXPECT_LT(std::stol(Var("n")), 100000);
  EXPECT_EQ(host_.Unlocks, 1);
}

TEST_F(MacroTest, MacroFileRunKeepsTheEditorsProgramAndFolder) {
  std::filesystem::create_directories(folder_ + "sub");
  WriteFile("sub/test.mak", "1\r\n2\r\nADD\r\nout.txt\r\n$@\xA7 \r\n1\r\nFILEOPEN\r\nPOP\r\n"
                            "FILEWRITE\r\n#\r\n#\r\n");
  gMacroProgram = {"editor", "#", "#"};
  RunMacroFile(folder_ + "sub/test.mak");
  EXPECT_EQ(ReadFile("sub/out.txt"), "3\r\n");  // relative names lie in the macro's folder
  EXPECT_EQ(gMacroProgram, (Stack{"editor", "#", "#"}));
  EXPECT_EQ(gMacroFolder, folder_);
  EXPECT_TRUE(gMacroStack.empty());
  EXPECT_TRUE(gMacroVariables.empty());
  EXPECT_FALSE(gMacroWriteOpen);  // closed at the end of the run
}

// A source runs translated, also one saved under a compiled macro's name
// (it lacks the end marks of a translated program); a missing file is named.
TEST_F(MacroTest, SourceFileIsTranslatedAndAMissingFileReported) {
  WriteFile("quelle.psq", "(hallo) ALERT\r\n");
  WriteFile("quelle2.MAK", "(hallo) ALERT (du) ALERT\r\n");
  RunMacroFile(folder_ + "quelle.psq");
  RunMacroFile(folder_ + "quelle2.MAK");
  RunMacroFile(folder_ + "fehlt.mak");
  EXPECT_EQ(messages_.Texts(),
            (std::vector<std::string>{"hallo", "hallo", "du", "Fehlende Datei: " + folder_ + "fehlt.mak"}));
  EXPECT_EQ(host_.Locks, host_.Unlocks);
}

// Sources come from any editor: UTF-8 (with or without a byte order mark)
// as Linux editors write it, or the Windows code page the program writes.
TEST_F(MacroTest, SourceFilesInUtf8OrTheWindowsCodePageShowTheirLetters) {
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {{"utf8.psq", "(Gr\xC3\xBC\xC3\x9F" "e aus dem Makro) ALERT\n"},
               {"bom.psq", "\xEF\xBB\xBF(Gr\xC3\xBC\xC3\x9F" "e aus dem Makro) ALERT\r\n"},
               {"cp1252.psq", "(Gr\xFC\xDF" "e aus dem Makro) ALERT\r\n"}};
  for (const auto& c : cases) {
    WriteFile(c.file, c.bytes);
    RunMacroFile(folder_ + c.file);
  }
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>(3, "Grüße aus dem Makro"));
}

TEST_F(MacroTest, ProgramWithoutEndMarkerEndsQuietly) {
  WriteFile("kaputt.mak", "1\r\n2\r\nADD");
  RunMacroFile(folder_ + "kaputt.mak");
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(host_.Locks, 1);
  EXPECT_EQ(host_.Unlocks, 1);
}

}  // namespace
