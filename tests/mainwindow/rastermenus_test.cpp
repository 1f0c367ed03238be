// The raster commands of "B&itmaps": enabled for exactly one raster image or
// fill, run from their items; and scanning through SANE.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QMenu>
#include <QTimer>
#include <dlfcn.h>

#include <cstdlib>

#include "commands/rastercommands.h"
#include "platform/filedialog.h"
#include "state/view.h"
#include "commands/scanning.h"
#include "kernel/images_store.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "state/commands.h"
#include "state/sheets.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/fenster_raster.h"
#include "tests/mainwindow/mainwindow_fixture.h"
#include "tools/bitmapstatus.h"
#include "tools/rasterops.h"

namespace {

constexpr const char* kRasterItems[] = {"UmwandelninGraustufen1", "Stufenreduzieren1", "Invertieren1",
                                        "Aushhlen1", "Filtern1", "Vektorisieren1",
                                        "auflsungndern1", "Al1", "WeicherRand1"};

class RasterMenusTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    status_.reset(CreateBitmapstatusWindow());
    ClearDrawing();
    gZoom = 1.0;
  }
  void TearDown() override {
    status_.reset();
    SetScannerChooser({});
    gTwainSource = -1;
    gScannerDevice.clear();
    MainWindowTest::TearDown();
  }
  static int32_t Image(double x) {
    QImage p(8, 4, QImage::Format_RGB888);
    p.fill(Qt::black);
    BeginUndoStep();
    EXPECT_TRUE(AddRasterImage(p, 0, x, 0, x + 8, 0, x, 4));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  void Select(std::initializer_list<int32_t> objects) {
    DeselectAll();
    for (int32_t i : objects) SetSelected(i, 1);
    gSelectionPresent = 1;
    ComputeSelectionExtents();
  }
  std::unique_ptr<QWidget> status_;
  bool AllRasterItems(bool enabled) {
    for (const char* name : kRasterItems)
      if (window->CheckedAction(name).isEnabled() != enabled) return false;
    return true;
  }
};

}  // namespace

TEST_F(RasterMenusTest, ItemsAreEnabledForExactlyOneRasterImageOrFill) {
  const int32_t a = Image(0);
  const int32_t b = Image(20);
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 0, 0, 5, 5));
  const int32_t line = gObjectCount;
  StampNewObject(line);
  ASSERT_TRUE(AddMetafile(std::string(64, '\0'), 40, 0, 50, 0, 40, 10));
  const int32_t metafile = gObjectCount;
  StampNewObject(metafile);

  EXPECT_TRUE(AllRasterItems(false));
  Select({a});
  EXPECT_TRUE(AllRasterItems(true));
  EXPECT_TRUE(window->CheckedAction("Bitmap2").isEnabled());
  Select({a, b});
  EXPECT_TRUE(AllRasterItems(false));
  Select({a, line});
  EXPECT_TRUE(AllRasterItems(false));
  // A metafile has no pixels to work on.
  Select({metafile});
  EXPECT_TRUE(AllRasterItems(false));
  EXPECT_FALSE(RasterCommandsAvailable());
  Select({b});
  EXPECT_TRUE(AllRasterItems(true));

  // An item runs its operation on the selected image: "+10%" without a mask.
  window->RunMenuItem("N1014");
  const int32_t image = gCurrentRasterImage;
  ASSERT_TRUE(HasRasterMask(image));
  EXPECT_EQ(PixelColour(GetRasterMask(image).convertToFormat(QImage::Format_RGB888), 3, 2), 0xE6E6E6);
  window->RunMenuItem("Transparenzmaskelschen1");
  EXPECT_EQ(PixelColour(GetRasterMask(image).convertToFormat(QImage::Format_RGB888), 3, 2), 0xFFFFFF);
  // Items run on a metafile change nothing.
  Select({metafile});
  const int32_t steps = gCurrentUndoStep;
  window->RunMenuItem("Invertieren1");
  EXPECT_EQ(gCurrentUndoStep, steps);
}

// While a picture command works, the wait cursor shows over the whole
// program (the pointer rests on the menu after a command), and the arrow
// comes back at its end; the picture is changed all the same.
TEST_F(RasterMenusTest, APictureCommandShowsTheWaitCursorWhileItWorks) {
  const int32_t image = Image(0);
  Select({image});
  window->bitmapfunktionen_aktiv();
  std::vector<int> seen;
  // Looked at when the progress window lets the messages run.
  QTimer::singleShot(0, [&] {
    seen.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
  });
  window->RunMenuItem("Invertieren1");
  EXPECT_EQ(seen, std::vector<int>{Qt::WaitCursor});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  uint8_t transparency = 0;
  QImage picture;
  GetRasterImageBitmap(image, transparency, picture);
  EXPECT_EQ(picture.pixel(3, 2), qRgb(255, 255, 255));
}

// The one picture that shows, and the colour of its pixel (3, 2).
static QRgb ShownPicturePixel() {
  QRgb colour = 0;
  int shown = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || !IsPixelImage(i)) continue;
    uint8_t transparency = 0;
    QImage picture;
    GetRasterImageBitmap(i, transparency, picture);
    colour = picture.pixel(3, 2);
    ++shown;
  }
  EXPECT_EQ(shown, 1);
  return colour;
}

// A key or click that comes while a picture command works (the work lets the
// window messages run) waits until the command's step is whole: Ctrl+Z typed
// then undoes the command itself, and Ctrl+Y brings its result back. The
// progress window alone takes its clicks meanwhile: "A&bbrechen" and "&Ja"
// abort the work, and the picture and the steps stay as they were.
TEST_F(RasterMenusTest, InputWaitsWhileAPictureCommandWorks) {
  const int32_t image = Image(0);
  Select({image});
  window->bitmapfunktionen_aktiv();
  const int32_t steps = gCurrentUndoStep;
  const auto post = [](QObject* to, QEvent::Type press, QEvent::Type release, const auto& make) {
    QCoreApplication::postEvent(to, make(press));
    QCoreApplication::postEvent(to, make(release));
  };
  const auto ctrl = [this, &post](Qt::Key key) {
    post(window->dummy, QEvent::KeyPress, QEvent::KeyRelease,
         [key](QEvent::Type t) { return new QKeyEvent(t, key, Qt::ControlModifier); });
  };
  ctrl(Qt::Key_Z);
  window->RunMenuItem("Invertieren1");
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  EXPECT_EQ(ShownPicturePixel(), qRgb(255, 255, 255));
  // The held keys follow when the main window is active again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return gCurrentUndoStep == steps; }, 5000));
  EXPECT_EQ(ShownPicturePixel(), qRgb(0, 0, 0));
  EXPECT_EQ(QApplication::activeWindow(), window.get());
  ctrl(Qt::Key_Y);
  QApplication::processEvents();
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  EXPECT_EQ(ShownPicturePixel(), qRgb(255, 255, 255));

  Select({gCurrentRasterImage});
  for (QPushButton* button : {Bitmapstatus->BitBtn1, Bitmapstatus->BitBtn2})
    post(button, QEvent::MouseButtonPress, QEvent::MouseButtonRelease, [button](QEvent::Type t) {
      const QPointF at(button->width() / 2.0, button->height() / 2.0);
      return new QMouseEvent(t, at, button->mapToGlobal(at), Qt::LeftButton,
                             t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    });
  window->RunMenuItem("Invertieren1");
  EXPECT_EQ(gRasterAbort, 1);
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  EXPECT_EQ(ShownPicturePixel(), qRgb(255, 255, 255));
}

TEST_F(RasterMenusTest, MenuCaptionsOfTheBitmapMenu) {
  const std::pair<const char*, const char*> items[] = {
      {"UmwandelninGraustufen1", "Umwandeln in &Graustufen"}, {"Stufenreduzieren1", "Farbanzahl &reduzieren"},
      {"Invertieren1", "Farben &invertieren"},                {"Al1", "Alphatransparenz bearbeiten"},
      {"N1013", "-10%"},                                      {"N1014", "+10%"},
      {"Transparenzmaskelschen1", "Transparenzmaske löschen"}, {"WeicherRand1", "Weicher Rand"},
      {"Breit1", "Breit"},                                    {"Aushhlen1", "&Flächen in Umrisse umwandeln"},
      {"Filtern1", "Einzelpixel &entfernen"},                 {"auflsungndern1", "Auflösung reduzieren"},
      {"N671", "67% (2/3)"},                                  {"N101", "20% (1/5)"},
      {"Vektorisieren1", "In &Vektoren umwandeln"},
  };
  for (const auto& [name, caption] : items)
    EXPECT_EQ(window->CheckedAction(name).text().toStdString(), caption) << name;
}

TEST_F(RasterMenusTest, AScanIsPlacedAtTheSheetCornerOnlyWithinItsSizeLimits) {
  gZoom = 0.5;
  const int32_t before = gObjectCount;
  EXPECT_FALSE(InsertScannedPicture(QImage()));
  EXPECT_FALSE(InsertScannedPicture(QImage(32768, 1, QImage::Format_Mono)));
  EXPECT_EQ(gObjectCount, before);
  QImage p(40, 30, QImage::Format_RGB888);
  p.fill(Qt::gray);
  ASSERT_TRUE(InsertScannedPicture(p));
  const int32_t image = gObjectCount;
  EXPECT_TRUE(ObjectExists(image));
  EXPECT_EQ(gSelected[image], 0);
  double x1, y1, x2, y2, x3, y3;
  GetRasterPlacement(image, x1, y1, x2, y2, x3, y3);
  EXPECT_DOUBLE_EQ(x1, gSheetLeft);
  EXPECT_DOUBLE_EQ(y1, gSheetTop);
  EXPECT_DOUBLE_EQ(x2 - x1, 40 * 0.5);
  EXPECT_DOUBLE_EQ(y3 - y1, 30 * 0.5);
}

TEST_F(RasterMenusTest, ScanningSaysSoWithoutAScannerAndScansFromTheTestDevice) {
  if (!ScanningBuiltIn()) GTEST_SKIP() << "built without SANE";
  // SANE reads its configuration from this folder only.
  QTemporaryDir config;
  const QByteArray saved = qgetenv("SANE_CONFIG_DIR");
  qputenv("SANE_CONFIG_DIR", config.path().toUtf8());
  struct TRestore {
    QByteArray value;
    ~TRestore() {
      if (value.isEmpty())
        qunsetenv("SANE_CONFIG_DIR");
      else
        qputenv("SANE_CONFIG_DIR", value);
    }
  } restore{saved};
  int asked = 0;
  std::vector<std::string> offered;
  SetScannerChooser([&](const std::vector<std::string>& devices) {
    ++asked;
    offered = devices;
    for (std::size_t k = 0; k < devices.size(); ++k)
      if (devices[k].find("(test:") != std::string::npos) return static_cast<int>(k);
    return -1;
  });

  // No backend at all: no device, said clearly, nothing placed.
  QFile dll(config.path() + "/dll.conf");
  ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
  dll.close();
  const int32_t before = gObjectCount;
  EXPECT_FALSE(ScanCommand());
  EXPECT_TRUE(messages.Saw(kMsgNoDeviceChosen));
  EXPECT_EQ(gTwainSource, -1);
  EXPECT_EQ(gObjectCount, before);
  EXPECT_TRUE(window->isEnabled());

  // The "test" backend of sane-backends. SANE unloads its backends at the
  // end; keeping this one loaded lets the leak check name the buffers the
  // backend keeps for the process (suppressed as the library's own).
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", "libsane-test.so.1"})
    if (dlopen(lib, RTLD_NOW | RTLD_NODELETE)) break;
  ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
  dll.write("test\n");
  dll.close();
  messages.Clear();
  window->RunMenuItem("Scannerauswhlen1");
  if (gTwainSource == -1) GTEST_SKIP() << "the SANE test backend is not installed";
  EXPECT_TRUE(messages.Texts().empty());
  ASSERT_TRUE(ScanCommand());
  const int32_t image = gObjectCount;
  ASSERT_EQ(GetObjectKind(image), kKindRaster);
  uint8_t transparency = 0;
  QImage scanned;
  GetRasterImageBitmap(image, transparency, scanned);
  EXPECT_GT(scanned.width(), 0);
  EXPECT_GT(scanned.height(), 0);
  EXPECT_EQ(asked, 1);  // the chosen device is kept for the next scan
  EXPECT_TRUE(window->isEnabled());
}

// The first picture a drawing gets through "Grafiken..." shows at once, not
// only its selection frame.
TEST_F(MainWindowTest, AnImportedPictureIsDrawnAtOnce) {
  TFenster& w = Start();
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/rot.png";
  QImage red(240, 160, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(path)));
  platform::SetFileDialogResponder([&path](const platform::FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  });
  w.CheckedAction("DXFDateien1").trigger();
  platform::SetFileDialogResponder(nullptr);
  ASSERT_EQ(gObjectCount, 1);
  QApplication::processEvents();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  GetRasterPlacement(1, x1, y1, x2, y2, x3, y3);
  const QRect inside = QRect(QPoint(static_cast<int>((x1 - gViewOriginX) / gZoom) + 4, static_cast<int>((y1 - gViewOriginY) / gZoom) + 4),
                             QPoint(static_cast<int>((x2 - gViewOriginX) / gZoom) - 4, static_cast<int>((y3 - gViewOriginY) / gZoom) - 4))
                           .intersected(QRect(QPoint(0, 0), w.Zeichenflaeche()->size()));
  ASSERT_GT(inside.width() * inside.height(), 100);
  const QImage& screen = w.ScreenImage();
  int reds = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) reds += (screen.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_GT(reds, inside.width() * inside.height() * 9 / 10);
}

// The picture "&Importieren..." places is selected, and the commands of
// "B&itmaps" are ready for it at once.
TEST_F(RasterMenusTest, TheBitmapCommandsFollowTheSelectionOfAPlacedPicture) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/grau.png";
  QImage grey(30, 20, QImage::Format_RGB32);
  grey.fill(qRgb(100, 100, 100));
  ASSERT_TRUE(grey.save(QString::fromStdString(path)));
  platform::SetFileDialogResponder([&path](const platform::FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  });
  window->CheckedAction("Bitmap2").trigger();
  platform::SetFileDialogResponder(nullptr);
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_EQ(gSelected[1], 1);
  EXPECT_TRUE(AllRasterItems(true));
  window->CheckedAction("Invertieren1").trigger();
  EXPECT_EQ(ShownPicturePixel(), qRgb(155, 155, 155));
}

// In context-help mode every item of the import and export submenus, of
// "B&itmaps", of "&Symbole" and the colour items shows its page, ends the
// mode and changes nothing: no dialog, no message, the drawing, the picture,
// the mode and the shown panels (but the help window) stay as they were. A submenu shows its page
// as it opens.
TEST_F(RasterMenusTest, ItemsOnlyShowTheirPagesInContextHelpMode) {
  const int32_t image = Image(0);
  Select({image});
  window->bitmapfunktionen_aktiv();
  const struct {
    const char* item;
    int topic;
  } items[] = {
      {"DXFDateien1", 10106},       {"Bitmap2", 10106},           {"DXF3", 10107},
      {"DXFDWG1", 10107},           {"DXFDWGalsBild1", 10124},    {"OrlekQZVFormat1", 10117},
      {"OrlekSchriftfeld1", 10118}, {"HPGLPlotdatei1", 10121},    {"SVG1", 10122},
      {"DXF2", 10110},              {"DXFexportieren1", 10110},   {"WMF3", 10111},
      {"Qzvexport", 10119},         {"Pla1", 10120},              {"Scannerauswhlen1", 10109},
      {"Scannen1", 10108},          {"UmwandelninGraustufen1", 1}, {"Stufenreduzieren1", 10802},
      {"Invertieren1", 10803},      {"Aushhlen1", 10805},         {"Filtern1", 10806},
      {"Vektorisieren1", 10808},    {"Al1", 10809},               {"WeicherRand1", 10810},
      {"auflsungndern1", 10807},    {"Symbolmanager1", 10501},    {"Laden1", 1},
      {"Definieren1", 10502},       {"Konvertieren1", 10503},     {"Stckliste1", 540},
      {"Farbesuchen1", 10215},      {"Farben1", 10804},           {"GesamterPlan1", 10707},
  };
  int asked = 0;
  platform::SetFileDialogResponder([&asked](const platform::FileDialogRequest&, std::string&) {
    ++asked;
    return false;
  });
  // A dialog that opens anyway is closed and named.
  QStringList opened;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&opened] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened << dialog->windowTitle();
      dialog->close();
    }
  });
  closer.start(20);
  uint8_t transparency = 0;
  QImage before;
  GetRasterImageBitmap(image, transparency, before);
  const auto shown = [this] {
    std::string s;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window.get() && w->isVisible() && w->objectName() != "Hilfefenster") s += w->objectName().toStdString() + " ";
    return s + (window->CheckedControl("Detailpanel").isVisible() ? "Detailpanel" : "");
  };
  const std::string panels = shown();
  const int32_t objects = gObjectCount, steps = gCurrentUndoStep;
  const auto mode = gDrawingMode;
  for (const auto& c : items) {
    window->CheckedButton("ToolButton50").setChecked(true);
    ASSERT_TRUE(IsContextHelpMode()) << c.item;
    gLastHelpTopic = 0;
    QAction& item = window->CheckedAction(c.item);
    if (item.menu())
      emit item.menu()->aboutToShow();
    else
      item.trigger();
    QApplication::processEvents();
    EXPECT_EQ(gLastHelpTopic, c.topic) << c.item;
    EXPECT_FALSE(IsContextHelpMode()) << c.item;
    EXPECT_EQ(asked, 0) << c.item;
    EXPECT_TRUE(opened.isEmpty()) << c.item << ": " << opened.join(", ").toStdString();
    EXPECT_TRUE(messages.Messages().empty()) << c.item;
    EXPECT_EQ(gObjectCount, objects) << c.item;
    EXPECT_EQ(gCurrentUndoStep, steps) << c.item;
    EXPECT_EQ(gDrawingMode, mode) << c.item;
    EXPECT_EQ(shown(), panels) << c.item;
    opened.clear();
    messages.Clear();
  }
  closer.stop();
  platform::SetFileDialogResponder(nullptr);
  QImage after;
  GetRasterImageBitmap(image, transparency, after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(gSelected[image] == 1);
}
