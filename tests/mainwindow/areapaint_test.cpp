// Areas drawn with the area tools in the window as a user starts it: the
// hatch dialog lives from before the first show, as the program's main block
// makes it, and the user's hatch patterns are those the program brings.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "editing/objectinfo.h"
#include "files/loaddialogs.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "mainwindow/settingsdialogs.h"
#include "platform/filedialog.h"
#include "state/drawing.h"
#include "state/editing.h"
#include "state/folders.h"
#include "render/schraffur_dlg.h"
#include "state/attributes.h"
#include "state/snap.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class AreaPaintTest : public MainWindowTest {
 protected:
  void TearDown() override {
    platform::SetFileDialogResponder(nullptr);
    window.reset();
    delete Schraffur_dlg;
    gSettingsConfigFolderOverride.clear();
    MainWindowTest::TearDown();
    QDir(QString::fromStdString(Home())).removeRecursively();
    QDir(QString::fromStdString(TestProgramFolder() + "Schraffuren")).removeRecursively();
  }
  static std::string Home() { return TestProgramFolder() + "home/"; }

  // The first start of a user: the program's patterns are copied into a new
  // settings folder; the hatch dialog is made before the window shows.
  void FirstStart() {
    const std::string shipped = TestProgramFolder() + "Schraffuren/Standard/";
    QDir().mkpath(QString::fromStdString(shipped));
    for (const char* file : {"Beton.TSC", "Holz.TSC"})
      QFile::copy(QString(KELVORA_SOURCE_DIR "/resources/data/Schraffuren/Standard/") + file,
                  QString::fromStdString(shipped + file));
    QDir(QString::fromStdString(Home())).removeRecursively();
    gSettingsConfigFolderOverride = Home();
    window = std::make_unique<TFenster>();
    NewHatchDialog();
    window->resize(900, 700);
    window->show();
    QApplication::processEvents();
    gRedrawPending = 0;
  }

  // At the first start: a rectangle drawn with two clicks, its hatch clicked
  // in the catalogue before.
  void DrawRectangleWithCatalogueHatch(const char* name) {
    FirstStart();
    window->Button("ToolButton63")->click();                                     // "Rechteck"
    qobject_cast<QComboBox*>(window->Control("ComboBox1"))->setCurrentIndex(1);  // "mit Schraffur"
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(ClickInCatalogue(name));
    gSnapToGrid = 0;
    Click(200, 150);
    Click(400, 300);
    ASSERT_EQ(gObjectCount, 1);
  }

  // Clicks a pattern of the hatch catalogue.
  void ClickInCatalogue(const char* name) {
    auto* list = qobject_cast<QListWidget*>(window->Control("schraffurlistbox"));
    ASSERT_TRUE(list && list->isVisible());
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
  }

  void Click(int x, int y) {
    QWidget* area = window->Zeichenflaeche();
    window->ZeichenflaecheMouseMove(area, 0, x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
  }

  // Runs the menu item with the file dialog answered by path; returns the
  // names the "Fehlende Schraffuren" dialog listed, if it came up.
  std::vector<std::string> RunWithFile(const char* item, const std::string& path) {
    platform::SetFileDialogResponder([path](const platform::FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    });
    std::vector<std::string> missing;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&missing] {
      if (auto* dialog = dynamic_cast<Tschraffurfehler*>(QApplication::activeModalWidget())) {
        for (int k = 0; k < dialog->ListBox1->count(); ++k)
          missing.push_back(dialog->ListBox1->item(k)->text().toStdString());
        dialog->reject();
      }
    });
    closer.start();
    gDrawingChanged = 0;
    window->CheckedAction(item).trigger();
    QApplication::processEvents();
    return missing;
  }

  // Pixels of the screen image inside the box that are not white.
  int Ink(const QRect& box) const {
    const QImage& screen = window->ScreenImage();
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        n += (screen.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
};

}  // namespace

// A hatched rectangle drawn on the first start takes the dialog's pattern
// (the files are given the user's code only at the first show) and is
// painted with its lines, as the full redraw paints it.
TEST_F(AreaPaintTest, AHatchedAreaOfTheFirstStartIsPaintedWithItsPattern) {
  FirstStart();
  window->Button("ToolButton63")->click();                                     // "Rechteck"
  qobject_cast<QComboBox*>(window->Control("ComboBox1"))->setCurrentIndex(1);  // "mit Schraffur"
  gSnapToGrid = 0;  // the grid's points are drawn over the objects
  window->Figurzeichnen();
  const QRect inside(210, 160, 180, 130);
  ASSERT_EQ(Ink(inside), 0);
  Click(200, 150);
  Click(400, 300);
  ASSERT_EQ(gObjectCount, 1);
  std::string hatch;
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "Beton()" + gHatchCode);
  const QImage drawn = window->ScreenImage().copy(inside);
  EXPECT_GT(Ink(inside), 200);
  window->Figurzeichnen();
  EXPECT_TRUE(window->ScreenImage().copy(inside) == drawn);
}

// The first save of a drawing carries the definition of its hatch: another
// user, who has no file of it, sees the area hatched without a message. A
// drawing saved where the definition was missing says so when opened, and
// keeps the hatch's name for the next save.
TEST_F(AreaPaintTest, HatchesTravelWithTheDrawing) {
  FirstStart();
  window->Button("ToolButton63")->click();                                     // "Rechteck"
  qobject_cast<QComboBox*>(window->Control("ComboBox1"))->setCurrentIndex(1);  // "mit Schraffur"
  gSnapToGrid = 0;
  Click(200, 150);
  Click(400, 300);
  ASSERT_EQ(gObjectCount, 1);
  std::string hatch;
  GetHatchName(1, hatch);
  const std::string ownDefinition = gHatchStandardFolder + hatch + ".TSC";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(ownDefinition)));
  const std::string carried = TestProgramFolder() + "mit.krz";
  RunWithFile("Sichernunter1", carried);

  // Another user: another hatch code, no file of the hatch.
  const std::string ownCode = gHatchCode;
  const auto becomeAnotherUser = [] {
    gHatchCode = "87654321";
    QDir(QString::fromStdString(gHatchDrawingFolder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(gHatchDrawingFolder));
  };
  becomeAnotherUser();
  QFile::rename(QString::fromStdString(ownDefinition), QString::fromStdString(ownDefinition + ".weg"));
  const QRect inside(210, 160, 180, 130);
  EXPECT_TRUE(RunWithFile("ffnen1", carried).empty());
  std::string opened;
  GetHatchName(1, opened);
  EXPECT_EQ(opened, hatch);
  window->Figurzeichnen();
  EXPECT_GT(Ink(inside), 200);

  // Saved by the first user while the definition was gone: the name stays.
  gHatchCode = ownCode;
  const std::string bare = TestProgramFolder() + "ohne.krz";
  RunWithFile("Sichernunter1", bare);
  becomeAnotherUser();
  EXPECT_EQ(RunWithFile("ffnen1", bare), std::vector<std::string>{"Beton"});
  opened.clear();
  GetHatchName(1, opened);
  EXPECT_EQ(opened, hatch);
  RunWithFile("Sichernunter1", bare);
  EXPECT_EQ(RunWithFile("ffnen1", bare), std::vector<std::string>{"Beton"});
  opened.clear();
  GetHatchName(1, opened);
  EXPECT_EQ(opened, hatch);
  gHatchCode = ownCode;
}

// The hatch clicked in the catalogue is the one the next hatched area gets,
// and the hatch dialog shows it as its choice.
TEST_F(AreaPaintTest, TheCatalogueHatchIsTheOneNewAreasGet) {
  ASSERT_NO_FATAL_FAILURE(DrawRectangleWithCatalogueHatch("Holz"));
  std::string hatch;
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "Holz()" + gHatchCode);
  EXPECT_EQ(Schraffur_dlg->bezeichnung_combo->currentText(), "Holz");
}

// "&OK" of the hatch dialog lists its patterns in the catalogue with its
// choice, and gives the choice to the selection, unless an object's
// information dialog opened it: that dialog's own OK gives it then.
TEST_F(AreaPaintTest, TheHatchDialogsChoiceShowsInTheCatalogueAndReachesTheSelection) {
  ASSERT_NO_FATAL_FAILURE(DrawRectangleWithCatalogueHatch("Holz"));
  auto* list = qobject_cast<QListWidget*>(window->Control("schraffurlistbox"));
  SetSelected(1, 1);
  gSelectionPresent = 1;

  auto chooseBeton = [] {
    QTimer::singleShot(0, [] {
      QComboBox* names = Schraffur_dlg->bezeichnung_combo;
      names->setCurrentIndex(names->findText("Beton"));
      emit names->activated(names->currentIndex());
      Schraffur_dlg->ok_button->click();
    });
  };
  std::string hatch;
  gUndoCopyMade = 1;  // an object's information dialog is open
  chooseBeton();
  window->CheckedAction("Schraffur1").trigger();
  gUndoCopyMade = 0;
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "Holz()" + gHatchCode);
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), "Beton");

  chooseBeton();
  window->CheckedAction("Schraffur1").trigger();
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "Beton()" + gHatchCode);
}

// The information dialog of a hatched area starts from the area's own
// hatch: an unchanged "&OK" keeps it, whatever the catalogue chose for new
// areas since; a pattern chosen through "Schraffur..." replaces it.
TEST_F(AreaPaintTest, TheInformationDialogKeepsTheAreasHatchUnlessAnotherIsChosen) {
  ASSERT_NO_FATAL_FAILURE(DrawRectangleWithCatalogueHatch("Holz"));
  ASSERT_NO_FATAL_FAILURE(ClickInCatalogue("Beton"));
  // The area, whatever number the undo copy of an edit gave it.
  auto area = [] {
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) return i;
    return 0;
  };
  auto information = [&](std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*d);
    });
    gCurrentObject = area();
    ShowObjectInformation();
  };
  auto ok = [](QDialog& d) { d.findChild<QPushButton*>("BitBtn1")->click(); };
  std::string hatch;

  information(ok);
  GetHatchName(area(), hatch);
  EXPECT_EQ(hatch, "Holz()" + gHatchCode);

  information([&ok](QDialog& d) {
    QTimer::singleShot(0, [] {
      QComboBox* names = Schraffur_dlg->bezeichnung_combo;
      names->setCurrentIndex(names->findText("Beton"));
      emit names->activated(names->currentIndex());
      Schraffur_dlg->ok_button->click();
    });
    d.findChild<QPushButton*>("auswahlbutton")->click();
    ok(d);
  });
  GetHatchName(area(), hatch);
  EXPECT_EQ(hatch, "Beton()" + gHatchCode);
}

