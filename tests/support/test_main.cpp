// Test entry point: one Qt application for the whole test program (offscreen
// platform), the program texts loaded, pictures read up to the program's
// limit, the preview's trial clock stopped (test_clock.h), no default
// printer whatever the machine has (the drawing writer stores its name),
// the input state given back before every test and a watchdog for dialogs
// nobody answers (test_guard.h), then GoogleTest.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "kernel/queries.h"
#include "kernel/texts.h"
#include "platform/imagefiles.h"
#include "platform/printer.h"
#include "state/tools.h"
#include "support/test_clock.h"
#include "support/test_guard.h"

namespace testsupport {

namespace {

// A modal dialog a test opens and answers is closed within a few event-loop
// turns; ten seconds of turning with it open means nobody will answer.
int gDialogWaitLimit = 10000;
constexpr int kWatchdogTick = 100;

// Where the pointer stood when the test program started.
QPoint gStartPointer;

// The modal dialog or popup menu that takes the input now.
QWidget* OpenDialogOrPopup() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::activeModalWidget();
}

// Ends a dialog's own event loop (reject) or closes the window; hides it
// where it refuses to close.
void EndDialog(QWidget& widget) {
  QPointer<QWidget> guard(&widget);
  if (auto* dialog = qobject_cast<QDialog*>(&widget))
    dialog->reject();
  else
    widget.close();
  if (guard && guard->isVisible()) guard->hide();
}

class DialogWatchdog : public ::testing::EmptyTestEventListener {
 public:
  DialogWatchdog() {
    timer_.setInterval(kWatchdogTick);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    clock_.start();
  }

  void OnTestStart(const ::testing::TestInfo&) override {
    ResetTestInput();
    watched_ = nullptr;
    timer_.start();
  }

  // Runs before the result printer's end (GoogleTest ends listeners in
  // reverse order), so a failure added here is reported with the test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    timer_.stop();
    CloseDialogsLeftOpen();
  }

 private:
  // Counts only the time the event loop turns with the same widget on top,
  // so that long work between two turns never counts as waiting.
  void Tick() {
    QWidget* open = OpenDialogOrPopup();
    const qint64 now = clock_.elapsed();
    if (open != watched_.data() || !open) {
      watched_ = open;
      waited_ = 0;
      lastTick_ = now;
      return;
    }
    waited_ += std::min<qint64>(now - lastTick_, 2 * kWatchdogTick);
    lastTick_ = now;
    if (waited_ < gDialogWaitLimit) return;
    ADD_FAILURE() << DescribeWidget(*open) << " waited " << waited_ / 1000 << " s for an answer nobody gave;"
                  << " the test support closed it.";
    watched_ = nullptr;
    EndDialog(*open);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  QPointer<QWidget> watched_;
  qint64 waited_ = 0;
  qint64 lastTick_ = 0;
};

}  // namespace

std::string DescribeWidget(const QWidget& widget) {
  const char* mangled = typeid(widget).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string text = status == 0 && demangled ? demangled.get() : mangled;
  text += " \"" + widget.objectName().toStdString() + "\"";
  if (!widget.windowTitle().isEmpty()) text += " (" + widget.windowTitle().toStdString() + ")";
  return text;
}

void CloseDialogsLeftOpen() {
  for (int round = 0; round < 10; ++round) {
    QWidget* open = OpenDialogOrPopup();
    if (!open || !open->isVisible()) return;
    ADD_FAILURE() << "The test ended with " << DescribeWidget(*open) << " still open; the test support closed it.";
    EndDialog(*open);
  }
}

int SetDialogWaitLimit(int milliseconds) { return std::exchange(gDialogWaitLimit, milliseconds); }

void ResetTestInput() {
  // QTest sends its widget events through the application's notify as if they
  // came from the window system; the application keeps the buttons and
  // modifiers of such events as the held ones. A release with no button and
  // no modifier held sent the same way gives both back.
  QWidget receiver;
  const Qt::MouseButtons held = QGuiApplication::mouseButtons() | QTestPrivate::qtestMouseButtons;
  for (unsigned bit = 1; bit != 0 && bit <= Qt::MaxMouseButton; bit <<= 1) {
    const auto button = static_cast<Qt::MouseButton>(bit);
    if (!(held & button)) continue;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), button, Qt::NoButton,
                        Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::instance()->notify(&receiver, &release);
  }
  QTestPrivate::qtestMouseButtons = Qt::NoButton;
  if (QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::instance()->notify(&receiver, &release);
  }
  // The pointer goes back where the test program started it: zooming at
  // the pointer and panning read it.
  if (QCursor::pos() != gStartPointer) QCursor::setPos(gStartPointer);
  ResetToolState();
}

}  // namespace testsupport

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  LoadSystemTexts();
  platform::AllowLargePictures();
  SetPreviewTrialClock(TestPreviewTicks);
  platform::SetDefaultPrinterNameQuery([] { return std::string(); });
  testsupport::gStartPointer = QCursor::pos();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::DialogWatchdog);
  return RUN_ALL_TESTS();
}
