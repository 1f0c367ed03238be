// The guard the test entry point keeps around every test: a modal dialog or
// popup menu nobody answers is ended and fails the test that opened it, and
// the buttons, modifiers and click state a test left held are given back.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "state/tools.h"
#include "support/test_guard.h"

namespace {

class TestGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { oldLimit_ = testsupport::SetDialogWaitLimit(300); }
  void TearDown() override { testsupport::SetDialogWaitLimit(oldLimit_); }

 private:
  int oldLimit_ = 0;
};

// A dialog's own loop and a popup menu's loop both end, reported by class,
// object name and title; the program goes on as after a cancel.
TEST_F(TestGuardTest, ADialogNobodyAnswersIsEndedAndFailsTheTest) {
  QDialog dialog;
  dialog.setObjectName("vergessen");
  dialog.setWindowTitle("Frage");
  int result = -1;
  EXPECT_NONFATAL_FAILURE(result = dialog.exec(), "QDialog \"vergessen\" (Frage) waited");
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  QMenu menu;
  menu.setObjectName("kontext");
  menu.addAction("Einfügen");
  QAction* chosen = menu.actions().front();
  EXPECT_NONFATAL_FAILURE(chosen = menu.exec(QPoint(10, 10)), "QMenu \"kontext\"");
  EXPECT_EQ(chosen, nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A dialog answered in time fails nothing, however often it opens.
TEST_F(TestGuardTest, ADialogAnsweredInTimeFailsNothing) {
  for (int i = 0; i < 3; ++i) {
    QDialog dialog;
    QTimer::singleShot(200, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  }
}

// A modal window a test leaves shown is closed when the test ends.
TEST_F(TestGuardTest, AModalWindowLeftShownIsClosed) {
  QDialog dialog;
  dialog.setObjectName("offen");
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  EXPECT_NONFATAL_FAILURE(testsupport::CloseDialogsLeftOpen(), "QDialog \"offen\" still open");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Buttons pressed without release (also the press a double click leaves),
// a modifier key held, the pointer's position and a tool's click state are
// all given back.
TEST_F(TestGuardTest, HeldButtonsModifiersAndClickStateAreGivenBack) {
  QWidget widget;
  widget.resize(50, 50);
  QTest::mousePress(&widget, Qt::RightButton);
  QTest::mouseDClick(&widget, Qt::LeftButton);
  QTest::mousePress(&widget, Qt::MiddleButton, Qt::ShiftModifier);
  QTest::keyPress(&widget, Qt::Key_Control, Qt::ControlModifier);
  ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
  ASSERT_NE(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
  gExpectPoint2 = 1;
  gShiftDown = 1;
  const QPoint start = QCursor::pos();
  QCursor::setPos(start + QPoint(120, 80));

  testsupport::ResetTestInput();
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton);
  EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
  EXPECT_EQ(ExpectedPoint(), 0);
  EXPECT_EQ(gShiftDown, 0);
  EXPECT_EQ(QCursor::pos(), start);

  // The next press is a press of its own, not part of a chord.
  Qt::MouseButtons seen;
  struct Watch : QObject {
    Qt::MouseButtons* seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress) *seen = static_cast<QMouseEvent*>(e)->buttons();
      return false;
    }
  } watch;
  watch.seen = &seen;
  widget.installEventFilter(&watch);
  QTest::mouseClick(&widget, Qt::LeftButton);
  EXPECT_EQ(seen, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

}  // namespace
