// The catalogues and symbol commands as a user meets them in the window:
// packed libraries unpacked where the catalogues and the symbol dialogs
// look, a saved symbol appearing in the shown catalogue, the designation of
// a chosen symbol in the status line, RUD symbols through "Laden...", the
// texture catalogue of the stored folder at start, a symbol named by text
// dropped from another program, the hatch definition on a double click, and
// the symbol converter with a real library folder, the texture dialog and the
// catalogue on one folder, and the panels' pages in context-help mode.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "commands/catalogues.h"
#include "commands/editcommands.h"
#include "commands/palette.h"
#include "exchange/symbolkonverter.h"
#include "files/symbolfile.h"
#include "files/symbolinfo.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow_fixture.h"
#include "platform/filedialog.h"
#include "render/schraffur_dlg.h"
#include "render/texturendialog.h"
#include "settings/pathdialog.h"
#include "support/named_pipe.h"
#include "state/attributes.h"
#include "state/drawing.h"
#include "state/folders.h"
#include "state/sheets.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/areatool.h"

namespace {

// A RUD symbol ("DESIGN SYMBOL") of one line.
std::string RudSymbol() {
  std::string symbol = "DESIGN SYMBOL\r\n0\r\n";
  for (int k = 0; k < 8; ++k) symbol += "0\r\n";
  symbol += "100\r\n";
  return symbol + std::string("\x4C\x00\x00\x00\x00\x00\x00\x10\x27\x00\x10\x27\x00", 13);
}

class CataloguePanelsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    root = TestProgramFolder() + "kataloge/";
    QDir(QString::fromStdString(root)).removeRecursively();
  }
  void TearDown() override {
    platform::SetFileDialogResponder(nullptr);
    SetPathDialogResponder(nullptr);
    MainWindowTest::TearDown();
  }
  std::string Folder(const std::string& name) {
    QDir().mkpath(QString::fromStdString(root + name));
    return root + name + "/";
  }
  static void Spit(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  static int32_t Existing() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
  // A horizontal line of the given length at the sheet's corner, saved
  // selected as a symbol file and removed again.
  static void SaveLineSymbol(const std::string& path, double length) {
    const int32_t before = gObjectCount;
    BeginUndoStep();
    ASSERT_TRUE(AddLine(0, 0, 0, length, 0));
    StampNewObject(gObjectCount);
    DeselectAll();
    SetSelected(gObjectCount, 1);
    gSelectionPresent = 1;
    gSymbolSaveFileName = path;
    ASSERT_TRUE(SaveSymbolFile());
    while (gObjectCount > before) RemoveObject(gObjectCount);
    DeselectAll();
  }
  // A line drawn in a step of its own and selected, as a click leaves it.
  static void AddSelectedLine() {
    BeginUndoStep();
    ASSERT_TRUE(AddLine(0, 10, 10, 60, 10));
    StampNewObject(gObjectCount);
    SetSelected(gObjectCount, 1);
    gSelectionPresent = 1;
    ComputeSelectionExtents();
  }
  QListWidget& List(const char* name) { return *qobject_cast<QListWidget*>(&window->CheckedControl(name)); }
  std::string StatusText() {
    return window->statusanzeige->findChild<QLabel*>("Statustext")->text().toStdString();
  }
  // Every file dialog from now on is confirmed with file; the requests are kept.
  void ChooseInFileDialogs(const std::string& file) {
    platform::SetFileDialogResponder([this, file](const platform::FileDialogRequest& r, std::string& chosen) {
      fileRequests.push_back(r);
      chosen = file;
      return true;
    });
  }

  std::string root;
  std::vector<platform::FileDialogRequest> fileRequests;
  // The folder dialogs answer with these folders in turn, then cancel.
  void AnswerFolderDialogs(std::vector<std::string> folders) {
    folders_ = std::move(folders);
    SetPathDialogResponder([this](const TPathDialog&, std::string& chosen) {
      if (folders_.empty()) return false;
      chosen = folders_.front();
      folders_.erase(folders_.begin());
      return true;
    });
  }
  std::vector<std::string> folders_;
};

// "Symbole.krk" and "Texturen.krk" are unpacked where the catalogues and
// the symbol dialogs look, so that their files are listed and can be
// chosen; a damaged library is named and kept.
TEST_F(CataloguePanelsTest, PackedLibrariesAreUnpackedWhereTheCataloguesAndSymbolDialogsLook) {
  TFenster& w = Start();
  const std::string symbols = Folder("symbole");
  SaveLineSymbol(symbols + "Wanne.KRS", 40);
  ASSERT_TRUE(Einpacken(0, symbols));
  ASSERT_FALSE(QFile::exists(QString::fromStdString(symbols + "Wanne.KRS")));
  gSymbolCatalogueFolder = symbols;
  w.CheckedAction("Symbolmanager1").trigger();
  ASSERT_EQ(List("Symbollistbox").count(), 1);
  EXPECT_EQ(List("Symbollistbox").item(0)->text().toStdString(), "Wanne");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(symbols + "Symbole.krk")));

  const std::string textures = Folder("texturen");
  QImage tile(16, 16, QImage::Format_RGB32);
  tile.fill(Qt::darkGreen);
  ASSERT_TRUE(tile.save(QString::fromStdString(textures + "Gras.png")));
  // A library of one empty JPEG beside a PNG.
  Spit(textures + "Texturen.krk", std::string("\x08Kies.jpg", 9) + std::string("\0\0\0\0", 4));
  gTextureLibraryFolders[1] = textures;
  w.Button("SpeedButton36")->click();  // "Erste Texturbibliothek"
  EXPECT_FALSE(QFile::exists(QString::fromStdString(textures + "Texturen.krk")));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(textures + "Kies.jpg")));
  EXPECT_EQ(List("texturListBox").count(), 1);  // the empty JPEG is no picture

  // "Laden..." unpacks the library of the folder it shows before the user chooses.
  const std::string other = Folder("andere");
  SaveLineSymbol(other + "Tisch.KRS", 30);
  ASSERT_TRUE(Einpacken(0, other));
  gSymbolCatalogueFolder = other;
  bool listed = false;
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    listed = QFile::exists(QString::fromStdString(other + "Tisch.KRS"));
    EXPECT_EQ(r.title, "Symbol laden");
    chosen = other + "Tisch.KRS";
    return true;
  });
  const int32_t before = Existing();
  w.CheckedAction("Laden1").trigger();
  EXPECT_TRUE(listed);
  EXPECT_GT(Existing(), before);

  // A damaged library: what it holds whole is listed, the rest is named.
  const std::string damaged = Folder("kaputt");
  Spit(damaged + "Symbole.krk", std::string("\x05" "a.krs\x40\0\0\0" "abc", 13));
  gSymbolCatalogueFolder = damaged;
  messages.Clear();
  w.CheckedAction("Symbolmanager1").trigger();  // hide
  w.CheckedAction("Symbolmanager1").trigger();  // show again
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("beschädigt"), std::string::npos) << messages.Texts()[0];
  EXPECT_TRUE(QFile::exists(QString::fromStdString(damaged + "Symbole.krk")));
}

// A library that cannot be unpacked whole (a symbol of the user's stands
// under one of its names) is named once: the catalogue shown again (F12),
// another folder and back list the folder without unpacking the library
// again over the symbols edited since. A named pipe in the folder is passed
// over, never opened.
TEST_F(CataloguePanelsTest, ALibraryThatStaysIsNamedOnceAndWritesOverNothing) {
  TFenster& w = Start();
  const std::string folder = Folder("bleibt"), other = Folder("sonst");
  SaveLineSymbol(folder + "Wanne.KRS", 40);
  SaveLineSymbol(folder + "Becken.KRS", 20);
  ASSERT_TRUE(Einpacken(0, folder));
  SaveLineSymbol(folder + "Wanne.KRS", 80);
  const auto bytes = [](const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray own = bytes(folder + "Wanne.KRS");
  NamedPipe pipe(folder + "Rohr.KRS");
  ASSERT_TRUE(pipe.Made());
  gSymbolCatalogueFolder = folder;
  messages.Clear();
  w.CheckedAction("Symbolmanager1").trigger();
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("\"Wanne.KRS\" steht dort schon als Datei mit anderem Inhalt"),
            std::string::npos)
      << messages.Texts()[0];
  ASSERT_EQ(List("Symbollistbox").count(), 2);
  // The user edits the unpacked symbol.
  SaveLineSymbol(folder + "Becken.KRS", 10);
  const QByteArray edited = bytes(folder + "Becken.KRS");
  for (int k = 0; k < 2; ++k) {
    w.CheckedAction("Symbolmanager1").trigger();  // F12: hide
    w.CheckedAction("Symbolmanager1").trigger();  // and show again
  }
  // Another folder chosen, and this one again.
  ChooseInFileDialogs(other + "Symbol.krs");
  w.Button("SpeedButton32")->click();
  ChooseInFileDialogs(folder + "Becken.KRS");
  w.Button("SpeedButton32")->click();
  EXPECT_EQ(gSymbolCatalogueFolder, folder);
  EXPECT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(List("Symbollistbox").count(), 2);
  EXPECT_EQ(bytes(folder + "Becken.KRS"), edited);
  EXPECT_EQ(bytes(folder + "Wanne.KRS"), own);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "Symbole.krk")));
  EXPECT_FALSE(pipe.Opened());
}

// A symbol saved while the catalogue is shown appears there at once; a click
// on an entry names the symbol's designation and description, or its path
// when it has no designation.
TEST_F(CataloguePanelsTest, ASavedSymbolAppearsAndAClickNamesItsDesignation) {
  TFenster& w = Start();
  const std::string folder = Folder("bad");
  SaveLineSymbol(folder + "Becken.KRS", 20);
  gSymbolCatalogueFolder = folder;
  w.CheckedAction("Symbolmanager1").trigger();
  ASSERT_EQ(List("Symbollistbox").count(), 1);

  ASSERT_NO_FATAL_FAILURE(AddSelectedLine());
  ChooseInFileDialogs(folder + "Wanne");
  w.CheckedAction("Definieren1").trigger();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "Wanne.KRS")));
  QListWidget& list = List("Symbollistbox");
  ASSERT_EQ(list.count(), 2);

  TSymbolInformation info;
  info.Values[0] = "Badewanne 170";
  info.Values[1] = "Acryl, weiß";
  ASSERT_TRUE(WriteSymbolInformation("Wanne.KRS", info, true));
  QApplication::processEvents();
  const auto click = [&](int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    return StatusText();
  };
  ASSERT_EQ(list.item(1)->text().toStdString(), "Wanne");
  EXPECT_EQ(click(1), " Badewanne 170  Acryl, weiß");
  EXPECT_EQ(click(0), " " + folder + "Becken.KRS");
  // A click on the chosen entry names it again and ends a selection.
  w.SetStatusText("");
  SetSelected(1, 1);
  gSelectionPresent = 1;
  EXPECT_EQ(click(0), " " + folder + "Becken.KRS");
  EXPECT_EQ(gSelectionPresent, 0);
}

// "Laden..." offers and reads RUD symbols (".SYM", and ".SY2" files that are
// RUD symbols); a file that is no symbol is named.
TEST_F(CataloguePanelsTest, LoadingReadsRudSymbols) {
  TFenster& w = Start();
  const std::string folder = Folder("rud");
  Spit(folder + "Stuhl.SYM", RudSymbol());
  Spit(folder + "Bank.sy2", RudSymbol());
  Spit(folder + "Leer.sym", "kein Symbol\r\n");
  gSymbolCatalogueFolder = folder;
  for (const char* name : {"Stuhl.SYM", "Bank.sy2"}) {
    const int32_t before = Existing();
    ChooseInFileDialogs(folder + name);
    w.CheckedAction("Laden1").trigger();
    EXPECT_GT(Existing(), before) << name;
    EXPECT_TRUE(messages.Texts().empty()) << name;
  }
  EXPECT_NE(fileRequests.back().filter.find("*.sym"), std::string::npos) << fileRequests.back().filter;
  const int32_t before = Existing();
  ChooseInFileDialogs(folder + "Leer.sym");
  w.CheckedAction("Laden1").trigger();
  EXPECT_EQ(Existing(), before);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("Leer.sym"), std::string::npos);
}

// The texture catalogue shows the stored folder right after the start, so
// that areas drawn "mit Textur" have their picture.
TEST_F(CataloguePanelsTest, TheTextureCatalogueIsFilledAtStart) {
  const std::string folder = Folder("start");
  QImage tile(32, 32, QImage::Format_RGB32);
  tile.fill(Qt::darkRed);
  ASSERT_TRUE(tile.save(QString::fromStdString(folder + "Ziegel.png")));
  WriteTestSetting("Standardpfade", "Texturen", folder);
  Start();
  ASSERT_EQ(List("texturListBox").count(), 1);
  EXPECT_EQ(List("texturListBox").item(0)->text().toStdString(), "Ziegel");
  ASSERT_EQ(gTextureCatalogue.size(), 1u);
  EXPECT_FALSE(TexturePicture(0).isNull());
}

// A symbol named by text that another program drags onto the window: it is
// inserted on the first move over the drawing area, follows the pointer and
// is placed where it is dropped; a drag that leaves again takes it away
// with its undo steps. Text naming no symbol file is refused.
TEST_F(CataloguePanelsTest, ASymbolNamedByDroppedTextIsPlacedOrTakenBack) {
  TFenster& w = Start();
  gSnapEnabled = 0;
  const std::string file = Folder("drop") + "Bank.KRS";
  SaveLineSymbol(file, 40);
  QWidget* area = w.Zeichenflaeche();
  const auto at = [&](int x, int y) { return area->mapTo(&w, QPoint(x, y)); };
  QMimeData text;
  text.setText(QString::fromStdString(file + "\r\n1\r\n0\r\n"));
  const auto enter = [&](QMimeData& data) {
    QDragEnterEvent e(at(100, 100), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
    return e.isAccepted();
  };
  const auto move = [&](int x, int y) {
    QDragMoveEvent e(at(x, y), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };

  const int8_t step = gCurrentUndoStep;
  const int32_t before = Existing();
  ASSERT_TRUE(enter(text));
  move(100, 100);
  move(300, 200);
  const int32_t inserted = Existing() - before;
  ASSERT_GT(inserted, 0);
  QDropEvent drop(QPointF(at(300, 200)), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
  EXPECT_GT(gCurrentUndoStep, step);
  EXPECT_EQ(gSymbolDragActive, 0);
  const int8_t stepAfterDrop = gCurrentUndoStep;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t line = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindLine) line = i;
  ASSERT_GT(line, 0);
  GetLinePoints(line, x1, y1, x2, y2);
  EXPECT_NEAR((x1 + x2) / 2, 300 * gZoom + gViewOriginX, gZoom);
  EXPECT_NEAR(y1, 200 * gZoom + gViewOriginY, gZoom);

  // Dragged in and out again: nothing stays, not even an undo step.
  const int8_t redo = gRedoTop;
  const int32_t placed = Existing();
  ASSERT_TRUE(enter(text));
  move(150, 150);
  ASSERT_EQ(Existing(), placed + inserted);
  QDragLeaveEvent leave;
  QApplication::sendEvent(&w, &leave);
  EXPECT_EQ(Existing(), placed);
  EXPECT_EQ(gCurrentUndoStep, stepAfterDrop);
  EXPECT_EQ(gRedoTop, redo);

  QMimeData prose;
  prose.setText("Sehr geehrte Damen und Herren");
  EXPECT_FALSE(enter(prose));
  EXPECT_TRUE(messages.Texts().empty());
}

// A click on a hatch of the catalogue names it; a double click opens the
// hatch definition.
TEST_F(CataloguePanelsTest, DoubleClickOnAHatchOpensTheHatchDialog) {
  TFenster& w = Start();
  QListWidget& list = List("schraffurlistbox");
  // The panel lists the pattern files each time it shows: these two stand
  // in for them.
  list.parentWidget()->show();
  w.FormResize();
  w.ShowHatchCatalogue({"Beton", "Kies"}, 0);
  QApplication::processEvents();
  // A user's double click: the press of its first click chooses the entry.
  const QPoint entry = list.visualItemRect(list.item(1)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, entry);
  // A click names the pattern in the status line and the list's hint, also
  // on the entry chosen already.
  EXPECT_EQ(list.toolTip().toStdString(), "Kies");
  w.SetStatusText("");
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, entry);
  EXPECT_EQ(StatusText(), "Kies");
  QString opened;
  QTimer::singleShot(0, [&opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = dialog->windowTitle();
      dialog->reject();
    }
  });
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, entry);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, entry);
  QApplication::processEvents();
  EXPECT_EQ(opened.toStdString(), "Schraffuren");
}

// A library the texture dialog switches to is unpacked and shown by the
// catalogue as well; a folder the catalogue switches to is the one the
// dialog lists when it opens next.
TEST_F(CataloguePanelsTest, TheTextureDialogAndTheCatalogueShowOneFolder) {
  TFenster& w = Start();
  const std::string loose = Folder("lose"), packed = Folder("gepackt");
  QImage tile(16, 16, QImage::Format_RGB32);
  tile.fill(Qt::darkGreen);
  for (const char* name : {"Kies.png", "Sand.png"}) ASSERT_TRUE(tile.save(QString::fromStdString(loose + name)));
  ASSERT_TRUE(tile.save(QString::fromStdString(packed + "Gras.jpg")));
  ASSERT_TRUE(Einpacken(1, packed));
  gTextureLibraryFolders[1] = loose;
  gTextureLibraryFolders[2] = packed;
  w.Button("SpeedButton36")->click();  // the catalogue's "Erste Texturbibliothek"
  ASSERT_EQ(List("texturListBox").count(), 2);
  // "Texturen..." is offered for a selection.
  ASSERT_NO_FATAL_FAILURE(AddSelectedLine());
  w.Timer6Timer();
  ASSERT_TRUE(w.CheckedAction("Texturen1").isEnabled());
  // Opens "Texturen...", runs act in it and returns the number of textures
  // it listed when it opened.
  const auto inDialog = [&w](const std::function<void(QDialog&)>& act) {
    int listed = -1;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      listed = dialog->findChild<QListWidget*>("texturListBox")->count();
      act(*dialog);
      dialog->reject();
    });
    w.CheckedAction("Texturen1").trigger();
    return listed;
  };
  int inPacked = -1;
  EXPECT_EQ(inDialog([&](QDialog& dialog) {
              dialog.findChild<QToolButton*>("SpeedButton37")->click();  // "Zweite Texturbibliothek"
              inPacked = dialog.findChild<QListWidget*>("texturListBox")->count();
            }),
            2);
  EXPECT_EQ(inPacked, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(packed + "Texturen.krk")));
  ASSERT_EQ(List("texturListBox").count(), 1);
  EXPECT_EQ(List("texturListBox").item(0)->text().toStdString(), "Gras");

  w.Button("SpeedButton36")->click();
  ASSERT_EQ(List("texturListBox").count(), 2);
  EXPECT_EQ(inDialog([](QDialog&) {}), 2);
}

// In context-help mode a click on the palette, on a catalogue or on the
// selection's transparency field shows its page and changes nothing; the
// mode stays on, as for the tool-bar buttons. Outside it they act again.
TEST_F(CataloguePanelsTest, PanelsShowTheirPagesInContextHelpModeAndChangeNothing) {
  TFenster& w = Start();
  const std::string folder = Folder("hilfe");
  QImage tile(16, 16, QImage::Format_RGB32);
  tile.fill(Qt::darkGreen);
  for (const char* name : {"Kies.png", "Sand.png"}) ASSERT_TRUE(tile.save(QString::fromStdString(folder + name)));
  gTextureLibraryFolders[1] = folder;
  w.Button("SpeedButton36")->click();
  QListWidget& textures = List("texturListBox");
  ASSERT_EQ(textures.count(), 2);
  QWidget& cell = w.CheckedControl("color5a");
  auto& field = *qobject_cast<QSpinBox*>(&w.CheckedControl("SpinEdit3"));
  gCurrentColour = gPaletteColours[5] ^ 0x0000FF;
  const int32_t colour = gCurrentColour;
  const int row = textures.currentRow();
  const int transparency = field.value();
  const struct {
    QWidget* target;
    QPoint at;
    int topic;
  } cases[] = {{&cell, {}, 4},
               {textures.viewport(), textures.visualItemRect(textures.item(1)).center(), 532},
               {&field, {}, 1101}};
  w.CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    QTest::keyClick(c.target, Qt::Key_Up);
    QTest::mouseClick(c.target, Qt::LeftButton, {}, c.at);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->Topic(), c.topic);
    EXPECT_TRUE(IsContextHelpMode());
    HelpWindow()->ShowTopic(1);
  }
  EXPECT_EQ(gCurrentColour, colour);
  EXPECT_EQ(textures.currentRow(), row);
  EXPECT_EQ(field.value(), transparency);

  w.CheckedButton("ToolButton50").click();
  ASSERT_FALSE(IsContextHelpMode());
  QTest::mouseClick(textures.viewport(), Qt::LeftButton, {}, textures.visualItemRect(textures.item(1)).center());
  EXPECT_EQ(textures.currentRow(), 1);
}

// The converter packs and unpacks only in a chosen source folder, and a
// conversion that stops at a file names it and how many were converted.
TEST_F(CataloguePanelsTest, TheConverterNamesTheFileItStopsAt) {
  TFenster& w = Start();
  const std::string source = Folder("halb"), target = Folder("halbziel");
  Spit(source + "a.sy2", RudSymbol());
  Spit(source + "b.sy2", "kein Symbol");
  Spit(source + "c.sy2", RudSymbol());
  AnswerFolderDialogs({source, target});
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    const auto button = [dialog](const char* name) { return dialog->findChild<QPushButton*>(name); };
    // The folders are kept for the program run: none is chosen yet.
    EXPECT_TRUE(dialog->findChild<QLineEdit*>("Edit1")->text().isEmpty());
    EXPECT_FALSE(button("Button5")->isEnabled());  // "Einpacken"
    EXPECT_FALSE(button("Button6")->isEnabled());  // "Auspacken"
    button("Button2")->click();
    button("Button3")->click();
    EXPECT_TRUE(button("Button5")->isEnabled());
    EXPECT_TRUE(button("Button6")->isEnabled());
    messages.Clear();
    button("Button1")->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = messages.Texts()[0];
    EXPECT_NE(text.find("\"b.sy2\""), std::string::npos) << text;
    EXPECT_NE(text.find("1 von 3"), std::string::npos) << text;
    button("Button4")->click();
  });
  ResetSymbolConverterFolders();
  w.CheckedAction("Einschalten1").trigger();
  w.CheckedAction("Konvertieren1").trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(QDir(QString::fromStdString(target)).entryList(QDir::Files), QStringList{"a.KRS"});
}

// "Symbole › Konvertieren..." with a real library folder: the folders are
// chosen, the RUD symbols converted one by one with the status showing the
// file, the results packed into a library and unpacked again; the drawing
// worked on stays as it was.
TEST_F(CataloguePanelsTest, TheConverterConvertsAndPacksARealLibraryFolder) {
  TFenster& w = Start();
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 10, 10, 90, 10));
  StampNewObject(gObjectCount);
  gDrawingChanged = 1;
  const int32_t drawing = Existing();
  const std::string source = Folder("quelle"), target = Folder("ziel");
  Spit(source + "Stuhl.sy2", RudSymbol());
  Spit(source + "Tisch.sy2", RudSymbol());
  AnswerFolderDialogs({source, target, target});
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Symbolkonverter");
    const auto button = [dialog](const char* name) { return dialog->findChild<QPushButton*>(name); };
    EXPECT_FALSE(button("Button1")->isEnabled());
    button("Button2")->click();
    button("Button3")->click();
    EXPECT_EQ(dialog->findChild<QLineEdit*>("Edit1")->text().toStdString(), source);
    ASSERT_TRUE(button("Button1")->isEnabled());
    button("Button1")->click();
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text().toStdString(), "Tisch.sy2");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label2")->text().toStdString(), "Tisch.KRS");
    // The converted symbols packed into the target's library and back.
    button("Button2")->click();  // the target becomes the source
    button("Button5")->click();  // "Einpacken"
    EXPECT_EQ(QDir(QString::fromStdString(target)).entryList(QDir::Files), QStringList{"Symbole.krk"});
    button("Button6")->click();  // "Auspacken"
    button("Button4")->click();
  });
  w.CheckedAction("Einschalten1").trigger();
  ASSERT_TRUE(w.CheckedAction("Konvertieren1").isVisible());
  w.CheckedAction("Konvertieren1").trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(QDir(QString::fromStdString(target)).entryList(QDir::Files),
            (QStringList{"Stuhl.KRS", "Tisch.KRS"}));
  EXPECT_EQ(Existing(), drawing);
  EXPECT_EQ(gDrawingChanged, 1);
  gSymbolOpenFileName = target + "Stuhl.KRS";
  EXPECT_GT(LoadSymbolFile(), 0);
}

}  // namespace

// A symbol placed after an undo, where the new step drops the versions the
// undone step had made, is placed whole: all its objects are selected and
// belong to the new step. Coloured from the palette and undone again, it
// goes whole and the drawing keeps its groups; the symbol before it stays.
TEST_F(CataloguePanelsTest, ASymbolPlacedAfterAnUndoIsOneWholeStep) {
  TFenster& w = Start();
  // The bathtub of the catalogue that comes with the program.
  const std::string path = KELVORA_SOURCE_DIR "/resources/data/Symbole/Architektur/Bad/Badewanne.KRS";
  ClearDrawing();
  ClearUndoHistory();
  QWidget& red = w.CheckedControl("color9a");
  w.refreshpalette(true);
  ASSERT_TRUE(red.isEnabled());
  const auto place = [&] {
    ASSERT_TRUE(InsertCatalogueSymbol(path, gSheetLeft + 100, gSheetTop + 100, TInsertionPoint::Centre));
  };
  place();
  const int32_t first = Existing();
  QTest::mouseClick(&red, Qt::LeftButton);
  ASSERT_EQ(gCurrentUndoStep, 2);
  w.CheckedAction("Undo1").trigger();  // the colour
  place();
  // Every object of the new symbol is selected and of the new step.
  int32_t selected = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gSelected[i] == 1) {
      ++selected;
      EXPECT_EQ(gCreatedStep[i], gCurrentUndoStep) << i;
    }
  EXPECT_EQ(selected, first);
  QTest::mouseClick(&red, Qt::LeftButton);
  w.CheckedAction("Undo1").trigger();  // the colour
  w.CheckedAction("Undo1").trigger();  // the second symbol
  EXPECT_EQ(Existing(), first);
  EXPECT_EQ(GroupNestingBalance(), 0);
  CheckDrawingStructure();
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().front();
}

// After an undone colour change, whose versions the next step drops, the
// converter converts every file and leaves the drawing as it was, and
// "Laden..." places a whole RUD symbol; the drawing keeps its groups.
TEST_F(CataloguePanelsTest, SymbolReadersCountTheirObjectsAfterAnUndo) {
  TFenster& w = Start();
  const std::string source = Folder("rud"), target = Folder("rudziel");
  Spit(source + "Stuhl.sy2", RudSymbol());
  Spit(source + "Tisch.sy2", RudSymbol());
  const std::string sym = source + "Hocker.sym";
  Spit(sym, RudSymbol());
  const struct {
    const char* what;
    std::function<void()> run;
    int32_t added;
  } cases[] = {
      {"converter",
       [&] {
         EXPECT_EQ(ConvertSymbolFolder(TSymbolSource::Sy2, source, target, 1, nullptr), 2);
         EXPECT_EQ(QDir(QString::fromStdString(target)).entryList(QDir::Files),
                   (QStringList{"Stuhl.KRS", "Tisch.KRS"}));
       },
       0},
      {"Laden",
       [&] {
         ChooseInFileDialogs(sym);
         w.CheckedAction("Laden1").trigger();
         platform::SetFileDialogResponder(nullptr);
       },
       1},
  };
  for (const auto& c : cases) {
    ClearDrawing();
    ClearUndoHistory();
    BeginUndoStep();
    ASSERT_TRUE(AddLine(0, 10, 10, 90, 10));
    StampNewObject(gObjectCount);
    ASSERT_TRUE(AddLine(0, 10, 20, 90, 20));
    StampNewObject(gObjectCount);
    DeselectAll();
    SetSelected(2, 1);
    gSelectionPresent = 1;
    PaletteCellClick(9, false, TPaletteGroup::Drawing);
    w.CheckedAction("Undo1").trigger();
    ASSERT_EQ(RedoStepsAvailable(), 1) << c.what;
    c.run();
    int32_t selected = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) selected += ObjectExists(i) && gSelected[i] == 1;
    // The RUD symbol is one line, selected after loading.
    EXPECT_EQ(Existing(), 2 + c.added) << c.what;
    EXPECT_EQ(selected, c.added) << c.what;
    EXPECT_EQ(GroupNestingBalance(), 0) << c.what;
    int32_t colour = -1;
    GetObjectColour(2, colour);
    EXPECT_EQ(colour, 0) << c.what;
  }
}
