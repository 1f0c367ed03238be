// Hatch patterns and their files: the ".TSC" format, file names, the older
// definition file and the start-up work on the pattern folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "hatch_fixture.h"
#include "tests/support/faultydisk.h"
#include "platform/inifile.h"
#include "platform/messages.h"

namespace fs = std::filesystem;

using HatchPattern = HatchFixture;

namespace {

// Counts finished lines only: "0\r\n" gives 1, and text after the last line end adds nothing. A
// lone "\n" isn't counted either.
int LineCount(const std::string& text) {
  int n = 0;
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
  return n;
}

}  // namespace

TEST_F(HatchPattern, DefaultsOfConstructorAndReset) {
  TQZSchraffur p;
  EXPECT_EQ(p.Name, "<Keine Angaben>");
  for (const THatchSubPattern& g : p.SubPatterns)
    for (const THatchLine& l : g.Lines) EXPECT_EQ(l.Active, 0);
  // Set before the reset to show that ResetPattern renews the pattern but keeps the path of the
  // older file.
  p.SetLegacyIniPath("x.ini");
  p.ResetPattern("Ziegel");
  EXPECT_EQ(p.Name, "Ziegel");
  EXPECT_EQ(p.LegacyIniPath, "x.ini");
  // One entry for each of the six groups. The pens rise with the group and stay at 3 from the
  // fourth on.
  const int angles[6] = {0, 45, 90, 135, 30, 60}, pens[6] = {0, 1, 2, 3, 3, 3};
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(p.SubPatterns[g].Angle, angles[g]);
    EXPECT_EQ(p.SubPatterns[g].Lines[4].Pen, pens[g]);
    EXPECT_EQ(p.SubPatterns[g].Lines[2].Distance, 5.0);
  }
}

TEST_F(HatchPattern, FileIs26LinesAndReadsBackWithEitherSeparator) {
  TQZSchraffur p = Pattern("Ziegel", 30, {{1.5, 2}, {2.25, 4}});
  p.ScaleDependent = 1;
  p.SubPatterns[0].Lines[1].Style = 3;
  // Each round writes with one decimal separator and reads with the other, because a file may come
  // from a computer with different settings.
  for (char written : {',', '.'}) {
    platform::SetDecimalSeparator(written);
    // Save() works on a copy, so the name in p stays as it is for the second round.
    Save(p);
    const std::string text = ReadFile(gHatchStandardFolder + "Ziegel()12345678.TSC");
    // One line for the scale switch, one for the six angles, and four for each of the six groups:
    // active, distance, style and pen.
    EXPECT_EQ(LineCount(text), 26);
    EXPECT_EQ(text.substr(0, 3), "1\r\n");
    // Distances have two decimals. The three lines that Pattern() didn't set appear with their
    // default of 5.
    EXPECT_NE(text.find(written == ',' ? "1,50;2,25;5,00;5,00;5,00;\r\n" : "1.50;2.25;5.00;5.00;5.00;\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("30;45;90;135;30;60;\r\n"), std::string::npos);
    platform::SetDecimalSeparator(written == ',' ? '.' : ',');
    TQZSchraffur q;
    // A bare name gets the current hatch code for the file, while the pattern keeps the name as it
    // was passed in.
    ASSERT_TRUE(q.LoadFromTsc("Ziegel"));
    EXPECT_EQ(q.Name, "Ziegel");
    EXPECT_EQ(q.ScaleDependent, 1);
    EXPECT_EQ(q.SubPatterns[0].Angle, 30);
    EXPECT_EQ(q.SubPatterns[0].Lines[0].Distance, 1.5);
    EXPECT_EQ(q.SubPatterns[0].Lines[1].Distance, 2.25);
    EXPECT_EQ(q.SubPatterns[0].Lines[1].Pen, 4);
    EXPECT_EQ(q.SubPatterns[0].Lines[1].Style, 3);
    EXPECT_EQ(q.SubPatterns[0].Lines[1].Active, 1);
    EXPECT_EQ(q.SubPatterns[0].Lines[2].Active, 0);
  }
}

TEST_F(HatchPattern, CleanedNameOnSaveAndTheSameFileForReadAndDelete) {
  TQZSchraffur p = Pattern("Beton 1.5/2", 45, {{2.0, 0}});
  ASSERT_TRUE(p.SaveToTsc());
  // Saving also changes the name in the object: a dot becomes "_" and a slash becomes "-".
  // SaveToTsc is called directly here, since Save() would change only its copy.
  EXPECT_EQ(p.Name, "Beton 1_5-2");
  const std::string file = gHatchStandardFolder + "Beton 1_5-2()12345678.TSC";
  EXPECT_TRUE(fs::exists(file));
  TQZSchraffur q;
  ASSERT_TRUE(q.LoadFromTsc("Beton 1_5-2"));
  EXPECT_EQ(q.Name, "Beton 1_5-2");
  EXPECT_EQ(q.SubPatterns[0].Angle, 45);
  // The name as the user typed it reaches the same file, for reading and deleting.
  TQZSchraffur r;
  EXPECT_TRUE(r.LoadFromTsc("Beton 1.5/2"));
  r.DeleteTsc("Beton 1.5/2");
  EXPECT_FALSE(fs::exists(file));
  r.DeleteTsc("Beton 1.5/2");  // nothing there: nothing happens
}

// A disk that runs full while a pattern is saved leaves the saved pattern
// whole and says why in German.
TEST_F(HatchPattern, ASaveOnAFullDiskKeepsTheSavedPattern) {
  TQZSchraffur p = Pattern("Kies", 45, {{2.0, 0}});
  ASSERT_TRUE(p.SaveToTsc());
  // This value tells the outcomes apart: 45 is the saved pattern, 30 would mean the failed save
  // got through.
  p.SubPatterns[0].Angle = 30;
  {
    FaultyDisk disk;
    // Ten bytes are far fewer than a pattern file needs, so the write breaks off in the middle.
    // The inner block ends the fault before the pattern is read again.
    disk.spaceLeft = 10;
    try {
      p.SaveToTsc();
      // Reached only if SaveToTsc returns normally; a full disk has to be reported by an
      // exception.
      ADD_FAILURE() << "the save reported success";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("kann nicht geschrieben werden: "), std::string::npos) << e.what();
    }
  }
  TQZSchraffur q;
  ASSERT_TRUE(q.LoadFromTsc("Kies"));
  EXPECT_EQ(q.SubPatterns[0].Angle, 45);
}

TEST_F(HatchPattern, PathRules) {
  const std::string std_ = gHatchStandardFolder, drw = gHatchDrawingFolder;
  // Reading depends on the code: the own code or none leads to the standard folder, a foreign one
  // to the drawing folder. Writing goes to the standard folder even with a foreign code. An empty
  // name gives an empty path.
  const struct {
    const char* name;
    THatchFileUse use;
    std::string path;
  } cases[] = {
      {"Ziegel", THatchFileUse::Read, std_ + "Ziegel()12345678.TSC"},
      {"Ziegel()12345678", THatchFileUse::Read, std_ + "Ziegel()12345678.TSC"},
      {"Ziegel()87654321", THatchFileUse::Read, drw + "Ziegel()87654321.TSC"},
      {"Ziegel", THatchFileUse::Write, std_ + "Ziegel()12345678.TSC"},
      {"Ziegel()87654321", THatchFileUse::Write, std_ + "Ziegel()87654321.TSC"},
      // Names from drawings never reach outside the pattern folders.
      {"../../etc/passwd", THatchFileUse::Read, std_ + "__-__-etc-passwd()12345678.TSC"},
      {"a\\..\\b()1", THatchFileUse::Write, std_ + "a-__-b()1.TSC"},
      {"", THatchFileUse::Read, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HatchPatternPath(c.name, c.use), c.path) << c.name;
}

TEST_F(HatchPattern, MissingEmptyOrDamagedFileLeavesThePatternUnchanged) {
  // Fixed to the comma because the damage below is placed by searching for "5,00;".
  platform::SetDecimalSeparator(',');
  TQZSchraffur p = Pattern("Kies", 60, {{3.0, 1}});
  Save(p);
  const std::string good = ReadFile(gHatchStandardFolder + "Kies()12345678.TSC");
  // Angle 15 and distance 7 differ from the saved pattern and from the defaults, so even a partial
  // load would show.
  TQZSchraffur q = Pattern("Vorher", 15, {{7.0, 2}});
  // Captures q by reference and so looks at its present state after each failed load.
  auto unchanged = [&q] {
    EXPECT_EQ(q.Name, "Vorher");
    EXPECT_EQ(q.SubPatterns[0].Angle, 15);
    EXPECT_EQ(q.SubPatterns[0].Lines[0].Distance, 7.0);
  };
  EXPECT_FALSE(q.LoadFromTsc("Nirgends"));
  unchanged();
  WriteFile(gHatchStandardFolder + "Leer()12345678.TSC", "");
  EXPECT_FALSE(q.LoadFromTsc("Leer"));
  unchanged();
  // Cut short after 10 lines, and a distance that is no number in a later group.
  size_t pos = 0;
  for (int i = 0; i < 10; ++i) pos = good.find("\r\n", pos) + 2;
  WriteFile(gHatchStandardFolder + "Kurz()12345678.TSC", good.substr(0, pos));
  EXPECT_FALSE(q.LoadFromTsc("Kurz"));
  unchanged();
  std::string damaged = good;
  // The first group's distances begin with 3,00, so the first match already lies in a later group.
  // Adding 30 skips its 25 characters and finds one further on. Everything before it reads well,
  // so a loader that filled the pattern as it went would be caught.
  const size_t group5 = damaged.find("5,00;5,00;5,00;5,00;5,00;", damaged.find("5,00;5,00;5,00;5,00;5,00;") + 30);
  ASSERT_NE(group5, std::string::npos);
  // Four characters replace four, which spoils one number and leaves the layout intact.
  damaged.replace(group5, 4, "x,yz");
  WriteFile(gHatchStandardFolder + "Kaputt()12345678.TSC", damaged);
  EXPECT_FALSE(q.LoadFromTsc("Kaputt"));
  unchanged();
  // A first line that is no whole number keeps the switch; the rest is read.
  q.ScaleDependent = 1;
  // Only the first line is exchanged; the rest starts at its line end and stays a valid pattern.
  WriteFile(gHatchStandardFolder + "Kopf()12345678.TSC", "ja" + good.substr(good.find("\r\n")));
  ASSERT_TRUE(q.LoadFromTsc("Kopf"));
  EXPECT_EQ(q.ScaleDependent, 1);
  EXPECT_EQ(q.SubPatterns[0].Angle, 60);
}

TEST_F(HatchPattern, OlderDefinitionFile) {
  const std::string ini = gProgramFolder + "Schraffur.ini";
  {
    platform::IniFile f(ini);
    f.WriteString("Schraffur-Namen", "Ziegel", "1");
    f.WriteString("Schraffur-Namen", "Windows-Standard 1", "1");
    f.WriteString("Ziegel", "Masstab", "1");
    f.WriteString("Ziegel", "Richtung", "10;20;30;40;50;60");
    f.WriteString("Ziegel", "Aktiv1", "1;1;0;0;0");
    // Both decimal separators stand in one list on purpose; each number must be read with either.
    f.WriteString("Ziegel", "Abstand1", "2.5;1,25;5;5;5");
    // The first angle is 90 where the default is 0. This shows below that the fallback reads this
    // section and doesn't just use defaults.
    f.WriteString("Windows-Standard 1", "Richtung", "90;45;90;135;30;60");
    ASSERT_TRUE(f.UpdateFile());
  }
  TQZSchraffur p;
  EXPECT_FALSE(p.LoadFromHatchIni("Ziegel"));  // no path yet
  p.SetLegacyIniPath(ini);
  EXPECT_FALSE(p.LoadFromHatchIni(""));
  ASSERT_TRUE(p.LoadFromHatchIni("Ziegel"));
  EXPECT_EQ(p.Name, "Ziegel");
  EXPECT_EQ(p.ScaleDependent, 1);
  EXPECT_EQ(p.SubPatterns[2].Angle, 30);
  EXPECT_EQ(p.SubPatterns[0].Lines[1].Distance, 1.25);
  EXPECT_EQ(p.SubPatterns[0].Lines[1].Active, 1);
  EXPECT_EQ(p.SubPatterns[1].Lines[0].Distance, 1.5);  // the key's default
  EXPECT_EQ(p.SubPatterns[1].Lines[0].Pen, 1);
  // An unknown name is no failure: the loader falls back to "Windows-Standard 1" and the pattern
  // takes that name.
  ASSERT_TRUE(p.LoadFromHatchIni("Unbekannt"));
  EXPECT_EQ(p.Name, "Windows-Standard 1");
  EXPECT_EQ(p.SubPatterns[0].Angle, 90);
  // Without the section of names the defaults of every key apply.
  const std::string bare = gProgramFolder + "leer.ini";
  WriteFile(bare, "[Anderes]\r\nx=1\r\n");
  p.SetLegacyIniPath(bare);
  ASSERT_TRUE(p.LoadFromHatchIni("Ziegel"));
  EXPECT_EQ(p.Name, "Windows-Standard 1");
  // The first angle must be 0 again; 90 would be left over from the previous load.
  const int angles[6] = {0, 45, 90, 135, 30, 60};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(p.SubPatterns[g].Angle, angles[g]);
}

TEST_F(HatchPattern, StartUpConvertsTheOlderFileAndTidiesTheFolders) {
  const std::string ini = gProgramFolder + "schraffur.ini";
  {
    platform::IniFile f(ini);
    f.WriteString("Schraffur-Namen", "Alt 1.0", "1");
    f.WriteString("Alt 1.0", "Aktiv1", "1;0;0;0;0");
    ASSERT_TRUE(f.UpdateFile());
  }
  // An earlier backup is already there, so the conversion has to replace it. Afterwards the file
  // begins with "[", the start of the converted ini file, and not with "old".
  WriteFile(gProgramFolder + "schraffur.old", "old");
  const std::string text = HatchPatternText(Pattern("x", 0, {{2.0, 0}}));
  // The files cover the cases of tidying: no code, a dot in the name, a foreign code, too little
  // content, and an extension in small letters. A name without a code gets the own one, a foreign
  // code stays, and the tiny file is deleted.
  WriteFile(gHatchStandardFolder + "Eigen.TSC", text);
  WriteFile(gHatchStandardFolder + "Punkt.1.TSC", text);
  WriteFile(gHatchStandardFolder + "Fremd()87654321.TSC", text);
  WriteFile(gHatchStandardFolder + "Winzig()12345678.TSC", "0\r\n");
  WriteFile(gHatchStandardFolder + "klein.tsc", text);
  WriteFile(gHatchDrawingFolder + "Zeichnung.2()87654321.TSC", text);
  platform::ScriptedResponder answers;
  answers.Answer(platform::MsgResult::Yes);
  // Runs the conversion and the tidying in one go. The one scripted answer is for the question
  // about the older file.
  InitHatchPatternFiles();
  EXPECT_TRUE(answers.Saw("Soll die vorhanden Schraffur.ini konvertiert werden?"));
  EXPECT_FALSE(fs::exists(ini));
  EXPECT_EQ(ReadFile(gProgramFolder + "schraffur.old").substr(0, 1), "[");
  const std::string std_ = gHatchStandardFolder;
  EXPECT_TRUE(fs::exists(std_ + "Alt 1_0()12345678.TSC"));
  EXPECT_TRUE(fs::exists(std_ + "Eigen()12345678.TSC"));
  EXPECT_TRUE(fs::exists(std_ + "Punkt_1()12345678.TSC"));
  EXPECT_TRUE(fs::exists(std_ + "Fremd()87654321.TSC"));
  EXPECT_TRUE(fs::exists(std_ + "klein()12345678.TSC"));
  EXPECT_FALSE(fs::exists(std_ + "Winzig()12345678.TSC"));
  // In the drawing folder the name is cleaned too, but the code of the pattern's origin stays.
  EXPECT_TRUE(fs::exists(gHatchDrawingFolder + "Zeichnung_2()87654321.TSC"));
  TQZSchraffur p;
  // Renaming must leave the content readable, and the bare name now finds the file through the
  // added code.
  EXPECT_TRUE(p.LoadFromTsc("Eigen"));
}

TEST_F(HatchPattern, StartUpKeepsTheOlderFileWhenTheUserSaysNo) {
  const std::string ini = gProgramFolder + "schraffur.ini";
  WriteFile(ini, "[Schraffur-Namen]\r\nA=1\r\n");
  platform::ScriptedResponder answers;
  answers.Answer(platform::MsgResult::No);
  // After a no, neither step of the conversion may happen: the ini file keeps its name and no
  // pattern file appears.
  InitHatchPatternFiles();
  EXPECT_TRUE(fs::exists(ini));
  EXPECT_FALSE(fs::exists(gHatchStandardFolder + "A()12345678.TSC"));
}

TEST_F(HatchPattern, ShippedPatternsAreValid) {
  // These are the real files of the source tree, not the fixture's temporary folder, so the test
  // only reads them.
  const fs::path shipped = fs::path(KELVORA_SOURCE_DIR) / "resources/data/Schraffuren/Standard";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const std::string text = ReadFile(entry.path().string());
    EXPECT_EQ(LineCount(text), 26) << entry.path();
    TQZSchraffur p;
    EXPECT_TRUE(ParseHatchPatternText(text, p)) << entry.path();
    bool active = false;
    for (const THatchSubPattern& g : p.SubPatterns)
      for (const THatchLine& l : g.Lines) active |= l.Active == 1 && l.Distance > 0;
    EXPECT_TRUE(active) << entry.path();
    ++count;
  }
  // Without this check an empty folder would pass, because the loop would have nothing to test.
  EXPECT_GE(count, 6);
  // The older-file loader falls back to this name, so a pattern of that name has to be shipped.
  EXPECT_TRUE(fs::exists(shipped / "Windows-Standard 1.TSC"));
}
