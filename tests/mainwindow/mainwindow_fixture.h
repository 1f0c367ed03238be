// The main window's tests work in a temporary program folder with their own
// settings file and registry file, and with a responder in place of the
// message boxes. StartedWindow creates the main window (its creation runs
// the whole start-up) and shows it, as the program's main block does.
#pragma once
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/tooldispatch.h"
#include "state/files.h"
#include "state/tools.h"
#include "tools/linetool.h"
#include "state/view.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"
#include "state/settings.h"
#include "state/window.h"

// The temporary program folder of the test run, ending in "/".
inline std::string& TestProgramFolder() {
  static QTemporaryDir dir;
  static std::string folder = dir.path().toStdString() + "/";
  return folder;
}

// The settings file the start-up reads in the test folder.
inline std::string TestSettingsFile() { return TestProgramFolder() + "kelvora_test.ini"; }
inline std::string TestRegistryFile() { return TestProgramFolder() + "registry.ini"; }

// Points the program, the settings file and the registry at the test folder.
inline void PointAtTestFolders() {
  gProgramFolder = TestProgramFolder();
  gProgramFile = TestProgramFolder() + "kelvora";
  ResetSettingsStore();
  gSettingsUserNameOverridden = true;
  gSettingsUserNameOverride = "test";
  gSettingsConfigFolderOverride = TestProgramFolder();
  platform::SetRegistryFile(TestRegistryFile());
}

// The same, and removes what an earlier test left there.
inline void UseTestFolders() {
  PointAtTestFolders();
  QFile::remove(QString::fromStdString(TestSettingsFile()));
  QFile::remove(QString::fromStdString(TestRegistryFile()));
  // A drawing an earlier test changed would make closing the window ask.
  gDrawingChanged = 0;
}

// Writes a key of the test settings file.
inline void WriteTestSetting(const std::string& section, const std::string& key,
                             const std::string& value) {
  platform::IniFile ini(TestSettingsFile());
  ini.WriteString(section, key, value);
  ASSERT_TRUE(ini.UpdateFile());
}

// Shows a main window as a user's start does, ready for the first click.
inline void ShowTestWindow(TFenster& window) {
  window.resize(900, 700);
  window.show();
  QApplication::processEvents();
  // Gaining the focus asks for a redraw before the next click; the 500 ms
  // timer would clear that request before a user could click.
  gRedrawPending = 0;
}

// A main window after start-up and first show, destroyed with the fixture.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFolders();
    platform::SetDecimalSeparator(',');
    ResetToolState();
    // The line bar's choices ("Erzeugen als", corners) as a new run has them.
    ResetLineToolState();
    ResetToolRoutines();
    ResetDialogClasses();
    ResetUndoState();
    // No drawing file is open yet: an earlier test's file name would be saved to.
    ResetFileState();
    gDrawingMode = 0;
  }
  void TearDown() override {
    window.reset();
    ResetToolRoutines();
    ResetDialogClasses();
    platform::SetDecimalSeparator(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Creates and shows the window.
  TFenster& Start() {
    window = std::make_unique<TFenster>();
    ShowTestWindow(*window);
    return *window;
  }

  platform::ScriptedResponder messages;
  std::unique_ptr<TFenster> window;
};
