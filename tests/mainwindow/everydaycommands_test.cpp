// Commands of a working day as the user reaches them: the menu items, tool
// buttons, keys and mouse handlers of the window. Mirroring from the menu,
// the origin marker switch, duplicating, ending a polyline by double click
// or Esc, the rulers of a new drawing, creating and protecting layers, and
// the redraw and sub-layer keys.
#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include "commands/layercommands.h"
#include "files/imageexportdialog.h"
#include "kernel/editing.h"
#include "kernel/queries.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow/redraw.h"
#include "state/drawingmodes.h"
#include "tests/tools/tools_fixture.h"

namespace {

class EverydayCommandsTest : public ToolTest {
 protected:
  // A line drawn with the line tool between two pixel positions.
  int32_t DrawLine(int x1, int y1, int x2, int y2) {
    window->ToolButtonClick("ToolButton119");
    Click(x1, y1);
    Click(x2, y2);
    window->EscapeKey();
    return gObjectCount;
  }
  std::vector<int32_t> Lines() {
    std::vector<int32_t> lines;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindLine) lines.push_back(i);
    return lines;
  }
  void SendDoubleClick(int x, int y) {
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, area->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
  }
  // Pixels of the screen image that are not white.
  int64_t Ink() {
    const QImage& image = window->ScreenImage();
    int64_t ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
  }
};

class RulersTest : public MainWindowTest {};

}  // namespace

// "Spiegeln" > "Mit Kopie" and "Ohne Kopie" take the mirror axis from two
// clicks: about the vertical axis at x = 300 the line from 100 to 200 lands
// at 400 to 500, beside the original or instead of it.
TEST_F(EverydayCommandsTest, MirrorFromTheMenuTakesTheAxisFromTwoClicks) {
  struct Case {
    const char* item;
    size_t lines;
  } cases[] = {{"MitKopie1", 2}, {"OhneKopie1", 1}};
  for (const Case& c : cases) {
    ClearDrawing();
    ResetUndoState();
    DrawLine(100, 100, 200, 100);
    window->CheckedAction("Alles1").trigger();
    window->CheckedAction(c.item).trigger();
    Click(300, 50);
    Click(300, 250);
    const std::vector<int32_t> lines = Lines();
    ASSERT_EQ(lines.size(), c.lines) << c.item;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LinePixels(lines.back(), x1, y1, x2, y2);
    EXPECT_NEAR(std::min(x1, x2), 400, 1e-6) << c.item;
    EXPECT_NEAR(std::max(x1, x2), 500, 1e-6) << c.item;
    EXPECT_NEAR(y1, 100, 1e-6) << c.item;
    EXPECT_EQ(gDrawingMode, kModeSelect) << c.item;
  }
}

// "&Nullpunkt" shows and hides the origin marker on the screen.
TEST_F(EverydayCommandsTest, OriginItemShowsAndHidesTheMarker) {
  gUserOriginX = gViewOriginX + 200 * gZoom;
  gUserOriginY = gViewOriginY + 150 * gZoom;
  QAction& item = window->CheckedAction("Nullpunkt1");
  // The marker with its two arrows fills a box of about 40 pixels beside the
  // origin; each click turns it over once and the screen shows it.
  const QRect marker(188, 112, 50, 50);
  const bool before = gOriginMarkerShown == 1;
  QImage images[2];
  for (int k = 0; k < 2; ++k) {
    item.trigger();
    ShowScreen();
    EXPECT_EQ(gOriginMarkerShown == 1, k == 0 ? !before : before);
    EXPECT_EQ(item.isChecked(), gOriginMarkerShown == 1);
    images[k] = window->ScreenImage().copy(marker);
  }
  int changed = 0;
  for (int y = 0; y < marker.height(); ++y)
    for (int x = 0; x < marker.width(); ++x) changed += images[0].pixel(x, y) != images[1].pixel(x, y);
  EXPECT_GT(changed, 40);
}

// "Duplizieren" puts the copy on the original; the copy is the selection and
// the selection frame shows it.
TEST_F(EverydayCommandsTest, DuplicateSelectsTheCopyAndShowsItSelected) {
  const int32_t original = DrawLine(100, 100, 200, 140);
  window->CheckedAction("Alles1").trigger();
  window->CheckedAction("Duplizieren1").trigger();
  ASSERT_EQ(Lines().size(), 2u);
  const int32_t copy = Lines().back();
  EXPECT_EQ(GetSelected(copy), 1);
  EXPECT_EQ(GetSelected(original), 0);
  EXPECT_EQ(gSelectionPresent, 1);
  EXPECT_EQ(gSelectionFrameShown, 1);
}

// A double click ends a polyline at the point its first press set; Esc ends
// it with the points set so far. Both leave two lines for three points.
TEST_F(EverydayCommandsTest, PolylineEndsByDoubleClickOrEsc) {
  for (bool byDoubleClick : {true, false}) {
    ClearDrawing();
    ResetUndoState();
    window->ToolButtonClick("ToolButton122");
    ASSERT_EQ(gDrawingMode, kModePolyline);
    Click(100, 100);
    Click(200, 100);
    Click(200, 200);
    if (byDoubleClick) {
      SendDoubleClick(200, 200);
    } else {
      Move(300, 260);
      window->EscapeKey();
    }
    EXPECT_EQ(gExpectPoint1, 1) << byDoubleClick;
    const std::vector<int32_t> lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << byDoubleClick;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LinePixels(lines.back(), x1, y1, x2, y2);
    EXPECT_NEAR(x2, 200, 1e-6) << byDoubleClick;
    EXPECT_NEAR(y2, 200, 1e-6) << byDoubleClick;
  }
}

// The rulers the stored switch asks for are shown when the window first
// shows, so the first click on "Randlineale" hides them and the next shows
// them: panels, switch and button always agree.
TEST_F(RulersTest, ShownAtStartAsTheSwitchSaysAndToggledByEachClick) {
  Start();
  QWidget* top = window->Control("linealobenpanel");
  TToolButton& button = window->CheckedButton("ToolButton10");
  ASSERT_EQ(gRulersShown, 1) << "the default settings show the rulers";
  EXPECT_FALSE(top->isHidden());
  for (int k = 0; k < 2; ++k) {
    button.click();
    EXPECT_EQ(!top->isHidden(), gRulersShown == 1) << k;
    EXPECT_EQ(button.isChecked(), gRulersShown == 1) << k;
  }
  EXPECT_EQ(gRulersShown, 1);
}

// A new layer keeps the rest of the drawing in view; the layer menu protects
// the current layer.
TEST_F(EverydayCommandsTest, NewLayerKeepsTheDrawingShownAndTheMenuProtectsIt) {
  DrawLine(100, 100, 300, 220);
  window->Figurzeichnen();
  const int64_t ink = Ink();
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  window->CheckedAction("NeuerPlanteil1").trigger();
  ASSERT_EQ(gCurrentLayer, 2);
  window->Figurzeichnen();
  EXPECT_EQ(Ink(), ink);

  QAction& protect = window->CheckedAction("AktuelleEbeneschtzen1");
  EXPECT_TRUE(window->CheckedAction("Planteile1").menu()->actions().contains(&protect));
  protect.trigger();
  EXPECT_EQ(gLayerProtected[2], 1);
  protect.trigger();
  EXPECT_EQ(gLayerProtected[2], 0);
}

// The key table of the help lists a key only while the key reaches its
// command: Ctrl+F ("Sichtbare Unterebenen...") once the layer has a second
// sub-layer, F5 always; F5 redraws the drawing area.
TEST_F(EverydayCommandsTest, KeyTableListsTheKeysThatWork) {
  auto listed = [this](const char* caption) {
    return HelpPageHtml(*window, 2).contains(QString::fromUtf8(caption));
  };
  QAction& subLayers = window->CheckedAction("SichtbareFolien1");
  EXPECT_EQ(listed("Sichtbare Unterebenen..."), subLayers.isVisible());
  EXPECT_FALSE(subLayers.isVisible());
  gSubLayerNames[1][2] = "Unterebene 2";
  RefreshSubLayerCombo();
  EXPECT_TRUE(subLayers.isVisible());
  EXPECT_TRUE(listed("Sichtbare Unterebenen..."));

  QAction& refresh = window->CheckedAction("Bildschirmrefresh1");
  EXPECT_EQ(refresh.shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_TRUE(refresh.isVisible() && refresh.isEnabled());
  EXPECT_TRUE(listed("Bildschirmrefresh"));
  window->Figurzeichnen();
  const QImage drawn = window->ScreenImage().copy();
  window->ScreenImage().fill(Qt::black);
  refresh.trigger();
  EXPECT_EQ(window->ScreenImage(), drawn);
}

// "Als Bild oder für's Web speichern": both previews show the drawing as the
// file will hold it, whole within their areas, for a picture of the view as
// for the sheet at a resolution that makes it larger than the screen.
TEST_F(EverydayCommandsTest, TheImageExportsPreviewsShowTheDrawing) {
  // A line across the middle of the sheet ("Gesamtes Blatt" shows it).
  window->CheckedButton("ToolButton8").click();
  int W = 0, H = 0;
  window->DrawingAreaSize(W, H);
  DrawLine(W / 2 - 60, H / 2 - 40, W / 2 + 60, H / 2 + 40);
  // The drawn pixels of a preview that lie within its area.
  auto inkShown = [](QLabel* label) {
    const auto* scroll = qobject_cast<QScrollArea*>(label->parentWidget()->parentWidget());
    if (!scroll || label->pixmap().isNull()) return int64_t{-1};
    const QRect shown =
        QRect(label->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size()) & label->rect();
    const QImage image = label->pixmap().toImage();
    int64_t ink = 0;
    for (int y = shown.top(); y <= shown.bottom() && y < image.height(); ++y)
      for (int x = shown.left(); x <= shown.right() && x < image.width(); ++x)
        ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
  };
  struct Case {
    const char* what;
    std::function<void(TBilddialog&)> choose;
  } cases[] = {
      {"1024*768", [](TBilddialog& d) { d.SizeButton(4)->click(); }},
      {"sheet at 150 dpi", [](TBilddialog& d) {
         if (!d.CheckBox1->isChecked()) d.CheckBox1->click();
         d.Dpi[2]->click();
       }},
  };
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TBilddialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    for (const Case& c : cases) {
      c.choose(*dialog);
      EXPECT_GT(inkShown(dialog->Pmultiimage1), 0) << c.what;
      EXPECT_GT(inkShown(dialog->Pmultiimage2), 0) << c.what;
      EXPECT_LE(dialog->Pmultiimage1->width(), dialog->Pmultiimage1->parentWidget()->width()) << c.what;
    }
    dialog->CancelButton->click();
  });
  window->CheckedAction("AlsBildSpeichern1").trigger();
  EXPECT_TRUE(shown);
}
