// The main window: the drawing area and, around it, the menus, tool bars and
// panels. The drawing area shows the off-screen bitmap; figures drawn in XOR
// (rubber bands, frames) go onto the screen image, which the paint event copies.
//
// The window's work is spread over several files: Fenster_Unit.cpp builds the
// controls, fenster_startup.cpp holds the creation and the first show,
// fenster_settings.cpp the settings pass, fenster_toolbuttons.cpp the tool and
// group buttons, fenster_arming.cpp the arming and clearing of tools,
// fenster_mouse.cpp the drawing area's mouse input and fenster_dialogs.cpp the
// small services (dialogs by name, context help, shortcuts, pause).
#pragma once
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/commandwindow.h"
#include "kernel/host.h"
#include "tools/toolwindow.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTabBar;
class QCheckBox;
class QTimer;
class QToolBar;
class TFenster;
class TFSpinEdit;
namespace platform {
class Canvas;
}

// Mouse buttons and modifier keys of a mouse event, as the handlers see them.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32
};
using TShiftState = uint8_t;

// The drawing area: a paint box whose picture is the main window's screen image.
class TZeichenflaeche : public QWidget {
  Q_OBJECT
 public:
  explicit TZeichenflaeche(TFenster* owner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TFenster* owner_;
};

// A ruler beside the drawing area (paint boxes Linealoben and Lineallinks):
// its picture is an image that the ruler routine paints. OriginX is the image
// column of the ruler's own x = 0: the top ruler reaches over the corner left
// of the drawing area, where the unit name stands.
class TRulerBox : public QWidget {
  Q_OBJECT
 public:
  TRulerBox(TFenster* owner, const char* name, int originX);
  QImage Image;
  const int OriginX;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TFenster* owner_;
};

// A tool button that keeps its down state while the context-help mode is on:
// in that mode a click shows the help topic and changes nothing.
class TToolButton : public QToolButton {
  Q_OBJECT
 public:
  using QToolButton::QToolButton;
  // The help number of the button.
  int Tag = 0;

 protected:
  void nextCheckState() override;
};

class TFenster : public QMainWindow,
                public KernelHost,
                public TToolWindow,
                public TCommandWindow {
  Q_OBJECT
 public:
  // The hatch dialog's current pattern (fenster_settingsdialogs.cpp).
  bool CurrentHatchPatternName(std::string& name) override;
  explicit TFenster(QWidget* parent = nullptr);
  ~TFenster() override;

  TZeichenflaeche* Zeichenflaeche() const { return zeichenflaeche_; }

  // The off-screen bitmap holds the drawing; the screen image is the bitmap
  // plus the XOR figures and is what the drawing area shows. The helper
  // bitmap is the renderer's auxiliary surface.
  QImage& OffscreenBitmap() { return offscreen_; }
  QImage& ScreenImage() { return screen_; }
  QImage& HelperBitmap() { return helper_; }

  // The drawing area changed its size: draws anew (the full redraw keeps
  // both images at least as large as the area). Before the first show has
  // drawn the new drawing nothing is drawn: the sizes the area passes through
  // while the window's layout settles are never seen.
  void ResizeBitmaps();

  // ---- The drawing area's picture (fenster_redraw.cpp)
  // Full redraw: into the off-screen bitmap and copied onto the screen image
  // under double buffering, else straight onto the screen image; then the
  // overlays.
  void Figurzeichnen() override;
  // Draws one object on top of the picture; show = 1 brings it to the screen now.
  void objektzeichnen(int object, int show) override;
  // The drawing area's paint handler and the one-shot repaint timer.
  void ZeichenflaechePaint();
  void repainttimerTimer();
  // Repaints the tool option panels.
  void refreshpanels();
  // "Bildschirmrefresh" (F5), "Schneller Refresh" and "Langsamer Refresh".
  void Bildschirmrefresh1Click();
  void SchnellerRefresh1Click();
  void LangsamerRefresh1Click();
  // The canvas of the screen image (the paint box): it lives as long as the
  // image and keeps its pen, brush and modes between calls, as a window's
  // device context does. Whoever draws on it gets the drawing area repainted.
  platform::Canvas& PaintBoxCanvas() override;
  // The canvas the redraws paint on: the off-screen bitmap's under double
  // buffering, else the paint box's. When no redraw holds the off-screen
  // canvas, one is made into `own`, which the caller keeps while it draws.
  platform::Canvas& DrawingTarget(std::unique_ptr<platform::Canvas>& own);
  void CopyOffscreenToPaintBox() override;
  void ShowRenderProgress(int percent) override;
  void HideRenderProgress() override;

  // ---- Rulers, grid and zero-point marker (fenster_rulers.cpp)
  void linealzeichnen();
  void LinealobenPaint();
  void LineallinksPaint();
  void rasterzeichnen();
  // Shows or hides the two ruler panels as gRulersShown ("Randlineale") says;
  // the layout makes room for them.
  void ShowRulerPanels();
  TRulerBox* Linealoben = nullptr;
  TRulerBox* Lineallinks = nullptr;

  // ---- Visibility tests against gVisibleWorldRect (clipchecks.cpp)
  static bool clip(double x1, double y1, double x2, double y2);
  static bool bogenclip(double x, double y, double radius1, double radius2);
  static bool textclip(int32_t object);
  static bool polygonclip(int32_t count);
  void SetStatusText(const std::string& text) override;
  // What else the kernel asks of the main window.
  void RequestProgramEnd() override;
  void ProcessPendingMessages() override;
  void ShowWaitCursor(bool wait) override;
  void SetDeleteItemShortcut(const std::string& keyName) override;
  void ebenenanzeige() override;
  void RefreshSheetMenu() override;
  void bereichsfunktionen_aktiv() override;
  void bereichsfunktionen_inaktiv() override;
  void bitmapfunktionen_aktiv() override;
  void bitmapfunktionen_inaktiv() override;
  void EnableUndoCommand(bool enabled) override;
  void EnableRedoCommand(bool enabled) override;
  void SetCornerPanelHint(const std::string& hint) override;
  void SetCornerPanelColour(int colour) override;
  void ShowFileProgress(int percent, int objects) override;
  void HideFileProgress() override;
  void ShowSearchProgress(int percent) override;
  void HideSearchProgress() override;
  void DrawingAreaSize(int& width, int& height) override;
  void DrawPreviewEllipse(int left, int top, int right, int bottom) override;
  void DrawPreviewArc(double centreX, double centreY, double radius, float startAngle,
                      float endAngle) override;
  void DrawPreviewPolyline(const std::vector<std::pair<int, int>>& points) override;
  void DrawCanvasText(int x, int y, const std::string& text) override;

  // ---- Start-up
  // The creation's guarded steps ("Startfehler 1" to "11"); run by the constructor.
  void FormCreate();
  // The show handler; its new-drawing work runs at the first show only.
  void FormShow();
  // How often the first-show work has run (0 or 1).
  int FirstShowCount() const { return firstShowCount_; }

  // ---- Arming and cancelling tools
  void startparameter() override;
  void clr() override;
  // The flow-text reflow (annotation/flowtextreflow.h) for the kernel.
  void ReflowTypedText(int16_t fontHeight, const std::string& fontName) override;
  void DrawingFileSaved() override;
  void toolboxcursor();
  void funktionsabbruch();
  void pfeilaktiv() override;
  void funktionaus() override;
  // Saves the drawing when autosave is due (timers issue).
  void autosave();

  // ---- Selection frame, grips, markers and crosshair (fenster_frame.cpp)
  void cursorclip(bool on) override;
  // True while the cursor is hidden over the drawing area for the crosshair.
  bool CursorHidden() const { return cursorHidden_; }
  void rahmenzeichnen() override;
  void rahmenloeschen() override;
  void HideVertexGrips() override;
  void DrawCrosshair(double x, double y) override;
  // An X of 11 pixels at (x, y), world units measured from the view origin.
  void marker(double x, double y) override;
  void Timer5Timer();
  void koordinaten() override;
  // Builds the coordinate status text from the slot of the click phase.
  void ShowCoordinateStatus();
  // Names in the status line what the armed tool waits for.
  void ShowClickPrompt();
  // After a click: the prompt follows what the tool now waits for.
  void RenewClickPromptAfterClick();

  // ---- What the selection tool asks of the window (fenster_selectiontool.cpp)
  void ShowVertexGrips() override;
  void ToggleReferencePointMarker() override;
  void ShowBitmapWithFrame() override;
  void ReleaseZoomButton() override;
  int32_t ScreenPixelColour(int x, int y) override;
  void ColourPanelsChanged() override;
  void DrawTransformPreview(double a, double b, double c, double d) override;
  // ---- Layers, sub-layers and sheets (fenster_layers.cpp)
  // The item lookup of the layer and sheet commands, "Alle Ebenen und
  // Unterebenen sichtbar", the display-mode buttons and the layer combos'
  // handlers (the menus themselves are rows of the menu table).
  void BuildLayerCommands();
  void ClickLayerMenuItem(int layer) override;
  void ClickSubLayerMenuItem(int subLayer) override;
  void DrawingFileLoaded(bool hatchFilesRecreated) override;
  // ---- Commands II (fenster_commands2.cpp, fenster_catalogues.cpp,
  // fenster_layerdialogs.cpp): the clipboard buttons, the layer maintenance
  // items and dialogs, the palette, and the symbol, hatch and texture
  // catalogues with their drops onto the drawing area.
  void BuildCommandsII();
  // The overview's item and button, made before the view menu is placed,
  // and the windows beside the drawing area (fenster_panelwindows.cpp).
  void BuildOverviewCommands();
  void BuildPanelWindows();
  // "&Zeichnungsübersicht..." (F11) and its button: shows or closes the overview.
  void ToolButton143Click();
  // "&Ebenenmanager...": shows the layer manager.
  void menPlanteilverwaltungClick();
  void BuildCatalogues();
  void BuildLayerDialogCommands();
  // Runs a layer dialog by its lower-case name ("planteilneu", "planteilneu1",
  // "folieneu", "folieneu1", "planteile", "folien").
  void RunLayerDialog(const std::string& name);
  // "&Katalog..." (F12): shows or hides the symbol catalogue.
  void Symbolmanager1Click();
  // Fill the catalogues from their folders.
  void refreshkatalog();
  void refreshschraffuren();
  // The hatch catalogue with the given names, the name at index chosen (-1: none).
  void ShowHatchCatalogue(const std::vector<std::string>& names, int index);
  void refreshtexturen();
  // The palette cells and the two colour panels follow the active function
  // group; they are painted when the group or its colours' use changed, or
  // always when forced (a colour itself changed).
  void refreshpalette(bool force = false);
  // ---- The dialogs of the drawing readers (fenster_filedialogs.cpp)
  bool EscapeKeyDown() override;
  int AskLoadAbort() override;
  void ShowMissingHatches(const std::string& label, const std::vector<std::string>& names) override;
  // "&Undo" (Ctrl+Z) and "&Redo" (Ctrl+Y): one step back or forward, then a redraw.
  void Undo1Click();
  void Redo1Click();
  // F8 during a move drag: the next frame point (or vertex) of the selection
  // becomes the base point, so that it jumps under the cursor.
  void CycleMoveBaseKey();

  // ---- Small services
  void menuaus();
  void menuein();
  void shortcutsaus();
  void shortcutsein();
  void wartecursor(uint8_t on);
  void pause(int32_t ms) override;
  void Helprefresh(QToolButton* button);
  void setdummyfocus();
  // Tab out of the drawing while the coordinate entry panel is shown goes to
  // its point fields rather than to the next button of the window.
  void dummyExit();
  // The one dialog created on demand by its name (none at start).
  QPointer<QWidget> TransientDialog;

  // ---- Help menu
  void Hilfethemen1Click();
  void Tastenbelegung1Click();
  void NeuesindieserVersion1Click();
  void Zeichnungsstatistik1Click();
  void Info1Click();
  void Kontexthilfe1Click();
  // "Kontextsensitive Hilfe" enters and leaves the context-help mode.
  void ToolButton50Click();

  // ---- Printing (fenster_print.cpp)
  // "&Drucken..." and, with fitted, "An&gepasst drucken...".
  void Drucken1Click(bool fitted = false);
  // The options entry "&Drucken..." and "Alternative Druckroutine
  // einschalten": the print settings dialog.
  void Drucken2Click();
  void AlternativeDruckroutineeinschalten1Click();
  // "Drucker &einrichten..." (also the right button on "Drucken").
  void DruckerInstallation1Click();

  // ---- Tool buttons
  // The click of a mode, snap or grid button, by its component name ("ToolButton119").
  void ToolButtonClick(const std::string& name);
  // The click of a function-group button ("Toolbutton161", "SpeedButton59").
  void GroupButtonClick(const std::string& name);
  // The right button on a tool button.
  void ToolButtonRightClick(const std::string& name);
  // A button or panel by its component name (nullptr when there is none).
  TToolButton* Button(const std::string& name) const;
  QWidget* Control(const std::string& name) const override;
  // The fill box and the border check box of the area bar set the fill mode.
  void ComboBox1Change();
  void RandcheckboxClick();
  // Repaints the preview strip of the gradient bar.
  void verlaufberechnen();

  // ---- Drawing-area mouse input (client pixels)
  void ZeichenflaecheMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
  void ZeichenflaecheMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void ZeichenflaecheMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y);
  void ZeichenflaecheClick();
  // True while a press in mode 100 waits to see whether a double click follows.
  bool DoubleClickPending() const { return pendingPress_.active; }
  // Ends the double-click wait at once: the held press goes on as a single
  // press, followed by the events that arrived meanwhile.
  void FlushPendingPress();

  // ---- Activation and command line (fenster_cmdline.cpp)
  void FormActivate();
  // The window loses the focus to another window of the program.
  void FormDeactivate();
  // The whole program loses or gains the focus.
  void AppDeactivate();
  void ApplicationActivate();
  // 1 once the window has been deactivated; the enabled states of Timer1,
  // Timer2 and Timer5 then, which the program's next activation restores.
  uint8_t gTimersSaved = 0;
  bool SavedTimer1 = false, SavedTimer2 = false, SavedTimer5 = false;
  // Index of the first command-line entry equal to text (0 the program), else -1.
  int32_t IsInCommandLine(const std::string& text) const;
  int32_t ActivationCount() const { return activationCount_; }
  uint8_t gNamingTarget = 0;
  // The work of the first activation: the printer page against the sheet,
  // the picture boxes of the attribute bars.
  void FirstActivation();
  // Connects the application's activation and deactivation to the window.
  void BuildActivationHandlers();

  // ---- Layout (fenster_layout.cpp)
  // The size limits of the window: never smaller than 640 x 453.
  void WMGetMinMaxInfo();
  // Places every region of the window from the current client size and the
  // regions shown; runs on each size change and when a region comes or goes.
  void FormResize();
  // Prepares the option bars once at start-up.
  void versionslayout();
  // Menu "Symbolleiste": shows or hides the tool bar row.
  void Symbolleiste1Click();
  // Designed sizes of the regions, in pixels.
  static constexpr int kFunctionColumnWidth = 60;
  static constexpr int kOptionBarHeight = 32;
  static constexpr int kRulerSize = 27;
  static constexpr int kSidePanelWidth = 113;
  static constexpr int kStatusHeight = 19;
  static constexpr int kCoordinateEntryHeight = 74;
  static constexpr int kViewsBarHeight = 22;
  // The tabs of the stored views; tab 0 is "Freie Ansicht".
  QTabBar* ansichtencontrol = nullptr;

  // ---- Zoom and scroll (fenster_zoom.cpp)
  void ZoomIn();
  void ZoomOut();
  void ZoomInAtCursor(double factor) override;
  void ZoomOutAtCursor(double factor) override;
  void ZoomToSheet() override;
  // Shows the sheet (when a drawing is created or closed, after the drawing
  // options and imports).
  void Vollbild() override;
  // Fits every object into the drawing area with 10 units of margin, only
  // those of the active layer when Sender is the menu item AllesZeigen1; the
  // sheet when there is nothing to fit.
  void ZoomToAllObjects(QObject* Sender);
  // The zoom commands of the view menu and the zoom bar.
  void Vergrern1Click();
  void Verkleinern1Click();
  void GesamtesBlatt1Click();
  void GesamteZeichnung2Click();
  void AllesZeigen1Click();
  void Alleszeigen2Click();
  void ToolButton8Click();
  void ToolButton75Click();
  // Tick of pantimer: panning ends once the cursor has left the drawing area.
  void pantimerTimer();
  // Creates the zoom menu items and connects the pan timer.
  void BuildZoomCommands();
  void SetWindowCaption(const std::string& caption) override;
  // Centres the view on the world point (x, y), inside the drawing space.
  void zentriere(QObject* Sender, double x, double y);
  void hScrollBarChange();
  void vScrollBarChange();
  // A wheel turn over the drawing area (delta > 0: away from the user) at tick.
  void WheelMessageHook(int delta, int64_t tick);
  void SetScrollBars(int hPage, int hLarge, int hSmall, int hPos, int vPage, int vLarge,
                     int vSmall, int vPos) override;
  void SelectViewTab(int index) override;
  QCheckBox* Mauszoom = nullptr;  // "Zoomen über Mausrad"

  // ---- Current attribute controls (fenster_attributes.cpp)
  // The style boxes, line-end boxes, style-set switches and layer boxes that
  // the start-up does not build; run once by BuildControls.
  void BuildAttributeControls();
  // Pen boxes of the line, area, construction and modify bars.
  void ComboBox9Click(QObject* Sender);
  void ComboBox3Click(QObject* Sender);
  void ComboBox4Click(QObject* Sender);
  void ComboBox10Click(QObject* Sender);
  // The own-set style boxes (ComboBox6, 7, 11, 20) and the Orlek-set ones (22 to 25).
  void ComboBox6Change(QObject* Sender);
  void ComboBox22Change(QObject* Sender);
  // Line-start and line-end boxes and the marker size.
  void ComboBox27Change(QObject* Sender);
  void ComboBox28Change(QObject* Sender);
  void TrackBar5Change(QObject* Sender);
  // "Kelvora-Linienstile verwenden" and "Orlek-Linienstile verwenden".
  void SpeedButton62Click(QObject* Sender);
  void SpeedButton63Click(QObject* Sender);
  // "Zeichenstift ändern" and "Linienstil ändern": the selection takes the value.
  void ComboBox12Click(QObject* Sender);
  void ComboBox13Change(QObject* Sender);

  // ---- Keyboard input (fenster_keys.cpp)
  // The window sees every key of its widgets first (the key still reaches them).
  void BuildKeyPreview();
  // Key is the virtual-key code (VirtualKeyOf); Shift the modifier keys.
  void FormKeyDown(QObject* Sender, int Key, TShiftState Shift);
  void FormKeyUp(QObject* Sender, int Key, TShiftState Shift);
  // Esc: the first of the cancelling steps that applies.
  void EscapeKey();

  // ---- Timers and autosave (fenster_timers.cpp)
  void BuildTimers();
  void Timer3Timer();
  void Timer6Timer();
  void Timer8Timer();
  QTimer* Timer3 = nullptr;  // 1000 ms: symbol-information buttons
  QTimer* Timer8 = nullptr;  // 100 ms: the ready flag

  // ---- Shutdown and restart (fenster_shutdown.cpp)
  void BuildShutdownCommands();
  // Saves under the drawing's name, or asks for one when it has none.
  bool SaveBeforeLeaving();
  // "Zeichnung &speichern" and "Zeichnung speichern &unter...": true when
  // the drawing (or its autosave copy) is on disk.
  bool Sichern1Click(QObject* Sender);
  bool Sichernunter1Click(QObject* Sender);
  // The close query; CanClose false keeps the program running.
  void FormCloseQuery(QObject* Sender, bool& CanClose);
  // Stores the working state in the settings file.
  void Aufraeumen();
  void Reset1Click(QObject* Sender);
  void Beenden1Click(QObject* Sender);
  void Menspeichern1Click(QObject* Sender);
  // The session ends (logout, shutdown) or a signal ends the program: no one
  // may be there to answer the save question, so a changed drawing is
  // written to its autosave copy, which the next start offers to open.
  void KeepUnsavedDrawing();
  // Ends the program after a termination signal: the drawing is kept as
  // above and the working state stored, without a question.
  void EndBySignal();
  // At start-up: offers the autosave copy a session end, or a run that ended
  // without its close query, left, unless the drawing was saved after it.
  void OfferKeptDrawing();

  // ---- Stored views (fenster_views.cpp)
  void BuildViewCommands();
  // "Ansicht &definieren...": shows the dialog "Ansicht definieren".
  void Ansichtmerken1Click(QObject* Sender);
  // A tab of the stored views was chosen.
  void ansichtencontrolChange(QObject* Sender);
  void ClearStoredViews() override;

  // ---- View switches (fenster_viewswitches.cpp)
  void BuildViewSwitchCommands();
  void PlaceViewMenu();
  // A plain switch by its menu item ("Flchen1"): toggled, redrawn, marked.
  void ViewSwitchClick(const std::string& item);
  // The same from its mirrored tool button; false for other buttons.
  bool ViewSwitchButtonClick(const std::string& button);
  void SetViewCheck(const char* item, bool on);
  void Hilfslinien2Click(QObject* Sender);
  void Hilfslinie1Click(QObject* Sender);  // F7
  void Linien1Click(QObject* Sender);
  void Projektdaten1Click(QObject* Sender);
  void Layoutansicht1Click(QObject* Sender) override;
  void Normalansicht1Click(QObject* Sender);
  // Sheet view on or off with its menu items and the Home shortcut.
  void SheetView(bool on, bool fromNormalItem);
  // What follows the sheet view without a redraw: "Gesamtes Blatt" (item and
  // button) and the sheet menu only in the sheet view, "Gesamte Zeichnung"
  // only outside it, and the Home key on the one that can be used.
  void SheetViewItems(bool on);
  void SheetViewHomeKey(bool on);
  void Blattrand1Click(QObject* Sender);
  void HeftrandClick(QObject* Sender);
  void Raster3Click(QObject* Sender);
  void Lineal1Click(QObject* Sender);
  void Fadenkreuz1Click(QObject* Sender);
  void Fadenkreuz2Click(QObject* Sender);  // F6
  void Referenzpunkt1Click(QObject* Sender);
  // "&Kartesisch" (1), "&Polar" (2) and "K&eine" (0).
  void CoordinateDisplayClick(uint8_t mode);
  void Grenangaben1Click(QObject* Sender);

  // ---- Coordinate entry (fenster_coordentry.cpp)
  void BuildCoordinateEntry();
  // "Numerische Eingabe " (and F2): shows or hides the panel.
  void ToolButton83Click(QObject* Sender);
  void Tastatureingabeeinblenden();
  // Lays the panel out for the drawing mode and the click phase.
  void LayoutCoordinateInput() override;
  // Proposes the cursor position in the fields of the phase.
  void RefreshCoordinateInput();
  // The angle box of the coordinate rotation follows the turn being drawn.
  void ShowTurnInRotationBox();
  // OK: the typed point goes to the tool as a click of the phase.
  void ApplyCoordinateInput(QObject* Sender);
  void Button2Click(QObject* Sender);
  // Cancel: the running input ends as by the right button.
  void BitBtn2Click(QObject* Sender);
  // A typed field changed: the tool previews the typed point.
  void x1eingabeChange(QObject* Sender);
  void x1eingabeEnter(QObject* Sender);
  // nowFocused: the control that has the focus after leaving (nullptr: none).
  void x1eingabeExit(QObject* Sender, QWidget* nowFocused);
  void CheckBox1Click(QObject* Sender);
  void KoordinateneingabeExit(QObject* Sender);
  // The program-wide Enter command.
  void Tastatur1Click(QObject* Sender);
  // False (with a message, the field focused) when a shown field holds no number.
  bool TypedFieldsReadable(std::initializer_list<QLineEdit*> fields);

  // ---- Context menu and symbol drag (fenster_contextmenu.cpp)
  void BuildContextMenuEntries();
  // Adapts the entries of Kontextmenu to the picked object and the selection.
  void BuildObjectContextMenu();
  // The first move of a symbol dragged from the catalogue: the symbol is read
  // in as the selection, which follows the pointer in mode 119.
  void BeginSymbolDragInsert(QObject* Sender);

  // ---- Controls other modules reach
  QComboBox* ComboBox9 = nullptr;   // pen box of the attribute bar
  QComboBox* ComboBox6 = nullptr;   // line-style box of the attribute bar
  QComboBox* ComboBox22 = nullptr;  // line-style box of the line options
  QComboBox* ComboBox1 = nullptr;   // fill box of the area bar
  QComboBox* FontlistCL = nullptr;
  QComboBox* TexthoeheCL = nullptr;
  QLineEdit* dummy = nullptr;
  QWidget* statusanzeige = nullptr;
  QScrollBar* hscrollbar = nullptr;
  QScrollBar* vscrollbar = nullptr;
  QTimer* Timer1 = nullptr;       // 500 ms: clears gRedrawPending
  QTimer* Timer2 = nullptr;       // 1000 ms: switches itself off
  QTimer* Timer5 = nullptr;       // blinking of the tool's object
  QTimer* repainttimer = nullptr; // one shot, 1 ms: the buffer copied after a paint message
  QTimer* Timer6 = nullptr;
  QTimer* pantimer = nullptr;
  QMenu* Kontextmenu = nullptr;
  QMenu* Kontextmenu2 = nullptr;
  QMenu* TextPopUp = nullptr;
  QMenu* bereichpopup = nullptr;
  QAction* MarkiertenBereich1 = nullptr;  // "&Löschen"
  QAction* Tastatur1 = nullptr;           // the Enter command
  QAction* GesamtesBlatt1 = nullptr;      // "&Gesamtes Blatt"
  QAction* GesamteZeichnung2 = nullptr;
  // A menu item by its component name (nullptr when there is none).
  QAction* Action(const std::string& name) const;
  // True when a menu item, button or control of the name exists; for the few
  // places that ask on purpose (a lookup of a missing name is an error).
  bool HasAction(const std::string& name) const { return actions_.count(name) != 0; }
  bool HasControl(const std::string& name) const {
    return controls_.count(name) != 0 || buttons_.count(name) != 0;
  }
  // Registers a control of the option panels under its component name.
  void AddControl(QWidget* control) { controls_[control->objectName().toStdString()] = control; }
  // The window is locked while a transform panel is open or a macro runs
  // (optionpanels.h), and the text panel as the text commands read it.
  void panelmodusein() override;
  void panelmodusaus() override;
  TTextPanelState TextPanel() override;

  // ---- Menu bar and command availability (fenster_menus.cpp)
  // Builds the menu bar from its table, and the command buttons of the tool bars.
  void BuildMenuBar();
  void BuildCommandButtons();
  // The checked lookup by component name, for tests and for names the
  // program itself made: the menu item, tool button or control of the name.
  // A name that does not exist (or names another kind of thing) is a fault:
  // debug builds and tests stop there, naming it; a release build reports
  // it on stderr and goes on with a stand-in that belongs to nothing.
  QObject& CheckedNamed(const std::string& name, const QMetaObject& kind) const;
  QAction& CheckedAction(const std::string& name) const;
  TToolButton& CheckedButton(const std::string& name) const;
  QWidget& CheckedControl(const std::string& name) const;
  // The commands' enabling by the selection: an area, the frame of a layer
  // move, nothing, one object with its grips, and the end of that state.
  void einzelelementfunktionen_aktiv() override;
  void einzelelementfunktionen_inaktiv() override;
  // What the commands ask of the window (TCommandWindow).
  void ShowRecentFileItem(int k, const std::string& caption) override;
  void fixstatus() override;
  void RefreshFileCommands() override;
  bool GroupsWithNames() override;
  void CloseTransformPanel(bool onlyRotate) override;
  void OpenRotatePanel() override;
  void RefreshShownSymbolCatalogue() override;
  // Runs the menu item of the name as a click on it does (help test included).
  void RunMenuItem(const std::string& name);
  // Whether the item's menu of the bar is shown disabled (a transform panel
  // or a macro locks the window, or the bitmap processing runs): its key
  // then runs it no more than a click does.
  bool InDisabledBarMenu(const QAction& item) const;
  // "Schritt zurück" and "Schritt vor": the tool buttons of undo and redo.
  void ToolButton21Click();
  void ToolButton22Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The right button on a tool button opens that tool's settings; the key
  // of an item of a disabled menu is used up unrun.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TZeichenflaeche;

  // Builds every control (Fenster_Unit.cpp, fenster_toolbuttons.cpp,
  // fenster_redraw.cpp for the redraw's timers, menu items and status fields).
  void BuildControls();
  void BuildRedrawControls();
  void BuildToolButtons();
  // The area and gradient option bars' own controls (fenster_areaoptions.cpp).
  void BuildAreaGradientOptions();
  void BuildMenus();
  void BuildZoomControls();
  QAction* AddAction(const std::string& name, const QString& caption);

  // The first-show work of FormShow.
  void FirstShow();

  // Mouse press after the double-click wait (steps 13 to 16).
  void PressAfterDoubleClickWait(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
  void LeftPress(QObject* Sender, int X, int Y);
  void RightPress(QObject* Sender, int X, int Y);
  void DoubleClickDetected();
  void PopupDrawingMenu(QMenu* menu, int X, int Y);
  bool RefusedOnProtectedLayer() const;
  bool ProgressShown() const;
  void FocusDetour();
  void FreehandPoint(int X, int Y);
  void FreehandFinish(int X, int Y);

  // A group's option panel is shown and the others are hidden.
  void ShowOptionPanel(const std::string& panel, bool keepSidePanels);
  void SetColourBoxes();

  TZeichenflaeche* zeichenflaeche_ = nullptr;
  QImage offscreen_;
  QImage screen_;
  QImage helper_;
  int firstShowCount_ = 0;
  // The first show has drawn the new drawing; resizes draw from then on.
  bool firstShowDrawn_ = false;
  int32_t activationCount_ = 0;
  void RunCommandLine();
  bool runningCommandLine_ = false;

  // The screen image's canvas (see PaintBoxCanvas), and the off-screen
  // bitmap's while a redraw or a single-object drawing paints there.
  std::unique_ptr<platform::Canvas> paintBoxCanvas_;
  platform::Canvas* offscreenCanvas_ = nullptr;
  bool cursorHidden_ = false;
  // Tick count at the start of the running full redraw (-1: none runs).
  int64_t redrawStart_ = -1;
  // Ends the paint box canvas (before the screen image is made anew).
  void ReleasePaintBoxCanvas();
  // The screen image as large as the drawing area.
  void EnsureScreenImage();
  // The block transfer of the off-screen bitmap onto the screen image, and
  // what it means for the inverting figures it wiped out.
  void ShowOffscreenBitmap();
  // Selection frame and vertex grips after the picture was renewed.
  void RedrawFrameAndGrips();

  std::map<std::string, TToolButton*> buttons_;
  std::map<std::string, QWidget*> controls_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QString> storedShortcuts_;

  // The press held back while the double-click wait of mode 100 runs, and the
  // events that arrived meanwhile (replayed in order when the wait ends).
  struct PendingEvent {
    enum Kind { kMove, kRelease } kind;
    TMouseButton button;
    TShiftState shift;
    int x, y;
  };
  struct PendingPress {
    bool active = false;
    bool released = false;  // the left button went up within the first wait
    QObject* sender = nullptr;
    TMouseButton button = mbLeft;
    TShiftState shift = 0;
    int x = 0, y = 0;
    std::vector<PendingEvent> later;
  } pendingPress_;
  // Swallows the release of the press that completed a double click.
  bool swallowRelease_ = false;
  QTimer* releaseWait_ = nullptr;  // 150 ms for the left button to go up
  QTimer* repressWait_ = nullptr;  // 250 ms for it to go down again
};

// The one main window of the program (null before it is created).
inline TFenster* Fenster = nullptr;

// The shift state of a Qt mouse event.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The virtual-key code of a Qt key (keypad: the key comes from the numeric pad); 0 for others.
int VirtualKeyOf(int qtKey, bool keypad);
// Writes the "Architektur" section of the settings file (sizes in centimetres).
void SaveArchitectureSettings();
