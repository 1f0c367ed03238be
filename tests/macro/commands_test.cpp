// The command set: stack, arithmetic, comparison, logic, strings,
// variables, system values, text files and control flow.
#include "macro_fixture.h"

#include <filesystem>

#include "kernel/texts_store.h"
#include "macro/textfiles.h"
#include "support/faultydisk.h"

namespace {

// One row of a command table: the macro source, the whole stack expected after the run with its
// top entry last, and the first message shown.
struct Case {
  std::string source;
  Stack stack;
  std::string message;  // the error shown, "" for none
};

// Table-driven tests: each case is a complete run of its own, so a case that stops with an error
// does not keep the following ones from running.
class MacroCommandTest : public MacroTest {
 protected:
  // Messages are cleared before each run, so one case's error cannot count for the next. Only the
  // first message is compared, and an empty list counts as "". The source is printed on a mismatch
  // because all rows share these lines.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      messages_.Clear();
      EXPECT_EQ(Run(c.source), c.stack) << c.source;
      const std::vector<std::string> texts = messages_.Texts();
      EXPECT_EQ(texts.empty() ? "" : texts.front(), c.message) << c.source;
    }
  }
};

// MULTIDUP takes its count off the stack even when it then fails for lack of entries, so "a 2
// MULTIDUP" leaves just "a". With the \VAR marker on top, in either case, EXCH removes the marker
// instead of swapping, which leaves one entry.
TEST_F(MacroCommandTest, Stack) {
  Check({
      {"a b c CLEAR", {}, ""},
      {"a DUP", {"a", "a"}, ""},
      {"a b EXCH", {"b", "a"}, ""},
      {"a b POP", {"a"}, ""},
      {"POP", {}, "Zuwenig Parameter für POP"},
      {"a b c 3 MULTIDUP", {"a", "b", "c", "a", "b", "c"}, ""},
      {"a 0 MULTIDUP", {"a"}, ""},
      {"a 2 MULTIDUP", {"a"}, "Zuwenig Parameter für MULTIDUP"},
      {"workb \\VAR EXCH", {"297"}, ""},
      {"keine \\var EXCH", {"keine"}, ""},
      {"1 add$&&$alert", {"1"}, ""},  // counts as a command word, but has no action
  });
}

// Commands that fail mostly leave their operands on the stack, but "!" replaces its operand with
// -1. ROUND takes ties to the even neighbour: 1250 at -2 places is 12.5 hundreds, which becomes
// 12, so 1200. IDIV cuts towards zero (-3.5 gives -3) and MOD keeps the sign of the dividend: -7 -
// (-3 * 2) = -1. A divisor written "0" gets the division message, while "0.0" ends in the general
// error.
TEST_F(MacroCommandTest, Arithmetic) {
  Check({
      {"7 2 SUB", {"5"}, ""},
      {"7 2 DIV", {"3.5"}, ""},
      {"7 2 IDIV", {"3"}, ""},
      {"-7 2 IDIV", {"-3"}, ""},
      {"-7 2 MOD", {"-1"}, ""},
      {"7.5 2 MOD", {"1"}, ""},
      {"1,5 2 MUL", {"3"}, ""},
      {"5 0 DIV", {"5", "0"}, "Divison durch 0 bei DIV"},
      {"5 0 MOD", {"5", "0"}, "Divison durch 0 bei MOD"},
      {"5 0.0 DIV", {"5", "0.0"}, "Schwerer Fehler bei DIV"},
      {"2.5 0 ROUND", {"2"}, ""},
      {"3.5 0 ROUND", {"4"}, ""},
      {"1.2345 2 ROUND", {"1.23"}, ""},
      {"1250 -2 ROUND", {"1200"}, ""},
      {"90 COS", {"0"}, ""},
      {"3 4 MAX 1 2 MIN", {"4", "1"}, ""},
      {"-2.7 INT -2.7 ABS 4 INC 4 DEC 4 NEG", {"-2", "2.7", "5", "3", "-4"}, ""},
      {"16 SQR", {"4"}, ""},
      {"-1 SQR", {"-1"}, "Schwerer Fehler bei SQR"},
      {"0 LOG", {"0"}, "Schwerer Fehler bei LOG"},
      {"8 LOG2 1000 LOG10", {"3", "3"}, ""},
      {"2 ASIN", {"2"}, "Schwerer Fehler bei ASIN"},
      {"1 ATN 0.5 ASIN", {"45", "30"}, ""},
      {"0 0 10 0 DISTANCE", {"10"}, ""},
      {"0 0 10 DISTANCE", {"0", "0", "10"}, "Zuwenig Parameter für DISTANCE"},
      {"0 0 0 10 ANGLE", {"90"}, ""},
      {"abc 1 ADD", {"abc", "1"}, "Schwerer Fehler bei ADD"},
      {"1E300 1E300 MUL", {"1E300", "1E300"}, "Schwerer Fehler bei MUL"},
      {"0 ! 5 !", {"1", "120"}, ""},
      {"171 !", {"-1"}, "Ungültiger Parameter bei !"},
      {"-1 !", {"-1"}, "Ungültiger Parameter bei !"},
      {"65536 !", {"-1"}, "Ungültiger Parameter bei !"},
  });
  // The exact 0 for "90 COS" depends on how the operand is written: 90.0 is the same number but
  // must not give the text "0".
  EXPECT_NE(Run("90.0 COS"), Stack{"0"});
  // 170! is about 7.257E306, the last factorial a double can hold; 171! would be about 1.2E309.
  // Only the leading digits and the exponent are compared, so the number of digits printed stays
  // open.
  EXPECT_EQ(Run("170 !").front().substr(0, 5), "7.257");
  EXPECT_NE(Run("170 !").front().find("E306"), std::string::npos);
}

TEST_F(MacroCommandTest, RandomStaysBelowItsBound) {
  // One range serves all six results, including those for the bounds 0 and -3. std::stoi throws on
  // text that does not start with a number, so an error text in a result would fail the test too.
  for (const std::string& s : Run("6 RND 6 RND 6 RND 6 RND 0 RND -3 RND")) {
    const int v = std::stoi(s);
    EXPECT_GT(v, -3);
    EXPECT_LT(v, 6);
  }
}

// True is -1 and false is 0. EQ and NE compare the text, so 1 and 1.0 differ, while GE compares
// the numbers and finds them equal. AND and XOR work on bits: 1100 and 1010 give 1000 = 8 and 0110
// = 6. EVEN rounds first, so 2.6 counts as 3 and gives 0. ODD answers "Error" for a text without a
// message, where NOT stops the run.
TEST_F(MacroCommandTest, ComparisonAndLogic) {
  Check({
      {"1 1.0 EQ 1 1.0 GE 1 1.0 NE", {"0", "-1", "-1"}, ""},
      {"a A EQ", {"0"}, ""},
      {"2 3 GT 2 3 LT 3 3 LE", {"0", "-1", "-1"}, ""},
      {"a 3 GT", {"a", "3"}, "Schwerer Fehler bei GT"},
      {"0 NOT -1 0 OR -1 -1 EQV", {"-1", "-1", "-1"}, ""},
      {"12 10 AND 12 10 XOR $F 1 AND", {"8", "6", "1"}, ""},
      {"abc NOT", {"abc"}, "Schwerer Fehler bei NOT"},
      {"abc ODD 3 ODD 2.6 EVEN", {"Error", "-1", "0"}, ""},
  });
}

// Positions start at 1 and count characters, not bytes: "Maß" has length 3 although ß takes two
// bytes in UTF-8. POS gives 0 when nothing is found. A count that is no number leaves the string
// whole, without a message. FORMAT turns 2.5 into 3, unlike ROUND, which gives 2.
TEST_F(MacroCommandTest, Strings) {
  Check({
      {"Haus 3 LEFTSTR Haus 3 RIGHTSTR Haus 2 2 MIDSTR", {"Hau", "aus", "au"}, ""},
      {"Haus 9 RIGHTSTR Haus 0 LEFTSTR Haus 5 1 MIDSTR", {"Haus", "", ""}, ""},
      {"Haus x LEFTSTR Haus 1 y MIDSTR", {"Haus", "Haus"}, ""},
      {"Maß 2 RIGHTSTR Maß LENGTH", {"aß", "3"}, ""},
      {"Haus us POS Haus x POS", {"3", "0"}, ""},
      {"ab cd STRADD", {"abcd"}, ""},
      {"12,5 ISTEXT abc ISTEXT () ISTEXT", {"0", "-1", "0"}, ""},
      {"3.14159 2 FORMAT 2.5 0 FORMAT", {"3.14", "3"}, ""},
      {"x 2 FORMAT", {"x", "2"}, "Schwerer Fehler bei FORMAT"},
      {"Haus 2 MIDSTR", {"Haus", "2"}, "Zuwenig Parameter für MIDSTR"},
  });
  // With a comma as the separator, DIV writes its result with it, but FORMAT keeps the point.
  platform::SetDecimalSeparator(',');
  EXPECT_EQ(Run("3.14159 2 FORMAT 7 2 DIV"), (Stack{"3.14", "3,5"}));
}

TEST_F(MacroCommandTest, DefAndTheLengthUnit) {
  EXPECT_EQ(Run("x DEF"), Stack{"x"});  // DEF with one entry does nothing, quietly
  EXPECT_TRUE(messages_.Texts().empty());
  // The name is written with "/": the bare word would push the variable's value.
  Run("/einheit cm DEF");
  // The factor is user units per millimetre, so 1 mm is 0.1 cm. Setting the variable also has to
  // update the unit's index, its name and the variable "umrfaktor".
  EXPECT_DOUBLE_EQ(gUnitFactor, 0.1);
  EXPECT_EQ(gUnitIndex, 2);
  EXPECT_EQ(gUnitName, "cm");
  EXPECT_EQ(Var("umrfaktor"), "0.1");
  // An unknown unit is stored in the variable as text, but the factor of the last known unit, here
  // cm, stays in force.
  Run("/einheit parsec DEF");
  EXPECT_DOUBLE_EQ(gUnitFactor, 0.1);
  EXPECT_EQ(Var("einheit"), "parsec");
  // Both the variable's name and the unit are matched without regard to case, and the value keeps
  // the spelling the macro gave it.
  Run("/EINHEIT Inch DEF");
  EXPECT_DOUBLE_EQ(gUnitFactor, 0.03937);
  EXPECT_EQ(Var("einheit"), "Inch");
  // Feet and miles use the true factors (1 ft = 304.8 mm, 1 mile = 1609.344 m).
  Run("/einheit feet DEF");
  // The product must be 1 almost exactly, so a shortened factor would fail: 0.00328 * 304.8 is
  // only 0.99974.
  EXPECT_NEAR(gUnitFactor * 304.8, 1.0, 1e-12);
  EXPECT_EQ(gUnitName, "ft");
  Run("/einheit miles DEF");
  EXPECT_NEAR(gUnitFactor * 1609344.0, 1.0, 1e-12);
  EXPECT_EQ(gUnitIndex, 8);
}

// The 43 predefined variables and the 120 new ones make 163. Defining v7 a second time replaces
// its value and adds no entry.
TEST_F(MacroCommandTest, ManyVariables) {
  std::string source;
  for (int i = 0; i < 120; ++i) source += "/v" + std::to_string(i) + " " + std::to_string(i) + " DEF ";
  source += "v0 v119 /v7 x DEF v7";
  EXPECT_EQ(Run(source), (Stack{"0", "119", "x"}));
  EXPECT_EQ(gMacroVariables.size(), 163u);
}

TEST_F(MacroCommandTest, GetPInfo) {
  gTitleBlockTable[3][0] = "Strasse";
  gCurrentPen = 7;
  gCurrentColour = 0x00302010;
  // A negative number writes: -3 puts the text into column 1 of row 3 and pushes nothing. Reading
  // swaps the columns: selector 0 gives the value from column 1, selector 1 the label from column
  // 0.
  EXPECT_EQ(Run("-3 Musterstraße GETPINFO 3 0 GETPINFO 3 1 GETPINFO"),
            (Stack{"Musterstraße", "Strasse"}));
  EXPECT_EQ(gTitleBlockTable[3][1], "Musterstraße");
  // 51 and 53 read single bytes of the colour 0x00302010: the lowest, 0x10, is 16 and the third,
  // 0x30, is 48.
  EXPECT_EQ(Run("49 0 GETPINFO 51 0 GETPINFO 53 0 GETPINFO 32 0 GETPINFO 48 0 GETPINFO"),
            (Stack{"7", "16", "48", "9.0", folder_}));
  Check({
      {"x 0 GETPINFO", {"x", "0"}, "Ungültiger Parameter bei GETPINFO"},
      {"3 y GETPINFO", {"3", "y"}, "Ungültiger Parameter bei GETPINFO"},
      {"-51 a GETPINFO", {}, ""},
      // Beyond the 52 rows of the drawing information: refused, not written.
      {"-52 a GETPINFO", {"-52", "a"}, "Schwerer Fehler bei GETPINFO"},
      {"-100000 a GETPINFO", {"-100000", "a"}, "Schwerer Fehler bei GETPINFO"},
      {"1 GETPINFO", {"1"}, "Zuwenig Parameter für GETPINFO"},
  });
  // The table is global, so the rows written here, 3 and 51, are emptied for the tests that
  // follow.
  gTitleBlockTable[3][0].clear();
  gTitleBlockTable[3][1].clear();
  gTitleBlockTable[51][1].clear();
}

TEST_F(MacroCommandTest, SystemValues) {
  // Clock values differ from run to run, so only their form is checked. The count is asserted
  // first because the entries are then read by index.
  const Stack s = Run("GETDATE GETTIME TIMER");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_FALSE(s[0].empty());
  EXPECT_EQ(s[1].find('t'), std::string::npos);
  EXPECT_GE(std::stoll(s[2]), 0);
}

TEST_F(MacroCommandTest, TextFilesWriteAndRead) {
  EXPECT_EQ(Run("daten.txt ( ) 1 FILEOPEN (  Zeile eins) FILEWRITE () FILEWRITE "
                "Straße FILEWRITE 1 FILECLOSE"),
            Stack{folder_ + "daten.txt"});
  // Lines end in CR LF and ß is written as the single byte 0xDF. The literal is split after \xDF
  // because the following "e" would otherwise be read as another hex digit.
  EXPECT_EQ(ReadFile("daten.txt"), "  Zeile eins\r\n\r\nStra\xDF" "e\r\n");
  // Reading does not mirror writing: leading blanks are dropped and the empty line is skipped, so
  // the second FILEREAD already gives "Straße". At the end, every further read gives "EOF" again.
  EXPECT_EQ(Run("daten.txt ( ) 0 FILEOPEN POP FILEREAD FILEREAD FILEREAD FILEREAD 0 FILECLOSE"),
            (Stack{"Zeile eins", "Straße", "EOF", "EOF"}));
}

// The first two cases stop with a file still open, yet later ones expect none: the end of a run
// closes its files, also after an error. Files for loading and for saving are tracked apart, each
// with its own messages.
TEST_F(MacroCommandTest, TextFileErrors) {
  WriteFile("a.txt", "x\r\n");
  Check({
      {"a.txt () 0 FILEOPEN POP a.txt () 0 FILEOPEN", {},
       "Es ist bereits eine Datei zum Laden geöffnet."},
      {"b.txt () 1 FILEOPEN POP b.txt () 1 FILEOPEN", {},
       "Es ist bereits eine Datei zum Speichern geöffnet."},
      {"FILEREAD", {}, "Es ist keine Datei zum Laden geöffnet."},
      {"x FILEWRITE", {"x"}, "Es ist keine Datei zum Speichern geöffnet."},
      {"0 FILECLOSE", {}, "Es ist keine Datei zum Laden geöffnet."},
      {"1 FILECLOSE", {}, "Es ist keine Datei zum Speichern geöffnet."},
      {"FILECLOSE", {}, "Schwerer Fehler bei FILECLOSE"},
      {"a.txt () FILEOPEN", {"a.txt", ""}, "Zuwenig Parameter für FILEOPEN"},
      // Missing files and folders: "Error" on the stack, no file open.
      {"fehlt.txt () 0 FILEOPEN", {"Error"}, ""},
      {"kein/ordner/x.txt () 1 FILEOPEN", {"Error"}, ""},
      {"kein/ordner/x.txt () 1 FILEOPEN POP x FILEWRITE", {"x"},
       "Es ist keine Datei zum Speichern geöffnet."},
      {". () 0 FILEOPEN", {"Error"}, ""},  // a folder is no file to read
  });
  // Opening a file for writing must not create the folders missing from its path.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "kein"));
}

// A file a macro writes takes its name only when it is closed whole: on a
// disk that fails at writing, syncing or closing (FILECLOSE or the end of
// the run), the user is told why and the older file stays as it was; a
// folder that refuses new files gives "Error" at FILEOPEN.
TEST_F(MacroCommandTest, TextFileOnAFailingDiskKeepsTheOldFile) {
  const std::string path = folder_ + "alt.txt";
  const std::string failed = "Die Datei \"" + path + "\" konnte nicht gespeichert werden: ";
  // The arm function sets one fault on the disk just before the run. It is a plain function
  // pointer, so the lambdas cannot capture and get the folder as an argument.
  struct DiskCase {
    const char* source;
    void (*arm)(FaultyDisk&, const std::string& folder);
    Stack stack;
    std::string message;
  };
  // Four free bytes are too few for "neue Zeile" with its line end, which needs 12. The second
  // case has no FILECLOSE, so its error must come from the close at the end of the run.
  const DiskCase cases[] = {
      {"alt.txt ( ) 1 FILEOPEN POP (neue Zeile) FILEWRITE 1 FILECLOSE",
       [](FaultyDisk& d, const std::string&) { d.spaceLeft = 4; }, {}, failed + "Der Datenträger ist voll."},
      {"alt.txt ( ) 1 FILEOPEN POP neu FILEWRITE",
       [](FaultyDisk& d, const std::string&) { d.syncFails = true; }, {},
       failed + "Der Datenträger meldet einen Schreibfehler."},
      {"alt.txt ( ) 1 FILEOPEN POP neu FILEWRITE 1 FILECLOSE",
       [](FaultyDisk& d, const std::string&) { d.closeFails = true; }, {}, failed + "Der Datenträger ist voll."},
      {"alt.txt ( ) 1 FILEOPEN", [](FaultyDisk& d, const std::string& f) { d.refusedFolder = f; }, {"Error"}, ""},
  };
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.source);
    WriteFile("alt.txt", "alt\r\n");
    messages_.Clear();
    {
      // The faulty disk lasts only for this block, so the old file is written before it and read
      // after it on a working disk.
      FaultyDisk disk;
      c.arm(disk, folder_);
      EXPECT_EQ(Run(c.source), c.stack);
    }
    const std::vector<std::string> texts = messages_.Texts();
    EXPECT_EQ(texts.empty() ? "" : texts.front(), c.message);
    EXPECT_EQ(ReadFile("alt.txt"), "alt\r\n");
    // Only alt.txt may be left in the folder; a failed write must not leave a partial file under
    // another name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  }
}

// The file dialog answers from the test.
std::string gChosenFile;
std::string gDialogFilter;
// Records the filter it was given. An empty gChosenFile plays the user who cancels: the result is
// false and the chosen name is not touched.
bool AnswerDialog(bool, const std::string&, const std::string&, const std::string&,
                  const std::string& filter, std::string& chosen) {
  gDialogFilter = filter;
  if (gChosenFile.empty()) return false;
  chosen = gChosenFile;
  return true;
}

// A title that is not blank makes FILEOPEN ask the dialog, and the path chosen there takes the
// place of x.txt, whose extension still supplies the filter. The file exists afterwards without a
// FILECLOSE because the end of the run closes it.
TEST_F(MacroCommandTest, TextFileWithADialog) {
  gMacroFileDialog = AnswerDialog;
  gChosenFile = folder_ + "gewaehlt.txt";
  EXPECT_EQ(Run("x.txt (Speichern unter) 1 FILEOPEN"), Stack{gChosenFile});
  EXPECT_EQ(gDialogFilter, ".txt-Dateien|*.txt");
  EXPECT_TRUE(std::filesystem::exists(gChosenFile));
  gChosenFile.clear();
  EXPECT_EQ(Run("x.txt (Laden) 0 FILEOPEN"), Stack{});  // cancelled: nothing pushed
  gMacroFileDialog = DefaultMacroFileDialog;
}

// Only the text "0" is false for IF, so 0.0 runs the block. When a false IF skips, inner IF blocks
// are skipped with their ELSE. A loop body runs at least once, even for 0 or -5, and EXIT leaves
// it on a value other than 0. Subroutine names are matched without regard to case.
TEST_F(MacroCommandTest, ControlFlow) {
  Check({
      {"0 IF A ELSE B ENDIF C", {"B", "C"}, ""},
      {"1 IF A ELSE B ENDIF C", {"A", "C"}, ""},
      {"0.0 IF A ENDIF", {"A"}, ""},
      {"0 IF 1 IF X ELSE Y ENDIF ELSE B ENDIF", {"B"}, ""},
      {"3 { X }", {"X", "X", "X"}, ""},
      {"0 { X } -5 { Y }", {"X", "Y"}, ""},
      {"5 { X 1 EXIT Y }", {"X"}, ""},
      {"2 { X 0 EXIT Y }", {"X", "Y", "X", "Y"}, ""},
      {"1 EXIT", {"1"}, "EXIT nur innerhalb von Schleifen erlaubt"},
      {"}", {}, "Schleifende ohne Schleifenanfang"},
      {"x {", {"x"}, "Schwerer Fehler bei {"},
      {"Kreis CALL A\n#\nkreis#\nK RETURN", {"K", "A"}, ""},
      {"1 { k CALL } 1 { k CALL }\n#\nK#\nK RETURN", {"K", "K"}, ""},
      {"fehlt CALL", {}, "Unterprogramm \"fehlt\" nicht gefunden in fehlt#"},
      {"RETURN", {}, "RETURN ohne CALL"},
      {"a b RUNFILE", {"a", "b"}, "Zuwenig Parameter für RUNFILE"},
  });
}

// However deep the calls have gone, the user sees one message and the host is unlocked once, not
// once for each level.
TEST_F(MacroCommandTest, RunawayRecursionStopsWithAnError) {
  Run("r CALL\n#\nr#\nr CALL");
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0], "Schwerer Fehler bei CALL in r#");
  EXPECT_EQ(host_.Unlocks, 1);
}

// A compiled macro holds one token per line and is not translated again, so the brackets stay part
// of "(aus Teil)". teil.psq does exist: it is refused for not being a compiled macro, not for
// being absent.
TEST_F(MacroCommandTest, IncludeAppendsACompiledMacro) {
  WriteFile("teil.mak", "teil#\r\n(aus Teil)\r\nRETURN\r\n#\r\n#\r\n");
  WriteFile("teil.psq", "x");
  Check({
      {"teil.mak INCLUDE teil CALL", {"(aus Teil)"}, ""},
      {"fehlt.mak INCLUDE", {}, "Das eingebundene Makro " + folder_ +
                                    "fehlt.mak konnte nicht gefunden werden."},
      {"teil.psq INCLUDE", {}, "Die Datei " + folder_ + "teil.psq ist kein Makro"},
  });
}

// The script writes its argument next to itself, whatever the working directory is. The file is
// read right after the run, so RUNFILE with 1 must have waited for the script to end.
TEST_F(MacroCommandTest, RunFileWaitsForTheProgram) {
  WriteFile("los.sh", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/lauf.txt\"\n");
  // A newly written file normally has no execute permission, and without it the script could not
  // be started.
  std::filesystem::permissions(folder_ + "los.sh", std::filesystem::perms::owner_all);
  Check({
      {"los.sh hallo 1 RUNFILE", {}, ""},
      {"gibtsnicht.sh () 1 RUNFILE", {},
       "Die aufgerufene Datei " + folder_ + "gibtsnicht.sh konnte nicht gestartet werden."},
  });
  EXPECT_EQ(ReadFile("lauf.txt"), "hallo\n");
}

}  // namespace
