// Ini files with the Windows rules, and the registry kept in an ini file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "platform/inifile.h"
#include "platform/numbers.h"

using namespace platform;

namespace {

// Each test runs in a temporary folder of its own, removed along with the fixture. Path names
// files inside it. Slurp and Put move raw bytes past IniFile, so the tests can check line ends and
// code page bytes exactly and play the part of another program editing the file.
struct IniTest : ::testing::Test {
  QTemporaryDir dir;
  std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
  // Binary mode keeps "\r\n" as stored on every platform. A file that cannot be opened gives an
  // empty string, not an error.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the caller opens it.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The decimal separator and the registry file are shared by the whole process. Resetting them
  // here, which also happens after a failed ASSERT, keeps one test's settings from reaching the
  // next.
  void TearDown() override {
    ResetNumbers();
    ResetRegistry();
  }
};

}  // namespace

TEST_F(IniTest, UmlautKeyReadsBackFromAFileWhoseSectionsDifferInCase) {
  const std::string path = Path("zeichnen_meier.ini");
  {
    // The block ends this object before the file is edited. The checks below use a new IniFile, so
    // their values come from the disk and not from memory.
    IniFile ini(path);
    ini.WriteString("Projektoptionen", "varBlattformatHöhe:", "297");
    ini.WriteString("Stifte", "Freihandglätten", "1");
    ASSERT_TRUE(ini.UpdateFile());
  }
  // On disk the umlauts are single Windows-1252 bytes.
  std::string bytes = Slurp(path);
  // The hex escape ends at the "h", which is no hex digit. A following letter from a to f would be
  // drawn into the escape.
  EXPECT_NE(bytes.find("varBlattformatH\xF6he:=297\r\n"), std::string::npos);
  // Another program changes the case of the section names and of a key.
  bytes.replace(bytes.find("[Projektoptionen]"), 17, "[PROJEKTOPTIONEN]");
  bytes.replace(bytes.find("[Stifte]"), 8, "[stifte]");
  // In Windows-1252 the umlaut is one byte, so the key is 15 bytes long. The replacement has the
  // same length.
  bytes.replace(bytes.find("Freihandgl\xE4tten"), 15, "FREIHANDGL\xC4TTEN");
  Put(path, bytes);

  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("Projektoptionen", "varBlattformatHöhe:", "?"), "297");
  // Case is ignored for umlauts too: the "Ö" asked for here finds the "ö" in the file.
  EXPECT_EQ(ini.ReadString("projektoptionen", "VARBLATTFORMATHÖHE:", "?"), "297");
  EXPECT_TRUE(ini.ReadBool("Stifte", "Freihandglätten", false));
  // Names are listed as the file now spells them, with the single byte C4 turned back into the
  // text "Ä".
  EXPECT_EQ(ini.ReadSection("STIFTE"), std::vector<std::string>{"FREIHANDGLÄTTEN"});
}

TEST_F(IniTest, WritesKeepTheFileLayoutAsTheProfileFunctionsDo) {
  const std::string path = Path("a.ini");
  // The input has bare "\n" line ends, blanks around a "=", a comment and a line without "=", to
  // show what a save changes and what it leaves alone.
  Put(path,
      "; Kommentar\n"
      "[Zeichenhilfen]\n"
      "Raster = 10 \n"
      "Formel=a=b\n"
      "ohne Gleichheitszeichen\n"
      "\n"
      "[Dateien]\n"
      "Datei0=C:\\x.krz\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("Zeichenhilfen", "Raster", ""), "10");  // blanks around the value go
  EXPECT_EQ(ini.ReadString("Zeichenhilfen", "Formel", ""), "a=b");  // after the first "="
  EXPECT_EQ(ini.ReadString("Zeichenhilfen", "fehlt", "vorgabe"), "vorgabe");
  EXPECT_EQ(ini.ReadString("Fehlt", "Raster", "vorgabe"), "vorgabe");
  EXPECT_FALSE(ini.Modified());

  ini.WriteString("ZEICHENHILFEN", "raster", "20");  // replaced in place, the key keeps its spelling
  ini.WriteString("Zeichenhilfen", "Neu", "1");      // appended at the end of its section
  ini.WriteString("Updates", "automatisch", "0");    // new section at the end of the file
  // The carriage return and the line feed each become a blank, hence the two blanks in the
  // expected file. Kept as they are, they would split the value over two lines.
  ini.WriteString("Dateien", "Datei1", "zwei\r\nZeilen");
  EXPECT_TRUE(ini.Modified());
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_FALSE(ini.Modified());
  // Saving turns all line ends into "\r\n" and drops the blanks only from the rewritten Raster
  // line. "Neu" goes in before the blank line that closes its section, and the new section gets a
  // blank line in front of it.
  EXPECT_EQ(Slurp(path),
            "; Kommentar\r\n"
            "[Zeichenhilfen]\r\n"
            "Raster=20\r\n"
            "Formel=a=b\r\n"
            "ohne Gleichheitszeichen\r\n"
            "Neu=1\r\n"
            "\r\n"
            "[Dateien]\r\n"
            "Datei0=C:\\x.krz\r\n"
            "Datei1=zwei  Zeilen\r\n"
            "\r\n"
            "[Updates]\r\n"
            "automatisch=0\r\n");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zeichenhilfen", "Dateien", "Updates"}));
}

TEST_F(IniTest, TypedValuesWithDefaults) {
  // The comma has to be set before WriteFloat, which stores 0.001 with the system's separator as
  // "0,001".
  SetDecimalSeparator(',');
  IniFile ini(Path("t.ini"));
  ini.WriteInteger("S", "i", -42);
  ini.WriteFloat("S", "f", 0.001);
  ini.WriteBool("S", "b1", true);
  ini.WriteBool("S", "b0", false);
  ini.WriteString("S", "punkt", "2.5");
  ini.WriteString("S", "zwei", "2");
  ini.WriteString("S", "text", "x");
  ini.WriteString("S", "gross", "3000000000");
  ini.WriteString("S", "leer", "");
  EXPECT_EQ(ini.ReadString("S", "f", ""), "0,001");
  EXPECT_EQ(ini.ReadString("S", "b1", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "b0", ""), "0");
  EXPECT_EQ(ini.ReadInteger("S", "i", 0), -42);
  EXPECT_EQ(ini.ReadInteger("S", "text", 5), 5);
  // 3000000000 is above 2147483647, the largest signed 32-bit value. The default comes back, not a
  // wrapped or clipped number.
  EXPECT_EQ(ini.ReadInteger("S", "gross", 5), 5);
  // A fraction is not cut down to 2: text that is no whole number gives the default.
  EXPECT_EQ(ini.ReadInteger("S", "punkt", 5), 5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 9), 0.001);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "punkt", 9), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "text", 9), 9);
  // The key exists but its value is empty, which for a number counts as unreadable and gives the
  // default.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "leer", 9), 9);
  EXPECT_TRUE(ini.ReadBool("S", "b1", false));
  EXPECT_FALSE(ini.ReadBool("S", "b0", true));
  EXPECT_TRUE(ini.ReadBool("S", "zwei", false));  // any integer but 0
  EXPECT_TRUE(ini.ReadBool("S", "text", true));   // no integer: the default
  EXPECT_FALSE(ini.ReadBool("S", "fehlt", false));
}

TEST_F(IniTest, SectionReadEraseAndKeyDelete) {
  IniFile ini(Path("s.ini"));
  ini.WriteString("Dateien", "Datei0", "a");
  // Another section is written between the entries of "Dateien", so Datei1 and Datei2 must find
  // their way back into the earlier section and keep their order there.
  ini.WriteString("Andere", "x", "1");
  ini.WriteString("Dateien", "Datei1", "b");
  ini.WriteString("Dateien", "Datei2", "c");
  EXPECT_EQ(ini.ReadSectionValues("dateien"),
            (std::vector<std::pair<std::string, std::string>>{{"Datei0", "a"}, {"Datei1", "b"}, {"Datei2", "c"}}));
  ini.DeleteKey("Dateien", "DATEI1");
  EXPECT_EQ(ini.ReadSection("Dateien"), (std::vector<std::string>{"Datei0", "Datei2"}));
  EXPECT_FALSE(ini.ValueExists("Dateien", "Datei1"));
  ini.EraseSection("DATEIEN");
  EXPECT_FALSE(ini.SectionExists("Dateien"));
  EXPECT_TRUE(ini.ReadSection("Dateien").empty());
  ASSERT_TRUE(ini.UpdateFile());
  // The erased section leaves neither its header nor a blank line at the head of the file.
  EXPECT_EQ(Slurp(ini.FileName()), "[Andere]\r\nx=1\r\n");
}

TEST_F(IniTest, FailedSaveReportsAndLeavesNoFile) {
  IniFile ini(Path("fehlt/ordner/x.ini"));  // the folder does not exist
  ini.WriteString("S", "k", "v");
  EXPECT_FALSE(ini.UpdateFile());
  // After a failed save the changes still count as unsaved.
  EXPECT_TRUE(ini.Modified());
  // The folder must be quite empty: the save makes no missing folders, unlike the registry file
  // below, and leaves no partial file behind.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(IniTest, RegistryKeepsValuesByKeyPath) {
  // This comes before the registry calls so that they work on a file in the test's own folder.
  SetRegistryFile(Path("cfg/kelvora/registry.ini"));  // the folder is made on the first write
  EXPECT_EQ(RegistryReadString(RegistryRoot::CurrentUser, "Kelvora\\Schraffur", "Kennzahl", "999999"), "999999");
  ASSERT_TRUE(RegistryWriteString(RegistryRoot::CurrentUser, "Kelvora\\Schraffur", "Kennzahl", "12345678"));
  ASSERT_TRUE(RegistryWriteInteger(RegistryRoot::LocalMachine, "SOFTWARE\\Varnex\\Rodidozovureze\\config", "Alfa", 200));
  ASSERT_TRUE(RegistryWriteBool(RegistryRoot::LocalMachine, "SOFTWARE\\Varnex\\Rodidozovureze\\config", "Pined", true));
  ASSERT_TRUE(RegistryWriteString(RegistryRoot::CurrentUser, "Kelvora\\Symbolinformationen\\Wanne", "N", "4711"));

  // Slashes of either kind, a trailing slash and another case all lead to the same key.
  EXPECT_EQ(RegistryReadString(RegistryRoot::CurrentUser, "kelvora/SCHRAFFUR/", "kennzahl", ""), "12345678");
  EXPECT_FALSE(RegistryValueExists(RegistryRoot::LocalMachine, "Kelvora\\Schraffur", "Kennzahl"));  // other root
  EXPECT_EQ(RegistryReadInteger(RegistryRoot::LocalMachine, "software\\varnex\\rodidozovureze\\config", "Alfa", 0), 200);
  EXPECT_TRUE(RegistryReadBool(RegistryRoot::LocalMachine, "SOFTWARE\\Varnex\\Rodidozovureze\\config", "Pined", false));

  EXPECT_TRUE(RegistryDeleteValue(RegistryRoot::LocalMachine, "SOFTWARE\\Varnex\\Rodidozovureze\\config", "Alfa"));
  EXPECT_EQ(RegistryReadInteger(RegistryRoot::LocalMachine, "SOFTWARE\\Varnex\\Rodidozovureze\\config", "Alfa", 7), 7);
  // No value was ever written to "Kelvora" itself. It exists only through the keys below it.
  EXPECT_TRUE(RegistryKeyExists(RegistryRoot::CurrentUser, "Kelvora"));  // a key with keys below it
  // Paths are compared by whole parts, so the beginning of a key's name is not a key.
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, "Kelv"));
  EXPECT_TRUE(RegistryDeleteKey(RegistryRoot::CurrentUser, "Kelvora"));  // with everything below it
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, "Kelvora\\Schraffur"));
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, "Kelvora\\Symbolinformationen\\Wanne"));
  // Deleting under one root leaves the other alone, and this key still holds "Pined" after "Alfa"
  // was deleted.
  EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Varnex\\Rodidozovureze\\config"));
}
