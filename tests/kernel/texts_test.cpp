// Program texts: joined as the callers join them, unknown ids, per-drawing reset.
#include <gtest/gtest.h>

#include "kernel/texts.h"
#include "resources/stringtable.h"

// Compares the German program texts with their exact wording, both as single globals and joined
// the way a question is put together. LoadSystemTexts fills the globals and so runs before they
// are read. The parts carry their own blanks, so joining adds none.
TEST(ProgramTexts, JoinedQuestionsReadAsOneSentence) {
  LoadSystemTexts();
  EXPECT_EQ(gMsgAskDeleteStart + gMsgCurrentSubLayer + gMsgAskDeleteEnd,
            "Wollen Sie die aktuelle Unterebene wirklich löschen?");
  EXPECT_EQ(gMsgAskDeleteStart + gMsgCurrentLayer + gMsgAskDeleteEnd,
            "Wollen Sie die aktuelle Ebene wirklich löschen?");
  EXPECT_EQ(gMsgPrintPagesStart + "3" + gMsgPrintPagesEnd,
            "Kelvora wird jetzt 3 Seiten drucken. Wollen Sie das wirklich?");
}

TEST(ProgramTexts, BlanksAndUmlautsStayAsTheyStand) {
  LoadSystemTexts();
  EXPECT_EQ(gStatusMultiCopyLinear, "  Mehrfachkopie Linear");
  EXPECT_EQ(gStatusOpening, "  Zeichnung öffnen... ");
  EXPECT_EQ(gLabelObjectsSuffix, " Objekte");
  EXPECT_EQ(gLabelLayerPrefix + "3", "Ebene 3");
  EXPECT_EQ(gMsgFileMissing, "Eine angegebene Datei existiert nicht oder ein Pfad ist fehlerhaft.");
}

// The two missing ids give an empty string instead of an error; 65000 shows that the lookup does
// find an id that exists.
TEST(ProgramTexts, UnknownIdGivesEmptyText) {
  EXPECT_EQ(LoadStringById(12345), "");
  EXPECT_EQ(LoadStringById(60002), "");
  EXPECT_EQ(LoadStringById(65000), "Entf");
}

TEST(ProgramTexts, WindowTitles) {
  LoadSystemTexts();
  EXPECT_EQ(gTitleProgram, "Kelvora");
  EXPECT_EQ(gTitleUntitled, "Kelvora - <Neue Zeichnung>");
}

TEST(ProgramTexts, ResetDrawingGlobalsRestoresFirstPatternOnly) {
  // Filling with 9 first makes untouched bytes visible: the reset rewrites only the first six
  // bytes of row 0.
  for (auto& row : gSimpleLinePatternDashes)
    for (auto& b : row) b = 9;
  ResetDrawingGlobals();
  const uint8_t expected[12] = {26, 2, 26, 2, 26, 2, 9, 9, 9, 9, 9, 9};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(gSimpleLinePatternDashes[0][i], expected[i]) << i;
  EXPECT_EQ(gSimpleLinePatternDashes[1][0], 9);
}
