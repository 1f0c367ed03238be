// The main window's activation and the command line: the first activation
// opens the drawing named on the command line, opens a template under a new
// name ("-a"), sets the settings folder ("-s") or ends the program when a
// named file does not exist.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QThread>

#include "files/filestate.h"
#include "files/opendrawing.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/settingspass.h"
#include "mainwindow/toolstate.h"
#include "mainwindow/windowstate.h"
#include "platform/messages.h"
#include "settings/settingsfile.h"

namespace {

// Ends the program without the close query: the event loop stops once the
// current event is done, and nothing is saved.
void TerminateApplication() {
  gTerminateRequested = 1;
  // Only a running event loop is ended, and only while the request stands.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        if (gTerminateRequested == 1 && QThread::currentThread()->loopLevel() > 0)
          QCoreApplication::exit(0);
      },
      Qt::QueuedConnection);
}

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

std::string Lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

}  // namespace

void TFenster::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFenster::FormActivate() {
  gAppReady = 1;
  gNamingTarget = 0;
  ++activationCount_;
  if (activationCount_ == 1 && gCommandLine.size() > 1) RunCommandLine();
}

int32_t TFenster::IsInCommandLine(const std::string& text) const {
  for (size_t i = 0; i < gCommandLine.size(); ++i)
    if (gCommandLine[i] == text) return static_cast<int32_t>(i);
  return -1;
}

void TFenster::SetWindowCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void TFenster::RunCommandLine() {
  const std::string a1 = gCommandLine[1];
  auto arg = [](size_t i) { return i < gCommandLine.size() ? gCommandLine[i] : std::string(); };
  if (a1 == "RESET") {
    OpenDrawingByExtension(gRecentFiles.empty() ? std::string() : gRecentFiles.front());
    return;
  }
  const std::string lower = Lower(a1);
  if (lower == "-i") return;
  if (lower == "-a") {
    const std::string target = arg(2), templ = arg(3);
    const QString folder = QFileInfo(QString::fromStdString(target)).absolutePath();
    if (!target.empty() && QDir(folder).exists() && !templ.empty() && Exists(templ)) {
      if (Exists(target)) {
        OpenDrawingByExtension(target);
      } else {
        gNamingTarget = 1;
        OpenDrawingByExtension(templ);
        gSaveDialogFileName = target;
        SetWindowCaption(gTitleProgram + " - " + target);
        gNamingTarget = 0;
      }
      return;
    }
    platform::ShowMessage(platform::MsgType::Error, gMsgFileMissing + "\n" + gMsgProgramEnds);
    TerminateApplication();
    return;
  }
  if (lower == "-s") {
    gSettingsFolder = arg(2);
    return;
  }
  if (!Exists(a1)) {
    platform::ShowMessage(platform::MsgType::Error,
                          gMsgFileMissing + "\n" + gMsgProgramEnds + "\n" + a1);
    TerminateApplication();
    return;
  }
  const std::string ext = QFileInfo(QString::fromStdString(a1)).suffix().toUpper().toStdString();
  if (ext == "KRZ" || ext == "PLA" || ext == "VIZ" || ext == "BAK") OpenDrawingByExtension(a1);
  // ".QZV" starts the exchange import once it exists; other extensions are ignored.
}
