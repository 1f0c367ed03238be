// The Orlek layer import: the qzv object model, the dialog's work on it, its
// preview and the stream that becomes new layers of the drawing.
#include <QPushButton>
#include <QTreeWidget>

#include "exchange/folienimport.h"
#include "exchange/folienimport_dialog.h"
#include "exchange/qzvobject.h"
#include "exchange/qzvstream.h"
#include "exchange_fixture.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A small Orlek file: layer "A" with sub-layers "U1" and "U2", layer "B"
// with "U1"; data lines are given by the caller.
std::string OrlekFile(const std::vector<std::string>& data, const std::string& version = "V 2.00",
                      const std::vector<std::string>& pens = {"0.25", "0.35", "0.5"}) {
  std::vector<std::string> l = {"QZ", version, "Blattformat", "420", "297", "Stifte", std::to_string(pens.size())};
  l.insert(l.end(), pens.begin(), pens.end());
  for (const char* s : {"Planteile", "1", "A", "-1", "0", "1", "1", "U1", "-1", "U2", "0", "", "B", "-1", "50", "1",
                        "1", "U1", "-1", "", "", "1", "1", "Bemassung", "3", "0,001", "0", "0", "0", "100", "0", "0",
                        "0", "0", "0", "0", "***Daten***"})
    l.push_back(s);
  l.insert(l.end(), data.begin(), data.end());
  l.push_back("Z");
  return Join(l);
}

const std::vector<std::string> kData = {"H", "1", "E", "1", "P", "2", "L", "0", "0", "10", "0",
                                        "E", "2", "F", "3", "0", "0", "5", "0", "5", "5",
                                        "H", "2", "E", "1", "L", "1", "2", "3", "4", "Z"};

class QzvObjectTest : public ExchangeTest {
 protected:
  TqzvObject Load(const std::string& text, std::vector<int>* codes = nullptr) {
    TqzvObject m;
    m.OnErrorFileLoad = [codes](const std::string&, int code) {
      if (codes) codes->push_back(code);
    };
    Spit(Path("o.qzv"), text);
    m.LoadQzvObjectFile(Path("o.qzv"));
    return m;
  }
  // Tag and parameters of every record, by layer and sub-layer name.
  static std::vector<std::string> Records(const TqzvObject& m, bool withAttributes) {
    std::vector<std::string> out;
    for (int l = 0; l < m.PlanteileCount(); ++l)
      for (int f = 0; f < m.Planteil(l)->FolienCount(); ++f) {
        const tqzvFolie* fo = m.Planteil(l)->Folie(f);
        for (int d = 0; d < fo->DataObjectCount(); ++d) {
          const tqzvDataObject* o = fo->DataObject(d);
          if (!withAttributes && (o->Tag == "P" || o->Tag == "C" || o->Tag == "S")) continue;
          std::string s = m.Planteil(l)->Name + "/" + fo->Name + " " + o->Tag;
          for (const std::string& p : o->Parameters) s += " " + p;
          out.push_back(s);
        }
      }
    return out;
  }
};

TEST_F(QzvObjectTest, LoadErrorsGiveTheirCodes) {
  std::string noFlag = OrlekFile(kData);
  noFlag.replace(noFlag.find("U2\r\n0\r\n"), 7, "U2\r\n");
  std::string noLayers = OrlekFile(kData);
  noLayers.replace(noLayers.find("Planteile"), 9, "Ebenen");
  std::string badDim = OrlekFile(kData);
  badDim.replace(badDim.find("100\r\n"), 3, "1x0");
  std::string badData = OrlekFile(kData);
  badData.replace(badData.find("\r\nL\r\n0\r\n") + 5, 1, "x");
  const struct {
    const char* name;
    std::string text;
    int code;
  } cases[] = {
      {"blank after magic", "QZ \r\n" + OrlekFile(kData).substr(4), -1},
      {"lower-case magic", "qz\r\n" + OrlekFile(kData).substr(4), -1},
      {"no Planteile", noLayers, 1},
      {"sub-layer without flag", noFlag, 1},
      {"dimension block", badDim, 2},
      {"data", badData, 3},
      {"Planteile only on the last line", "QZ\r\nV\r\nBlattformat\r\n1\r\n1\r\nStifte\r\n0\r\nPlanteile", 1},
  };
  for (const auto& c : cases) {
    std::vector<int> codes;
    Load(c.text, &codes);
    EXPECT_EQ(codes, std::vector<int>{c.code}) << c.name;
  }
  std::vector<int> codes;
  TqzvObject m;
  m.OnErrorFileLoad = [&](const std::string&, int code) { codes.push_back(code); };
  EXPECT_FALSE(m.LoadQzvObjectFile(Path("missing.qzv")));
  EXPECT_EQ(codes, std::vector<int>{-2});
}

TEST_F(QzvObjectTest, LoadSaveLoadKeepsLayersAndParameters) {
  std::vector<int> codes;
  TqzvObject first = Load(OrlekFile(kData), &codes);
  // "H" 2 comes while sub-layer 2 is current, which layer "B" lacks.
  EXPECT_EQ(codes, std::vector<int>{4});
  ASSERT_EQ(first.PlanteileCount(), 2);
  EXPECT_EQ(first.Planteil(1)->Name, "B");
  EXPECT_EQ(first.Planteil(1)->Scale, 50);
  EXPECT_EQ(first.Planteil(0)->FolienCount(), 2);
  EXPECT_EQ(first.Planteil(0)->Folie(1)->Shown, 0);
  EXPECT_EQ(first.PenCount(), 3);
  EXPECT_EQ(first.Bemassung.UnitFactor, 0.001);
  EXPECT_EQ(first.VersionString, "V 2.00");
  const tqzvDataObject* poly = first.Planteil(0)->Folie(1)->DataObject(3);
  ASSERT_EQ(poly->Tag, "F");
  EXPECT_EQ(poly->PointCount, 3);
  EXPECT_EQ(poly->Y[3], 5.0);
  // "H" and "E" give every sub-layer they reach "C", "S", "P" records.
  EXPECT_EQ(first.Planteil(1)->Folie(0)->DataObject(0)->Tag, "C");

  std::string stream;
  first.SaveQzvObjectToStream(stream);
  codes.clear();
  TqzvObject second = Load(stream, &codes);
  EXPECT_EQ(codes, std::vector<int>{4});
  EXPECT_EQ(Records(second, false), Records(first, false));
  EXPECT_EQ(second.PaperWidth, "420");
  EXPECT_EQ(second.PenList, first.PenList);
  EXPECT_EQ(second.Planteil(1)->Scale, 50);
  EXPECT_EQ(second.Planteil(0)->Folie(1)->Shown, 0);
}

TEST_F(QzvObjectTest, PolygonBeyondTheArraysIsRefused) {
  std::vector<std::string> data = {"H", "1", "E", "1", "F", "40000"};
  for (int k = 0; k < 40000; ++k) {
    data.push_back(std::to_string(k));
    data.push_back("1");
  }
  std::vector<int> codes;
  TqzvObject m = Load(OrlekFile(data), &codes);
  EXPECT_EQ(codes, std::vector<int>{3});
  for (int f = 0; f < m.Planteil(0)->FolienCount(); ++f)
    for (int d = 0; d < m.Planteil(0)->Folie(f)->DataObjectCount(); ++d)
      EXPECT_LE(m.Planteil(0)->Folie(f)->DataObject(d)->PointCount, kQzvObjectMaxPoints);
}

TEST_F(QzvObjectTest, RecordsAreReadByPositionAndTextsByTheirRules) {
  // A one-letter text, a one-letter fill name and a one-letter text line are
  // values, not tags; "E" 0 keeps the current sub-layer.
  const std::vector<std::string> data = {
      "H", "1", "E", "2", "E", "0",
      "T", "1", "2", "3", "0", "0", "0", "0", "0", "0", "0", "0", "A", "Arial",
      "f", "3", "0", "0", "1", "0", "1", "1", "X", "-1", "255",
      "D", "0", "0", "2,5", "40", "0", "Arial", "1", "2", "B", "0", "", "",
      "L", "0", "0", "1", "1"};
  TqzvObject m = Load(OrlekFile(data));
  const std::vector<std::string> expected = {
      "A/U2 T 1 2 3 0 0 0 0 0 0 0 0 A Arial",
      "A/U2 f 3 0 0 1 0 1 1 X -1 255",
      "A/U2 D 0 0 2,5 40 0 Arial 1 2 B 0   0",
      "A/U2 L 0 0 1 1"};
  EXPECT_EQ(Records(m, false), expected);

  // In a "***Parameter***" file an empty text line takes three lines.
  const std::vector<std::string> param = {"H", "1", "E", "1", "D", "0", "0", "1", "1", "0", "Arial", "1", "2",
                                          "", "x", "y", "Hallo", "00000", "L", "0", "0", "1", "1"};
  TqzvObject p = Load(OrlekFile(param, "***Parameter***"));
  EXPECT_EQ(Records(p, false),
            (std::vector<std::string>{"A/U1 D 0 0 1 1 0 Arial 1 2   0 Hallo 00000", "A/U1 L 0 0 1 1"}));
  // A style line that is no digits: the lines up to the next tag are texts.
  const std::vector<std::string> bad = {"H", "1", "E", "1", "D", "0", "0", "1", "1", "0", "Arial", "1", "1",
                                        "Text", "bold", "L", "0", "0", "1", "1"};
  TqzvObject b = Load(OrlekFile(bad));
  EXPECT_EQ(Records(b, false),
            (std::vector<std::string>{"A/U1 D 0 0 1 1 0 Arial 1 1 Text 0000", "A/U1 L 0 0 1 1"}));
}

// ---------------------------------------------------------------------------
// The dialog's work on the model

TEST_F(QzvObjectTest, MergingCombinesSubLayersInTheFirstLayersPlace) {
  const std::vector<std::string> data = {"H", "1", "E", "1", "L", "1", "1", "2", "2",
                                         "H", "2", "E", "1", "L", "3", "3", "4", "4"};
  std::string text = OrlekFile(data);
  // A third layer "C" after "B".
  text.replace(text.find("\r\n\r\n\r\n1\r\n1\r\nBemassung"), 4,
               "\r\n\r\nC\r\n-1\r\n0\r\n1\r\n1\r\nV\r\n-1\r\n\r\n");
  TqzvObject m = Load(text);
  ASSERT_EQ(m.PlanteileCount(), 3);
  // Naming the target twice never deletes it.
  MergeLayers(m, {"A", "B", "A"}, "AB");
  ASSERT_EQ(m.PlanteileCount(), 2);
  EXPECT_EQ(m.Planteil(0)->Name, "AB");
  EXPECT_EQ(m.Planteil(1)->Name, "C");
  EXPECT_EQ(m.Planteil(1)->Number, 2);
  ASSERT_EQ(m.Planteil(0)->FolienCount(), 2);
  const auto recs = Records(m, false);
  EXPECT_EQ(recs, (std::vector<std::string>{"AB/U1 L 1 1 2 2", "AB/U1 L 3 3 4 4"}));
  std::string stream;
  m.SaveQzvObjectToStream(stream);
  EXPECT_NE(stream.find("AB\r\n-1\r\n0\r\n1\r\n1\r\nU1\r\n-1\r\nU2\r\n0\r\n\r\nC\r\n"), std::string::npos);
}

TEST_F(QzvObjectTest, ForcedPenReachesEverySubLayerOfThatName) {
  gImportFolienLinien.assign(21, TImportFolienLinien{});
  TqzvObject m = Load(OrlekFile(kData));
  const int e = SelectMappingEntry("U1");
  EXPECT_EQ(e, 21);
  EXPECT_EQ(SelectMappingEntry("U1"), e);
  gImportFolienLinien[static_cast<size_t>(e)].Pen = 5;
  ApplySubLayerMappings(m);
  for (const std::string& r : Records(m, true)) {
    if (r.find(" P ") == std::string::npos) continue;
    if (r.rfind("A/U2", 0) == 0)
      EXPECT_EQ(r, "A/U2 P 2") << r;  // the pen current when "E" 2 came
    else
      EXPECT_EQ(r.substr(r.size() - 2), " 5") << r;
  }
  gImportFolienLinien.assign(21, TImportFolienLinien{});
}

TEST_F(QzvObjectTest, EmptySubLayersAndUntickedLayersGo) {
  TqzvObject m = Load(OrlekFile({"H", "1", "E", "1", "L", "0", "0", "1", "1", "H", "2", "E", "1", "L", "0", "0",
                                 "1", "1"}));
  // A/U2 holds nothing.
  EXPECT_EQ(DeleteEmptySubLayers(m), 1);
  EXPECT_EQ(m.Planteil(0)->FolienCount(), 1);
  TImportTicks ticks = NewImportTicks();
  EXPECT_FALSE(KeepTickedSubLayers(m, ticks));
  SetImportTick(ticks, 1, 0, true);
  EXPECT_TRUE(KeepTickedSubLayers(m, ticks));
  ASSERT_EQ(m.PlanteileCount(), 1);
  EXPECT_EQ(m.Planteil(0)->Name, "B");
  std::string stream;
  m.SaveQzvObjectToStream(stream);
  // The layer is written at its new position.
  EXPECT_NE(stream.find("***Daten***\r\nH\r\n1\r\nE\r\n1\r\n"), std::string::npos);
}

TEST_F(QzvObjectTest, PreviewFitsTheTickedRecordsAndRefusesBrokenOnes) {
  TqzvObject m = Load(OrlekFile({"H", "1", "E", "1", "L", "10", "5", "110", "5"}));
  TImportTicks ticks = NewImportTicks();
  EXPECT_FALSE(PaintLayerImportPreview(m, ticks, 277, nullptr).drawn);
  SetImportTick(ticks, 0, 0, true);
  const TPreviewResult r = PaintLayerImportPreview(m, ticks, 277, nullptr);
  ASSERT_TRUE(r.drawn);
  // dy = 0: the line spans a = 277 - 40 pixels from 20 pixels in.
  EXPECT_DOUBLE_EQ(r.scale, 237.0 / 100.0);
  EXPECT_DOUBLE_EQ(10 * r.scale - r.offsetX, 20.0);
  EXPECT_DOUBLE_EQ(110 * r.scale - r.offsetX, 257.0);

  // An "L" with five parameters.
  TqzvObject broken = Load(OrlekFile({"H", "1", "E", "1", "L", "0", "0", "1", "1", "7"}));
  const TPreviewResult b = PaintLayerImportPreview(broken, ticks, 277, nullptr);
  EXPECT_FALSE(b.ok);
  ASSERT_EQ(b.messages.size(), 2u);
  EXPECT_EQ(b.messages[0].rfind("Beim Berechnen einer BoundingBox (Linie) ist ein Fehler aufgetreten\nx1:", 0), 0u);
  EXPECT_EQ(b.messages[1],
            "Beim Berechnen einer Linie ist ein Fehler aufgetreten\nPlanteil: 0,Folie: 0,Objekt: 6\n"
            "Der Import wird aus Sicherheitsgründen gelöscht!\nBitte wenden Sie sich an den Hersteller von Kelvora!");
}

TEST_F(QzvObjectTest, DialogTicksMergesAndDropsABrokenImport) {
  Spit(Path("o.qzv"), OrlekFile(kData));
  TFolienimport dialog;
  ASSERT_TRUE(dialog.LoadProjectFile(Path("o.qzv")));
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 2);
  // Ctrl+A twice: everything ticked, then nothing; OK imports nothing.
  dialog.Btn_AllesAuswaehlenClick();
  EXPECT_EQ(dialog.Tree()->topLevelItem(1)->child(0)->checkState(0), Qt::Checked);
  dialog.Btn_AllesAuswaehlenClick();
  dialog.OKButtonClickNew();
  EXPECT_FALSE(dialog.ImportReady);
  EXPECT_EQ(dialog.qzvObject_Src.PlanteileCount(), 0);

  // Ticking a layer ticks its sub-layers; OK writes only those.
  ASSERT_TRUE(dialog.LoadProjectFile(Path("o.qzv")));
  dialog.SetNodeTick(1, -1, true);
  dialog.OKButtonClickNew();
  EXPECT_TRUE(dialog.ImportReady);
  EXPECT_NE(dialog.ImportStream.find("Planteile\r\n1\r\nB\r\n"), std::string::npos);
  EXPECT_EQ(dialog.ImportStream.find("\r\nA\r\n"), std::string::npos);

  // A broken record: both messages, and the model is dropped.
  Spit(Path("broken.qzv"), OrlekFile({"H", "1", "E", "1", "L", "0", "0", "1", "1", "7"}));
  ASSERT_TRUE(dialog.LoadProjectFile(Path("broken.qzv")));
  dialog.SetNodeTick(0, -1, true);
  messages.Clear();
  EXPECT_FALSE(dialog.RepaintPreview());
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_NE(messages.Texts()[1].find("Der Import wird aus Sicherheitsgründen gelöscht!"), std::string::npos);
  EXPECT_EQ(dialog.qzvObject_Src.PlanteileCount(), 0);
  EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 0);

  // Load errors show the dialog's texts.
  messages.Clear();
  Spit(Path("bad.qzv"), "QZ \r\n");
  EXPECT_FALSE(dialog.LoadProjectFile(Path("bad.qzv")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei ist nicht vom Typ qzv!"});
}

// The hidden "Vorschau" button repaints the preview (a broken record shows
// its messages and drops the import); "als &Standard" is out of sight,
// enabled after a reset and changes nothing.
TEST_F(QzvObjectTest, HiddenButtonsRepaintThePreviewOrDoNothing) {
  TFolienimport dialog;
  auto* preview = dialog.findChild<QPushButton*>("Button2");
  auto* standard = dialog.findChild<QPushButton*>("StandardButton");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(preview->text(), "Vorschau");
  EXPECT_EQ(standard->text(), "als &Standard");
  EXPECT_TRUE(preview->isHidden());
  EXPECT_TRUE(standard->isHidden());
  EXPECT_TRUE(standard->isEnabled());

  Spit(Path("o.qzv"), OrlekFile(kData));
  ASSERT_TRUE(dialog.LoadProjectFile(Path("o.qzv")));
  dialog.SetNodeTick(0, -1, true);
  messages.Clear();
  standard->click();
  preview->click();
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(dialog.qzvObject_Src.PlanteileCount(), 2);

  Spit(Path("broken.qzv"), OrlekFile({"H", "1", "E", "1", "L", "0", "0", "1", "1", "7"}));
  ASSERT_TRUE(dialog.LoadProjectFile(Path("broken.qzv")));
  dialog.SetNodeTick(0, -1, true);
  messages.Clear();
  preview->click();
  EXPECT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(dialog.qzvObject_Src.PlanteileCount(), 0);
}

// ---------------------------------------------------------------------------
// The stream

class QzvStreamTest : public QzvObjectTest {
 protected:
  std::string Stream(const std::vector<std::string>& data) {
    TqzvObject m = Load(OrlekFile(data));
    std::string s;
    m.SaveQzvObjectToStream(s);
    return s;
  }
};

TEST_F(QzvStreamTest, StreamLayersFollowTheLayersInUse) {
  gLayerNames[2] = "Zwei";
  gLayerNames[3] = "Drei";
  gDrawingScale = 50;
  gLayerScale[3] = 50;
  gQzvIgnoreSheetFormat = true;
  const std::string s = Stream({"H", "1", "E", "1", "L", "10", "20", "30", "20",
                                "H", "2", "E", "1", "P", "3", "L", "0", "0", "5", "5"});
  ASSERT_TRUE(ReadQzvStream(s));
  EXPECT_EQ(gLayerNames[4], "A");
  EXPECT_EQ(gLayerNames[5], "B");
  EXPECT_EQ(gSubLayerNames[4][2], "U2");
  EXPECT_EQ(gCurrentLayer, 4);
  EXPECT_EQ(gCurrentSubLayer, 1);
  EXPECT_EQ(gSheetWidth, 297);  // "Blattformat ignorieren"
  // The stream's scale 100 differs from the drawing's 50: the new layer of
  // scale 0 takes 100, then every layer of the drawing's scale gets 0.
  EXPECT_EQ(gLayerScale[4], 100.0);
  EXPECT_EQ(gLayerScale[5], 0.0);
  EXPECT_EQ(gLayerScale[3], 0.0);
  ASSERT_EQ(gObjectCount, 2);
  EXPECT_EQ(GetLayer(1), 4);
  EXPECT_EQ(GetLayer(2), 5);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 10 + gSheetLeft);
  EXPECT_DOUBLE_EQ(y1, 20 + gSheetTop);
  // The stream's pen 3 is 0.5 mm wide: the program pen of that width.
  EXPECT_EQ(GetPen(2), NearestPenIndex(0.5));
  EXPECT_EQ(GetPen(2), 5);
}

// The nine switches of the dimension block go to the working copies the value
// formatting reads; the style of new dimensions stays, and a stream that
// fails later leaves the working copies as they were.
TEST_F(QzvStreamTest, DimensionSwitchesGoToTheWorkingCopies) {
  const std::string plain = "Bemassung\r\n3\r\n0,001\r\n0\r\n0\r\n0\r\n100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
  const std::string set = "Bemassung\r\n3\r\n0,001\r\n-1\r\n0\r\n1\r\n100\r\n1\r\n0\r\n0\r\n-1\r\n1\r\n1\r\n";
  std::string file = OrlekFile(kData);
  ASSERT_NE(file.find(plain), std::string::npos);
  file.replace(file.find(plain), plain.size(), set);
  TqzvObject m = Load(file);
  std::string stream;
  m.SaveQzvObjectToStream(stream);
  const TDimensionStyle styleBefore = CurrentDimensionSettings;
  ASSERT_TRUE(ReadQzvStream(stream));
  const TDimensionStyle& w = DimensionWorkingSet;
  const uint8_t got[9] = {w.PlusMinusSign,   w.ToleranceNotRaised, w.ApproxSign,
                          w.ShowUnit,        w.ImperialDecimal,    w.RadiusPrefixR,
                          w.DiameterPrefixD, w.DiameterSymbol,     w.DegreeSign};
  const uint8_t expected[9] = {1, 0, 1, 1, 0, 0, 1, 1, 1};
  EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(expected)));
  EXPECT_EQ(CurrentDimensionSettings.ShowUnit, styleBefore.ShowUnit);
  EXPECT_EQ(CurrentDimensionSettings.DegreeSign, styleBefore.DegreeSign);

  DimensionWorkingSet = TDimensionStyle();
  messages.Clear();
  EXPECT_FALSE(ReadQzvStream(stream.substr(0, stream.size() - 12)));
  EXPECT_EQ(DimensionWorkingSet.ShowUnit, 0);
  EXPECT_EQ(DimensionWorkingSet.PlusMinusSign, 0);
}

TEST_F(QzvStreamTest, TextRecordsAndGroupEndsOfTheStream) {
  const std::string s = Stream({"H", "1", "E", "1", "Y", "T", "1", "2", "3", "0", "0", "-1", "0", "0", "0", "0",
                                "0", "Hallo", "Arial", "G", "0", "0", "1", "1", "Gruppe"});
  ASSERT_TRUE(ReadQzvStream(s));
  EXPECT_EQ(CountKind(kKindText), 1);
  EXPECT_EQ(CountKind(kKindFlowText), 0);
  // The open group was closed; the "Y" without a begin did nothing.
  EXPECT_EQ(CountKind(kKindGroupBegin), 1);
  EXPECT_EQ(CountKind(kKindGroupEnd), 1);
}

// Records of stream layers beyond the drawing's 64 are dropped, and so is
// their part in the group nesting: a group begun on a dropped layer is not
// ended by a "Y" of a layer that stays.
TEST_F(QzvStreamTest, GroupsOfDroppedLayersKeepTheNestingBalanced) {
  for (int l = 2; l <= 63; ++l) gLayerNames[l] = "L" + std::to_string(l);
  std::string s = Stream(kData);
  s = s.substr(0, s.find("***Daten***\r\n") + 13) +
      Join({"H", "2", "E", "1", "G", "0", "0", "1", "1", "Zweite", "L", "1", "1", "2", "2", "H", "1", "E", "1", "L",
            "0", "0", "1", "1", "Y", "H", "2", "G", "0", "0", "1", "1", "Offen", "H", "1", "Z"});
  ASSERT_TRUE(ReadQzvStream(s));
  EXPECT_EQ(GroupNestingBalance(), 0);
  EXPECT_EQ(CountKind(kKindGroupBegin), 0);
  EXPECT_EQ(CountKind(kKindGroupEnd), 0);
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(GetLayer(1), 64);
}

TEST_F(QzvStreamTest, BadStreamsLeaveTheDrawingAsItWas) {
  Line(4900, 4900, 4950, 4950);
  const auto before = Describe();
  const std::string good = Stream(kData);
  struct Case {
    const char* name;
    std::string data;
    std::string message;
  } cases[] = {
      {"magic", "QY\r\n" + good.substr(4), kQzvStreamUnreadable},
      {"cut", good.substr(0, good.size() - 12), kQzvDamagedText},
      {"number", std::string(good).replace(good.find("\r\nL\r\n") + 5, 1, "q"), kQzvDamagedText},
  };
  for (const Case& c : cases) {
    messages.Clear();
    EXPECT_FALSE(ReadQzvStream(c.data)) << c.name;
    ASSERT_EQ(messages.Texts().size(), 1u) << c.name;
    EXPECT_EQ(messages.Texts()[0].rfind(c.message, 0), 0u) << c.name;
    EXPECT_EQ(Describe(), before) << c.name;
    EXPECT_TRUE(gLayerNames[2].empty()) << c.name;
    EXPECT_EQ(gCurrentLayer, 1) << c.name;
  }
}

}  // namespace
