// The symbol converter and the packed symbol and texture libraries.
#include "exchange/cadimport.h"
#include "exchange/symbolkonverter.h"
#include "exchange_fixture.h"
#include "files/symbolfile.h"
#include "support/named_pipe.h"

namespace {

namespace fs = std::filesystem;

class SymbolConverterTest : public ExchangeTest {
 protected:
  std::string Folder(const std::string& name) {
    fs::create_directories(Path(name));
    return Path(name);
  }
  std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string Entry(const std::string& name, const std::string& content) {
    std::string s(1, static_cast<char>(name.size()));
    s += name;
    const uint32_t n = static_cast<uint32_t>(content.size());
    for (int k = 0; k < 4; ++k) s += static_cast<char>((n >> (8 * k)) & 0xFF);
    return s + content;
  }
};

TEST_F(SymbolConverterTest, PackingAndUnpackingGiveTheSameFiles) {
  const std::string f = Folder("sym");
  Spit(f + "/TUER.krs", std::string("Tür\0binär", 10));
  Spit(f + "/FENSTER.krs", std::string(5000, 'x'));
  Spit(f + "/LEER.krs", "");
  Spit(f + "/bild.jpg", "jpeg");
  ASSERT_TRUE(Einpacken(0, f));
  EXPECT_EQ(Names(f), (std::vector<std::string>{"Symbole.krk", "bild.jpg"}));
  ASSERT_TRUE(auspacken(0, f));
  EXPECT_EQ(Names(f), (std::vector<std::string>{"FENSTER.krs", "LEER.krs", "TUER.krs", "bild.jpg"}));
  EXPECT_EQ(Slurp(f + "/TUER.krs"), std::string("Tür\0binär", 10));
  EXPECT_EQ(Slurp(f + "/FENSTER.krs"), std::string(5000, 'x'));
  EXPECT_EQ(Slurp(f + "/LEER.krs"), "");
  ASSERT_TRUE(Einpacken(1, f));
  EXPECT_TRUE(fs::exists(f + "/Texturen.krk"));
  EXPECT_FALSE(fs::exists(f + "/bild.jpg"));
  EXPECT_FALSE(auspacken(0, Folder("leer")));  // no library
  // No folder chosen: nothing is packed, and no library lands in the root.
  EXPECT_FALSE(Einpacken(0, ""));
  EXPECT_FALSE(fs::exists("/Symbole.krk"));
}

TEST_F(SymbolConverterTest, UnpackingStaysInTheFolderAndKeepsAnIncompleteLibrary) {
  const std::string f = Folder("lib/sym");
  Spit(f + "/Symbole.krk", Entry("../../boese.krs", "b") + Entry("C:\\x\\win.krs", "w") + Entry("ok.krs", "o"));
  ASSERT_TRUE(auspacken(0, f));
  EXPECT_EQ(Names(f), (std::vector<std::string>{"boese.krs", "ok.krs", "win.krs"}));
  EXPECT_FALSE(fs::exists(Path("boese.krs")));
  // The last entry cut short: a shortened file, and the library stays.
  Spit(f + "/Symbole.krk", Entry("a.krs", "aaaa") + Entry("b.krs", "bbbbbb").substr(0, 13));
  EXPECT_FALSE(auspacken(0, f));
  EXPECT_EQ(Slurp(f + "/a.krs"), "aaaa");
  EXPECT_EQ(Slurp(f + "/b.krs"), "bbb");
  EXPECT_TRUE(fs::exists(f + "/Symbole.krk"));
}

// A link in the folder that carries an entry's name is not written through,
// nor is a folder of that name replaced: such entries are refused and named,
// the rest is unpacked, the library stays and nothing outside changes.
TEST_F(SymbolConverterTest, UnpackingWritesThroughNoLinkAndNamesTheEntriesItRefused) {
  const std::string f = Folder("tex/Texturen"), outside = Folder("tex/outside");
  Spit(outside + "/victim.txt", "bleibt");
  fs::create_symlink("../outside/victim.txt", f + "/Holz.jpg");
  fs::create_symlink("../outside/neu.txt", f + "/Kies.jpg");  // names nothing yet
  fs::create_directory(f + "/Stein.jpg");
  Spit(f + "/Texturen.krk",
       Entry("Holz.jpg", "fremd") + Entry("Kies.jpg", "fremd") + Entry("Stein.jpg", "fremd") + Entry("Sand.jpg", "s"));
  messages.Clear();
  // As the catalogues hand their folder over: with the closing "/".
  EXPECT_FALSE(UnpackOrReport(1, f + "/"));
  EXPECT_EQ(Slurp(outside + "/victim.txt"), "bleibt");
  EXPECT_EQ(Names(outside), std::vector<std::string>{"victim.txt"});
  EXPECT_TRUE(fs::is_symlink(f + "/Holz.jpg"));
  EXPECT_TRUE(fs::is_directory(f + "/Stein.jpg"));
  EXPECT_EQ(Slurp(f + "/Sand.jpg"), "s");
  EXPECT_TRUE(fs::exists(f + "/Texturen.krk"));
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("\"Holz.jpg\", \"Kies.jpg\", \"Stein.jpg\" stehen"), std::string::npos)
      << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("\"" + f + "/Texturen.krk\""), std::string::npos) << messages.Texts()[0];
}

// Names outside Windows-1252 are packed whole and come back as they were:
// no two entries share a name and no file is lost. A name Windows-1252
// holds is stored in it, as older libraries store every name, and those
// libraries still read.
TEST_F(SymbolConverterTest, PackingKeepsEveryNameWholeAndOlderLibrariesStillRead) {
  const std::string f = Folder("namen");
  const std::vector<std::string> symbols = {"Tür ≤ 90.krs", "Tür ≥ 90.krs", "Złącze.krs", "Tür.krs",
                                            "Ã¼.krs" /* Windows-1252 bytes that read as UTF-8 "ü" */, "ü.krs"};
  for (const std::string& name : symbols) Spit(f + "/" + name, "Inhalt von " + name);
  Spit(f + "/Holz α.jpg", "alpha");
  Spit(f + "/Holz β.jpg", "beta");
  ASSERT_TRUE(PackOrReport(0, f));
  ASSERT_TRUE(PackOrReport(1, f));
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(Names(f), (std::vector<std::string>{"Symbole.krk", "Texturen.krk"}));
  // Older readers find a Windows-1252 name as they always did.
  EXPECT_NE(Slurp(f + "/Symbole.krk").find(Entry("T\xFCr.krs", "Inhalt von Tür.krs")), std::string::npos);
  ASSERT_TRUE(auspacken(0, f));
  ASSERT_TRUE(auspacken(1, f));
  std::vector<std::string> expected = symbols;
  expected.insert(expected.end(), {"Holz α.jpg", "Holz β.jpg"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(f), expected);
  for (const std::string& name : symbols) EXPECT_EQ(Slurp(f + "/" + name), "Inhalt von " + name) << name;
  EXPECT_EQ(Slurp(f + "/Holz β.jpg"), "beta");

  const std::string old = Folder("alt");
  Spit(old + "/Symbole.krk", Entry("\xC4nderung \xB1 5\xB0.krs", "alt") + Entry("Ma\xDF.krs", "m"));
  ASSERT_TRUE(auspacken(0, old));
  EXPECT_EQ(Names(old), (std::vector<std::string>{"Maß.krs", "Änderung ± 5°.krs"}));
}

// What the library cannot hold as it is stays in the folder and is named; a
// library already there is not replaced, and then nothing at all is packed.
TEST_F(SymbolConverterTest, PackingLeavesAndNamesWhatTheLibraryCannotHold) {
  const std::string f = Folder("rest");
  Spit(f + "/a\\b.krs", "would unpack as b.krs");
  Spit(f + "/b.krs", "b");
  NamedPipe pipe(f + "/rohr.krs");
  ASSERT_TRUE(pipe.Made());
  fs::create_symlink("rohr.krs", f + "/zum rohr.krs");
  EXPECT_FALSE(PackOrReport(0, f));
  EXPECT_FALSE(pipe.Opened());
  ASSERT_EQ(messages.Texts().size(), 1u);
  const std::string text = messages.Texts()[0];
  EXPECT_NE(text.find("\"a\\b.krs\" (die Bibliothek kann den Namen nicht aufnehmen)"), std::string::npos) << text;
  EXPECT_NE(text.find("\"rohr.krs\" (keine Datei"), std::string::npos) << text;
  EXPECT_NE(text.find("\"zum rohr.krs\" (keine Datei"), std::string::npos) << text;
  EXPECT_EQ(Names(f), (std::vector<std::string>{"Symbole.krk", "a\\b.krs", "rohr.krs", "zum rohr.krs"}));
  EXPECT_EQ(Slurp(f + "/Symbole.krk"), Entry("b.krs", "b"));

  Spit(f + "/c.krs", "c");
  messages.Clear();
  EXPECT_FALSE(PackOrReport(0, f));
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("schon eine Bibliothek"), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(Slurp(f + "/Symbole.krk"), Entry("b.krs", "b"));
  EXPECT_EQ(Slurp(f + "/c.krs"), "c");
}

// An unpack never writes over a file: one of the entry's bytes is taken as
// unpacked, one of other bytes (edited since, or a second entry of the same
// name) stays as it is and the library stays too, naming it.
TEST_F(SymbolConverterTest, UnpackingNeverWritesOverAFile) {
  const std::string f = Folder("vorhanden");
  Spit(f + "/a.krs", "bearbeitet");
  Spit(f + "/c.krs", "gleich");
  const std::string library = Entry("a.krs", "alt") + Entry("b.krs", "b") + Entry("c.krs", "gleich") +
                              Entry("T?r.krs", "1") + Entry("T?r.krs", "2");
  Spit(f + "/Symbole.krk", library);
  TUnpackReport report;
  EXPECT_FALSE(auspacken(0, f, &report));
  EXPECT_EQ(report.kept, (std::vector<std::string>{"a.krs", "T?r.krs"}));
  EXPECT_EQ(Slurp(f + "/a.krs"), "bearbeitet");
  EXPECT_EQ(Slurp(f + "/b.krs"), "b");
  EXPECT_EQ(Slurp(f + "/T?r.krs"), "1");
  EXPECT_EQ(Slurp(f + "/Symbole.krk"), library);
  const std::string text = UnpackFailureMessage(0, f, report);
  EXPECT_NE(text.find("\"a.krs\", \"T?r.krs\" stehen dort schon als Datei mit anderem Inhalt"), std::string::npos)
      << text;
  EXPECT_NE(text.find("bleibt erhalten"), std::string::npos) << text;
  // Where every file holds its entry's bytes, the library is unpacked.
  Spit(f + "/Symbole.krk", Entry("b.krs", "b") + Entry("c.krs", "gleich"));
  EXPECT_TRUE(auspacken(0, f));
  EXPECT_FALSE(fs::exists(f + "/Symbole.krk"));
}

// The catalogues look at their folder again and again: a library that
// stayed is unpacked again, and named again, only once it changed.
TEST_F(SymbolConverterTest, ALibraryThatStaysIsUnpackedAgainOnlyAfterItChanged) {
  const std::string f = Folder("katalog");
  Spit(f + "/a.krs", "bearbeitet");
  Spit(f + "/Symbole.krk", Entry("a.krs", "alt") + Entry("b.krs", "b"));
  UnpackChangedLibrary(0, f + "/");
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("\"a.krs\" steht"), std::string::npos) << messages.Texts()[0];
  // The user edits the unpacked copy and deletes another: the library, as
  // it was, is not unpacked again.
  Spit(f + "/b.krs", "auch bearbeitet");
  UnpackChangedLibrary(0, f + "/");
  UnpackChangedLibrary(0, f);
  EXPECT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(Slurp(f + "/b.krs"), "auch bearbeitet");
  // A changed library is unpacked again: what is new comes out.
  Spit(f + "/Symbole.krk", Entry("a.krs", "alt") + Entry("d.krs", "neu"));
  UnpackChangedLibrary(0, f);
  EXPECT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(Slurp(f + "/d.krs"), "neu");
  // Once the user moved the file aside, the dialog's "Auspacken" finishes it.
  fs::remove(f + "/a.krs");
  EXPECT_TRUE(UnpackOrReport(0, f));
  EXPECT_EQ(Slurp(f + "/a.krs"), "alt");
  EXPECT_FALSE(fs::exists(f + "/Symbole.krk"));
}

// A named pipe is never opened, as the library or as an entry's name: the
// open would wait for a writer for ever.
TEST_F(SymbolConverterTest, UnpackingOpensNoNamedPipe) {
  const std::string f = Folder("rohre");
  NamedPipe library(f + "/Symbole.krk");
  NamedPipe textures(f + "/Texturen.krk");
  ASSERT_TRUE(library.Made() && textures.Made());
  TUnpackReport report;
  EXPECT_FALSE(auspacken(1, f, &report));
  EXPECT_TRUE(report.notAFile);
  EXPECT_FALSE(auspacken(0, f, &report));
  EXPECT_TRUE(report.notAFile);
  EXPECT_NE(UnpackFailureMessage(0, f, report).find("\"" + f + "/Symbole.krk\" ist keine Datei"), std::string::npos);
  const std::string other = Folder("eintrag");
  NamedPipe named(other + "/Kies.jpg");
  ASSERT_TRUE(named.Made());
  Spit(other + "/Texturen.krk", Entry("Kies.jpg", "k") + Entry("Sand.jpg", "s"));
  EXPECT_FALSE(auspacken(1, other, &report));
  EXPECT_EQ(report.refused, std::vector<std::string>{"Kies.jpg"});
  EXPECT_EQ(Slurp(other + "/Sand.jpg"), "s");
  EXPECT_FALSE(library.Opened() || textures.Opened() || named.Opened());
}

TEST_F(SymbolConverterTest, DxfSymbolsBecomeSymbolFilesAndTheDrawingStays) {
  const std::string py = EzdxfPython();
  if (py.empty()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string src = Folder("dxf"), dst = Folder("krs");
  for (const char* name : {"Tisch", "Stuhl"}) {
    Spit(Path("make.py"), std::string("import ezdxf\ndoc = ezdxf.new('R2010')\nm = doc.modelspace()\n"
                                      "m.add_line((0, 0), (100, 0))\nm.add_circle((50, 50), 10)\n"
                                      "doc.saveas('") +
                              src + "/" + name + ".dxf')\n");
    ASSERT_EQ(std::system((py + " " + Path("make.py")).c_str()), 0);
  }
  EXPECT_EQ(SymbolTargetName("Tisch.dxf"), "Tisch.KRS");
  // The user's objects on the current layer are never touched.
  Line(4900, 4900, 4950, 4950);
  const auto before = Describe();
  const int8_t step = gCurrentUndoStep;
  EXPECT_EQ(ConvertSymbolFolder(TSymbolSource::Dxf, src, dst, 1), 2);
  EXPECT_EQ(Names(dst), (std::vector<std::string>{"Stuhl.KRS", "Tisch.KRS"}));
  EXPECT_EQ(Describe(), before);
  EXPECT_EQ(gCurrentUndoStep, step);
  // Each symbol file reads back as a group of the line and the circle.
  gSymbolOpenFileName = dst + "/Tisch.KRS";
  EXPECT_GE(LoadSymbolFile(), 3);
  EXPECT_EQ(CountKind(kKindArc), 1);
}

TEST_F(SymbolConverterTest, RudSymbolsAreConvertedInOrderUntilOneFails) {
  const std::string src = Folder("sy2"), dst = Folder("out");
  std::string symbol = "DESIGN SYMBOL\r\n0\r\n";
  for (int k = 0; k < 8; ++k) symbol += "0\r\n";
  symbol += "100\r\n";
  symbol += std::string("\x4C\x00\x00\x00\x00\x00\x00\x10\x27\x00\x10\x27\x00", 13);
  Spit(src + "/a.sy2", symbol);
  Spit(src + "/b.sy2", "kein Symbol");
  Spit(src + "/c.sy2", symbol);
  EXPECT_EQ(ConvertSymbolFolder(TSymbolSource::Sy2, src, dst), 1);
  EXPECT_EQ(Names(dst), std::vector<std::string>{"a.KRS"});
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gSymbolConversionRunning, 0);
}

}  // namespace
