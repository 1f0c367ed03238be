// Files the user saves from the smaller windows (the text editor, the line
// patterns, the dump of a CAD file, the debugger's patched text): on a disk
// that runs full, fails at sync or at close, or refuses the folder, the
// writer says it failed, the user reads why, and an older file of that name
// stays byte for byte, with no temporary file left beside it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "annotation/richtexteditor.h"
#include "exchange/dwg2007.h"
#include "mainwindow/Systemkerndebugger.h"
#include "platform/messages.h"
#include "settings/linestyles.h"
#include "tests/support/faultydisk.h"

namespace {

std::string OnDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutOnDisk(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(FailingDiskTest, WritersReportTheFailureAndKeepTheOlderFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString() + "/";
  TfTextEditor editor;
  editor.RichEdit1->setPlainText("Neuer Text");
  PutOnDisk(folder + "quelle.txt", "a-7b");
  struct Writer {
    const char* file;
    std::function<bool(const std::string&)> write;
  };
  const Writer writers[] = {
      {"text.rtf", [&](const std::string& path) { return editor.SaveToFile(path); }},
      {"text.txt", [&](const std::string& path) { return editor.SaveToFile(path); }},
      {"muster.tlm", [](const std::string& path) { return WriteLinePatternFile(path); }},
      // The dialog shows the reason the dump's writer gives.
      {"dump.txt",
       [](const std::string& path) {
         std::string reason;
         const bool written = WriteCadTextDump({"LINE", "10"}, path, &reason);
         if (!written) platform::ShowMessage(platform::MsgType::Error, path + ": " + reason);
         return written;
       }},
      {"ccon2.txt", [&](const std::string& path) { return PatchTextFile(folder + "quelle.txt", path); }},
  };
  struct Fault {
    const char* what;
    std::function<void(FaultyDisk&)> arm;
    std::string reason;
  };
  const Fault faults[] = {
      {"full", [](FaultyDisk& d) { d.spaceLeft = 3; }, "Der Datenträger ist voll."},
      {"sync", [](FaultyDisk& d) { d.syncFails = true; }, "Der Datenträger meldet einen Schreibfehler."},
      {"close", [](FaultyDisk& d) { d.closeFails = true; }, "Der Datenträger ist voll."},
      {"read-only folder", [&](FaultyDisk& d) { d.refusedFolder = folder; },
       "Sie haben keine Schreibberechtigung für diesen Ordner oder diese Datei."},
  };
  for (const Writer& w : writers) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(w.file) + ", " + f.what);
      const std::string path = folder + w.file;
      PutOnDisk(path, "alt");
      platform::ScriptedResponder messages;
      {
        FaultyDisk disk;
        f.arm(disk);
        EXPECT_FALSE(w.write(path));
      }
      EXPECT_EQ(OnDisk(path), "alt");
      ASSERT_EQ(messages.Texts().size(), 1u);
      const std::string text = messages.Texts().front();
      EXPECT_NE(text.find(path), std::string::npos) << text;
      EXPECT_NE(text.find(f.reason), std::string::npos) << text;
    }
    // With room again the new file takes the name.
    platform::ScriptedResponder messages;
    EXPECT_TRUE(w.write(folder + w.file));
    EXPECT_NE(OnDisk(folder + w.file), "alt");
    EXPECT_TRUE(messages.Texts().empty());
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ccon2.txt", "dump.txt", "muster.tlm", "quelle.txt", "text.rtf",
                                             "text.txt"}));
}

}  // namespace
