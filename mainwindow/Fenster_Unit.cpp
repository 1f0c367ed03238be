// The main window and its drawing area.
#include "mainwindow/Fenster_Unit.h"

#include <QPainter>
#include <QResizeEvent>

#include "kernel/texts.h"

TZeichenflaeche::TZeichenflaeche(TFenster* owner) : QWidget(owner), owner_(owner) {
  setObjectName("Zeichenflaeche");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TZeichenflaeche::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), owner_->ScreenImage(), event->rect());
}

void TZeichenflaeche::resizeEvent(QResizeEvent* event) {
  owner_->ResizeBitmaps(event->size().width(), event->size().height());
}

TFenster::TFenster(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Fenster");
  setWindowTitle(QString::fromStdString(gTitleUntitled.empty() ? gTitleProgram : gTitleUntitled));
  zeichenflaeche_ = new TZeichenflaeche(this);
  setCentralWidget(zeichenflaeche_);
  setMinimumSize(640, 453);
  resize(1024, 768);
}

void TFenster::ResizeBitmaps(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  offscreen_ = QImage(width, height, QImage::Format_RGB32);
  Figurzeichnen();
}

void TFenster::Figurzeichnen() {
  offscreen_.fill(Qt::white);
  screen_ = offscreen_.copy();
  zeichenflaeche_->update();
}
