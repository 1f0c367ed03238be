// The full redraw of the drawing area: background, sheet, objects, sheet
// border and folding marks through the off-screen bitmap; drawing one object
// on top of the picture; the paint handler and the repaint timer.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "kernel/host.h"
#include "redraw_fixture.h"
#include "render/sheetframe.h"

namespace {

// The folding marks of a sheet as (edge, offset) pairs: 'x' marks stand on
// the top and bottom edges at x = left + offset, 'y' marks on the left and
// right edges at y = top + offset.
std::vector<std::pair<char, double>> Marks(int32_t width, int32_t height, uint8_t filingLeft = 0) {
  const int32_t left = 1000, top = 2000;
  const std::vector<TSheetLine> lines = ScreenSheetBorderLines(left, top, width, height, filingLeft);
  std::vector<std::pair<char, double>> marks;
  // Lines 0..3 are the frame; the marks come in pairs on opposite edges.
  for (size_t i = 4; i + 1 < lines.size(); i += 2) {
    const TSheetLine& a = lines[i];
    if (a.X1 == a.X2)
      marks.emplace_back('x', a.X1 - left);
    else
      marks.emplace_back('y', a.Y1 - top);
  }
  return marks;
}

}  // namespace

TEST(SheetBorder, FoldingMarksByFormat) {
  using M = std::vector<std::pair<char, double>>;
  EXPECT_EQ(Marks(1189, 841),  // A0
            (M{{'x', 210}, {'x', 400}, {'x', 590}, {'x', 780}, {'x', 999}, {'x', 889.5},
               {'y', 544}, {'y', 247}}));
  EXPECT_EQ(Marks(841, 594),  // A1
            (M{{'x', 210}, {'x', 400}, {'x', 651}, {'x', 525.5}, {'y', 297}}));
  EXPECT_EQ(Marks(594, 420), (M{{'x', 210}, {'x', 402}, {'y', 123}}));  // A2
  EXPECT_EQ(Marks(420, 297), (M{{'x', 125}, {'x', 230}}));             // A3: 297 is not above 300
  EXPECT_EQ(Marks(297, 210), M{});                                     // A4
  EXPECT_EQ(Marks(430, 297), (M{{'x', 125}, {'x', 230}}));  // no gap between the two narrow formats
  EXPECT_EQ(Marks(429, 297), (M{{'x', 125}, {'x', 230}}));
  EXPECT_EQ(Marks(431, 297), (M{{'x', 210}, {'x', 402}}));
  EXPECT_EQ(Marks(297, 420), (M{{'y', 125}, {'y', 230}}));  // A3 portrait: turned by a quarter
  EXPECT_EQ(Marks(420, 594), (M{{'y', 210}, {'y', 402}, {'x', 123}}));
  EXPECT_EQ(Marks(500, 500), M{});  // square: the frame only

  // Each pair: the top (or left) mark 5 mm long, except the cross marks from
  // the left (top) edge, which are 20 mm; the opposite one 5 mm.
  const std::vector<TSheetLine> a0 = ScreenSheetBorderLines(0, 0, 1189, 841, 0);
  EXPECT_EQ(a0[4].Y2 - a0[4].Y1, 5);
  EXPECT_EQ(a0[5].Y2 - a0[5].Y1, -5);
  EXPECT_EQ(a0[16].X2 - a0[16].X1, 20);
  EXPECT_EQ(a0[17].X2 - a0[17].X1, -5);
}

TEST(SheetBorder, FilingMarginSide) {
  struct Case {
    int32_t w, h;
    uint8_t filingLeft;
    bool left;
  } cases[] = {
      {420, 297, 0, true},  {420, 297, 1, true},   // not small, landscape
      {297, 420, 1, false}, {400, 400, 1, false},  // not small, portrait or square
      {297, 210, 0, false}, {297, 210, 1, true},   // small landscape: the switch decides
      {210, 297, 0, true},  {210, 297, 1, true},   // small portrait
      {250, 250, 0, true},  {250, 250, 1, false},  // small square
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilingMarginOnLeft(c.w, c.h, c.filingLeft), c.left) << c.w << "x" << c.h;
    // The frame's first line is its filing-side edge: 20 mm in from the left or the top.
    const TSheetLine first = ScreenSheetBorderLines(0, 0, c.w, c.h, c.filingLeft)[0];
    EXPECT_EQ(first.X1, c.left ? 20 : 5);
    EXPECT_EQ(first.Y1, c.left ? 5 : 20);
  }
}

// A sheet of a few millimetres (a traced or plotted drawing) cannot hold the
// frame within its margins: the frame would stand outside the sheet.
TEST(SheetBorder, ASheetTooSmallForItsFrameHasNone) {
  struct Case {
    int32_t w, h;
    size_t lines;
  } cases[] = {{23, 14, 0}, {25, 30, 0}, {30, 25, 0}, {26, 26, 4}, {297, 210, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(ScreenSheetBorderLines(0, 0, c.w, c.h, 0).size(), c.lines) << c.w << "x" << c.h;
}

// An empty drawing: grey around the sheet, the sheet with its shadow, the
// frame 5 mm inside with the filing margin at the top, the frame of the area.
TEST_F(RedrawTest, EmptyDrawingShowsSheetAndBorderWhereThePartPutsThem) {
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(Offscreen(5, 5), kGreyPixel);
  EXPECT_EQ(Offscreen(0, 0), kBlackPixel);  // the frame of the area
  EXPECT_EQ(Offscreen(100, 29), kGreyPixel);
  EXPECT_EQ(Offscreen(100, 30), kBlackPixel);  // top edge of the sheet
  EXPECT_EQ(Offscreen(20, 100), kBlackPixel);  // left edge
  EXPECT_EQ(Offscreen(100, 100), kWhitePixel);
  // Right edge (the sheet's rectangle ends at 316, the edge line is at 317)
  // and the shadow one pixel further.
  EXPECT_EQ(Offscreen(316, 100), kBlackPixel);
  EXPECT_EQ(Offscreen(317, 100), kBlackPixel);
  EXPECT_EQ(Offscreen(318, 100), kBlackPixel);
  EXPECT_EQ(Offscreen(319, 100), kGreyPixel);
  EXPECT_EQ(Offscreen(100, 241), kBlackPixel);
  EXPECT_EQ(Offscreen(100, 242), kGreyPixel);
  // The border: A4 landscape has its filing margin at the top (T + 20).
  EXPECT_EQ(Offscreen(25, 100), kBlackPixel);
  EXPECT_EQ(Offscreen(24, 100), kWhitePixel);
  EXPECT_EQ(Offscreen(26, 100), kWhitePixel);
  EXPECT_EQ(Offscreen(100, 50), kBlackPixel);
  EXPECT_EQ(Offscreen(100, 49), kWhitePixel);
  EXPECT_EQ(Offscreen(312, 100), kBlackPixel);
  EXPECT_EQ(Offscreen(100, 235), kBlackPixel);
  // The screen shows the same picture.
  for (auto [x, y] : {std::pair{5, 5}, {20, 100}, {25, 100}, {100, 100}, {318, 100}})
    EXPECT_EQ(Screen(x, y), Offscreen(x, y));

  EXPECT_EQ(gPrinterPageFits, 1);
  // No objects: the visible rectangle stays the area widened by 40 pixels, in world units.
  EXPECT_EQ(gVisibleWorldRect.Top, -40);
  EXPECT_EQ(gVisibleWorldRect.Left, -40);
  EXPECT_EQ(gVisibleWorldRect.Right, W() + 40);
  EXPECT_EQ(gVisibleWorldRect.Bottom, H() + 40);
  EXPECT_EQ(gRedrawPending, 0);
  EXPECT_EQ(gLastRedrawWidth, W());
  auto* panel24 = window->findChild<QLabel*>("Panel24");
  ASSERT_NE(panel24, nullptr);
  EXPECT_EQ(panel24->text().toStdString(), "297*210 mm");
}

// Other views: layout mode off, unprintable margins, a sheet larger than the
// area, an A3 sheet with its folding marks, and no border.
TEST_F(RedrawTest, BackgroundFollowsViewAndLayoutSettings) {
  gSheetFrameShown = 0;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(5, 5), kWhitePixel);
  EXPECT_EQ(Offscreen(25, 100), kWhitePixel);  // no border outside the sheet view
  EXPECT_EQ(Offscreen(0, 0), kBlackPixel);

  gSheetFrameShown = 1;
  gUnprintableTop = 10;
  gPrinterPageFits = 0;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(100, 35), kGreyPixel);  // inside the sheet, above T + 10
  EXPECT_EQ(Offscreen(100, 45), kWhitePixel);
  EXPECT_EQ(gPrinterPageFits, 0);
  gUnprintableTop = 0;

  // At high zoom the sheet covers the whole area: white with the area's frame.
  gZoom = 0.01;
  gViewOriginX = 100;
  gViewOriginY = 100;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(5, 5), kWhitePixel);
  EXPECT_EQ(Offscreen(W() / 2, H() / 2), kWhitePixel);
  EXPECT_EQ(Offscreen(0, H() / 2), kBlackPixel);

  // A3 landscape: folding marks at 125 and 230 mm from T to T + 5 and from B
  // to B - 5; the filing margin on the left, the frame's top at T + 5.
  gZoom = 1;
  gViewOriginX = gViewOriginY = 0;
  gSheetWidth = 420;
  gSheetHeight = 297;
  ASSERT_GT(H(), 330);
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(145, 32), kBlackPixel);
  EXPECT_EQ(Offscreen(146, 32), kWhitePixel);
  EXPECT_EQ(Offscreen(145, 35), kBlackPixel);  // the frame's top line
  EXPECT_EQ(Offscreen(145, 36), kWhitePixel);
  EXPECT_EQ(Offscreen(250, 325), kBlackPixel);
  EXPECT_EQ(Offscreen(40, 100), kBlackPixel);  // filing margin on the left: L + 20

  gSheetBorderShown = 0;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(145, 32), kWhitePixel);
  EXPECT_EQ(Offscreen(40, 100), kWhitePixel);
}

// A line drawn alone on top of the picture and the same line after a full
// redraw cover the same pixels; show = 0 leaves the screen alone until a
// later call shows it; drawing in white takes a line off white paper.
TEST_F(RedrawTest, SingleObjectDrawingMatchesTheFullRedraw) {
  const QImage empty = ScreenCopy();
  const int32_t first = Line(60, 80, 200, 150);
  const int32_t second = Line(70, 200, 250, 190);  // does not cross the first

  window->objektzeichnen(first, 0);
  EXPECT_EQ(ScreenCopy(), empty);
  EXPECT_NE(Offscreen(60, 80), kWhitePixel);
  window->objektzeichnen(second, 1);
  const QImage alone = ScreenCopy();
  EXPECT_NE(Screen(60, 80), kWhitePixel);
  EXPECT_NE(Screen(70, 200), kWhitePixel);

  window->Figurzeichnen();
  EXPECT_EQ(ScreenCopy(), alone);
  EXPECT_EQ(gDrawnOnScreen[first], 1);
  EXPECT_EQ(gDrawnOnScreen[second], 1);

  gEraseObjects = 1;
  window->objektzeichnen(first, 1);
  gEraseObjects = 0;
  EXPECT_EQ(Screen(60, 80), kWhitePixel);
  window->objektzeichnen(first, 1);
  EXPECT_EQ(ScreenCopy(), alone);

  // While an import runs only the objects that existed before it are drawn.
  gImportRunning = 1;
  gObjectCountBeforeImport = first;
  window->Figurzeichnen();
  gImportRunning = 0;
  EXPECT_NE(Screen(60, 80), kWhitePixel);
  EXPECT_EQ(Screen(70, 200), kWhitePixel);
  EXPECT_EQ(gDrawnOnScreen[first], 1);
}

// The redraw leaves the tools' state as it found it: point buffer 1, the
// preview switch; it ends a pending redraw and the partial-redraw request.
TEST_F(RedrawTest, RedrawKeepsThePointBufferAndThePreviewSwitch) {
  // A polygon: the renderer converts its points in the point buffer.
  gPointCount = 3;
  gPointX[1] = 50, gPointY[1] = 60, gPointX[2] = 150, gPointY[2] = 60, gPointX[3] = 150;
  gPointY[3] = 160;
  ASSERT_TRUE(AddPolygon(0));
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
  gPointCount = 2;
  const double xs[] = {0, 7, 8, 9}, ys[] = {0, 17, 18, 19};
  std::copy(xs, xs + 4, gPointX);
  std::copy(ys, ys + 4, gPointY);
  gPreviewDrawing = 1;
  gRedrawPending = 1;
  gPartialRedraw = 1;
  window->Figurzeichnen();
  EXPECT_EQ(gPointCount, 2);
  EXPECT_EQ(std::vector<double>(gPointX + 1, gPointX + 4), std::vector<double>(xs + 1, xs + 4));
  EXPECT_EQ(std::vector<double>(gPointY + 1, gPointY + 4), std::vector<double>(ys + 1, ys + 4));
  EXPECT_EQ(gPreviewDrawing, 1);
  EXPECT_EQ(gRedrawPending, 0);
  EXPECT_EQ(gPartialRedraw, 0);
  EXPECT_NE(Screen(100, 60), kWhitePixel);  // the polygon's first edge
  gPreviewDrawing = 0;
}

// Under double buffering the redraw takes a crosshair off the screen and
// forgets it; without double buffering the paint handler draws it again.
TEST_F(RedrawTest, CrosshairAcrossRedrawsAndPaintMessages) {
  gCrosshairOption = 1;
  DrawCrosshair(100, 100);
  gCrosshairX = gCrosshairY = 100;
  EXPECT_NE(Screen(10, 100), kGreyPixel);
  window->Figurzeichnen();
  EXPECT_EQ(gCrosshairX, -1);
  EXPECT_EQ(gCrosshairY, -1);
  EXPECT_EQ(Screen(10, 100), kGreyPixel);

  // A paint message under double buffering: the repaint timer copies the
  // buffer, which takes the crosshair away as well.
  DrawCrosshair(100, 100);
  gCrosshairX = gCrosshairY = 100;
  window->ZeichenflaechePaint();
  EXPECT_TRUE(window->repainttimer->isActive());
  EXPECT_EQ(gCrosshairX, -1);
  window->repainttimerTimer();
  EXPECT_FALSE(window->repainttimer->isActive());
  EXPECT_EQ(Screen(10, 100), kGreyPixel);

  // The area grew since the last full redraw: the timer redraws fully.
  gLastRedrawWidth = W() - 10;
  window->repainttimerTimer();
  EXPECT_EQ(gLastRedrawWidth, W());

  gDoubleBuffered = 0;
  window->Figurzeichnen();
  DrawCrosshair(100, 100);
  gCrosshairX = gCrosshairY = 100;
  window->ZeichenflaechePaint();
  EXPECT_EQ(gCrosshairX, 100);
  EXPECT_NE(Screen(10, 100), kGreyPixel);
  window->Figurzeichnen();  // not from the paint handler: the crosshair is gone
  EXPECT_EQ(gCrosshairX, -1);
  EXPECT_EQ(Screen(10, 100), kGreyPixel);
}

// The redraw method shows in the corner panel; the window fills in what the
// kernel asks of it.
TEST_F(RedrawTest, RefreshCommandsAndHostServices) {
  QWidget* corner = window->Control("Eckpanel");
  ASSERT_NE(corner, nullptr);
  window->LangsamerRefresh1Click();
  EXPECT_EQ(gDoubleBuffered, 0);
  EXPECT_EQ(corner->palette().color(QPalette::Window), QColor(0, 0, 255));
  window->SchnellerRefresh1Click();
  EXPECT_EQ(gDoubleBuffered, 1);
  EXPECT_EQ(corner->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

  Host().SetCornerPanelHint("Störung: Gruppenstruktur defekt");
  EXPECT_EQ(corner->toolTip().toStdString(), "Störung: Gruppenstruktur defekt");
  Host().EnableUndoCommand(false);
  Host().EnableRedoCommand(true);
  EXPECT_FALSE(window->Action("Undo1")->isEnabled());
  EXPECT_TRUE(window->Action("Redo1")->isEnabled());
  int w = 0, h = 0;
  Host().DrawingAreaSize(w, h);
  EXPECT_EQ(std::pair(w, h), std::pair(W(), H()));
}

// The redraw commands stand in the view menu ("Langsamer Refresh" only as
// its key) and their keys work: Ctrl+Shift+F6 paints straight onto the drawing area
// and colours the corner panel blue, Ctrl+Shift+F5 goes back to the
// off-screen bitmap, F5 paints the picture anew.
TEST_F(RedrawTest, RefreshItemsStandInTheViewMenuAndTheirKeysWork) {
  QMenu* view = window->CheckedAction("Anzeige1").menu();
  ASSERT_NE(view, nullptr);
  for (const char* name : {"Bildschirmrefresh1", "SchnellerRefresh1", "LangsamerRefresh1"}) {
    QAction& item = window->CheckedAction(name);
    EXPECT_EQ(view->actions().contains(&item), std::string(name) != "LangsamerRefresh1") << name;
  }
  QWidget* corner = window->Control("Eckpanel");
  ASSERT_NE(corner, nullptr);
  auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) {
    window->ScreenImage().fill(Qt::black);
    QTest::keyClick(window->windowHandle(), k, m);
    QApplication::processEvents();
  };
  const QImage picture = ScreenCopy();

  key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(gDoubleBuffered, 0);
  EXPECT_EQ(corner->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(ScreenCopy(), picture);

  key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(gDoubleBuffered, 1);
  EXPECT_EQ(corner->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(ScreenCopy(), picture);

  key(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(ScreenCopy(), picture);
  window->ScreenImage().fill(Qt::black);
  window->CheckedAction("Bildschirmrefresh1").trigger();
  EXPECT_EQ(ScreenCopy(), picture);
}

// The layer display as the redraw paints it, chosen in "Sichtbare Ebenen..."
// (Ctrl+B): all layers with the inactive ones grey, then the current layer
// alone; the current layer's line stays black throughout.
TEST_F(RedrawTest, LayerDisplayChosenInItsDialogShowsInThePicture) {
  gLayerNames[1] = "Ebene 1";
  gLayerNames[2] = "Ebene 2";
  gSubLayerNames[2][1] = "Unterebene 1";
  gActiveSubLayer[2] = 1;
  Line(60, 80, 200, 80);  // on the current layer 1
  gCurrentLayer = 2;
  Line(60, 150, 200, 150);
  gCurrentLayer = 1;
  auto choose = [this](const char* mode, bool grey) {
    // Answers the dialog once it shows (the key opens it modally).
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&answer, mode, grey] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      answer.stop();
      EXPECT_EQ(d->objectName(), "planteile");
      d->findChild<QRadioButton*>(mode)->setChecked(true);
      d->findChild<QCheckBox*>("CheckBox1")->setChecked(grey);
      d->accept();
    });
    answer.start();
    window->activateWindow();  // back from the last dialog
    QApplication::processEvents();
    QTest::keyClick(window->windowHandle(), Qt::Key_B, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(answer.isActive()) << "no dialog";
  };
  choose("RadioButton2", true);  // "aller Ebenen", inactive layers grey
  EXPECT_EQ(Screen(130, 80), kBlackPixel);
  EXPECT_EQ(Screen(130, 150), static_cast<QRgb>(kGreyColour));
  choose("RadioButton2", false);
  EXPECT_EQ(Screen(130, 150), kBlackPixel);
  choose("RadioButton1", true);  // "nur der aktuellen Ebene"
  EXPECT_EQ(Screen(130, 80), kBlackPixel);
  EXPECT_EQ(Screen(130, 150), kWhitePixel);
  gGreyInactiveLayers = 0;
  gLayerNames[2].clear();
  gSubLayerNames[2][1].clear();
}

// A pasted bitmap or metafile is on the screen as soon as the paste is done,
// not only after the next full redraw (which would make users paste again).
TEST_F(RedrawTest, PastedPicturesShowAtOnce) {
  struct TCase {
    const char* what;
    void (*put)(QMimeData&);
  };
  const TCase cases[] = {
      {"bitmap",
       [](QMimeData& data) {
         QImage picture(30, 20, QImage::Format_RGB32);
         picture.fill(Qt::red);
         data.setImageData(picture);
       }},
      {"metafile",
       [](QMimeData& data) {
         data.setData("image/svg+xml",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30mm\" height=\"20mm\" "
                      "viewBox=\"0 0 30 20\"><g stroke=\"#ff0000\" stroke-width=\"2\" fill=\"none\">"
                      "<rect width=\"30\" height=\"20\"/><line x1=\"0\" y1=\"0\" x2=\"30\" y2=\"20\"/>"
                      "<line x1=\"0\" y1=\"20\" x2=\"30\" y2=\"0\"/></g></svg>");
       }},
  };
  for (const TCase& c : cases) {
    auto* data = new QMimeData;
    c.put(*data);
    QGuiApplication::clipboard()->setMimeData(data);
    window->Timer6Timer();  // the paste items follow the clipboard
    const int32_t before = gObjectCount;
    window->Action("Einfgen1")->trigger();
    ASSERT_EQ(gObjectCount, before + 1) << c.what;
    // The picture's top-left corner is the sheet's, one pixel per millimetre
    // here; a pixel of its red (on a diagonal of the metafile's cross),
    // clear of the selection frame's marks.
    EXPECT_GT(qRed(Screen(26, 34)), qGreen(Screen(26, 34)) + 100) << c.what;
    EXPECT_EQ(gSelected[gObjectCount], 1) << c.what;
    // Gone again before the next case.
    window->Action("MarkiertenBereich1")->trigger();
    ASSERT_EQ(Screen(26, 34), kWhitePixel) << c.what;
  }
  QGuiApplication::clipboard()->clear();
}
