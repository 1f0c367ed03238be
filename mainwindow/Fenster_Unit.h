// The main window: the drawing area and, around it, the menus, tool bars and
// panels. The drawing area shows the off-screen bitmap; figures drawn in XOR
// (rubber bands, frames) go onto the screen image, which the paint event copies.
#pragma once
#include <QImage>
#include <QMainWindow>
#include <QWidget>

class TFenster;

// The drawing area: a paint box whose picture is the main window's screen image.
class TZeichenflaeche : public QWidget {
  Q_OBJECT
 public:
  explicit TZeichenflaeche(TFenster* owner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TFenster* owner_;
};

class TFenster : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFenster(QWidget* parent = nullptr);

  TZeichenflaeche* Zeichenflaeche() const { return zeichenflaeche_; }

  // The off-screen bitmap holds the drawing; the screen image is the bitmap
  // plus the XOR figures and is what the drawing area shows.
  QImage& OffscreenBitmap() { return offscreen_; }
  QImage& ScreenImage() { return screen_; }

  // Makes both images as large as the drawing area and draws the drawing anew.
  void ResizeBitmaps(int width, int height);
  // Full redraw into the off-screen bitmap, then onto the screen.
  void Figurzeichnen();

 private:
  TZeichenflaeche* zeichenflaeche_;
  QImage offscreen_;
  QImage screen_;
};

// The one main window of the program (null before it is created).
inline TFenster* Fenster = nullptr;
