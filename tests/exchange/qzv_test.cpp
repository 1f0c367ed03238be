// The QZV exchange format: values, the round trip over every kind, the
// scopes, the header and layer block, and damaged files.
#include <map>
#include <random>

#include "exchange_fixture.h"
#include "tests/support/faultydisk.h"

namespace {

class QzvTest : public ExchangeTest {
 protected:
  // A QZV file of an A3 sheet with one layer, the nine dimension switches of
  // the header ('1' on) and the data records (with their "Z").
  static std::string QzvText(const std::string& records,
                             const std::string& switches = "000000000") {
    std::string f =
        "QZ\r\nV 2.00\r\nBlattformat\r\n420\r\n297\r\nStifte\r\n0\r\nPlanteile\r\n1\r\n"
        "A\r\n-1\r\n0\r\n1\r\n1\r\nS1\r\n-1\r\n\r\n\r\n1\r\n1\r\nBemassung\r\n1\r\n1\r\n";
    for (int k = 0; k < 9; ++k) {
      f += switches[static_cast<std::size_t>(k)] == '1' ? "-1\r\n" : "0\r\n";
      if (k == 2) f += "100\r\n";  // the drawing scale
    }
    return f + "***Daten***\r\n" + records;
  }
  // The records after "***Daten***": a state record with its value ("C 255"),
  // an object record by its tag.
  static std::vector<std::string> Records(const std::vector<std::string>& lines) {
    const std::map<std::string, int> objectLines = {
        {"L", 4}, {"M", 22}, {"G", 5}, {"Y", 0}, {"Z", 0}};
    std::vector<std::string> out;
    auto k = std::find(lines.begin(), lines.end(), "***Daten***");
    if (k == lines.end()) return out;
    for (++k; k != lines.end(); ++k) {
      if (*k == "C" || *k == "E" || *k == "H" || *k == "P" || *k == "S") {
        out.push_back(*k + " " + *(k + 1));
        ++k;
      } else if (auto n = objectLines.find(*k); n != objectLines.end()) {
        out.push_back(*k);
        k += n->second;
      } else {
        ADD_FAILURE() << "no record " << *k;
        break;
      }
    }
    return out;
  }
  // A drawing with every kind the format carries, on two layers.
  void BuildEveryKind() {
    gLayerNames[2] = "Ebene 2";
    gSubLayerNames[2][1] = "U1";
    gSubLayerNames[2][2] = "U2";
    gSubLayerShown[2][2] = 1;
    gCurrentColour = 255;
    gCurrentPen = 3;
    gCurrentLineStyle = 2;
    Line(4900, 4950, 5000, 5000);
    AddWallLine(gCurrentColour, 4900, 4960, 5000, 4960);
    Stamp();
    AddWallOutlineLine(gCurrentColour, 4900, 4970, 5000, 4970);
    Stamp();
    gCurrentLayer = 2;
    gCurrentSubLayer = 2;
    gCurrentPen = 5;
    AddArc(gCurrentColour, 4950, 5000, 20, 10, 30, 200, 15);
    Stamp();
    gCurrentLineStyle = -1;
    AddArc(0x00FF00, 4990, 5010, 8, 8, 0, 360, 0);
    const int32_t filledArc = Stamp();
    SetTransparency(filledArc, 64);
    SetFillColour(filledArc, 0x123456);
    gCurrentLineStyle = 1;
    Polygon({4860, 4900, 4880, 4900, 4880, 4920});
    gCurrentLineStyle = 3;
    Polygon({4870, 5050, 4890, 5070, 4910, 5050}, true);
    gCurrentLineStyle = -1;
    const int32_t hatched = Polygon({4900, 4900, 4940, 4900, 4940, 4930, 4900, 4900});
    SetHatchName(hatched, "ANSI31");
    SetHatchAngle(hatched, 45);
    SetOutlineFlag(hatched, 1);
    SetFillColour(hatched, 0xABCDEF);
    AddBezier(gCurrentColour, 4950, 5050, 4960, 5040, 4970, 5060, 4980, 5050);
    Stamp();
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gCurrentColour = 0xFF0000;
    gDimValueText = "12,5";
    CurrentDimensionSettings.FontName = "Courier New";
    CurrentDimensionSettings.Terminator = 2;
    CurrentDimensionSettings.TextHeight = 4.5f;
    EXPECT_TRUE(AddDimension(1, gCurrentColour, 4900, 5080, 4960, 5080, 4900, 5090, 4960, 5090, 4930, 5095));
    Stamp();
    gDimValueText.clear();
    gFlowTextLines[1] = "Erste Zeile";
    gFlowTextStyles[1] = std::string(11, '1');
    gFlowTextLines[2] = "Größe";
    gFlowTextStyles[2] = "00000";
    EXPECT_TRUE(AddFlowText("Arial", 2, 5000, 5100, 60, 5, 30, 1, gCurrentColour, 0, 0, 0, 0, 100));
    Stamp();
    gNewGroupName = "Mauerlinien";
    AddGroupBegin();
    const int32_t group = Stamp();
    tgruppendaten& g = gGroupPool[gRecordIndex[static_cast<std::size_t>(group)]];
    g.X1 = 5050, g.Y1 = 4950, g.X2 = 5100, g.Y2 = 4990;
    Line(5050, 4950, 5100, 4990);
    AddGroupEnd();
    Stamp();
  }
};

TEST_F(QzvTest, ValueHelpers) {
  EXPECT_EQ(BoolToQzvText(true), "-1");
  EXPECT_EQ(BoolToQzvText(false), "0");
  EXPECT_TRUE(QzvTextToBool("-1"));
  EXPECT_TRUE(QzvTextToBool("5"));
  EXPECT_FALSE(QzvTextToBool("0"));
  EXPECT_THROW(QzvTextToBool("ja"), std::invalid_argument);
  EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("1,25"), 1.25);
  EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("1.25"), 1.25);
  EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(""), 0.0);
  EXPECT_THROW(StrToFloatAnySeparator("1.234,5"), std::invalid_argument);
  EXPECT_THROW(StrToFloatAnySeparator("1,234,5"), std::invalid_argument);
  EXPECT_THROW(StrToFloatAnySeparator("x"), std::invalid_argument);
  EXPECT_EQ(QzvRealText(0.1), "0.1");
  EXPECT_EQ(QzvRealText(100.0), "100");
  EXPECT_EQ(QzvRealText(-2.5), "-2.5");
  EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(QzvRealText(1.0 / 3.0)), CNumber("0.333333333333333"));
}

TEST_F(QzvTest, RoundTripKeepsEveryKindAndAttribute) {
  BuildEveryKind();
  const std::vector<std::string> before = Describe();
  ASSERT_TRUE(WriteQzvTextFile(Path("all.qzv")));
  ClearForOpen();
  ImportQzv(Path("all.qzv"), false);
  ASSERT_EQ(gLoadFailed, 0) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
  const std::vector<std::string> after = Describe();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(after[k], before[k]) << "object " << k + 1;
  EXPECT_EQ(gLayerNames[2], "Ebene 2");
  EXPECT_EQ(gSubLayerNames[2][2], "U2");
  EXPECT_EQ(gSubLayerShown[2][2], 1);
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(QzvTest, SingleLineTextBecomesOneLineFlowText) {
  EXPECT_TRUE(AddText("Hallo", "Arial", 4900, 4950, 3.5f, 1.0f, 90.0f, 1, 0, 0, 0, 0, 0, 0));
  Stamp();
  ASSERT_TRUE(WriteQzvTextFile(Path("t.qzv")));
  ClearForOpen();
  ImportQzv(Path("t.qzv"), false);
  ASSERT_EQ(Describe().size(), 1u);
  EXPECT_EQ(Describe()[0], "17 L1/1 c0 4900.000000,4950.000000 Arial fh3.5 w0 a90 al4 n1 'Hallo'/00000");
}

TEST_F(QzvTest, ScopesWriteOnlyTheirObjectsAndNoLayerRecord) {
  BuildEveryKind();
  gCurrentLayer = 2;
  gCurrentSubLayer = 2;
  struct Case {
    TQzvScope scope;
    std::size_t objects;
  } cases[] = {{TQzvScope::ActiveLayer, 6}, {TQzvScope::ActiveSubLayer, 6}};
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteQzvTextFile(Path("s.qzv"), c.scope));
    const auto lines = QzvLines(Path("s.qzv"));
    const auto data = std::find(lines.begin(), lines.end(), "***Daten***");
    ASSERT_NE(data, lines.end());
    EXPECT_EQ(std::count(data, lines.end(), "H"), 0);
    int objects = 0;
    for (auto it = data + 1; it != lines.end(); ++it)
      if (it->size() == 1 && std::string("LBbFfAKMD").find((*it)[0]) != std::string::npos) ++objects;
    EXPECT_GE(objects, 1);
  }
  // Read back into a fresh drawing: every object lies on the file's one layer.
  ASSERT_TRUE(WriteQzvTextFile(Path("s.qzv"), TQzvScope::ActiveLayer));
  ClearForOpen();
  ImportQzv(Path("s.qzv"), false);
  ASSERT_EQ(gLoadFailed, 0);
  EXPECT_EQ(gLayerNames[1], "Ebene 2");
  int onLayer1 = 0, total = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    ++total;
    if (GetLayer(i) == 1) ++onLayer1;
  }
  EXPECT_EQ(total, 6);
  EXPECT_EQ(onLayer1, total) << "objects before the first H go to the file's active layer";
}

TEST_F(QzvTest, ImageRecordCarriesOppositeCorners) {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(AddRasterImage(img, 0, 4900, 4950, 4940, 4950, 4900, 4980));
  Stamp();
  const auto before = Describe();
  ASSERT_TRUE(WriteQzvTextFile(Path("img.qzv")));
  const auto lines = QzvLines(Path("img.qzv"));
  const auto i = std::find(lines.begin(), lines.end(), "I");
  ASSERT_NE(i, lines.end());
  EXPECT_EQ(*(i + 1), "48");   // 4900 - 4852
  EXPECT_EQ(*(i + 2), "55");   // 4950 - 4895
  EXPECT_EQ(*(i + 3), "88");   // the opposite corner
  EXPECT_EQ(*(i + 4), "85");
  EXPECT_EQ(*(i + 5), Path("img") + "qzv_0.png");  // the name without ".qzv"
  ClearForOpen();
  ImportQzv(Path("img.qzv"), false);
  EXPECT_EQ(Describe(), before);
}

// A picture that cannot be written beside the export is reported, in the
// program's own format as in DXF; the rest of the drawing is exported.
TEST_F(QzvTest, APictureThatCannotBeWrittenIsReported) {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(AddRasterImage(img, 0, 4900, 4950, 4940, 4950, 4900, 4980));
  Stamp();
  ASSERT_TRUE(AddLine(0, 4900, 4900, 4950, 4950));
  Stamp();
  for (const uint8_t dxf : {0, 1}) {
    gDxfExportMode = dxf;
    messages.Clear();
    {
      FaultyDisk disk;
      disk.refusedFolder = Path(".imgqzv_");  // the pictures' new files, not the export's
      EXPECT_TRUE(WriteQzvTextFile(Path("img.qzv"))) << int(dxf);
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Fehler beim Exportieren von Bildern aufgetreten!"})
        << int(dxf);
    EXPECT_FALSE(std::filesystem::exists(Path("imgqzv_0.png"))) << int(dxf);
    const auto lines = QzvLines(Path("img.qzv"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "I"), 0) << int(dxf);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "L"), 1) << int(dxf);
  }
  gDxfExportMode = 0;
}

TEST_F(QzvTest, HeaderLayerBlockAndStateRecords) {
  Line(4900, 4950, 5000, 5000);
  Line(4910, 4950, 5000, 5000);
  ASSERT_TRUE(WriteQzvTextFile(Path("h.qzv")));
  const auto lines = QzvLines(Path("h.qzv"));
  ASSERT_GE(lines.size(), 40u);
  EXPECT_EQ(lines[0], "QZ");
  EXPECT_EQ(lines[1], "V 2.00");
  EXPECT_EQ(lines[3], "297");
  EXPECT_EQ(lines[6], "24");
  EXPECT_EQ(lines[7], "0.1");  // pen 1: 1000 / 10000
  EXPECT_EQ(lines.back(), "Z");
  const auto data = std::find(lines.begin(), lines.end(), "***Daten***");
  for (const char* tag : {"C", "E", "H", "P", "S"}) EXPECT_EQ(std::count(data, lines.end(), tag), 1) << tag;
  EXPECT_EQ(std::count(data, lines.end(), "L"), 2);
  EXPECT_NE(Slurp(Path("h.qzv")).find("\r\n"), std::string::npos);
}

TEST_F(QzvTest, HatchAngleRecordsAndAlphaFillLine) {
  gCurrentLineStyle = -1;
  for (float angle : {45.0f, 0.3f}) {
    const int32_t p = Polygon({4900, 4900, 4940, 4900, 4940, 4930, 4900, 4900});
    SetHatchName(p, "H");
    SetHatchAngle(p, angle);
  }
  gCurrentLineStyle = 1;
  ASSERT_TRUE(WriteQzvTextFile(Path("a.qzv")));
  const auto lines = QzvLines(Path("a.qzv"));
  std::vector<std::string> angles;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k)
    if (lines[k] == "C" && lines[k + 1][0] == '-') angles.push_back(lines[k + 1]);
  EXPECT_EQ(angles, (std::vector<std::string>{"-45", "-360"}));
  // "Alpha" with a letter gives neither hatch nor transparency; with 200, transparency only.
  std::string file = Slurp(Path("a.qzv"));
  ClearForOpen();
  const std::size_t f = file.find("\r\nf\r\n");
  ASSERT_NE(f, std::string::npos);
  const std::size_t h = file.find("\r\nH\r\n0\r\n", f);
  ASSERT_NE(h, std::string::npos);
  file.replace(h, 5, "\r\nAlpha200\r\n");
  const std::size_t h2 = file.find("\r\nH\r\n0\r\n", h);
  ASSERT_NE(h2, std::string::npos);
  file.replace(h2, 5, "\r\nAlphaX\r\n");
  Spit(Path("b.qzv"), file);
  ImportQzv(Path("b.qzv"), false);
  ASSERT_EQ(gLoadFailed, 0);
  ASSERT_EQ(gObjectCount, 2);
  EXPECT_EQ(GetTransparency(1), 200);
  EXPECT_EQ(GetTransparency(2), 0);
  std::string hatch = "x";
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "");
  EXPECT_EQ(gPolygonPool[gRecordIndex[2]].Fill.HatchAngle, 0.0f) << "C -360 after C -45";
  EXPECT_EQ(gPolygonPool[gRecordIndex[1]].Fill.HatchAngle, 45.0f);
  EXPECT_EQ(gCurrentLineStyle, 1) << "the current style is restored";
}

TEST_F(QzvTest, DamagedFilesLeaveTheDrawingAsItWas) {
  BuildEveryKind();
  ASSERT_TRUE(WriteQzvTextFile(Path("good.qzv")));
  const std::string good = Slurp(Path("good.qzv"));
  const auto before = Describe();
  const std::string layer2 = gLayerNames[2];
  std::mt19937 rng(7);
  std::string random(4000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  std::string binary = good;
  binary[good.size() / 2] = '\0';
  struct Case {
    const char* name;
    std::string data;
  } cases[] = {
      {"cut in the header", good.substr(0, good.find("Planteile"))},
      {"binary", binary},
      {"random", "QZ\r\n" + random},
  };
  for (bool insert : {false, true}) {
    for (const Case& c : cases) {
      messages.Clear();
      Spit(Path("bad.qzv"), c.data);
      ImportQzv(Path("bad.qzv"), insert);
      EXPECT_EQ(gLoadFailed, 1) << c.name;
      ASSERT_EQ(messages.Texts().size(), 1u) << c.name;
      EXPECT_EQ(messages.Texts()[0].rfind(kQzvDamagedText, 0), 0u) << c.name;
      EXPECT_NE(messages.Texts()[0].find(" CodeFeld: "), std::string::npos);
      EXPECT_EQ(Describe(), before) << c.name << (insert ? " insert" : " replace");
      EXPECT_EQ(gLayerNames[2], layer2);
      EXPECT_TRUE(gLayerNames[3].empty()) << c.name;
    }
  }
  // Without the magic line (random bytes, a first byte changed, a file of
  // one byte) nothing is read and the user is told.
  std::string firstByte = good;
  firstByte[0] = 'P';
  for (const std::string& data : {random, firstByte, std::string("Q"), std::string()}) {
    messages.Clear();
    Spit(Path("bad.qzv"), data);
    ImportQzv(Path("bad.qzv"), false);
    EXPECT_EQ(gLoadFailed, 1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kQzvDamagedText});
    EXPECT_EQ(Describe(), before);
  }
}

// The reader takes a file a piece at a time: whatever the piece size, so
// wherever the ends of pieces cut lines (also between CR and LF), a file
// reads as it does in one piece, sound or damaged.
TEST_F(QzvTest, PiecesOfAnySizeReadAsTheWholeFile) {
  BuildEveryKind();
  const std::vector<std::string> built = Describe();
  ASSERT_TRUE(WriteQzvTextFile(Path("all.qzv")));
  const std::string good = Slurp(Path("all.qzv"));
  std::string binary = good;
  binary[good.size() / 2] = '\0';
  const struct {
    const char* name;
    std::string data;
  } files[] = {
      {"sound", good},
      {"no line end after Z", good.substr(0, good.size() - 2)},
      {"truncated", good.substr(0, good.size() / 2)},
      {"binary", binary},
      {"only the magic line", "QZ"},
  };
  struct Result {
    std::vector<std::string> objects, messages;
    std::string layers;
    int failed;
  };
  auto read = [&](const std::string& data, std::size_t piece) {
    Spit(Path("p.qzv"), data);
    ClearForOpen();
    messages.Clear();
    gQzvReadPiece = piece;
    ImportQzv(Path("p.qzv"), false);
    gQzvReadPiece = std::size_t{1} << 20;
    Result r{Describe(), messages.Texts(), "", gLoadFailed};
    for (int l = 1; l <= 3; ++l) r.layers += gLayerNames[l] + "|" + gSubLayerNames[l][1] + "|" + gSubLayerNames[l][2] + ";";
    return r;
  };
  for (const auto& f : files) {
    const Result whole = read(f.data, f.data.size() + 1);
    if (f.data == good) {
      ASSERT_EQ(whole.failed, 0);
      ASSERT_EQ(whole.objects, built);
    }
    for (std::size_t piece : {1, 2, 3, 7, 64}) {
      const Result r = read(f.data, piece);
      EXPECT_EQ(r.objects, whole.objects) << f.name << ", pieces of " << piece;
      EXPECT_EQ(r.messages, whole.messages) << f.name << ", pieces of " << piece;
      EXPECT_EQ(r.layers, whole.layers) << f.name << ", pieces of " << piece;
      EXPECT_EQ(r.failed, whole.failed) << f.name << ", pieces of " << piece;
    }
  }
}

TEST_F(QzvTest, AMissingFileOrAFolderCannotBeOpened) {
  Line(4900, 4950, 5000, 5000);
  const auto before = Describe();
  for (const std::string& path : {Path("missing.qzv"), Path("")}) {
    messages.Clear();
    ImportQzv(path, false);
    EXPECT_EQ(gLoadFailed, 1) << path;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Datei " + path + " kann nicht geöffnet werden."});
    EXPECT_EQ(Describe(), before) << path;
  }
}

// A file that lost its last lines keeps every record read whole, says once
// how far it was read, and is no failure; a record the end of the file cut
// (also in the middle of its last line) is left out.
TEST_F(QzvTest, AFileWithoutItsEndRecordKeepsWhatWasRead) {
  for (double x : {4900.0, 4910.0, 4920.0}) Line(x, 4950, 5000, 5000.25);
  const std::vector<std::string> all = Describe();
  ASSERT_TRUE(WriteQzvTextFile(Path("z.qzv")));
  const std::string good = Slurp(Path("z.qzv"));
  const std::string noEnd = good.substr(0, good.size() - 3);  // without "Z\r\n"
  const std::size_t lastValue = noEnd.rfind("105.25\r\n");    // 5000.25 less the sheet's top
  ASSERT_NE(lastValue, std::string::npos);
  auto lineCount = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  const struct {
    const char* name;
    std::string data;
    std::size_t objects;
    long readTo;
  } cases[] = {
      {"only the end record lost", noEnd, 3, lineCount(noEnd)},
      {"the last line lost", noEnd.substr(0, lastValue), 2, lineCount(noEnd) - 5},
      {"the last line cut", noEnd.substr(0, lastValue + 3), 2, lineCount(noEnd) - 5},
      {"the last line end lost", noEnd.substr(0, noEnd.size() - 2), 2, lineCount(noEnd) - 5},
  };
  for (bool insert : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (insert ? ", added" : ", opened"));
      Spit(Path("cut.qzv"), c.data);
      ClearForOpen();
      messages.Clear();
      ImportQzv(Path("cut.qzv"), insert);
      EXPECT_EQ(gLoadFailed, 0);
      EXPECT_EQ(messages.Texts(),
                std::vector<std::string>{"Die Datei ist unvollständig; gelesen wurde bis Zeile " +
                                         std::to_string(c.readTo) + "."});
      const std::vector<std::string> read = Describe();
      ASSERT_EQ(read.size(), c.objects);
      if (!insert) {
        for (std::size_t k = 0; k < read.size(); ++k) EXPECT_EQ(read[k], all[k]);
      }
    }
  }
}

// A damaged file keeps what it read whole and says so: a damaged tag whose
// record is then skipped line by line, a damaged line that reads as the end
// record, and a group left open at the end.
TEST_F(QzvTest, ADamagedFileSaysSoAndKeepsWhatWasRead) {
  const std::string line = "L\r\n10\r\n10\r\n20\r\n20\r\n";
  const struct {
    const char* name;
    std::string records;
    std::size_t objects;
    std::string damage;
  } cases[] = {
      {"whole", line + line + "Z\r\n", 2, ""},
      {"damaged tag", line + "\xcc\r\n10\r\n10\r\n20\r\n20\r\n" + line + "Z\r\n", 2,
       "5 Zeilen konnten nicht gelesen werden. "},
      {"early end", line + "Z\r\n10\r\n10\r\n20\r\n20\r\n" + line + "Z\r\n", 1,
       "Hinter dem Endezeichen folgen Daten, die nicht gelesen wurden. "},
      {"group left open", "G\r\n0\r\n0\r\n1\r\n1\r\nTür\r\n" + line + "Z\r\n", 3,
       "1 Gruppe ist nicht abgeschlossen. "},
      // The records begin in line 35; the rest of a record left out is read
      // line by line as tags.
      {"a value no number", line + "L\r\n10\r\nzehn\r\n20\r\n20\r\n" + line + "Z\r\n", 2,
       "1 Datensatz wurde ausgelassen, weil ein Wert darin unlesbar ist (zuerst in Zeile 42). "
       "2 Zeilen konnten nicht gelesen werden. "},
      {"two values no number", "C\r\nrot\r\n" + line + "P\r\n1,5\r\n" + line + "Z\r\n", 2,
       "2 Datensätze wurden ausgelassen, weil ein Wert darin unlesbar ist (zuerst in Zeile 36). "},
  };
  for (const auto& c : cases) {
    Spit(Path("d.qzv"), QzvText(c.records));
    ClearForOpen();
    messages.Clear();
    ImportQzv(Path("d.qzv"), false);
    EXPECT_EQ(gLoadFailed, 0) << c.name;
    EXPECT_EQ(Describe().size(), c.objects) << c.name;
    if (c.damage.empty()) {
      EXPECT_TRUE(messages.Texts().empty()) << c.name;
      continue;
    }
    const std::string read = c.objects == 1 ? "Gelesen wurde 1 Objekt."
                                            : "Gelesen wurden " + std::to_string(c.objects) + " Objekte.";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Datei \"" + Path("d.qzv") +
                                                         "\" ist beschädigt: " + c.damage + read})
        << c.name;
  }
}

// A file cut off says how far it was read and what it lost before that.
TEST_F(QzvTest, ACutFileAlsoSaysWhatItLostBeforeItsEnd) {
  const std::string line = "L\r\n10\r\n10\r\n20\r\n20\r\n";
  Spit(Path("d.qzv"), QzvText(line + "L\r\n10\r\nzehn\r\n20\r\n20\r\n" + line));
  ClearForOpen();
  messages.Clear();
  ImportQzv(Path("d.qzv"), false);
  EXPECT_EQ(gLoadFailed, 0);
  EXPECT_EQ(Describe().size(), 2u);
  ASSERT_EQ(messages.Texts().size(), 1u);
  const std::string text = messages.Texts()[0];
  EXPECT_EQ(text.rfind("Die Datei ist unvollständig; gelesen wurde bis Zeile ", 0), 0u) << text;
  EXPECT_NE(text.find("\nDie Datei \"" + Path("d.qzv") +
                      "\" ist beschädigt: 1 Datensatz wurde ausgelassen, weil ein Wert darin unlesbar ist "
                      "(zuerst in Zeile 42). "),
            std::string::npos)
      << text;
}

// A value damaged into no number loses only its own record, opened or
// added: the rest of the file arrives, and the message counts the record
// with its line.
TEST_F(QzvTest, AValueNoNumberLosesOnlyItsRecord) {
  const std::string damaged = KELVORA_SOURCE_DIR "/tests/exchange/data/value-not-number.qzv";
  for (bool insert : {false, true}) {
    ClearForOpen();
    ImportQzv(KELVORA_SOURCE_DIR "/tests/exchange/data/nested-blocks.qzv", insert);
    ASSERT_EQ(gLoadFailed, 0);
    const std::size_t whole = Describe().size();
    ClearForOpen();
    messages.Clear();
    ImportQzv(damaged, insert);
    EXPECT_EQ(gLoadFailed, 0);
    EXPECT_EQ(Describe().size(), whole - 1);
    EXPECT_EQ(
        messages.Texts(),
        std::vector<std::string>{
            "Die Datei \"" + damaged +
            "\" ist beschädigt: 1 Datensatz wurde ausgelassen, weil ein Wert darin unlesbar ist "
            "(zuerst in Zeile 128). 2 Zeilen konnten nicht gelesen werden. Gelesen wurden " +
            std::to_string(whole - 1) + " Objekte."});
  }
  // Read as the converted copy of the user's file, it names that file, not
  // the copy the user never saw.
  ClearForOpen();
  messages.Clear();
  ReadQzvTextFile(damaged, "/home/planer/lageplan.dxf");
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0].rfind("Die Datei \"/home/planer/lageplan.dxf\" ist beschädigt: ", 0), 0u)
      << messages.Texts()[0];
}

// A picture record whose file is of another kind than its name says (an SVG
// named .png, whose <image> names another file) brings no picture: the
// import's one message names the file, and the lines around it arrive.
TEST_F(QzvTest, APictureOfAnotherKindThanItsNameIsNamedAndNotDrawn) {
  const std::string line = "L\r\n10\r\n10\r\n20\r\n20\r\n";
  Spit(Path("bild.qzv"), QzvText(line +
                                 "I\r\n0\r\n0\r\n40\r\n20\r\n" KELVORA_SOURCE_DIR
                                 "/tests/exchange/data/svg-named.png\r\n" +
                                 line + "Z\r\n"));
  for (bool insert : {false, true}) {
    ClearForOpen();
    messages.Clear();
    ImportQzv(Path("bild.qzv"), insert);
    EXPECT_EQ(gLoadFailed, 0);
    const std::vector<std::string> got = Describe();
    EXPECT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
    for (int32_t i = 1; i <= gObjectCount; ++i) EXPECT_NE(GetObjectKind(i), kKindRaster);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Die Datei svg-named.png ist keine PNG-Grafik."});
  }
}

TEST_F(QzvTest, InsertModePutsFileLayersIntoSubLayersOfANewLayer) {
  BuildEveryKind();
  ASSERT_TRUE(WriteQzvTextFile(Path("ins.qzv")));
  const int before = gObjectCount;
  ImportQzv(Path("ins.qzv"), true);
  ASSERT_EQ(gLoadFailed, 0);
  EXPECT_EQ(gLayerNames[3], "ins.qzv");
  EXPECT_EQ(gSubLayerNames[3][1], "Layer 1");
  EXPECT_EQ(gSubLayerNames[3][2], "Layer 2");
  EXPECT_EQ(gObjectCount, 2 * before);
  for (int32_t i = before + 1; i <= gObjectCount; ++i) {
    if (GetObjectKind(i) == kKindGroupEnd) continue;
    EXPECT_EQ(GetLayer(i), 3);
  }
  // The arc of file layer 2 lands on sub-layer 2 of the new layer.
  EXPECT_EQ(GetSubLayer(before + 4), 2);
  EXPECT_EQ(gSheetWidth, 297);
}

TEST_F(QzvTest, MissingFlagLinesAndConverterDimensionLine) {
  std::string f =
      "QZ\r\nV 2.00\r\nBlattformat\r\n420\r\n297\r\nStifte\r\n0\r\nPlanteile\r\n1\r\n"
      "A\r\n-1\r\n0\r\n1\r\n1\r\nS1\r\nS2\r\n\r\n\r\n1\r\n1\r\nBemassung\r\n1\r\n0.0001\r\n0\r\n0\r\n0\r\n0\r\n"
      "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n***Daten***\r\n"
      "M\r\n0\r\n0\r\n50\r\n0\r\n0\r\n10\r\n50\r\n10\r\n1\r\n7\r\nv\r\n0\r\n0\r\nArial\r\n3\r\n2\r\n1\r\n3\r\n1\r\n1\r\n1\r\n"
      "D\r\n1\r\n1\r\n3\r\n20\r\n0\r\nArial\r\n0\r\n1\r\nab\r\n00\r\nZ\r\n";
  Spit(Path("m.qzv"), f);
  gDxfImportMode = 1;
  ClearForOpen();
  ImportQzv(Path("m.qzv"), false);
  gDxfImportMode = 0;
  ASSERT_EQ(gLoadFailed, 0) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
  EXPECT_EQ(gSubLayerNames[1][1], "S1");
  EXPECT_EQ(gSubLayerNames[1][2], "S2");
  EXPECT_EQ(gSubLayerShown[1][1], 1);
  EXPECT_EQ(gSubLayerShown[1][2], 1);
  EXPECT_DOUBLE_EQ(gUnitFactor, 0.001);
  EXPECT_DOUBLE_EQ(gDrawingScale, 100.0);
  const auto d = Describe();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find(" txt0.000000,0.000000 v'v'"), std::string::npos) << d[0];
  EXPECT_NE(d[1].find(" al4 "), std::string::npos) << d[1];
}

}  // namespace

namespace {

TEST_F(QzvTest, LayerBlockGoesOnPastAnUnnamedLayer) {
  gLayerNames[3] = "Dach";
  gSubLayerNames[3][3] = "Ziegel";
  gCurrentLayer = 3;
  gCurrentSubLayer = 3;
  Line(4900, 4950, 5000, 5000);
  ASSERT_TRUE(WriteQzvTextFile(Path("gap.qzv")));
  ClearForOpen();
  ImportQzv(Path("gap.qzv"), false);
  ASSERT_EQ(gLoadFailed, 0);
  EXPECT_EQ(gLayerNames[3], "Dach");
  EXPECT_EQ(gSubLayerNames[3][3], "Ziegel");
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_EQ(GetLayer(1), 3);
  EXPECT_EQ(GetSubLayer(1), 3);
}

}  // namespace

namespace {

// Opened, a file puts the user origin 20 mm inside the new sheet's lower left
// corner; added, the drawing keeps its sheet and its origin.
TEST_F(QzvTest, OpeningPutsTheUserOriginAtTheNewSheetsCorner) {
  Spit(Path("o.qzv"), QzvText("Z\r\n"));
  const struct {
    bool insert;
    double x, y;
  } cases[] = {
      {false, 5000 - 210 + 20, 4852 + 297 - 20},  // the sheet's top 5000 - 148.5, halves to even
      {true, 1, 2},
  };
  for (const auto& c : cases) {
    ClearForOpen();
    gUserOriginX = 1;
    gUserOriginY = 2;
    ImportQzv(Path("o.qzv"), c.insert);
    ASSERT_EQ(gLoadFailed, 0);
    EXPECT_EQ(gUserOriginX, c.x) << c.insert;
    EXPECT_EQ(gUserOriginY, c.y) << c.insert;
  }
}

// The picture of an "I" record is looked up beside the QZV file by its name
// without the folder, whichever way the folder is written; the export then
// carries it again.
TEST_F(QzvTest, APictureIsFoundBesideTheFileWhateverItsFolder) {
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(QString::fromStdString(Path("bild.png"))));
  const struct {
    const char* name;
    int pictures;
  } cases[] = {
      {"C:\\Export\\bild.png", 1},         {"D:/Export/bild.png", 1},
      {"\\\\server\\plaene\\bild.png", 1}, {"bild.png", 1},
      {"C:\\Export\\fehlt.png", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(Path("b.qzv"),
         QzvText(std::string("I\r\n10\r\n20\r\n50\r\n50\r\n") + c.name + "\r\nZ\r\n"));
    ClearForOpen();
    messages.Clear();
    ImportQzv(Path("b.qzv"), false);
    ASSERT_EQ(gLoadFailed, 0);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(CountKind(kKindRaster), c.pictures);
    ASSERT_TRUE(WriteQzvTextFile(Path("neu.qzv")));
    const auto lines = QzvLines(Path("neu.qzv"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "I"), c.pictures);
  }
}

// The nine dimension switches of a file reach the working copies, and the
// export writes those: a file comes back with its switches.
TEST_F(QzvTest, TheDimensionSwitchesOfAFileComeBackInItsExport) {
  for (const std::string switches : {"001100000", "100000000", "000000001", "111111111"}) {
    Spit(Path("s.qzv"), QzvText("Z\r\n", switches));
    ClearForOpen();
    CurrentDimensionSettings = TDimensionStyle{};
    DimensionWorkingSet = TDimensionStyle{};
    ImportQzv(Path("s.qzv"), false);
    ASSERT_EQ(gLoadFailed, 0);
    ASSERT_TRUE(WriteQzvTextFile(Path("s2.qzv")));
    const auto lines = QzvLines(Path("s2.qzv"));
    const auto b = std::find(lines.begin(), lines.end(), "Bemassung");
    ASSERT_LT(b + 13, lines.end());
    std::string written;
    for (int k : {3, 4, 5, 7, 8, 9, 10, 11, 12}) written += *(b + k) == "0" ? '0' : '1';
    EXPECT_EQ(written, switches);
  }
}

// Every object gets the attribute records of its colour, pen and line style
// that changed: kinds without a pen or style of their own count as 1, and
// kinds without a colour (groups) keep the one before them.
TEST_F(QzvTest, AttributeRecordsStandBeforeTheirObjects) {
  gCurrentColour = 255;
  gCurrentPen = 3;
  gCurrentLineStyle = 2;
  Line(4900, 4950, 5000, 5000);
  CurrentDimensionSettings.DimLinePen = 2;
  ASSERT_TRUE(
      AddDimension(1, gCurrentColour, 4900, 5080, 4960, 5080, 4900, 5090, 4960, 5090, 0, 0));
  ASSERT_EQ(GetPen(Stamp()), 2);
  gNewGroupName = "Gruppe";
  ASSERT_TRUE(AddGroupBegin());
  Stamp();
  Line(5050, 4950, 5100, 4990);
  ASSERT_TRUE(AddGroupEnd());
  Stamp();
  ASSERT_TRUE(WriteQzvTextFile(Path("r.qzv")));
  EXPECT_EQ(Records(QzvLines(Path("r.qzv"))),
            (std::vector<std::string>{"C 255", "E 1", "H 1", "P 3", "S 2", "L",  //
                                      "P 2", "S 1", "M",                         //
                                      "P 1", "G",                                //
                                      "P 3", "S 2", "L",                         //
                                      "P 1", "S 1", "Y", "Z"}));
}

}  // namespace
