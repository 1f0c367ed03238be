// Windows-1252 <-> UTF-8 at the file boundary, short strings, case folding.
#include <gtest/gtest.h>

#include "platform/codepage.h"

using namespace platform;

TEST(Codepage, UmlautsAndEuroSurviveTheRoundTrip) {
  const std::string text = "Größe €";
  const std::string bytes = Utf8ToCp1252(text);
  EXPECT_EQ(bytes, std::string("Gr\xF6\xDF" "e \x80"));
  EXPECT_EQ(Cp1252ToUtf8(bytes), text);
  // ASCII throughout, and a text whose first byte is already high.
  EXPECT_EQ(Cp1252ToUtf8("Wand 12"), "Wand 12");
  EXPECT_EQ(Cp1252ToUtf8("\xC4rmel"), "Ärmel");
  EXPECT_EQ(Cp1252ToUtf8(""), "");
}

TEST(Codepage, EveryByteRoundTripsAndTheHighRangeMapsAsTheCodePageSays) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  const struct { unsigned char byte; char32_t cp; } cases[] = {
      {0x80, 0x20AC}, {0x81, 0x0081}, {0x84, 0x201E}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
      {0x90, 0x0090}, {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178},
      {0xA0, 0x00A0}, {0xC4, 0x00C4}, {0xFF, 0x00FF}};
  for (const auto& c : cases) EXPECT_EQ(Cp1252ToCodePoint(c.byte), c.cp) << int(c.byte);
}

TEST(Codepage, WhatTheCodePageLacksBecomesQuestionMark) {
  // Greek alpha, a CJK character, an emoji, and malformed UTF-8 (lone
  // continuation byte, cut-off sequence, overlong slash).
  EXPECT_EQ(Utf8ToCp1252("a\xCE\xB1" "b\xE4\xB8\xAD" "c\xF0\x9F\x98\x80" "d"), "a?b?c?d");
  EXPECT_EQ(Utf8ToCp1252("x\x80y\xE2\x82"), "x?y??");
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");
}

TEST(Codepage, ShortStringIsCutTo255BytesAfterConversion) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "ä";  // 600 bytes of UTF-8, 300 of 1252
  const std::string s = Utf8ToShortString(text);
  ASSERT_EQ(s.size(), 255u);
  EXPECT_EQ(s, std::string(255, '\xE4'));
  EXPECT_EQ(Utf8ToShortString("kurz"), "kurz");
}

TEST(Codepage, CaseFoldingCoversUmlautsAndTheHighRange) {
  EXPECT_TRUE(SameTextNoCase("GRÖSSE Äpfel Übung", "grösse äpfel übung"));
  EXPECT_TRUE(SameTextNoCase("ŠŒŽŸ", "šœžÿ"));
  EXPECT_FALSE(SameTextNoCase("Maß", "Mass"));
  EXPECT_FALSE(SameTextNoCase("a×", "a÷"));  // × and ÷ are no letters
  EXPECT_EQ(FoldCase("Straße ÄÖÜ"), "straße äöü");
}

TEST(Codepage, TextsInAFontsCharacterSetAreDecodedByItsCodePage) {
  const struct {
    int charset;
    std::string bytes, text;
  } cases[] = {
      {0, "Gr\xF6\xDF" "e", "Größe"},            // ANSI
      {128, "\x93\xFA\x96\x7B", "日本"},          // Shift-JIS
      {204, "\xCC\xE8\xF0", "Мир"},              // Russian
      {238, "\x8A\xE8", "Šč"},                   // Central European
      {161, "\xE1\xE2", "αβ"},                   // Greek
      {136, "\xA4\xA4", "中"},                    // Big5
      {128, "ab\x81", "ab?"},                    // a lead byte cut off at the end
      {2, "\xE4", "ä"},                          // symbols read as Windows-1252
      {77, "Gr\x9A\xA7" "e", "Größe"},            // Mac Roman
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodePageToUtf8(c.bytes, CodePageOfCharset(c.charset)), c.text) << c.charset;
}

// A text file from an editor: UTF-8 when its bytes are valid UTF-8, else the
// Windows code page; and whether the code page can hold a text.
TEST(Codepage, TextBytesAreUtf8WhenValidElseWindows1252) {
  const struct {
    std::string bytes, utf8;
  } cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", "Grüße"},             // UTF-8
      {"Gr\xFC\xDF" "e \x80", "Grüße €"},              // Windows-1252
      {"\xC3\xBC und \xFC", "Ã¼ und ü"},               // one bad byte: all of it is 1252
      {"Ende \xC3", "Ende Ã"},                          // a character cut off at the end
      {"\xED\xA0\x80", "í\xC2\xA0€"},                   // a surrogate is no UTF-8
      {"Wand 12", "Wand 12"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8OrCp1252ToUtf8(c.bytes), c.utf8) << c.bytes;
  EXPECT_TRUE(FitsCp1252("Grüße € Œ"));
  EXPECT_TRUE(FitsCp1252(""));
  EXPECT_FALSE(FitsCp1252("Grüße → Ω"));
  EXPECT_FALSE(FitsCp1252("bad \xFF"));
}
