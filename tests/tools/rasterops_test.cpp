// The pixel and mask operations of "B&itmaps" on a placed raster image: the
// pixel results, one undo step per command, the abort through the progress
// window, and the sizes of reduced and soft-edged pictures.
#include <atomic>
#include <QAction>
#include <QCoreApplication>
#include <QThread>

#include "pixelthreads_scope.h"
#include "raster_fixture.h"
#include "commands/rastercommands.h"
#include "render/bandthreads.h"
#include "tools/coloradjust.h"
#include "tools/pixelthreads.h"

namespace {

struct TPixelCase {
  const char* name;
  void (*command)();
  int32_t before;
  int32_t after;
};

}  // namespace

TEST_F(RasterTest, EachPixelOperationGivesItsPixelsAsOneUndoStep) {
  const TPixelCase cases[] = {
      {"grey red", ConvertImageToGreyscale, 0x0000FF, 0x4C4C4C},    // 76
      {"grey green", ConvertImageToGreyscale, 0x00FF00, 0x969696},  // 150
      {"grey blue", ConvertImageToGreyscale, 0xFF0000, 0x1B1B1B},   // 27
      {"grey white", ConvertImageToGreyscale, 0xFFFFFF, 0xFFFFFF},
      {"invert", InvertImage, 0x102030, 0xEFDFCF},
      // Levels per channel: 0 -> 0, 1 -> 16, 15 -> 16 (low to high byte).
      {"levels 0 1 15", ReduceImageColourLevels, 0x0F0100, 0x101000},
      // 16 -> 32, 17 -> 32, 32 -> 32 (the even rounding of 2.5).
      {"levels 16 17 32", ReduceImageColourLevels, 0x201110, 0x202020},
      // 48 -> 64, 240 -> 255 (256 capped), 255 -> 255.
      {"levels 48 240 255", ReduceImageColourLevels, 0xFFF030, 0xFFFF40},
  };
  for (const TPixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    ResetUndoState();
    const int32_t image = AddImage(Picture(4, 3, c.before));
    SelectOnly(image);
    const int32_t steps = gCurrentUndoStep;
    c.command();
    ASSERT_EQ(Existing(kKindRaster).size(), 1u);
    const QImage after = PictureOf(Existing(kKindRaster)[0]);
    EXPECT_EQ(PixelColour(after, 0, 0), c.after);
    EXPECT_EQ(PixelColour(after, 3, 2), c.after);
    EXPECT_EQ(gCurrentUndoStep, steps + 1);
    UndoStep();
    ASSERT_EQ(Existing(kKindRaster).size(), 1u);
    EXPECT_EQ(PixelColour(PictureOf(Existing(kKindRaster)[0]), 1, 1), c.before);
  }
}

TEST_F(RasterTest, SinglePixelsGoAndBordersStay) {
  // 3 x 3: only the centre can change.
  QImage p = Picture(3, 3, 0x000000);
  SetPixelColour(p, 1, 1, 0x0000FF);
  const int32_t image = AddImage(p);
  SelectOnly(image);
  RemoveSinglePixels();
  EXPECT_EQ(PixelColour(PictureOf(image), 1, 1), 0x000000);

  // The upper-left neighbour decides: seven neighbours of one colour and a
  // different upper-left one leave the pixel as it is; border pixels never change.
  QImage q = Picture(5, 5, 0xFFFFFF);
  SetPixelColour(q, 2, 2, 0x00FF00);
  SetPixelColour(q, 1, 1, 0x000000);
  SetPixelColour(q, 0, 0, 0x0000FF);
  QImage target = q.copy();
  RemoveSinglePixelsInto(q, target, nullptr);
  EXPECT_EQ(PixelColour(target, 2, 2), 0x00FF00);
  EXPECT_EQ(PixelColour(target, 0, 0), 0x0000FF);
}

TEST_F(RasterTest, AreasBecomeTheirOutlineAndWhiteStays) {
  QImage p = Picture(14, 14, 0xFFFFFF);
  for (int y = 2; y < 12; ++y)
    for (int x = 2; x < 12; ++x) SetPixelColour(p, x, y, 0x000000);
  const int32_t image = AddImage(p);
  SelectOnly(image);
  ConvertImageAreasToOutlines();
  const QImage after = PictureOf(image);
  int black = 0, innerWhite = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool inside = x >= 2 && x < 12 && y >= 2 && y < 12;
      const bool border = inside && (x == 2 || x == 11 || y == 2 || y == 11);
      if (PixelColour(after, x, y) == 0) ++black;
      if (inside && !border && PixelColour(after, x, y) == 0xFFFFFF) ++innerWhite;
      if (!inside) {
        EXPECT_EQ(PixelColour(after, x, y), 0xFFFFFF);
      }
    }
  }
  EXPECT_EQ(black, 36);
  EXPECT_EQ(innerWhite, 64);
}

TEST_F(RasterTest, AbortHalfWayLeavesTheImageAndMakesNoUndoStep) {
  const int32_t image = AddImage(Picture(20, 100, 0x102030));
  SelectOnly(image);
  const int32_t steps = gCurrentUndoStep;
  AnswerAt(50, true);
  InvertImage();
  EXPECT_EQ(gRasterAbort, 1);
  EXPECT_EQ(heightAsking, TBitmapstatus::kAskingHeight);
  EXPECT_FALSE(menusWhileAsking);
  ASSERT_EQ(Existing(kKindRaster).size(), 1u);
  EXPECT_EQ(PixelColour(PictureOf(Existing(kKindRaster)[0]), 5, 10), 0x102030);
  EXPECT_EQ(PixelColour(PictureOf(Existing(kKindRaster)[0]), 5, 90), 0x102030);
  EXPECT_EQ(gCurrentUndoStep, steps);
  // The window is gone and the menus work again.
  EXPECT_FALSE(Bitmapstatus->isVisible());
  EXPECT_TRUE(Fenster->Action("Bitmap1")->isEnabled());
  EXPECT_EQ(gBusy, 0);
}

TEST_F(RasterTest, NoAfterAbbrechenGoesOnAndStores) {
  const int32_t image = AddImage(Picture(20, 100, 0x102030));
  SelectOnly(image);
  AnswerAt(30, false);
  InvertImage();
  EXPECT_EQ(gRasterAbort, 0);
  EXPECT_EQ(PixelColour(PictureOf(image), 5, 90), 0xEFDFCF);
  EXPECT_FALSE(Bitmapstatus->isVisible());
  EXPECT_TRUE(Fenster->Action("Datei1")->isEnabled());
}

TEST_F(RasterTest, ClosingTheProgressWindowByItsFrameKeepsTheMenusLocked) {
  const int32_t image = AddImage(Picture(10, 100, 0x000000));
  SelectOnly(image);
  bool shownAfterClose = false, menusAfterClose = true;
  QObject context;
  bool done = false;
  QObject::connect(Bitmapstatus->anzeige, &QProgressBar::valueChanged, &context, [&](int value) {
    if (value < 40 || done) return;
    done = true;
    Bitmapstatus->close();
    shownAfterClose = Bitmapstatus->isVisible();
    menusAfterClose = Fenster->Action("Bearbeiten1")->isEnabled();
  });
  InvertImage();
  EXPECT_TRUE(shownAfterClose);
  EXPECT_FALSE(menusAfterClose);
  // The operation was not aborted and ended as usual.
  EXPECT_EQ(PixelColour(PictureOf(image), 0, 99), 0xFFFFFF);
  EXPECT_FALSE(Bitmapstatus->isVisible());
  EXPECT_TRUE(Fenster->Action("Bearbeiten1")->isEnabled());
}

TEST_F(RasterTest, OperationsGiveBackTheBusyFlagTheyFound) {
  const int32_t image = AddImage(Picture(4, 4, 0x000000));
  SelectOnly(image);
  gBusy = 1;
  InvertImage();
  EXPECT_EQ(gBusy, 1);
  gBusy = 0;
  ApplySoftEdge(25);
  EXPECT_EQ(gBusy, 0);
}

TEST_F(RasterTest, AlphaStepsWorkOnAWhiteMaskAndDeletingTheMaskGivesOpaque) {
  const int32_t image = AddImage(Picture(6, 4, 0x336699));
  SelectOnly(image);
  ASSERT_FALSE(HasRasterMask(image));
  // "-10%" on a new white mask changes nothing visible.
  AdjustAlphaCommand(25.5f);
  ASSERT_TRUE(HasRasterMask(image));
  EXPECT_EQ(PixelColour(MaskOf(image), 2, 2), 0xFFFFFF);
  // "+10%": 255 - 25.5 = 229.5, rounded to the even 230, everywhere.
  AdjustAlphaCommand(-25.5f);
  EXPECT_EQ(PixelColour(MaskOf(image), 0, 0), 0xE6E6E6);
  EXPECT_EQ(PixelColour(MaskOf(image), 5, 3), 0xE6E6E6);
  AdjustAlphaCommand(-25.5f);
  AdjustAlphaCommand(-2.55f);
  EXPECT_EQ(PixelColour(MaskOf(image), 1, 1) & 0xFF, 201);  // 204.5 -> 204, 201.45 -> 201
  // "Transparenzmaske löschen" keeps the mask, all opaque.
  AdjustAlphaCommand(255.0f);
  EXPECT_TRUE(HasRasterMask(image));
  EXPECT_EQ(PixelColour(MaskOf(image), 3, 2), 0xFFFFFF);
  // The picture itself never changed.
  EXPECT_EQ(PixelColour(PictureOf(image), 3, 2), 0x336699);
}

TEST_F(RasterTest, ResolutionKeepsPlaceAndMaskAndNeverReachesZero) {
  struct {
    int w, h, percentage, newW, newH;
  } cases[] = {{100, 50, 50, 50, 25}, {100, 100, 33, 33, 33}, {10, 4, 20, 2, 1}, {3, 2, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.percentage));
    ClearDrawing();
    ResetUndoState();
    const int32_t image = AddImage(Picture(c.w, c.h, 0x123456), 10, 20);
    QImage mask = Picture(c.w, c.h, 0x808080);
    SetRasterMask(image, &mask);
    SelectOnly(image);
    ReduceResolutionCommand(c.percentage);
    const QImage after = PictureOf(image);
    EXPECT_EQ(after.width(), c.newW);
    EXPECT_EQ(after.height(), c.newH);
    EXPECT_EQ(MaskOf(image).size(), after.size());
    double x1, y1, x2, y2, x3, y3;
    GetRasterPlacement(image, x1, y1, x2, y2, x3, y3);
    EXPECT_DOUBLE_EQ(x2 - x1, c.w);
    EXPECT_DOUBLE_EQ(y3 - y1, c.h);
  }
}

TEST_F(RasterTest, SoftEdgeWidthRingsAndTooSmallPictures) {
  EXPECT_EQ(SoftEdgeWidth(255, 300, 600), 100);
  EXPECT_EQ(SoftEdgeWidth(25, 300, 600), 25);
  EXPECT_EQ(SoftEdgeWidth(128, 600, 90), 30);

  const int32_t image = AddImage(Picture(30, 30, 0x000000));
  SelectOnly(image);
  SoftEdgeCommand(25);  // becomes 10 on 30 x 30
  const QImage mask = MaskOf(image);
  EXPECT_EQ(PixelColour(mask, 0, 0) & 0xFF, 0);       // ring 0
  EXPECT_EQ(PixelColour(mask, 1, 5) & 0xFF, 26);      // ring 1: rnd(25.5) = 26
  EXPECT_EQ(PixelColour(mask, 29, 5) & 0xFF, 26);     // the right column takes ring 1
  EXPECT_EQ(PixelColour(mask, 5, 29) & 0xFF, 26);     // and the bottom row too
  EXPECT_EQ(PixelColour(mask, 10, 15) & 0xFF, 255);   // ring 10
  EXPECT_EQ(PixelColour(mask, 15, 15) & 0xFF, 255);   // the inside keeps its value

  // An edge that comes to no width: nothing stored, no undo step.
  const int32_t thin = AddImage(Picture(1, 5, 0x000000), 50, 0);
  SelectOnly(thin);
  const int32_t steps = gCurrentUndoStep;
  SoftEdgeCommand(255);
  EXPECT_FALSE(HasRasterMask(thin));
  EXPECT_EQ(gCurrentUndoStep, steps);
}

namespace {

// A picture of a million pixels and more, for the operations on threads.
QImage LargePicture() {
  QImage p = Picture(1100, 1000, 0x102030);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); x += 7) SetPixelColour(p, x, y, (x * 31 + y * 17) & 0xFFFFFF);
  return p;
}

}  // namespace

TEST_F(RasterTest, OnThreadsTheCallingThreadShowsTheProgressOfOneThreadAndCanRedraw) {
  // What the progress bar shows, whether it was moved from another thread,
  // and band jobs started from its messages, as a redraw starts them: they
  // must run although the band threads work on the picture.
  std::vector<int> shown;
  bool otherThread = false;
  // The redraw's jobs run on the band threads when the operation itself runs
  // on one thread, so they count together.
  std::atomic<int> redrawJobs{0};
  QObject context;
  QObject::connect(Bitmapstatus->anzeige, &QProgressBar::valueChanged, &context, [&](int value) {
    shown.push_back(value);
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) otherThread = true;
    if (value % 10 == 5) RunBandJobs(4, [&](int) { ++redrawJobs; });
  });
  std::vector<int> oneThread;
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    TPixelThreadsScope scope(threads);
    ClearDrawing();
    ResetUndoState();
    const int32_t image = AddImage(LargePicture());
    SelectOnly(image);
    Bitmapstatus->anzeige->setValue(0);  // where the window starts
    shown.clear();
    ResetBandJobTimes();
    InvertImage();
    EXPECT_EQ(PixelColour(PictureOf(Existing(kKindRaster)[0]), 1098, 999), 0xEFDFCF);
    if (threads == 1) {
      oneThread = shown;
    } else {
      EXPECT_GT(BandJobTimes().calls, 0) << "the rows went to several threads";
      EXPECT_EQ(shown, oneThread);
    }
  }
  // From 0 to 100 a percent at a time.
  ASSERT_EQ(oneThread.size(), 100u);
  EXPECT_EQ(oneThread.front(), 1);
  EXPECT_EQ(oneThread.back(), 100);
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(redrawJobs.load(), 2 * 10 * 4);
}

// On threads, each row of a stored picture is copied and changed by the
// thread that takes it: the whole picture changes, and the undo step keeps
// the picture as it was.
TEST_F(RasterTest, OnThreadsEveryRowOfAStoredPictureChangesAndUndoKeepsTheOld) {
  TPixelThreadsScope threads(8);
  QImage picture = LargePicture();
  picture.setDotsPerMeterX(5000);
  picture.setDotsPerMeterY(4000);
  SelectOnly(AddImage(picture));
  InvertImage();
  QImage inverted = picture;
  inverted.invertPixels();
  ASSERT_EQ(Existing(kKindRaster).size(), 1u);
  const QImage after = PictureOf(Existing(kKindRaster)[0]);
  EXPECT_TRUE(after == inverted);
  EXPECT_EQ(after.dotsPerMeterX(), 5000);
  EXPECT_EQ(after.dotsPerMeterY(), 4000);
  UndoStep();
  ASSERT_EQ(Existing(kKindRaster).size(), 1u);
  EXPECT_TRUE(PictureOf(Existing(kKindRaster)[0]) == picture);
}

TEST_F(RasterTest, AbortHalfWayOnThreadsLeavesALargePictureAsItWas) {
  TPixelThreadsScope threads(8);
  const QImage picture = LargePicture();
  const int32_t image = AddImage(picture);
  SelectOnly(image);
  // "A&bbrechen" and "&Ja" once the bar reaches 50, in each operation.
  bool answered = false;
  QObject context;
  QObject::connect(Bitmapstatus->anzeige, &QProgressBar::valueChanged, &context, [&](int value) {
    if (value < 50 || answered) return;
    answered = true;
    Bitmapstatus->BitBtn1->click();
    Bitmapstatus->BitBtn2->click();
  });
  const int32_t steps = gCurrentUndoStep;
  ResetBandJobTimes();
  InvertImage();
  EXPECT_TRUE(answered);
  EXPECT_GT(BandJobTimes().calls, 0) << "the rows went to several threads";
  ASSERT_EQ(Existing(kKindRaster).size(), 1u);
  EXPECT_TRUE(PictureOf(Existing(kKindRaster)[0]) == picture);
  EXPECT_EQ(gCurrentUndoStep, steps);
  EXPECT_EQ(gBusy, 0);
  // The colour step of the selection: its picture stays as it was too.
  answered = false;
  AdjustSelectionHls(36.0f, 0, 0);
  EXPECT_TRUE(answered);
  ASSERT_EQ(Existing(kKindRaster).size(), 1u);
  EXPECT_TRUE(PictureOf(Existing(kKindRaster)[0]) == picture);
}
