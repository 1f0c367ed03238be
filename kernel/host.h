// What the drawing kernel asks of the main window: redraws, status texts and
// the like. The kernel paints nothing and shows no widget; it calls the host,
// which the main window fills in and tests replace with a recorder.
// Every method has a do-nothing default so that the kernel runs without a window.
#pragma once
#include <string>
#include <utility>
#include <vector>

class KernelHost {
 public:
  virtual ~KernelHost() = default;

  // Full redraw of the drawing area.
  virtual void Figurzeichnen() {}
  // Draws one object (mode 1: normally, in the selection colour when selected).
  virtual void objektzeichnen(int object, int mode) {}
  // Shows a text in the status panel.
  virtual void SetStatusText(const std::string& text) {}
  // Clears the descriptions of all stored views and refreshes the view tabs.
  virtual void ClearStoredViews() {}
  // Adds a hatch name to the main window's list of hatch names the drawing
  // uses, unless the list already holds it.
  virtual void AddUsedHatchName(const std::string& name) {}

  // Rubber-band previews of the three-point circle tools, drawn onto the
  // drawing area in the pen mode the tool has set (XOR: drawing the same
  // preview again erases it). Pixel coordinates.
  // The full circle, as an ellipse in its bounding square.
  virtual void DrawPreviewEllipse(int left, int top, int right, int bottom) {}
  // An arc through the renderer's arc painter: centre, the radius as both
  // radii, start and end angle in degrees, rotation 0.
  virtual void DrawPreviewArc(double centreX, double centreY, double radius, float startAngle,
                              float endAngle) {}
  // A polyline through the given points.
  virtual void DrawPreviewPolyline(const std::vector<std::pair<int, int>>& points) {}

  // Progress of a long redraw in the progress bar Fortschrittsanzeige2 (whole
  // percent; the first call makes the bar visible), and its end (bar hidden, 0).
  virtual void ShowRenderProgress(int percent) {}
  virtual void HideRenderProgress() {}
  // Copies the off-screen bitmap to the paint box, so that a long redraw shows in stages.
  virtual void CopyOffscreenToPaintBox() {}
};

// The current host; a silent default until one is installed.
KernelHost& Host();
// Installs a host (nullptr restores the silent default). The caller keeps ownership.
void SetKernelHost(KernelHost* host);
