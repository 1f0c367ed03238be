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
#include <map>
#include <string>
#include <vector>

#include "kernel/host.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTimer;
class QToolBar;
class TFenster;
class TFSpinEdit;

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

class TFenster : public QMainWindow, public KernelHost {
  Q_OBJECT
 public:
  explicit TFenster(QWidget* parent = nullptr);
  ~TFenster() override;

  TZeichenflaeche* Zeichenflaeche() const { return zeichenflaeche_; }

  // The off-screen bitmap holds the drawing; the screen image is the bitmap
  // plus the XOR figures and is what the drawing area shows. The helper
  // bitmap is the renderer's auxiliary surface.
  QImage& OffscreenBitmap() { return offscreen_; }
  QImage& ScreenImage() { return screen_; }
  QImage& HelperBitmap() { return helper_; }

  // Makes both images at least as large as the drawing area and draws anew.
  void ResizeBitmaps(int width, int height);
  // Full redraw into the off-screen bitmap, then onto the screen.
  void Figurzeichnen() override;
  void SetStatusText(const std::string& text) override;
  // What else the kernel asks of the main window.
  void RequestProgramEnd() override;
  void ProcessPendingMessages() override;
  void ShowWaitCursor(bool wait) override;
  void SetDeleteItemShortcut(const std::string& keyName) override;
  void ebenenanzeige() override;
  void bereichsfunktionen_aktiv() override;
  void bereichsfunktionen_inaktiv() override;
  void bitmapfunktionen_inaktiv() override;

  // ---- Start-up
  // The creation's guarded steps ("Startfehler 1" to "11"); run by the constructor.
  void FormCreate();
  // The show handler; its new-drawing work runs at the first show only.
  void FormShow();
  // How often the first-show work has run (0 or 1).
  int FirstShowCount() const { return firstShowCount_; }

  // ---- Arming and cancelling tools
  void startparameter();
  void clr() override;
  void toolboxcursor();
  void funktionsabbruch();
  void pfeilaktiv() override;
  void funktionaus();
  // Saves the drawing when autosave is due (timers issue).
  void autosave();

  // ---- Overlays and status (their drawing comes with the redraw issues)
  void cursorclip(bool on);
  void rahmenzeichnen() override;
  void rahmenloeschen() override;
  void koordinaten();

  // ---- Small services
  void menuaus();
  void menuein();
  void shortcutsaus();
  void shortcutsein();
  void wartecursor(uint8_t on);
  void pause(int32_t ms) override;
  void Helprefresh(QToolButton* button);
  void setdummyfocus();
  // The one dialog created on demand by its name (none at start).
  QPointer<QWidget> TransientDialog;

  // ---- Help menu
  void Hilfethemen1Click();
  void Tastenbelegung1Click();
  void NeuesindieserVersion1Click();
  void Zeichnungsstatistik1Click();
  void Feedbacksenden1Click();
  void Info1Click();
  void Kontexthilfe1Click();
  // "Kontextsensitive Hilfe" enters and leaves the context-help mode.
  void ToolButton50Click();

  // ---- Tool buttons
  // The click of a mode, snap or grid button, by its component name ("ToolButton119").
  void ToolButtonClick(const std::string& name);
  // The click of a function-group button ("Toolbutton161", "SpeedButton59").
  void GroupButtonClick(const std::string& name);
  // The right button on a tool button.
  void ToolButtonRightClick(const std::string& name);
  // A button or panel by its component name (nullptr when there is none).
  TToolButton* Button(const std::string& name) const;
  QWidget* Control(const std::string& name) const;

  // ---- Drawing-area mouse input (client pixels)
  void ZeichenflaecheMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
  void ZeichenflaecheMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void ZeichenflaecheMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y);
  void ZeichenflaecheClick();
  // True while a press in mode 100 waits to see whether a double click follows.
  bool DoubleClickPending() const { return pendingPress_.active; }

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

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The right button on a tool button opens that tool's settings.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TZeichenflaeche;

  // Builds every control (Fenster_Unit.cpp, fenster_toolbuttons.cpp).
  void BuildControls();
  void BuildToolButtons();
  void BuildMenus();
  QAction* AddAction(const std::string& name, const QString& caption);

  // The first-show work of FormShow.
  void FirstShow();

  // Mouse press after the double-click wait (steps 13 to 16).
  void PressAfterDoubleClickWait(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
  void LeftPress(QObject* Sender, int X, int Y);
  void RightPress(QObject* Sender, int X, int Y);
  void DoubleClickDetected();
  void FlushPendingPress();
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
