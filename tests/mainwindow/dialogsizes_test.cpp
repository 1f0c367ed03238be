// The large windows fit a screen of 1280 x 800 pixels with a title bar, and
// show their captions whole.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <functional>

#include "annotation/dimstyledialog.h"
#include "annotation/richtexteditor.h"
#include "macro/makroeditor.h"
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
    if (text.isEmpty()) continue;
    const QSize need = w->minimumSizeHint();
    if (w->width() < need.width() || w->height() < need.height()) cut.push_back(text.toStdString());
  }
  return cut;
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
      {"Texteditor", [] { return std::make_unique<TfTextEditor>(); }},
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
