// The program's main block: the application, the program texts, the main
// window, then the event loop.
#include <QApplication>

#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  LoadSystemTexts();
  TFenster window;
  Fenster = &window;
  window.show();
  int rc = app.exec();
  Fenster = nullptr;
  return rc;
}
