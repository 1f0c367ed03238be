// Dialogs created by name, the permanent dialogs behind their form
// variables, the pause, and the menu shortcuts of text input.
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QSignalSpy>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

#include "state/files.h"
#include "mainwindow/dialogs.h"
#include "mainwindow_fixture.h"
#include "platform/system.h"

namespace {

// A dialog class of the name table as its owner registers it: the form
// variable, and optionally a permanent instance.
struct StandInDialog {
  QDialog* formVariable = nullptr;
  QPointer<QDialog> permanent;
  int created = 0;

  void Register(const std::string& name, bool withPermanent) {
    if (withPermanent) {
      permanent = new QDialog;
      formVariable = permanent;
    }
    TDialogClass cls;
    cls.Create = [this, name] {
      ++created;
      auto* d = new QDialog;
      d->setObjectName(QString::fromStdString(name));
      return d;
    };
    cls.SetFormVariable = [this](QWidget* w) { formVariable = static_cast<QDialog*>(w); };
    cls.FormVariable = [this] { return formVariable; };
    cls.PermanentInstance = [this]() -> QWidget* { return permanent; };
    ASSERT_TRUE(RegisterDialogClass(name, cls));
  }
  ~StandInDialog() { delete permanent; }
};

void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

TEST_F(MainWindowTest, DialogsByNameKeepOneTransientDialog) {
  Start();
  StandInDialog vermassung, stifte, folien;
  vermassung.Register("vermassung", false);
  stifte.Register("stifte", false);
  folien.Register("folien", false);

  // The name is compared in lower case.
  EXPECT_TRUE(CreateDialogByName("Vermassung"));
  EXPECT_TRUE(CreateDialogByName("vermassung"));
  EXPECT_EQ(vermassung.created, 2);
  EXPECT_EQ(window->TransientDialog->objectName(), "vermassung");

  EXPECT_TRUE(CreateDialogByName("folien"));
  QPointer<QWidget> folienDialog = window->TransientDialog;
  EXPECT_TRUE(CreateDialogByName("stifte"));
  RunDeferredDeletes();
  EXPECT_TRUE(folienDialog.isNull());
  EXPECT_EQ(window->TransientDialog.data(), stifte.formVariable);
  EXPECT_EQ(folien.formVariable, nullptr);
  EXPECT_EQ(window->findChildren<QDialog*>().size(), 0);

  // A name outside the table, or one whose class is not there yet, frees the
  // transient dialog and creates nothing.
  QPointer<QWidget> stifteDialog = window->TransientDialog;
  EXPECT_FALSE(CreateDialogByName("sysdebugger"));
  EXPECT_FALSE(CreateDialogByName("bogeninfo"));
  RunDeferredDeletes();
  EXPECT_TRUE(stifteDialog.isNull());
  EXPECT_TRUE(window->TransientDialog.isNull());
  EXPECT_FALSE(RegisterDialogClass("sysdebugger", TDialogClass{}));
}

// A class with a permanent instance: its form variable goes back to that
// instance when the transient one is freed, and the permanent one lives on.
TEST_F(MainWindowTest, PermanentDialogIsNeverFreedBehindItsFormVariable) {
  Start();
  StandInDialog info, stifte;
  info.Register("info", true);
  stifte.Register("stifte", false);
  QDialog* permanent = info.permanent;

  EXPECT_TRUE(CreateDialogByName("info"));
  QPointer<QDialog> transient = info.formVariable;
  EXPECT_NE(transient.data(), permanent);
  EXPECT_TRUE(CreateDialogByName("stifte"));
  RunDeferredDeletes();
  EXPECT_TRUE(transient.isNull());
  EXPECT_EQ(info.formVariable, permanent);
  ASSERT_FALSE(info.permanent.isNull());
  info.formVariable->setWindowTitle("still alive");

  // The window's end frees the transient dialog the same way.
  EXPECT_TRUE(CreateDialogByName("info"));
  window.reset();
  RunDeferredDeletes();
  EXPECT_EQ(info.formVariable, permanent);
  EXPECT_FALSE(info.permanent.isNull());
}

TEST_F(MainWindowTest, DialogThatCannotBeCreatedIsReported) {
  Start();
  // The emergency copy goes beside the drawing, here into the test folder.
  gSaveDialogFileName = TestProgramFolder() + "zeichnung.krz";
  const QString emergencyFile = QString::fromStdString(TestProgramFolder() + "Notsicherung.krz");
  TDialogClass broken;
  broken.Create = []() -> QWidget* { throw std::runtime_error("no memory"); };
  ASSERT_TRUE(RegisterDialogClass("rasterdialog", broken));
  EXPECT_FALSE(CreateDialogByName("RasterDialog"));
  ASSERT_GE(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], "FATAL ERROR: Can not create Form rasterdialog");
  // The emergency save follows and the window is asked to close.
  EXPECT_TRUE(QFile::exists(emergencyFile));
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible());
  QFile::remove(emergencyFile);
  gSaveDialogFileName.clear();
}

TEST_F(MainWindowTest, PauseLetsTimersRunWithoutSpinning) {
  Start();
  const int64_t start = platform::TickCount();
  // No time to wait: the call returns without entering the event loop, so a
  // message already due has not run yet.
  bool due = false;
  QTimer::singleShot(0, [&due] { due = true; });
  window->pause(0);
  EXPECT_FALSE(due);
  bool fired = false;
  QTimer::singleShot(10, [&fired] { fired = true; });
  window->pause(60);
  EXPECT_TRUE(due);
  EXPECT_TRUE(fired);
  EXPECT_GE(platform::TickCount() - start, 60);
}

TEST_F(MainWindowTest, TextInputTakesTheMenuShortcutsAndGivesThemBack) {
  Start();
  window->menuaus();
  EXPECT_TRUE(window->MarkiertenBereich1->shortcut().isEmpty());
  EXPECT_TRUE(window->Tastatur1->shortcut().isEmpty());
  EXPECT_TRUE(window->GesamtesBlatt1->shortcut().isEmpty());
  window->menuein();
  EXPECT_EQ(window->MarkiertenBereich1->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(window->Tastatur1->shortcut(), QKeySequence(Qt::Key_Return));
  EXPECT_EQ(window->GesamtesBlatt1->shortcut(), QKeySequence(Qt::Key_Home));
  window->shortcutsaus();
  EXPECT_TRUE(window->MarkiertenBereich1->shortcut().isEmpty());
  window->shortcutsein();
  EXPECT_EQ(window->MarkiertenBereich1->shortcut(), QKeySequence(Qt::Key_Delete));
}

// Home shows the sheet in the sheet view and the whole drawing outside it,
// from the start on and again after text input gave the menu keys back.
TEST_F(MainWindowTest, HomeKeyFollowsTheSheetViewAfterTextInput) {
  for (const char* stored : {"0", "1"}) {
    SCOPED_TRACE(stored);
    WriteTestSetting("Zeichenhilfen", "Layoutmodus", stored);
    Start();
    const std::vector<std::string> expected = {std::string(stored) == "1" ? "GesamtesBlatt1"
                                                                          : "GesamteZeichnung2"};
    // The items the key can run.
    auto homeItems = [this] {
      std::vector<std::string> names;
      for (QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcut() == QKeySequence(Qt::Key_Home))
          names.push_back(a->objectName().toStdString());
      return names;
    };
    EXPECT_EQ(homeItems(), expected);
    window->menuaus();
    EXPECT_TRUE(homeItems().empty());
    window->menuein();
    EXPECT_EQ(homeItems(), expected);
    // Where the window can take the focus, the key itself runs the item.
    window->activateWindow();
    window->dummy->setFocus();
    QApplication::processEvents();
    if (window->dummy->hasFocus()) {
      QSignalSpy ran(window->Action(expected[0]), &QAction::triggered);
      QTest::keyClick(window->dummy, Qt::Key_Home);
      EXPECT_EQ(ran.count(), 1);
    }
    window.reset();
  }
}
