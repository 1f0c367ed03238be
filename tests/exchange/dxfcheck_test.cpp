// The look over a DXF text before dxflib reads it: the file is read a piece
// at a time and must judge exactly as the look over the whole text.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

#include "exchange/dxfcheck.h"

namespace {

std::string Entities(int lines) {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int k = 0; k < lines; ++k)
    s += "0\nLINE\n8\nA\n10\n" + std::to_string(k) + ".25\n20\n0.5\n11\n1\n21\n2\n";
  return s;
}

TEST(DxfCheckTest, TheFileIsJudgedAsTheWholeText) {
  // Over a megabyte, so that lines are cut between the pieces read.
  const std::string big = Entities(40000);
  struct Case {
    const char* name;
    std::string text;
    bool sound;
    const char* why;
  } cases[] = {
      {"sound", big + "0\nENDSEC\n0\nEOF\n", true, ""},
      {"sound without a last line end", big + "0\nENDSEC\n0\n  EOF  ", true, ""},
      {"cut off", big + "0\nENDSEC\n", false, "unvollständig"},
      {"EOF spread over lines", big + "0\nE\nOF\n", false, "unvollständig"},
      {"impossible count, then the end", big + "0\nLWPOLYLINE\n90\n99999999\n0\nEOF\n", false,
       "unmögliche Anzahl"},
      {"impossible count in a file cut off", big + "0\nLWPOLYLINE\n90\n99999999\n", false,
       "unvollständig"},
      // The same codes hold flags and colours in other entities.
      {"a viewport's status flags", big + "0\nVIEWPORT\n90\n819232\n0\nENDSEC\n0\nEOF\n", true, ""},
      {"a multileader's colours", big + "0\nMULTILEADER\n90\n-1056964608\n91\n-1023410177\n0\nEOF\n",
       true, ""},
      {"a DOS end of file and padding after the end", big + "0\nEOF\n\x1A" + std::string(9, '\0'), true, ""},
      {"a NUL byte late in the file", big + std::string("1\n\0\n0\nEOF\n", 10), false,
       "keine Textdatei"},
      {"count outside the geometry", "0\nSECTION\n2\nHEADER\n90\n99999999\n0\nEOF\n", true, ""},
      {"empty", "", false, "unvollständig"},
  };
  // A folder of this run's own: test programs running at the same time (other
  // work trees) must not write one another's file.
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("kelvora_dxfcheck.dxf").toStdString();
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.text;
    std::string whyText, whyFile;
    bool readable = false;
    EXPECT_EQ(DxfTextIsSound(c.text, whyText), c.sound) << c.name;
    EXPECT_EQ(DxfFileIsSound(path, whyFile, readable), c.sound) << c.name;
    EXPECT_TRUE(readable) << c.name;
    if (!c.sound) {
      EXPECT_EQ(whyText, c.why) << c.name;
      EXPECT_EQ(whyFile, c.why) << c.name;
    }
  }
  std::remove(path.c_str());
  std::string why;
  bool readable = true;
  EXPECT_FALSE(DxfFileIsSound(path, why, readable));
  EXPECT_FALSE(readable);
}

// A group code that is no number is where the pairs of code and value went
// out of step: the file is sound up to the entry it falls in.
TEST(DxfCheckTest, ShiftedGroupsAreFoundAtTheEntryTheyBreak) {
  const std::string head = "0\nSECTION\n2\nENTITIES\n";
  const std::string line = "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n";
  const std::string end = "0\nENDSEC\n0\nEOF\n";
  struct Case {
    const char* name;
    std::string text;
    long line;
    std::size_t keep;
    long entities;  // read before the damage
  } cases[] = {
      {"sound", head + line + end, 0, 0, 1},
      {"a byte order mark and blank lines after the end",
       "\xEF\xBB\xBF" + head + line + end + "\n\n", 0, 0, 1},
      {"a value where a code belongs", head + line + "0\nLINE\n8\n0\nX\n1\n" + end, 21,
       head.size() + line.size(), 2},
      {"a code out of range", head + "0\nLINE\n1072\n0\n" + end, 7, head.size(), 1},
  };
  for (const Case& c : cases) {
    std::string why;
    DxfDamage damage;
    EXPECT_TRUE(DxfTextIsSound(c.text, why, &damage)) << c.name << ": " << why;
    EXPECT_EQ(damage.line, c.line) << c.name;
    EXPECT_EQ(damage.keep, c.keep) << c.name;
    EXPECT_EQ(damage.kinds.at("LINE"), c.entities) << c.name;
    // A caller that cannot read a part is told it is damaged.
    EXPECT_EQ(DxfTextIsSound(c.text, why), c.line == 0) << c.name;
    if (c.line > 0) {
      EXPECT_EQ(why, "fehlerhafter Gruppencode in Zeile " + std::to_string(c.line)) << c.name;
    }
  }
}

}  // namespace
