// The program's main block: the application, the program texts, the limit
// of the pictures it reads, the main window (whose creation runs the
// start-up), the dialogs that live for the whole run, then the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "platform/imagefiles.h"
#include "platform/numbers.h"
#include "platform/printer.h"
#include "state/window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The application has set the C library's locale from the environment;
  // its numbers go back to "C" (with a point) for the whole run.
  platform::SetProgramLocale();
  // Qt's own dialogs (files, printing, page set-up, colours) speak German
  // like the rest of the program; without the translations they stay English.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTexts);
  LoadSystemTexts();
  platform::AllowLargePictures();
  for (const QString& a : QCoreApplication::arguments()) gCommandLine.push_back(a.toStdString());
  int rc = 0;
  {
    TFenster window;
    CreatePermanentDialogs();
    window.showMaximized();
    window.activateWindow();
    rc = app.exec();
    FreePermanentDialogs();
  }
  // The printer goes while the application still exists.
  platform::SetProgramPrinter(nullptr);
  // The dialog created by name last is freed with the window; let it go now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return rc;
}
