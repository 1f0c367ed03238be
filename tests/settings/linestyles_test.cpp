// Line styles: the built-in dash table and defaults, "Linien.ini" with its
// version and name rules, ".tlm" files written and read (601 lines, flags,
// faulty lines), the shipped "standard.tlm", and the list-item mapping.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "kernel/texts.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "settings/linestyles.h"
#include "settings/settingsfile.h"

namespace {

// Checks the tables behind line styles and line patterns, and the two kinds of file that change
// them. LoadLinePatterns resets the global tables to built-in defaults and then applies the files
// it finds. The fixture therefore points the program and settings folders at an empty temporary
// folder, and a test writes just the files it needs before loading. Since the tables are global,
// TearDown loads the defaults again for the tests that follow.
class LineStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    gProgramFolder = folder_;
    // "Linien.ini" is read from the settings folder.
    ResetSettingsStore();
    gSettingsConfigFolderOverride = folder_;
    // Fixed so that numbers read and written here do not depend on the machine's locale.
    platform::SetDecimalSeparator('.');
  }
  void TearDown() override {
    gProgramFolder.clear();
    ResetSettingsStore();
    platform::ResetNumbers();
    LoadLinePatterns();  // defaults again (the folder is gone by now)
  }

  void WriteFile(const std::string& name, const std::string& utf8) {
    // The test sources are UTF-8 but the files hold Windows-1252, so umlauts have to be converted
    // before writing. Opening for writing empties an existing file, which lets a test replace one
    // under the same name.
    const std::string bytes = platform::Utf8ToCp1252(utf8);
    QFile f(QString::fromStdString(folder_ + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  static std::vector<std::string> Lines(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::string> lines;
    // Splitting at the line feed leaves the carriage return on each line and gives one empty entry
    // after the last break.
    for (const QByteArray& l : f.readAll().split('\n')) lines.push_back(l.toStdString());
    return lines;
  }
  // Compares only the dashes that are passed in, so a trailing 0 in the list is what checks that
  // nothing follows the pattern.
  static void ExpectDashes(int entry, std::vector<double> dashes, double count, double total) {
    const TDashEntry& e = gDashTable[entry];
    for (size_t i = 0; i < dashes.size(); ++i) EXPECT_EQ(e.Dashes[i], dashes[i]) << entry << ":" << i;
    EXPECT_EQ(e.DashCount, count) << entry;
    EXPECT_EQ(e.TotalLength, total) << entry;
  }

  QTemporaryDir dir_;
  std::string folder_;
};

TEST_F(LineStyles, DefaultsWithoutFiles) {
  // Both values are set wrong on purpose, so the checks below show that the load resets them.
  gCurrentLineStyle = 7;
  SectionCodes[3][4] = 99;
  LoadLinePatterns();
  EXPECT_EQ(gCurrentLineStyle, 1);
  ExpectDashes(2, {8, 6}, 2, 14);
  ExpectDashes(4, {0, 4}, 2, 4);
  ExpectDashes(6, {4, 3, 1, 3}, 4, 11);
  ExpectDashes(9, {8, 9, 1, 9, 1, 9}, 6, 35);
  // The twenty user styles occupy entries 12 to 31, so style n lies at entry n + 11. Six dashes of
  // 2 add up to the total of 12.
  ExpectDashes(12, {2, 2, 2, 2, 2, 2, 0}, 6, 12);
  ExpectDashes(31, {2, 2, 2, 2, 2, 2, 0}, 6, 12);
  EXPECT_EQ(gDashTable[1].DashCount, 0);
  EXPECT_EQ(UserStyleNames[20], "Selbstdefiniert 20");
  EXPECT_EQ(LinePatternNames[1], "Komplexes Muster 1");
  EXPECT_EQ(LinePatternNames[40], "Einfaches Muster 20");
  EXPECT_EQ(SectionCodes[3][4], 0);
  EXPECT_EQ(gComplexPatterns[5].SectionLength, 1.0f);
}

TEST_F(LineStyles, SectionCodesAreThePatternBytesTheKernelResets) {
  LoadLinePatterns();
  // Called after the load, so the codes expected below are those the reset writes into the array
  // the loader filled.
  ResetDrawingGlobals();
  const uint8_t expected[6] = {26, 2, 26, 2, 26, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SectionCodes[0][i], expected[i]);
}

TEST_F(LineStyles, LineStyleFileNeedsVersion103) {
  // Semicolons separate the dashes and the comma is a decimal comma even though the separator is
  // set to a point. The lengths are rounded to whole numbers: 2,4 becomes 2 and 3,6 becomes 4,
  // which gives the total 2+4+1+1+1+1 = 10 below.
  const std::string body =
      "[Namen]\nStrich=\nLeer=\n[Strich]\nAbstand=2,4;3,6;1;1;1;1;\n[Leer]\n";
  WriteFile("Linien.ini", "[Linien]\nVersion=1.02\n" + body);
  // With the older version number the file is refused as a whole, so names and dashes keep their
  // defaults.
  LoadLinePatterns();
  EXPECT_FALSE(LoadLineStyleFile());
  EXPECT_EQ(UserStyleNames[1], "Selbstdefiniert 1");
  ExpectDashes(12, {2, 2, 2, 2, 2, 2}, 6, 12);

  WriteFile("Linien.ini", "[Linien]\nVersion=1.03\n" + body);
  LoadLinePatterns();
  EXPECT_EQ(UserStyleNames[1], "Strich");
  EXPECT_EQ(UserStyleNames[2], "Leer");
  EXPECT_EQ(UserStyleNames[3], "Selbstdefiniert 3");
  ExpectDashes(12, {2, 4, 1, 1, 1, 1}, 6, 10);
  ExpectDashes(13, {2, 3, 4, 5, 6, 7}, 6, 27);  // no "Abstand": the default list
  // The pattern names are the line-pattern file's business.
  EXPECT_EQ(LinePatternNames[21], "Einfaches Muster 1");
}

TEST_F(LineStyles, MoreThanTwentyNamesChangeNothingButCountAsRead) {
  std::string names;
  // One name more than the table's twenty. None of them is taken, not even the first, yet the load
  // still returns true.
  for (int i = 1; i <= 21; ++i) names += "Stil" + std::to_string(i) + "=\n";
  WriteFile("Linien.ini", "[Linien]\nVersion=1.03\n[Namen]\n" + names + "[Stil1]\nAbstand=9;9;9;9;9;9;\n");
  LoadLinePatterns();
  EXPECT_TRUE(LoadLineStyleFile());
  EXPECT_EQ(UserStyleNames[1], "Selbstdefiniert 1");
  ExpectDashes(12, {2, 2, 2, 2, 2, 2}, 6, 12);
}

TEST_F(LineStyles, PatternFileRoundTripWith601Lines) {
  LoadLinePatterns();
  LinePatternNames[2] = "Grenze Flurstück";
  gComplexPatterns[2].FixedSectionLength = 1;
  gComplexPatterns[2].SectionLength = 2.5f;
  SectionCodes[1][0] = 33;
  SectionCodes[1][11] = 200;
  LinePatternNames[24] = "Strichpunkt";
  // The four dashes add up to the stated total: 3 + 1.5 + 0.5 + 2.5 = 7.5.
  gDashTable[15] = TDashEntry{7.5, 4, {3, 1.5, 0.5, 2.5}};
  platform::SetDecimalSeparator(',');
  const std::string path = folder_ + "eigene.tlm";
  ASSERT_TRUE(WriteLinePatternFile(path));

  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 602u);  // 601 lines, each ended by a line break
  EXPECT_EQ(lines[0], "TLM\r");
  EXPECT_EQ(lines[601], "");
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(lines[16], "Grenze Flurst\xfc" "ck\r");  // Windows-1252 on disk
  EXPECT_EQ(lines[17], "TRUE\r");
  EXPECT_EQ(lines[18], "2,5\r");
  EXPECT_EQ(lines[301 + 3 * 15], "Strichpunkt\r");
  EXPECT_EQ(lines[301 + 3 * 15 + 1], "7,5\r");

  // Puts the defaults back, so the values checked next must have come from the file.
  LoadLinePatterns();
  EXPECT_TRUE(ReadLinePatternFile(path));
  EXPECT_EQ(LinePatternNames[2], "Grenze Flurstück");
  EXPECT_EQ(gComplexPatterns[2].FixedSectionLength, 1);
  EXPECT_EQ(gComplexPatterns[2].SectionLength, 2.5f);
  EXPECT_EQ(SectionCodes[1][0], 33);
  EXPECT_EQ(SectionCodes[1][11], 200);
  EXPECT_EQ(LinePatternNames[24], "Strichpunkt");
  ExpectDashes(15, {3, 1.5, 0.5, 2.5, 0}, 4, 7.5);
}

// A file written under one locale reads under the other, both ways.
TEST_F(LineStyles, PatternFilesReadWithEitherDecimalSeparator) {
  for (const auto& [written, read] : {std::pair{',', '.'}, std::pair{'.', ','}}) {
    SCOPED_TRACE(std::string(1, written) + " read with " + std::string(1, read));
    platform::SetDecimalSeparator(written);
    gComplexPatterns[3].SectionLength = 2.5f;
    gDashTable[15].TotalLength = 12.75;
    gDashTable[15].Dashes[2] = 0.125;
    ASSERT_TRUE(WriteLinePatternFile(folder_ + "locale.tlm"));
    // Cleared between writing and reading, because a number that cannot be read keeps the old
    // value and would look like a success.
    gComplexPatterns[3].SectionLength = 0;
    gDashTable[15].TotalLength = 0;
    gDashTable[15].Dashes[2] = 0;
    platform::SetDecimalSeparator(read);
    EXPECT_TRUE(ReadLinePatternFile(folder_ + "locale.tlm"));
    EXPECT_FLOAT_EQ(gComplexPatterns[3].SectionLength, 2.5f);
    EXPECT_DOUBLE_EQ(gDashTable[15].TotalLength, 12.75);
    EXPECT_DOUBLE_EQ(gDashTable[15].Dashes[2], 0.125);
  }
}

TEST_F(LineStyles, PatternFileFlagsAndFaultyLines) {
  // Builds the 15 lines of one complex pattern: name, flag, length and twelve section codes, of
  // which only the first varies.
  auto complex = [](const std::string& name, const std::string& flag, const std::string& length,
                    const std::string& firstCode) {
    std::string s = name + "\r\n" + flag + "\r\n" + length + "\r\n" + firstCode + "\r\n";
    for (int i = 1; i < 12; ++i) s += "0\r\n";
    return s;
  };
  LoadLinePatterns();
  // "FALSE" in any case gives 0, any other word 1; a length that is no
  // number keeps the length; a section that is no whole number ends it all.
  WriteFile("a.tlm", "TLM\r\n" + complex("Eins", "false", "3", "4") + complex("Zwei", "Falsch", "x", "260") +
                         complex("Drei", "FALSE", "2", "1.5") + complex("Vier", "FALSE", "2", "1"));
  // The bad code "1.5" in the third pattern ends the reading, but the result is still true. What
  // was read before it stays, including that pattern's name and length, and the fourth pattern
  // keeps its default name.
  EXPECT_TRUE(ReadLinePatternFile(folder_ + "a.tlm"));
  EXPECT_EQ(gComplexPatterns[1].FixedSectionLength, 0);
  EXPECT_EQ(gComplexPatterns[1].SectionLength, 3.0f);
  EXPECT_EQ(SectionCodes[0][0], 4);
  // "Falsch" is not the word FALSE, so it counts as true.
  EXPECT_EQ(gComplexPatterns[2].FixedSectionLength, 1);
  EXPECT_EQ(gComplexPatterns[2].SectionLength, 1.0f);
  EXPECT_EQ(SectionCodes[1][0], 4);  // low byte of 260
  EXPECT_EQ(LinePatternNames[3], "Drei");
  EXPECT_EQ(gComplexPatterns[3].SectionLength, 2.0f);
  EXPECT_EQ(LinePatternNames[4], "Komplexes Muster 4");

  // A first line other than "TLM" refuses the file, with the same result as a file that does not
  // exist.
  WriteFile("b.tlm", "TLN\r\nEins\r\n");
  EXPECT_FALSE(ReadLinePatternFile(folder_ + "b.tlm"));
  EXPECT_FALSE(ReadLinePatternFile(folder_ + "fehlt.tlm"));
  EXPECT_EQ(LinePatternNames[1], "Eins");
}

TEST_F(LineStyles, StandardPatternFileIsReadAtStart) {
  LoadLinePatterns();
  LinePatternNames[21] = "Aus standard.tlm";
  // Simple patterns have names 21 to 40 and dash entries 12 to 31, so entry 12 belongs to the name
  // changed above.
  gDashTable[12].Dashes[0] = 5;
  ASSERT_TRUE(WriteLinePatternFile(folder_ + "standard.tlm"));
  // Sets the defaults first and then reads "standard.tlm" over them, so the changed values come
  // back only through the file.
  LoadLinePatterns();
  EXPECT_EQ(LinePatternNames[21], "Aus standard.tlm");
  EXPECT_EQ(gDashTable[12].Dashes[0], 5);
}

TEST_F(LineStyles, ShippedStandardFileHoldsTheDefaults) {
  LoadLinePatterns();
  const std::string written = folder_ + "defaults.tlm";
  ASSERT_TRUE(WriteLinePatternFile(written));
  // Finds the source tree by cutting this file's path at the last "/tests/", so the path the
  // compiler was given must contain that folder.
  const std::string shipped =
      std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/tests/")) + "/resources/data/standard.tlm";
  QFile a(QString::fromStdString(written)), b(QString::fromStdString(shipped));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << shipped;
  // Compared byte by byte, so a change to a built-in default or to the file format needs a new
  // "standard.tlm" as well.
  EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(LineStyleLists, ItemsMapToStyles) {
  // The list leaves out the styles between its two blocks: items 0 to 30 are styles 1 to 31 (item
  // + 1), items 31 to 50 are styles 71 to 90 (item + 40). A style outside both blocks maps to -1.
  struct Case { int item; int style; } cases[] = {{0, 1}, {10, 11}, {11, 12}, {30, 31}, {31, 71}, {50, 90}};
  for (const Case& c : cases) {
    EXPECT_EQ(LineStyleOfListItem(c.item), c.style) << c.item;
    EXPECT_EQ(ListItemOfLineStyle(c.style), c.item) << c.style;
  }
  for (int style : {0, 32, 50, 70, 91, 124}) EXPECT_EQ(ListItemOfLineStyle(style), -1) << style;
}

}  // namespace
