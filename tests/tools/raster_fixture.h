// The raster-operation tests: a started main window (so that the progress
// window exists and the commands reach the menus), an empty drawing at zoom 1,
// and helpers that place a picture as a raster image and read it back.
#pragma once
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "mainwindow/fenster_raster.h"
#include "mainwindow/mainwindow_fixture.h"
#include "state/attributes.h"
#include "state/layers.h"
#include "state/view.h"
#include "state/window.h"
#include "tools/bitmapstatus.h"
#include "tools/rasterops.h"

// A 24-bit picture of w x h pixels in one Windows colour value.
inline QImage Picture(int w, int h, int32_t colour = 0xFFFFFF) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixelColour(image, x, y, colour);
  return image;
}

class RasterTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    // The program's main block makes the progress window with the other
    // permanent dialogs; the window of the tests does not.
    status_.reset(CreateBitmapstatusWindow());
    ClearDrawing();
    ResetUndoState();
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gCurrentRasterImage = 0;
    gBusy = 0;
    gRasterAbort = 0;
    ASSERT_NE(Bitmapstatus, nullptr);
  }
  void TearDown() override {
    answer_.reset();
    status_.reset();
    gCurrentRasterImage = 0;
    MainWindowTest::TearDown();
  }

  // A raster image of the picture with its first pixel at (x, y), one world
  // unit a pixel, made in a step of its own.
  static int32_t AddImage(const QImage& picture, double x = 0, double y = 0) {
    BeginUndoStep();
    EXPECT_TRUE(AddRasterImage(picture, 0, x, y, x + picture.width(), y, x, y + picture.height()));
    const int32_t i = gObjectCount;
    StampNewObject(i);
    return i;
  }
  // Only object i selected, and it is the image the commands work on.
  static void SelectOnly(int32_t i) {
    for (int32_t j = 1; j <= gObjectTotal; ++j) SetSelected(j, 0);
    SetSelected(i, 1);
    gCurrentRasterImage = i;
  }
  static QImage PictureOf(int32_t i) {
    uint8_t transparency = 0;
    QImage bitmap;
    GetRasterImageBitmap(i, transparency, bitmap);
    return bitmap.convertToFormat(QImage::Format_RGB888);
  }
  static QImage MaskOf(int32_t i) { return GetRasterMask(i).convertToFormat(QImage::Format_RGB888); }
  // The existing objects of a kind, in table order.
  static std::vector<int32_t> Existing(TObjectKind kind) {
    std::vector<int32_t> found;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && gObjectKind[i] == kind) found.push_back(i);
    return found;
  }

  // The user answers the progress window once its bar reaches percent:
  // "A&bbrechen" and then "&Ja" (abort) or "&Nein" (go on).
  void AnswerAt(int percent, bool abort) {
    answer_ = std::make_unique<QObject>();
    QObject::connect(Bitmapstatus->anzeige, &QProgressBar::valueChanged, answer_.get(),
                     [this, percent, abort](int value) {
                       if (value < percent || answered_) return;
                       answered_ = true;
                       Bitmapstatus->BitBtn1->click();
                       heightAsking = Bitmapstatus->frameGeometry().height();
                       menusWhileAsking = Fenster->Action("Bitmap1")->isEnabled();
                       (abort ? Bitmapstatus->BitBtn2 : Bitmapstatus->BitBtn3)->click();
                     });
  }
  int heightAsking = 0;
  bool menusWhileAsking = true;

 private:
  std::unique_ptr<QWidget> status_;
  std::unique_ptr<QObject> answer_;
  bool answered_ = false;
};
