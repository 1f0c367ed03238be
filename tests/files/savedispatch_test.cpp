// The drawing dispatch around the native file: save names, backups,
// autosave copies, backups opened read-only and formats not readable yet.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

#include "commands/opendrawing.h"
#include "commands/savedrawing.h"
#include "files/newdrawing.h"
#include "exchange/converter.h"
#include "kernel/texts.h"
#include "platform/safefile.h"
#include "tests/files/drawingfile_fixture.h"
#include "tests/support/faultydisk.h"

namespace {

// A drawing's own extension stays in its case; another one is replaced.
TEST(SaveNames, ExtensionIsReplacedByNameNotByLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/d/Plan.dxf", "/d/Plan.krz"},  {"/d/Plan", "/d/Plan.krz"},
      {"/d/Plan.KRZ", "/d/Plan.KRZ"},  {"/d/Plan.krz", "/d/Plan.krz"},
      {"/d/Plan.Krz", "/d/Plan.Krz"},  {"/d/Plan.ab", "/d/Plan.ab.krz"},
      {"/d.x/Plan", "/d.x/Plan.krz"},  {"/d/Plan.v1.zei", "/d/Plan.v1.krz"},
      {"/d/.hidden", "/d/.hidden.krz"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(DrawingSaveName(in), out) << in;
  EXPECT_EQ(SaveAsProposal("/d/Plan.dxf"), "/d/Plan.krz");
  // Only a drawing extension is one: a date or a version stays in the name.
  EXPECT_EQ(DrawingSaveName("/d/Plan 12.03.2026"), "/d/Plan 12.03.2026.krz");
  EXPECT_EQ(SaveAsProposal("/d/Plan 12.03.2026.BAK"), "/d/Plan 12.03.2026.krz");
  EXPECT_EQ(BackupName("/d/Plan.KRZ"), "/d/Plan.BAK");
  EXPECT_EQ(AutosaveName("/z/Plan.KRZ", ""), "/z/Plan_autosave.KRZ");
  EXPECT_EQ(AutosaveName("/z/Plan.KRZ", "/a"), "/a/Plan_autosave.KRZ");
}

class DispatchTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    gBackupOn = 1;
    gAutosaveRunning = 0;
    gAutosaveToFolder = 0;
    gAutosaveFolder.clear();
    gLastAutosaveFile.clear();
    gLastAutosaveBackup.clear();
  }
  void OneLine() {
    ASSERT_TRUE(AddLine(0, 1, 2, 3, 4));
    StampNewObject(gObjectCount);
  }
  platform::ScriptedResponder messages;
};

TEST_F(DispatchTest, SavingPlanDxfWritesKrzAndKeepsTheOldFileAsBackup) {
  OneLine();
  gSaveDialogFileName = Path("Plan.dxf");
  ASSERT_TRUE(SaveDrawing());
  EXPECT_EQ(gSaveDialogFileName, Path("Plan.krz"));
  EXPECT_TRUE(std::filesystem::exists(Path("Plan.krz")));
  EXPECT_FALSE(std::filesystem::exists(Path("Plan.BAK")));
  EXPECT_EQ(gSaveCommandEnabled, 1);
  const auto first = ReadAll(Path("Plan.krz"));

  OneLine();
  WriteAll(Path("Plan.BAK"), {'a', 'l', 't'});  // an older backup is replaced
  ASSERT_TRUE(SaveDrawing());
  EXPECT_EQ(ReadAll(Path("Plan.BAK")), first);
  EXPECT_NE(ReadAll(Path("Plan.krz")), first);

  // Without backups no .BAK is touched.
  gBackupOn = 0;
  std::filesystem::remove(Path("Plan.BAK"));
  ASSERT_TRUE(SaveDrawing());
  EXPECT_FALSE(std::filesystem::exists(Path("Plan.BAK")));
}

class SafeSaveTest : public DispatchTest {
 protected:
  // plan.krz holds a drawing of one line, plan.BAK an older backup; the
  // drawing in memory has three lines and is changed.
  void SetUp() override {
    DispatchTest::SetUp();
    OneLine();
    old = Save("plan.krz");
    OneLine();
    OneLine();
    fresh = Save("neu.krz");
    std::filesystem::remove(Path("neu.krz"));
    ResetFiles();
  }
  void ResetFiles() {
    std::filesystem::remove_all(Path("plan.krz"));
    WriteAll(Path("plan.krz"), old);
    WriteAll(Path("plan.BAK"), oldBackup);
    gSaveDialogFileName = Path("plan.krz");
    gDrawingChanged = 1;
    messages.Clear();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
      if (e.path().filename() != "std" && e.path().filename() != "drw") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<uint8_t> old, fresh;
  const std::vector<uint8_t> oldBackup{'a', 'l', 't', 'e', 's'};
};

// Whatever fails on the way, the drawing's file and its backup stay byte for
// byte as they were, no temporary file is left, the user reads which file
// could not be written and why, and the drawing still counts as changed.
TEST_F(SafeSaveTest, AFailedSaveChangesNeitherTheFileNorItsBackup) {
  const std::string backup = Path("plan.BAK");
  const struct Fault {
    const char* what;
    std::function<void(FaultyDisk&)> arrange;
    std::string reason;
  } faults[] = {
      {"disk full half way", [&](FaultyDisk& d) { d.spaceLeft = static_cast<int64_t>(fresh.size() / 2); },
       "Der Datenträger ist voll."},
      // The cut the old writer left: all but a few kilobytes fit.
      {"disk full near the end", [&](FaultyDisk& d) { d.spaceLeft = static_cast<int64_t>(fresh.size()) - 3000; },
       "Der Datenträger ist voll."},
      {"folder not writable", [&](FaultyDisk& d) { d.refusedFolder = dir.path().toStdString(); },
       "Sie haben keine Schreibberechtigung für diesen Ordner oder diese Datei."},
      {"backup copy fails",
       [&](FaultyDisk& d) {
         d.noLinks = true;
         d.spaceLeft = static_cast<int64_t>(fresh.size() + old.size() / 2);
       },
       "Die Sicherheitskopie \"" + backup + "\" kann nicht angelegt werden: Der Datenträger ist voll."},
      {"file held by another program", [&](FaultyDisk& d) { d.busy = Path("plan.krz"); },
       "Die Datei wird von einem anderen Programm benutzt."},
  };
  for (const Fault& f : faults) {
    ResetFiles();
    {
      FaultyDisk disk;
      f.arrange(disk);
      EXPECT_FALSE(SaveDrawing()) << f.what;
    }
    EXPECT_EQ(ReadAll(Path("plan.krz")), old) << f.what;
    EXPECT_EQ(ReadAll(backup), oldBackup) << f.what;
    EXPECT_EQ(Files(), (std::vector<std::string>{"plan.BAK", "plan.krz"})) << f.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Zeichnung konnte nicht als \"" + Path("plan.krz") +
                                                         "\" gespeichert werden: " + f.reason +
                                                         "\n\nDie Datei und ihre Sicherheitskopie auf dem "
                                                         "Datenträger sind unverändert."})
        << f.what;
    EXPECT_EQ(gDrawingChanged, 1) << f.what;
  }

  // A folder under the drawing's name stays a folder.
  ResetFiles();
  std::filesystem::remove(Path("plan.krz"));
  std::filesystem::create_directory(Path("plan.krz"));
  EXPECT_FALSE(SaveDrawing());
  EXPECT_TRUE(std::filesystem::is_directory(Path("plan.krz")));
  EXPECT_EQ(ReadAll(backup), oldBackup);
  EXPECT_TRUE(messages.Saw("Die Zeichnung konnte nicht als \"" + Path("plan.krz") +
                           "\" gespeichert werden: Unter diesem Namen steht ein Ordner.\n\nDie Datei und ihre "
                           "Sicherheitskopie auf dem Datenträger sind unverändert."));
  EXPECT_EQ(gDrawingChanged, 1);

  // With room again (on a disk without links too) the save goes through:
  // the old drawing is the backup, the new one stands whole under the name.
  ResetFiles();
  FaultyDisk noLinks;
  noLinks.noLinks = true;
  EXPECT_TRUE(SaveDrawing());
  EXPECT_EQ(ReadAll(Path("plan.krz")), fresh);
  EXPECT_EQ(ReadAll(backup), old);
  EXPECT_EQ(Files(), (std::vector<std::string>{"plan.BAK", "plan.krz"}));
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(gDrawingChanged, 0);
}

// The writer killed before any one of its steps: under the drawing's name
// stands always one whole drawing, the old or the new, and the backup is
// the older backup or the old drawing.
TEST_F(SafeSaveTest, AWriterKilledBetweenItsStepsLeavesAWholeDrawing) {
  constexpr int kKilled = 42;
  for (int step = 1;; ++step) {
    ASSERT_LT(step, 50);
    ResetFiles();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only system calls after the fork: the child ends at the step.
      auto calls = platform::SystemFileCalls();
      auto count = std::make_shared<int>(0);
      auto before = [count, step] {
        if (++*count == step) _exit(kKilled);
      };
      auto real = calls;
      calls.open = [=](const char* p, int f, mode_t m) { return before(), real.open(p, f, m); };
      calls.write = [=](int fd, const void* d, size_t n) { return before(), real.write(fd, d, n); };
      calls.fsync = [=](int fd) { return before(), real.fsync(fd); };
      calls.close = [=](int fd) { return before(), real.close(fd); };
      calls.link = [=](const char* a, const char* b) { return before(), real.link(a, b); };
      calls.rename = [=](const char* a, const char* b) { return before(), real.rename(a, b); };
      platform::SetFileSystemCalls(calls);
      const bool saved = platform::WriteFileSafely(Path("plan.krz"), fresh, nullptr, Path("plan.BAK"));
      _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const auto now = ReadAll(Path("plan.krz"));
    EXPECT_TRUE(now == old || now == fresh) << "step " << step << ": " << now.size() << " bytes";
    const auto backup = ReadAll(Path("plan.BAK"));
    EXPECT_TRUE(backup == oldBackup || backup == old) << "step " << step;
    if (WEXITSTATUS(status) != kKilled) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(now, fresh);
      EXPECT_EQ(backup, old);
      EXPECT_GT(step, 5);  // open, write, sync, close, link and two renames were each cut
      break;
    }
  }
}

// A save killed half way leaves its temporary file beside the drawing; the
// next save into the folder removes it, and the file of one that never ran
// to its end (a number no process has any more) too. The file of a program
// still running (another copy saving at this moment) stays; so does a file
// under another name. A process that started only after the file was last
// written has its number again and cannot be its writer.
TEST_F(SafeSaveTest, TheNextSaveRemovesWhatKilledSavesLeft) {
  const auto temporaries = [&] {
    std::vector<std::string> names;
    for (const std::string& name : Files())
      if (name.find(".tmp") != std::string::npos) names.push_back(name);
    return names;
  };
  // A save of plan.krz killed after its first bytes.
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    auto calls = platform::SystemFileCalls();
    const auto real = calls.write;
    calls.write = [real](int fd, const void* d, size_t n) {
      real(fd, d, std::min<size_t>(n, 100));
      ::kill(::getpid(), SIGKILL);
      return ssize_t{-1};
    };
    platform::SetFileSystemCalls(calls);
    platform::WriteFileSafely(Path("plan.krz"), fresh, nullptr, Path("plan.BAK"));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Named after the process, with the count of saves it inherited.
  ASSERT_EQ(temporaries().size(), 1u);
  EXPECT_EQ(temporaries()[0].rfind(".plan.krz.tmp" + std::to_string(killed) + "-", 0), 0u);

  // Another copy of the program, running.
  const pid_t running = fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    ::pause();
    _exit(0);
  }
  const std::string ofRunning = ".plan.krz.tmp" + std::to_string(running) + "-3";
  const std::string reused = ".andere.krz.tmp" + std::to_string(running) + "-7";
  WriteAll(Path(ofRunning), {'l', 'a', 'e', 'u', 'f', 't'});
  WriteAll(Path(reused), {'a', 'l', 't'});
  std::filesystem::last_write_time(
      Path(reused), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  WriteAll(Path(".plan.krz.tmpl-1"), {'x'});
  // One that ended before: its number is free.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, &status, 0), ended);
  WriteAll(Path(".andere.krz.tmp" + std::to_string(ended) + "-0"), {'x'});

  ASSERT_TRUE(SaveDrawing());
  EXPECT_EQ(ReadAll(Path("plan.krz")), fresh);
  EXPECT_EQ(temporaries(), (std::vector<std::string>{ofRunning, ".plan.krz.tmpl-1"}));
  ::kill(running, SIGKILL);
  ASSERT_EQ(waitpid(running, &status, 0), running);
}

// A site plan of another program wider than the largest sheet the drawing
// file keeps (each side in 16 bits) at 1:1 opens at 1:2 on a sheet that
// holds it, without a word; saved and opened again it has the same sheet,
// scale and objects. A plan that fits keeps its sheet at 1:1.
TEST_F(DispatchTest, ASitePlanKeepsItsSheetThroughSaveAndOpen) {
  const struct {
    const char* file;
    int32_t width, height;
    double scale;
  } cases[] = {
      {"site-plan-70m.dxf", 35000, 15000, 2},
      {"site-plan-60m.dxf", 60000, 30000, 1},
  };
  for (const auto& c : cases) {
    messages.Clear();
    NewDrawing();
    ASSERT_TRUE(
        OpenDrawingByExtension(KELVORA_SOURCE_DIR "/tests/files/data/" + std::string(c.file)))
        << c.file;
    EXPECT_TRUE(messages.Texts().empty()) << c.file;
    EXPECT_EQ(gSheetWidth, c.width) << c.file;
    EXPECT_EQ(gSheetHeight, c.height) << c.file;
    EXPECT_EQ(gDrawingScale, c.scale) << c.file;
    const int32_t objects = gObjectCount;
    EXPECT_GE(objects, 6) << c.file;

    messages.Clear();
    gSaveDialogFileName = Path("lageplan.krz");
    ASSERT_TRUE(SaveDrawing()) << c.file;
    gSheetWidth = 297;  // another drawing's sheet in between
    gSheetHeight = 210;
    gDrawingScale = 100;
    ASSERT_TRUE(OpenDrawingByExtension(Path("lageplan.krz"))) << c.file;
    EXPECT_TRUE(messages.Texts().empty()) << c.file;
    EXPECT_EQ(gSheetWidth, c.width) << c.file;
    EXPECT_EQ(gSheetHeight, c.height) << c.file;
    EXPECT_EQ(gDrawingScale, c.scale) << c.file;
    EXPECT_EQ(gObjectCount, objects) << c.file;
  }
}

TEST_F(DispatchTest, AutosaveWritesACopyAndTheDrawingKeepsItsName) {
  OneLine();
  std::filesystem::create_directories(Path("auto"));
  gAutosaveToFolder = 1;
  gAutosaveFolder = Path("auto");
  gSaveDialogFileName = Path("Plan.KRZ");
  gDrawingChanged = 1;
  gAutosaveRunning = 1;
  ASSERT_TRUE(SaveDrawing());
  ASSERT_TRUE(SaveDrawing());
  gAutosaveRunning = 0;
  EXPECT_EQ(gSaveDialogFileName, Path("Plan.KRZ"));
  EXPECT_EQ(gLastAutosaveFile, Path("auto") + "/Plan_autosave.KRZ");
  EXPECT_TRUE(std::filesystem::exists(gLastAutosaveFile));
  EXPECT_EQ(gLastAutosaveBackup, Path("auto") + "/Plan_autosave.BAK");
  EXPECT_TRUE(std::filesystem::exists(gLastAutosaveBackup));
  EXPECT_FALSE(std::filesystem::exists(Path("Plan.KRZ")));
  // The drawing itself is still unsaved.
  EXPECT_EQ(gDrawingChanged, 1);
}

TEST_F(DispatchTest, BackupOpensWithSaveDisabledAndNewDrawingToo) {
  OneLine();
  gSaveDialogFileName = Path("Plan.KRZ");
  ASSERT_TRUE(SaveDrawing());
  std::filesystem::copy_file(Path("Plan.KRZ"), Path("Plan.BAK"));
  ASSERT_TRUE(OpenDrawingByExtension(Path("Plan.BAK")));
  EXPECT_EQ(gSaveCommandEnabled, 0);
  ASSERT_TRUE(OpenDrawingByExtension(Path("Plan.KRZ")));
  EXPECT_EQ(gSaveCommandEnabled, 1);
  NewDrawing();
  EXPECT_EQ(gSaveCommandEnabled, 0);
  EXPECT_EQ(gLayerNames[1], "Ebene 1");
  EXPECT_EQ(gSubLayerNames[1][1], "Unterebene 1");
}

TEST_F(DispatchTest, FormatsWithoutReaderGiveAMessageAndKeepTheDrawing) {
  OneLine();
  gSaveDialogFileName = Path("Mein.KRZ");
  host.caption = "vorher";
  for (const std::string ext : {"viz"}) {
    messages.Clear();
    WriteAll(Path("x." + ext), {'0'});
    EXPECT_FALSE(OpenDrawingByExtension(Path("x." + ext)));
    std::string upper = ext;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{FormatNotReadableMessage(upper)});
  }
  // RUD and HRX drawings are read; a file that is none keeps the drawing.
  for (const std::string ext : {"RUD", "hrx", "txt"}) {
    messages.Clear();
    WriteAll(Path("x." + ext), {'0'});
    EXPECT_FALSE(OpenDrawingByExtension(Path("x." + ext)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"});
  }
  messages.Clear();
  EXPECT_FALSE(OpenDrawingByExtension(Path("x.txt")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"});
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(gSaveDialogFileName, Path("Mein.KRZ"));
  EXPECT_EQ(host.caption, "vorher");
}

// QZV text files are read directly, DXF files through the converter; each
// replaces the open drawing, and a damaged one leaves a new empty drawing.
TEST_F(DispatchTest, QzvAndDxfFilesOpenByNameInPlaceOfTheDrawing) {
  OneLine();
  ASSERT_TRUE(AddLine(0, 10, 20, 30, 40));
  StampNewObject(gObjectCount);
  ASSERT_TRUE(ExportQzv(Path("zwei.qzv")));
  ASSERT_TRUE(ExportDxf(Path("zwei.dxf")));
  for (const std::string name : {"zwei.qzv", "zwei.dxf"}) {
    NewDrawing();
    ASSERT_TRUE(AddLine(0, 5, 5, 6, 6));
    messages.Clear();
    EXPECT_TRUE(OpenDrawingByExtension(Path(name))) << name;
    EXPECT_TRUE(messages.Texts().empty()) << name;
    EXPECT_EQ(CountKind(kKindLine), 2) << name;
    EXPECT_EQ(host.caption, gTitleProgram + " - " + Path(name));
    EXPECT_EQ(gDrawingChanged, 0);
  }
  // A QZV file cut off after its header, and a DXF file that is none.
  const auto qzv = ReadAll(Path("zwei.qzv"));
  WriteAll(Path("kaputt.qzv"), std::vector<uint8_t>(qzv.begin(), qzv.begin() + qzv.size() / 2));
  WriteAll(Path("kaputt.dxf"), {'x', 'y', '\n'});
  for (const std::string name : {"kaputt.qzv", "kaputt.dxf"}) {
    ASSERT_TRUE(AddLine(0, 5, 5, 6, 6));
    messages.Clear();
    EXPECT_FALSE(OpenDrawingByExtension(Path(name))) << name;
    EXPECT_FALSE(messages.Texts().empty()) << name;
    EXPECT_EQ(CountKind(kKindLine), 0) << name;
    EXPECT_EQ(host.caption, gTitleUntitled);
  }
}

}  // namespace
