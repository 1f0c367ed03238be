// Areas drawn with the area tools in the window as a user starts it: the
// hatch dialog lives from before the first show, as the program's main block
// makes it, and the user's hatch patterns are those the program brings.
#include <QComboBox>
#include <QDir>
#include <QFile>

#include "kernel/objectstore.h"
#include "mainwindow/settingsdialogs.h"
#include "render/schraffur_dlg.h"
#include "state/attributes.h"
#include "state/snap.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class AreaPaintTest : public MainWindowTest {
 protected:
  void TearDown() override {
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
    QFile::copy(KELVORA_SOURCE_DIR "/resources/data/Schraffuren/Standard/Beton.TSC",
                QString::fromStdString(shipped + "Beton.TSC"));
    QDir(QString::fromStdString(Home())).removeRecursively();
    gSettingsConfigFolderOverride = Home();
    window = std::make_unique<TFenster>();
    NewHatchDialog();
    window->resize(900, 700);
    window->show();
    QApplication::processEvents();
    gRedrawPending = 0;
  }

  void Click(int x, int y) {
    QWidget* area = window->Zeichenflaeche();
    window->ZeichenflaecheMouseMove(area, 0, x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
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
