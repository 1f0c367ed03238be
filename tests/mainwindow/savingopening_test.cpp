// Opening and saving as a user does it: an opened drawing starts a fresh
// history, saving keeps the file's own name, the autosave never asks, Ctrl+S
// asks for the name of a new drawing, a symbol gets its extension, and the
// file dialogs find files whatever the case of their extension.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "annotation/richtexteditor.h"
#include "commands/filecommands.h"
#include "commands/savedrawing.h"
#include "kernel/queries.h"
#include "kernel/texts.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "macro/macromenus.h"
#include "macro/macrostate.h"
#include "macro/makroeditor.h"
#include "mainwindow/shutdown.h"
#include "platform/filedialog.h"
#include "platform/system.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/layers.h"
#include "tests/mainwindow/mainwindow_fixture.h"
#include "tests/support/faultydisk.h"

namespace {

class SavingOpeningTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder = TestProgramFolder() + "plaene/";
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    AnswerFileDialogs({});
    SetSaveFileChooser([this](const std::string&) {
      ++chooserCalls;
      return std::string();
    });
  }
  void TearDown() override {
    platform::SetFileDialogResponder(nullptr);
    SetSaveFileChooser(nullptr);
    gCommandLine.clear();
    gRecentFiles.clear();
    gAutosaveOn = 0;
    gLastAutosaveFile.clear();
    gLastAutosaveBackup.clear();
    MainWindowTest::TearDown();
  }

  static void Line(double y) {
    BeginUndoStep();
    ASSERT_TRUE(AddLine(gCurrentColour, 10, y, 200, y));
    StampNewObject(gObjectCount);
    gDrawingChanged = 1;
  }
  static int32_t Existing() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
  // Answers the next file dialogs with these names ("" cancels).
  void AnswerFileDialogs(std::vector<std::string> answers) {
    fileAnswers = std::move(answers);
    platform::SetFileDialogResponder(
        [this](const platform::FileDialogRequest& r, std::string& chosen) {
          fileRequests.push_back(r);
          if (fileAnswers.empty()) return false;
          chosen = fileAnswers.front();
          fileAnswers.erase(fileAnswers.begin());
          return !chosen.empty();
        });
  }
  // A drawing of two lines saved as name in the plans folder.
  std::string SavedDrawing(TFenster& w, const std::string& name) {
    gDrawingChanged = 0;
    w.CheckedAction("Neu1").trigger();
    Line(10);
    Line(50);
    AnswerFileDialogs({folder + name});
    w.CheckedAction("Sichernunter1").trigger();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + name)));
    return folder + name;
  }
  void CtrlS(TFenster& w) {
    w.dummy->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(w.dummy, &press);
  }
  QStringList FilesInFolder() const {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files);
  }

  std::string folder;
  std::vector<std::string> fileAnswers;
  std::vector<platform::FileDialogRequest> fileRequests;
  int chooserCalls = 0;
};

}  // namespace

// However a drawing is opened, nothing can be undone: the drawing stays as
// read, closing asks nothing, and "Zeichnung speichern" stays enabled.
TEST_F(SavingOpeningTest, AnOpenedDrawingHasNothingToUndo) {
  TFenster& first = Start();
  const std::string file = SavedDrawing(first, "zwei.krz");
  window.reset();

  struct Way {
    const char* what;
    std::function<void(TFenster&)> open;
  } ways[] = {
      {"menu",
       [&](TFenster& w) {
         AnswerFileDialogs({file});
         w.CheckedAction("ffnen1").trigger();
       }},
      {"recent list",
       [&](TFenster& w) {
         ringspeicher(file);
         w.CheckedAction("Datei11").trigger();
       }},
      {"command line", [&](TFenster&) {}},
  };
  for (const Way& way : ways) {
    gCommandLine = std::string(way.what) == "command line"
                       ? std::vector<std::string>{"kelvora", file}
                       : std::vector<std::string>{};
    TFenster& w = Start();
    if (w.ActivationCount() == 0) w.FormActivate();
    way.open(w);
    ASSERT_EQ(gSaveDialogFileName, file) << way.what;
    ASSERT_EQ(Existing(), 2) << way.what;
    EXPECT_FALSE(w.CheckedAction("Undo1").isEnabled()) << way.what;
    EXPECT_FALSE(w.CheckedButton("ToolButton21").isEnabled()) << way.what;
    EXPECT_EQ(UndoStepsAvailable(), 0) << way.what;
    w.Undo1Click();
    EXPECT_EQ(Existing(), 2) << way.what;
    EXPECT_EQ(gDrawingChanged, 0) << way.what;
    EXPECT_TRUE(w.CheckedAction("Sichern1").isEnabled()) << way.what;

    // What is drawn afterwards is undone, the opened drawing is not.
    Line(90);
    w.CheckedAction("Undo1").trigger();
    w.Undo1Click();
    EXPECT_EQ(Existing(), 2) << way.what;
    EXPECT_FALSE(w.CheckedAction("Undo1").isEnabled()) << way.what;
    w.CheckedAction("Redo1").trigger();
    EXPECT_EQ(Existing(), 3) << way.what;
    w.CheckedAction("Undo1").trigger();

    messages.Clear();
    gDrawingChanged = 0;
    w.CheckedAction("PlanSchlieen1").trigger();
    EXPECT_TRUE(messages.Messages().empty()) << way.what;
    window.reset();
  }
}

// A new name gets ".krz" unless it has the extension in some case; an
// opened file is written back under its own name.
TEST_F(SavingOpeningTest, SavingKeepsTheFilesOwnNameAndCase) {
  TFenster& w = Start();
  struct Case {
    const char* typed;
    const char* written;
  } cases[] = {{"ohne", "ohne.krz"},
               {"Gross.KRZ", "Gross.KRZ"},
               {"Gemischt.Krz", "Gemischt.Krz"},
               {"klein.krz", "klein.krz"},
               {"fremd.dxf", "fremd.krz"},
               {"Plan 12.03.2026", "Plan 12.03.2026.krz"},
               {"Plan v1.5", "Plan v1.5.krz"}};
  for (const Case& c : cases) {
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    w.CheckedAction("Neu1").trigger();
    Line(10);
    AnswerFileDialogs({folder + c.typed});
    w.CheckedAction("Sichernunter1").trigger();
    EXPECT_EQ(FilesInFolder(), QStringList{c.written}) << c.typed;
    EXPECT_EQ(gSaveDialogFileName, folder + c.written) << c.typed;
    EXPECT_EQ(w.windowTitle().toStdString(), gTitleProgram + " - " + folder + c.written) << c.typed;
  }

  // Opened as x.krz, changed and saved: x.krz holds the change, no x.KRZ appears.
  const std::string file = SavedDrawing(w, "x.krz");
  const qint64 before = QFileInfo(QString::fromStdString(file)).size();
  AnswerFileDialogs({file});
  w.CheckedAction("ffnen1").trigger();
  Line(90);
  w.CheckedAction("Sichern1").trigger();
  EXPECT_TRUE(FilesInFolder().contains("x.krz"));
  EXPECT_FALSE(FilesInFolder().contains("x.KRZ"));
  EXPECT_GT(QFileInfo(QString::fromStdString(file)).size(), before);
  EXPECT_EQ(gDrawingChanged, 0);
}

// "Zeichnung speichern unter..." asks before it replaces a file, also when
// the typed name lacks the extension the save adds; "Nein" writes nothing
// and keeps the drawing changed. The real dialog leaves the question to the
// program, so it is asked once, for the name really written.
TEST_F(SavingOpeningTest, SaveAsAsksBeforeReplacingAFile) {
  TFenster& w = Start();
  const std::string plan = SavedDrawing(w, "plan.krz");
  const qint64 size = QFileInfo(QString::fromStdString(plan)).size();
  const std::string question = OverwriteQuestion(plan);
  struct Case {
    const char* typed;
    platform::MsgResult answer;
    bool replaced;
  } cases[] = {{"plan", platform::MsgResult::No, false},
               {"plan.krz", platform::MsgResult::No, false},
               {"plan", platform::MsgResult::Yes, true}};
  for (const Case& c : cases) {
    Line(90);
    messages.Clear();
    messages.Answer(c.answer);
    AnswerFileDialogs({folder + c.typed});
    w.CheckedAction("Sichernunter1").trigger();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{question}) << c.typed;
    EXPECT_EQ(QFileInfo(QString::fromStdString(plan)).size() != size, c.replaced) << c.typed;
    EXPECT_EQ(gDrawingChanged, c.replaced ? 0 : 1) << c.typed;
    // Replaced, the old file is the backup; nothing else is written.
    const QStringList written = c.replaced ? QStringList{"plan.BAK", "plan.krz"} : QStringList{"plan.krz"};
    EXPECT_EQ(FilesInFolder(), written) << c.typed;
  }

  // Through the real dialog, with the file's own name chosen.
  platform::SetFileDialogResponder(nullptr);
  Line(120);
  messages.Clear();
  messages.Answer(platform::MsgResult::No);
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString(plan));
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its button
  });
  const qint64 before = QFileInfo(QString::fromStdString(plan)).size();
  w.CheckedAction("Sichernunter1").trigger();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{question});
  EXPECT_EQ(QFileInfo(QString::fromStdString(plan)).size(), before);
  EXPECT_EQ(gDrawingChanged, 1);
}

// The autosave asks nothing: a drawing without a name goes silently to the
// autosave file in the drawings folder, and the caption stays as it was.
TEST_F(SavingOpeningTest, AutosaveNeverAsksAndTheCaptionNamesOnlyFiles) {
  TFenster& w = Start();
  gDrawingFolder = folder;
  gAutosaveOn = 1;
  gAutosaveInterval = 600000;
  gAutosaveToFolder = 0;
  auto due = [&] {
    gLastAutosaveTime = platform::TickCount() - 700000;
    gExpectPoint1 = 1;
    gDragging = 0;
    w.autosave();
  };

  w.CheckedAction("Neu1").trigger();
  Line(10);
  const QString untitled = w.windowTitle();
  due();
  EXPECT_EQ(chooserCalls, 0);
  EXPECT_TRUE(fileRequests.empty());
  EXPECT_EQ(FilesInFolder(), QStringList{"Zeichnung1_autosave.KRZ"});
  EXPECT_EQ(gLastAutosaveFile, folder + "Zeichnung1_autosave.KRZ");
  EXPECT_TRUE(gSaveDialogFileName.empty());
  EXPECT_EQ(w.windowTitle(), untitled);
  EXPECT_EQ(gDrawingChanged, 1);
  EXPECT_FALSE(w.CheckedAction("Sichern1").isEnabled());

  // A named drawing: the copy beside it; its own name and file stay as they were.
  const std::string file = SavedDrawing(w, "plan.krz");
  const QString named = w.windowTitle();
  const qint64 size = QFileInfo(QString::fromStdString(file)).size();
  Line(90);
  due();
  EXPECT_EQ(chooserCalls, 0);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "plan_autosave.KRZ")));
  EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), size);
  EXPECT_EQ(gSaveDialogFileName, file);
  EXPECT_EQ(w.windowTitle(), named);
}

// Ctrl+S on a drawing without a name asks for one; on a named drawing the
// key is the item's shortcut and asks nothing.
TEST_F(SavingOpeningTest, CtrlSOnANewDrawingAsksForTheName) {
  TFenster& w = Start();
  w.CheckedAction("Neu1").trigger();
  Line(10);
  ASSERT_FALSE(w.CheckedAction("Sichern1").isEnabled());
  AnswerFileDialogs({folder + "neu"});
  CtrlS(w);
  ASSERT_EQ(fileRequests.size(), 1u);
  EXPECT_TRUE(fileRequests[0].save);
  EXPECT_EQ(FilesInFolder(), QStringList{"neu.krz"});
  EXPECT_TRUE(w.CheckedAction("Sichern1").isEnabled());

  Line(50);
  CtrlS(w);
  EXPECT_EQ(fileRequests.size(), 1u);
}

// "Symbole" > "Speichern": a name without ".KRS" gets it; a write that fails
// is reported.
TEST_F(SavingOpeningTest, SymbolSaveAddsTheExtensionAndReportsAFailure) {
  TFenster& w = Start();
  struct Case {
    std::string typed;
    const char* written;  // "" when the write fails
  } cases[] = {{folder + "tisch", "tisch.KRS"},
               {folder + "stuhl.krs", "stuhl.krs"},
               {folder + "fehlt/tisch", ""}};
  for (const Case& c : cases) {
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    w.CheckedAction("Neu1").trigger();
    Line(10);
    SetSelected(gObjectCount, 1);
    gSelectionPresent = 1;
    ComputeSelectionExtents();
    messages.Clear();
    AnswerFileDialogs({c.typed});
    w.CheckedAction("Definieren1").trigger();
    ASSERT_FALSE(fileRequests.empty()) << c.typed;
    if (*c.written) {
      EXPECT_EQ(FilesInFolder(), QStringList{c.written}) << c.typed;
      EXPECT_TRUE(messages.Messages().empty()) << c.typed;
    } else {
      EXPECT_TRUE(FilesInFolder().isEmpty()) << c.typed;
      EXPECT_TRUE(
          messages.Saw("Das Symbol \"" + c.typed + ".KRS\" konnte nicht gespeichert werden: Der Ordner existiert nicht."))
          << c.typed;
    }
  }
}

// Where the program folder is read-only, the symbol and palette saves
// propose the same place in the user's data folder (XDG), made for them, and
// the save goes there; a writable program folder is proposed as it is.
TEST_F(SavingOpeningTest, SymbolAndPaletteSavesProposeAFolderTheUserCanWrite) {
  TFenster& w = Start();
  QTemporaryDir dataHome;
  const QByteArray keptDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  const std::string own = dataHome.path().toStdString() + "/kelvora/";
  const std::string symbols = TestProgramFolder() + "Symbole/Architektur/";
  QDir().mkpath(QString::fromStdString(symbols));
  gSymbolCatalogueFolder = symbols;
  const struct {
    const char* what;
    std::function<void()> save;
    std::string programFolder, userFolder, file;
  } saves[] = {
      {"symbol",
       [&] {
         Line(10);
         SetSelected(gObjectCount, 1);
         gSelectionPresent = 1;
         ComputeSelectionExtents();
         w.CheckedAction("Definieren1").trigger();
       },
       symbols, own + "Symbole/Architektur/", "tisch.krs"},
      {"palette", [&] { w.CheckedButton("SpeedButton2").click(); }, TestProgramFolder(), own, "farben.krp"},
  };
  for (const auto& s : saves) {
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(std::string(s.what) + (readOnly ? ", read-only installation" : ""));
      FaultyDisk disk;
      if (readOnly) disk.refusedFolder = TestProgramFolder();
      const std::string expected = readOnly ? s.userFolder : s.programFolder;
      fileRequests.clear();
      AnswerFileDialogs({expected + s.file});
      s.save();
      ASSERT_EQ(fileRequests.size(), 1u);
      EXPECT_EQ(fileRequests[0].folder, expected);
      EXPECT_TRUE(QFile::exists(QString::fromStdString(expected + s.file)));
    }
  }
  qputenv("XDG_DATA_HOME", keptDataHome);
}

// The patterns of every filter match both cases; the dialog shows the
// filter's own text.
TEST(FileDialogFilters, PatternsMatchBothCases) {
  struct Case {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"CAD-Dateien (*.DXF,*.DWG)|*.DWG;*.DXF",
       "CAD-Dateien (*.DXF,*.DWG) (*.DWG *.dwg *.DXF *.dxf)"},
      {"Windows-Bitmaps (*.bmp)|*.BMP", "Windows-Bitmaps (*.bmp) (*.BMP *.bmp)"},
      {"Zeichnungen (*.KRZ)|*.KRZ|Alle|*.*", "Zeichnungen (*.KRZ) (*.KRZ *.krz);;Alle (*.*)"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::QtFileFilter(c.filter), c.qt) << c.filter;
}

TEST_F(SavingOpeningTest, TheCadImportDialogShowsLowerCaseFiles) {
  TFenster& w = Start();
  platform::SetFileDialogResponder(nullptr);
  for (const char* name : {"x.dxf", "Y.DWG", "z.txt"}) {
    QFile f(QString::fromStdString(folder + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList shown;
  QString caption;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    shown = QDir(QString::fromStdString(folder))
                .entryList(model->nameFilters(), QDir::Files | QDir::CaseSensitive);
    if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
      caption = types->currentText();
    dialog->reject();
  });
  w.CheckedAction("DXF3").trigger();
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"Y.DWG", "x.dxf"}));
  EXPECT_EQ(caption.toStdString(), "CAD-Dateien (*.DXF,*.DWG)");
}

// "Alle geeigneten Dateien" of the open dialog shows every file the open
// command reads, DXF and WMF included, whatever the case of its extension;
// VIZ drawings, which it cannot read yet, are not offered.
TEST_F(SavingOpeningTest, TheOpenDialogsAllFilterShowsEveryReadableFormat) {
  TFenster& w = Start();
  platform::SetFileDialogResponder(nullptr);
  gDrawingFolder = folder;
  QStringList readable = {"a.krz", "B.ZEI", "c.pla", "d.qzv", "E.DXF", "f.dxf",
                          "g.wmf", "h.rud", "i.HRX", "j.bak"};
  for (const QString& name : readable + QStringList{"k.viz", "l.txt"}) {
    QFile f(QString::fromStdString(folder) + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (const QString& filter : dialog->nameFilters())
      if (filter.startsWith("Alle geeigneten Dateien")) dialog->selectNameFilter(filter);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    shown = QDir(QString::fromStdString(folder)).entryList(model->nameFilters(), QDir::Files | QDir::CaseSensitive);
    dialog->reject();
  });
  w.CheckedAction("ffnen1").trigger();
  shown.sort();
  readable.sort();
  EXPECT_EQ(shown, readable);
}

// The open dialog starts with the filter the settings keep ("Importfilter")
// and keeps the one a drawing was opened with, for the next time and, in the
// settings, for the next run. The drawing comes from another program.
TEST_F(SavingOpeningTest, TheOpenDialogStartsWithTheFilterUsedLast) {
  const char* group = "Skalierungs-Maßstab oder Blattformat einstellen";
  WriteTestSetting(group, "Importfilter", "3");
  TFenster& w = Start();
  platform::SetFileDialogResponder(nullptr);
  const QString dxf = QString(KELVORA_SOURCE_DIR) + "/tests/exchange/data/inkscape-r12.dxf";
  QString started;
  const auto answer = [&started, &dxf](bool open) {
    QTimer::singleShot(0, [&started, &dxf, open] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      started = dialog->selectedNameFilter();
      if (!open) return dialog->reject();
      dialog->selectNameFilter(dialog->nameFilters().last());  // "Alle geeigneten Dateien"
      dialog->selectFile(dxf);
      QMetaObject::invokeMethod(dialog, "accept");  // as the "Open" button does
    });
  };
  answer(false);
  w.CheckedAction("ffnen1").trigger();
  EXPECT_TRUE(started.startsWith("QZV-Dateien")) << started.toStdString();
  EXPECT_EQ(gImportFilterIndex, 3);  // a cancelled dialog keeps it

  const int32_t before = gObjectCount;
  answer(true);
  w.CheckedAction("ffnen1").trigger();
  EXPECT_GT(gObjectCount, before);
  EXPECT_EQ(gImportFilterIndex, 7);
  answer(false);
  w.CheckedAction("ffnen1").trigger();
  EXPECT_TRUE(started.startsWith("Alle geeigneten Dateien")) << started.toStdString();

  gDrawingChanged = 0;
  bool canClose = false;
  w.FormCloseQuery(&w, canClose);
  ASSERT_TRUE(canClose);
  EXPECT_EQ(platform::IniFile(TestSettingsFile()).ReadInteger(group, "Importfilter", 0), 7);
}

// A drawing cut off anywhere says how many objects it kept, which are the
// ones it shows, instead of claiming that one object was lost.
TEST_F(SavingOpeningTest, ACutOffDrawingSaysHowManyObjectsItKept) {
  TFenster& w = Start();
  w.CheckedAction("Neu1").trigger();
  for (int k = 0; k < 40; ++k) Line(10 + k);
  AnswerFileDialogs({folder + "lang.krz"});
  w.CheckedAction("Sichernunter1").trigger();
  QFile whole(QString::fromStdString(folder + "lang.krz"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  for (const qsizetype cut : {qsizetype(30), bytes.size() / 4, bytes.size() / 3}) {
    const std::string file = folder + "kurz.krz";
    QFile part(QString::fromStdString(file));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
    part.write(bytes.left(bytes.size() - cut));
    part.close();
    messages.Clear();
    gDrawingChanged = 0;
    AnswerFileDialogs({file});
    w.CheckedAction("ffnen1").trigger();
    const int32_t kept = Existing();
    EXPECT_LT(kept, 40) << cut;
    ASSERT_FALSE(messages.Messages().empty()) << cut;
    const std::string& text = messages.Messages().back().text;
    const std::string read =
        kept == 1 ? "Gelesen wurde 1 Objekt" : "Gelesen wurden " + std::to_string(kept) + " Objekte";
    EXPECT_NE(text.find(read + ", alle weiteren fehlen."), std::string::npos) << text;
  }
}

// "Zuladen" adds a drawing and leaves the view and the current layer as
// they were: the drawing worked on is still drawn, and zooming works.
TEST_F(SavingOpeningTest, AddingADrawingKeepsTheViewUsable) {
  TFenster& w = Start();
  const std::string other = SavedDrawing(w, "zweite.krz");
  w.CheckedAction("Neu1").trigger();
  Line(30);
  const double originX = gViewOriginX, originY = gViewOriginY, zoom = gZoom;
  AnswerFileDialogs({other});
  w.CheckedAction("Zuladen1").trigger();
  EXPECT_EQ(Existing(), 3);
  EXPECT_DOUBLE_EQ(gViewOriginX, originX);
  EXPECT_DOUBLE_EQ(gViewOriginY, originY);
  EXPECT_DOUBLE_EQ(gZoom, zoom);
  // The layer worked on stays current, and its line is drawn.
  EXPECT_EQ(gCurrentLayer, 1);
  EXPECT_EQ(gDrawnOnScreen[1], 1);
  w.CheckedAction("Vergrern1").trigger();
  EXPECT_NE(gZoom, zoom);
}

// "Zuladen..." remembers the folder it added from: the next open and add
// start there, also when the drawing worked on lies elsewhere.
TEST_F(SavingOpeningTest, AddingRemembersItsFolderForTheNextOpenAndAdd) {
  TFenster& w = Start();
  const std::string other = SavedDrawing(w, "zweite.krz");
  const std::string elsewhere = TestProgramFolder() + "anderswo/";
  QDir().mkpath(QString::fromStdString(elsewhere));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(other), QString::fromStdString(elsewhere + "dritte.krz")));
  AnswerFileDialogs({elsewhere + "dritte.krz", "", ""});
  w.CheckedAction("Zuladen1").trigger();
  ASSERT_EQ(Existing(), 4);
  w.CheckedAction("Zuladen1").trigger();
  gDrawingChanged = 0;
  w.CheckedAction("ffnen1").trigger();
  ASSERT_EQ(fileRequests.size(), 4u);  // the save as, then the three above
  EXPECT_EQ(fileRequests[2].folder, TestProgramFolder() + "anderswo");
  EXPECT_EQ(fileRequests[3].folder, TestProgramFolder() + "anderswo");
}

// A "Zuladen" whose file dialog is cancelled leaves a saved drawing with
// nothing to save; a drawing added changes it.
TEST_F(SavingOpeningTest, OnlyAnAddedDrawingChangesTheDrawing) {
  TFenster& w = Start();
  const std::string other = SavedDrawing(w, "zweite.krz");
  ASSERT_EQ(gDrawingChanged, 0);
  AnswerFileDialogs({});
  w.CheckedAction("Zuladen1").trigger();
  EXPECT_EQ(Existing(), 2);
  EXPECT_EQ(gDrawingChanged, 0);
  AnswerFileDialogs({other});
  w.CheckedAction("Zuladen1").trigger();
  EXPECT_EQ(Existing(), 4);
  EXPECT_EQ(gDrawingChanged, 1);
}

// "Zuladen" while only the active layer is shown: the added drawing's
// objects are drawn beside the layer worked on, which stays current.
TEST_F(SavingOpeningTest, AddedObjectsAreDrawnWhileOnlyTheActiveLayerWasShown) {
  TFenster& w = Start();
  const std::string other = SavedDrawing(w, "zweite.krz");
  w.CheckedAction("Neu1").trigger();
  Line(30);
  w.Button("SpeedButton74")->click();  // "Nur aktive Ebene sichtbar"
  ASSERT_EQ(gLayerDisplayMode, 0);
  AnswerFileDialogs({other});
  w.CheckedAction("Zuladen1").trigger();
  ASSERT_EQ(Existing(), 3);
  EXPECT_EQ(gCurrentLayer, 1);
  w.Figurzeichnen();
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(gDrawnOnScreen[i], 1) << i;
  EXPECT_TRUE(w.Button("SpeedButton75")->isChecked());  // "Ausgewählte Ebenen sichtbar"
}

// An added layer whose name the drawing uses already is told apart by a
// number; a name of its own stays as it is.
TEST_F(SavingOpeningTest, AnAddedLayerWithATakenNameGetsANumber) {
  TFenster& w = Start();
  const std::string plain = SavedDrawing(w, "ebene.krz");
  const std::string walls = folder + "waende.krz";
  w.CheckedAction("Neu1").trigger();
  Line(10);
  gLayerNames[1] = "Wände";
  AnswerFileDialogs({walls});
  w.CheckedAction("Sichernunter1").trigger();
  gDrawingChanged = 0;
  w.CheckedAction("Neu1").trigger();
  Line(30);
  for (const std::string& file : {plain, plain, walls, walls}) {
    AnswerFileDialogs({file});
    w.CheckedAction("Zuladen1").trigger();
  }
  const std::vector<std::string> names(gLayerNames + 1, gLayerNames + 6);
  EXPECT_EQ(names, (std::vector<std::string>{"Ebene 1", "Ebene 1 (2)", "Ebene 1 (3)", "Wände", "Wände (2)"}));
  auto* layers = qobject_cast<QComboBox*>(w.Control("ComboBox5"));
  ASSERT_NE(layers, nullptr);
  EXPECT_NE(layers->findText("Ebene 1 (3)"), -1);
}

namespace {
// The folders the macro dialogs were shown in.
std::vector<std::string>& MacroDialogFolders() {
  static std::vector<std::string> folders;
  return folders;
}
}  // namespace

// The file dialogs start where the user's files are, never in the program's
// folder: after a restart the open dialog in the folder of the first drawing
// of the recent list; the exports, the text editor's and the macros' dialogs
// beside the drawing, the text editor's then where its last file was.
TEST_F(SavingOpeningTest, FileDialogsStartWhereTheUsersFilesAre) {
  const std::string house = folder + "Haus.krz", office = folder + "buero/", notes = folder + "notizen/";
  for (const std::string& f : {office, notes}) QDir().mkpath(QString::fromStdString(f));
  {
    QFile f(QString::fromStdString(house));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  WriteTestSetting("Dateien", "Datei0", house);
  gDrawingFolder.clear();
  gMacroFolder.clear();
  TFenster& w = Start();
  gMacroMenuOpen = [](const std::string&, const std::string& start) {
    MacroDialogFolders().push_back(start);
    return std::string();
  };
  gMacroOpenDialog = [](const std::string& start) {
    MacroDialogFolders().push_back(start);
    return std::string();
  };
  TfTextEditor texts;
  TMakroeditor macros;
  auto shownIn = [&](const std::function<void()>& act) {
    fileRequests.clear();
    MacroDialogFolders().clear();
    act();
    if (!MacroDialogFolders().empty()) return MacroDialogFolders().back();
    return fileRequests.empty() ? std::string("<none>") : fileRequests.back().folder;
  };
  auto click = [](QWidget& parent, const char* name) {
    auto* button = parent.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string folder;
  } cases[] = {
      {"Ctrl+O after a restart", [&] {
         w.dummy->setFocus();
         QTest::keyClick(w.dummy, Qt::Key_O, Qt::ControlModifier);
       }, folder},
      {"DXF export", [&] {
         gSaveDialogFileName = office + "Plan.krz";
         w.CheckedAction("DXF2").trigger();
       }, office},
      {"Makro ausführen", [&] { w.CheckedAction("Makroausfhren1").trigger(); }, office},
      {"macro editor's Öffnen", [&] { macros.OpenButton->click(); }, office},
      {"text editor's Öffnen", [&] { click(texts, "btnOpen"); }, office},
      {"text editor's Speichern", [&] {
         AnswerFileDialogs({notes + "Notiz.txt"});
         click(texts, "btnSave");
       }, office},
      {"text editor's Öffnen after a save", [&] { click(texts, "btnOpen"); }, notes},
  };
  for (const Case& c : cases) EXPECT_EQ(shownIn(c.act), c.folder) << c.what;
  gMacroMenuOpen = DefaultMacroMenuOpen;
  gMacroOpenDialog = DefaultMacroOpenDialog;
  gSaveDialogFileName.clear();
}
