// The information dialogs run modally: a test arranges what it does in the
// dialog before the double click (or "Information...") opens it, finds the
// controls by their component names and ends the dialog with OK or Cancel.
#pragma once
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <memory>

#include "editing/objectinfo.h"
#include "kernel/undostate.h"
#include "platform/messages.h"
#include "selection_fixture.h"

class ObjectInfoTest : public SelectionToolTest {
 protected:
  void SetUp() override {
    SelectionToolTest::SetUp();
    ResetObjectInfoState();
    gUnitFactor = 1.0;
    gUnitName = "m";
    gUserOriginX = 0.0;
    gUserOriginY = 0.0;
    platform::SetDecimalSeparator('.');
  }
  void TearDown() override {
    platform::SetDecimalSeparator(0);
    SelectionToolTest::TearDown();
  }

  // Runs act on the dialog of class D once it is shown modally. The flag
  // tells afterwards whether it was.
  template <class D>
  std::shared_ptr<bool> WhenShown(std::function<void(D&)> act) {
    auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(0, [act, ran] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (!d) return;
      *ran = true;
      act(*d);
    });
    return ran;
  }

  // A double click of the selection tool at a pixel of the drawing area.
  void DoubleClick(int x, int y) {
    Move(x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
    ShowScreen();
  }
  // "Information..." on an object.
  static void Information(int32_t object) {
    gCurrentObject = object;
    ShowObjectInformation();
  }

  template <class T = QWidget>
  static T* Find(QWidget& d, const char* name) {
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QString Text(QWidget& d, const char* name) { return Find<QLineEdit>(d, name)->text(); }
  static void Type(QWidget& d, const char* name, const QString& text) {
    QLineEdit* field = Find<QLineEdit>(d, name);
    field->setText(text);
    emit field->editingFinished();
  }
  static void Ok(QWidget& d) { Find<QPushButton>(d, "BitBtn1")->click(); }
  static void Cancel(QWidget& d) { Find<QPushButton>(d, "BitBtn2")->click(); }
  static double Number(QWidget& d, const char* name) { return Text(d, name).toDouble(); }

  static int SelectedCount() {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += GetSelected(i) == 1;
    return n;
  }

  // Objects in world units.
  int32_t WorldLine(double x1, double y1, double x2, double y2, int16_t style = 2) {
    const int32_t i = NewLine(0, 0, 10, 10, style);
    SetLinePoints(i, x1, y1, x2, y2);
    return i;
  }
  int32_t WorldArc(double cx, double cy, double r1, double r2, float a1, float a2, float rot,
                   int16_t style = 2) {
    const int16_t saved = gCurrentLineStyle;
    gCurrentLineStyle = style;
    BeginUndoStep();
    AddArc(gCurrentColour, 100, 100, 10, 10, 0, 360, 0);
    gCurrentLineStyle = saved;
    StampNewObject(gObjectCount);
    SetArcData(gObjectCount, cx, cy, r1, r2, a1, a2, rot);
    return gObjectCount;
  }
  int32_t WorldPolygon(const std::vector<std::pair<double, double>>& points, int16_t style = 2) {
    const int32_t i = NewPolygon({{0, 0}, {10, 0}, {10, 10}}, style);
    gPointCount = 0;
    for (const auto& [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
    SetPolygonPoints(i, gPointCount);
    return i;
  }
};
