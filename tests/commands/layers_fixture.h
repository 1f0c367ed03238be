// The layer and sheet commands on a small drawing: three named layers with
// sub-layers, the display, grid and sheet state at known values, the menu
// items the commands enable found through a table of actions, and messages
// answered from a script. Settings go to a temporary folder.
#pragma once
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "commands/layercommands.h"
#include "commands/layersort.h"
#include "commands/sheets.h"
#include "kernel/attribute_edit_fixture.h"
#include "kernel/geometry.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"
#include "state/drawing.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "tools/constructiontool.h"

class LayerCommandsTest : public AttributeEditTest {
 protected:
  void SetUp() override {
    AttributeEditTest::SetUp();
    gSettingsFolder = settingsDir_.path().toStdString() + "/";
    for (int l = 1; l <= 64; ++l) {
      gLayerNames[l].clear();
      gLayerScale[l] = 0;
      gLayerShown[l] = 0;
      gSubLayerDisplayMode[l] = 0;
      gActiveSubLayer[l] = 0;
      for (int s = 1; s <= 64; ++s) gSubLayerShown[l][s] = 0;
    }
    const char* names[3] = {"Grundriss", "Möbel", "Elektro"};
    for (int l = 1; l <= 3; ++l) {
      gLayerNames[l] = names[l - 1];
      gSubLayerNames[l][1] = "Unterebene 1";
      gActiveSubLayer[l] = 1;
    }
    gSubLayerNames[1][2] = "Wände";
    gSubLayerNames[2][2] = "Tische";
    gLayerDisplayMode = 0;
    gShowAllLayers = 0;
    gConstructionLinesOnLayers = 0;
    gDrawingScale = 100;
    gProtectedNoDrawing = 0;
    gGridFixedSize = 0;
    gGridSpacingX = gGridSpacingY = 10;
    gGridOriginX = gGridOriginY = 0;
    gUserOriginX = gUserOriginY = 0;
    gConstructionLineSpacing = gConstructionLineParallelSpacing = 1.0;
    gParallelDistance = gParallelPanelDistance = 0.0;
    gLayerActivationTransfer = 0;
    gLayerActivationRescale = false;
    gLayerActivationCopy = false;
    gImportRunning = 0;
    for (int v = 0; v <= kViewSlots; ++v) {
      gViews[v] = TViewRecord{};
      gViewNames[v].clear();
    }
    ResetLayerCommandState();
    gMenuItemLookup = [this](const std::string& name) -> QAction* {
      auto& slot = actions_[name];
      if (!slot) slot = std::make_unique<QAction>(QString::fromStdString(name));
      return slot.get();
    };
    RefreshLayerMenuItems();
  }
  void TearDown() override {
    gMenuItemLookup = nullptr;
    gSheetOptionsDialog = nullptr;
    gSettingsFolder.clear();
    gDrawingScale = 1.0;
    AttributeEditTest::TearDown();
  }

  QAction* Item(const std::string& name) { return gMenuItemLookup(name); }

  // Runs `answer` on the modal dialog of type D as soon as it shows.
  template <typename D>
  static void WhenShown(std::function<void(D&)> answer) {
    QTimer::singleShot(0, [answer] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      answer(*dialog);
    });
  }

  // An object on the given layer and sub-layer.
  static int32_t OnLayer(int32_t i, uint8_t layer, uint8_t subLayer = 1) {
    SetLayer(i, layer);
    SetObjectSubLayer(i, subLayer);
    return i;
  }

 private:
  QTemporaryDir settingsDir_;
  std::map<std::string, std::unique_ptr<QAction>> actions_;
};
