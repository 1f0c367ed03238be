// The information dialog of raster images and fills, and the pixel-based
// area fill.
#include "objectinfo_fixture.h"

#include <QScrollArea>

#include "editing/bitmapinfo.h"
#include "editing/pixelfill.h"
#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "settings/spinfield.h"
#include "state/files.h"

using Info = TBitmapinformation;

namespace {

// A picture of w x h pixels, white, with the first `dark` pixels of the
// rows from the top black (row by row).
QImage Picture(int w, int h, int dark = 0, QRgb background = 0xFFFFFFFF) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(background);
  for (int k = 0; k < dark; ++k) image.setPixel(k % w, k / w, qRgb(0, 0, 0));
  return image;
}

// Types into a field as the user does (the field's change handlers run).
void Edit(QWidget& d, const char* name, const QString& text) {
  auto* field = d.findChild<QLineEdit*>(name);
  ASSERT_NE(field, nullptr) << name;
  field->setText(text);
  emit field->textEdited(text);
}

}  // namespace

class PictureInfoTest : public ObjectInfoTest {
 protected:
  // A raster image (or a fill) placed by three world corners.
  int32_t NewPicture(const QImage& picture, double p1x, double p1y, double p2x, double p2y, double p3x,
                     double p3y, bool fill = false, uint8_t transparency = 0) {
    BeginUndoStep();
    gNextRasterIsFill = fill ? 1 : 0;
    EXPECT_TRUE(AddRasterImage(picture, transparency, p1x / gZoom, p1y / gZoom, p2x / gZoom, p2y / gZoom,
                               p3x / gZoom, p3y / gZoom));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static void Corners(int32_t i, double p[6]) { GetRasterPlacement(i, p[0], p[1], p[2], p[3], p[4], p[5]); }
  // The picture object among the existing ones (the undo copy may renumber it).
  static int32_t ThePicture() {
    for (int32_t i = gObjectCount; i >= 1; --i)
      if (ObjectExists(i) && (GetObjectKind(i) == kKindRaster || GetObjectKind(i) == kKindFill)) return i;
    return 0;
  }
};

// ---------------------------------------------------------------------------
// Information dialog

TEST_F(PictureInfoTest, AxisParallelImageShowsItsCornersAnglesAndResolution) {
  // World: 200 wide, 150 high; user y grows upwards.
  const int32_t image = NewPicture(Picture(640, 480), 100, 100, 300, 100, 100, 250);
  const int32_t before = gCurrentUndoStep;
  QString caption, w1, w2, resolution, width, height, x2, y3;
  bool proportional = false, cornersLocked = false, transparencyShown = false;
  auto ran = WhenShown<Info>([&](Info& d) {
    caption = d.windowTitle();
    w1 = Text(d, "winkel1");
    w2 = Text(d, "winkel2");
    width = Text(d, "breite");
    height = Text(d, "hoehe");
    x2 = Text(d, "x2");
    y3 = Text(d, "y3");
    resolution = d.Label9->text();
    proportional = d.CheckBox1->isChecked();
    cornersLocked = !d.x2->isEnabled() && !d.y2->isEnabled() && !d.x3->isEnabled() && !d.y3->isEnabled() &&
                    !d.winkel2->isEnabled() && d.x1->isEnabled();
    transparencyShown = !d.CheckBox2->isHidden() && d.Label22->isHidden();
    Cancel(d);
  });
  Information(image);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(caption, "Bitmapinformation");
  EXPECT_EQ(w1, "0");
  EXPECT_EQ(w2, "270");
  EXPECT_EQ(width, "200");
  EXPECT_EQ(height, "150");
  EXPECT_EQ(x2, "300");
  EXPECT_EQ(y3, "-250");
  EXPECT_EQ(resolution.toStdString(), "Auflösung: 640*480 Pixel");
  EXPECT_TRUE(proportional);
  EXPECT_TRUE(cornersLocked);
  EXPECT_TRUE(transparencyShown);
  // Cancel changes nothing and takes no undo step.
  EXPECT_EQ(gCurrentUndoStep, before);
  double p[6];
  Corners(ThePicture(), p);
  EXPECT_DOUBLE_EQ(p[2], 300);
}

TEST_F(PictureInfoTest, ShearedImageOpensWithEveryFieldFree) {
  // P3 lies 30 degrees off the perpendicular: W2 = 300.
  const double c = std::cos(60.0 * M_PI / 180.0) * 100, s = std::sin(60.0 * M_PI / 180.0) * 100;
  const int32_t image = NewPicture(Picture(40, 30), 100, 100, 300, 100, 100 + c, 100 + s);
  QString w2;
  bool free = false;
  auto ran = WhenShown<Info>([&](Info& d) {
    w2 = Text(d, "winkel2");
    free = !d.CheckBox1->isChecked() && d.x2->isEnabled() && d.y3->isEnabled() && d.winkel2->isEnabled();
    Cancel(d);
  });
  Information(image);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(w2, "300");
  EXPECT_TRUE(free);
}

// A metafile shows its edge directions like a picture and leaves them in
// the shared arc angles, where the dialog's caller reads them.
TEST_F(PictureInfoTest, MetafileLeavesItsEdgeAnglesInTheSharedArcAngles) {
  // First edge at 30 degrees, the second 60 degrees off it (W2 = 300); user y grows upwards.
  const double r = M_PI / 180.0;
  const double p2x = 100 + 200 * std::cos(30 * r), p2y = 100 - 200 * std::sin(30 * r);
  const double p3x = 100 + 150 * std::cos(300 * r), p3y = 100 - 150 * std::sin(300 * r);
  BeginUndoStep();
  ASSERT_TRUE(AddMetafile(std::string(64, '\0'), 100 / gZoom, 100 / gZoom, p2x / gZoom, p2y / gZoom, p3x / gZoom,
                          p3y / gZoom));
  StampNewObject(gObjectCount);
  const int32_t metafile = gObjectCount;
  gArcStartAngle = gArcEndAngle = -1.0f;
  QString caption, w1, w2;
  auto ran = WhenShown<Info>([&](Info& d) {
    caption = d.windowTitle();
    w1 = Text(d, "winkel1");
    w2 = Text(d, "winkel2");
    Cancel(d);
  });
  Information(metafile);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(caption, "Metafileinformation");
  EXPECT_EQ(w1, "30");
  EXPECT_EQ(w2, "300");
  EXPECT_NEAR(gArcStartAngle, 30.0f, 1e-3);
  EXPECT_NEAR(gArcEndAngle, 300.0f, 1e-3);
}

TEST_F(PictureInfoTest, TurningTheFirstEdgeKeepsTheCornerSquareAndOkIsOneStep) {
  const int32_t image = NewPicture(Picture(400, 300), 100, 100, 300, 100, 100, 250);
  const int32_t before = gCurrentUndoStep;
  QString w2;
  double x2 = 0, y2 = 0;
  auto ran = WhenShown<Info>([&](Info& d) {
    Edit(d, "winkel1", "30");
    w2 = Text(d, "winkel2");
    x2 = Number(d, "x2");
    y2 = Number(d, "y2");
    Ok(d);
  });
  Information(image);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(w2, "300.000");
  EXPECT_NEAR(x2, 100 + 200 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(y2, -100 + 200 * std::sin(M_PI / 6), 1e-3);
  EXPECT_EQ(gCurrentUndoStep, before + 1);
  double p[6];
  Corners(ThePicture(), p);
  // World y grows downwards: the turned edge rises on the sheet.
  EXPECT_NEAR(p[2], 100 + 200 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(p[3], 100 - 200 * std::sin(M_PI / 6), 1e-3);
  EXPECT_NEAR(std::hypot(p[4] - p[0], p[5] - p[1]), 150, 1e-3);
  // Undo brings the old placement back.
  UndoStep();
  Corners(ThePicture(), p);
  EXPECT_DOUBLE_EQ(p[2], 300);
  EXPECT_DOUBLE_EQ(p[3], 100);
}

// The fields show three decimals: OK without typing keeps the exact corners
// of an image, a turned one included, and of a fill.
TEST_F(PictureInfoTest, UnchangedOkKeepsTheExactCorners) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  struct Case {
    const char* what;
    double p[6];
    bool fill;
  } cases[] = {{"offset", {100.0004, 100.0004, 300.0004, 100.0004, 100.0004, 250.0004}, false},
               {"turned", {100, 100, 100 + 200 * c, 100 - 200 * s, 100 + 150 * s, 100 + 150 * c}, false},
               {"fill", {100.0004, 100.0004, 300.0004, 100.0004, 100.0004, 250.0004}, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClearDrawing();
    const int32_t image = NewPicture(Picture(400, 300), k.p[0], k.p[1], k.p[2], k.p[3], k.p[4], k.p[5], k.fill);
    double before[6];
    Corners(image, before);
    auto ran = WhenShown<Info>([](Info& d) { Ok(d); });
    Information(image);
    ASSERT_TRUE(*ran);
    double after[6];
    Corners(ThePicture(), after);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i], before[i]) << i;
  }
}

TEST_F(PictureInfoTest, AProportionalWidthMovesBothCornersThatOkWrites) {
  // 400 x 300 pixels placed as 200 x 150.
  const int32_t image = NewPicture(Picture(400, 300), 100, 100, 300, 100, 100, 250);
  QString height, y3;
  auto ran = WhenShown<Info>([&](Info& d) {
    Edit(d, "breite", "100");
    d.breite->OnExit(d.breite);
    height = Text(d, "hoehe");
    y3 = Text(d, "y3");
    Ok(d);
  });
  Information(image);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(height, "75.000");
  EXPECT_EQ(y3, "-175.000");
  double p[6];
  Corners(ThePicture(), p);
  EXPECT_NEAR(p[2], 200, 1e-6);
  EXPECT_NEAR(p[5], 175, 1e-6);
}

TEST_F(PictureInfoTest, FillShowsTheEstimatedArea) {
  const struct {
    const char* what;
    QImage picture;
    const char* expected;
  } cases[] = {
      // A quarter of the pixels not white, the background white.
      {"dark fill", Picture(8, 8, 16), "Fläche (geschätzt): ca. 25 m²"},
      // Black background: the white part is the fill (48 of 64 pixels).
      {"white fill", [] {
         QImage p = Picture(8, 8, 0, 0xFF000000);
         for (int k = 0; k < 48; ++k) p.setPixel(k % 8, k / 8, qRgb(255, 255, 255));
         return p;
       }(), "Fläche (geschätzt): ca. 75 m²"},
  };
  for (const auto& c : cases) {
    // A square of 10 by 10 user units.
    const int32_t fill = NewPicture(c.picture, 100, 100, 110, 100, 100, 110, true, 1);
    ASSERT_EQ(GetObjectKind(fill), kKindFill);
    QString caption, estimate;
    bool transparencyHidden = false;
    auto ran = WhenShown<Info>([&](Info& d) {
      caption = d.windowTitle();
      estimate = d.Label22->isHidden() ? QString("(hidden)") : d.Label22->text();
      transparencyHidden = d.CheckBox2->isHidden();
      Cancel(d);
    });
    Information(fill);
    ASSERT_TRUE(*ran) << c.what;
    EXPECT_EQ(caption.toStdString(), "Flächenfüllungsinformation") << c.what;
    EXPECT_EQ(estimate.toStdString(), c.expected) << c.what;
    EXPECT_TRUE(transparencyHidden) << c.what;
    ClearDrawing();
  }
}

// ---------------------------------------------------------------------------
// Pixel-based fill: the cut-out

namespace {

// A white bitmap with a closed rectangle outline in the colour given.
QImage Frame(int w, int h, int left, int top, int right, int bottom, QRgb colour = qRgb(0, 0, 0)) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = left; x <= right; ++x) {
    image.setPixel(x, top, colour);
    image.setPixel(x, bottom, colour);
  }
  for (int y = top; y <= bottom; ++y) {
    image.setPixel(left, y, colour);
    image.setPixel(right, y, colour);
  }
  return image;
}

}  // namespace

TEST(PixelFillCut, InsideOfARectangleWithAOnePixelMargin) {
  QImage work = Frame(40, 30, 5, 5, 20, 15);
  const QRgb red = qRgb(255, 0, 0);
  TPixelFillCut cut;
  ASSERT_TRUE(CutOutPixelFill(work, 10, 10, red, cut));
  // Inside: columns 6..19, rows 6..14; the box takes one more pixel on each side.
  EXPECT_EQ(cut.MinX, 5);
  EXPECT_EQ(cut.MinRow, 5);
  EXPECT_EQ(cut.MaxX, 21);
  EXPECT_EQ(cut.MaxRow, 16);
  ASSERT_EQ(cut.Picture.size(), QSize(16, 11));
  EXPECT_EQ(cut.Picture.pixel(0, 5), qRgb(255, 255, 255));   // the border: background
  EXPECT_EQ(cut.Picture.pixel(1, 1), red);                    // the inside: fill
  EXPECT_EQ(cut.Picture.pixel(14, 9), red);
  EXPECT_EQ(cut.Picture.pixel(15, 5), qRgb(255, 255, 255));
  EXPECT_EQ(cut.Picture.pixel(0, 10), qRgb(255, 255, 255));  // bottom-left: background
}

TEST(PixelFillCut, WhiteFillHasABlackBackgroundAndTheFillColourAddsNothing) {
  QImage work = Frame(30, 30, 2, 2, 20, 20);
  // Fill a grey surface with white.
  for (int y = 3; y < 20; ++y)
    for (int x = 3; x < 20; ++x) work.setPixel(x, y, qRgb(200, 200, 200));
  TPixelFillCut cut;
  const QImage drawing = work;
  ASSERT_TRUE(CutOutPixelFill(work, 10, 10, qRgb(255, 255, 255), cut));
  EXPECT_EQ(cut.Picture.pixel(0, cut.Picture.height() - 1), qRgb(0, 0, 0));
  EXPECT_EQ(cut.Picture.pixel(2, 2), qRgb(255, 255, 255));
  // The drawing handed in as a copy stays as it was.
  EXPECT_EQ(drawing.pixel(10, 10), qRgb(200, 200, 200));
  // A click on a pixel that already has the fill colour finds nothing.
  work = drawing;
  EXPECT_FALSE(CutOutPixelFill(work, 25, 25, qRgb(255, 255, 255), cut));
  EXPECT_FALSE(CutOutPixelFill(work, 30, 5, qRgb(255, 0, 0), cut));
}

TEST(PixelFillCut, DrawingColoursEqualToOldMarkerColoursDoNotLeak) {
  // Outside the rectangle the drawing holds pixels of the colours a fill
  // once painted with; only the flood-filled pixels become fill.
  QImage work = Frame(40, 30, 5, 5, 20, 15);
  work.setPixel(25, 10, qRgb(2, 129, 254));
  work.setPixel(26, 10, qRgb(3, 131, 253));
  work.setPixel(10, 2, qRgb(3, 131, 253));
  TPixelFillCut cut;
  ASSERT_TRUE(CutOutPixelFill(work, 10, 10, qRgb(0, 0, 255), cut));
  EXPECT_EQ(cut.MaxX, 21);
  EXPECT_EQ(cut.MinRow, 5);
  int filled = 0;
  for (int y = 0; y < cut.Picture.height(); ++y)
    for (int x = 0; x < cut.Picture.width(); ++x) filled += cut.Picture.pixel(x, y) == qRgb(0, 0, 255);
  EXPECT_EQ(filled, 14 * 9);
}

TEST(PixelFillCut, TheBoxOfARegionFarRightIsFoundInAWideBitmap) {
  // A region right of column 10000 of a wide (double-resolution) bitmap.
  QImage work(10100, 4, QImage::Format_RGB32);
  work.fill(Qt::white);
  for (int y = 0; y < 4; ++y) {
    work.setPixel(10020, y, qRgb(0, 0, 0));
    work.setPixel(10030, y, qRgb(0, 0, 0));
  }
  TPixelFillCut cut;
  ASSERT_TRUE(CutOutPixelFill(work, 10025, 1, qRgb(0, 255, 0), cut));
  EXPECT_EQ(cut.MinX, 10020);
  EXPECT_EQ(cut.MaxX, 10031);
  EXPECT_EQ(cut.Picture.width(), 11);
}

// ---------------------------------------------------------------------------
// Pixel-based fill on the drawing area

TEST_F(PictureInfoTest, ClickInsideALineRectangleAddsAFillPlacedOnItInOneStep) {
  // Solid hairlines, so that the outline is closed on the screen.
  gCurrentPen = 0;
  NewLine(100, 100, 200, 100, 1);
  NewLine(200, 100, 200, 180, 1);
  NewLine(200, 180, 100, 180, 1);
  NewLine(100, 180, 100, 100, 1);
  gFillColour = 0x00FF00;  // green
  Redraw();
  const int32_t before = gCurrentUndoStep;
  const size_t objects = Existing().size();
  Arm(kModePixelFill);
  ClickAt(150, 140);

  ASSERT_EQ(Existing().size(), objects + 1);
  EXPECT_EQ(gCurrentUndoStep, before + 1);
  const int32_t fill = ThePicture();
  ASSERT_EQ(GetObjectKind(fill), kKindFill);
  double p[6];
  Corners(fill, p);
  // The inside (pixels 101..199, 101..179) with one pixel more on each side,
  // the picture one column and row beyond that: world = pixel * zoom + origin.
  auto world = [](double pixel, double origin) { return pixel * gZoom + origin; };
  EXPECT_NEAR(p[0], world(100, gViewOriginX), gZoom);
  EXPECT_NEAR(p[1], world(100, gViewOriginY), gZoom);
  EXPECT_NEAR(p[2], world(201, gViewOriginX), gZoom);
  EXPECT_NEAR(p[3], p[1], 1e-9);
  EXPECT_NEAR(p[4], p[0], 1e-9);
  EXPECT_NEAR(p[5], world(181, gViewOriginY), gZoom);
  uint8_t transparency = 0;
  QImage picture;
  GetRasterImageBitmap(fill, transparency, picture);
  EXPECT_EQ(transparency, 1);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), static_cast<int>(std::lround((p[2] - p[0]) / gZoom)));
  EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(picture.pixel(0, picture.height() - 1) & 0xFFFFFF, 0xFFFFFFu);

  // Undo takes the fill away in one step.
  UndoStep();
  EXPECT_EQ(Existing().size(), objects);
}

TEST_F(PictureInfoTest, DoubleResolutionGivesTwiceThePixelsForTheSamePlacement) {
  gCurrentPen = 0;
  NewLine(100, 100, 160, 100, 1);
  NewLine(160, 100, 160, 140, 1);
  NewLine(160, 140, 100, 140, 1);
  NewLine(100, 140, 100, 100, 1);
  gFillColour = 0x0000FF;
  Redraw();
  auto* precise = qobject_cast<QCheckBox*>(window->Control("CheckBox16"));
  ASSERT_NE(precise, nullptr);
  Arm(kModePixelFill);
  double single[6], twice[6];
  QImage a, b;
  uint8_t t = 0;
  for (bool on : {false, true}) {
    precise->setChecked(on);
    ClickAt(130, 120);
    const int32_t fill = ThePicture();
    ASSERT_GT(fill, 0);
    Corners(fill, on ? twice : single);
    GetRasterImageBitmap(fill, t, on ? b : a);
    UndoStep();
  }
  precise->setChecked(false);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(twice[k], single[k], gZoom) << k;
  EXPECT_NEAR(b.width(), 2 * a.width(), 2);
  EXPECT_NEAR(b.height(), 2 * a.height(), 2);
}

TEST_F(PictureInfoTest, ClickOnAPixelOfTheFillColourAddsNothing) {
  gFillColour = 0xFFFFFF;  // the white sheet itself
  Redraw();
  const int32_t before = gCurrentUndoStep;
  Arm(kModePixelFill);
  ClickAt(150, 140);
  EXPECT_TRUE(Existing().empty());
  EXPECT_EQ(gCurrentUndoStep, before);
}
