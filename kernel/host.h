// What the drawing kernel asks of the main window: redraws, status texts and
// the like. The kernel paints nothing and shows no widget; it calls the host,
// which the main window fills in and tests replace with a recorder.
// Every method has a do-nothing default so that the kernel runs without a window.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QObject;

// The main window's text panel: the down state of the tool buttons fettcl,
// kursivcl and underlinecl, and the texts of the combos FontlistCL,
// TexthoeheCL (height in mm) and TextwinkelCL (angle in degrees).
struct TTextPanelState {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::string FontName;
  std::string HeightText;
  std::string AngleText;
};

class KernelHost {
 public:
  virtual ~KernelHost() = default;

  // Full redraw of the drawing area.
  virtual void Figurzeichnen() {}
  // Writes a short text onto the drawing area at pixel (x, y), as a file
  // reader does to say that a dropped file cannot be read.
  virtual void DrawCanvasText(int x, int y, const std::string& text) {}
  // Draws one object (mode 1: normally, in the selection colour when selected).
  virtual void objektzeichnen(int object, int mode) {}
  // Shows a text in the status panel.
  virtual void SetStatusText(const std::string& text) {}
  // Clears the descriptions of all stored views and refreshes the view tabs.
  virtual void ClearStoredViews() {}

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

  // The undo command (ToolButton21 with menu item Undo1) and the redo command
  // (ToolButton22 with Redo1): enabled or disabled.
  virtual void EnableUndoCommand(bool enabled) {}
  virtual void EnableRedoCommand(bool enabled) {}
  // The main window's hourglass cursor (true) or arrow cursor (false).
  virtual void ShowWaitCursor(bool wait) {}
  // The corner panel Eckpanel: its hint text and its colour (Windows colour value).
  virtual void SetCornerPanelHint(const std::string& hint) {}
  virtual void SetCornerPanelColour(int colour) {}
  // Closes the main window, which ends the program. The kernel never exits itself.
  virtual void RequestProgramEnd() {}

  // Drawing files. Progress of reading or writing a drawing in the gauge
  // Fortschrittsanzeige (whole percent); while a drawing is read, the label
  // Label16 shows the objects read so far (objects < 0: label unchanged).
  virtual void ShowFileProgress(int percent, int objects) {}
  // Hides the gauge (set to 0) and Label16.
  virtual void HideFileProgress() {}
  // Lets pending window messages run.
  virtual void ProcessPendingMessages() {}
  // Whether the Escape key is down (polled while a drawing is read).
  virtual bool EscapeKeyDown() { return false; }
  // The dialog TLadenabbruch "Zeichnung öffnen abbrechen?": 0 "Weiterladen",
  // 1 "Alles Folgende verwerfen", 2 "Alles verwerfen".
  virtual int AskLoadAbort() { return 0; }
  // The menu command that switches the sheet display (Layoutansicht1Click);
  // it toggles gSheetFrameShown with its menu, tool button and redraw.
  virtual void Layoutansicht1Click(QObject* Sender) {}
  // A drawing was read: the main window shows what the reader put into the
  // globals (pen combo, layer display buttons, layer and sub-layer menus and
  // combos, sheet menu and commands, view tabs, palette fields, filing-margin
  // check mark, freehand dialog); hatchFilesRecreated: refresh the hatch list.
  virtual void DrawingFileLoaded(bool hatchFilesRecreated) {}
  // The dialog Tschraffurfehler "Fehlende Schraffuren" with its label and list.
  virtual void ShowMissingHatches(const std::string& label, const std::vector<std::string>& names) {}
  // A drawing was written while text is being typed: the text controls are
  // normalised and the typed text reflowed.
  virtual void DrawingFileSaved() {}

  // ---- Selection, picking and area selection
  // Width and height of the drawing area Zeichenflaeche in pixels (0 while
  // there is none): infinite construction lines end at its borders.
  virtual void DrawingAreaSize(int& width, int& height) {
    width = 0;
    height = 0;
  }
  // Enable and disable the menu items and buttons that need a selection, and
  // the raster-image commands (menu "Bitmaps") that need one raster image.
  virtual void bereichsfunktionen_aktiv() {}
  virtual void bereichsfunktionen_inaktiv() {}
  virtual void bitmapfunktionen_aktiv() {}
  virtual void bitmapfunktionen_inaktiv() {}
  // Gives the menu item MarkiertenBereich1 ("&Löschen") the shortcut named by keyName.
  virtual void SetDeleteItemShortcut(const std::string& keyName) {}
  // One pass of the transform preview over the selection; while gPreviewTrial
  // is 1 it paints nothing and stops after 25 ms.
  virtual void DrawTransformPreview(double a, double b, double c, double d) {}
  // Draws and erases the selection frame around the selection extents.
  virtual void rahmenzeichnen() {}
  virtual void rahmenloeschen() {}
  // Erases the vertex grips of the single selected object when they are shown.
  virtual void HideVertexGrips() {}
  // Clears the rubber bands and the input state of every tool.
  virtual void clr() {}
  // Switches to the selection tool (drawing mode 100).
  virtual void pfeilaktiv() {}
  // Waits ms milliseconds while pending window messages run.
  virtual void pause(int32_t ms) {}
  // Refreshes the layer and sub-layer display (combos and menus).
  virtual void ebenenanzeige() {}
  // The sheet table was reset or replaced: the sheet menu shows it anew.
  virtual void RefreshSheetMenu() {}
  // Clicks the layer menu item of a layer (1..64) and the sub-layer menu item
  // of a sub-layer (1..64) of the current layer.
  virtual void ClickLayerMenuItem(int layer) {}
  virtual void ClickSubLayerMenuItem(int subLayer) {}
  // Lays out the coordinate-entry panel when it is visible.
  virtual void LayoutCoordinateInput() {}
  // The crosshair at a drawing-area position (pixels with fractions), in XOR:
  // drawing it again at the same place erases it.
  virtual void DrawCrosshair(double x, double y) {}
  // The 11-pixel X marker in XOR at (x, y): drawing-area pixels times gZoom.
  virtual void marker(double x, double y) {}

  // ---- Selection tool
  // Draws the grips on the vertices of the single selected object.
  virtual void ShowVertexGrips() {}
  // Enable and disable the commands for one selected object.
  virtual void einzelelementfunktionen_aktiv() {}
  virtual void einzelelementfunktionen_inaktiv() {}
  // One zoom step by factor about the pointer (the zoom tool's click).
  virtual void ZoomInAtCursor(double factor) {}
  virtual void ZoomOutAtCursor(double factor) {}
  // Draws or erases (XOR) the reference-point cross; called in pairs.
  virtual void ToggleReferencePointMarker() {}
  // Copies the off-screen bitmap onto the screen, which removes every XOR
  // figure, and draws the selection frame and the vertex grips again.
  virtual void ShowBitmapWithFrame() {}
  // Releases the zoom button ToolButton7.
  virtual void ReleaseZoomButton() {}
  // The colour (Windows colour value) of the screen pixel at (x, y).
  virtual int32_t ScreenPixelColour(int x, int y) { return 0; }
  // The colour panels Primaerfarbe and Sekundaerfarbe show their colours
  // again: gCurrentColour and gFillColour, or the text or dimension colours
  // while that function group is active.
  virtual void ColourPanelsChanged() {}

  // ---- Editing
  // The text tool's reflow: re-wraps gFlowTextLines/gFlowTextStyles
  // (gFlowTextLineCount lines) at gFlowTextWidth pixels with a font of the
  // given pixel height and name, leaving the result in the same buffers.
  virtual void ReflowTypedText(int16_t fontHeight, const std::string& fontName) {}
  // The name of the hatch dialog's current pattern (GetCurrentHatchPattern);
  // false while the dialog has none.
  virtual bool CurrentHatchPatternName(std::string& name) { return false; }
  // The main window's text panel as the text-format command reads it.
  virtual TTextPanelState TextPanel() { return {}; }
  // The duplicate search: the gauge Fortschrittsanzeige shown at percent,
  // Label16 emptied and shown; and the gauge hidden again (Label16 stays).
  virtual void ShowSearchProgress(int percent) {}
  virtual void HideSearchProgress() {}
  // The view helpers position the scroll bars (page size, large and small
  // steps and position, in world units) and select a stored-view tab.
  virtual void SetScrollBars(int hPage, int hLarge, int hSmall, int hPos, int vPage, int vLarge,
                             int vSmall, int vPos) {}
  virtual void SelectViewTab(int index) {}
  // Shows the whole sheet of the drawing (after opening a drawing).
  virtual void ZoomToSheet() {}
  // Sets the main window's caption.
  virtual void SetWindowCaption(const std::string& caption) {}

  // ---- Macro runs
  // Shows the macro panel Makropanel with its abort button and locks the
  // other controls of the main window; and the reverse.
  virtual void panelmodusein() {}
  virtual void panelmodusaus() {}
  // Re-arms the current tool for its first input point.
  virtual void startparameter() {}
};

// The current host; a silent default until one is installed.
KernelHost& Host();
// Installs a host (nullptr restores the silent default). The caller keeps ownership.
void SetKernelHost(KernelHost* host);
// Redraws the whole view, not only the rectangle of a partial redraw.
void FullRedraw();

// The file-progress gauge of the main window while a long edit runs: shows
// the status text, then the share done in whole percent, passing on only
// changed values (each lets the window handle its input).
class TProgressGauge {
 public:
  explicit TProgressGauge(const std::string& status);
  ~TProgressGauge();
  TProgressGauge(const TProgressGauge&) = delete;
  TProgressGauge& operator=(const TProgressGauge&) = delete;
  void Show(double fraction);

 private:
  int shown_ = 0;
};

// The drawing-file writer stands above the kernel; the file module installs
// it so that the emergency save can write the drawing (saving under
// gSaveDialogFileName, true when the file was written).
using TDrawingWriter = bool (*)();
void SetDrawingWriter(TDrawingWriter writer);
// Writes the drawing through the installed writer; false when none is installed.
bool WriteDrawingThroughHost();
