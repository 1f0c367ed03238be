// kelvora_sample_drawing OUT.krz: starts the main window off screen (its
// start-up gives a new drawing with the standard sheet), builds the sample
// drawing on it and saves it with the drawing-file writer to OUT.krz.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "files/drawingfile.h"
#include "state/files.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/programfolders.h"
#include "platform/inifile.h"
#include "tests/support/sample_drawing.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvora_sample_drawing OUT.krz\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The start-up reads and writes its settings in a folder of its own, so
  // the user's settings are not touched.
  QTemporaryDir folder;
  gProgramFolder = folder.path().toStdString() + "/";
  gProgramFile = gProgramFolder + "kelvora";
  platform::SetRegistryFile(gProgramFolder + "registry.ini");
  auto window = std::make_unique<TFenster>();
  window->show();
  QApplication::processEvents();
  BuildSampleDrawing();
  gSaveDialogFileName = argv[1];
  const bool saved = SaveDrawingFile();
  window.reset();
  if (!saved) {
    std::fprintf(stderr, "kelvora_sample_drawing: %s was not written\n", argv[1]);
    return 1;
  }
  return 0;
}
