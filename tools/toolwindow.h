// What the tools need of the main window while they track the pointer: its
// controls by name, the canvas their rubber bands are drawn on, the cursor
// confinement, the drawing area's size and the coordinate display. The main
// window installs itself while it exists; without it the tools draw nothing
// and keep the confinement only as a flag.
#pragma once
#include <string>

class QWidget;
namespace platform {
class Canvas;
}

class TToolWindow {
 public:
  virtual ~TToolWindow() = default;
  // The control with this component name, or nullptr.
  virtual QWidget* Control(const std::string& name) const = 0;
  // The screen image's canvas, on which rubber bands are drawn in XOR.
  virtual platform::Canvas& PaintBoxCanvas() = 0;
  // Confines the pointer to the drawing area (on) or releases it.
  virtual void cursorclip(bool on) = 0;
  // Width and height of the drawing area in pixels.
  virtual void DrawingAreaSize(int& width, int& height) = 0;
  // The crosshair at a drawing-area position, in XOR (drawn again, it goes).
  virtual void DrawCrosshair(double x, double y) = 0;
  // Refreshes the coordinate display in the status line.
  virtual void koordinaten() = 0;
};

// The installed main window, or nullptr.
TToolWindow* ToolWindow();
// Installs the main window (nullptr when it goes).
void SetToolWindow(TToolWindow* window);
