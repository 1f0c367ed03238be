// Every macro test starts from a clean machine in a temporary macro folder,
// with a responder in place of the message boxes and a host that counts
// how often the main window was locked and unlocked.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "macro/interpreter.h"
#include "macro/macroinput.h"
#include "macro/macrostate.h"
#include "macro/translator.h"
#include "state/attributes.h"
#include "mainwindow/settingspass.h"
#include "state/view.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/settings.h"

class MacroHostRecorder : public KernelHost {
 public:
  int Locks = 0, Unlocks = 0, Rearms = 0, Polls = 0;
  // Called from the poll of window messages; may stand for the abort button.
  std::function<void()> OnPoll;
  void panelmodusein() override { ++Locks; }
  void panelmodusaus() override { ++Unlocks; }
  void startparameter() override { ++Rearms; }
  void ProcessPendingMessages() override {
    ++Polls;
    if (OnPoll) OnPoll();
  }
};

class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    InitObjectStore();
    SetKernelHost(&host_);
    platform::SetDecimalSeparator('.');
    gMacroFolder = folder_;
    gMacroDefaultFolder = folder_;
    gMacroFile.clear();
    gMacroSavedFolder.clear();
    gMacroProgram.clear();
    gMacroSuspended = false;
    gMacroAbort = false;
    gDrawingMode = 100;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
    gUnitIndex = 1;
    gUnitFactor = 1.0;
    gUnitName = "mm";
    gCurrentPen = 1;
    gCurrentColour = 0;
    CloseMacroFiles();
  }
  void TearDown() override {
    CloseMacroFiles();
    SetKernelHost(nullptr);
    platform::SetDecimalSeparator(0);
  }

  // Runs source lines as the editor does and returns the stack.
  std::vector<std::string> Run(const std::string& source) {
    RunMacroSource(SplitMacroTextLines(source));
    return gMacroStack;
  }
  std::string Var(const std::string& name) {
    const long row = MacroVariableRow(name);
    return row < 0 ? "<none>" : gMacroVariables[row].Value;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(folder_ + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  QTemporaryDir dir_;
  std::string folder_;
  MacroHostRecorder host_;
  platform::ScriptedResponder messages_;
};

using Stack = std::vector<std::string>;
