// The large windows fit a screen of 1280 x 800 pixels with a title bar, and
// show their captions whole.
#include <QAbstractButton>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "annotation/dimstyledialog.h"
#include "annotation/richtexteditor.h"
#include "macro/makroeditor.h"
#include "settings/statistics.h"
#include "mainwindow_fixture.h"

namespace {

// Room a window manager's title bar and borders take around a window.
constexpr int kTitleBar = 40;
constexpr int kBorders = 8;

// The captions of the shown labels and buttons that have less room than they
// need; widgets given a fixed size are left out.
std::vector<std::string> CutCaptions(const QWidget& window) {
  std::vector<std::string> cut;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->minimumSize() == w->maximumSize()) continue;
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w))
      text = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
      text = b->text();
    // A tool button that shows its icon shows no caption.
    if (const auto* t = qobject_cast<const QToolButton*>(w);
        t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
      continue;
    if (text.isEmpty()) continue;
    const QSize need = w->minimumSizeHint();
    if (w->width() < need.width() || w->height() < need.height()) cut.push_back(text.toStdString());
  }
  return cut;
}

// A tool button whose icon has no visible pixel and that shows no text
// instead (Qt shows the text of a button without an icon).
bool ShowsNothing(const QToolButton& b) {
  const QIcon icon = b.icon();
  if (icon.isNull()) return b.text().isEmpty();
  const QImage image = icon.pixmap(b.iconSize()).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return false;
  return true;
}

class DialogSizeTest : public MainWindowTest {};

}  // namespace

TEST_F(DialogSizeTest, LargeWindowsFitTheScreenAndShowTheirCaptions) {
  Start();
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
  } cases[] = {
      {"Makroeditor",
       [] {
         auto d = std::make_unique<TMakroeditor>();
         d->spbNewClick();
         return d;
       }},
      {"Makroeditor im Debugmodus",
       [] {
         auto d = std::make_unique<TMakroeditor>();
         d->spbNewClick();
         d->DebugMode->setChecked(true);
         return d;
       }},
      {"Texteditor",
       [] {
         // As the text tool opens it: with its option panel prepared.
         auto d = std::make_unique<TfTextEditor>();
         d->PrepareShow();
         return d;
       }},
      {"Bemaßung", [] { return std::make_unique<TVermassung>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QDialog> d = c.make();
    d->show();
    QApplication::processEvents();
    EXPECT_LE(d->frameGeometry().width() + kBorders, 1280);
    EXPECT_LE(d->frameGeometry().height() + kTitleBar, 800);
    EXPECT_EQ(CutCaptions(*d), std::vector<std::string>{});
  }
}

// "Zeichnungsstatistik..." opens with every row in view, down to "Gesamt";
// made smaller, it scrolls.
TEST_F(DialogSizeTest, DrawingStatisticsShowsEveryRowAndScrollsWhenSmaller) {
  Start();
  TZeichnungsstatistik d;
  d.show();
  QApplication::processEvents();
  const QRect view = d.anzeige->viewport()->rect();
  for (int r = 0; r < d.anzeige->rowCount(); ++r)
    for (int c = 0; c < d.anzeige->columnCount(); ++c)
      EXPECT_TRUE(view.contains(d.anzeige->visualRect(d.anzeige->model()->index(r, c))))
          << d.anzeige->item(r, 0)->text().toStdString() << " " << c;
  EXPECT_LE(d.frameGeometry().height() + kTitleBar, 800);
  d.resize(d.width() / 2, d.height() / 2);
  QApplication::processEvents();
  EXPECT_TRUE(d.anzeige->verticalScrollBar()->isVisible());
  EXPECT_TRUE(d.anzeige->horizontalScrollBar()->isVisible());
}

// The main window at the common screen sizes: every caption whole, also on
// the coordinate panel, and every tool button shows an icon or a text.
TEST_F(DialogSizeTest, MainWindowShowsItsCaptionsAndIconsWhole) {
  TFenster& w = Start();
  w.Control("Koordinateneingabe")->show();
  for (const QSize size : {QSize(1366, 768 - kTitleBar), QSize(1920, 1080 - kTitleBar)}) {
    SCOPED_TRACE(size.width());
    w.resize(size);
    QApplication::processEvents();
    EXPECT_EQ(CutCaptions(w), std::vector<std::string>{});
    // The coordinate panel's switches lie inside their groups.
    for (const char* name : {"CheckBox1", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7"}) {
      const QWidget* box = w.Control(name);
      EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry())) << name;
    }
    std::vector<std::string> blank;
    for (const QToolButton* b : w.findChildren<QToolButton*>())
      if (b->isVisible() && ShowsNothing(*b)) blank.push_back(b->objectName().toStdString());
    EXPECT_EQ(blank, std::vector<std::string>{});
    // The snap column shows every button also beside the coordinate panel:
    // a bar short of room hides its last buttons behind an extension arrow,
    // a blank-looking button that does nothing outside a main window's
    // tool bar area.
    auto overfullSnapBars = [&w] {
      std::vector<std::string> overfull;
      for (const char* name : {"ToolBar2", "ToolBar2_raster", "ToolBar5_fangen"})
        if (const QWidget* more = w.Control(name)->findChild<QWidget*>("qt_toolbar_ext_button");
            more && more->isVisible())
          overfull.push_back(name);
      return overfull;
    };
    EXPECT_EQ(overfullSnapBars(), std::vector<std::string>{});
    // Every function group's option bar, as its button in the function
    // column shows it, fits its row: its tool bar shows every button without
    // an extension arrow, every caption is whole and every control lies
    // inside the row; the snap column keeps its room beside it.
    const QWidget* optionRow = w.Control("Optionsleiste");
    for (const QToolButton* group : w.Control("Panel21")->findChildren<QToolButton*>()) {
      const std::string name = group->objectName().toStdString();
      SCOPED_TRACE(name);
      w.GroupButtonClick(name);
      QApplication::processEvents();
      EXPECT_EQ(CutCaptions(w), std::vector<std::string>{});
      std::vector<std::string> unreachable;
      for (const QWidget* c : optionRow->findChildren<QWidget*>()) {
        if (!c->isVisible()) continue;
        if (const auto* bar = qobject_cast<const QToolBar*>(c)) {
          const QWidget* more = bar->findChild<QWidget*>("qt_toolbar_ext_button");
          if (more && more->isVisible() && !more->isHidden()) unreachable.push_back("extension arrow");
          for (QAction* a : bar->actions())
            if (const QWidget* b = bar->widgetForAction(a); b && a->isVisible() && !b->isVisible())
              unreachable.push_back(b->objectName().toStdString());
        }
        if (!optionRow->rect().contains(QRect(c->mapTo(optionRow, QPoint(0, 0)), c->size())))
          unreachable.push_back(c->objectName().toStdString());
      }
      EXPECT_EQ(unreachable, std::vector<std::string>{});
      EXPECT_EQ(overfullSnapBars(), std::vector<std::string>{});
    }
  }
}
