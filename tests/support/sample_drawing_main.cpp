// kelvora_sample_drawing OUT.krz [--annotations | --areas | --curves]: starts the main
// window off screen (its start-up gives a new drawing with the standard
// sheet), builds the sample drawing on it and saves it with the drawing-file
// writer to OUT.krz. With "--annotations" after the file name the texts and
// dimensions of annotation_sample.h are added; with "--areas" the drawing is
// the sample of areas and arcs of sample_areas.h instead, with "--curves" the
// sample of curves and gradients of sample_curves.h.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "files/drawingfile.h"
#include "state/files.h"
#include "mainwindow/Fenster_Unit.h"
#include "state/folders.h"
#include "platform/inifile.h"
#include "settings/settingsfile.h"
#include "tests/support/annotation_sample.h"
#include "tests/support/sample_areas.h"
#include "tests/support/sample_curves.h"
#include "tests/support/sample_drawing.h"

int main(int argc, char** argv) {
  const std::string option = argc == 3 ? argv[2] : "";
  const bool annotations = option == "--annotations", areas = option == "--areas";
  const bool curves = option == "--curves";
  if (argc != 2 && !annotations && !areas && !curves) {
    std::fprintf(stderr, "usage: kelvora_sample_drawing OUT.krz [--annotations | --areas | --curves]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The start-up reads and writes its settings in a folder of its own, so
  // the user's settings are not touched.
  QTemporaryDir folder;
  gProgramFolder = folder.path().toStdString() + "/";
  gProgramFile = gProgramFolder + "kelvora";
  gSettingsConfigFolderOverride = gProgramFolder;
  platform::SetRegistryFile(gProgramFolder + "registry.ini");
  // The shipped hatch patterns, so that the drawing carries the definitions
  // of the patterns it uses.
  std::filesystem::copy(KELVORA_SOURCE_DIR "/resources/data/Schraffuren", gProgramFolder + "Schraffuren",
                        std::filesystem::copy_options::recursive);
  auto window = std::make_unique<TFenster>();
  window->show();
  QApplication::processEvents();
  if (areas) {
    BuildAreaSampleDrawing();
  } else if (curves) {
    BuildCurveSampleDrawing();
  } else {
    BuildSampleDrawing();
    if (annotations) BuildAnnotationSample();
  }
  gSaveDialogFileName = argv[1];
  const bool saved = SaveDrawingFile();
  window.reset();
  if (!saved) {
    std::fprintf(stderr, "kelvora_sample_drawing: %s was not written\n", argv[1]);
    return 1;
  }
  return 0;
}
