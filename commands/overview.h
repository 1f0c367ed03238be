// The window "Zeichnungsübersicht": the whole sheet (or the whole drawing
// space outside the sheet view) at a scale that fits the window, the part
// the drawing area shows as a red rectangle, and two rulers. A right-button
// drag of that rectangle scrolls the main view; a left-button rectangle
// zooms the main view to it.
#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

// World millimetres per overview pixel and the world point at pixel (0, 0)
// of the picture, as the last repaint set them.
inline double gOverviewZoom = 1.0;
inline double gOverviewOriginX = 0.0;
inline double gOverviewOriginY = 0.0;
// Set when the window is shown, cleared when it loses the focus.
inline uint8_t gOverviewJustShown = 0;

// Width of the rulers and the corner picture.
inline constexpr int kOverviewRuler = 23;

// The scale that fits the sheet (gSheetFrameShown) or the drawing space into
// a picture of boxWidth x boxHeight pixels, and the client size the window
// takes so that it has the sheet's proportions (one of the two unchanged).
struct TOverviewFit {
  double Scale = 1.0;
  double OriginX = 0.0;
  double OriginY = 0.0;
  int ClientWidth = 0;
  int ClientHeight = 0;
};
TOverviewFit FitOverview(int boxWidth, int boxHeight, int clientWidth, int clientHeight);

// The drawing area's view in overview pixels (unrounded), for a drawing
// area of the given size at gZoom and gViewOrigin.
struct TOverviewRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TOverviewRect OverviewViewRect(int areaWidth, int areaHeight);

// The tick spacings of the rulers in pixels at s mm per pixel and the
// drawing scale, and the length between labelled ticks in the unit.
struct TOverviewTicks {
  double Small = 0, Medium = 0, Large = 0;
  long double Label = 0;
};
// False when the scale gives no usable spacing.
bool OverviewRulerTicks(double s, double drawingScale, TOverviewTicks& ticks);

class TUebersicht;

// The picture box of the overview: paints the composed picture and hands
// the mouse to the window.
class TOverviewBox : public QWidget {
 public:
  TOverviewBox(TUebersicht* owner, const char* name);
  QImage Image;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TUebersicht* owner_;
};

class TUebersicht : public QWidget {
 public:
  explicit TUebersicht(QWidget* parent = nullptr);

  // Draws the whole picture: fit, objects, the view rectangle, the rulers.
  void PaintBox1Paint();
  // Draws object i into the picture (the main window calls it for every
  // object it draws while the overview is shown).
  void objektzeichnen(int32_t i);
  void linealzeichnen();
  // The drags, in PaintBox1 pixels. rightOnly: the right button alone is down.
  void PaintBox1MouseDown(int x, int y, bool rightOnly);
  void PaintBox1MouseMove(int x, int y);
  void PaintBox1MouseUp(int x, int y);

  TOverviewBox* PaintBox1 = nullptr;
  TOverviewBox* linealoben = nullptr;
  TOverviewBox* lineallinks = nullptr;
  QWidget* Image1 = nullptr;
  // The main window unchecks "&Zeichnungsübersicht..." and releases its button.
  std::function<void()> OnClosed;
  // The drawing area's size in pixels.
  std::function<void(int& width, int& height)> DrawingAreaSize;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The pointer over the window, its frame included, frees the main
  // window's crosshair confinement, so that the overview can be reached.
  bool event(QEvent* event) override;

 private:
  void LayoutChildren();
  void DrawPicture();
  void DrawRectangle(QImage& image, double left, double top, double right, double bottom, bool xorCyan);
  void ShowImage();
  void Closed();

  bool draggingView_ = false;
  bool zooming_ = false;
  TOverviewRect pressRect_;
  double pressX_ = 0, pressY_ = 0;
  double lastX_ = -1, lastY_ = -1;
  QImage picture_;  // the composed picture without the drag figures
};

// The window made at start-up (null before).
inline QPointer<TUebersicht> Uebersicht;
